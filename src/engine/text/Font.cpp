#include "engine/text/Font.h"

#include "engine/assets/Assets.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"

namespace kestrel::engine {
namespace {

/// A face that is there already is skipped, which also ends a circle of fallbacks.
void AddFaces(const Font& font, std::vector<WeightedFace>& faces) {
    if (std::ranges::find(faces, font.Face(), &WeightedFace::Face) != faces.end()) {
        return;
    }
    faces.push_back({font.Face(), font.Weight});
    for (const auto& fallback : font.Fallbacks) {
        if (fallback) {
            AddFaces(*fallback, faces);
        }
    }
}

} // namespace

std::shared_ptr<Font> Font::Clone() const {
    return std::make_shared<Font>(*this);
}

const std::shared_ptr<const FontFace>& Font::Face() const {
    if (!_face) {
        // A font may come with downloaded content, which names only files of the package.
        const std::filesystem::path file(File);
        if (file.empty() || file.is_absolute() || std::ranges::find(file, "..") != file.end()) {
            throw ContentException(fmt::format("\"{}\" is no file of the package", File));
        }
        _face = std::make_shared<FontFace>(ReadFile(PerGame<Application>().PackageFolder / file), File);
    }
    return _face;
}

const std::shared_ptr<Font>& FontLibrary::DefaultFont() {
    if (!_default) {
        _default = PerGame<Assets>().Load<Font>(DefaultFontAddress);
    }
    return _default;
}

void FontLibrary::CollectFaces(const Font* font, std::vector<WeightedFace>& faces) {
    faces.clear();
    AddFaces(font ? *font : *DefaultFont(), faces);
    for (const auto& fallback : GlobalFallbacks) {
        if (fallback) {
            AddFaces(*fallback, faces);
        }
    }
}

} // namespace kestrel::engine
