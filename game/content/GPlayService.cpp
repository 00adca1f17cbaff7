/*
 * Connects the menus to the account's achievements and saved games, and sets up the ads. Start
 * decides whether this object becomes the lasting one, which configures and starts the account, or
 * a copy that destroys itself. The other calls look the account up afresh each time, so they also
 * work with an engine that has none. Saved games go through callbacks: a game is opened first, and
 * its read or write begins inside the answer to that.
 */
#include "game/content/GPlayService.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Preferences.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/gameservices/GameServices.hpp"
#include "game/content/ADGPlay.hpp"
#include "game/content/GameServicesSettings.hpp"

namespace facility {

namespace {

constexpr const char* adHandlerName = "AdHandler";

using Bytes = std::vector<std::uint8_t>;

} // namespace

const ComponentType& GPlayService::StaticType()
{
    static const ComponentType type = ComponentType::Define<GPlayService>("GPlayService")
                                          .Method("OpenAchievementMenu", &GPlayService::OpenAchievementMenu);
    return type;
}

void GPlayService::VisitFields(FieldVisitor& fields)
{
    fields.Field("ads", ads);
    fields.Field("found", found);
    fields.Field("showBanner", showBanner);
}

void GPlayService::Start()
{
    Log::Info("Starting ads");
    // Comes before the search for other copies because both outcomes need a handler: a copy uses
    // ads just before it goes.
    ads = FindOrCreateAdHandler();
    found = false;
    for (const GPlayService* other : scenes().FindObjectsOfType<GPlayService>()) {
        // The search can return this object itself, so only a different pointer counts as another
        // copy.
        found = found || other != this;
    }
    if (found) {
        ads->LoadAd();
        scenes().Destroy(gameObject());
        // Leaving here keeps a copy from configuring and starting the account a second time.
        return;
    }
    StartAccount();
}

void GPlayService::GetAchievement(const std::string& accountId)
{
    if (accountId.empty()) {
        return;
    }
    if (GameServices* account = Initialised()) {
        account->Unlock(accountId);
    }
}

void GPlayService::OpenAchievementMenu()
{
    if (GameServices* account = Initialised()) {
        account->ShowAchievementsUI();
        return;
    }
    // Without a ready account the press starts it and opens no list, so the list needs another
    // press once the account is ready.
    Log::Info("Starting game services");
    if (GameServices* account = scenes().services().Find<GameServices>()) {
        account->Init();
    }
}

void GPlayService::GetAllSaveNames(std::function<void(std::vector<std::string> names)> done)
{
    GameServices* account = Initialised();
    if (account == nullptr) {
        // An answer is given at once here too, so the caller isn't left waiting. An empty list
        // stands for no ready account, a failed fetch or no saves alike.
        done({});
        return;
    }
    account->FetchSavedGameNames([done = std::move(done)](Result<std::vector<std::string>> names) {
        if (!names.ok()) {
            Log::Warning("Fetching saved games failed with error " + names.error());
            done({});
            return;
        }
        Log::Info("Fetched saved games successfully! Got " + std::to_string(names->size()) + " saved games.");
        done(std::move(names).value());
    });
}

void GPlayService::CloudToSave(const std::string& name, std::function<void(std::vector<std::uint8_t> bytes)> done)
{
    GameServices* account = Initialised();
    if (account == nullptr) {
        done({});
        return;
    }
    // The account outlives every menu object; the answers need nothing of this one.
    account->OpenSavedGame(name, [account, name, done = std::move(done)](const Status& opened) {
        if (!opened.ok()) {
            Log::Warning("Open saved game failed with error: " + opened.message());
            done({});
            return;
        }
        Log::Info("Saved game opened successfully!");
        // The inner callback takes its own copy of done, because the outer callback's captures are
        // const and may be gone by the time the read answers.
        account->ReadSavedGame(name, [done](Result<Bytes> bytes) {
            if (!bytes.ok()) {
                Log::Warning("Reading saved game data failed with error: " + bytes.error());
                done({});
                return;
            }
            Log::Info("Saved game data has been retrieved successfully!");
            // An empty game is logged but still handed on, so the caller gets empty bytes for it
            // just as for a failure.
            if (bytes->empty()) {
                Log::Info("The saved game has no data!");
            }
            done(std::move(bytes).value());
        });
    });
}

void GPlayService::SaveToCloud(const std::string& name, std::vector<std::uint8_t> bytes)
{
    GameServices* account = scenes().services().Find<GameServices>();
    if (account == nullptr) {
        return;
    }
    // The bytes move into the callback, since the parameter is gone once this function returns and
    // the write starts only when the open answers.
    account->OpenSavedGame(name, [account, name, bytes = std::move(bytes)](const Status& opened) {
        if (!opened.ok()) {
            Log::Warning("Open saved game failed with error: " + opened.message());
            return;
        }
        Log::Info("Saved game opened successfully!");
        account->WriteSavedGame(name, bytes, [](const Status& written) {
            if (!written.ok()) {
                Log::Warning("Writing saved game data failed with error: " + written.message());
                return;
            }
            Log::Info("Saved game data has been written successfully!");
        });
    });
}

GameServices* GPlayService::Initialised() const
{
    GameServices* account = scenes().services().Find<GameServices>();
    return account != nullptr && account->IsInitialised() ? account : nullptr;
}

ADGPlay& GPlayService::FindOrCreateAdHandler()
{
    if (ADGPlay* existing = scenes().FindObjectOfType<ADGPlay>()) {
        return *existing;
    }
    GameObject& handler = scenes().CreateObject(adHandlerName);
    auto& created = handler.AddComponent<ADGPlay>();
    // Runs only for a handler made here; one found above is returned as it is.
    created.initAds();
    // Kept across scene loads so that the search above finds it in the next menu and doesn't make
    // another.
    scenes().DontDestroyOnLoad(handler);
    return created;
}

void GPlayService::StartAccount()
{
    Log::Info("Starting game services");
    // Comes before the account checks, so this object stays, and later copies find it, even when
    // the engine has no account.
    scenes().DontDestroyOnLoad(gameObject());
    GameServices* account = scenes().services().Find<GameServices>();
    if (account == nullptr) {
        Log::Error("Game services are not initialised: this engine has none");
        return;
    }
    // The configuration is set before Init so that the start can use it. Without stored
    // preferences Read gives the placeholder.
    account->Configure(GameServicesSettings::Read(scenes().services().Find<Preferences>()).clientConfiguration);
    account->Init();
    // This is only logged: Initialised asks again on each call, so an account that gets ready
    // later is picked up.
    if (!account->IsInitialised()) {
        Log::Error("Game services are not initialised yet");
    }
}

} // namespace facility
