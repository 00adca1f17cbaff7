/*
 * Checks that the object manager looks up a template by name without regard to case and that list
 * order decides between names differing only in case.
 */
#include "game/gameflow/ObjectManager.hpp"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

TEST(Gameflow_ObjectManager, GetObjectFindsTheFirstEntryOfTheNameIgnoringCase)
{
    test::HeadlessEngine engine;
    SceneManager& scenes = engine.scenes();
    scenes.CreateTemplate("medkit");
    GameObject& upper = scenes.CreateTemplate("Medkit");
    GameObject& radio = scenes.CreateTemplate("radio");
    auto& manager = scenes.CreateObject("Objects").AddComponent<ObjectManager>();
    // "Medkit" stands before "medkit", so even the exact spelling "medkit" finds the former.
    // "gone" is listed but has no template behind it, which gives null just like an empty name.
    manager.objects = {{"gone"}, {"Medkit"}, {"medkit"}, {"radio"}};
    struct Case {
        const char* id;
        const GameObject* found;
    };
    const Case cases[] = {
        {"medkit", &upper}, {"MEDKIT", &upper}, {"Radio", &radio}, {"gone", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager.GetObject(c.id), c.found) << c.id;
    }
}

} // namespace
} // namespace facility
