/*
 * Tracks renderers by slot for removal without a search, and drops the loose meshes at each Input
 * phase.
 */
#include "engine/render/RenderWorld.h"

#include "engine/base/FrameLoop.h"
#include "engine/render/Renderer.h"

namespace kestrel::engine {

RenderWorld::RenderWorld()
    : _frameStart(PerGame<FrameLoop>().On(FramePhase::Input, [this] { _looseMeshes.clear(); })) {}

void RenderWorld::Add(Renderer& renderer) {
    renderer._slot = _renderers.size();
    _renderers.push_back(&renderer);
}

void RenderWorld::Remove(Renderer& renderer) {
    // The last renderer fills the gap, so the list's order can change.
    _renderers.back()->_slot = renderer._slot;
    _renderers[renderer._slot] = _renderers.back();
    _renderers.pop_back();
}

} // namespace kestrel::engine
