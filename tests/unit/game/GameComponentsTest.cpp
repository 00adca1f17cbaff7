/*
 * Compares what the component registration functions put into a registry with the headers on disk
 * and with the game's full registration. The table of subsystem lists drives both tests, so a new
 * subsystem needs an entry there to be covered.
 */
#include "game/GameComponents.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/scene/ComponentRegistry.hpp"
#include "game/content/ContentComponents.hpp"
#include "game/entities/EntityComponents.hpp"
#include "game/events/EventComponents.hpp"
#include "game/facility/FacilityComponents.hpp"
#include "game/gameflow/GameflowComponents.hpp"
#include "game/machinery/MachineryComponents.hpp"
#include "game/player/PlayerComponents.hpp"

namespace facility {
namespace {

// Falls back to the working directory, so without the variable the tests must run from the source
// root.
std::filesystem::path SourceFolder()
{
    const char* folder = std::getenv("FACILITY_SOURCE_DIR");
    return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::current_path();
}

struct SubsystemList {
    const char* folder;
    Status (*registerTypes)(ComponentRegistry&);
};

// Each folder name is used as a path part below game/, so it must match the directory's spelling.
const SubsystemList subsystemLists[] = {
    {"content", RegisterContentComponents},   {"gameflow", RegisterGameflowComponents},
    {"facility", RegisterFacilityComponents}, {"machinery", RegisterMachineryComponents},
    {"player", RegisterPlayerComponents},     {"entities", RegisterEntityComponents},
    {"events", RegisterEventComponents},
};

// A type is registered by the list of the folder that holds its class, so a reader finds the registration
// beside the code.
TEST(Game_Components, EachSubsystemListRegistersOnlyTheTypesOfItsOwnFolder)
{
    for (const SubsystemList& list : subsystemLists) {
        // A fresh registry per list keeps names from one folder from being checked against
        // another.
        ComponentRegistry registry;
        ASSERT_TRUE(list.registerTypes(registry)) << list.folder;
        for (const std::string& name : registry.Names()) {
            // The registered name must equal the header's file name: a type Door from facility
            // needs game/facility/Door.hpp.
            const std::filesystem::path header = SourceFolder() / "game" / list.folder / (name + ".hpp");
            EXPECT_TRUE(std::filesystem::exists(header))
                << name << " is registered from " << list.folder << "/ but its class is not there";
        }
    }
}

TEST(Game_Components, TheGameRegistersEverySubsystemListAndNothingElse)
{
    std::set<std::string> fromLists;
    for (const SubsystemList& list : subsystemLists) {
        ComponentRegistry registry;
        ASSERT_TRUE(list.registerTypes(registry)) << list.folder;
        for (const std::string& name : registry.Names()) {
            fromLists.insert(name);
        }
    }
    ComponentRegistry game;
    ASSERT_TRUE(RegisterGameComponents(game));
    const std::vector<std::string> names = game.Names();
    // Both sides are sets, so order is ignored, while a name missing on either side fails.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), fromLists);
}

} // namespace
} // namespace facility
