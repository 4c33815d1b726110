#pragma once

#include "engine/render/MeshData.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kestrel::cook {

/// One line of a model, and for a group or joint the parts inside it.
struct ModelPart {
    std::string Line;
    std::vector<ModelPart> Children;
};

/// Light baked into the colours of a building: times `Foot` at its ground, rising evenly to times `Crown` at `Reach`
/// metres and above. Faces that look up, such as pavements and roofs, keep their colours.
struct ModelDaylight {
    float Foot = 1;
    float Crown = 1;
    float Reach = 10;
};

/// A model file as it was written; see docs/content/models.md.
struct ModelSource {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Params;
    std::map<std::string, std::vector<ModelPart>, std::less<>> Defs;
    std::vector<ModelPart> Parts;
    std::vector<std::pair<std::string, std::string>> Variants;
    float Slice = 7.5F;
    bool Abstract = false;
    ModelDaylight Daylight;
};

/// Finds the file that `user` names in a `use`; throws when there is none.
using ModelFinder = std::function<const ModelSource&(const ModelSource& user, const std::string& name)>;

/// `overrides` is a variant's "name=value ..." text. Throws, naming the line, when a part is malformed.
[[nodiscard]] MeshData BuildModel(const ModelSource& source, std::string_view overrides, const ModelFinder& find);

} // namespace kestrel::cook
