/*
 * Finds, reads and caches content by address, and records which files went into each asset. Load
 * picks a file for the address, LoadFile answers from the cache or calls ImportOrFallBack, and
 * Import makes the object. Assets can load others while they are read, so _loading, _making and
 * _reading follow the nesting and are unwound by scope guards. LoadAsync only queues a request,
 * which FinishLoads carries out in the Loads phase through the same Load.
 */
#include "engine/assets/Assets.h"

#include "engine/assets/ContentFaults.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/ScopeExit.h"
#include "engine/base/Strings.h"

namespace kestrel::engine {

std::string AssetFile::Bytes() const {
    return PerGame<Assets>().Files.Bytes(Name());
}

Json AssetFile::Document() const {
    return PerGame<Assets>().Files.Document(Name());
}

void AssetHandle::Release() const {
    if (!IsValid()) {
        return;
    }
    _load->Released = true;
    // A handle may outlive the game's Assets; then there is no count to lower.
    if (Assets* assets = FindPerGame<Assets>()) {
        --assets->_openHandles;
    }
}

Assets::Assets() : _frame(PerGame<FrameLoop>().On(FramePhase::Loads, [this] { FinishLoads(); })) {
    PerGame<TypeRegistry>().AddImporter<TextAsset>(".txt", [](const AssetFile& file) {
        auto asset = std::make_shared<TextAsset>();
        asset->Text = file.Bytes();
        return asset;
    });
    // An asset may use any module as it dies, so assets go while those are all still there.
    Runtime::Current().AtShutdown(ShutdownStage::Scene, [this] {
        _pending.clear();
        // The map is emptied before its assets die, so a destructor that leads back here does not
        // meet a half-cleared map.
        std::exchange(_loaded, {}).clear();
    });
}

bool Assets::Exists(std::string_view address) const {
    // The dot ends the address, so that "fx/Hit" is not found through "fx/HitBig.json".
    return !Files.Names(std::string(address) + ".").empty();
}

std::shared_ptr<Asset> Assets::Load(std::string_view address, const std::type_info& wanted) {
    const std::vector<std::string> names = Files.Names(std::string(address) + ".");
    if (names.empty()) {
        throw ContentException(fmt::format("there is no asset {}", Strings::Quote(address)));
    }
    const auto fitness = [&](const std::string& name) {
        const std::string_view suffix = ContentFiles::SuffixOf(name);
        const TypeRegistry::Importer* importer = PerGame<TypeRegistry>().FindImporter(suffix);
        // For a TextAsset, "Note.txt" scores 3 and beats "Note.json" with 2; for another class the
        // .txt scores 0 and the .json wins. Among equals, max_element takes the first name.
        return importer && *importer->Class == wanted ? 3 : suffix == ".json" ? 2 : suffix.ends_with(".json") ? 1 : 0;
    };
    return LoadFile(*std::ranges::max_element(names, {}, fitness), wanted);
}

std::shared_ptr<Asset> Assets::LoadFile(const std::string& name, const std::type_info& wanted) {
    ContentFaults& faults = PerGame<ContentFaults>();
    const std::uint64_t laid = Files.LaidAt(name);
    // A cached asset serves only while its file's Laid number is unchanged; otherwise it is loaded
    // again and the entry replaced.
    if (const auto known = _loaded.find(name); known != _loaded.end() && known->second.Laid == laid) {
        if (!_making.empty()) {
            // A hit reads no documents, so the asset being made must be given their names here.
            _making.back().insert(known->second.MadeOf.begin(), known->second.MadeOf.end());
        }
        faults.Using(*known->second.Value);
        return known->second.Value;
    }
    // The name is still in the set only when this load is nested in its own, as when A refers to B
    // and B back to A.
    if (!_loading.insert(name).second) {
        throw ContentException(fmt::format("{} refers to itself", name));
    }
    const ScopeExit done([&] { _loading.erase(name); });
    // Every document that the expansions read, while the outermost load lasts, goes to the innermost asset.
    std::function<void(std::string_view)> outer;
    if (_making.empty()) {
        // Only the outermost load sets the hook. It hands each document on to the former one,
        // which the guard below puts back even when the import throws.
        outer = std::exchange(Files.Reading, [this, &outer](std::string_view document) {
            _making.back().emplace(document);
            if (outer) {
                outer(document);
            }
        });
    }
    const bool outermost = _making.empty();
    _making.emplace_back().insert(name);
    const ScopeExit made([&] {
        _making.pop_back();
        if (outermost) {
            Files.Reading = std::move(outer);
        }
    });
    std::shared_ptr<Asset> asset = ImportOrFallBack(name, wanted);
    // A fall-back to the package's version is loaded at the generation that now lies.
    Loaded& entry = (_loaded[name] = {std::move(asset), Files.LaidAt(name), std::move(_making.back())});
    // What went into a nested asset also went into the one around it.
    if (_making.size() > 1) {
        _making[_making.size() - 2].insert(entry.MadeOf.begin(), entry.MadeOf.end());
    }
    const std::shared_ptr<Asset>& loaded = entry.Value;
    _given.Note(*loaded);
    faults.Using(*loaded);
    return loaded;
}

void Assets::Keep(const Asset& asset) {
    // The files that a loaded asset was made of are kept with it; an asset that is not in _loaded
    // adds just its own file.
    if (const auto known = _loaded.find(asset.SourceFile()); known != _loaded.end()) {
        _kept.insert(known->second.MadeOf.begin(), known->second.MadeOf.end());
    }
    _kept.insert(asset.SourceFile());
}

void Assets::Withdraw(std::string_view origin) {
    if (origin.empty()) {
        return;
    }
    // This comes before Files.Withdraw, while OriginOf can still name the supplier. Only the cache
    // lets go: whoever holds one of these assets keeps it.
    std::erase_if(_loaded, [&](const auto& loaded) { return Files.OriginOf(loaded.first) == origin; });
    Files.Withdraw(origin);
}

std::shared_ptr<Asset> Assets::ImportOrFallBack(const std::string& name, const std::type_info& wanted) {
    try {
        return Import(name, wanted);
    } catch (const std::exception& error) {
        const std::string origin = Files.OriginOf(name);
        if (origin.empty()) {
            throw;
        }
        // A file laid over the package's fails: that is its supplier's fault, and once the listeners have taken the
        // supplier off the content, the package's version stands in for it.
        PerGame<ContentFaults>().Report(name, error.what());
        // An unchanged origin means that the failing file still lies there, and a second try would
        // read it again. The retry happens once; its own failure goes to the caller.
        if (!Files.Contains(name) || Files.OriginOf(name) == origin) {
            throw;
        }
        return Import(name, wanted);
    }
}

std::shared_ptr<Asset> Assets::Import(const std::string& name, const std::type_info& wanted) {
    const AssetFile file{std::string(ContentFiles::AddressOf(name)), std::string(ContentFiles::SuffixOf(name))};
    const TypeRegistry& types = PerGame<TypeRegistry>();
    std::shared_ptr<Asset> asset;
    JsonReader reader(ContentDialect, name);
    // Tells ReadInPlace which file holds the assets written inside this one.
    _reading.push_back(name);
    const ScopeExit read([&] { _reading.pop_back(); });
    // Importers come first, so one registered for a compound suffix that ends in .json is
    // preferred to the plain reading below.
    if (const TypeRegistry::Importer* importer = types.FindImporter(file.Suffix)) {
        try {
            asset = importer->Import(file);
        } catch (const std::exception& error) {
            // A message that already begins with the file's name passes unchanged, so the name is
            // not put in front twice.
            if (std::string_view(error.what()).starts_with(name)) {
                throw;
            }
            throw ContentException(fmt::format("{}: {}", name, error.what()));
        }
    } else if (name.ends_with(".json")) {
        const Json json = file.Document();
        reader.Locating([&] {
            const Json* type = json.Find("type");
            asset = (type ? types.AssetNamed(type->AsString()) : types.AssetOfClass(wanted)).Read(reader, json);
        });
    } else {
        throw ContentException(fmt::format("{}: the game cannot read this kind of file", name));
    }
    // The identity is set before OnLoaded, which may ask for it.
    asset->_address = file.Address;
    asset->_file = name;
    asset->_origin = Files.OriginOf(name);
    asset->_instanceId = NextInstanceId();
    reader.Locating([&] { asset->OnLoaded(); });
    return asset;
}

// Makes a new object at each call and does not enter it in _loaded. The asset gets no address, but
// takes its file and origin from the innermost file being imported, if there is one.
std::shared_ptr<Asset> Assets::ReadInPlace(JsonReader& reader, const Json& json, const std::type_info& wanted) {
    const TypeRegistry& types = PerGame<TypeRegistry>();
    const Json* type = json.Find("type");
    auto asset = (type ? types.AssetNamed(type->AsString()) : types.AssetOfClass(wanted)).Read(reader, json);
    if (!_reading.empty()) {
        asset->_file = _reading.back();
        asset->_origin = Files.OriginOf(asset->_file);
    }
    asset->_instanceId = NextInstanceId();
    asset->OnLoaded();
    if (Checking) {
        asset->Check();
    }
    return asset;
}

AssetHandle Assets::LoadAsync(std::string address, const std::type_info& wanted) {
    AssetHandle handle;
    handle._load = std::make_shared<AssetHandle::Load>();
    handle._load->Address = std::move(address);
    handle._load->Wanted = &wanted;
    ++_openHandles;
    // The queue's copy shares its Load with the caller's handle, which is how the result reaches
    // the caller.
    return _pending.emplace_back(handle);
}

void Assets::FinishLoads() {
    // The queue is taken out first, so a LoadAsync made during these loads waits for the next
    // Loads phase instead of changing the list being walked.
    for (const AssetHandle& handle : std::exchange(_pending, {})) {
        AssetHandle::Load& load = *handle._load;
        try {
            load.Loaded = Load(load.Address, *load.Wanted);
            load.Status = LoadStatus::Succeeded;
        } catch (const std::exception&) {
            // The exception is stored for the handle, so one failed load does not stop the others.
            load.Error = std::current_exception();
            load.Status = LoadStatus::Failed;
        }
        // Completion comes last and on failure too, so whoever waits for it finds Status already
        // settled.
        load.Completion.TrySetResult();
    }
}

std::shared_ptr<Asset> detail::ReadAsset(JsonReader& reader, const Json& json, const std::type_info& wanted) {
    if (!json.IsString()) {
        return PerGame<Assets>().ReadInPlace(reader, json, wanted);
    }
    // An empty address means no asset and gives null, which CastAsset lets through.
    return json.AsString().empty() ? nullptr : PerGame<Assets>().Load(json.AsString(), wanted);
}

void detail::ThrowWrongAsset(const Asset& asset, const std::type_info& wanted) {
    throw ContentException(fmt::format("{} is a {}, not a {}", Strings::Quote(asset.Address()), TypeName(typeid(asset)),
                                       TypeName(wanted)));
}

void JsonCodec<AssetRef>::Read(JsonReader& reader, const Json& json, AssetRef& value) {
    reader.Read(json, value.Address);
    // A missing address is refused only while Checking is set; otherwise it is read without being
    // looked up.
    if (const Assets* assets = FindPerGame<Assets>();
        value && assets && assets->Checking && !assets->Exists(value.Address)) {
        throw ContentException(fmt::format("there is no asset {}", Strings::Quote(value.Address)));
    }
}

Json JsonCodec<AssetRef>::Write(const AssetRef& value, JsonDialect) {
    return value.Address;
}

} // namespace kestrel::engine
