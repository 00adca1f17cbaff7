#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/services/anim/AnimationClip.hpp"
#include "engine/services/anim/AnimatorController.hpp"

namespace facility {

// The animation clips and animator controllers of the game, by name. It owns them; components find them here
// and keep handles. Built-in ones come from "animations/*.json" in the data folder (the format is in
// docs/content-format.md).
class AnimationLibrary {
public:
    static constexpr std::uintmax_t maximumFileBytes = 4U * 1024U * 1024U;
    static constexpr std::size_t maximumKeys = 4096;

    // Every "*.json" below "animations" in `dataFolder`, in name order; controllers may name clips of any file.
    std::vector<ContentProblem> LoadFolder(const std::filesystem::path& dataFolder);
    // One file's text; its controllers may name clips loaded before. `file` only labels the problems.
    std::vector<ContentProblem> LoadText(std::string_view text, const std::string& file);

    // Replaces a clip or controller of the same name.
    AnimationClip& Add(std::unique_ptr<AnimationClip> clip);
    AnimatorController& Add(std::unique_ptr<AnimatorController> controller);

    [[nodiscard]] AnimationClip* FindClip(std::string_view name) const;
    [[nodiscard]] AnimatorController* FindController(std::string_view name) const;
    // Sorted by name.
    [[nodiscard]] std::vector<const AnimationClip*> Clips() const;
    [[nodiscard]] int clipCount() const { return static_cast<int>(clips.size()); }
    [[nodiscard]] int controllerCount() const { return static_cast<int>(controllers.size()); }

private:
    void Parse(std::string_view text, const std::string& file, std::vector<std::pair<std::string, Json>>& pending,
               std::vector<ContentProblem>& problems);
    void ResolveControllers(const std::vector<std::pair<std::string, Json>>& pending,
                            std::vector<ContentProblem>& problems);

    std::map<std::string, std::unique_ptr<AnimationClip>, std::less<>> clips;
    std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> controllers;
};

} // namespace facility
