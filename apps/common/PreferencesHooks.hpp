#pragma once

#include "engine/core/Preferences.hpp"
#include "engine/scene/FrameHooks.hpp"

namespace facility {

// Writes the stored preferences at the end of every frame in which something changed, so a setting is never
// lost to a crash, and many changes in one frame cost one write.
class PreferencesHooks final : public FrameHooks {
public:
    explicit PreferencesHooks(Preferences& store) : preferences(store) {}

    void EndFrame() override { preferences.Flush(); }

private:
    Preferences& preferences;
};

} // namespace facility
