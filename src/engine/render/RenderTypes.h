#pragma once

namespace kestrel::engine {

class TypeRegistry;

/// The components and assets of drawing, with the importers of .png and .glb files.
void RegisterRenderTypes(TypeRegistry& types);

} // namespace kestrel::engine
