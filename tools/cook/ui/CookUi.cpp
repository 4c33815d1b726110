/*
 * Turns drawings, pictures, icon lists, portrait lists and font descriptions into the sprites,
 * atlases and fonts of the package. Each picture passes through WriteSprite, which writes its
 * description and notes it in `atlases`; the atlases are written only when the last sprite is in.
 * Fonts and icon glyphs come from the system's shared folder, and the Debian packages they belong
 * to are collected so that their licences go along at the end. Each source runs in a Try of its
 * own, so a faulty one does not stop the others.
 */
#include "cook/ui/CookUi.h"

#include "cook/ui/Portrait.h"
#include "engine/base/Files.h"
#include "engine/base/OrderedMap.h"
#include "engine/canvas/graphics/Sprite.h"
#include "engine/json/JsonCodec.h"
#include "engine/render/Bitmap.h"
#include "engine/text/FontFace.h"

#include <SDL_image.h>

#include <regex>

namespace kestrel::cook {
namespace {

const std::filesystem::path SystemShare = "/usr/share";
/// Small drawings are cooked larger than they are written, so that they stay sharp when they are shown big.
constexpr float SmallestCookedSide = 384;
constexpr int IconSide = 256;

struct CookedSprite {
    std::string Type = "Sprite";
    std::string File;
    // For an SVG this is the size as written, not that of the picture, which may be larger.
    Vec2 Size;
    // Left, top, right, bottom.
    Vec4 Border;

