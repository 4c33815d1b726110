#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrel::gamedata {

/// One named document of a delivered set.
struct GamedataObject {
    std::string Name;
    std::string Bytes; ///< UTF-8 JSON.
};

/// A delivered set of documents, in the order in which they were asked for.
class GamedataObjects {
public:
    GamedataObjects() = default;
    explicit GamedataObjects(std::vector<GamedataObject> objects) : _objects(std::move(objects)) {}

    /// The first document of exactly this name, or null.
    [[nodiscard]] const GamedataObject* operator[](std::string_view name) const {
        for (const GamedataObject& object : _objects) {
            if (object.Name == name) {
                return &object;
            }
        }
        return nullptr;
    }

    [[nodiscard]] const std::vector<GamedataObject>& All() const { return _objects; }

private:
    std::vector<GamedataObject> _objects;
};

} // namespace kestrel::gamedata
