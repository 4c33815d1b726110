#include "engine/text/Font.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"

namespace kestrel::engine {
namespace {

/// The font that the document of `font` gives as the content is mounted now, when that is another: once a fault has
/// taken the bundle that `font` came from off the content, the package's document of the same name. Null for a font
/// written in place, or when the package has no such document.
std::shared_ptr<Font> StandIn(const Font& font) {
    Assets& assets = PerGame<Assets>();
    if (font.Address().empty() || !assets.Files.Contains(font.SourceFile())) {
        return nullptr;
    }
    auto current = std::dynamic_pointer_cast<Font>(assets.LoadFile(font.SourceFile(), typeid(Font)));
    return current.get() == &font ? nullptr : current;
}

/// A face that is there already is skipped, which also ends a circle of fallbacks. A font whose file cannot be read is
/// its document's fault; the package's font of the same document stands in for it when there is one, or else the
/// text is drawn in the faces that can be read.
/// `strict`: a file that cannot be read throws, naming the document, rather than being stood in for.
void AddFaces(const Font& font, std::vector<WeightedFace>& faces, bool strict = false) {
    const std::shared_ptr<const FontFace>* face = font.TryFace();
    if (!face && strict) {
        throw ContentException(fmt::format("{}: {}", font.SourceFile(), font.Unreadable()));
    }
    if (!face) {
        PerGame<ContentFaults>().Report(font.SourceFile(), font.Unreadable());
        if (const std::shared_ptr<Font> standIn = StandIn(font)) {
            AddFaces(*standIn, faces);
            return;
        }
    } else if (std::ranges::find(faces, *face, &WeightedFace::Face) != faces.end()) {
        return;
    } else {
        faces.push_back({*face, font.Weight});
    }
    for (const auto& fallback : font.Fallbacks) {
        if (fallback) {
            AddFaces(*fallback, faces, strict);
        }
    }
}

} // namespace

void Font::Check() const {
    std::vector<WeightedFace> faces;
    AddFaces(*this, faces, true);
}

const std::shared_ptr<const FontFace>* Font::TryFace() const {
    if (!_face && _unreadable.empty()) {
        try {
            std::ignore = Face();
        } catch (const std::exception& error) {
            _unreadable = fmt::format("its font file \"{}\" cannot be read: {}", File, error.what());
        }
    }
    return _face ? &_face : nullptr;
}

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
