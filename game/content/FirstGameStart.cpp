#include "game/content/FirstGameStart.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/content/StartupScenes.hpp"

namespace facility {

namespace {

constexpr double loadingDelay = 1.0;

void Show(const Handle<GameObject>& page, bool shown)
{
    if (GameObject* object = page.Get()) {
        object->SetActive(shown);
    }
}

} // namespace

const ComponentType& FirstGameStart::StaticType()
{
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
    Show(container, false);
    Show(Loading, true);
    Invoke("LoadScene", loadingDelay);
}

void FirstGameStart::Mods()
{
    Show(container, false);
    Show(ModsWindow, true);
    Show(BackButton, true);
}

void FirstGameStart::Back()
{
    Show(ModsWindow, false);
    Show(BackButton, false);
    Show(container, true);
}

void FirstGameStart::LoadScene() { scenes().LoadScene(OriginalGameScene); }

} // namespace facility
