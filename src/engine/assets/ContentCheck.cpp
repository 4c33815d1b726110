/*
 * Decides which content files can be loaded by themselves, loads those and runs the asset's own
 * check, putting the file's name before an error that names none.
 */
#include "engine/assets/ContentCheck.h"

#include <fmt/format.h>

namespace kestrel::engine::ContentCheck {

bool StandsAlone(ContentFiles& files, const std::string& name) {
    if (!name.ends_with(".json")) {
        return true;
    }
    // Asked of the document as written, since expansion drops a root "abstract".
    if (files.RawDocument(name).Find("abstract") || name.starts_with("constants/")) {
        return false;
    }
    // The type may come from a base, so the expanded document is searched.
    return name.ends_with(".template.json") || files.Document(name).Find("type");
}

std::shared_ptr<Asset> Load(Assets& assets, const std::string& name) {
    return StandsAlone(assets.Files, name) ? assets.LoadFile(name) : nullptr;
}

void Prove(Assets& assets, const std::string& name) {
    try {
        if (const std::shared_ptr<Asset> asset = Load(assets, name)) {
            asset->Check();
        }
    } catch (const std::exception& error) {
        // A fault of a file that this one reaches (a font's fallback, a nested asset) names that file already.
        const std::string_view why = error.what();
        // With no ": " in the message this is all of it, which the size test below rules out.
        const std::string_view named = why.substr(0, why.find(": "));
        if (why.starts_with(name) || (named.size() < why.size() && assets.Files.Contains(named))) {
            throw;
        }
        throw ContentException(fmt::format("{}: {}", name, error.what()));
    }
}

} // namespace kestrel::engine::ContentCheck
