// Parses the input under caps, walks every value through the typed getters, and checks that writing the
// document back gives text that parses to the same document.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Json.hpp"

namespace {

void Walk(const facility::Json& value)
{
    (void)value.AsInt(-1);
    (void)value.AsFloat(-1.0F);
    (void)value.AsBool(false);
    (void)value.AsString("?");
    for (const auto& [key, member] : value.Members()) {
        if (!value.Has(key)) {
            __builtin_trap();
        }
        Walk(member);
    }
    for (const auto& item : value.Items()) {
        Walk(item);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = facility::Json::Parse(text, {64 * 1024, 32});
    if (!parsed) {
        if (parsed.error().empty()) {
            __builtin_trap();
        }
        return 0;
    }
    Walk(*parsed);
    const std::string written = parsed->Dump();
    const auto again = facility::Json::Parse(written, {16 * 64 * 1024, 32});
    if (!again || again->Dump() != written) {
        __builtin_trap();
    }
    return 0;
}
