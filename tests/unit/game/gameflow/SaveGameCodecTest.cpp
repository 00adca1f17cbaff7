/*
 * Checks the saved-game codec in both directions, in its binary form and its JSON form. Records go
 * through WriteLevelSaveable and ReadLevelSaveable, or through an nrbf::Object tree made by
 * ToRecord, which a test can edit before nrbf::Write turns it into bytes the regular writer would
 * not produce. Reading has two routes, a streamed pass and a checked stream, and several tests
 * hold the two to the same record and the same limits. Edits to the tree address members by index,
 * so they depend on the member order of ToRecord.
 */
#include "game/gameflow/SaveGameCodec.hpp"

#include <gtest/gtest.h>

#include <random>

#include "engine/core/Log.hpp"
#include "engine/core/nrbf/Reader.hpp"
#include "engine/core/nrbf/Stream.hpp"
#include "engine/core/nrbf/StreamedReader.hpp"
#include "engine/core/nrbf/TypedReader.hpp"
#include "engine/core/nrbf/Writer.hpp"
#include "game/gameflow/SaveGameJson.hpp"
#include "tests/support/SaveGameLines.hpp"

namespace facility {
namespace {

// The reference files were written by the runtime's own binary formatter (tests/interop/SaveInterop.cs); each
// .txt beside them is that runtime's reading of its own file.
const char* const referenceFiles[] = {"sample", "template", "edge"};

// The extension is passed with its dot, so "sample" and ".sav" give reference-sample.sav.
std::string Fixture(const std::string& name, const char* extension)
{
    return test::SourcePath("tests/fixtures/saves/reference-" + name + extension);
}

// A gtest ASSERT cannot be used in a function that returns a value, so a failed read is noted with
// EXPECT and an empty record is handed back. The calling test then goes on and may report further
// mismatches that stem from this one.
LevelSaveable ReferenceSample()
{
    Result<LevelSaveable> record = ReadLevelSaveable(test::ReadBytes(Fixture("sample", ".sav")));
    EXPECT_TRUE(record.ok()) << record.error();
    return record.ok() ? *record : LevelSaveable{};
}

TEST(SaveGame_Codec, ReadsTheReferenceFormattersFilesWithItsValues)
{
    for (const char* name : referenceFiles) {
        SCOPED_TRACE(name);
        const Result<LevelSaveable> record = ReadLevelSaveable(test::ReadBytes(Fixture(name, ".sav")));
        ASSERT_TRUE(record.ok()) << record.error();
        // Both sides are compared as text lines, so a mismatch shows the member and the value
        // instead of two unequal records.
        EXPECT_EQ(test::SaveGameLines::Of(*record), test::ReadLines(Fixture(name, ".txt")));
    }
}

TEST(SaveGame_Codec, RoundTripsAFullSaveAndATemplate)
{
    SaveableLevelObject room;
    room.id = "room1start";
    room.RoomID = "";
    room.posX = 20.5F;
    room.rotW = 1;
    room.roomShape = 1;
    // The second record is shaped like a template: one room and two editor cells, with everything
    // else left at its defaults. Together with the sample it covers both a full and a mostly empty
    // record.
    LevelSaveable templateShape;
    templateShape.ots_list = {room};
    templateShape.MapEditor_RoomData = {{20.5F, -41}, {0, 0}};
    for (const LevelSaveable& record : {ReferenceSample(), templateShape}) {
        const Result<std::vector<std::uint8_t>> bytes = WriteLevelSaveable(record);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        const Result<LevelSaveable> back = ReadLevelSaveable(*bytes);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(*back, record);
    }
}

// The writer goes straight from the record to bytes; they must be exactly those of the record's tree, which
// the reference formatter's own files pin down.
TEST(SaveGame_Codec, WritesTheSameBytesAsTheRecordTree)
{
    LevelSaveable nulls;
    // emplace makes a list that is present but empty, which must be written differently from the
    // absent list of a default record.
    nulls.ots_list.emplace();
    nulls.achievements = std::vector<std::string>{"106", "", "console", "049", "096"};
    // The clipboard has a lone null followed later by two nulls in a row. NRBF has separate
    // records for a single null and for a run of them, so both forms have to match the tree's
    // bytes.
    SaveableCellData clipboard;
    clipboard.clipboardItems =
        std::vector<std::optional<std::string>>{std::nullopt, "key1", std::nullopt, std::nullopt, "radio"};
    nulls.items = std::vector<SaveableCellData>(9, clipboard);
    nulls.ntf_announc = std::vector<bool>{true, false, true};
    nulls.VYR1025states.emplace();
    // The default record covers absent members, the hand-made one covers empty lists and nulls,
    // and the reference files add realistic content.
    std::vector<LevelSaveable> records = {LevelSaveable{}, nulls};
    for (const char* name : referenceFiles) {
        records.push_back(ReadLevelSaveable(test::ReadBytes(Fixture(name, ".sav"))).value());
    }
    for (const LevelSaveable& record : records) {
        EXPECT_EQ(WriteLevelSaveable(record).value(), nrbf::Write(ToRecord(record), GameLibraryName).value());
    }
}

// Reads by way of the checked stream alone, bypassing the streamed pass that ReadLevelSaveable may
// take. That makes its result an independent yardstick for the other two readers. A failed parse
// is noted and yields an empty record.
LevelSaveable CheckedRead(std::span<const std::uint8_t> bytes, const nrbf::Limits& limits = {})
{
    const Result<nrbf::Stream> stream = nrbf::Stream::Parse(bytes, limits);
    EXPECT_TRUE(stream.ok()) << stream.error();
    return stream.ok() ? nrbf::TypedReader(*stream).Run<LevelSaveable>().value() : LevelSaveable{};
}

// Member 5 of the root is ots_list, and the first member of a list object is its backing array.
// Emptying slot 1 leaves the list's stored count as it was, so the null lies within the counted
// entries. The record needs at least two level objects.
std::vector<std::uint8_t> WithNullLevelObject(const LevelSaveable& record)
{
    nrbf::Object root = ToRecord(record);
    auto& list = std::get<nrbf::Object>(root.members[5].value.data);
    std::get<nrbf::Array>(list.members[0].value.data).elements[1] = {};
    return nrbf::Write(root, GameLibraryName).value();
}

// Swapping the first member with ots_list keeps every name and value but changes the layout, which
// is enough to make the streamed pass decline the bytes.
std::vector<std::uint8_t> WithMembersReordered(const LevelSaveable& record)
{
    nrbf::Object root = ToRecord(record);
    std::swap(root.members[0], root.members[5]);
    return nrbf::Write(root, GameLibraryName).value();
}

// Our own files and the reference formatter's are read in one pass straight into the record; a layout that pass
// does not take is read through the checked stream. Either way the record is the checked stream's.
TEST(SaveGame_Codec, ReadsItsOwnAndTheFormattersFilesInOnePassToTheCheckedRecord)
{
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        bool onePass;
    };
    const LevelSaveable sample = ReferenceSample();
    std::vector<Case> cases;
    for (const char* name : referenceFiles) {
        cases.push_back({std::string("the formatter's ") + name, test::ReadBytes(Fixture(name, ".sav")), true});
    }
    cases.push_back({"our sample", WriteLevelSaveable(sample).value(), true});
    cases.push_back({"our empty record", WriteLevelSaveable(LevelSaveable{}).value(), true});
    cases.push_back({"a null level object", WithNullLevelObject(sample), false});
    cases.push_back({"members in another order", WithMembersReordered(sample), false});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LevelSaveable streamed;
        // Run answers whether the pass took the layout. When it returns false, the contents of
        // streamed are not examined, since the record then has to come from the checked stream.
        EXPECT_EQ(nrbf::StreamedReader(test.bytes, {}).Run(streamed), test.onePass);
        const LevelSaveable checked = CheckedRead(test.bytes);
        if (test.onePass) {
            EXPECT_EQ(streamed, checked);
        }
        // Holds for both kinds of case: callers of ReadLevelSaveable cannot tell which route was
        // used.
        EXPECT_EQ(ReadLevelSaveable(test.bytes).value(), checked);
    }
}

