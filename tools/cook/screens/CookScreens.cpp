/*
 * Builds the table that says which screen template stands in which layout and layer, and under
 * which tag. The layouts are read first, because Gathering resolves each template's placement
 * against them. Every template then hands its "screen" block to Gathering and is written out
 * without it. The table goes out last, once all templates have added their entries. Faults in a
 * placement are thrown as ContentException with the template's name and the place inside it.
 */
#include "cook/screens/CookScreens.h"

#include "engine/base/OrderedMap.h"
#include "engine/json/JsonCodec.h"
#include "gamedata/DataTags.h"
#include "ui/library/UIScreenTable.h"

#include <regex>

namespace kestrel::cook {
namespace {

using ui::UIScreenTable;

constexpr std::string_view LayoutsSource = "ui/Layouts.json";
constexpr std::string_view ScreensFolder = "ui/screens/";
// Stands in a placement's `Layout` for a screen of no layout. Place tests for it before it looks
// at the layouts' names.
constexpr std::string_view Outside = "none";

struct LayerSource {
    std::string Name;
    bool Blocks = false;
    KESTREL_FIELDS(Name, Blocks)
};

struct LayoutSource {
    std::string View;
    int Weight = 0;
    std::vector<LayerSource> Layers;
    KESTREL_FIELDS(View, Weight, Layers)
};

/// Where a template says that its screen stands.
struct Placement {
    std::string Layout;
    std::string Layer;
    std::string Tag;
    KESTREL_FIELDS(Layout, Layer, Tag)
};

template <class T>
T Read(const Json& json, const std::string& source) {
    T value{};
    ReadJson(json, value, ContentDialect, source);
    return value;
}

std::string Fault(std::string_view name, std::string_view place, std::string_view message) {
    return fmt::format("{}: {}: {}", name, place, message);
}

/// The id of a screen's tag: the registry's, or one derived from its name that no other tag has.
DataTag ScreenTagId(const std::string& tag) {
    // The name has to be a plain identifier: "Shop_2" passes, "2nd" and "shop-2" do not.
    if (!std::regex_match(tag, std::regex("[A-Za-z_][A-Za-z0-9_]*"))) {
        throw ContentException(fmt::format("\"{}\" is not a name of a tag", tag));
    }
    if (const std::optional<DataTag> known = DataTags::FromName("Screens." + tag)) {
        return *known;
    }
    // A derived id could coincide with a registered tag of any namespace, so all of them are
    // searched and a match is refused rather than shared.
    const DataTag derived = ui::ScreenTag(tag);
    for (const auto& [space, tags] : DataTags::NamespaceTags()) {
        if (std::ranges::find(tags, derived) != tags.end()) {
            throw ContentException(fmt::format("the id made of \"{}\" is that of {}; choose another name", tag,
                                               DataTags::NameOf(derived)));
        }
    }
    return derived;
}

class Gathering {
public:
    Gathering(Cook& cook, const OrderedMap<std::string, LayoutSource>& layouts) : _cook(cook) {
        for (const auto& [name, layout] : layouts) {
            const std::optional<DataTag> tag = DataTags::FromName("Layouts." + name);
            if (!tag || !BelongsToNamespace(*tag, DataTagNamespace::Layouts)) {
                _cook.Fault(LayoutsSource, fmt::format("{}: no layout of tags.txt has this name", name));
                // The layout is left out of both `_table.Layouts` and `_layoutNames`, so their
                // indices keep matching. A screen that names it is then refused by LayerOf.
                continue;
            }
            UIScreenTable::Layout& made = _table.Layouts.emplace_back();
            made.Tag = *tag;
            made.View = layout.View;
            made.Weight = layout.Weight;
            for (const LayerSource& layer : layout.Layers) {
                made.Layers.push_back({layer.Name, layer.Blocks, {}});
            }
            _layoutNames.push_back(name);
        }
    }

    // Takes one placement or an array of them; the index goes into the place, as in "screen[1]",
    // so that a fault points at the right entry.
    void Add(const std::string& name, const Json& block) {
        if (block.IsArray()) {
            for (std::size_t index = 0; index < block.AsArray().size(); ++index) {
                Place(name, fmt::format("screen[{}]", index), block.AsArray()[index]);
            }
        } else {
            Place(name, "screen", block);
        }
    }

