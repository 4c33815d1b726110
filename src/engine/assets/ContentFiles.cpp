/*
 * Keeps, for each file name, a stack of versions with the newest last, and turns the JSON among
 * them into finished documents. A read takes the last version; Document runs an Expansion, which
 * binds parameters, expands the members and merges them over the base that the document extends.
 * Each base is a further Expansion with its own parameters, reached through ContentFiles::Expand,
 * which counts the depth. Parsed JSON is kept with its version and expanded constants by file;
 * laying or withdrawing files clears the constants, as any of them may have changed.
 */
#include "engine/assets/ContentFiles.h"

#include "engine/assets/Arithmetic.h"
#include "engine/base/Files.h"
#include "engine/base/ScopeExit.h"
#include "engine/base/Strings.h"
#include "engine/json/JsonCodec.h"

#include <cctype>
#include <ranges>

namespace kestrel::engine {
namespace {

void Merge(Json& base, Json over);

/// A child with the name of an inherited one changes that one; any other is added.
void MergeChildren(Json::Array& base, Json::Array over) {
    // Only the inherited children are searched, so two new children of one name are both added.
    // The end is worked out again on each pass because push_back may move the array.
    const std::size_t inherited = base.size();
    for (Json& child : over) {
        const Json* name = child.Find("name");
        const auto end = base.begin() + static_cast<std::ptrdiff_t>(inherited);
        const auto same =
            std::find_if(base.begin(), end, [&](const Json& old) { return name && old["name"] == *name; });
        if (same != end) {
            Merge(*same, std::move(child));
        } else {
            base.push_back(std::move(child));
        }
    }
}

// Objects merge member by member and anything else is replaced whole, arrays included, save for
// "children". {"a": {"x": 1, "y": 2}} under {"a": {"y": 3}} gives x 1 and y 3.
void Merge(Json& base, Json over) {
    if (!base.IsObject() || !over.IsObject()) {
        base = std::move(over);
        return;
    }
    for (auto& [key, value] : over.AsObject()) {
        Json* old = base.Find(key);
        // A null takes an inherited member away; where there is none to take, the null itself is
        // stored.
        if (old && value.IsNull()) {
            base.AsObject().erase(key);
        } else if (old && key == "children" && old->IsArray() && value.IsArray()) {
            MergeChildren(old->AsArray(), std::move(value.AsArray()));
        } else {
            Merge(base[key], std::move(value));
        }
    }
}

std::string ReadSlice(const ContentFiles::Slice& slice) {
    std::istream& in = *slice.File;
    std::string bytes(slice.Length, '\0');
    // Slices share one stream, and the flags of an earlier failed read would make the seek fail.
    in.clear();
    in.seekg(static_cast<std::streamoff>(slice.Offset));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        throw ContentException("the file cannot be read");
    }
    return bytes;
}

template <class Source>
std::string ReadSource(const Source& source) {
    if (const auto* path = std::get_if<std::filesystem::path>(&source)) {
        return ReadFile(*path);
    }
    if (const auto* slice = std::get_if<ContentFiles::Slice>(&source)) {
        return ReadSlice(*slice);
    }
    return std::get<std::string>(source);
}

} // namespace

/// One use of one document, with its arguments.
class ContentFiles::Expansion {
public:
    // The name is only viewed here, so the caller's string must outlive the expansion.
    Expansion(ContentFiles& files, std::string_view name, std::size_t version)
        : _files(files), _name(name), _version(version), _place(ContentDialect, std::string(name)) {}

