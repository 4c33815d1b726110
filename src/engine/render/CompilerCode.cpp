#include "engine/render/CompilerCode.h"

#include <link.h>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace kestrel::engine::CompilerCode {
namespace {

int LetGoOfReadOnlyParts(dl_phdr_info* library, std::size_t /*size*/, void* /*unused*/) {
    if (library->dlpi_name == nullptr ||
        std::string_view(library->dlpi_name).find("/libLLVM") == std::string_view::npos) {
        return 0;
    }
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (int index = 0; index < library->dlpi_phnum; ++index) {
        const ElfW(Phdr)& part = library->dlpi_phdr[index];
        // A part that can be written holds what the loading wrote (its relocations among them), which the file
        // would not give back.
        if (part.p_type != PT_LOAD || (part.p_flags & PF_W) != 0) {
            continue;
        }
        const std::uintptr_t start = (library->dlpi_addr + part.p_vaddr + page - 1) / page * page;
        const std::uintptr_t end = (library->dlpi_addr + part.p_vaddr + part.p_filesz) / page * page;
        if (end > start) {
            madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
        }
    }
    return 0;
}

} // namespace

void LetGo() {
    dl_iterate_phdr(LetGoOfReadOnlyParts, nullptr);
}

} // namespace kestrel::engine::CompilerCode
