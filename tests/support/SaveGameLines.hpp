/*
 * Flattens a save record into text lines of the form path=type:value, and reads the files such
 * lines are compared with. The walk starts at the root record, whose VisitFields hands each field
 * to the call operator; that picks a Value overload by type, and vectors of records lead back into
 * Record. All calls share one output list and one current path, so the lines come out in visiting
 * order.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/gameflow/LevelSaveable.hpp"

namespace facility::test {

// A saved game as one line per value, in the form tests/interop/SaveInterop.cs prints with the reference
// formatter, so the two implementations can be compared value for value (floats by their bit patterns).
class SaveGameLines {
public:
    static std::vector<std::string> Of(const LevelSaveable& record)
    {
        SaveGameLines lines;
        lines.Record(record, "root", "LevelSaveable");
        return lines.out;
    }

    // The visitor's entry point. The path still names the record being visited, so a field "x" of
    // the root becomes "root.x".
    template <typename T>
    void operator()(std::string_view name, const T& field)
    {
        Value(field, path + "." + std::string(name));
    }

private:
    template <typename R>
    void Record(const R& record, const std::string& at, std::string_view name)
    {
        out.push_back(at + "=record:" + std::string(name));
        // Records nest while the outer one is still being visited. Without putting the old path
        // back, the outer record's remaining fields would be listed under the inner one.
        const std::string outer = path;
        path = at;
        VisitFields(record, *this);
        path = outer;
    }

    void Value(std::int32_t value, const std::string& at) { out.push_back(at + "=int:" + std::to_string(value)); }
    void Value(bool value, const std::string& at) { out.push_back(at + "=bool:" + (value ? "true" : "false")); }
    void Value(float value, const std::string& at)
    {
        char bits[16];
        // Bits and not decimals, so rounding cannot hide a difference and -0 stays distinct from
        // 0: 1.0 prints as 3F800000.
        std::snprintf(bits, sizeof bits, "%08X", std::bit_cast<std::uint32_t>(value));
        out.push_back(at + "=float:" + bits);
    }
    void Value(const std::string& text, const std::string& at) { out.push_back(at + "=text:" + text); }
    // An empty optional gives a line without a type; a filled one looks just like a plain value.
    template <typename T>
    void Value(const std::optional<T>& value, const std::string& at)
    {
        if (!value) {
            out.push_back(at + "=null");
            return;
        }
        Value(*value, at);
    }
    // Writes a line with the size first, so an empty vector still shows, then the elements as
    // at[0], at[1] and so on.
    template <typename T>
    void Value(const std::vector<T>& values, const std::string& at)
    {
        // Texts, floats and bools with a nullable element are arrays in the file; strings and records are lists.
        constexpr bool list = std::is_same_v<T, std::string> || requires { T::className; };
        out.push_back(at + (list ? "=list:" : "=array:") + std::to_string(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string element = at + "[" + std::to_string(i) + "]";
            if constexpr (requires { T::className; }) {
                Record(values[i], element, T::className);
            } else {
                // The cast settles the type before an overload is chosen. It matters for
                // std::vector<bool>, which stores packed bits and not bool objects.
                Value(static_cast<const T&>(values[i]), element);
            }
        }
    }

    std::string path;
    std::vector<std::string> out;
};

// Falls back to the current folder when the variable is not set.
inline std::string SourcePath(const std::string& relative)
{
    const char* root = std::getenv("FACILITY_SOURCE_DIR");
    return (root != nullptr ? std::string(root) : std::string(".")) + "/" + relative;
}

// A file that cannot be opened gives an empty result, the same as an empty file.
inline std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Line ends are removed, and a newline at the end of the file adds no empty last line.
inline std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace facility::test
