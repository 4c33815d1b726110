#include "gamedata/GamedataGate.h"

#include "gamedata/GamedataJson.h"

namespace kestrel::gamedata {

UsableGamedataSet GamedataGate::Prove(const GamedataObjects& objects) const {
    std::shared_ptr<Collection> collection = Collection::FromGamedataObjects(objects);
    GamedataRules::Check(*collection, _package);
    return UsableGamedataSet(std::move(collection));
}

UsableGamedataSet GamedataGate::Nothing() {
    return UsableGamedataSet(std::make_shared<Collection>());
}

} // namespace kestrel::gamedata
