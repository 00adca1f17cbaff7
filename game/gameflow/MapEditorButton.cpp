/*
 * Loads the map editor's scene when Open is called; the type registers Open by name so that it can
 * be bound.
 */
#include "game/gameflow/MapEditorButton.hpp"

#include "engine/scene/SceneManager.hpp"

namespace facility {

const ComponentType& MapEditorButton::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<MapEditorButton>("MapEditorButton").Method("Open", &MapEditorButton::Open);
    return type;
}

void MapEditorButton::Open() { scenes().LoadScene(EditorScene); }

} // namespace facility
