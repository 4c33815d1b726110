/*
 * Lends out copies of one template and takes them back through tickets. Get hands over an instance
 * with a Ticket that points weakly at the shelf of idle instances; Dispose returns the instance
 * there, or destroys it if the shelf is gone or full. Trim uses the low-water mark that Get
 * maintains to shed surplus.
 */
#include "core/pools/TemplatePool.h"

namespace kestrel::core {

struct TemplatePool::Shelf {
    Ref<SceneObject> Root;
    std::vector<Ref<SceneObject>> Idle;
    /// The fewest idle instances since the last trim: so many were not needed.
    std::size_t LeastIdle = 0;
};

TemplatePool::Ticket& TemplatePool::Ticket::operator=(Ticket&& other) noexcept {
    _shelf = std::move(other._shelf);
    _instance = std::exchange(other._instance, nullptr);
    return *this;
}

void TemplatePool::Ticket::Dispose() {
    // Emptying the ticket first turns a second Dispose into a no-op.
    const Ref<SceneObject> instance = std::exchange(_instance, nullptr);
    if (!instance) {
        return;
    }
    instance->SetActive(false);
    const auto shelf = _shelf.lock();
    if (!shelf || shelf->Idle.size() >= MaxKept) {
        Destroy(instance);
        return;
    }
    instance->SetParent(shelf->Root);
    shelf->Idle.push_back(instance);
}

TemplatePool::TemplatePool(Ref<SceneObject> root, Ref<SceneObject> original)
    : _template(std::move(original)), _shelf(std::make_shared<Shelf>(std::move(root))) {}

Ref<SceneObject> TemplatePool::Root() const {
    return _shelf->Root;
}

TemplatePool::Ticket TemplatePool::Get(Ref<SceneObject>& instance) {
    instance = nullptr;
    // Idle instances that have died in the meantime are dropped until a live one turns up.
    while (!instance && !_shelf->Idle.empty()) {
        instance = _shelf->Idle.back();
        _shelf->Idle.pop_back();
    }
    _shelf->LeastIdle = std::min(_shelf->LeastIdle, _shelf->Idle.size());
    if (!instance) {
        instance = Instantiate(_template);
    }
    instance->SetActive(true);

    Ticket ticket;
    ticket._shelf = _shelf;
    ticket._instance = instance;
    return ticket;
}

void TemplatePool::Trim(std::size_t keep) {
    std::vector<Ref<SceneObject>>& idle = _shelf->Idle;
    // With 10 idle, a LeastIdle of 4 and a keep of 8, the result is min(8, 10 - 4) = 6, so 4 are
    // destroyed. The inner min keeps the unsigned subtraction from wrapping.
    keep = std::min(keep, idle.size() - std::min(_shelf->LeastIdle, idle.size()));
    for (; idle.size() > keep; idle.pop_back()) {
        Destroy(idle.back());
    }
    // Starts the next stretch at the current count. If nothing is taken before the next Trim, all
    // of these go.
    _shelf->LeastIdle = idle.size();
}

void TemplatePool::Clear() {
    for (; !_shelf->Idle.empty(); _shelf->Idle.pop_back()) {
        Destroy(_shelf->Idle.back());
    }
    _shelf->LeastIdle = 0;
}

} // namespace kestrel::core
