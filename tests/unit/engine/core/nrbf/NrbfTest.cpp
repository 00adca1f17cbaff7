/*
 * Exercises the reader and writer of the binary record format NRBF against each other and against
 * streams built by hand. Typed, Record, Strings, Primitives and ListMember build an object tree
 * for Write; Stream builds raw bytes for Read, so that input the writer would not produce can be
 * tried as well. Records cite each other by id and may come later than the reference, and a
 * complete stream runs from a 0x00 header to a 0x0B end record. Read returns a tree or an error
 * text, and takes Limits that bound what it accepts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/BinaryWriter.hpp"
#include "engine/core/nrbf/List.hpp"
#include "engine/core/nrbf/Reader.hpp"
#include "engine/core/nrbf/Writer.hpp"

namespace facility::nrbf {
namespace {

// Hand-made streams: each call appends the bytes of one field.
class Stream {
public:
    Stream& Byte(std::uint8_t value)
    {
        out.WriteByte(value);
        return *this;
    }
    Stream& Int(std::int32_t value)
    {
        out.WriteInt32(value);
        return *this;
    }
    Stream& Float(float value)
    {
        out.WriteFloat(value);
        return *this;
    }
    Stream& Text(std::string_view text)
    {
        out.WriteString(text);
        return *this;
    }
    // The header names the id of the root object, then a header id of -1 and the format version
    // 1.0 as two ints. It takes 17 bytes.
    Stream& Header(std::int32_t rootId = 1) { return Byte(0x00).Int(rootId).Int(-1).Int(1).Int(0); }
    Stream& Library() { return Byte(0x0C).Int(2).Text("L"); }
    // The root class "R" (id 1) of library 2 with one member "a" of a binary type that needs no extra info.
    Stream& Root(std::uint8_t binaryType)
    {
        // Record 0x05 holds id, class name, member count, member names, types and library id, in
        // that order. The stream then stands at the value of a, which the caller has to append.
        return Byte(0x05).Int(1).Text("R").Int(1).Text("a").Byte(binaryType).Int(2);
    }
    [[nodiscard]] std::vector<std::uint8_t> Bytes() const { return out.data(); }

private:
    BinaryWriter out;
};

MemberType Typed(BinaryType binary, PrimitiveType primitive = PrimitiveType::Int32, SharedText className = {})
{
    MemberType type;
    type.binary = binary;
    type.primitive = primitive;
    type.className = std::move(className);
    return type;
}

Object Record(std::string className, std::vector<Member> members)
{
    Object object;
    object.className = std::move(className);
    object.members = std::move(members);
    return object;
}

Array Strings(std::vector<Value> elements)
{
    Array array;
    array.kind = ArrayKind::String;
    array.elements = std::move(elements);
    return array;
}

// The kind stays at its default, which the writer puts out as the primitive array record 0x0F.
Array Primitives(PrimitiveType type, std::vector<Value> elements)
{
    Array array;
    array.primitive = type;
    array.elements = std::move(elements);
    return array;
}

Member ListMember(std::string name, Object list)
{
    // The declared type repeats the list's own class name, so it is built before list is moved
    // into the value.
    MemberType type = Typed(BinaryType::SystemClass, PrimitiveType::Int32, list.className);
    return {std::move(name), std::move(type), {std::move(list)}};
}

TEST(Core_Nrbf, WritesTheCanonicalBytesOfASmallSave)
{
    Object room = Record("SaveableLevelObject", {{"id", Typed(BinaryType::String), {std::string("room2")}},
                                                 {"EventState", Typed(BinaryType::Primitive), {std::int32_t{3}}}});
    // Built only for its class name: a null list member still declares its full generic type in
    // the stream.
    Object roomData = MakeRecordList("ME_RoomData", "L", {});
    Object root =
        Record("SaveLoad+LevelSaveable",
               {ListMember("ots_list", MakeRecordList("SaveableLevelObject", "L", {{std::move(room)}})),
                {"MapEditor_RoomData", Typed(BinaryType::SystemClass, PrimitiveType::Int32, roomData.className), {}},
                {"SaveTime", Typed(BinaryType::String), {}},
                {"originalSeed", Typed(BinaryType::String), {std::string()}},
                {"VYR1025states",
                 Typed(BinaryType::PrimitiveArray, PrimitiveType::Single),
                 {Primitives(PrimitiveType::Single, {{1.5F}, {-2.0F}})}}});

    const std::string objectList = "System.Collections.Generic.List`1[[SaveableLevelObject, L]]";
    Stream expected;
    expected.Header().Library();
    expected.Byte(0x05).Int(1).Text("SaveLoad+LevelSaveable").Int(5);
    expected.Text("ots_list").Text("MapEditor_RoomData").Text("SaveTime").Text("originalSeed").Text("VYR1025states");
    // The five type codes come together, then the extra info in the same order: class names for
    // the two lists, nothing for the two strings, 0x0B (Single) for the float array.
    expected.Byte(0x03).Byte(0x03).Byte(0x01).Byte(0x01).Byte(0x07);
    expected.Text(objectList).Text("System.Collections.Generic.List`1[[ME_RoomData, L]]").Byte(0x0B).Int(2);
    // The values follow: references to records 3 and 5, two nulls (0x0A) and an empty string,
    // which is a string record with its own id 4 and so stays distinct from null. New ids start at
    // 3 because the root has 1 and the library 2.
    expected.Byte(0x09).Int(3).Byte(0x0A).Byte(0x0A).Byte(0x06).Int(4).Text("").Byte(0x09).Int(5);
    // Referenced records come after the root in the order they were cited: 3 and 5 by the root, 6
    // by the list, 7 by the array.
    expected.Byte(0x04).Int(3).Text(objectList).Int(3).Text("_items").Text("_size").Text("_version");
    expected.Byte(0x04).Byte(0x00).Byte(0x00).Text("SaveableLevelObject[]").Int(2).Byte(0x08).Byte(0x08);
    expected.Byte(0x09).Int(6).Int(1).Int(1);
    expected.Byte(0x0F).Int(5).Int(2).Byte(0x0B).Float(1.5F).Float(-2.0F);
    // A list of one entry has an array of four slots, the first one in use and the other three
    // written as one null run (0x0D, 3).
    expected.Byte(0x07).Int(6).Byte(0x00).Int(1).Int(4).Byte(0x04).Text("SaveableLevelObject").Int(2);
    expected.Byte(0x09).Int(7).Byte(0x0D).Byte(3);
    expected.Byte(0x05).Int(7).Text("SaveableLevelObject").Int(2).Text("id").Text("EventState");
    expected.Byte(0x01).Byte(0x00).Byte(0x08).Int(2).Byte(0x06).Int(8).Text("room2").Int(3);
    expected.Byte(0x0B);

    const Result<std::vector<std::uint8_t>> bytes = Write(root, "L");
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(*bytes, expected.Bytes());
    const Result<Object> back = Read(*bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, root);
}

TEST(Core_Nrbf, RoundTripsEveryMemberKindNullRunAndRepeatedClass)
{
    // Slots left unset are nulls. Slot 5 holds an empty string, which has to end the null run
    // rather than join it.
    std::vector<Value> sparse(300);
    sparse[0] = {std::string("first")};
    sparse[4] = {std::string("Türen ✓")};
    sparse[5] = {std::string()};
    std::vector<Value> records;
    for (int i = 0; i < 3; ++i) {
        records.push_back({Record("Cell", {{"n", Typed(BinaryType::Primitive), {std::int32_t{i}}}})});
    }
    Object inner = Record("Inner", {{"flag", Typed(BinaryType::Primitive, PrimitiveType::Boolean), {true}}});
    Object root = Record(
        "Root",
        {{"count", Typed(BinaryType::Primitive), {std::int32_t{-7}}},
         {"speed", Typed(BinaryType::Primitive, PrimitiveType::Single), {-0.0F}},
         {"on", Typed(BinaryType::Primitive, PrimitiveType::Boolean), {false}},
         {"name", Typed(BinaryType::String), {std::string("a")}},
         {"none", Typed(BinaryType::String), {}},
         {"inner", Typed(BinaryType::Class, PrimitiveType::Int32, "Inner"), {inner}},
         {"sparse", Typed(BinaryType::StringArray), {Strings(sparse)}},
         {"numbers",
          Typed(BinaryType::PrimitiveArray),
          {Primitives(PrimitiveType::Int32, {{std::int32_t{1}}, {std::int32_t{-2}}})}},
         {"flags", Typed(BinaryType::PrimitiveArray, PrimitiveType::Boolean), {Primitives(PrimitiveType::Boolean, {})}},
         ListMember("texts", MakeStringList({{std::string("106")}, {}, {std::string("049")}})),
         ListMember("cells", MakeRecordList("Cell", "L", records)),
         ListMember("empty", MakeRecordList("Cell", "L", {})),
         ListMember("fiveHundred", MakeRecordList("Cell", "L", std::vector<Value>(513)))});

    const std::vector<std::uint8_t> bytes = Write(root, "L").value();
    const auto contains = [&](std::vector<std::uint8_t> run) {
        return std::search(bytes.begin(), bytes.end(), run.begin(), run.end()) != bytes.end();
    };
    // 0x0D is followed by a one-byte count, 0x0E by a four-byte count with the low byte first: 300
    // slots less the first 6 leave 294, or 0x126.
    EXPECT_TRUE(contains({0x0D, 0x03}));                   // slots 1 to 3 of the sparse array
    EXPECT_TRUE(contains({0x0E, 0x26, 0x01, 0x00, 0x00})); // its last 294 slots
    EXPECT_TRUE(contains({0x0E, 0x00, 0x04, 0x00, 0x00})); // the 1024 empty slots of the 513-entry list
    const Result<Object> back = Read(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, root);

    const auto* cells = std::get_if<Object>(&back->Find("cells")->value.data);
    ASSERT_NE(cells, nullptr);
    // ListElements stops at the three entries of the list, while the array behind it has four
    // slots.
    EXPECT_EQ(ListElements(*cells, "Cell").value().size(), 3U);
    EXPECT_EQ(std::get<Array>(cells->Find("_items")->value.data).elements.size(), 4U);
}

TEST(Core_Nrbf, ValuesThatBreakTheirDeclaredTypeAreNotWritten)
{
    const Object root = Record("R", {{"a", Typed(BinaryType::Primitive), {1.0F}}});
    EXPECT_FALSE(Write(root, "L").ok());
    const Object strings = Record("R", {{"a", Typed(BinaryType::StringArray), {Strings({{std::int32_t{1}}})}}});
    EXPECT_FALSE(Write(strings, "L").ok());
}

TEST(Core_Nrbf, AcceptsWhatAnyConformingWriterMayEmit)
{
    // A flag byte other than 0 or 1 reads as true; a reference may point forward, here to a string written in
    // a later array; ids need not be contiguous; the library name is never looked at.
    Stream stream;
    stream.Header().Byte(0x0C).Int(9).Text("Anything, Version=3.1");
    stream.Byte(0x05).Int(1).Text("R").Int(3).Text("on").Text("s").Text("t");
    stream.Byte(0x00).Byte(0x01).Byte(0x06).Byte(0x01).Int(9);
    stream.Byte(0x02).Byte(0x09).Int(70).Byte(0x09).Int(40);
    // String 70 is written inside array 40, after s has already cited it, and the second slot
    // cites it again. Strings may be shared like this; records and arrays may not, as the
    // malformed cases show.
    stream.Byte(0x11).Int(40).Int(2).Byte(0x06).Int(70).Text("shared").Byte(0x09).Int(70).Byte(0x0B);
    const Result<Object> read = Read(stream.Bytes());
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->Find("on")->value.data, (Value{true}.data));
    EXPECT_EQ(read->Find("s")->value.data, (Value{std::string("shared")}.data));
    EXPECT_EQ(std::get<Array>(read->Find("t")->value.data).elements.size(), 2U);
}

TEST(Core_Nrbf, RefusesEveryMalformedStreamWithItsReason)
{
    struct Case {
        const char* name;
        std::function<void(Stream&)> build;
        const char* error;
        // Rows that need no tighter limit leave this out and get the defaults. With maxBytes at
        // 20, the header's 17 bytes and the library record's 7 are too many.
        Limits limits{};
    };
    // Both captures are by value because the returned lambda is kept in the table and runs after
    // this call has ended.
    const auto rooted = [](std::uint8_t type, std::function<void(Stream&)> rest) {
        return [type, rest](Stream& s) { rest(s.Header().Library().Root(type)); };
    };
    // Each error is a fragment of the expected message. Several streams stop right after their
    // fault, so a reader that missed it would run into the end of the bytes and report a different
    // reason, which fails the row.
    const Case cases[] = {
        {"empty", [](Stream&) {}, "unexpected end"},
        {"no header", [](Stream& s) { s.Library(); }, "does not start with a header"},
        {"another format version", [](Stream& s) { s.Byte(0).Int(1).Int(-1).Int(2).Int(0); }, "is not 1.0"},
        {"a record kind outside the set", [](Stream& s) { s.Header().Byte(0x08); }, "0x08 is not allowed"},
        {"a second header", [](Stream& s) { s.Header().Header(); }, "0x00 is not allowed"},
        {"no end", rooted(0x01, [](Stream& s) { s.Byte(0x0A); }), "unexpected end"},
        {"bytes after the end", rooted(0x01, [](Stream& s) { s.Byte(0x0A).Byte(0x0B).Byte(0); }), "after the end"},
        {"an undeclared library", [](Stream& s) { s.Header().Byte(0x05).Int(1).Text("R").Int(0).Int(7); },
         "never declared"},
        {"a library declared twice", [](Stream& s) { s.Header().Library().Library(); }, "used twice"},
        {"an object id used twice", rooted(0x01, [](Stream& s) { s.Byte(0x06).Int(1).Text("x").Byte(0x0B); }),
         "used twice"},
        {"an id that is not positive", rooted(0x01, [](Stream& s) { s.Byte(0x06).Int(0).Text("x").Byte(0x0B); }),
         "not positive"},
        {"a reference never written", rooted(0x01, [](Stream& s) { s.Byte(0x09).Int(5).Byte(0x0B); }), "never written"},
        {"a reference to the wrong kind",
         rooted(0x01, [](Stream& s) { s.Byte(0x09).Int(3).Byte(0x0F).Int(3).Int(0).Byte(0x08).Byte(0x0B); }),
         "not one"},
        {"a record referenced twice",
         [](Stream& s) {
             // Members a and b are both string arrays and both cite array 3; one array cannot be
             // the value of two members.
             s.Header().Library().Byte(0x05).Int(1).Text("R").Int(2).Text("a").Text("b").Byte(0x06).Byte(0x06).Int(2);
             s.Byte(0x09).Int(3).Byte(0x09).Int(3).Byte(0x11).Int(3).Int(0).Byte(0x0B);
         },
         "more than once"},
        {"a cycle back to the root",
         [](Stream& s) {
             // Member a has the root's own class and cites id 1. One reference is enough to be
             // refused, since that record is already in use as the root.
             s.Header().Library().Byte(0x05).Int(1).Text("R").Int(1).Text("a").Byte(0x04).Text("R").Int(2).Int(2);
             s.Byte(0x09).Int(1).Byte(0x0B);
         },
         "more than once"},
        {"a root that is not a class", [](Stream& s) { s.Header(3).Byte(0x11).Int(3).Int(0).Byte(0x0B); },
         "not a class record"},
        {"a null run past the array's end",
         rooted(0x06, [](Stream& s) { s.Byte(0x09).Int(3).Byte(0x11).Int(3).Int(2).Byte(0x0D).Byte(3); }),
         "does not fit the 2 slots"},
        {"an empty null run",
         rooted(0x06, [](Stream& s) { s.Byte(0x09).Int(3).Byte(0x11).Int(3).Int(2).Byte(0x0E).Int(0); }),
         "does not fit"},
        {"a null run as a member value", rooted(0x01, [](Stream& s) { s.Byte(0x0D).Byte(2); }),
         "cannot be the value of member 'a'"},
        {"a string in a record array",
         rooted(0x01,
                [](Stream& s) {
                    // The null 0x0A completes the root, so the array starts as a record of its
                    // own; its one slot is declared as class C and gets a string.
                    s.Byte(0x0A).Byte(0x07).Int(3).Byte(0).Int(1).Int(1).Byte(0x04).Text("C").Int(2);
                    s.Byte(0x06).Int(4).Text("x");
                }),
         "cannot be an element"},
        {"ClassWithId before its class", [](Stream& s) { s.Header().Byte(0x01).Int(1).Int(5); },
         "not an earlier class record"},
        {"a negative array length", rooted(0x06, [](Stream& s) { s.Byte(0x09).Int(3).Byte(0x11).Int(3).Int(-1); }),
         "does not fit"},
        {"a member count beyond the bytes", [](Stream& s) { s.Header().Byte(0x05).Int(1).Text("R").Int(0x7FFFFFFF); },
         "does not fit"},
        {"a primitive array beyond the bytes",
         [](Stream& s) {
             // A thousand Int32 values need 4000 bytes, but only four are left.
             s.Header().Library().Byte(0x05).Int(1).Text("R").Int(1).Text("a").Byte(0x07).Byte(0x08).Int(2);
             s.Byte(0x09).Int(3).Byte(0x0F).Int(3).Int(1000).Byte(0x08).Int(1);
         },
         "does not fit the bytes left"},
        {"a multi-dimension array", rooted(0x01, [](Stream& s) { s.Byte(0x0A).Byte(0x07).Int(3).Byte(0x02).Int(2); }),
         "single-dimension"},
        {"a length prefix over five bytes",
         [](Stream& s) {
             // Each prefix byte carries seven bits of the length and a flag for another byte, so
             // the fifth byte starts at bit 28, and 0x7F there goes past 32 bits.
             s.Header().Library().Byte(0x05).Int(1).Byte(0xFF).Byte(0xFF).Byte(0xFF).Byte(0xFF).Byte(0x7F);
         },
         "length prefix too large"},
        {"text that is not UTF-8", rooted(0x01, [](Stream& s) { s.Byte(0x06).Int(3).Byte(2).Byte(0xC3).Byte(0x28); }),
         "not valid UTF-8"},
        {"an unsupported member type", rooted(0x02, [](Stream&) {}), "member type 0x02"},
        {"an unsupported primitive type",
         [](Stream& s) { s.Header().Library().Byte(0x05).Int(1).Text("R").Int(1).Text("a").Byte(0x00).Byte(0x0D); },
         "primitive type 0x0D"},
        {"a class name that would forge a log line",
         [](Stream& s) {
             s.Header().Library().Byte(0x05).Int(1).Text("R\n[info] forged").Int(1).Text("a").Byte(0x00).Byte(0x0D);
         },
         "of class 'R\\n[info] forged' is not supported"},
        {"a stream over the size cap", [](Stream& s) { s.Header().Library(); }, "larger than", Limits{.maxBytes = 20}},
        {"too many array slots",
         rooted(0x06, [](Stream& s) { s.Byte(0x09).Int(3).Byte(0x11).Int(3).Int(10).Byte(0x0E).Int(10); }),
         "more than 5 slots", Limits{.maxArraySlots = 5}},
        {"too much text through shared strings",
         [](Stream& s) {
             // The four bytes of abcd occur once in the stream but three times in the tree, which
             // makes 12 against the limit of 10.
             s.Header().Library().Byte(0x05).Int(1).Text("R").Int(3).Text("a").Text("b").Text("c");
             s.Byte(0x01).Byte(0x01).Byte(0x01).Int(2).Byte(0x06).Int(3).Text("abcd").Byte(0x09).Int(3);
             s.Byte(0x09).Int(3).Byte(0x0B);
         },
         "strings hold more than 10", Limits{.maxTextBytes = 10}},
        {"records nested too deep",
         [](Stream& s) {
             s.Header().Library();
             // Records 1 to 4 each cite the next one and record 5 has no members, so the chain is
             // well formed and only its five levels exceed the depth of 3.
             for (int id = 1; id <= 4; ++id) {
                 s.Byte(0x05).Int(id).Text("N" + std::to_string(id)).Int(1).Text("next").Byte(0x04);
                 s.Text("N" + std::to_string(id + 1)).Int(2).Int(2).Byte(0x09).Int(id + 1);
             }
             s.Byte(0x05).Int(5).Text("N5").Int(0).Int(2).Byte(0x0B);
         },
         "deeper than 3", Limits{.maxDepth = 3}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Stream stream;
        test.build(stream);
        const Result<Object> read = Read(stream.Bytes(), test.limits);
        // An accepted stream has no error to read, so the test stops here and the rows after it do
        // not run.
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(test.error), std::string::npos) << read.error();
    }
}

// A few bytes can describe far more memory than they occupy: each copy of a class of one-byte members costs a
// byte per member in the stream and a whole member in the tree, and a run of nulls covers many slots in five
// bytes. The reader refuses such a stream before it takes the memory.
TEST(Core_Nrbf, MemoryIsBoundedByTheStreamsSize)
{
    struct Case {
        const char* name;
        std::function<void(Stream&)> build;
    };
    const Case cases[] = {
        {"copies of a class of a thousand flags",
         [](Stream& s) {
             // The first record spells out a class of 1000 boolean members; the other 299 cite it
             // and cost 9 bytes plus one per flag. A little over 300,000 bytes of stream thus ask
             // for 300,000 members.
             constexpr int flags = 1000;
             constexpr int copies = 300;
             s.Header().Library().Byte(0x05).Int(1).Text("R").Int(1).Text("all").Byte(0x04).Text("Flags[]").Int(2);
             s.Int(2).Byte(0x09).Int(2);
             s.Byte(0x07).Int(2).Byte(0).Int(1).Int(copies).Byte(0x04).Text("Flags").Int(2);
             for (int copy = 0; copy < copies; ++copy) {
                 s.Byte(0x09).Int(10 + copy);
             }
             // The format groups a class by kind of data: all names, then all types, then all
             // extra info, then the library id, then the values; hence one loop for each group.
             s.Byte(0x05).Int(10).Text("Flags").Int(flags);
             for (int flag = 0; flag < flags; ++flag) {
                 s.Text("");
             }
             for (int flag = 0; flag < flags; ++flag) {
                 s.Byte(0x00);
             }
             for (int flag = 0; flag < flags; ++flag) {
                 s.Byte(0x01);
             }
             s.Int(2);
             for (int flag = 0; flag < flags; ++flag) {
                 s.Byte(1);
             }
             for (int copy = 1; copy < copies; ++copy) {
                 // Record 0x01 takes its own id and the id of an earlier record of the same class,
                 // here 10, and goes straight to the values.
                 s.Byte(0x01).Int(10 + copy).Int(10);
                 for (int flag = 0; flag < flags; ++flag) {
                     s.Byte(1);
                 }
             }
             s.Byte(0x0B);
         }},
        {"a million null slots in a few bytes",
         [](Stream& s) {
             // The whole stream is 62 bytes: one 0x0E run covers all million slots, so the bytes
             // left say nothing about how many slots are asked for.
             s.Header().Library().Root(0x06).Byte(0x09).Int(3).Byte(0x11).Int(3).Int(1000000);
             s.Byte(0x0E).Int(1000000).Byte(0x0B);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Stream stream;
        test.build(stream);
        const std::vector<std::uint8_t> bytes = stream.Bytes();
        // Reading first with the memory floor raised to 1 GiB shows that the bytes are in order,
        // so the refusal under the default limits comes from the memory bound.
        ASSERT_TRUE(Read(bytes, Limits{.minimumMemory = std::size_t{1} << 30}).ok()) << "the stream is well formed";
        const Result<Object> read = Read(bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find("bytes would need more than"), std::string::npos) << read.error();
    }
}

} // namespace
} // namespace facility::nrbf
