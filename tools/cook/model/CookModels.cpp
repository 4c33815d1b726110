/*
 * Reads model files, finds the other files each one draws on, and writes a GLB mesh for the model
 * and for each variant. One ModelLibrary lives for the whole run, so a file used by several models
 * is parsed once. For each claimed name, CookModel fetches the parsed source, gathers the text of
 * that file and of the files it reaches, and hands this to WriteCached as the inputs, beside the
 * callback that builds the mesh. The library is also the finder for BuildModel, so inputs and
 * build resolve names alike.
 */
#include "cook/model/CookModels.h"

#include "cook/model/ModelBuilder.h"
#include "cook/model/ModelLine.h"
#include "engine/json/JsonCodec.h"

namespace kestrel::cook {
namespace {

constexpr std::string_view Suffix = ".model.json";

struct DaylightDocument {
    float Foot = 1;
    float Crown = 1;
    float Reach = 10;
    KESTREL_FIELDS(Foot, Crown, Reach)
};

struct ModelDocument {
    Json Params = Json::Object();
    Json Defs = Json::Object();
    Json Parts = Json::Array();
    Json Variants = Json::Object();
    // Taken from ModelSource, so that the default is written in one place.
    float Slice = ModelSource().Slice;
    bool Abstract = false;
    DaylightDocument Daylight;
    KESTREL_FIELDS(Params, Defs, Parts, Variants, Slice, Abstract, Daylight)
};

// A string is a line without children. In an array the first item is the line and the rest are its
// children, so ["group", "a", ["joint b", "c"]] becomes "group" holding "a" and "joint b", which
// in turn holds "c".
std::vector<ModelPart> ReadParts(std::span<const Json> list) {
    std::vector<ModelPart> parts;
    for (const Json& item : list) {
        if (item.IsArray() && !item.AsArray().empty()) {
            parts.push_back({item.AsArray().front().AsString(), ReadParts(std::span(item.AsArray()).subspan(1))});
        } else {
            parts.push_back({item.AsString()});
        }
    }
    return parts;
}

/// The model files of the content, each read once.
class ModelLibrary {
public:
    explicit ModelLibrary(ContentFiles& files) : _files(files) {}

    // The reference stays good while more files are read, since a std::map does not move its
    // entries. Builds rely on this when one file leads to the next.
    const ModelSource& Get(const std::string& name) {
        auto found = _sources.find(name);
        if (found == _sources.end()) {
            found = _sources.emplace(name, Read(name)).first;
        }
        return found->second;
    }

    // Looks beside the user first, then from the content's root. For a user
    // "town/House.model.json" the address "Door" means "town/Door.model.json" if that exists,
    // otherwise "Door.model.json".
    const ModelSource& Find(const ModelSource& user, const std::string& address) {
        const std::string fromRoot = address + std::string(Suffix);
        const std::string beside = (std::filesystem::path(user.Name).parent_path() / fromRoot).lexically_normal();
        return Get(_files.Contains(beside) ? beside : fromRoot);
    }

    /// The text of the file and of all that it uses.
    std::string Inputs(const ModelSource& source) {
        std::set<std::string> names{source.Name};
        CollectUses(source, names);
        std::string text;
        for (const std::string& name : names) {
            text += _files.RawDocument(name).Text();
        }
        return text;
    }

private:
    ModelSource Read(const std::string& name) {
        const auto document = FromJson<ModelDocument>(_files.RawDocument(name), ContentDialect, name);
        const DaylightDocument& daylight = document.Daylight;
        if (daylight.Foot < 0 || daylight.Crown < 0 || daylight.Reach <= 0) {
            throw ContentException("daylight takes colours times 0 or more, and a reach above 0");
        }
        ModelSource source{.Name = name,
                           .Slice = document.Slice,
                           .Abstract = document.Abstract,
                           .Daylight = {daylight.Foot, daylight.Crown, daylight.Reach}};
        source.Parts = ReadParts(document.Parts.AsArray());
        // Numbers become text because parameters are evaluated as expressions later. The fixed
        // format matters: expressions know no exponent, so "1e-05" would fail where "0.000010" is
        // read.
        for (const auto& [key, value] : document.Params.AsObject()) {
            source.Params.emplace_back(key,
                                       value.IsString() ? value.AsString() : fmt::format("{:f}", value.AsDouble()));
        }
        for (const auto& [key, value] : document.Defs.AsObject()) {
            source.Defs[key] = ReadParts(value.AsArray());
        }
        for (const auto& [key, value] : document.Variants.AsObject()) {
            source.Variants.emplace_back(key, value.AsString());
        }
        return source;
    }

    void CollectUses(const ModelSource& source, std::set<std::string>& names) {
        CollectUses(source, source.Parts, names);
        for (const auto& [name, parts] : source.Defs) {
            CollectUses(source, parts, names);
        }
    }

    // Names in the file's own Defs are skipped, as the overload above walks those parts. The
    // variant is cut off at the first dash after the last slash: "old-town/House-Red" leads to
    // "old-town/House".
    void CollectUses(const ModelSource& source, const std::vector<ModelPart>& parts, std::set<std::string>& names) {
        for (const ModelPart& part : parts) {
            CollectUses(source, part.Children, names);
            const std::string used = part.Line.starts_with("use ") ? ModelLine(part.Line).Name() : std::string();
            if (used.empty() || source.Defs.contains(used)) {
                continue;
            }
            const ModelSource& file = Find(source, used.substr(0, used.find('-', used.rfind('/') + 1)));
            // A file is entered on its first insertion only, which ends the recursion when files
            // use each other.
            if (names.insert(file.Name).second) {
                CollectUses(file, names);
            }
        }
    }

    ContentFiles& _files;
    std::map<std::string, ModelSource> _sources;
};

void CookModel(Cook& cook, ModelLibrary& library, const std::string& name) {
    const ModelSource& source = library.Get(name);
    const std::string inputs = library.Inputs(source);
    const auto write = [&](const std::string& suffix, const std::string& overrides) {
        cook.WriteCached(AssetPath(name, suffix), inputs, [&] {
            const MeshData mesh = BuildModel(source, overrides, std::bind_front(&ModelLibrary::Find, &library));
            if (mesh.Vertices.empty()) {
                throw ContentException("the model has no faces");
            }
            return WriteGlb(mesh);
        });
    };
    // An abstract model gets no file of its own, but its variants are still written.
    if (!source.Abstract) {
        write(".glb", "");
    }
    for (const auto& [variant, overrides] : source.Variants) {
        write(fmt::format("-{}.glb", variant), overrides);
    }
}

} // namespace

void CookModels(Cook& cook) {
    ModelLibrary library(cook.Sources);
    for (const std::string& name : cook.Claim("", Suffix)) {
        cook.Try(name, [&] { CookModel(cook, library, name); });
    }
}

} // namespace kestrel::cook
