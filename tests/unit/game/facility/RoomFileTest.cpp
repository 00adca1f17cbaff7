// What the custom room reader takes from a file and where it stops on a broken one.
#include "game/facility/RoomFile.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RoomFileWriter.hpp"

namespace facility {
namespace {

using test::RoomFileWriter;

// Four corners, so the valid vertex indices are 0 to 3. The index and normal tests below depend on
// that count.
const std::vector<Vector3> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};

// A floor, a crate the scripts know as "crate1", and a trigger that runs a timer.
RoomFileWriter SmallRoom()
{
    RoomFileWriter room;
    room.meshes.push_back(RoomFileWriter::Mesh("floor", square, {0, 1, 2, 0, 2, 3}));
    // "OBJ" makes the mesh take its object name from its id, here "crate1", instead of from its
    // position in the file.
    RoomFile::Mesh crate = RoomFileWriter::Mesh("OBJ", square, {0, 1, 2}, "crate.jpg");
    crate.id = "crate1";
    crate.parameters = {"true"};
    crate.position = {2, 0, 3};
    room.meshes.push_back(crate);
    // The first parameter holds the id of the timer below, and it is also what the trigger's
    // object name is built from.
    room.entities.push_back({{1, 0, 1}, {0, 90, 0}, {2, 2, 2}, "Trigger", "t1", {"timer1", "", ""}});
    room.entities.push_back({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, "TIMERTOOL", "timer1", {"blink", "1500"}});
    return room;
}

TEST(Room_File, AWholeFileGivesItsMeshesAndEntitiesInOrder)
{
    const RoomFile room = RoomFile::Read(SmallRoom().Bytes());
    ASSERT_FALSE(room.error) << room.error->reason;
    EXPECT_EQ(room.magic, "RT");
    EXPECT_EQ(room.version, 1U);
    ASSERT_EQ(room.meshes.size(), 2U);
    EXPECT_EQ(room.meshes[0].indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(room.meshes[1].position, Vector3(2, 0, 3));
    // The second argument is the position of the mesh in the file, used in the name when the mesh
    // is not an "OBJ".
    EXPECT_EQ(RoomFile::MeshObjectName(room.meshes[0], 0), "ROOMMESH0");
    EXPECT_EQ(RoomFile::MeshObjectName(room.meshes[1], 1), "crate1") << "an \"OBJ\" mesh is named by its id";
    ASSERT_EQ(room.entities.size(), 2U);
    EXPECT_EQ(room.entities[0].rotation, Vector3(0, 90, 0));
    // Both names take the first parameter rather than the entity's own id: "timer1" for the
    // trigger and "blink" for the timer.
    EXPECT_EQ(RoomFile::EntityObjectName(room.entities[0]), "Trigger(timer1)");
    EXPECT_EQ(RoomFile::EntityObjectName(room.entities[1]), "Tool(blink)");
}

// Reading stops at the first fault but keeps the meshes completed before it. Faults in the second
// mesh leave 1, while a cut in the entities, which follow the meshes, leaves 2.
TEST(Room_File, ABrokenFileStopsAtItsFaultWithWhatCameBefore)
{
    struct Case {
        const char* name;
        RoomFileWriter room;
        // Number of bytes dropped from the end of the written file; 0 leaves it whole.
        std::size_t cut;
        const char* reason; // part of the reason
        std::size_t meshes;
    };
    RoomFileWriter outOfRange = SmallRoom();
    // With 4 vertices the highest valid index is 3, so 4 is the smallest value that fails.
    outOfRange.meshes[1].indices = {0, 1, 4};
    RoomFileWriter notTriangles = SmallRoom();
    notTriangles.meshes[1].indices = {0, 1};
    // The written count agrees with the two indices, so the multiple of 3 is the rule that fails
    // and not a mismatch in length.
    notTriangles.meshes[1].indexCount = 2;
    RoomFileWriter tooMany = SmallRoom();
    // Only the stated count grows, while the data stays at four vertices. The reader has to
    // compare the count with the bytes that remain.
    tooMany.meshes[1].vertexCount = 100000000;
    Case cases[] = {
        {"a file cut inside its last entity", SmallRoom(), 3, "", 2},
        {"an index out of range", outOfRange, 0, "is not below the vertex count 4", 1},
        {"an index count that is not a multiple of 3", notTriangles, 0, "is not a multiple of 3", 1},
        {"a count larger than the file", tooMany, 0, "do not fit", 1},
    };
    for (Case& c : cases) {
        const RoomFile room = RoomFile::Read(c.room.Bytes(c.cut));
        ASSERT_TRUE(room.error) << c.name;
        EXPECT_NE(room.error->reason.find(c.reason), std::string::npos) << c.name << ": " << room.error->reason;
        EXPECT_EQ(room.meshes.size(), c.meshes) << c.name;
        EXPECT_GT(room.error->offset, 0U) << c.name;
    }
}

TEST(Room_File, WhatTheReaderLetsThroughAndWhatItLeavesOut)
{
    RoomFileWriter badMagic;
    // Another magic ends the reading early without an error, which is why the version stays unset.
    badMagic.magic = "XX";
    const RoomFile empty = RoomFile::Read(badMagic.Bytes());
    EXPECT_FALSE(empty.error) << "another magic holds nothing more, and is no fault";
    EXPECT_TRUE(empty.meshes.empty());
    EXPECT_FALSE(empty.version);

    RoomFileWriter uneven = SmallRoom();
    // Normals have to match the vertices one to one. With 1 for 4 the whole list is dropped, the
    // mesh is kept, and a note records it.
    uneven.meshes[0].normals = {{0, 1, 0}};
    uneven.meshes[0].normalCount = 1;
    const RoomFile room = RoomFile::Read(uneven.Bytes());
    ASSERT_FALSE(room.error) << room.error->reason;
    EXPECT_TRUE(room.meshes[0].normals.empty());
    EXPECT_EQ(room.notes, std::vector<std::string>{"mesh 0: 1 normals for 4 vertices are left out"});

    RoomFileWriter unknown = SmallRoom();
    // The entity is still read and kept in the list. It merely has no object name, which tells the
    // caller that the type is unknown.
    unknown.entities.push_back({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, "TRANSPARENTWALL", "w", {}});
    const RoomFile withWall = RoomFile::Read(unknown.Bytes());
    ASSERT_FALSE(withWall.error) << "an unknown type is the builder's to skip";
    EXPECT_EQ(RoomFile::EntityObjectName(withWall.entities.back()), std::nullopt);
}

// Folders are cut off at either kind of slash, so a path with backslashes gives the same result on
// every platform.
TEST(Room_File, TheRoomIsNamedAfterItsFileWithEveryRtRemoved)
{
    EXPECT_EQ(RoomFile::RoomName("/data/rooms/lab.rt"), "lab");
    EXPECT_EQ(RoomFile::RoomName("/data/rooms/lab.rt.rt"), "lab");
    EXPECT_EQ(RoomFile::RoomName("C:\\rooms\\cell.rt"), "cell");
}

} // namespace
} // namespace facility
