/*
 * Switches the pages of the first-start screen by showing and hiding whole objects. Each button
 * method hides the page it leaves and shows the one it opens. Mods and Back undo each other, while
 * Original leads on to the scene load.
 */
#include "game/content/FirstGameStart.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/SetShown.hpp"
#include "game/content/StartupScenes.hpp"

namespace facility {

namespace {

// Seconds between showing the notice and loading the scene, so that the notice can be seen first.
constexpr double loadingDelay = 1.0;

} // namespace

const ComponentType& FirstGameStart::StaticType()
{
    // The delayed call in Original names LoadScene by text, so the name there must match the one
    // given here.
    static const ComponentType type = ComponentType::Define<FirstGameStart>("FirstGameStart")
                                          .Method("Original", &FirstGameStart::Original)
                                          .Method("Mods", &FirstGameStart::Mods)
                                          .Method("Back", &FirstGameStart::Back)
                                          .Method("LoadScene", &FirstGameStart::LoadScene);
    return type;
}

void FirstGameStart::VisitFields(FieldVisitor& fields)
{
    fields.Field("container", container);
    fields.Field("ModsWindow", ModsWindow);
    fields.Field("BackButton", BackButton);
    fields.Field("Loading", Loading);
}

void FirstGameStart::Original()
{
    SetShown(container, false);
    SetShown(Loading, true);
    Invoke("LoadScene", loadingDelay);
}

void FirstGameStart::Mods()
{
    SetShown(container, false);
    SetShown(ModsWindow, true);
    SetShown(BackButton, true);
}

void FirstGameStart::Back()
{
    SetShown(ModsWindow, false);
    SetShown(BackButton, false);
    SetShown(container, true);
}

void FirstGameStart::LoadScene() { scenes().LoadScene(OriginalGameScene); }

} // namespace facility
