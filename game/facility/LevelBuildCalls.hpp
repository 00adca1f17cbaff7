#pragma once

#include <string>

namespace facility {

class GameObject;
class SceneManager;

// The level build's calls into the parts that finish a placed room or the level: the networked room identity of a
// placeholder, the tunnel maze and the forest. Each does nothing when its part is not there.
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
