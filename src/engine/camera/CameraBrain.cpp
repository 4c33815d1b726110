/*
 * Each update folds the states of several virtual cameras into one for the output camera.
 * ManualUpdate calls LiveCameras, which first has Choose bring the chain of arrivals up to date;
 * it then advances the live cameras, blends from the oldest arrival to the newest, and lays the
 * overrides on top. `_state` carries the running result through both loops and stays between
 * updates.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/camera/NoiseProfile.h"
#include "engine/render/Camera.h"

namespace kestrel::engine {
namespace {

/// The time that a camera is given when it goes live, so that its damping starts from where it would be by now.
constexpr float SettlingTime = 100;

} // namespace

Ref<VirtualCamera> CameraBrain::ActiveVirtualCamera() const {
    Ref<VirtualCamera> best;
    for (const Ref<VirtualCamera>& camera : _candidates) {
        if (camera && (!best || camera->Priority >= best->Priority)) {
            best = camera;
        }
    }
    return best;
}

float CameraBrain::BlendTime(const VirtualCamera& from, const VirtualCamera& to) const {
    // The first match wins, so an entry with both names empty hides those after it.
    for (const CustomBlend& blend : Blends) {
        if ((blend.From.empty() || blend.From == from.Object().Name()) &&
            (blend.To.empty() || blend.To == to.Object().Name())) {
            return blend.Time;
        }
    }
    return DefaultBlend;
}

void CameraBrain::Choose() {
    std::erase_if(_arrivals, [](const Arrival& arrival) { return !arrival.Camera; });
    const Ref<VirtualCamera> active = ActiveVirtualCamera();
    if (!active) {
        // With the chain empty, the next camera to become active gets a length of 0: a cut, not a
        // blend.
        _arrivals.clear();
    } else if (_arrivals.empty() || _arrivals.back().Camera != active) {
        _arrivals.push_back({active, _arrivals.empty() ? 0 : BlendTime(*_arrivals.back().Camera, *active)});
    }
    // The newest finished blend hides what came before it. With A, B (0.5 of 0.5) and C (0.1 of
    // 0.5), A goes and B becomes the base that C blends from.
    for (std::size_t i = _arrivals.size(); i-- > 1;) {
        if (_arrivals[i].Elapsed >= _arrivals[i].Length) {
            _arrivals.erase(_arrivals.begin(), _arrivals.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

const std::vector<Ref<VirtualCamera>>& CameraBrain::LiveCameras() {
    Choose();
    _live.clear();
    const auto add = [this](const Ref<VirtualCamera>& camera) {
        // A camera can be in the chain twice, as when A gives way to B and back before the blend
        // ends, yet it must advance once per update.
        if (camera && std::ranges::find(_live, camera) == _live.end()) {
            _live.push_back(camera);
        }
    };
    for (const Arrival& arrival : _arrivals) {
        add(arrival.Camera);
    }
    for (const Override& shot : _overrides) {
        add(shot.A);
        add(shot.B);
    }
    return _live;
}

void CameraBrain::ManualUpdate(float deltaTime) {
    for (const Ref<VirtualCamera>& camera : LiveCameras()) {
        camera->UpdateState(std::ranges::find(_wereLive, camera) != _wereLive.end() ? deltaTime : SettlingTime);
    }
    // Copied before the early return, so that a camera coming back after an update with none live
    // is settled again.
    _wereLive = _live;
    if (_live.empty()) {
        return;
    }
    for (Arrival& arrival : _arrivals) {
        arrival.Elapsed += deltaTime;
        // The oldest arrival counts in full whatever its length, replacing the last update's
        // state. Otherwise the weight is eased: 0.125 of 0.5 seconds gives 0.15625, not 0.25.
        const bool arrived = arrival.Elapsed >= arrival.Length || &arrival == _arrivals.data();
        _state =
            Lerp(_state, arrival.Camera->State(), arrived ? 1 : glm::smoothstep(0.0f, arrival.Length, arrival.Elapsed));
    }
    for (const Override& shot : _overrides) {
        // An empty camera stands for the result so far, earlier overrides included; with no
        // arrivals, that starts as the last update's state.
        _state = Lerp(shot.A ? shot.A->State() : _state, shot.B ? shot.B->State() : _state, shot.WeightB);
    }
    if (Output) {
        Output->Object().SetPosition(_state.CorrectedPosition());
        Output->Object().SetRotation(_state.CorrectedOrientation());
        Output->FieldOfView = _state.FieldOfView;
    }
}

int CameraBrain::SetCameraOverride(int id, const Ref<VirtualCamera>& a, const Ref<VirtualCamera>& b, float weightB) {
    auto shot = std::ranges::find(_overrides, id, &Override::Id);
    if (shot == _overrides.end()) {
        // An unknown id is not adopted but replaced, so the caller must keep the returned one; a
        // released id counts as unknown too.
        id = ++_lastOverrideId;
        shot = _overrides.emplace(shot);
    }
    *shot = {id, a, b, weightB};
    return id;
}

void CameraBrain::ReleaseCameraOverride(int id) {
    std::erase_if(_overrides, [id](const Override& shot) { return shot.Id == id; });
}

void RegisterCameraRigTypes(TypeRegistry& types) {
    types.Add<CameraBrain, VirtualCamera, NoiseProfile>();
}

} // namespace kestrel::engine
