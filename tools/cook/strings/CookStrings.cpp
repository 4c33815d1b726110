/*
 * Gathers the texts of each language into one table, compares each table with English in both
 * directions, and writes the tables and a manifest of their digests. All files must be merged
 * before the comparison, since a key may come from any file of its language. Missing and repeated
 * keys are recorded as faults, and the tables are written all the same.
 */
#include "cook/strings/CookStrings.h"

#include "cook/frame/Cook.h"
#include "engine/base/Strings.h"
#include "engine/crypto/Digest.h"
#include "engine/json/JsonCodec.h"
#include "ui/localization/LocalizationLoader.h"

namespace kestrel::cook {
namespace {

using ui::LanguageManifest;
using ui::StringTable;

constexpr std::string_view Folder = "strings/";
constexpr auto SourceLanguage = "en";

void AddFile(Cook& cook, const std::string& name, StringTable& table) {
    // Ten zeros, so that the items {0} to {9} have something to refer to.
    const std::vector<FormatArgument> arguments(10, FormatArgument(0));
    for (const auto& [key, text] : FromJson<StringTable>(cook.Sources.RawDocument(name))) {
        // The first text stays, as `emplace` does not overwrite.
        if (!table.emplace(key, text).second) {
            cook.Fault(name, key + ": another file has this key too");
        }
        cook.Try(name, [&] { (void)FormatList(text, arguments); });
    }
}

void ReportMissing(Cook& cook, const std::string& language, const StringTable& table, const StringTable& other) {
    for (const auto& [key, text] : other) {
        if (!table.contains(key)) {
            cook.Fault(std::string(Folder) + language, key + ": missing");
        }
    }
}

} // namespace

void CookStrings(Cook& cook) {
    std::map<std::string, StringTable> tables;
    for (const std::string& name : cook.Claim(Folder, ".json")) {
        cook.Try(name, [&] { AddFile(cook, name, tables[Culture(Strings::Split(name, '/')[1]).Name()]); });
    }

    // Makes an empty table when there is no English, so the keys of the others are then reported
    // as missing from it.
    const StringTable& english = tables[SourceLanguage];
    LanguageManifest manifest;
    for (const auto& [language, table] : tables) {
        ReportMissing(cook, language, table, english);
        ReportMissing(cook, SourceLanguage, english, table);
        const std::string text = ToJson(table).Text();
        manifest.LanguageCodeToHash[language] = Digest::Sha1Hex(text);
        cook.Write(AssetPath(std::string(LanguageManifest::TablePrefix) + Strings::ToLower(language), ".txt"), text);
    }
    manifest.OriginalHash = manifest.LanguageCodeToHash[SourceLanguage];
    cook.Write(AssetPath(LanguageManifest::Address, ".txt"), ToJson(manifest).Text());
}

} // namespace kestrel::cook
