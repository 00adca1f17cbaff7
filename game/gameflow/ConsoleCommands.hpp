#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace facility {

class ConsoleController;
class GameObject;
class Health;
class RoomTemplates;
class SceneManager;

// The console's built-in commands: teleports, spawning, the cheat switches, the entity read-outs and controls,
// the player's health, the view, the endings and the exits. Each takes the typed words after the command word
// and answers through the console. A command that cannot do its work (an argument missing or not a number, a
// part of the game the scene lacks) throws, which ends it with its error in the engine log; what it did before
// stays done.
class ConsoleCommands {
public:
    using Args = std::vector<std::string>;

    ConsoleCommands(ConsoleController& owner, SceneManager& world) : console(owner), scenes(world) {}

    // Registers the 42 commands in the order `help` lists them.
    void RegisterAll();

private:
    // Teleports
    void teleport(const Args& args);
    void tele(const Args& args);
    void tpToMtf(const Args& args);
    // Entities
    void state_096(const Args& args);
    void reset_096(const Args& args);
    void speed_106(const Args& args);
    void state_106(const Args& args);
    void enable_106(const Args& args);
    void disable_106(const Args& args);
    void speed_173(const Args& args);
    void state_173(const Args& args);
    void enable_173(const Args& args);
    void disable_173(const Args& args);
    void asd(const Args& args);
    void asd2(const Args& args);
    // View and read-outs
    void brightness(const Args& args);
    void cameraFog(const Args& args);
    void cameraPick(const Args& args);
    void status(const Args& args);
    void stopsound(const Args& args);
    // Switches
    void godmode(const Args& args);
    void noclip(const Args& args);
    void noclipSpeed(const Args& args);
    void infinitystamina(const Args& args);
    void notarget(const Args& args);
    void showfps(const Args& args);
    void warheadLever(const Args& args);
    // The player
    void heal(const Args& args);
    void kill(const Args& args);
    void revive(const Args& args);
    void infect(const Args& args);
    void injure(const Args& args);
    void sanic(const Args& args);
    // Spawning and lists
    void spawnitem(const Args& args);
    void itemlist(const Args& args);
    void spawnnpc(const Args& args);
    void npclist(const Args& args);
    void weed(const Args& args);
    // Endings, exits and the rest
    void ending(const Args& args);
    void unlockExits(const Args& args);
    void pumpkin(const Args& args);
    void help(const Args& args);

    void Answer(const std::string& line);
    [[nodiscard]] RoomTemplates& Hub() const;
    [[nodiscard]] Health& LocalHealth() const;
    // The body the player controls; a copy of the other player is never it.
    [[nodiscard]] GameObject& PlayerObject() const;
    // The parent of the layout generator, below which the placed rooms lie; null without a generator.
    [[nodiscard]] GameObject* MapRoot() const;
    // Puts the player there and switches on the room whose culling volume then holds the body.
    void MovePlayerInto(const Vector3& position);
    // The rooms keep one room on, the one the culling volume found.
    void ShowCulledRoom(GameObject& room) const;
    // The registry's template of that name.
    [[nodiscard]] const GameObject& Template(const std::string& name) const;
    void StopVYR106() const;

    ConsoleController& console;
    SceneManager& scenes;
};

} // namespace facility