    Json Run(const Json& arguments) {
        if (_files.Reading) {
            _files.Reading(_name);
        }
        Json result;
        const Json& document = _files.Parsed(_name, _version);
        _place.Locating([&] {
            // Parameters come first, since the body's expressions look them up.
            BindParameters(document["params"], arguments);
            result = Expand(document, true);
        });
        return result;
    }

private:
    void BindParameters(const Json& declared, const Json& arguments) {
        if (!arguments.IsNull()) {
            for (const auto& [name, value] : arguments.AsObject()) {
                if (!declared.Find(name)) {
                    throw ContentException(fmt::format("it has no parameter {}", Strings::Quote(name)));
                }
            }
        }
        if (!declared.IsNull()) {
            for (const auto& [name, fallback] : declared.AsObject()) {
                const Json* given = arguments.Find(name);
                // An argument was already expanded in the caller's scope and is taken as it is. A
                // default is expanded here, and can use the parameters bound before it.
                Json value = given ? *given : ExpandMember(name, fallback);
                _parameters[name] = std::move(value);
            }
        }
    }

    Json ExpandMember(std::string_view key, const Json& json) {
        _place.Enter(key);
        // When this throws, Leave is not reached, so the place still stands at the failing member
        // as the error passes up to Locating.
        Json result = Expand(json);
        _place.Leave();
        return result;
    }

    Json Expand(const Json& json, bool isRoot = false) {
        if (json.IsString()) {
            return ExpandText(json.AsString());
        }
        if (json.IsArray()) {
            Json::Array items;
            items.reserve(json.AsArray().size());
            for (const Json& item : json.AsArray()) {
                _place.Enter(items.size());
                items.push_back(Expand(item));
                _place.Leave();
            }
            return items;
        }
        return json.IsObject() ? ExpandObject(json, isRoot) : json;
    }

    Json ExpandObject(const Json& json, bool isRoot) {
        const Json* extends = json.Find("extends");
        Json::Object own;
        for (const auto& [key, member] : json.AsObject()) {
            // "params" and "abstract" are special only at the root, and "with" only beside
            // "extends"; elsewhere they are ordinary members.
            const bool directive =
                (isRoot && (key == "params" || key == "abstract")) || (extends && (key == "extends" || key == "with"));
            if (!directive) {
                // A key without '$' is kept as written, even one that starts with '='.
                own.Append(key.find('$') == std::string::npos ? key : ExpandText(key).AsString(),
                           ExpandMember(key, member));
            }
        }
        if (!extends) {
            return own;
        }
        const std::string base = BaseName(ExpandMember("extends", *extends).AsString());
        // A file that extends its own name gets the version beneath it: version 2 builds on
        // version 1. The lowest has none beneath, so it gets the newest again and runs into the
        // depth limit.
        const bool hidden = base == _name && _version > 0;
        Json result = _files.Expand(base, hidden ? _version - 1 : _files.VersionsOf(base).size() - 1,
                                    ExpandMember("with", json["with"]));
        // The own members go on top, so they win over the base's, and a null among them removes
        // what was inherited.
        Merge(result, std::move(own));
        return result;
    }

    /// A base is a file of this file's kind, or else any document at that address.
    std::string BaseName(const std::string& address) const {
        // From Button.template.json, the address "ui/Base" tries ui/Base.template.json, then
        // ui/Base.json, then ui/Base itself.
        for (const std::string& name : {address + std::string(SuffixOf(_name)), address + ".json", address}) {
            if (_files.Contains(name)) {
                return name;
            }
        }
        // The dot keeps "ui/Base" from matching ui/BaseLarge.json. Names are sorted, so the first
        // JSON file in that order is taken.
        for (const std::string& name : _files.Names(address + ".")) {
            if (name.ends_with(".json")) {
                return name;
            }
        }
        throw ContentException(fmt::format("there is no {} to extend", Strings::Quote(address)));
    }

