#pragma once

#include <string>

namespace facility {

class GameObject;
class SceneManager;

// The level build's calls into parts of the game it reaches through their data names (component types, fields
// and methods callable by name): the networked room identity, the tunnel maze and the forest.
// Each does nothing when its part is not in the scene.
namespace LevelBuildCalls {

// The placeholder's networked room identity names the room asked for; in a network session the placeholder is
// then spawned as a networked object for a second player.
void ShareRoomName(GameObject& placeholder, const std::string& name);
// The placeholder's networked room identity points at the room placed below it.
void ShareRoom(GameObject& placeholder, GameObject& room);
// The first tunnel generator in the room, its own object first, builds its maze.
void BuildTunnels(GameObject& room);
// The scene's forest generator builds the forest from the seed.
void BuildForest(SceneManager& scenes, int seed);

} // namespace LevelBuildCalls

} // namespace facility
