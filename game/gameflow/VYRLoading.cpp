/*
 * Runs the loading screen from its enabling to the player's first tap. OnEnable sets up tips,
 * music and fog, then starts hostServer or connectToServer; a host seeds the level and Dispatch
 * picks a map, a save or a new game. Progress is a state machine driven by next(): half a second
 * later newNext reads RoomsSpawned, PlayerAndNpcsSpawned and DoorsSpawned and runs the furthest
 * step reached, ending with WaitForPlayer. Update then hands the tap to FirstTap, which starts the
 * player and deactivates the screen. The menu record mmp can vanish during the waits, so delayed
 * steps test it again.
 */
#include "game/gameflow/VYRLoading.hpp"

#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>
#include <functional>

#include "engine/core/Color.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Services.hpp"
#include "engine/services/audio/AudioListener.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "engine/services/render/RenderSettings.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/EnglishTexts.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/GameStart.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/LoadingNetworkStart.hpp"
#include "game/gameflow/LoadingPlayerStart.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "game/gameflow/PackBackgrounds.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/VYR173Spawner.hpp"
#include "game/interfaces/DoorPlacement.hpp"
#include "game/interfaces/FacilityBuilder.hpp"
#include "game/interfaces/GameSettings.hpp"
#include "game/interfaces/MapFileReader.hpp"
#include "game/interfaces/PlayerBody.hpp"
#include "game/interfaces/RoomEntryVolume.hpp"
#include "game/interfaces/SavedGames.hpp"
#include "game/player/PlayerFog.hpp"

namespace facility {

namespace {

// Positions in VYRObjects; the scene's list has to keep this order, since Interface looks parts up
// by number alone.
constexpr std::size_t TipPicture = 0;
constexpr std::size_t TipTitle = 1;
constexpr std::size_t TipDescription = 2;
constexpr std::size_t Background = 3;
constexpr std::size_t ProgressGroup = 4;
constexpr std::size_t StatusText = 5;
// Keeps the reported percentage below 100, whatever the sum of the steps passed to UpdateProgress.
constexpr float MaxProgress = 98.0F;
constexpr double NetworkStartSeconds = 2.0;
constexpr double DispatchSeconds = 0.5;
constexpr double StepSeconds = 0.5;
constexpr float LoadingFogStart = 0.0F;
constexpr float LoadingFogEnd = 15.0F;

template <typename T>
T* FindInScene(const SceneManager& scenes)
{
    return scenes.FindObjectOfType<T>(true);
}

// The object of the scene's settings service, which travels with the loading screen until it closes.
Component* SettingsObject(const SceneManager& scenes)
{
    // The service is found by its interface, so the cast reaches the component behind it; no
    // service gives null.
    return dynamic_cast<Component*>(FindInScene<GameSettings>(scenes));
}

// Black or white with the alpha the scene gave the image, so a light background can stay a dim veil.
Color Tint(const Color& tint, const ui::Image& image) { return {tint.r, tint.g, tint.b, image.color.a}; }

// Both texts come from one instant, the date in local time and the time of day in UTC. The date
// needs ten characters and a terminator, the time five and a terminator.
LoadingTips::Clock WallClock()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    std::tm universal{};
    localtime_r(&now, &local);
    gmtime_r(&now, &universal);
    char date[16];
    char time[8];
    std::strftime(date, sizeof(date), "%Y %m %d", &local);
    std::strftime(time, sizeof(time), "%H:%M", &universal);
    return {date, time};
}

} // namespace

const ComponentType& VYRLoading::StaticType()
{
    // Invoke, IsInvoking and CancelInvoke take these names as text, so a renamed entry has to be
    // changed in those calls too.
    static const ComponentType type = ComponentType::Define<VYRLoading>("VYRLoading")
                                          .Method("next", &VYRLoading::next)
                                          .Method("RoomSpawned", &VYRLoading::RoomSpawned)
                                          .Method("Load", &VYRLoading::Load)
                                          .Method("loadmap", &VYRLoading::loadmap)
                                          .Method("loadsave", &VYRLoading::loadsave)
                                          .Method("newgame", &VYRLoading::newgame)
                                          .Method("newNext", &VYRLoading::newNext)
                                          .Method("ChangeLoadScreen", &VYRLoading::ChangeLoadScreen);
    return type;
}

