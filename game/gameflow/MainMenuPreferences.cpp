#include "game/gameflow/MainMenuPreferences.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"

namespace facility {

const ComponentType& MainMenuPreferences::StaticType()
{
    static const ComponentType type = ComponentType::Define<MainMenuPreferences>("MainMenuPreferences");
    return type;
}

void MainMenuPreferences::VisitFields(FieldVisitor& fields)
{
    fields.Field("loadSave", loadSave);
    fields.Field("mapSeed", mapSeed);
    fields.Field("originalSeed", originalSeed);
    fields.Field("saveName", saveName);
    fields.Field("mapName", mapName);
    fields.Field("intro", intro);
    fields.Field("easy", easy);
    fields.Field("normal", normal);
    fields.Field("hard", hard);
    fields.Field("ip", ip);
    fields.Field("port", port);
    fields.Field("server", server);
}

void MainMenuPreferences::Start()
{
    for (MainMenuPreferences* other : scenes().FindObjectsOfType<MainMenuPreferences>(true)) {
        // Only a record kept from before is stale; one placed beside the menu's own in the same visit (the
        // command line's) starts after it and replaces it.
        if (other != this && other->gameObject().scene().kind() == Scene::Kind::Persistent) {
            scenes().Destroy(other->gameObject());
        }
    }
    scenes().DontDestroyOnLoad(gameObject());
}

} // namespace facility
