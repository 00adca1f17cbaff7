/*
 * Walks the sound slots of a default-built GameModSounds with a visitor that records each slot
 * name and whether it came as a single clip or as a list, then compares the record with the
 * SoundSlots table position by position.
 */
#include "game/content/GameModSounds.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/SoundSlots.hpp"

namespace facility {
namespace {

TEST(Content_GameModSounds, HoldsEverySlotOfTheTableInOrderWithItsKind)
{
    struct Names final : GameModSounds::Visitor {
        void Clip(std::string_view slot, Handle<AudioClip>& /*clip*/) override
        {
            visited.push_back({slot, SoundSlotKind::Clip});
        }
        void List(std::string_view slot, std::vector<Handle<AudioClip>>& /*clips*/) override
        {
            visited.push_back({slot, SoundSlotKind::List});
        }
        std::vector<std::pair<std::string_view, SoundSlotKind>> visited;
    } names;
    GameModSounds sounds;
    sounds.Visit(names);
    const auto table = SoundSlots();
    // Ends the test on a size mismatch, since the loop below indexes both sequences by the table's
    // length.
    ASSERT_EQ(names.visited.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(names.visited[i].first, table[i].name) << i;
        EXPECT_EQ(names.visited[i].second, table[i].kind) << table[i].name;
    }
}

} // namespace
} // namespace facility