    // "=..." gives a number, "$name" the value itself with its type, and "${name}" within a text
    // that value as text. A lone "=" or "$" stays as it is.
    Json ExpandText(const std::string& text) {
        if (text.size() > 1 && text[0] == '=') {
            const double value = EvaluateArithmetic(std::string_view(text).substr(1),
                                                    [this](std::string_view name) { return Lookup(name).AsDouble(); });
            // A whole result is stored as an integer, so it is written 6 and not 6.0.
            return value == TruncateToInt(value) ? Json(TruncateToInt(value)) : Json(value);
        }
        if (text.size() > 1 && text[0] == '$' && std::isalpha(static_cast<unsigned char>(text[1]))) {
            // All that follows the '$' is the path: "$size px" would look for "size px", and needs
            // "${size} px" instead.
            return Lookup(std::string_view(text).substr(1));
        }
        std::string result = text;
        for (std::size_t open = 0; (open = result.find("${", open)) != std::string::npos;) {
            const std::size_t close = result.find('}', open);
            if (close == std::string::npos) {
                throw ContentException("\"${\" is not closed");
            }
            const Json& value = Lookup(result.substr(open + 2, close - open - 2));
            const std::string piece = value.IsString() ? value.AsString() : value.Text();
            result.replace(open, close + 1 - open, piece);
            // Goes on after the inserted piece, so a "${" within a value is not expanded again. In
            // "${size}px" with size "xl", open is 0 and close 6; seven characters give way to two,
            // and the search resumes at 2.
            open += piece.size();
        }
        return result;
    }

    /// "size" is a parameter; "ui.primary" is a member of a parameter, or else of constants/ui.json.
    const Json& Lookup(std::string_view path) {
        const std::string head(path.substr(0, path.find('.')));
        // A parameter hides a constants file of the same name.
        const Json* value = _parameters.Find(head);
        if (const std::string file = "constants/" + head + ".json"; !value && _files.Contains(file)) {
            // Constants may name plain values of their own file.
            if (file == _name) {
                // Taken from the document as written, since expanding the file from within its own
                // expansion would not end.
                value = &_files.Parsed(_name, _version);
            } else {
                // Told even when the constants are already kept, as no expansion runs then to tell
                // it.
                if (_files.Reading) {
                    _files.Reading(file);
                }
                if (!_files._constants.contains(head)) {
                    // Kept only once expanded, so two constants files that need each other run
                    // into the depth limit.
                    _files._constants.emplace(head, _files.Document(file));
                }
                value = &_files._constants.at(head);
            }
        }
        // For "ui.primary.dark" the rest is ".primary.dark": the key "primary" is taken and eight
        // characters go, leaving ".dark". A missing member ends the loop with null.
        for (std::string_view rest = path.substr(head.size()); value && !rest.empty();) {
            const std::string_view key = rest.substr(1, rest.find('.', 1) - 1);
            value = value->Find(key);
            rest.remove_prefix(key.size() + 1);
        }
        if (!value) {
            throw ContentException(fmt::format("unknown parameter or constant {}", Strings::Quote(path)));
        }
        return *value;
    }

    ContentFiles& _files;
    std::string_view _name;
    std::size_t _version;
    JsonReader _place;
    Json _parameters;
};

void ContentFiles::Mount(const std::filesystem::path& folder) {
    if (std::error_code ignored; !is_directory(folder, ignored)) {
        throw DirectoryNotFoundException(fmt::format("There is no content folder {}", folder.string()));
    }
    // Joining with "" adds the closing separator, so for "content" eight characters are cut and
    // content/ui/a.json becomes ui/a.json.
    const std::size_t rootLength = (folder / "").native().size();
    // All files of one folder share a generation.
    const std::uint64_t laid = ++_generation;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            _files[entry.path().native().substr(rootLength)].push_back({entry.path(), std::nullopt, {}, laid});
        }
    }
    _constants.clear();
}

void ContentFiles::Add(const std::string& name, std::string bytes) {
    // Without an origin the file counts as the package's, and Withdraw does not take it.
    _files[name].push_back({std::move(bytes), std::nullopt, {}, ++_generation});
    _constants.clear();
}

void ContentFiles::Add(const std::string& name, std::shared_ptr<std::istream> source, std::uint64_t offset,
                       std::uint64_t length, std::string origin) {
    _files[name].push_back({Slice{std::move(source), offset, length}, std::nullopt, std::move(origin), ++_generation});
    _constants.clear();
}

