/*
 * Checks how the settings are read from a preferences store: a stored id comes back unchanged, a
 * missing one becomes "unset" and is written back to the store, and a null store still gives
 * placeholders.
 */
#include "game/content/GameServicesSettings.hpp"

#include <gtest/gtest.h>

#include "engine/core/MemoryPreferences.hpp"

namespace facility {
namespace {

TEST(Content_GameServicesSettings, StoredIdsAreUsedAndMissingOnesAreWrittenAsPlaceholders)
{
    MemoryPreferences preferences;
    // Only the banner id is stored, so a single read covers one present key and two missing ones.
    preferences.SetString(GameServicesSettings::BannerUnitKey, "banner-of-this-build");
    const GameServicesSettings settings = GameServicesSettings::Read(&preferences);
    EXPECT_EQ(settings.bannerUnitId, "banner-of-this-build");
    EXPECT_EQ(settings.interstitialUnitId, "unset");
    EXPECT_EQ(settings.clientConfiguration, "unset");
    EXPECT_EQ(preferences.GetString(GameServicesSettings::InterstitialUnitKey), "unset")
        << "the settings file shows what to fill in";
    EXPECT_EQ(preferences.GetString(GameServicesSettings::ClientConfigurationKey), "unset");
}

TEST(Content_GameServicesSettings, ARunWithoutStoredPreferencesHasThePlaceholders)
{
    const GameServicesSettings settings = GameServicesSettings::Read(nullptr);
    EXPECT_EQ(settings.bannerUnitId, "unset");
    EXPECT_EQ(settings.clientConfiguration, "unset");
}

} // namespace
} // namespace facility