// The menu record, the audio listener and the failed-connection flag are not listed: they are set
// while the screen runs.
void VYRLoading::VisitFields(FieldVisitor& fields)
{
    fields.Field("input", input);
    fields.Field("newGameObject", newGameObject);
    fields.Field("Generator", Generator);
    fields.Field("interactButton", interactButton);
    fields.Field("blinkButton", blinkButton);
    fields.Field("staminaButton", staminaButton);
    fields.Field("logo", logo);
    fields.Field("VYRData", VYRData);
    fields.Field("VYRObjects", VYRObjects);
    fields.Field("metters", metters);
    fields.Field("music", music);
    fields.Field("ready", ready);
    fields.Field("intro", intro);
    fields.Field("introSpawnPoint", introSpawnPoint);
    fields.Field("docORI", docORI);
    fields.Field("doc173", doc173);
    fields.Field("firstPosition", firstPosition);
    fields.Field("secondPosition", secondPosition);
    fields.Field("ModDownloader", ModDownloader);
    fields.Field("RoomsSpawned", RoomsSpawned);
    fields.Field("DoorsSpawned", DoorsSpawned);
    fields.Field("PlayerAndNpcsSpawned", PlayerAndNpcsSpawned);
    fields.Field("WaitForPlayer", WaitForPlayer);
    fields.Field("loadingProgress", loadingProgress);
    fields.Field("mapGenerated", mapGenerated);
}

// Enabling

void VYRLoading::OnEnable()
{
    // In this mode the screen only cycles tips: no music, fog or network start follows, and Update
    // ignores key presses.
    if (ModDownloader) {
        if (tips.SelectRandom(VYRData, Random::Cosmetic())) {
            ChangeLoadScreen();
        }
        return;
    }
    // Has to precede SelectRandom below, which picks its tip from VYRData.
    TakePackTips();
    ShowProgressGroup(true);
    // OnDisable destroys the listener, so a screen enabled again adds a new one.
    if (!al) {
        al = gameObject().AddComponent<AudioListener>();
    }
    TakePackPictures();
    // One tip cycle per screen: a screen enabled again while a step is pending keeps that cycle.
    if (!IsInvoking("ChangeLoadScreen") && tips.SelectRandom(VYRData, Random::Cosmetic())) {
        ChangeLoadScreen();
    }
    StartMusic();
    if (GameObject* hud = input.Get()) {
        hud->SetActive(false);
    }
    DarkenFog();
    mmp = scenes().FindObjectOfType<MainMenuPreferences>(true);
    if (!mmp) {
        return; // a map-editor template is being opened, or the game has started already
    }
    if (mmp->server) {
        SetStatusLine(GameText("game.loadingscreen.preparing"));
        StartCoroutine(hostServer());
        return;
    }
    // A client generates no rooms itself, so that step counts as done and a next() can lead
    // straight to SpawnRoomsStep.
    RoomsSpawned = true;
    SetStatusLine(std::string(english::ConnectingToServer) + mmp->ip + std::string(english::AddressPortSeparator) +
                  std::to_string(mmp->port));
    StartCoroutine(connectToServer());
}

// A content pack's own loading tips replace the built-in ones.
void VYRLoading::TakePackTips()
{
    const LoadFiles* content = LoadFiles::instance.Get();
    // With `original` set, or no tips in the pack, the list already in VYRData stays.
    if (content == nullptr || content->original || content->loadingScreenData.empty()) {
        return;
    }
    VYRData = content->loadingScreenData;
}

// The touch buttons draw their image, so the pack's picture on the image is the button's picture in every state.
void VYRLoading::TakePackPictures()
{
    TakePackPicture(logo, "QuickLoading.png");
    TakePackPicture(interactButton, "handsymbol.png");
    TakePackPicture(blinkButton, "BlinkIcon.png");
    TakePackPicture(staminaButton, "sprinticon.png");
}

void VYRLoading::StartMusic()
{
    const LoadFiles* content = LoadFiles::instance.Get();
    if (content == nullptr) {
        return;
    }
    const GameModSounds& sounds = content->SelectedMod.sounds;
    if (AudioSource* loop = music.Get()) {
        loop->clip = LoadFiles::GetClip(sounds.Music, "Menu");
        loop->Play();
    }
    // Only given its clip here; newNext plays it once the level is ready.
    if (AudioSource* sting = ready.Get()) {
        sting->clip = LoadFiles::GetClip(sounds.HorrorSFX, "Horror8");
    }
}

