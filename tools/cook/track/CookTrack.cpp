/*
 * Works out the lengths, flags and segments of chunks and scenery from their templates, and writes
 * them in place of the addresses in the sets. To do so it builds each template as bare scene
 * objects, measures them and destroys them again, so baking needs no cooked model. CookTrack works
 * from the sources. CheckTrack runs later on the mounted package, where it follows the rulesets to
 * their chunks and the themes to their scenery.
 */
#include "cook/track/CookTrack.h"

#include "engine/assets/Assets.h"
#include "engine/base/ScopeExit.h"
#include "engine/base/TypeName.h"
#include "gamedata/DataTags.h"
#include "run/track/leveldata/ChunkRoots.h"
#include "run/track/leveldata/ThemedLevelData.h"
#include "run/track/scheduling/InfiniteSchedulerRules.h"

namespace kestrel::cook {

namespace {

using namespace run;

constexpr std::string_view TemplateSuffix = ".template.json";
constexpr std::string_view SchedulersAddress = "config/SchedulersConfig";

template <class T>
void CopyComponent(const Json& node, SceneObject& object) {
    if (const Json& fields = node["components"][TypeName<T>()]; !fields.IsNull()) {
        JsonReader reader(ContentDialect, object.Name());
        reader.TemplateObject = &object;
        reader.Locating([&] { reader.Read(fields, *object.AddComponent<T>()); });
    }
}

/// The objects of a template with only what decides its length and segments, as its models are not cooked yet.
Ref<SceneObject> Outline(const Json& node, const Ref<SceneObject>& parent) {
    const Ref<SceneObject> object = SceneObject::Create(FromJson<std::string>(node["name"]), parent);
    if (const Json* position = node.Find("position")) {
        object->SetLocalPosition(FromJson<Vec3>(*position));
    }
    if (const Json& children = node["children"]; children.IsArray()) {
        for (const Json& child : children.AsArray()) {
            Outline(child, object);
        }
    }
    // Components come after the children, so the objects below are there when a component's fields
    // are read.
    CopyComponent<ChunkEnvironmentMarker>(node, *object);
    CopyComponent<LevelChunkData>(node, *object);
    CopyComponent<EnvironmentChunkData>(node, *object);
    return object;
}

template <class Root, class Describe>
Json DescribeTemplate(Cook& cook, const std::string& address, Describe describe) {
    const Ref<SceneObject> outline = Outline(cook.Sources.Document(address + std::string(TemplateSuffix)), {});
    // Runs on an exception too. The outline is gone once this function returns, so `describe` must
    // give back a value that needs nothing of it.
    const ScopeExit discard([&] { DestroyImmediate(outline); });
    const Ref<Root> root = outline->GetComponent<Root>();
    if (!root) {
        throw ContentException(fmt::format("\"{}\" has no {} on its root", address, TypeName<Root>()));
    }
    // `track/chunks/cave` gives `cave`; without a slash, `rfind` plus one wraps to 0 and the whole
    // address is the name.
    return describe(*root, address.substr(address.rfind('/') + 1));
}

Json DescribeChunk(Cook& cook, const std::string& address) {
    return DescribeTemplate<LevelChunkData>(cook, address, [&](const LevelChunkData& chunk, const std::string& name) {
        return ToJson(SchedulerChunkDescription{{address},
                                                name,
                                                chunk.EndAnchorPosition().z,
                                                chunk.EnvironmentFlags(),
                                                ChunkEnvironmentSegment::MakeFromLevelChunk(chunk)},
                      {.EnumsAsNumbers = true});
    });
}

Json DescribeScenery(Cook& cook, const std::string& address) {
    return DescribeTemplate<EnvironmentChunkData>(
        cook, address, [&](const EnvironmentChunkData& piece, const std::string& name) {
            return ToJson(EnvironmentThemeChunk{{address}, name, piece.Length()});
        });
}

/// Puts a description in the place of each address that stands under one of the keys, or in a list there.
void BakeAddresses(Json& json, std::span<const std::string_view> keys, bool underKey,
                   const std::function<Json(const std::string&)>& describe) {
    // A string is replaced and not walked again, so the address inside the new description is left
    // alone. Lists hand `underKey` on to their items, but an object decides anew for each member:
    // in {"Chunks": [{"Desc": "a/b", "Weight": 2}]} the string is replaced because of its own key,
    // `Desc`, and in {"Chunks": ["a/b"]} because of the list's key.
    if (json.IsString() && underKey) {
        json = describe(json.AsString());
    } else if (json.IsArray()) {
        for (Json& item : json.AsArray()) {
            BakeAddresses(item, keys, underKey, describe);
        }
    } else if (json.IsObject()) {
        for (auto& [key, member] : json.AsObject()) {
            const bool named =
                std::ranges::any_of(keys, [&](std::string_view field) { return NamesField(key, field); });
            BakeAddresses(member, keys, named, describe);
        }
    }
}

void BakeSet(Cook& cook, const std::string& name) {
    static constexpr std::string_view ChunkKeys[] = {"Chunks", "Desc"};
    static constexpr std::string_view SceneryKeys[] = {"Chunk", "StartChunk", "EndChunk"};
    const std::string type = FromJson<std::string>(cook.Sources.RawDocument(name)["type"]);
    const bool scenery = type == TypeName<EnvironmentThemeConfig>();
    // Files of other types stay unclaimed here, for CopyFiles to take.
    if (!scenery && type != TypeName<SchedulerChunksetWeightedConfig>() &&
        type != TypeName<SchedulerChunksetSequentialConfig>()) {
        return;
    }
    // Claimed before it is baked, so that a set which fails is not copied raw by the later steps.
    cook.Claim(name, "");
    Json set = cook.Sources.Document(name);
    if (scenery) {
        BakeAddresses(set, SceneryKeys, false, std::bind_front(DescribeScenery, std::ref(cook)));
    } else {
        BakeAddresses(set, ChunkKeys, false, std::bind_front(DescribeChunk, std::ref(cook)));
    }
    cook.Write(AssetPath(name, ".json"), set.Text());
}

/// Written out in full, so that the game need not work through the nesting in mid-run.
void BakeChunk(Cook& cook, const std::string& name) {
    Json chunk = cook.Sources.Document(name);
    // The segments come from an outline of the source, not from the document being changed here. A
    // template whose root is no level chunk gets none.
    if (Json* root = chunk["components"].Find(TypeName<LevelChunkData>())) {
        (*root)["environmentSegments"] = DescribeChunk(cook, std::string(ContentFiles::AddressOf(name)))["Segments"];
    }
    // Only the written copy loses its name; Outline reads names from the sources, where the root
    // must keep one.
    chunk.AsObject().erase("name");
    cook.Write(AssetPath(name, TemplateSuffix), chunk.Text());
}

void CheckTags(const Ref<SceneObject>& root, const ThemeStackConfig& district, std::set<DataTag>& checked) {
    for (const auto& spawn : root->GetComponentsInChildren<ThemedLevelData>(true)) {
        // A tag goes into `checked` before its template is searched, so templates that lead back
        // to one another cannot recurse forever.
        if (spawn->Tag() == DataTag::None || !checked.insert(spawn->Tag()).second) {
            continue;
        }
        // The first layer with the tag wins, and later ones are not even loaded: with three layers
        // and the tag in the second, the third is skipped.
        Ref<SceneObject> object;
        for (const ThemeConfigReference& layer : district.References) {
            object = object ? object
                            : PerGame<Assets>().Load<ThemeConfig>(layer.Address)->GetReferencedTemplate(spawn->Tag());
        }
        if (!object) {
            throw ContentException(
                fmt::format("no theme of {} has {}", district.Address(), DataTags::NameOf(spawn->Tag())));
        }
        CheckTags(object, district, checked);
    }
}

void CheckChunk(Cook& cook, const SchedulerChunkDescription& chunk, const ThemeStackConfig& district) {
    cook.Try(chunk.Reference.Address + std::string(TemplateSuffix), [&] {
        // Starts empty for each chunk, so a tag that the district lacks can be reported under each
        // chunk that needs it.
        std::set<DataTag> checked;
        CheckTags(LoadTemplate(chunk.Reference.Address), district, checked);
    });
}

// The ruleset is built only for the exceptions it may throw. Those pass to the Try in CheckTrack
// and end its whole block, while a fault within a chunk is caught in CheckChunk and the next chunk
// still gets its turn.
void CheckRuleset(Cook& cook, const InfiniteRulesetConfig* rules, const SchedulerChunksetSequentialConfig* prelude) {
    (void)InfiniteSchedulerRules::MakeDistrictRuleset(rules);
    for (const auto& chunk : InfiniteSchedulerRules::MakeSequentialChunkset(prelude).Chunks) {
        CheckChunk(cook, chunk, *rules->District);
    }
    for (const auto* sets : {&rules->AgnosticChunksets, &rules->SpecificChunksets, &rules->BreatherChunksets,
                             &rules->SecretChunksets, &rules->LeadinChunksets, &rules->LeadoutChunksets}) {
        for (const auto& set : *sets) {
            for (const auto& chunk : set.Chunkset->Chunks) {
                CheckChunk(cook, chunk.Desc, *rules->District);
            }
        }
    }
}

void CheckScenery(const EnvironmentThemeConfig& theme) {
    for (const EnvironmentThemeGroup& group : theme.Groups) {
        const auto length = [](const EnvironmentThemeChunkWeighted& piece) { return piece.Chunk.Length; };
        // The test for an empty group comes first, as `min` needs at least one element. Pieces of
        // 4, 2 and 1 can fill a gap of 7, but 4 and 2 alone cannot.
        if (group.Chunks.empty() || length(std::ranges::min(group.Chunks, {}, length)) != 1) {
            throw ContentException(fmt::format("the shortest piece of the group {} must be 1 unit long", group.Name));
        }
    }
}

} // namespace

void CookTrack(Cook& cook) {
    for (const std::string& name : cook.Claim("track/chunks/", TemplateSuffix)) {
        cook.Try(name, [&] { BakeChunk(cook, name); });
    }
    // Only the `type` inside a file tells whether it is a set, so the names are just listed here
    // and claimed in BakeSet.
    for (const std::string& name : cook.Sources.Names("track/")) {
        if (ContentFiles::SuffixOf(name) == ".json") {
            cook.Try(name, [&] { BakeSet(cook, name); });
        }
    }
}

void CheckTrack(Cook& cook) {
    if (!PerGame<Assets>().Exists(SchedulersAddress)) {
        return;
    }
    cook.Try(std::string(SchedulersAddress) + ".json", [&] {
        const auto schedulers = PerGame<Assets>().Load<SchedulersConfig>(SchedulersAddress);
        if (!schedulers->InfiniteScheduler || !schedulers->EnvironmentScheduler) {
            throw ContentException("both schedulers must be given");
        }
        const InfiniteSchedulerConfig& endless = *schedulers->InfiniteScheduler;
        for (const auto& rules : endless.Rulesets) {
            CheckRuleset(cook, rules.get(), endless.StartChunkset.get());
        }
        for (const auto& step : endless.OnboardingSteps) {
            // An onboarding step brings its own prelude in place of the common start chunks.
            CheckRuleset(cook, step.OnboardingRuleset.get(), step.OnboardingChunkset.get());
        }
        for (const auto& theme : schedulers->EnvironmentScheduler->Themes) {
            // A Try of its own, so that one faulty theme does not hide the next.
            cook.Try(theme->Address() + ".json", [&] { CheckScenery(*theme); });
        }
    });
}

} // namespace kestrel::cook
