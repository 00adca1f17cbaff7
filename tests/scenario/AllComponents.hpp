#pragma once

namespace facility {

class ComponentRegistry;
class SceneManager;
class AnimationModule;

// Adds every component type of the engine and the game, so the built-in content loads; false when one is refused.
// A header of its own so that tests can use game components whose headers clash with the engine modules' ones.
bool RegisterAllComponents(ComponentRegistry& registry);

// Registers every component type and loads the built-in content (and, given an animation module, its animation
// library); every problem fails the running test.
void LoadBuiltInContent(SceneManager& scenes, ComponentRegistry& registry, AnimationModule* animation = nullptr);

} // namespace facility