// The facility is dark: the fog closes in black at 15 units, whatever fog an earlier level left.
void VYRLoading::DarkenFog()
{
    PlayerFog::Clear();
    try {
        SceneSettings& scene = RenderSettings::Scene(scenes());
        scene.fog = PlayerFog::FogOn();
        scene.fogColor = Colors::black;
        scene.fogStartDistance = LoadingFogStart;
        scene.fogEndDistance = LoadingFogEnd;
    } catch (const MissingServiceError&) {
        // An engine without a renderer has no fog to set.
    }
}

Routine VYRLoading::hostServer()
{
    co_await WaitSeconds(NetworkStartSeconds);
    // The callbacks can outlast this screen, so they hold a handle and do nothing once it is gone.
    const Handle<VYRLoading> self(this);
    LoadingNetworkStart::Host(
        *this,
        [self](ClientId client) {
            if (self) {
                self->ClientConnected(client);
            }
        },
        [self](ClientId client) {
            if (self) {
                self->ClientDisconnect(client);
            }
        });
    // The record may have been destroyed during the wait; without it there is nothing to seed or
    // start.
    if (!mmp) {
        co_return;
    }
    // The seed has to reach the generator before Dispatch schedules newgame, which creates the
    // map.
    Seed();
    if (!mmp->saveName.empty()) {
        if (SavedGames* saves = FindInScene<SavedGames>(scenes())) {
            saves->SetSaveName(mmp->saveName);
        }
    }
    Dispatch();
}

// Three cases: a given seed text is used together with its number mapSeed; without one, a text is
// drawn when no save is named; a save without a seed text leaves hub and generator untouched.
void VYRLoading::Seed()
{
    RoomTemplates* hub = RoomTemplates::instance.Get();
    FacilityBuilder* builder = FindInScene<FacilityBuilder>(scenes());
    const auto setSeed = [&](int seed, const std::string& text) {
        if (hub != nullptr) {
            hub->GeneratorSeed = seed;
            hub->originalSeed = text;
        }
        if (builder != nullptr) {
            builder->SetRandomSeed(seed);
        }
    };
    if (!mmp->originalSeed.empty()) {
        setSeed(mmp->mapSeed, mmp->originalSeed);
    } else if (mmp->loadSave.empty()) {
        // Drawn before the shared stream is seeded with the result, from the cosmetic stream: the shared one is
        // at seed 0 until then and would give every launch the same facility.
        const std::string text = GameStart::GenerateRandomSeed(Random::Cosmetic());
        setSeed(GameStart::GetIntFromSeed(text), text);
    }
}

// A map name wins over a save name, and a new game starts only when both are empty. Difficulty is
// copied from the record for a new game alone. RoomsSpawned is set for all three, and newgame
// clears it again for the generator's run.
void VYRLoading::Dispatch()
{
    RoomsSpawned = true;
    if (!mmp->mapName.empty()) {
        SetStatusLine(GameText("game.loadingscreen.loadingMap") + " " + mmp->mapName);
        Invoke("loadmap", DispatchSeconds);
        return;
    }
    if (!mmp->loadSave.empty()) {
        SetStatusLine(GameText("game.loadingscreen.loadingSave") + " " + mmp->loadSave);
        Invoke("loadsave", DispatchSeconds);
        return;
    }
    if (GM* difficulty = FindInScene<GM>(scenes())) {
        difficulty->easy = mmp->easy;
        difficulty->normal = mmp->normal;
        difficulty->hard = mmp->hard;
    }
    SetStatusLine(GameText("game.loadingscreen.0"));
    Invoke("newgame", DispatchSeconds);
}

Routine VYRLoading::connectToServer()
{
    co_await WaitSeconds(NetworkStartSeconds);
    // Copied into locals after the wait, since the record may be gone by then; the message is
    // built now so that the failure callback needs no record.
    const std::string address = mmp ? mmp->ip : std::string();
    const int port = mmp ? mmp->port : 0;
    const std::string failure =
        "Could not connect to server: " + address + std::string(english::AddressPortSeparator) + std::to_string(port);
    const Handle<VYRLoading> self(this);
    std::function<void()> failed = [self, failure] {
        if (self) {
            self->SetStatusLine(failure);
            // From now on a key press makes Update call originalVoid instead of starting play.
            self->connectFailedShown = true;
        }
    };
    // Made before it is awaited: temporaries inside a co_await expression are not safe with every compiler.
    Routine join = LoadingNetworkStart::Join(*this, address, port, std::move(failed));
    co_await join;
}

