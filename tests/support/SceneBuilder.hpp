#pragma once

#include <string>
#include <vector>

#include "engine/scene/SceneManager.hpp"

namespace facility::test {

// Builds the few objects a test needs, in code:
//
//     SceneBuilder build(scenes);
//     build.Object("Door").Tag("Door1Spawn").Child("Hinge").Inactive();
//     auto& hinge = build.Add<HingeScript>();
//
// Object() starts a root (a template root with Template()), Child() goes one level down, Up() one level up;
// the other calls act on the object made last.
class SceneBuilder {
public:
    explicit SceneBuilder(SceneManager& scenes) : manager(scenes) {}

    SceneBuilder& Object(std::string name);
    SceneBuilder& Template(std::string name);
    SceneBuilder& Child(std::string name);
    SceneBuilder& Up();
    SceneBuilder& Tag(std::string tag);
    SceneBuilder& Layer(int layer);
    SceneBuilder& At(const Vector3& localPosition);
    SceneBuilder& Inactive();

    template <typename T>
    T& Add()
    {
        return current().AddComponent<T>();
    }
    [[nodiscard]] GameObject& current() { return *path.back(); }

private:
    SceneManager& manager;
    std::vector<GameObject*> path;
};

} // namespace facility::test
