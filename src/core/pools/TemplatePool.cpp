#include "core/pools/TemplatePool.h"

namespace kestrel::core {

struct TemplatePool::Shelf {
    Ref<SceneObject> Root;
    std::vector<Ref<SceneObject>> Idle;
};

TemplatePool::Ticket& TemplatePool::Ticket::operator=(Ticket&& other) noexcept {
    _shelf = std::move(other._shelf);
    _instance = std::exchange(other._instance, nullptr);
    return *this;
}

void TemplatePool::Ticket::Dispose() {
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
    while (!instance && !_shelf->Idle.empty()) {
        instance = _shelf->Idle.back();
        _shelf->Idle.pop_back();
    }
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
    for (; _shelf->Idle.size() > keep; _shelf->Idle.pop_back()) {
        Destroy(_shelf->Idle.back());
    }
}

} // namespace kestrel::core
