/*
 * Answers every request at once with a failure, so that callers reach their no-service path
 * without waiting. Each callback runs on the caller's thread before the call that took it returns,
 * and nothing is kept between calls.
 */
#include "engine/services/gameservices/NullGameServicesBackend.hpp"

#include "engine/core/Log.hpp"

namespace facility {
namespace {
constexpr const char* kNotInitialised = "not initialised";
}

void NullGameServicesBackend::Init(const std::string& /*clientConfiguration*/, std::function<void(bool signedIn)> done)
{
    Log::Info("Game services: none on this platform");
    // Because this runs inside Init, the caller must be ready for the answer before it calls, and
    // must not hold a lock that `done` takes as well.
    done(false);
}

void NullGameServicesBackend::Unlock(const std::string& achievementId)
{
    Log::Info("Game services: unlock '" + achievementId + "' not sent (" + kNotInitialised + ")");
}

void NullGameServicesBackend::ShowAchievementsUI()
{
    Log::Info(std::string("Game services: achievements screen not shown (") + kNotInitialised + ")");
}

void NullGameServicesBackend::FetchSavedGameNames(SavedGameNamesCallback done)
{
    done(Result<std::vector<std::string>>::Error(kNotInitialised));
}

void NullGameServicesBackend::OpenSavedGame(const std::string& /*name*/, SavedGameStatusCallback done)
{
    done(Status::Error(kNotInitialised));
}

void NullGameServicesBackend::ReadSavedGame(const std::string& /*name*/, SavedGameBytesCallback done)
{
    done(Result<std::vector<std::uint8_t>>::Error(kNotInitialised));
}

void NullGameServicesBackend::WriteSavedGame(const std::string& /*name*/, std::vector<std::uint8_t> /*bytes*/,
                                             SavedGameStatusCallback done)
{
    done(Status::Error(kNotInitialised));
}

} // namespace facility
