#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/audio/AudioClip.hpp"
#include "game/gameflow/RoomPrefab.hpp"
#include "game/player/VYR294CupsType.hpp"

namespace facility {

class AudioSource;
class GameObject;
class SceneManager;
class TapDoor;
namespace ui {
class Text;
}

// The hub of the game scene: the seed and door codes, where the player is, the facility-wide story flags, the
// HUD message line and the two tap targets. A tap uses the targeted door button, code panel or elevator and
// picks up the targeted item; targets the player walked away from are dropped every 2 s; the disease timers
// tick every 0.5 s.
class RoomTemplates final : public Behaviour {
    FACILITY_COMPONENT(RoomTemplates)

    // Seed and codes
    int GeneratorSeed = 0;
    std::string originalSeed;
    std::string AccessCode;
    std::string MTCode;
    Handle<GameObject> doc372code;    // scene data: the text object laid over "doc372"
    Handle<GameObject> burntnotecode; // scene data: the text object laid over "docAC"

    // Where the player is
    std::string roomName;
    int PlayerZone = 3;
    bool toZone2 = false;

    // Story flags
    bool intro = false;
    bool ntf_spawned = false;
    Handle<AudioSource> ntfSource; // scene data: plays the squad's arrival
    bool console_used = false;
    bool lczlockdown = true;
    bool vyr895video = true;
    bool RDCEnabled = true;
    bool RDCUsed = false;
    int itemsRefined = 0;
    int roomsCount = 0;
    int roomsFounded = 0;
    int ntfZone = 3;

    // Taps and the HUD
    Handle<GameObject> usehand;
    Handle<GameObject> pickuphand;
    int UseKeyCard = 0;
    std::string UseHand;
    Handle<GameObject> showText; // scene data: the text object of the HUD message line
    Handle<GameObject> input;    // scene data: root of the HUD and touch controls
    Handle<GameObject> keypadhud;
    Handle<GameObject> saveMonitor; // scene data: the text object of the save monitor's answer

    // Scene objects and data
    Handle<GameObject> Generator;
    Handle<GameObject> StartGame;
    // The door clips, taken from the sound table when the hub starts; doors play them.
    Handle<AudioClip> keyentered;
    Handle<AudioClip> keyfailed;
    Handle<AudioClip> pressed;
    // The animation library's controllers of the three door kinds; a door knows its kind by its controller.
    std::string cont = "cont";
    std::string door1 = "door1";
    std::string door2 = "door2";
    bool stopHiding = false;
    Handle<AudioSource> stopHidingSource; // scene data: plays when the pause menu stops the player hiding in it
    std::vector<float> VYR1025state = std::vector<float>(6, 0.0F);
    Handle<GameObject> panel294;
    Handle<GameObject> input294;
    Handle<GameObject> text294;
    std::vector<VYR294CupsType> vyr294; // the drink table
    std::vector<std::string> items_list;
    std::vector<std::string> npc_list;
    std::vector<std::string> rooms_spawned;
    std::vector<Handle<GameObject>> nearCSOpt;
    // The rooms' floor decals: the sprites (texture names) and the decal template, an object with a sprite
    // renderer below it.
    std::vector<std::string> roomSprites;
    TemplateRef roomSprite;

    // The random-walk layout's room lists per zone and kind (dead end, straight, three-way, four-way, corner),
    // its start room and the four checkpoint slots. The scene's hub owns them: what one cell takes is gone for
    // the later cells of the scene.
    std::vector<RoomPrefab> lcz_rooms1, lcz_rooms2, lcz_rooms3, lcz_rooms4, lcz_corner;
    std::vector<RoomPrefab> hcz_rooms1, hcz_rooms2, hcz_rooms3, hcz_rooms4, hcz_corner;
    std::vector<RoomPrefab> ez_rooms1, ez_rooms2, ez_rooms3, ez_rooms4, ez_corner;
    bool sp = false; // the start room has been placed
    TemplateRef spawn;
    std::vector<TemplateRef> checkpoints = std::vector<TemplateRef>(4);

    static Handle<RoomTemplates> instance;

    void VisitFields(FieldVisitor& fields) override;

    void ShowText(const std::string& text);
    void ShowTextTime(const std::string& text, float delay);
    void SetCodes();
    void ShowKeyPad(TapDoor& door);
    // The first drink one of whose names is `name`, ignoring case; null when none is.
    [[nodiscard]] const VYR294CupsType* getCup(std::string_view name) const;
    void SaveMonitor();
    // The tap handling of one frame in which the pointer went down.
    void Tap();
    void VYR1025Update();
    void DropFarTapTargets();
    // The HUD message line as it shows now; empty without one.
    [[nodiscard]] std::string ShownText() const;
    // The random-walk list of a zone (1 to 3) and kind (1 to 5); null for any other pair.
    [[nodiscard]] std::vector<RoomPrefab>* RoomList(int zone, int kind);
    // The HUD's hand symbol in `world` (its active object tagged "handsymbol"), null when there is none. Every
    // door button and lever asks for it as it starts, so the hub of that world keeps the one it found and searches
    // again only when that one is gone or inactive.
    [[nodiscard]] static GameObject* HandSymbol(const SceneManager& world);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine ClearTextAfter(float delay);
    // The text widget of one of the hub's text objects; a missing one is reported once per object field.
    ui::Text* TextOf(const Handle<GameObject>& object, std::string_view field);
    void UseButton(GameObject& button);
    void PickUp(GameObject& item);
    void HandIconStopsFollowing();
    // The first active object tagged "Player", kept while it stays active and so tagged.
    [[nodiscard]] const GameObject* TaggedPlayer();

    std::vector<std::string> reportedMissingTexts;
    Handle<GameObject> handSymbol;
    Handle<GameObject> taggedPlayer;
};

} // namespace facility
