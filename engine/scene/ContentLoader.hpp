#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace facility {

class ComponentRegistry;
class GameObject;
class SceneManager;

// One thing wrong with a data file, with where it is.
struct ContentProblem {
    std::string file;
    std::string objectPath; // "Door/Hinge"; empty for the file as a whole
    std::string field;      // "DoorScript.locked"; empty when not about a field
    std::string message;

    // "file: object path: field: message", leaving out the parts that are empty.
    [[nodiscard]] std::string Describe() const;
};

// Reads object templates and scenes from JSON files (the format is in docs/content-format.md). Templates become
// templates of the SceneManager; scenes are registered with it by name and rebuilt from their description on
// every load. The registry must outlive the scene manager, since scene loads use it.
class ContentLoader {
public:
    static constexpr std::uintmax_t maximumFileBytes = 16U * 1024U * 1024U;
    static constexpr int maximumDepth = 64;
    // Objects one file builds, counting those of the templates it copies.
    static constexpr std::size_t maximumObjects = 65536;

    ContentLoader(SceneManager& scenes, const ComponentRegistry& components);

    // Every "*.json" below "templates" and "scenes" in `dataFolder`, in name order, then CheckTemplateNames. A
    // template that copies another ("template" on one of its objects) is built after the one it copies.
    // Names are file names without ".json". What is skipped is a problem too: a link to nothing, and anything
    // named "*.json" that is not a file. JSON is read under the core wrapper's caps, and a number that a float
    // cannot hold (1e39 and beyond) is refused rather than read as infinity.
    std::vector<ContentProblem> LoadFolder(const std::filesystem::path& dataFolder);
    std::vector<ContentProblem> LoadTemplate(const std::filesystem::path& file);
    std::vector<ContentProblem> LoadScene(const std::filesystem::path& file);
    // The same from text; `file` only labels the problems.
    std::vector<ContentProblem> LoadTemplateText(const std::string& name, std::string_view text,
                                                 const std::string& file);
    std::vector<ContentProblem> LoadSceneText(const std::string& name, std::string_view text, const std::string& file);
    // Fields of everything loaded so far that name a template which does not exist.
    [[nodiscard]] std::vector<ContentProblem> CheckTemplateNames() const;

    [[nodiscard]] int templateCount() const { return templatesLoaded; }
    [[nodiscard]] int sceneCount() const { return scenesLoaded; }

private:
    struct NamedTemplate {
        std::string name;
        ContentProblem where;
    };

    struct WaitingTemplate {
        std::string file;
        std::string text;
    };

    // The template that an object being built copies: built now when its file is still waiting; null, with the
    // reason, when there is none or when it is being built itself.
    GameObject* NestedTemplate(const std::string& name, std::string& why, std::vector<ContentProblem>& problems);

    SceneManager& scenes;
    const ComponentRegistry& registry;
    std::map<std::string, WaitingTemplate, std::less<>> waiting; // read by LoadFolder, not built yet
    std::set<std::string, std::less<>> building;
    std::vector<NamedTemplate> templateNames;
    int templatesLoaded = 0;
    int scenesLoaded = 0;
};

} // namespace facility
