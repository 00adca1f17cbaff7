#include "game/content/LookedUpNames.hpp"

#include <string>
#include <string_view>

#include "engine/scene/SceneManager.hpp"
#include "game/content/ClipLookup.hpp"
#include "game/content/LanguageFile.hpp"
#include "game/content/LanguageKeys.hpp"
#include "game/content/SoundLookups.hpp"
#include "game/content/SoundSlots.hpp"
#include "game/content/StandInSounds.hpp"
#include "game/content/StartupScenes.hpp"

namespace facility {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

void CheckScenes(const SceneManager& scenes, std::vector<ContentProblem>& problems)
{
    for (const std::string_view scene :
         {GameStartScene, OriginalGameScene, ModGameScene, MainMenuScene, MainMenuClassicScene}) {
        if (!scenes.HasScene(scene)) {
            problems.push_back(
                {"scenes", "", "", "the start-up loads the scene " + Quoted(scene) + ", which is missing"});
        }
    }
}

// A file that fails to load gives one problem instead of one for every look-up.
void CheckSounds(const std::filesystem::path& file, std::vector<ContentProblem>& problems)
{
    Result<StandInSounds> sounds = StandInSounds::Load(file);
    if (!sounds) {
        problems.push_back({file.string(), "", "", sounds.error()});
        return;
    }
    for (const SoundLookup& lookup : SoundLookups()) {
        const std::string where = std::string(lookup.slot) + " " + Quoted(lookup.text);
        const auto slot = FindSoundSlot(lookup.slot);
        // The clip names are listed by slot, so an unknown slot ends this look-up but not the
        // others.
        if (!slot) {
            problems.push_back({file.string(), "", "", "no sound slot " + Quoted(lookup.slot)});
            continue;
        }
        const std::vector<std::string> names = sounds->ClipNames(*slot);
        const auto found = lookup.wholeName ? FindClipByName(names, lookup.text) : FindClipByPart(names, lookup.text);
        // A search by part may find the wrong clip, so the found name is compared too. With the
        // text "Rumble" and no expected name, finding "BigRumble" is a problem; with "BigRumble"
        // expected it is right.
        const std::string_view expected = lookup.expected.empty() ? lookup.text : lookup.expected;
        if (!found) {
            problems.push_back({file.string(), "", "", where + " finds no clip"});
        } else if (names[*found] != expected) {
            problems.push_back(
                {file.string(), "", "", where + " finds " + Quoted(names[*found]) + ", not " + Quoted(expected)});
        }
    }
}

void CheckEnglish(const std::filesystem::path& file, std::vector<ContentProblem>& problems)
{
    Result<LanguageFile> english = LanguageFile::Load(file);
    // Without the file each key would be missing, so only the load error is reported.
    if (!english) {
        problems.push_back({file.string(), "", "", english.error()});
        return;
    }
    for (const std::string_view key : FixedLanguageKeys()) {
        if (!english->Has(key)) {
            problems.push_back({file.string(), "", "", "no text for the key " + Quoted(key)});
        }
    }
}

} // namespace

std::vector<ContentProblem> CheckLookedUpNames(const std::filesystem::path& dataFolder, const SceneManager& scenes)
{
    std::vector<ContentProblem> problems;
    CheckScenes(scenes, problems);
    CheckSounds(dataFolder / "sounds" / "stand-ins.json", problems);
    CheckEnglish(dataFolder / "languages" / "English.txt", problems);
    return problems;
}

} // namespace facility