// The one pass keeps every bound of the checked stream: what those refuse it leaves to them, which say why.
TEST(SaveGame_Codec, TheOnePassReaderKeepsTheReadersBounds)
{
    struct Case {
        const char* name;
        nrbf::Limits limits;
        const char* error;
    };
    // Each case tightens one kind of bound and leaves the others at their defaults, so the
    // expected message can come from that bound alone. The memory case sets two fields, because a
    // minimum above zero could lift the budget of 1 per byte.
    const Case cases[] = {
        {"nesting", {.maxDepth = 3}, "nest deeper than 3"},
        {"text", {.maxTextBytes = 100}, "strings hold more than 100 bytes"},
        {"array slots", {.maxArraySlots = 20}, "arrays hold more than 20 slots"},
        {"memory", {.memoryPerByte = 1, .minimumMemory = 0}, "bytes of memory"},
        {"size", {.maxBytes = 1000}, "larger than 1000"},
    };
    const std::vector<std::uint8_t> bytes = WriteLevelSaveable(ReferenceSample()).value();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LevelSaveable streamed;
        EXPECT_FALSE(nrbf::StreamedReader(bytes, test.limits).Run(streamed));
        const Result<LevelSaveable> read = ReadLevelSaveable(bytes, test.limits);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(test.error), std::string::npos) << read.error();
    }
}

