#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/content/LanguageFile.hpp"

namespace facility {

// The localisation service: the texts of the chosen language by key. The language comes from the stored
// preference "language" ("system": the device's language); a language without a file falls back to
// "English". Kept across scene loads.
class GameLanguage final : public Behaviour {
    FACILITY_COMPONENT(GameLanguage)

    // The service in use: the one that started last.
    static Handle<GameLanguage> l;

    // The languages shipped, each the name of a file "<name>.txt" in the built-in languages folder. "English"
    // must be one of them.
    std::vector<std::string> languages;

    void VisitFields(FieldVisitor& fields) override;

    // The text of the key in the loaded language; a key the language lacks gives the key itself, and is logged
    // once.
    [[nodiscard]] std::string operator[](std::string_view key);

    // Replaces the texts with those of the named language's file.
    void LoadLanguage(std::string_view language);
    // The language whose texts are loaded; empty when none is.
    [[nodiscard]] const std::string& loadedLanguage() const { return loaded; }

protected:
    void Start() override;

private:
    LanguageFile db;
    std::string loaded;
};

} // namespace facility
