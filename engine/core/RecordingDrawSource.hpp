#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/DrawRecord.hpp"
#include "engine/core/DrawSource.hpp"

namespace facility {

// Passes every call on to another source and keeps a log of them in order, so a test can compare the draws
// of two runs or see which code drew what.
class RecordingDrawSource final : public DrawSource {
public:
    explicit RecordingDrawSource(DrawSource& source) : inner(source) {}

    [[nodiscard]] const std::vector<DrawRecord>& Records() const { return records; }
    void Clear() { records.clear(); }

    void InitState(int seed) override;
    std::uint32_t Next() override;
    int Range(int a, int b) override;
    float Range(float a, float b) override;

private:
    DrawSource& inner;
    std::vector<DrawRecord> records;
};

} // namespace facility
