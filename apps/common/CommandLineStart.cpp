#include "apps/common/CommandLineStart.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/input/InputModule.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/StartupScenes.hpp"
#include "game/gameflow/GameStart.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "game/gameflow/SaveFileNames.hpp"
#include "game/gameflow/SaveGameFiles.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/interfaces/GameNetwork.hpp"
#include "game/interfaces/MapFileReader.hpp"
#include "game/interfaces/SavedGames.hpp"

namespace facility {

namespace {

// The name a new game is saved under when none is typed, as the menu's empty name field gives it.
constexpr std::string_view UnnamedSave = "unnamed";
// No game action uses it, so the first tap it gives does nothing else.
constexpr KeyCode FirstTapKey = KeyCode::F12;

bool AtTheMenu(const SceneManager& scenes)
{
    const std::string& scene = scenes.activeScene().name();
    return (scene == MainMenuScene || scene == MainMenuClassicScene) && LoadFiles::instance;
}

} // namespace

bool CommandLineStart::Wanted(const CommandLine& line)
{
    return line.newGame || !line.load.empty() || !line.map.empty() || !line.joinAddress.empty();
}

void CommandLineStart::Fill(const CommandLine& line, MainMenuPreferences& record)
{
    if (!line.joinAddress.empty()) {
        record.server = false;
        record.ip = line.joinAddress;
        record.port = line.joinPort;
        return;
    }
    record.server = true;
    record.port = line.hostPort.value_or(0);
    if (!line.load.empty()) {
        record.loadSave = line.load;
        record.saveName = line.load;
        return;
    }
    record.saveName = std::string(UnnamedSave);
    if (!line.map.empty()) {
        record.mapName = line.map;
        return;
    }
    if (!line.seed.empty()) {
        record.originalSeed = line.seed;
        record.mapSeed = GameStart::GetIntFromSeed(line.seed);
    }
    record.intro = line.intro;
    record.easy = line.difficulty == CommandLine::Difficulty::Safe;
    record.normal = line.difficulty == CommandLine::Difficulty::Euclid;
    record.hard = line.difficulty == CommandLine::Difficulty::Keter;
}

Status CommandLineStart::Check(const SceneManager& scenes) const
{
    if (!Wanted(line)) {
        return Status::Ok();
    }
    if (!scenes.HasScene(GameScene)) {
        return Status::Error(std::string(StartOption()) + ": the game scene \"" + std::string(GameScene) +
                             "\" is not in this build's content yet");
    }
    // The wake-up hands the player to the opening sequence, whose rooms and scenes this build does not hold: the
    // player would stand in an empty intro area for ever.
    if (line.intro) {
        return Status::Error("--intro: the opening sequence is not in this build yet; start without it");
    }
    for (const auto& [option, name] : {std::pair{"--load", &line.load}, std::pair{"--map", &line.map}}) {
        if (!name->empty()) {
            if (const Status plain = CheckFileName(*name); !plain) {
                return Status::Error(std::string(option) + ": " + plain.message());
            }
        }
    }
    return Status::Ok();
}

void CommandLineStart::AfterFrame(SceneManager& scenes)
{
    if (!Wanted(line) || failed) {
        return;
    }
    if (line.hostPort) {
        CheckHosting(scenes);
        if (failed) {
            return;
        }
    }
    switch (stage) {
    case Stage::WaitingForMenu:
        if (AtTheMenu(scenes)) {
            PlaceRecord(scenes);
        }
        break;
    case Stage::RecordPlaced:
        // Loaded only once the record has started and moved out of the menu scene, or the load would end it.
        if (record && record->gameObject().scene().kind() == Scene::Kind::Persistent) {
            scenes.LoadScene(GameScene);
            stage = Stage::GameSceneLoading;
        }
        break;
    case Stage::GameSceneLoading:
        if (scenes.activeScene().name() == GameScene) {
            CheckGameScene(scenes);
        }
        break;
    case Stage::WaitingForLevel:
    case Stage::Tapped:
        GiveFirstTap(scenes);
        break;
    case Stage::Done:
        break;
    }
}

void CommandLineStart::PlaceRecord(SceneManager& scenes)
{
    auto& placed = scenes.CreateObject("MainMenuPreferences").AddComponent<MainMenuPreferences>();
    Fill(line, placed);
    record = placed;
    stage = Stage::RecordPlaced;
}

void CommandLineStart::CheckGameScene(SceneManager& scenes)
{
    if (!line.load.empty() && scenes.FindObjectOfType<SavedGames>(true) == nullptr) {
        failed = "--load: the game scene has no saved-game service yet, so saved games cannot be restored";
    } else if (!line.load.empty()) {
        failed = SavedGameProblem(scenes);
    } else if (!line.map.empty() && scenes.FindObjectOfType<MapFileReader>(true) == nullptr) {
        failed = "--map: the game scene has no facility-map reader yet, so map files cannot be loaded";
    }
    if (failed) {
        Log::Error(*failed);
        stage = Stage::Done;
        return;
    }
    stage = line.noTap ? Stage::WaitingForLevel : Stage::Done;
}

// A saved game that cannot be read would leave the loading screen up for ever: the restore reads it first and
// changes nothing when it cannot.
std::optional<std::string> CommandLineStart::SavedGameProblem(SceneManager& scenes) const
{
    const auto* folders = scenes.services().Find<ContentFolders>();
    if (folders == nullptr) {
        return std::nullopt;
    }
    const Result<LevelSaveable> saved = ReadSaveGame(folders->persistent, WithExtension(line.load, SaveGameExtension));
    if (saved) {
        return std::nullopt;
    }
    return "--load " + line.load + ": " + saved.error();
}

// A game asked to be hosted that cannot be, at its start or later, is a failed start: the other player could
// never join it.
void CommandLineStart::CheckHosting(SceneManager& scenes)
{
    const GameNetwork* network = scenes.services().Find<GameNetwork>();
    if (network == nullptr) {
        return;
    }
    const std::string failure = network->hostFailure();
    if (failure.empty()) {
        return;
    }
    failed = "--host " + std::to_string(*line.hostPort) + ": " + failure;
    Log::Error(*failed);
    stage = Stage::Done;
}

void CommandLineStart::GiveFirstTap(SceneManager& scenes)
{
    InputModule& input = scenes.services().Get<InputModule>();
    if (stage == Stage::Tapped) {
        input.QueueEvent(InputEvent::Key(FirstTapKey, false));
        stage = Stage::Done;
        return;
    }
    const VYRLoading* loading = scenes.FindObjectOfType<VYRLoading>();
    if (loading != nullptr && loading->WaitForPlayer) {
        input.QueueEvent(InputEvent::Key(FirstTapKey, true));
        stage = Stage::Tapped;
    }
}

std::string_view CommandLineStart::StartOption() const
{
    if (line.newGame) {
        return "--new-game";
    }
    if (!line.load.empty()) {
        return "--load";
    }
    return line.map.empty() ? "--join" : "--map";
}

} // namespace facility