// The reader's memory budget refuses streams that describe far more than their bytes; a long real save, with
// the short texts that make its records small, is well inside it.
TEST(SaveGame_Codec, ALongSaveReadsWithinTheReadersMemoryBudget)
{
    LevelSaveable record = ReferenceSample();
    SaveableLevelObject item = record.ots_list->at(0);
    // A three-letter id and room ids of one to three digits keep each record small in bytes, which
    // is the hard case for a budget that grows with the size of the stream. The room ids repeat
    // every 101 entries: entry 100 gets "100" and entry 101 gets "0" again.
    item.id = "nav";
    record.ots_list->assign(5000, item);
    for (std::size_t i = 0; i < record.ots_list->size(); ++i) {
        (*record.ots_list)[i].RoomID = std::to_string(i % 101);
    }
    const std::vector<std::uint8_t> bytes = WriteLevelSaveable(record).value();
    const Result<LevelSaveable> back = ReadLevelSaveable(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, record);
}

TEST(SaveGame_Codec, EveryTruncationOfAFullSaveIsAnError)
{
    const std::vector<std::uint8_t> bytes = WriteLevelSaveable(ReferenceSample()).value();
    // Runs over each proper prefix, from no bytes at all to one byte short of the whole. Even the
    // last cut must fail, because an NRBF stream closes with an end record. ASSERT stops at the
    // first bad length instead of reporting thousands.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const Result<LevelSaveable> record = ReadLevelSaveable(std::span(bytes.data(), length));
        ASSERT_FALSE(record.ok()) << "a copy cut at byte " << length << " was read";
        ASSERT_FALSE(record.error().empty());
    }
}

TEST(SaveGame_Codec, FlippedBytesNeverCrashTheReader)
{
    const std::vector<std::uint8_t> original = test::ReadBytes(Fixture("sample", ".sav"));
    // The fixed seed repeats the same damage on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(2024);
    std::uniform_int_distribution<std::size_t> offset(0, original.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = original;
        // Between one and four bytes are overwritten: round 0 changes one, round 3 changes four
        // and round 4 starts again at one. A draw may hit an offset twice or write the value
        // already there.
        for (int flip = 0; flip < 1 + round % 4; ++flip) {
            bytes[offset(random)] = static_cast<std::uint8_t>(byte(random));
        }
        const Result<LevelSaveable> record = ReadLevelSaveable(bytes);
        // A changed byte can land in plain data and leave a readable file, so success is accepted.
        // What is required is that a refusal says why.
        if (!record.ok()) {
            EXPECT_FALSE(record.error().empty());
        }
    }
}