std::uint64_t ContentFiles::LaidAt(std::string_view name) const {
    const auto file = _files.find(name);
    // Generations start at 1, so 0 cannot be mistaken for a laid file.
    return file == _files.end() || file->second.empty() ? 0 : file->second.back().Laid;
}

std::string ContentFiles::OriginOf(std::string_view name) const {
    const auto file = _files.find(name);
    return file == _files.end() || file->second.empty() ? std::string() : file->second.back().Origin;
}

void ContentFiles::Withdraw(std::string_view origin) {
    // An empty origin marks the package's own files, which must stay.
    if (origin.empty()) {
        return;
    }
    for (auto file = _files.begin(); file != _files.end();) {
        std::erase_if(file->second, [&](const Version& version) { return version.Origin == origin; });
        // A name left without versions is erased, because Contains goes by the name alone and
        // readers take the last version unchecked.
        file = file->second.empty() ? _files.erase(file) : std::next(file);
    }
    ++_generation;
    _constants.clear();
}

std::optional<std::string> ContentFiles::PackageBytes(std::string_view name) const {
    const auto file = _files.find(name);
    if (file == _files.end()) {
        return std::nullopt;
    }
    // Searched from the top, so the newest of several package versions is found.
    const auto package = std::ranges::find_if(file->second | std::views::reverse,
                                              [](const Version& version) { return version.Origin.empty(); });
    if (package == (file->second | std::views::reverse).end()) {
        return std::nullopt;
    }
    return ReadSource(package->Source);
}

std::vector<std::string> ContentFiles::Names(std::string_view prefix) const {
    std::vector<std::string> names;
    // The map is sorted, so names with the prefix lie together and the first without it ends the
    // search.
    for (auto file = _files.lower_bound(prefix); file != _files.end() && file->first.starts_with(prefix); ++file) {
        names.push_back(file->first);
    }
    return names;
}

std::string_view ContentFiles::AddressOf(std::string_view name) {
    // Only dots after the last slash count: "v1.2/Coin.template.json" gives "v1.2/Coin". Without a
    // slash, rfind's npos plus 1 wraps to 0 and the search covers the whole name.
    return name.substr(0, name.find('.', name.rfind('/') + 1));
}

const ContentFiles::Versions& ContentFiles::VersionsOf(std::string_view name) const {
    const auto found = _files.find(name);
    if (found == _files.end()) {
        throw ContentException(fmt::format("there is no file {}", Strings::Quote(name)));
    }
    return found->second;
}

std::string ContentFiles::Bytes(std::string_view name) const {
    return ReadSource(VersionsOf(name).back().Source);
}

const Json& ContentFiles::Parsed(std::string_view name, std::size_t version) {
    // The name and version must exist; callers get both through VersionsOf or Contains first.
    Version& file = _files.find(name)->second[version];
    if (!file.Parsed) {
        JsonReader({}, std::string(name)).Locating([&] { file.Parsed = Json::Parse(ReadSource(file.Source), true); });
    }
    return *file.Parsed;
}

const Json& ContentFiles::RawDocument(std::string_view name) {
    // The reference lies in the stored version, so it is good only until files of this name are
    // added or withdrawn.
    return Parsed(name, VersionsOf(name).size() - 1);
}

Json ContentFiles::Document(std::string_view name) {
    return Expand(name, VersionsOf(name).size() - 1, {});
}

Json ContentFiles::Expand(std::string_view name, std::size_t version, const Json& arguments) {
    constexpr int MaxDepth = 24;
    // Set up before the count goes up, so that the throw below also brings it down again.
    // Constants pass through here too and count towards the same depth.
    const ScopeExit leave([this] { --_depth; });
    if (++_depth > MaxDepth) {
        // A chain this deep is taken for a loop: said as both, since a deep chain that ends is no loop.
        throw ContentException(fmt::format("{} extends itself, or templates nest more than {} deep", name, MaxDepth));
    }
    return Expansion(*this, name, version).Run(arguments);
}

} // namespace kestrel::engine
