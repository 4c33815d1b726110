/*
 * Makes the check that turns raw documents into a usable set: read them, then apply the rules.
 */
#include "gamedata/GamedataGate.h"

#include "gamedata/GamedataJson.h"

namespace kestrel::gamedata {

GamedataGate::Proof GamedataGate::ProofNow(GamedataOrigin origin) const {
    std::shared_ptr<const ShownContent> content = _content ? _content() : nullptr;
    // Static data is held to the districts alone.
    if (content && origin == GamedataOrigin::Static) {
        content = std::make_shared<const ShownContent>(content->Districted());
    }
    // The content is captured now, so a proof run later still judges by it.
    return [content = std::move(content)](const GamedataObjects& objects) {
        std::shared_ptr<Collection> collection = Collection::FromGamedataObjects(objects);
        GamedataRules::Check(*collection, content.get());
        return UsableGamedataSet(std::move(collection));
    };
}

UsableGamedataSet GamedataGate::Nothing() {
    return UsableGamedataSet(std::make_shared<Collection>());
}

} // namespace kestrel::gamedata
