#include "engine/json/Json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <unordered_map>

namespace kestrel::engine {
namespace {

constexpr std::size_t MaxDepth = 128;

/// Thrown by the tree builder, which does not know where in the text it stands.
struct NestedTooDeeply {};

/// "line 3, column 7" of the bracket that opens one value more than MaxDepth, counted as the parser counts.
std::string PlaceOfTooDeepValue(std::string_view text) {
    std::size_t depth = 0;
    std::size_t line = 1;
    std::size_t column = 0;
    bool inText = false;
    bool escaped = false;
    for (const char letter : text) {
        ++column;
        if (letter == '\n') {
            ++line;
            column = 0;
        } else if (inText) {
            inText = escaped || letter != '"';
            escaped = !escaped && letter == '\\';
        } else if (letter == '"') {
            inText = true;
        } else if (letter == '[' || letter == '{') {
            if (++depth > MaxDepth) {
                break;
            }
        } else if (letter == ']' || letter == '}') {
            --depth;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

/// Receives the parser's events and builds the tree.
class TreeBuilder {
public:
    Json Root;

    bool null() { return Put({}); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(std::int64_t value) { return Put(value); }
    bool number_unsigned(std::uint64_t value) { return Put(value); }
    bool number_float(double value, const std::string&) { return Put(value); }
    bool string(std::string& value) { return Put(Json(value)); }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(Json::Object()); }
    bool start_array(std::size_t) { return Open(Json::Array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& name) {
        _open.back().Key = name;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const std::exception& error) {
        // The library's text starts with its own error code and ends by quoting the input, which may be a secret.
        std::string_view message = error.what();
        message.remove_prefix(message.find("] ") + 2);
        throw JsonSyntaxException(std::string(message.substr(0, message.find("; last read"))));
    }

private:
    /// Above this many keys a search for duplicates goes through an index, lest hostile input take quadratic time.
    static constexpr std::size_t IndexFrom = 64;

    struct Container {
        Json Value;
        std::string Key;
        std::unordered_map<std::string, std::size_t> Index;
    };

    bool Open(Json container) {
        if (_open.size() == MaxDepth) {
            throw NestedTooDeeply();
        }
        _open.push_back({std::move(container)});
        return true;
    }

    bool Close() {
        Json done = std::move(_open.back().Value);
        _open.pop_back();
        return Put(std::move(done));
    }

    bool Put(Json value) {
        if (_open.empty()) {
            Root = std::move(value);
        } else if (_open.back().Value.IsArray()) {
            _open.back().Value.AsArray().push_back(std::move(value));
        } else {
            Member(_open.back()) = std::move(value);
        }
        return true;
    }

    static Json& Member(Container& container) {
        Json::Object& members = container.Value.AsObject();
        if (members.size() < IndexFrom) {
            return members[container.Key];
        }
        for (std::size_t i = container.Index.size(); i < members.size(); ++i) {
            container.Index.emplace(members.begin()[i].first, i);
        }
        const auto known = container.Index.find(container.Key);
        return known == container.Index.end() ? members.Append(container.Key, {})
                                              : members.begin()[known->second].second;
    }

    std::vector<Container> _open;
};

} // namespace

Json Json::Parse(std::string_view text, bool allowComments) {
    // The library takes a zero byte for the end of the text, and would accept whatever follows.
    if (text.find('\0') != std::string_view::npos) {
        throw JsonSyntaxException("the text holds a zero byte");
    }
    TreeBuilder builder;
    try {
        nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, allowComments);
    } catch (const NestedTooDeeply&) {
        throw JsonSyntaxException(
            fmt::format("parse error at {}: values are nested too deeply", PlaceOfTooDeepValue(text)));
    }
    return std::move(builder.Root);
}

} // namespace kestrel::engine
