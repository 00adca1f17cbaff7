#pragma once

#include <string>
#include <vector>

namespace facility {

class GameObject;

// A named, ordered set of root objects. The engine has one loaded scene at a time, the persistent scene of
// objects kept across loads, and a store of templates that is no scene the game can see.
class Scene {
public:
    enum class Kind { Loaded, Persistent, Templates };

    Scene(std::string name, Kind kind) : sceneName(std::move(name)), sceneKind(kind) {}

    [[nodiscard]] const std::string& name() const { return sceneName; }
    [[nodiscard]] Kind kind() const { return sceneKind; }
    // Roots in creation order.
    [[nodiscard]] const std::vector<GameObject*>& GetRootGameObjects() const { return roots; }

private:
    friend class SceneManager;

    std::string sceneName;
    Kind sceneKind;
    std::vector<GameObject*> roots;
};

} // namespace facility