    void Describe(auto& field) {
        field("type", Type);
        field("file", File);
        field("size", Size);
        field("border", Border);
    }
};

/// A font that a Debian package installs.
struct SystemFont {
    std::string Package;
    std::string File; ///< Below the shared folder.
    KESTREL_FIELDS(Package, File)
};

struct FontSource {
    SystemFont Source;
    float Weight = 0;
    std::vector<std::string> Fallbacks;
    KESTREL_FIELDS(Source, Weight, Fallbacks)
};

struct IconsSource {
    SystemFont Source;
    std::string Names; ///< The font's style sheet, which gives the glyphs their names.
    float Weight = 0;  ///< This and the outline are fractions of the icon's side.
    float Outline = 0;
    Color OutlineColor;
    // Sprite names, each with the name of its glyph in the style sheet.
    OrderedMap<std::string, std::string> Icons;
    KESTREL_FIELDS(Source, Names, Weight, Outline, OutlineColor, Icons)
};

template <class T>
T ReadSource(Cook& cook, const std::string& name) {
    T value;
    const Json json = cook.Sources.Document(name);
    JsonReader reader(ContentDialect, name);
    reader.Locating([&] { reader.Read(json, value); });
    return value;
}

/// The atlas of each folder that has sprites, by its address.
using Atlases = std::map<std::string, Json>;

// `ui/shop/coin` is entered as `coin` in the atlas of `ui/shop/`. The entry lives only in
// `atlases` until CookUi writes it, so a sprite added after that would be in no atlas. The picture
// itself is the caller's to write.
void WriteSprite(Cook& cook, Atlases& atlases, std::string_view address, Vec2 size, Vec4 border = Vec4(0)) {
    const CookedSprite sprite{.File = fmt::format("{}.png", address), .Size = size, .Border = border};
    cook.Write(AssetPath(address, ".json"), ToJson(sprite).Text());

    const std::size_t nameStart = address.rfind('/') + 1;
    Json& atlas = atlases[std::string(address.substr(0, nameStart)).append(SpriteAtlas::FolderAtlasName)];
    atlas["type"] = "SpriteAtlas";
    atlas["sprites"][address.substr(nameStart)] = address;
}

/// The numbers in an attribute of the root element.
std::vector<float> RootNumbers(const std::string& svg, const std::string& attribute) {
    // `substr` throws for a start beyond the end, so a text without the element starts at its end
    // and gives no numbers.
    const std::size_t start = std::min(svg.find("<svg"), svg.size());
    const std::string root = svg.substr(start, svg.find('>', start) - start);
    std::smatch match;
    // The space demanded before the name keeps `width` from matching inside `stroke-width`.
    // Reading stops at the first thing that is no number, so "4 4 4 4" gives four numbers but
    // "4,4,4,4" only one.
    std::regex_search(root, match, std::regex("\\s" + attribute + "=[\"']([^\"']*)"));
    std::istringstream numbers(match[1].str());
    return {std::istream_iterator<float>(numbers), {}};
}

/// "line 3, column 5" of a place in a text.
std::string LineAndColumn(std::string_view text, std::size_t place) {
    const std::string_view before = text.substr(0, place);
    const std::size_t lineStart = before.rfind('\n') + 1;
    return fmt::format("line {}, column {}", 1 + std::ranges::count(before, '\n'), 1 + place - lineStart);
}

/// Drawings are written by hand, and the rasterizer draws what it can of a broken one without a word: a tag left
/// open, a stray "<" or an unquoted attribute would pass unnoticed. Throws for the first such fault, with its place.
void CheckMarkup(std::string_view svg) {
    const auto fail = [svg](std::size_t place, std::string_view what) {
        throw ContentException(fmt::format("{}: {}", LineAndColumn(svg, place), what));
    };
    const auto isNameLetter = [](char letter) {
        return std::isalnum(static_cast<unsigned char>(letter)) || letter == ':' || letter == '-' || letter == '_' ||
               letter == '.';
    };
    // The elements still open, innermost last, each with the place of its "<" for the messages.
    std::vector<std::pair<std::string_view, std::size_t>> open;
    std::size_t at = 0;
    const auto skipSpace = [&] {
        while (at < svg.size() && std::isspace(static_cast<unsigned char>(svg[at]))) {
            ++at;
        }
    };
    while ((at = svg.find('<', at)) != std::string_view::npos) {
        const std::size_t start = at;
        bool skipped = false;
        // The order matters: "<!" also begins comments and CDATA, and if tried first it would end
        // a comment at the first ">" inside it.
        for (const auto& [begin, end] : {std::pair("<!--", "-->"), {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}}) {
            if (svg.substr(at).starts_with(begin)) {
                at = svg.find(end, at + std::strlen(begin));
                if (at == std::string_view::npos) {
                    fail(start, fmt::format("\"{}\" without its \"{}\"", begin, end));
                }
                at += std::strlen(end);
                skipped = true;
                break;
            }
        }
        if (skipped) {
            continue;
        }
        const bool closing = svg.substr(at).starts_with("</");
        at += closing ? 2 : 1;
        const std::size_t nameStart = at;
        while (at < svg.size() && isNameLetter(svg[at])) {
            ++at;
        }
        const std::string_view name = svg.substr(nameStart, at - nameStart);
        if (name.empty()) {
            fail(start, "a \"<\" that begins no tag");
        }
        skipSpace();
        if (closing) {
            if (at >= svg.size() || svg[at] != '>') {
                fail(start, fmt::format("</{}> is not closed by \">\"", name));
            }
            // When g and then path are opened and g is closed, path is on top and g further out,
            // so path is reported at its own place. When g is open and a is closed, no a is found,
            // so the closing tag itself is at fault.
            if (open.empty() || open.back().first != name) {
                // When an element further out has this name, the one inside it was left open: that is the fault.
                if (std::ranges::find(open, name, &std::pair<std::string_view, std::size_t>::first) != open.end()) {
                    fail(open.back().second, fmt::format("<{}> is never closed: </{}> at {} comes first",
                                                         open.back().first, name, LineAndColumn(svg, start)));
                }
                fail(start, open.empty() ? fmt::format("</{}> ends no element", name)
                                         : fmt::format("</{}> where </{}> was due", name, open.back().first));
            }
            open.pop_back();
            continue;
        }
        // Each turn takes either the tag's end or one attribute. Only a tag that ends in a plain
        // ">" goes on the stack, as "/>" leaves nothing to close.
        for (;;) {
            skipSpace();
            if (at >= svg.size()) {
                fail(start, fmt::format("<{}> is not closed by \">\"", name));
            }
            if (svg.substr(at).starts_with("/>")) {
                at += 2;
                break;
            }
            if (svg[at] == '>') {
                open.emplace_back(name, start);
                ++at;
                break;
            }
            const std::size_t attributeStart = at;
            while (at < svg.size() && isNameLetter(svg[at])) {
                ++at;
            }
            const std::string_view attribute = svg.substr(attributeStart, at - attributeStart);
            skipSpace();
            if (attribute.empty() || at >= svg.size() || svg[at] != '=') {
                fail(attributeStart, fmt::format("<{}> has something other than name=\"value\" inside", name));
            }
            ++at;
            skipSpace();
            const char quote = at < svg.size() ? svg[at] : '\0';
            // Searching for the same quote lets ">" and the other kind of quote stand inside a
            // value. At the end of the text `quote` is a zero, which is treated like a missing
            // quote.
            const std::size_t valueEnd =
                quote == '"' || quote == '\'' ? svg.find(quote, at + 1) : std::string_view::npos;
            if (valueEnd == std::string_view::npos) {
                fail(attributeStart, fmt::format("the value of {} needs quotes at both ends", attribute));
            }
            at = valueEnd + 1;
        }
    }
    if (!open.empty()) {
        fail(open.back().second, fmt::format("<{}> is never closed", open.back().first));
    }
}

// SDL reads straight from `svg` without copying it. The stream is closed before the result is
// looked at, so a failed load does not leak it. The surface may have another pixel format and
// longer rows, so the pixels are converted to red, green, blue, alpha bytes in rows of four bytes
// a pixel.
Bitmap RasterizeSvg(const std::string& svg, Vec2 pixels) {
    using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
    SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    const Surface drawn(IMG_LoadSizedSVG_RW(stream, RoundToInt(pixels.x), RoundToInt(pixels.y)), SDL_FreeSurface);
    SDL_RWclose(stream);
    if (!drawn) {
        throw ContentException(fmt::format("the drawing cannot be read: {}", IMG_GetError()));
    }
    Bitmap bitmap(drawn->w, drawn->h);
    SDL_ConvertPixels(drawn->w, drawn->h, drawn->format->format, drawn->pixels, drawn->pitch, SDL_PIXELFORMAT_RGBA32,
                      bitmap.Pixels.data(), bitmap.Width * 4);
    return bitmap;
}

void CookSvg(Cook& cook, Atlases& atlases, const std::string& name) {
    const std::string svg = cook.Sources.Bytes(name);
    CheckMarkup(svg);
    const std::vector<float> width = RootNumbers(svg, "width");
    const std::vector<float> height = RootNumbers(svg, "height");
    std::vector<float> border = RootNumbers(svg, "data-border");
    if (width.size() != 1 || height.size() != 1 || width[0] < 1 || height[0] < 1) {
        throw ContentException("the svg element needs a width and a height");
    }
    if (!border.empty() && border.size() != 4) {
        throw ContentException("data-border needs four numbers: left, top, right, bottom");
    }
    border.resize(4);
    const Vec2 size(width[0], height[0]);
    // A drawing of 24 by 48 is scaled by 384 / 48 = 8 to 192 by 384 pixels; one of 512 by 100
    // would get 0.75 and stays at 1. The sprite keeps the written size either way.
    const float scale = std::max(1.0f, SmallestCookedSide / std::max(size.x, size.y));
    cook.WriteCached(AssetPath(name, ".png"), svg, [&] { return RasterizeSvg(svg, size * scale).EncodePng(); });
    WriteSprite(cook, atlases, ContentFiles::AddressOf(name), size, {border[0], border[1], border[2], border[3]});
}

/// A drawing that cannot be cooked is refused, and an empty sprite of its size takes its place, so that the files
/// that show it are checked for their own faults and not refused for the want of it.
void StandIn(Cook& cook, Atlases& atlases, const std::string& name) {
    const std::string bytes = cook.Sources.Bytes(name);
    const std::vector<float> width = name.ends_with(".svg") ? RootNumbers(bytes, "width") : std::vector<float>();
    const std::vector<float> height = name.ends_with(".svg") ? RootNumbers(bytes, "height") : std::vector<float>();
    // Without two usable numbers, and for a PNG, the sprite is 1 by 1.
    const bool sized = width.size() == 1 && height.size() == 1 && width[0] >= 1 && height[0] >= 1;
    try {
        cook.Write(AssetPath(name, ".png"), Bitmap(1, 1).EncodePng());
        WriteSprite(cook, atlases, ContentFiles::AddressOf(name), sized ? Vec2(width[0], height[0]) : Vec2(1));
    } catch (const std::exception&) {
        // The drawing's own fault is the one to report, and it has been made in part already.
    }
}

/// Runs `make`, and puts a stand-in in the place of the drawing when it fails.
void CookDrawing(Cook& cook, Atlases& atlases, const std::string& name,
                 void (*make)(Cook&, Atlases&, const std::string&)) {
    cook.Try(name, [&] {
        try {
            make(cook, atlases, name);
        } catch (const std::exception&) {
            StandIn(cook, atlases, name);
            throw;
        }
    });
}

void CookPng(Cook& cook, Atlases& atlases, const std::string& name) {
    const std::string png = cook.Sources.Bytes(name);
    // Decoded to refuse a broken file and to learn the size; the bytes are then written as they
    // came.
    const Bitmap bitmap = Bitmap::DecodePng(png);
    cook.Write(AssetPath(name, ".png"), png);
    WriteSprite(cook, atlases, ContentFiles::AddressOf(name), Vec2(bitmap.Width, bitmap.Height));
}

// Lays a colour over what is there, with colour not multiplied by alpha. White with a coverage of
// 51 has `cover` 0.2: on an empty pixel `under` is 0, giving white with alpha 51; on opaque black
// `under` is 0.8, giving grey 51 with alpha 255. The colour's own alpha plays no part.
void PaintCoverage(Bitmap& icon, const GlyphBitmap& glyph, glm::ivec2 pen, const Color& color) {
    for (int row = 0; row < glyph.Height; ++row) {
        for (int column = 0; column < glyph.Width; ++column) {
            const glm::ivec2 at = pen + glm::ivec2(glyph.Left + column, row - glyph.Top);
            const float cover = static_cast<float>(glyph.Coverage[row * glyph.Width + column]) / 255;
            // Skipping zero coverage also keeps the division below from being 0 / 0 on an empty
            // pixel. Ink outside the icon is cut off.
            if (cover == 0 || at.x < 0 || at.y < 0 || at.x >= icon.Width || at.y >= icon.Height) {
                continue;
            }
            std::uint8_t* pixel = icon.At(at.x, at.y);
            const float under = static_cast<float>(pixel[3]) / 255 * (1 - cover);
            const Vec3 rgb =
                (color.Rgb() * 255.0f * cover + Vec3(pixel[0], pixel[1], pixel[2]) * under) / (cover + under);
            // Half is added because the conversion to bytes cuts off the fraction.
            const Vec4 value = Vec4(rgb, (cover + under) * 255) + 0.5f;
            std::copy_n(&value[0], 4, pixel);
        }
    }
}

/// White inside its outline, centred on its own ink.
Bitmap DrawIcon(const FontFace& face, char32_t code, const IconsSource& style) {
    const std::uint32_t glyph = face.Shape({&code, 1}, false).at(0).Glyph;
    // Weight and outline thicken the glyph, so the font size gives way to them: 0.05 for each
    // leaves 256 * 0.9 = 230.4 pixels.
    const float pixels = IconSide * (1 - style.Weight - style.Outline);
    const GlyphBitmap body = face.Rasterize(glyph, pixels, style.Weight * IconSide, 0);
    // Cancels the glyph's own offsets, so that the ink itself is centred. A body 100 wide with
    // `Left` 10 puts the pen at 78 - 10 = 68, and the ink spans 78 to 177.
    const glm::ivec2 pen((IconSide - body.Width) / 2 - body.Left, (IconSide - body.Height) / 2 + body.Top);
    Bitmap icon(IconSide, IconSide);
    // The outline is a fatter copy from the same pen, painted first so that the body covers its
    // middle.
    if (style.Outline > 0) {
        PaintCoverage(icon, face.Rasterize(glyph, pixels, (style.Weight + style.Outline) * IconSide, 0), pen,
                      style.OutlineColor);
    }
    PaintCoverage(icon, body, pen, Color::White);
    return icon;
}

char32_t CodeOfIcon(const std::string& styleSheet, const std::string& glyphName) {
    // The dot and ":before" bound the name, so `star` does not match `star-outline`. If the rule
    // is not found, the second search starts at `npos` and fails as well.
    const std::size_t rule = styleSheet.find(".mdi-" + glyphName + ":before");
    const std::size_t code = styleSheet.find('\\', rule);
    if (rule == std::string::npos || code == std::string::npos) {
        throw ContentException(fmt::format("icons: the font has no glyph \"{}\"", glyphName));
    }
    // Takes up to six characters after the backslash; `stoul` stops at the first that is no
    // hexadecimal digit, such as the closing quote after a shorter code.
    return static_cast<char32_t>(std::stoul(styleSheet.substr(code + 1, 6), nullptr, 16));
}

void CookIcons(Cook& cook, Atlases& atlases, const std::string& name, std::set<std::string>& packages) {
    const auto source = ReadSource<IconsSource>(cook, name);
    const FontFace face(ReadFile(SystemShare / source.Source.File), source.Source.File);
    const std::string styleSheet = ReadFile(SystemShare / source.Names);
    const std::string folder = name.substr(0, name.rfind('/') + 1);
    // The whole list is the input of each icon, so a change anywhere in it draws all of them
    // again.
    const std::string inputs = cook.Sources.Document(name).Text();
    packages.insert(source.Source.Package);
    for (const auto& [icon, glyphName] : source.Icons) {
        const char32_t code = CodeOfIcon(styleSheet, glyphName);
        cook.WriteCached(AssetPath(folder + icon, ".png"), inputs,
                         [&] { return DrawIcon(face, code, source).EncodePng(); });
        WriteSprite(cook, atlases, folder + icon, Vec2(IconSide));
    }
}

// Inherits the framing, so that one file gives both it and the models, and DrawPortrait can be
// handed the whole source.
struct PortraitsSource : PortraitFraming {
    std::string Models; ///< A folder.
    std::vector<std::string> Names;
    KESTREL_FIELDS_AFTER(PortraitFraming, Models, Names)
};

/// Reads the models from the package, so they must have been cooked.
void CookPortraits(Cook& cook, Atlases& atlases, const std::string& name) {
    const auto source = ReadSource<PortraitsSource>(cook, name);
    const std::string folder = name.substr(0, name.rfind('/') + 1);
    for (const std::string& model : source.Names) {
        const std::string glb = ReadFile(cook.Package() / AssetPath(source.Models + "/" + model, ".glb"));
        // The model's bytes are part of the input, so a changed model gets a new portrait though
        // the list stayed the same.
        cook.WriteCached(AssetPath(folder + model, ".png"), cook.Sources.Bytes(name) + glb,
                         [&] { return DrawPortrait(ReadGlb(glb), source).EncodePng(); });
        WriteSprite(cook, atlases, folder + model, Vec2(static_cast<float>(source.Size)));
    }
}

void CookFont(Cook& cook, const std::string& name, std::map<std::string, SystemFont>& files) {
    const auto source = ReadSource<FontSource>(cook, name);
    const std::string path = "fonts/" + std::filesystem::path(source.Source.File).filename().string();
    // Several fonts, such as different weights, may share one file; only the first writes it, and
    // each gets its own description.
    if (files.emplace(path, source.Source).second) {
        cook.Write(path, ReadFile(SystemShare / source.Source.File));
    }
    Json font = Json::Object();
    font["type"] = "Font";
    font["file"] = path;
    font["weight"] = ToJson(source.Weight);
    font["fallbacks"] = ToJson(source.Fallbacks);
    cook.Write(AssetPath(name, ".json"), font.Text());
}

} // namespace

void CookUi(Cook& cook) {
    Atlases atlases;
    std::set<std::string> packages;
    std::map<std::string, SystemFont> fonts;
    for (const std::string& name : cook.Claim("", ".svg")) {
        CookDrawing(cook, atlases, name, CookSvg);
    }
    // Only PNG files under `ui/` become sprites; those elsewhere are not claimed here.
    for (const std::string& name : cook.Claim("ui/", ".png")) {
        CookDrawing(cook, atlases, name, CookPng);
    }
    for (const std::string& name : cook.Claim("", ".icons.json")) {
        cook.Try(name, [&] { CookIcons(cook, atlases, name, packages); });
    }
    for (const std::string& name : cook.Claim("", ".portraits.json")) {
        cook.Try(name, [&] { CookPortraits(cook, atlases, name); });
    }
    for (const auto& [address, atlas] : atlases) {
        cook.Write(AssetPath(address, ".json"), atlas.Text());
    }
    for (const std::string& name : cook.Claim("", ".font.json")) {
        cook.Try(name, [&] { CookFont(cook, name, fonts); });
    }
    // Icon fonts entered their packages in CookIcons. As `packages` is a set, a package used by
    // both gives one licence.
    for (const auto& [path, font] : fonts) {
        packages.insert(font.Package);
    }
    for (const std::string& package : packages) {
        cook.Try(package, [&] {
            cook.Write("licences/" + package + ".txt", ReadFile(SystemShare / "doc" / package / "copyright"));
        });
    }
}

} // namespace kestrel::cook
