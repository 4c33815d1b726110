#include "engine/render/LoadedCode.h"

#include <elf.h>
#include <link.h>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace kestrel::engine::LoadedCode {
namespace {

/// Whether its loading wrote into its code, which the file would not give back.
bool CodeWasChanged(const dl_phdr_info& object) {
    for (int index = 0; index < object.dlpi_phnum; ++index) {
        const ElfW(Phdr)& part = object.dlpi_phdr[index];
        if (part.p_type != PT_DYNAMIC) {
            continue;
        }
        for (const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(object.dlpi_addr + part.p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL) != 0)) {
                return true;
            }
        }
    }
    return false;
}

void LetGoOfReadOnlyParts(const dl_phdr_info& object) {
    if (CodeWasChanged(object)) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (int index = 0; index < object.dlpi_phnum; ++index) {
        const ElfW(Phdr)& part = object.dlpi_phdr[index];
        // A part that can be written holds what the loading wrote (its relocations among them).
        if (part.p_type != PT_LOAD || (part.p_flags & PF_W) != 0) {
            continue;
        }
        const std::uintptr_t start = (object.dlpi_addr + part.p_vaddr + page - 1) / page * page;
        const std::uintptr_t end = (object.dlpi_addr + part.p_vaddr + part.p_filesz) / page * page;
        if (end > start) {
            madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
        }
    }
}

} // namespace

void LetGoOfAll() {
    dl_iterate_phdr(
        [](dl_phdr_info* object, std::size_t, void*) {
            // The program has no name, a library the path of its file; what the system maps in of its own has
            // neither.
            const std::string_view name = object->dlpi_name ? object->dlpi_name : "";
            if (name.empty() || name.starts_with('/')) {
                LetGoOfReadOnlyParts(*object);
            }
            return 0;
        },
        nullptr);
}

void LetGoOfCompiler() {
    dl_iterate_phdr(
        [](dl_phdr_info* object, std::size_t, void*) {
            if (object->dlpi_name && std::string_view(object->dlpi_name).find("/libLLVM") != std::string_view::npos) {
                LetGoOfReadOnlyParts(*object);
            }
            return 0;
        },
        nullptr);
}

} // namespace kestrel::engine::LoadedCode
