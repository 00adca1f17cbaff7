/*
 * Forwards each call to the inner source first and appends one record afterwards, so a call that
 * throws leaves no record.
 */
#include "engine/core/RecordingDrawSource.hpp"

namespace facility {

void RecordingDrawSource::InitState(int seed)
{
    inner.InitState(seed);
    records.push_back({DrawKind::Seed, static_cast<double>(seed), 0.0, 0.0});
}

std::uint32_t RecordingDrawSource::Next()
{
    const std::uint32_t result = inner.Next();
    records.push_back({DrawKind::Raw, 0.0, 0.0, static_cast<double>(result)});
    return result;
}

int RecordingDrawSource::Range(int a, int b)
{
    const int result = inner.Range(a, b);
    // A double holds every 32-bit integer exactly, so bounds and result can be compared without
    // loss.
    records.push_back({DrawKind::Int, static_cast<double>(a), static_cast<double>(b), static_cast<double>(result)});
    return result;
}

float RecordingDrawSource::Range(float a, float b)
{
    const float result = inner.Range(a, b);
    records.push_back({DrawKind::Float, a, b, result});
    return result;
}

} // namespace facility
