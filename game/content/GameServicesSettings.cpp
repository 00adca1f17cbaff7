/*
 * Fills the three ids one after another from the stored preferences, each through ReadSetting,
 * which makes sure a key exists before it is read.
 */
#include "game/content/GameServicesSettings.hpp"

#include "engine/core/Preferences.hpp"

namespace facility {

namespace {

std::string ReadSetting(Preferences& preferences, const char* key)
{
    // A key that exists is left alone, so an id already set isn't overwritten.
    if (!preferences.HasKey(key)) {
        preferences.SetString(key, GameServicesSettings::Placeholder);
    }
    return preferences.GetString(key, GameServicesSettings::Placeholder);
}

} // namespace

GameServicesSettings GameServicesSettings::Read(Preferences* preferences)
{
    GameServicesSettings settings;
    // The struct's own defaults go back, and nothing is written.
    if (preferences == nullptr) {
        return settings;
    }
    settings.bannerUnitId = ReadSetting(*preferences, BannerUnitKey);
    settings.interstitialUnitId = ReadSetting(*preferences, InterstitialUnitKey);
    settings.clientConfiguration = ReadSetting(*preferences, ClientConfigurationKey);
    return settings;
}

} // namespace facility