    [[nodiscard]] const UIScreenTable& Table() const { return _table; }

private:
    void Place(const std::string& name, const std::string& place, const Json& json) {
        const auto placement = Read<Placement>(json, fmt::format("{}: {}", name, place));
        const std::string address(ContentFiles::AddressOf(name));
        if (placement.Layout.empty()) {
            throw ContentException(
                Fault(name, place + ".layout", fmt::format("missing; \"{}\" stands outside the layouts", Outside)));
        }
        if (placement.Layout == Outside) {
            if (!placement.Layer.empty()) {
                throw ContentException(Fault(name, place + ".layer", "a screen outside the layouts has no layer"));
            }
            // The tag is optional here. Without one the screen is valid but gets no entry in the
            // table.
            if (!placement.Tag.empty()) {
                _table.Outside.push_back({Claim(name, place, placement.Tag), AssetRef{address}});
            }
            return;
        }
        // The reference stays valid while the screen is added, because `_table.Layouts` grows in
        // the constructor alone.
        UIScreenTable::Layer& layer = LayerOf(name, place, placement);
        if (placement.Tag.empty()) {
            throw ContentException(Fault(name, place + ".tag", "missing; a screen of a layout is shown by its tag"));
        }
        layer.Screens.push_back({Claim(name, place, placement.Tag), AssetRef{address}});
    }

    // Finds the layer by the names of its layout and itself. Either one unknown throws, with the
    // names that would have been accepted.
    UIScreenTable::Layer& LayerOf(const std::string& name, const std::string& place, const Placement& placement) {
        const auto known = std::ranges::find(_layoutNames, placement.Layout);
        if (known == _layoutNames.end()) {
            throw ContentException(Fault(name, place + ".layout",
                                         fmt::format("\"{}\" is no layout of {} (layouts: {}, or {})", placement.Layout,
                                                     LayoutsSource, fmt::join(_layoutNames, ", "), Outside)));
        }
        UIScreenTable::Layout& layout = _table.Layouts[static_cast<std::size_t>(known - _layoutNames.begin())];
        std::vector<std::string> layers;
        for (UIScreenTable::Layer& layer : layout.Layers) {
            if (layer.Name == placement.Layer) {
                return layer;
            }
            layers.push_back(layer.Name);
        }
        throw ContentException(Fault(name, place + ".layer",
                                     fmt::format("\"{}\" is no layer of {} (layers: {})", placement.Layer,
                                                 placement.Layout, fmt::join(layers, ", "))));
    }

    /// One template may stand under its tag in several layouts; two templates may not share a tag.
    DataTag Claim(const std::string& name, const std::string& place, const std::string& tag) {
        DataTag id;
        try {
            id = ScreenTagId(tag);
        } catch (const ContentException& error) {
            throw ContentException(Fault(name, place + ".tag", error.what()));
        }
        // Keyed by id and not by name, so two names that lead to the same id are caught as well.
        // If the id is taken, emplace changes nothing and returns the first owner, which is fine
        // when that is the same template.
        const auto [owner, added] = _owners.emplace(id, std::pair(tag, name));
        if (!added && owner->second.second != name) {
            throw ContentException(Fault(name, place + ".tag",
                                         owner->second.first == tag
                                             ? fmt::format("{} is also the tag of {}", tag, owner->second.second)
                                             : fmt::format("{} has the id of {}, the tag of {}", tag,
                                                           owner->second.first, owner->second.second)));
        }
        return id;
    }

    Cook& _cook;
    UIScreenTable _table;
    // Entry i is the name of `_table.Layouts[i]`; LayerOf relies on this.
    std::vector<std::string> _layoutNames;
    std::map<DataTag, std::pair<std::string, std::string>> _owners; ///< The tag's name and its template.
};

} // namespace

void CookScreens(Cook& cook) {
    OrderedMap<std::string, LayoutSource> layouts;
    for (const std::string& name : cook.Claim(LayoutsSource, "")) {
        // If nothing is read here, `layouts` stays empty and each screen that names a layout is
        // refused.
        cook.Try(name, [&] { layouts = Read<decltype(layouts)>(cook.Sources.RawDocument(name), name); });
    }
    Gathering gathering(cook, layouts);
    for (const std::string& name : cook.Claim(ScreensFolder, ".template.json")) {
        cook.Try(name, [&] {
            Json written = cook.Sources.RawDocument(name);
            if (!written.IsObject()) {
                throw ContentException("a template is an object");
            }
            if (const Json* block = written.Find("screen")) {
                gathering.Add(name, *block);
                // `block` points into `written`, so it must not be used after this. The erase
                // keeps the placement out of the written template.
                written.AsObject().erase("screen");
            } else if (!written.Find("abstract")) {
                throw ContentException(fmt::format(
                    "screen: missing; say in which layout, layer and tag the screen stands, or \"layout\": \"{}\"",
                    Outside));
            }
            cook.Write("content/" + name, written.Text());
        });
    }
    // Taken after the loop, since each template may still add screens to the table.
    Json table = ToJson(gathering.Table());
    table["type"] = "UIScreenTable";
    cook.Write(AssetPath(LayoutsSource, ".json"), table.Text());
}

} // namespace kestrel::cook
