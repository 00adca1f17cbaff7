/*
 * Checks the registry that hands out object templates by name, and the shared instance through
 * which it is reached. A look-up goes through the registry's own list, so a name needs both an
 * entry there and an existing template. The instance follows the registry enabled last and is
 * cleared only by the one it points at.
 */
#include "game/content/ResourcesManager.hpp"

#include <gtest/gtest.h>

#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

TEST(Content_ResourcesManager, FindsTemplatesByNameIgnoringLetterCaseFirstMatchFirst)
{
    test::HeadlessEngine headless;
    SceneManager& scenes = headless.scenes();
    GameObject& player = scenes.CreateTemplate("FPSController");
    GameObject& document = scenes.CreateTemplate("docAC");
    GameObject& upper = scenes.CreateTemplate("Key1");
    GameObject& lower = scenes.CreateTemplate("key1");
    auto& registry = scenes.CreateObject("Hub").AddComponent<ResourcesManager>();
    // "removed" and the empty name have no template behind them, so they must give null without
    // stopping the search for later entries.
    registry.Objects = {{"removed"}, {""}, {"FPSController"}, {"docAC"}, {"Key1"}, {"key1"}};

    EXPECT_EQ(registry.GetObject("fpscontroller"), &player);
    EXPECT_EQ(registry.GetObject("docac"), &document);
    EXPECT_EQ(registry.GetObject("key1"), &upper) << "the earlier of two names differing in case";
    EXPECT_EQ(registry.GetObject("KEY1"), &upper);
    EXPECT_EQ(registry.GetObject("removed"), nullptr);
    EXPECT_EQ(registry.GetObject("173"), nullptr);
    (void)lower;

    // The template still exists after this; without an entry in the list it is not found.
    registry.Objects.clear();
    EXPECT_EQ(registry.GetObject("FPSController"), nullptr);
}

TEST(Content_ResourcesManager, IsRegisteredWhileEnabledAndClearedOnlyByItself)
{
    test::HeadlessEngine headless;
    auto& first = headless.scenes().CreateObject("First").AddComponent<ResourcesManager>();
    EXPECT_EQ(ResourcesManager::instance.Get(), &first);
    auto& second = headless.scenes().CreateObject("Second").AddComponent<ResourcesManager>();
    EXPECT_EQ(ResourcesManager::instance.Get(), &second);

    // The first registry was already replaced by the second, so disabling it must not clear an
    // instance that is no longer its own.
    first.SetEnabled(false);
    EXPECT_EQ(ResourcesManager::instance.Get(), &second) << "the older registry is no longer registered";
    second.SetEnabled(false);
    EXPECT_FALSE(ResourcesManager::instance);
}

} // namespace
} // namespace facility
