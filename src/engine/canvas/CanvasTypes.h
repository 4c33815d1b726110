#pragma once

namespace kestrel::engine {

class TypeRegistry;

/// The components and assets of the canvas and of text.
void RegisterCanvasTypes(TypeRegistry& types);

} // namespace kestrel::engine
