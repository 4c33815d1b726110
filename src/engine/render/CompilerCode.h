#pragma once

namespace kestrel::engine {

/// The code of the software renderer's compiler library, which the renderer runs only to compile a shader. Loading the
/// library runs initialisers spread all through its code, and the system maps the code round each of them, so that
/// some 50 MiB of it stay in the process's memory although drawing runs none of it and a compile only a part. What is
/// let go of stays in the system's cache of the file, and a later compile maps what it runs again from there.
namespace CompilerCode {

/// Lets go of the compiler library's pages that its loading only read: its code and constants, never the data that
/// the loading wrote. Does nothing where the library is not loaded; safe on any thread.
void LetGo();

} // namespace CompilerCode
} // namespace kestrel::engine
