#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/net/NetTypes.hpp"
#include "game/gameflow/LoadingTips.hpp"
#include "game/gameflow/VYRLoadingScreenData.hpp"

namespace facility {

class AudioListener;
class AudioSource;
class GameObject;
class MainMenuPreferences;

namespace ui {
class Image;
}

// The loading screen of "GRID_Generation" and the conductor of every game start. It reads the hand-over record,
// hosts (or joins) the network game, seeds the hub and the generator and dispatches a new facility, a saved
// game or a facility map file. The builders report to it; its step machine then builds the navigation mesh,
// spawns the player and the first entities and places the doors, each 0.5 s after the report that allows it.
// The first tap or key after that starts play or the opening sequence and closes the screen.
//
// With `ModDownloader` on it only shows loading tips.
class VYRLoading final : public Behaviour {
    FACILITY_COMPONENT(VYRLoading)

    // Scene settings
    Handle<GameObject> input; // root of the HUD and touch controls
    Handle<GameObject> newGameObject;
    Handle<GameObject> Generator;
    // The use, blink and sprint touch buttons' images and the screen's logo: a content pack's pictures
    // "handsymbol.png", "BlinkIcon.png", "sprinticon.png" and "QuickLoading.png" show on them.
    Handle<ui::Image> interactButton;
    Handle<ui::Image> blinkButton;
    Handle<ui::Image> staminaButton;
    Handle<ui::Image> logo;
    std::vector<VYRLoadingScreenData> VYRData; // the built-in tips, given by the scene
    // The interface, by position: 0 tip picture (Image), 1 tip title (Text), 2 tip description (Text), 3
    // background (Image), 4 progress group, 5 status line (Text).
    std::vector<Handle<GameObject>> VYRObjects;
    std::vector<Handle<GameObject>> metters; // the meters of the progress bar, in order
    // The loading music. A source on this object, listed before this component, is awake when the screen is
    // enabled and falls silent when it closes.
    Handle<AudioSource> music;
    Handle<AudioSource> ready; // the sound of the level standing
    Handle<GameObject> intro;  // the opening sequence's first room
    Handle<GameObject> introSpawnPoint;
    Handle<GameObject> docORI;
    Handle<GameObject> doc173;
    Vector2 firstPosition{0.0F, 0.0F};
    Vector2 secondPosition{0.0F, 0.0F};
    bool ModDownloader = false;

    // State
    Handle<MainMenuPreferences> mmp;
    bool RoomsSpawned = false;
    bool DoorsSpawned = false;
    bool PlayerAndNpcsSpawned = false;
    bool WaitForPlayer = false;
    float loadingProgress = 0.0F; // percent, never above 98
    bool mapGenerated = false;
    Handle<AudioListener> al; // the ears of the screen while no player camera exists
    Handle<GameObject> player;
    LoadingTips tips;
    // The status line as this screen last wrote it. The line shown is the text of interface entry 5, which
    // other code writes too (a facility map that cannot be read leaves its error there): read it with
    // StatusLine().
    std::string statusLine;

    void VisitFields(FieldVisitor& fields) override;

    // Reports of the level builders.
    void UpdateProgress(float pr);
    void next();
    void RoomSpawned();
    void Load();

    // Host only.
    void ClientConnected(ClientId client);
    void ClientDisconnect(ClientId client);

    // Steps run as delayed calls by name.
    void loadmap();
    void loadsave();
    void newgame();
    void newNext();
    void ChangeLoadScreen();

    // Writes the status line (interface entry 5).
    void SetStatusLine(std::string line);
    // The status line shown; the last line written here when the screen has no status text.
    [[nodiscard]] std::string StatusLine() const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    Routine hostServer();
    Routine connectToServer();
    void Seed();
    void Dispatch();
    void SpawnRoomsStep();
    void FirstTap();
    void StartOpeningSequence(GameObject& body);
    void TakePackTips();
    void TakePackPictures();
    void StartMusic();
    void DarkenFog();
    void ShowProgressGroup(bool shown);
    void ShowMeters();
    void ShowTip(const LoadingTips::View& view);
    [[nodiscard]] GameObject* Interface(std::size_t index) const;
    template <typename T>
    [[nodiscard]] T* InterfacePart(std::size_t index) const;
    [[nodiscard]] std::string ErrorLine() const;

    bool connectFailedShown = false;
};

} // namespace facility
