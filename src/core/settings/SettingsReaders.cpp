/*
 * Finds, reads and parses settings files, and decides which failures end here and which go on to
 * the caller. Both readers turn an id into a file name, parse the text and hand the JSON to the
 * callback. The device's reader passes a non-empty label, which selects lenient reading, and
 * catches every standard exception. The package's reader passes an empty one and catches just a
 * missing file or folder.
 */
#include "core/settings/SettingsReaders.h"

#include "core/storage/Paths.h"
#include "engine/base/Application.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/json/Json.h"

namespace kestrel::core {

namespace {

std::string GetFileName(std::string_view id) {
    return Paths::Filename(id) + ".json";
}

// The result is always false, so that a catch block can log and return in one statement.
bool Skip(const std::exception& failure, std::string_view id) {
    EngineLog::Warning("SettingsReader", fmt::format("The settings {} cannot be read, so they are left out: {}",
                                                     GetFileName(id), failure.what()));
    return false;
}

} // namespace

bool SettingsReaderFiles::HasContainer(std::string_view id) const {
    return StoredNameTaken(_path / GetFileName(id));
}

bool SettingsReaderFiles::ReadSafe(std::string_view id, const Deserializer& deserialize) const {
    try {
        const std::string name = GetFileName(id);
        const Json document =
            Json::Parse(Strings::DecodeText(ReadStoredFile(_path / name, StoredFileBound::Settings).TakeBytes()));
        // Thrown inside the try, so it ends in the same warning as an unreadable file, and
        // ReadSafe returns false.
        if (document.IsNull()) {
            // Nothing writes null here: what the game writes is a record.
            throw FormatException("the file holds null, where a record belongs");
        }
        for (const std::string& line : deserialize(document, "The device's settings " + name)) {
            EngineLog::Warning("SettingsReader", line);
        }
        return true;
    } catch (const std::exception& failure) {
        return Skip(failure, id);
    }
}

std::shared_ptr<SettingsWriterFiles> SettingsWriterFiles::Personal() {
    return std::make_shared<SettingsWriterFiles>(PerGame<Application>().DataFolder / "settings");
}

void SettingsWriterFiles::Write(std::string_view id, const Json& settings) {
    WriteStoredFile(_path / GetFileName(id), settings.PrettyText(), false);
}

bool SettingsReaderPackaged::HasContainer(std::string_view id) const {
    return _reader->FileExists(GetFileName(id));
}

bool SettingsReaderPackaged::ReadSafe(std::string_view id, const Deserializer& deserialize) const {
    try {
        // The empty label makes a member that cannot be read throw, so there are no lines to log.
        [[maybe_unused]] const auto none = deserialize(Json::Parse(_reader->ReadString(GetFileName(id))), {});
        return true;
    } catch (const FileNotFoundException& failure) {
        return Skip(failure, id);
    } catch (const DirectoryNotFoundException& failure) {
        return Skip(failure, id);
    }
}

} // namespace kestrel::core
