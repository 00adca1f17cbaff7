/*
 * Keeps nlohmann's ordered_json tree behind an untyped shared pointer. Parse checks the size, then
 * the bracket depth, then hands the text to the library and turns its exceptions into error
 * results; the From functions build trees from C++ values instead. Readers go through NodeOf, so a
 * Json without a node behaves as null. Values taken out of an object or array point into the same
 * tree and share its ownership, which works because no tree changes once it is wrapped.
 */
#include "engine/core/Json.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace facility {

namespace {

using Tree = nlohmann::ordered_json;

const Tree& Null()
{
    static const Tree null;
    return null;
}

const Tree& NodeOf(const std::shared_ptr<const void>& node)
{
    // The cast is valid because a Json built in this code only ever wraps a Tree or a node inside
    // one; an empty pointer comes from the default constructor.
    return node ? *static_cast<const Tree*>(node.get()) : Null();
}

std::string Where(std::string_view text, std::size_t offset)
{
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Finds the first bracket that opens a level deeper than the cap, ignoring brackets inside strings. Checked
// before parsing so that a hostile document never builds a deep tree.
Status CheckDepth(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The byte after a backslash is skipped whatever it is, so an escaped quote does not
            // end the string and the second of two backslashes escapes nothing.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return Status::Error("invalid JSON at " + Where(text, i) + ": nested deeper than " +
                                     std::to_string(maxDepth) + " levels");
            }
        } else if (c == ']' || c == '}') {
            // Bracket kinds are not matched here; a mismatched or unclosed bracket is left for the
            // parser to reject.
            --depth;
        }
    }
    return Status::Ok();
}

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 1, column 5: reason"; its
// position counts a newline that ends the bad token as the start of the next line, so the position is taken
// from the byte offset instead (the last byte read, counted from 1).
std::string ParseErrorText(std::string_view text, const nlohmann::json::parse_error& error)
{
    const std::string what = error.what();
    const std::size_t column = what.find("column ");
    const std::size_t reason = column == std::string::npos ? std::string::npos : what.find(": ", column);
    // The library counts bytes from 1 and Where counts from 0, so byte 5 becomes offset 4. Byte 0
    // is kept at 0, since subtracting from it would wrap round to a huge offset.
    const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
    // When the message lacks the expected "column ...: " part, it is passed on whole rather than
    // cut at a wrong place.
    return "invalid JSON at " + Where(text, offset) + ": " +
           (reason == std::string::npos ? what : what.substr(reason + 2));
}

} // namespace

Json::Json() = default;

Result<Json> Json::Parse(std::string_view text, const JsonLimits& limits)
{
    if (text.size() > limits.maxBytes) {
        return Result<Json>::Error("invalid JSON: larger than " + std::to_string(limits.maxBytes) + " bytes");
    }
    if (Status depth = CheckDepth(text, limits.maxDepth); !depth) {
        return depth;
    }
    try {
        return Json(std::make_shared<const Tree>(Tree::parse(text.begin(), text.end())));
    } catch (const nlohmann::json::parse_error& error) {
        return Result<Json>::Error(ParseErrorText(text, error));
    } catch (const std::exception& error) {
        // A number too large for a double, such as 1e999, arrives here: the library throws
        // out_of_range for it, not parse_error.
        return Result<Json>::Error(std::string("invalid JSON: ") + error.what());
    }
}

Json Json::FromBool(bool value) { return Json(std::make_shared<const Tree>(value)); }

Json Json::FromInt(std::int64_t value) { return Json(std::make_shared<const Tree>(value)); }

Json Json::FromFloat(double value) { return Json(std::make_shared<const Tree>(value)); }

Json Json::FromString(std::string_view value) { return Json(std::make_shared<const Tree>(std::string(value))); }

Json Json::FromArray(const std::vector<Json>& items)
{
    // Starting from an explicit array makes an empty list come out as [] rather than null.
    Tree tree = Tree::array();
    for (const Json& item : items) {
        // Copies the item's subtree, so the new value does not keep the item's document alive.
        tree.push_back(NodeOf(item.node));
    }
    return Json(std::make_shared<const Tree>(std::move(tree)));
}

Json Json::FromObject(const std::vector<std::pair<std::string, Json>>& members)
{
    Tree tree = Tree::object();
    for (const auto& [key, value] : members) {
        // A repeated key keeps its first place but takes the last value: a=1, b=2, a=3 gives
        // {"a":3,"b":2}.
        tree[key] = NodeOf(value.node);
    }
    return Json(std::make_shared<const Tree>(std::move(tree)));
}

