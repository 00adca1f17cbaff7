#pragma once

#include "engine/core/Preferences.hpp"

namespace facility {

// Stored preferences that live only in memory, for tests and headless runs; counts the writes a file store
// would have made.
class MemoryPreferences : public Preferences {
public:
    explicit MemoryPreferences(PreferenceEntries initial = {}) : Preferences(std::move(initial)) {}

    [[nodiscard]] int writes() const { return writeCount; }

protected:
    Status Write(const PreferenceEntries& /*entries*/) override
    {
        ++writeCount;
        return Status::Ok();
    }

private:
    int writeCount = 0;
};

} // namespace facility
