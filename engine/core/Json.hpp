#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.hpp"

namespace facility {

struct JsonLimits {
    std::size_t maxBytes = 16 * 1024 * 1024;
    int maxDepth = 64;
};

// A read-only JSON value: a document parsed under size and depth caps, or a value built in code. Copies are
// cheap and share the document; a value taken from inside a document keeps the whole document alive.
// Getters never throw: a missing key or a value of the wrong kind reads as the caller's default.
class Json {
public:
    enum class Kind { Null, Bool, Integer, Float, String, Array, Object };

    Json(); // null

    // Strict JSON (no comments, no trailing text); errors say where, as line and column.
    static Result<Json> Parse(std::string_view text, const JsonLimits& limits = {});

    static Json FromBool(bool value);
    static Json FromInt(std::int64_t value);
    static Json FromFloat(double value);
    static Json FromString(std::string_view value);
    static Json FromArray(const std::vector<Json>& items);
    // Members keep the given order when written.
    static Json FromObject(const std::vector<std::pair<std::string, Json>>& members);

    [[nodiscard]] Kind kind() const;
    [[nodiscard]] bool IsNull() const { return kind() == Kind::Null; }
    [[nodiscard]] bool IsObject() const { return kind() == Kind::Object; }
    [[nodiscard]] bool IsArray() const { return kind() == Kind::Array; }
    [[nodiscard]] bool IsString() const { return kind() == Kind::String; }
    [[nodiscard]] bool IsNumber() const { return kind() == Kind::Integer || kind() == Kind::Float; }
    [[nodiscard]] bool IsBool() const { return kind() == Kind::Bool; }

    // Objects: members by key (null when missing or when this is not an object).
    [[nodiscard]] bool Has(std::string_view key) const;
    [[nodiscard]] Json Get(std::string_view key) const;
    // Members in document order.
    [[nodiscard]] std::vector<std::pair<std::string, Json>> Members() const;

    // Arrays: elements by index (null when out of range or when this is not an array).
    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] Json At(std::size_t index) const;
    [[nodiscard]] std::vector<Json> Items() const;

    // This value as a C++ value, or nothing when it is of another kind or out of range. An integer reads as
    // an int only when it fits; any number reads as a float when it is finite and fits.
    [[nodiscard]] std::optional<int> ToInt() const;
    [[nodiscard]] std::optional<float> ToFloat() const;
    // Any finite number, at full precision.
    [[nodiscard]] std::optional<double> ToDouble() const;

    // The same with a fallback, as most readers want.
    [[nodiscard]] int AsInt(int fallback = 0) const { return ToInt().value_or(fallback); }
    [[nodiscard]] float AsFloat(float fallback = 0.0F) const { return ToFloat().value_or(fallback); }
    [[nodiscard]] bool AsBool(bool fallback = false) const;
    [[nodiscard]] std::string AsString(std::string_view fallback = {}) const;

    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const { return Get(key).AsInt(fallback); }
    [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0.0F) const
    {
        return Get(key).AsFloat(fallback);
    }
    [[nodiscard]] bool GetBool(std::string_view key, bool fallback = false) const { return Get(key).AsBool(fallback); }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const
    {
        return Get(key).AsString(fallback);
    }

    // JSON text: compact when indent is negative, else pretty-printed with that many spaces.
    [[nodiscard]] std::string Dump(int indent = -1) const;

private:
    // Points at a node of the document it shares ownership of; the node type stays inside Json.cpp so that
    // users of this header need no JSON library.
    explicit Json(std::shared_ptr<const void> value) : node(std::move(value)) {}

    std::shared_ptr<const void> node;
};

} // namespace facility
