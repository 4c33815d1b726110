#pragma once

namespace kestrel::engine {

/// The pages of the program's and its libraries' code that the process holds. Loading a library runs its
/// initialisers, which may be spread all through its code, and the system maps the code round each of them; so the
/// software renderer's compiler library alone keeps some 50 MiB in the process's memory, although drawing runs none of
/// it and compiling a shader only a part. What is let go of stays in the system's cache of the file, and whatever runs
/// it later maps it again from there.
namespace LoadedCode {

/// Lets go of the code and constants of the program and every library loaded, which their loading only read; never of
/// what the loading wrote, nor of a library whose code it had to change. For once the start has loaded what it loads.
void LetGoOfAll();
/// The same for the software renderer's compiler library alone, which only a shader's compile runs. Does nothing
/// where that library is not loaded.
void LetGoOfCompiler();

} // namespace LoadedCode
} // namespace kestrel::engine
