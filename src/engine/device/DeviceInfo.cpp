/*
 * Describes the machine from `/proc/cpuinfo`, system calls and locale variables, once at
 * construction. The identifier alone comes from the stored preferences.
 */
#include "engine/device/DeviceInfo.h"

#include <fstream>
#include <thread>

#include <sys/utsname.h>
#include <unistd.h>

#include "engine/base/Guid.h"
#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"
#include "engine/device/Preferences.h"

namespace kestrel::engine {
namespace {

constexpr std::string_view IdentifierKey = "DeviceUniqueIdentifier";

std::string ProcessorField(std::string_view name) {
    std::ifstream file("/proc/cpuinfo");
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with(name)) {
            // Takes the first matching line, so the first processor listed speaks for all. Without
            // a colon, `npos + 1` is 0 and the whole line is returned.
            return std::string(Strings::Trim(std::string_view(line).substr(line.find(':') + 1)));
        }
    }
    return {};
}

std::string CultureOfEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            const std::string_view locale = value;
            // Encoding and modifier are cut off: "de_DE.UTF-8" becomes "de-DE", and "C.UTF-8"
            // becomes "C", which counts as "en-US".
            const std::string name = Strings::Replace(locale.substr(0, locale.find_first_of(".@")), "_", "-");
            return name == "C" || name == "POSIX" ? "en-US" : name;
        }
    }
    return "en-US";
}

} // namespace

DeviceInfo::DeviceInfo() : CultureName(CultureOfEnvironment()), ProcessorName(ProcessorField("model name")) {
    if (utsname system{}; uname(&system) == 0) {
        OperatingSystem = std::string(system.sysname) + " " + system.release;
        Model = std::string("PC ") + system.machine;
    }
    ProcessorCount = static_cast<int>(std::thread::hardware_concurrency());
    ProcessorMegahertz = static_cast<int>(Strings::TryParseDouble(ProcessorField("cpu MHz")).value_or(0));
    // Pages times page size, shifted down to mebibytes: 4194304 pages of 4096 bytes give 16384.
    SystemMegabytes = static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE) >> 20);

    Preferences& preferences = PerGame<Preferences>();
    // The new identifier serves only if none is stored. Writing it back keeps it for later starts,
    // and an unchanged value causes no write.
    UniqueIdentifier = preferences.GetString(IdentifierKey, NewGuidText());
    preferences.SetString(IdentifierKey, UniqueIdentifier);
}

} // namespace kestrel::engine
