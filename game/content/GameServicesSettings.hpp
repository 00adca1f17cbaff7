#pragma once

#include <string>

namespace facility {

class Preferences;

// The ids the game's account and ad services know it by. They are settings of the game's settings file, never
// built into the code: a missing one is written there with a placeholder that the platform refuses.
struct GameServicesSettings {
    static constexpr const char* BannerUnitKey = "adBannerUnit";
    static constexpr const char* InterstitialUnitKey = "adInterstitialUnit";
    static constexpr const char* ClientConfigurationKey = "gameServicesClient";
    static constexpr const char* Placeholder = "unset";

    std::string bannerUnitId = Placeholder;
    std::string interstitialUnitId = Placeholder;
    std::string clientConfiguration = Placeholder;

    // The settings from the stored preferences, or the placeholders when the run has none.
    static GameServicesSettings Read(Preferences* preferences);
};

} // namespace facility