void VYRLoading::loadmap()
{
    if (MapFileReader* reader = FindInScene<MapFileReader>(scenes()); reader != nullptr && mmp) {
        reader->Load(mmp->mapName);
        return;
    }
    Log::Error("VYRLoading: no facility-map reader in the scene");
}

void VYRLoading::loadsave()
{
    if (SavedGames* saves = FindInScene<SavedGames>(scenes()); saves != nullptr && mmp) {
        // A save that does not load shows the error line, and no step is scheduled from here.
        if (!saves->LoadGame(mmp->loadSave)) {
            SetStatusLine(ErrorLine());
        }
        return;
    }
    Log::Error("VYRLoading: no saved-game service in the scene");
}

void VYRLoading::newgame()
{
    // Dispatch set this; while the generator runs, a next() must not reach SpawnRoomsStep.
    // RoomSpawned sets it again.
    RoomsSpawned = false;
    if (GameObject* marker = newGameObject.Get()) {
        marker->SetActive(true);
    }
    FacilityBuilder* builder = FindInScene<FacilityBuilder>(scenes());
    if (builder == nullptr) {
        Log::Error("VYRLoading: no facility generator in the scene");
        SetStatusLine(ErrorLine());
        return;
    }
    // The generator runs as this screen's routine, so it lasts while the screen is up.
    StartCoroutine(builder->CreateMap(*this));
}

// Reports

void VYRLoading::UpdateProgress(float pr)
{
    // `pr` is added to the total, not taken as the total: 97 plus 5 stays at 98.
    loadingProgress = std::min(loadingProgress + pr, MaxProgress);
    ShowMeters();
    // FirstTap sets mapGenerated, so progress shown after that is captioned as the loading of a
    // save. Without a record no name follows, and the colon is dropped.
    if (mapGenerated) {
        std::string caption = GameText("game.loadingscreen.loadingSave");
        if (mmp) {
            caption += " " + mmp->loadSave;
        } else {
            std::erase(caption, ':');
        }
        SetStatusLine(std::move(caption));
        return;
    }
    // The switch at 50 agrees with the rounded-down number: 49.7 shows "49%" with the first stage,
    // 50 shows "50%" with the second.
    const std::string stage = GameText(loadingProgress < 50.0F ? "game.loadingscreen.0" : "game.loadingscreen.50");
    SetStatusLine(GameText("game.loadingscreen.mapgenerating") + " " +
                  std::to_string(static_cast<int>(std::floor(loadingProgress))) + "%: " + stage);
}

// Lights meters from the first on in proportion to the progress, one at least. With 20 meters each
// stands for 5 percent: 50 lights floor(50 / 5) + 1 = 11, and the cap of 98 lights floor(19.6) + 1
// = 20, so the row is already full at the cap.
void VYRLoading::ShowMeters()
{
    if (metters.empty()) {
        return;
    }
    const float perMeter = 100.0F / static_cast<float>(metters.size());
    const auto lit = static_cast<std::size_t>(std::floor(loadingProgress / perMeter)) + 1;
    for (std::size_t i = 0; i < metters.size(); ++i) {
        if (GameObject* meter = metters[i].Get()) {
            meter->SetActive(i < lit);
        }
    }
}

// Only schedules newNext, so the caller can finish its own work first; the flag of the finished
// step must be set by the time it runs.
void VYRLoading::next() { Invoke("newNext", StepSeconds); }

void VYRLoading::RoomSpawned()
{
    RoomsSpawned = true;
    next();
}

void VYRLoading::Load()
{
    if (DoorPlacement* doors = gameObject().GetComponent<DoorPlacement>()) {
        doors->SpawnDoorsLoad(*this);
        return;
    }
    Log::Error("VYRLoading: the loading screen has no door spawner");
}

// A flag stays set after its step is done, so the latest one is tested first; testing RoomsSpawned
// first would run SpawnRoomsStep again on each call. With no flag set the call does nothing.
void VYRLoading::newNext()
{
    if (DoorsSpawned) {
        Log::Info("Loading: 100%");
        // These objects stay through BuildNavMesh in the earlier step and are removed only now.
        for (GameObject* walkable : scenes().FindGameObjectsWithTag("NAVWalkableTag")) {
            scenes().Destroy(*walkable);
        }
        if (AudioSource* sting = ready.Get()) {
            sting->Play();
        }
        ShowProgressGroup(false);
        SetStatusLine(GameText("game.loadingscreen.click"));
        // Lets Update treat the next key press as the first tap.
        WaitForPlayer = true;
        return;
    }
    if (PlayerAndNpcsSpawned) {
        Log::Info("Loading: 66%");
        if (DoorPlacement* doors = gameObject().GetComponent<DoorPlacement>()) {
            doors->SpawnDoors(*this);
        } else {
            Log::Error("VYRLoading: the loading screen has no door spawner");
        }
        return;
    }
    if (RoomsSpawned) {
        Log::Info("Loading: 33%");
        SpawnRoomsStep();
    }
}