// Another writer of the same classes may order, add or drop members; the reader goes by name.
TEST(SaveGame_Codec, FindsMembersByNameIgnoresExtrasAndRefusesMissingOnes)
{
    nrbf::Object root = ToRecord(ReferenceSample());
    std::swap(root.members[0], root.members[5]);
    // The extra member goes at the end, and the record is written under a foreign library name as
    // well. Neither may keep the known members from being read.
    root.members.push_back({"addedLater", {}, {std::int32_t{9}}});
    Result<LevelSaveable> read = ReadLevelSaveable(nrbf::Write(root, "Other, Version=9.9.9.9").value());
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, ReferenceSample());

    // Index 10 is vyr008_closed. The earlier swap touched indexes 0 and 5 and the extra member was
    // appended, so this position is still the one ToRecord gave it.
    root.members.erase(root.members.begin() + 10);
    read = ReadLevelSaveable(nrbf::Write(root, GameLibraryName).value());
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("vyr008_closed"), std::string::npos) << read.error();
}

// The runtime's own writer stores a list's null entry as a null slot and reads it back as null; the game skips it.
TEST(SaveGame_Codec, SkipsANullEntryOfAListWithALogLine)
{
    // The member field is the index of the list in the root object. The count functions are
    // lambdas without captures, which is what lets them convert to plain function pointers.
    struct Case {
        const char* name;
        std::size_t member;
        std::size_t (*count)(const LevelSaveable& record);
        const char* line;
    };
    const Case cases[] = {
        {"a null level object", 5, [](const LevelSaveable& record) { return record.ots_list->size(); },
         "The saved game's list 'ots_list' holds a null entry at 1; it is skipped"},
        {"a null achievement", 3, [](const LevelSaveable& record) { return record.achievements->size(); },
         "The saved game's list 'achievements' holds a null entry at 1; it is skipped"},
    };
    const LevelSaveable sample = ReferenceSample();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        nrbf::Object root = ToRecord(sample);
        auto& list = std::get<nrbf::Object>(root.members[test.member].value.data);
        std::get<nrbf::Array>(list.members[0].value.data).elements[1] = {};
        // The capture has to exist before the read, as the warning is logged while the record is
        // being built.
        ScopedLogCapture log;
        const Result<LevelSaveable> read = ReadLevelSaveable(nrbf::Write(root, GameLibraryName).value());
        ASSERT_TRUE(read.ok()) << read.error();
        // The array keeps its length in the file; the entry disappears from the record that is
        // read, so its list is one shorter than the sample's.
        EXPECT_EQ(test.count(*read), test.count(sample) - 1);
        EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, test.line));
    }
    // Builds the null level object case once more to look at the neighbours of the gap: entry 0
    // stays in place and the former entry 2 becomes entry 1. The sample therefore needs at least
    // three level objects.
    const LevelSaveable skipped = [&] {
        nrbf::Object root = ToRecord(sample);
        auto& list = std::get<nrbf::Object>(root.members[5].value.data);
        std::get<nrbf::Array>(list.members[0].value.data).elements[1] = {};
        return ReadLevelSaveable(nrbf::Write(root, GameLibraryName).value()).value();
    }();
    EXPECT_EQ(skipped.ots_list->at(0), sample.ots_list->at(0));
    EXPECT_EQ(skipped.ots_list->at(1), sample.ots_list->at(2)) << "the entries after the null one move up";
}

TEST(SaveGame_Codec, RefusesRecordsOfTheWrongShape)
{
    struct Case {
        const char* name;
        // Changes the tree before it is written, so the bytes form a proper stream and the refusal
        // comes from the record's shape.
        void (*change)(nrbf::Object& root);
        const char* error;
    };
    // Where a type is changed, the declared type and the value change together so that the stream
    // agrees with itself. The list count of 9 is more than the sample's backing array holds. The
    // foreign element class "NTF_saved" begins with the right name "NTF_save", so a check of the
    // prefix alone would let it through.
    const Case cases[] = {
        {"another root class", [](nrbf::Object& root) { root.className = "SaveLoad+Other"; }, "SaveLoad+Other"},
        {"a member of another type",
         [](nrbf::Object& root) {
             root.members[0].type.primitive = nrbf::PrimitiveType::Single;
             root.members[0].value.data = 8.0F;
         },
         "wrong type"},
        {"a count beyond the backing array",
         [](nrbf::Object& root) {
             auto& list = std::get<nrbf::Object>(root.members[5].value.data);
             list.members[1].value.data = std::int32_t{9};
         },
         "claims 9"},
        {"a list of another element class",
         [](nrbf::Object& root) {
             auto& list = std::get<nrbf::Object>(root.members[44].value.data);
             list.className = "System.Collections.Generic.List`1[[NTF_saved, Facility]]";
             root.members[44].type.className = list.className;
         },
         "not a list of NTF_save"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        nrbf::Object root = ToRecord(ReferenceSample());
        test.change(root);
        const Result<LevelSaveable> read = ReadLevelSaveable(nrbf::Write(root, GameLibraryName).value());
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(test.error), std::string::npos) << read.error();
    }
}

