#pragma once

#include "engine/core/DrawSource.hpp"
#include "engine/core/RandomStream.hpp"

namespace facility {

// Puts a draw source in place of a stream's generator for the lifetime of the object, then restores what
// was there before.
class ScopedDrawSource {
public:
    ScopedDrawSource(RandomStream& stream, DrawSource& source) : target(stream), previous(stream.SetSource(&source)) {}
    ~ScopedDrawSource() { target.SetSource(previous); }
    ScopedDrawSource(const ScopedDrawSource&) = delete;
    ScopedDrawSource& operator=(const ScopedDrawSource&) = delete;

private:
    RandomStream& target;
    DrawSource* previous;
};

} // namespace facility
