#pragma once

#include <string>

namespace facility {

enum class DrawKind { Seed, Raw, Int, Float };

// One call made to a draw source. Ints, floats and raw outputs are all exact as doubles; a and b are the
// range (the seed for Seed, unused for Raw).
struct DrawRecord {
    DrawKind kind = DrawKind::Raw;
    double a = 0.0;
    double b = 0.0;
    double result = 0.0;

    bool operator==(const DrawRecord&) const = default;
    // "Range(0, 10) -> 3", for failure messages.
    [[nodiscard]] std::string Describe() const;
};

} // namespace facility