// Builds the navigation mesh, counts the rooms and has the spawner fill the level, in that order.
// It does not call next() itself: PlayerCheck does so through its loadScreen after setting
// PlayerAndNpcsSpawned. The failures thrown below end in the log and in the error line.
void VYRLoading::SpawnRoomsStep()
{
    try {
        GameObject* surface = scenes().Find("NavMeshParent");
        NavMeshSurface* navMesh = surface != nullptr ? surface->GetComponent<NavMeshSurface>() : nullptr;
        // A level without the surface still starts, while a mesh build that fails stops it.
        if (navMesh == nullptr) {
            Log::Warning("VYRLoading: no walkable surface named NavMeshParent; the level has no navigation mesh");
        } else if (const Status built = navMesh->BuildNavMesh(); !built) {
            throw std::runtime_error("navigation mesh: " + built.message());
        }
        if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
            hub->roomsCount = static_cast<int>(scenes().FindObjectsOfType<RoomEntryVolume>().size());
        }
        VYR173Spawner* spawner = FindInScene<VYR173Spawner>(scenes());
        if (spawner == nullptr) {
            throw std::runtime_error("the scene has no player spawner");
        }
        if (const Status spawned = spawner->PlayerCheck(); !spawned) {
            throw std::runtime_error(spawned.message());
        }
    } catch (const std::exception& error) {
        // The machine goes on only when the spawner reported before it failed.
        Log::Error(std::string("VYRLoading: the level could not be started: ") + error.what());
        SetStatusLine(ErrorLine());
    }
}

std::string VYRLoading::ErrorLine() const
{
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    // The line ends in the generator's seed, or in 0 without a RoomTemplates instance.
    return GameText("game.loadingscreen.error") + " " + std::to_string(hub != nullptr ? hub->GeneratorSeed : 0);
}

// The first tap

void VYRLoading::Update()
{
    const Input* frameInput = scenes().services().Find<Input>();
    if (frameInput == nullptr || !frameInput->AnyKeyDown() || ModDownloader) {
        return;
    }
    // A failed connection is handled first, and its key press does not lead on to FirstTap.
    if (connectFailedShown) {
        if (LoadFiles* content = LoadFiles::instance.Get()) {
            content->originalVoid();
        }
        return;
    }
    if (WaitForPlayer) {
        FirstTap();
    }
}

// The order matters at the end: the record's intro flag and the settings are used before the
// screen is deactivated, because OnDisable destroys the record and moves the settings object.
// Without a local player the error is logged and the screen still closes.
void VYRLoading::FirstTap()
{
    if (AudioSource* sting = ready.Get()) {
        scenes().Destroy(*sting);
    }
    SetStatusLine({});
    PlayerBody* body = LoadingPlayerStart::LocalBody(scenes());
    // PlayerBody is an interface; its game object is reached through the component that implements
    // it.
    GameObject* bodyObject = body != nullptr ? &dynamic_cast<Component&>(*body).gameObject() : nullptr;
    if (bodyObject == nullptr) {
        Log::Error("VYRLoading: there is no local player to start");
    } else if (mmp && mmp->intro) {
        StartOpeningSequence(*bodyObject);
    } else {
        LoadingPlayerStart::DirectPlay(*bodyObject, std::array{docORI, doc173});
    }
    if (GameSettings* settings = FindInScene<GameSettings>(scenes())) {
        settings->AfterLoadUpdate();
    }
    gameObject().SetActive(false);
    WaitForPlayer = false;
    mapGenerated = true;
}

void VYRLoading::StartOpeningSequence(GameObject& bodyObject)
{
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        hub->intro = true;
    }
    player = bodyObject;
    LoadingPlayerStart::OpeningSequence(bodyObject, {intro.Get(), introSpawnPoint.Get(), Generator.Get()});
}

// Closing

