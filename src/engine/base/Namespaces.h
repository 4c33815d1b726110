#pragma once

/// The three foundations are the vocabulary of every other area, so their names need no qualifier.
namespace kestrel {
namespace engine {}
namespace core {}
namespace gamedata {}
using namespace engine;
using namespace core;
using namespace gamedata;
} // namespace kestrel
