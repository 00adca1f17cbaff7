/*
 * Picks a language at the start and answers text look-ups from the file it loaded. Start turns the
 * stored choice into a language name, checks it against languages and passes it to LoadLanguage,
 * which fills db and loaded together. Look-ups made before that work on an empty table.
 */
#include "game/content/GameLanguage.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Preferences.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/StartupScenes.hpp"

namespace facility {

namespace {

constexpr std::string_view systemLanguage = "system";
constexpr std::string_view fallbackLanguage = "English";

// The device's language. No platform service reports it yet, and English is the one language shipped.
std::string_view DeviceLanguage() { return fallbackLanguage; }

} // namespace

Handle<GameLanguage> GameLanguage::l;

const ComponentType& GameLanguage::StaticType()
{
    static const ComponentType type = ComponentType::Define<GameLanguage>("GameLanguage");
    return type;
}

void GameLanguage::VisitFields(FieldVisitor& fields) { fields.Field("languages", languages); }

std::string GameLanguage::operator[](std::string_view key) { return db.Text(key); }

void GameLanguage::LoadLanguage(std::string_view language)
{
    // Both are emptied before the read, so a file that fails leaves no texts and no language name,
    // not those of the language before.
    db = LanguageFile();
    loaded.clear();
    const auto& folders = scenes().services().Get<ContentFolders>();
    Result<LanguageFile> file = LanguageFile::Load(folders.builtIn / "languages" / (std::string(language) + ".txt"));
    if (!file) {
        Log::Error("The language " + std::string(language) + " cannot be read: " + file.error());
        return;
    }
    db = std::move(file).value();
    loaded = language;
}

void GameLanguage::Start()
{
    l = this;
    // This object may sit below a parent, so the whole tree is kept from its root.
    scenes().DontDestroyOnLoad(transform().root().gameObject());
    Preferences& stored = scenes().services().Get<Preferences>();
    if (!stored.HasKey(LanguagePreference)) {
        // Stores the default so that the key exists from the first run on.
        stored.SetString(LanguagePreference, systemLanguage);
    }
    std::string wanted = stored.GetString(LanguagePreference);
    if (wanted == systemLanguage) {
        wanted = DeviceLanguage();
    }
    // Tried in order: a wanted "German" that isn't in languages gives way to "English", and if
    // that isn't listed either, nothing is loaded. The match is exact, letter case included.
    for (const std::string_view language : {std::string_view(wanted), fallbackLanguage}) {
        if (std::find(languages.begin(), languages.end(), language) != languages.end()) {
            LoadLanguage(language);
            return;
        }
    }
}

} // namespace facility
