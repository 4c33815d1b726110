#pragma once

namespace kestrel::engine {
class TypeRegistry;
}

namespace kestrel::debug {

/// The types of the test scenarios that content may name.
void RegisterTestlabTypes(engine::TypeRegistry& types);

} // namespace kestrel::debug
