#include "gamedata/GamedataGate.h"

#include "gamedata/GamedataJson.h"

namespace kestrel::gamedata {

GamedataGate::Proof GamedataGate::ProofNow(GamedataOrigin origin) const {
    const bool served = origin != GamedataOrigin::Static;
    return [content = _content && served ? _content() : nullptr](const GamedataObjects& objects) {
        std::shared_ptr<Collection> collection = Collection::FromGamedataObjects(objects);
        GamedataRules::Check(*collection, content.get());
        return UsableGamedataSet(std::move(collection));
    };
}

UsableGamedataSet GamedataGate::Nothing() {
    return UsableGamedataSet(std::make_shared<Collection>());
}

} // namespace kestrel::gamedata
