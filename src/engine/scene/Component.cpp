/*
 * Holds the part of a component that is the same for every class: when its callbacks run, and how
 * a field path is taken apart. SetEnabled leads to SyncState, which compares what the component
 * should be doing with its _awake and _running flags and gives the callbacks that are due. Field
 * lookups go on to the class's ComponentType, whose finder comes back here for After and MemberOf.
 */
#include "engine/base/EngineLog.h"
#include "engine/base/TypeName.h"
#include "engine/scene/Scene.h"

namespace kestrel::engine {

void detail::ThrowDeadReference() {
    throw DeadReferenceException("An empty reference, or one to a destroyed object, was used");
}

void detail::ThrowMissingService(const std::type_info& holder) {
    throw MissingServicesException(
        fmt::format("{} of a template's pattern was used, and a pattern is made without services", TypeName(holder)));
}

std::optional<std::string_view> detail::FieldFinder::After(std::string_view name) const {
    const std::size_t dot = Path.find('.');
    if (!NamesField(Path.substr(0, dot), name)) {
        return std::nullopt;
    }
    // "Offset.x" leaves "x", while "Offset" leaves an empty rest, which MemberOf takes to mean the
    // whole field.
    return dot == std::string_view::npos ? std::string_view() : Path.substr(dot + 1);
}

FieldPointer detail::MemberOf(FieldPointer whole, std::string_view member) {
    if (member.empty()) {
        return whole;
    }
    return std::visit(
        [&]<class T>(T field) -> FieldPointer {
            if constexpr (std::is_same_v<T, Color*>) {
                float* const channels[] = {&field->R, &field->G, &field->B, &field->A};
                // The size is tested because find also matches runs: "gb" would be found at index
                // 1.
                if (const std::size_t index = std::string_view("rgba").find(member); member.size() == 1 && index < 4) {
                    return channels[index];
                }
            } else if constexpr (requires { field->x; }) {
                // Cut to the vector's length, so that "z" on a Vec2 finds nothing instead of
                // pointing past its end.
                const std::size_t index = std::string_view("xyzw").substr(0, field->length()).find(member);
                if (member.size() == 1 && index != std::string_view::npos) {
                    return &(*field)[static_cast<int>(index)];
                }
            }
            return {};
        },
        whole);
}

void Component::SetEnabled(bool enabled) {
    if (std::exchange(_enabled, enabled) != enabled) {
        ++PerGame<Scene>()._structureVersion;
    }
    SyncState();
}

FieldPointer Component::FindField(std::string_view path) {
    return _type->FindField(*this, path);
}

std::string_view Component::FieldHolding(const Destructible& target) {
    return _type->FieldHolding(*this, target);
}

void Component::SyncState() {
    const auto active = [this] { return _object && !_dying && _object->ActiveInHierarchy(); };
    if (active() && !_awake) {
        // Set before the call, so that an Awake that throws or leads back into SyncState is not
        // given again.
        _awake = true;
        LogFailure([this] { Awake(); });
    }
    // Awake may have changed any of this.
    const bool run = active() && _enabled;
    // The new state is stored before the callback, so a SetEnabled(false) inside OnEnable sees the
    // component running and gives OnDisable at once.
    if (std::exchange(_running, run) == run) {
        return;
    }
    PerGame<Scene>().SetRunning(*this, run);
    LogFailure([&] { run ? OnEnable() : OnDisable(); });
}

} // namespace kestrel::engine