void VYRLoading::OnDisable()
{
    // A screen enabled again starts a fresh cycle, never a second one beside the first.
    CancelInvoke("ChangeLoadScreen");
    // The tip cycle is cancelled in both modes; the rest below belongs to the full OnEnable.
    if (ModDownloader) {
        return;
    }
    ShowProgressGroup(true);
    if (AudioListener* ears = al.Get()) {
        scenes().Destroy(*ears);
    }
    if (GameObject* hud = input.Get()) {
        hud->SetActive(true);
    }
    if (const Component* settings = SettingsObject(scenes())) {
        // The settings object becomes a sibling of this screen, so it no longer goes inactive
        // along with it.
        settings->transform().SetParent(transform().parent(), false);
        settings->transform().SetLocalPosition(Vector3(0.0F));
    }
    // The record lives only until the first loading screen of the scene closes.
    if (mmp) {
        scenes().Destroy(mmp->gameObject());
    }
}

// Network callbacks

void VYRLoading::ClientConnected(ClientId client) { LoadingNetworkStart::GiveBody(scenes(), client); }

void VYRLoading::ClientDisconnect(ClientId /*id*/) { LoadingNetworkStart::ClientLeft(scenes()); }

// Tips

void VYRLoading::ChangeLoadScreen()
{
    const LoadFiles* content = LoadFiles::instance.Get();
    const bool original = content == nullptr || content->original;
    const auto view = tips.ChangeLoadScreen(VYRData, Random::Cosmetic(), WallClock(), original);
    if (!view) {
        return;
    }
    ShowTip(*view);
    // Each showing schedules the next, so the cycle lasts until no view comes back or OnDisable
    // cancels it.
    Invoke("ChangeLoadScreen", view->nextStepSeconds);
}

// A view can change some parts only: a missing title or description leaves the text already shown.
// Without a picture the image turns black and keeps its sprite and place.
void VYRLoading::ShowTip(const LoadingTips::View& view)
{
    if (ui::Image* picture = InterfacePart<ui::Image>(TipPicture)) {
        picture->color = Tint(view.picture ? Colors::white : Colors::black, *picture);
        // A ready sprite wins over the picture's image.
        if (view.picture && view.picture->sprite) {
            picture->SetSprite(view.picture->sprite);
        } else if (view.picture) {
            picture->sprite = view.picture->image;
        }
    }
    if (view.picture) {
        if (GameObject* picture = Interface(TipPicture)) {
            picture->transform().SetLocalPosition(Vector3(view.picture->position, 0.0F));
            picture->transform().SetLocalScale(Vector3(view.picture->scale, 0.0F));
        }
        if (GameObject* group = Interface(ProgressGroup); group != nullptr && !ModDownloader) {
            const Vector2 at = view.picture->groupAtSecondPosition ? secondPosition : firstPosition;
            // Only x and y move; the group keeps its own depth.
            group->transform().SetLocalPosition(Vector3(at, group->transform().localPosition().z));
        }
    }
    if (ui::Image* background = InterfacePart<ui::Image>(Background)) {
        background->color = Tint(view.darkBackground ? Colors::black : Colors::white, *background);
    }
    if (ui::Text* title = InterfacePart<ui::Text>(TipTitle); title != nullptr && view.title) {
        title->text = *view.title;
    }
    if (ui::Text* description = InterfacePart<ui::Text>(TipDescription); description != nullptr && view.description) {
        description->text = *view.description;
    }
}

void VYRLoading::SetStatusLine(std::string line)
{
    // The line is kept here as well, so StatusLine has an answer when the scene has no text part.
    statusLine = std::move(line);
    if (ui::Text* shown = InterfacePart<ui::Text>(StatusText)) {
        shown->text = statusLine;
    }
}

std::string VYRLoading::StatusLine() const
{
    // The text on screen comes first, since it may have been changed without SetStatusLine.
    const ui::Text* shown = InterfacePart<ui::Text>(StatusText);
    return shown != nullptr ? shown->text : statusLine;
}

void VYRLoading::ShowProgressGroup(bool shown)
{
    if (GameObject* group = Interface(ProgressGroup)) {
        group->SetActive(shown);
    }
}

// A list too short for the number gives null, as does an empty handle, so callers have to test the
// result.
GameObject* VYRLoading::Interface(std::size_t index) const
{
    return index < VYRObjects.size() ? VYRObjects[index].Get() : nullptr;
}

template <typename T>
T* VYRLoading::InterfacePart(std::size_t index) const
{
    GameObject* part = Interface(index);
    return part != nullptr ? part->GetComponent<T>() : nullptr;
}

} // namespace facility
