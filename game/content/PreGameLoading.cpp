/*
 * Picks the next scene from the stored pack preference as soon as the component starts.
 */
#include "game/content/PreGameLoading.hpp"

#include <optional>
#include <string>

#include "engine/core/Preferences.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/content/ModName.hpp"
#include "game/content/StartupScenes.hpp"

namespace facility {

const ComponentType& PreGameLoading::StaticType()
{
    static const ComponentType type = ComponentType::Define<PreGameLoading>("PreGameLoading");
    return type;
}

void PreGameLoading::Start()
{
    const Preferences& stored = scenes().services().Get<Preferences>();
    const std::optional<std::string> mod =
        stored.HasKey(ModPreference) ? std::optional<std::string>(stored.GetString(ModPreference)) : std::nullopt;
    // A missing, blank or refused name comes back as "original" and so leads to the built-in
    // content's scene, as does a stored "original" itself.
    const bool pack = SelectedModName(mod) != OriginalContentName;
    scenes().LoadScene(pack ? ModGameScene : OriginalGameScene);
}

} // namespace facility
