/*
 * Covers three parts of content loading: finding a clip in a list by part of its name or by the
 * whole name, turning one file's percentage into a position on the overall bar, and showing the
 * state of loading in a text. The searches and the bar are static functions that run without an
 * engine. The status text needs a headless engine, a LoadFiles set as the shared instance, and a
 * frame after each change.
 */
#include "game/content/LoadFiles.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/audio/NullAudioService.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/LF_UIText.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// Clips named as a content pack names them, with their file extension.
class Content_LoadFiles : public testing::Test {
protected:
    // The clips vector owns the AudioClip made here. The returned handle does not keep it alive,
    // so taking the clip out of the vector leaves the handle empty.
    Handle<AudioClip> Clip(const std::string& name)
    {
        auto id = audio.CreateClip(name, PcmClip{1, 22050, std::vector<std::int16_t>(100)});
        clips.push_back(std::make_unique<AudioClip>(audio, *id, *audio.ClipInfo(*id)));
        return clips.back().get();
    }

    // Declared before the clips, so that they are destroyed while the service they refer to still
    // exists.
    NullAudioService audio;
    std::vector<std::unique_ptr<AudioClip>> clips;
};

TEST_F(Content_LoadFiles, GetClipTakesTheFirstClipContainingTheTextAndGetClpTheWholeName)
{
    Handle<AudioClip> removed = Clip("Horror1.mp3");
    // Destroys the clip behind "removed". The searches have to step over that dead handle just as
    // over the empty one next to it.
    clips.pop_back();
    const std::vector<Handle<AudioClip>> horror = {
        removed, {}, Clip("Horror1.mp3"), Clip("Horror10.mp3"), Clip("Horror8.mp3"), Clip("Horror8"),
    };
    struct Case {
        const char* name;
        bool wholeName;
        const char* text;
        const char* found; // null: none
    };
    // "Horror1" is part of both "Horror1.mp3" and "Horror10.mp3", and the earlier entry wins.
    // "Horror8" as a part stops at "Horror8.mp3", but as a whole name it passes that one and finds
    // the last entry.
    const Case cases[] = {
        {"part: the list order breaks the tie", false, "Horror1", "Horror1.mp3"},
        {"part: a pack clip keeps its extension", false, "Horror8", "Horror8.mp3"},
        {"part: letter case counts", false, "horror8", nullptr},
        {"whole: a pack clip's name has its extension", true, "Horror8.mp3", "Horror8.mp3"},
        {"whole: only the built-in name matches", true, "Horror8", "Horror8"},
        {"whole: part of a name is no match", true, "Horror", nullptr},
    };
    for (const Case& c : cases) {
        const Handle<AudioClip> clip =
            c.wholeName ? LoadFiles::GetClp(horror, c.text) : LoadFiles::GetClip(horror, c.text);
        if (c.found == nullptr) {
            EXPECT_FALSE(clip) << c.name;
        } else {
            ASSERT_TRUE(clip) << c.name;
            EXPECT_EQ(clip->name(), c.found) << c.name;
        }
    }
    EXPECT_FALSE(LoadFiles::GetClip({{}, removed}, "Horror")) << "a list of empty entries has no clip";
}

TEST_F(Content_LoadFiles, TheOverallBarSharesTheWayAmongTheQueuedFiles)
{
    struct Case {
        const char* name;
        int queued;
        // Includes the file now loading: the first of three files has 3 remaining, the last has 1.
        std::size_t remaining;
        float percent;
        float overall;
    };
    // With several files the values follow (finished files * 100 + percent) / queued: for 2
    // queued, 1 remaining and 40 percent that is (100 + 40) / 2 = 70. A single file uses only the
    // upper half of the bar, from 50 to 100.
    const Case cases[] = {
        {"one file starts half way", 1, 1, 0.0F, 50.0F},
        {"one file ends at the end", 1, 1, 100.0F, 100.0F},
        {"the first of two runs to half", 2, 2, 100.0F, 50.0F},
        {"the second of two runs from half", 2, 1, 40.0F, 70.0F},
        {"the first of three runs to a third", 3, 3, 60.0F, 20.0F},
        {"the last of three runs from two thirds", 3, 1, 0.0F, 200.0F / 3.0F},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(LoadFiles::OverallProgress(c.queued, c.remaining, c.percent), c.overall) << c.name;
    }
}

TEST_F(Content_LoadFiles, TheStatusLineNamesTheDownloadOrSaysResourcesAreLoading)
{
    test::HeadlessEngine headless;
    auto& registry = headless.scenes().CreateObject("LoadFiles").AddComponent<LoadFiles>();
    // The status line below is given only its text, not the loader, so the shared instance must be
    // set before the first step.
    LoadFiles::instance = registry;
    GameObject& line = headless.scenes().CreateObject("LF_UIText");
    auto& shown = line.AddComponent<ui::Text>();
    line.AddComponent<LF_UIText>().text = shown;
    headless.Step();
    EXPECT_EQ(shown.text, "Loading Resources\nPlease Wait");
    // Changed after the first frame, so the next one has to refresh the text instead of keeping
    // the general message.
    registry.downloading = "sfx";
    headless.Step();
    EXPECT_EQ(shown.text, "Downloading\n'sfx'");
}

} // namespace
} // namespace facility