TEST(SaveGame_Json, RoundTripsEveryReferenceFile)
{
    for (const char* name : referenceFiles) {
        SCOPED_TRACE(name);
        const LevelSaveable record = ReadLevelSaveable(test::ReadBytes(Fixture(name, ".sav"))).value();
        const Result<LevelSaveable> back = SaveGameFromJson(SaveGameToJson(record));
        ASSERT_TRUE(back.ok()) << back.error();
        // Text lines also cope with NaN, which would make two otherwise equal records differ under
        // a float comparison.
        EXPECT_EQ(test::SaveGameLines::Of(*back), test::SaveGameLines::Of(record));
    }
}

TEST(SaveGame_Json, PrintsMembersInSavedOrderAndFloatsInShortestForm)
{
    LevelSaveable record;
    record.SaveVersion = 8;
    record.RDC_rotation = 0.1F;
    record.vyr008_infection = std::numeric_limits<float>::quiet_NaN();
    NTF_save squad;
    squad.activated = true;
    record.ntf = {squad};
    const std::string json = SaveGameToJson(record);
    // The first quote in the text must open the "SaveVersion" key, which proves that nothing is
    // printed ahead of it.
    EXPECT_EQ(json.find("\"SaveVersion\": 8"), json.find('"'));
    // Printed through a double, 0.1F would come out as 0.10000000149011612. The shortest form that
    // reads back to the same float is 0.1.
    EXPECT_NE(json.find("\"RDC_rotation\": 0.1,"), std::string::npos) << json;
    // JSON has no number for NaN, so it is written as a text and has to be turned back into a
    // float on reading.
    EXPECT_NE(json.find("\"vyr008_infection\": \"NaN\""), std::string::npos);
    EXPECT_LT(json.find("\"ntf\""), json.find("\"Injuries\""));
    const LevelSaveable back = SaveGameFromJson(json).value();
    EXPECT_EQ(back.RDC_rotation, 0.1F);
    EXPECT_TRUE(std::isnan(back.vyr008_infection));
}

TEST(SaveGame_Json, RefusesBrokenText)
{
    const std::string valid = SaveGameToJson(LevelSaveable{});
    // Works on a fresh copy of the valid text for each call. The text in from must occur there:
    // otherwise find returns npos and replace throws, so a change in the printed layout cannot
    // quietly leave a case unedited.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // The removed member goes together with its comma, so the text stays valid JSON and the
    // missing key is what gets reported. 4294967296 is 2 to the power of 32, which would turn into
    // 0 if it were cut to 32 bits.
    const Case cases[] = {
        {"not JSON", "{\"SaveVersion\": ", "not valid JSON"},
        {"not an object", "[1, 2]", "JSON object"},
        {"a missing member", replaced("\"SaveVersion\": 0,", ""), "no key 'SaveVersion'"},
        {"an unknown member", replaced("\"SaveVersion\": 0,", "\"SaveVersion\": 0, \"extra\": 1,"), "unknown key"},
        {"an integer out of range", replaced("\"SaveVersion\": 0", "\"SaveVersion\": 4294967296"), "32-bit"},
        {"a text for a flag", replaced("\"AWEnabled\": false", "\"AWEnabled\": \"yes\""), "true or false"},
        {"a nested record with a missing field", replaced("\"ntf\": null", "\"ntf\": [{\"activated\": true}]"),
         "has no key 'playerDetected'"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Result<LevelSaveable> read = SaveGameFromJson(test.text);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(test.error), std::string::npos) << read.error();
    }
}

} // namespace
} // namespace facility