// Integer covers the library's signed and unsigned numbers of whatever size, so a value of this
// kind can still be out of range for ToInt.
Json::Kind Json::kind() const
{
    switch (NodeOf(node).type()) {
    case Tree::value_t::boolean:
        return Kind::Bool;
    case Tree::value_t::number_integer:
    case Tree::value_t::number_unsigned:
        return Kind::Integer;
    case Tree::value_t::number_float:
        return Kind::Float;
    case Tree::value_t::string:
        return Kind::String;
    case Tree::value_t::array:
        return Kind::Array;
    case Tree::value_t::object:
        return Kind::Object;
    default:
        return Kind::Null;
    }
}

bool Json::Has(std::string_view key) const
{
    const Tree& tree = NodeOf(node);
    return tree.is_object() && tree.contains(std::string(key));
}

Json Json::Get(std::string_view key) const
{
    const Tree& tree = NodeOf(node);
    if (!tree.is_object()) {
        return {};
    }
    const auto found = tree.find(std::string(key));
    if (found == tree.end()) {
        return {};
    }
    // This shared_ptr form points at the member but shares ownership of the whole tree, so nothing
    // is copied and the member outlives the Json it was read from.
    return Json(std::shared_ptr<const void>(node, &*found));
}

std::vector<std::pair<std::string, Json>> Json::Members() const
{
    std::vector<std::pair<std::string, Json>> members;
    const Tree& tree = NodeOf(node);
    if (!tree.is_object()) {
        return members;
    }
    members.reserve(tree.size());
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        members.emplace_back(it.key(), Json(std::shared_ptr<const void>(node, &it.value())));
    }
    return members;
}

std::size_t Json::size() const
{
    const Tree& tree = NodeOf(node);
    // The library reports size 1 for strings, numbers and booleans, so the kind is checked first
    // to make them read as 0.
    return tree.is_array() || tree.is_object() ? tree.size() : 0;
}

Json Json::At(std::size_t index) const
{
    const Tree& tree = NodeOf(node);
    // The bound is checked here because the library's operator[] on a const array does not check
    // it.
    if (!tree.is_array() || index >= tree.size()) {
        return {};
    }
    return Json(std::shared_ptr<const void>(node, &tree[index]));
}

std::vector<Json> Json::Items() const
{
    std::vector<Json> items;
    const Tree& tree = NodeOf(node);
    if (!tree.is_array()) {
        return items;
    }
    items.reserve(tree.size());
    for (const Tree& item : tree) {
        items.push_back(Json(std::shared_ptr<const void>(node, &item)));
    }
    return items;
}

std::optional<int> Json::ToInt() const
{
    const Tree& tree = NodeOf(node);
    // Parsed non-negative integers are stored as unsigned, negative ones and those from FromInt as
    // signed. The library also calls unsigned numbers integers, so this test must come first.
    // 3000000000 gives nothing here, and a float such as 2.0 fails both tests.
    if (tree.is_number_unsigned()) {
        const auto value = tree.get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(value);
        }
        return std::nullopt;
    }
    if (tree.is_number_integer()) {
        const auto value = tree.get<std::int64_t>();
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            return static_cast<int>(value);
        }
    }
    return std::nullopt;
}

std::optional<float> Json::ToFloat() const
{
    const Tree& tree = NodeOf(node);
    if (!tree.is_number()) {
        return std::nullopt;
    }
    const auto value = tree.get<double>();
    // The range is tested as a double, before narrowing, because converting a value outside
    // float's range is undefined: 1e39 gives nothing.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::optional<double> Json::ToDouble() const
{
    const Tree& tree = NodeOf(node);
    if (!tree.is_number()) {
        return std::nullopt;
    }
    const auto value = tree.get<double>();
    // NaN and infinity can come in through FromFloat; parsed text cannot hold them.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool Json::AsBool(bool fallback) const
{
    const Tree& tree = NodeOf(node);
    // get throws on another kind, so the kind is tested first. The numbers 0 and 1 do not count as
    // booleans.
    return tree.is_boolean() ? tree.get<bool>() : fallback;
}

std::string Json::AsString(std::string_view fallback) const
{
    const Tree& tree = NodeOf(node);
    return tree.is_string() ? tree.get<std::string>() : std::string(fallback);
}

// A NaN or infinite float is written as null, since JSON has no form for it.
std::string Json::Dump(int indent) const
{
    // Invalid UTF-8 in a string built in code is replaced rather than thrown on.
    return NodeOf(node).dump(indent, ' ', false, Tree::error_handler_t::replace);
}

} // namespace facility
