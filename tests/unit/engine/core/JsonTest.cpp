/*
 * Parses short texts and reads them back through Json, covering typed getters, document order,
 * lifetime, error positions, input limits and writing. Parse returns either a value or an error
 * text, so the result is tested before anything is read through it. The typed getters do not fail
 * on a missing key or a wrong type; they hand back the caller's default.
 */
#include "engine/core/Json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace facility {
namespace {

TEST(Core_Json, TypedGettersReadTheValueOrTheDefault)
{
    const auto parsed = Json::Parse(R"({"count": 3, "big": 4000000000, "speed": 2.5, "whole": 4, "huge": 1e300,
                                        "name": "Door", "open": true, "nothing": null})");
    ASSERT_TRUE(parsed) << parsed.error();
    const Json& json = *parsed;

    // The number and string defaults differ from the stored values, so a fallback cannot pass for
    // a real read. The value 4000000000 is above the int maximum of 2147483647 and gives the
    // default instead of wrapping round.
    EXPECT_EQ(json.GetInt("count", -1), 3);
    EXPECT_EQ(json.GetInt("big", -1), -1) << "does not fit an int";
    EXPECT_EQ(json.GetInt("speed", -1), -1) << "not an integer";
    EXPECT_EQ(json.GetInt("missing", -1), -1);
    EXPECT_FLOAT_EQ(json.GetFloat("speed", -1), 2.5F);
    EXPECT_FLOAT_EQ(json.GetFloat("whole", -1), 4.0F);
    EXPECT_FLOAT_EQ(json.GetFloat("huge", -1), -1.0F) << "does not fit a float";
    EXPECT_FLOAT_EQ(json.GetFloat("name", -1), -1.0F);
    EXPECT_EQ(json.GetString("name", "?"), "Door");
    EXPECT_EQ(json.GetString("count", "?"), "?");
    EXPECT_TRUE(json.GetBool("open", false));
    EXPECT_TRUE(json.GetBool("count", true)) << "a number is not a bool";
    EXPECT_TRUE(json.Has("nothing"));
    EXPECT_FALSE(json.Has("missing"));
    EXPECT_TRUE(json.Get("nothing").IsNull());
    EXPECT_EQ(json.Get("name").GetInt("x", 7), 7) << "not an object";
}

TEST(Core_Json, ArraysAndObjectsKeepDocumentOrder)
{
    const auto parsed = Json::Parse(R"({"zeta": [1, "two", 3.5], "alpha": {}, "mid": 0})");
    ASSERT_TRUE(parsed) << parsed.error();

    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed->Members()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));

    const Json list = parsed->Get("zeta");
    ASSERT_EQ(list.size(), 3U);
    EXPECT_EQ(list.At(0).AsInt(), 1);
    EXPECT_EQ(list.At(1).AsString(), "two");
    // The list has indices 0 to 2; reading one past the end gives a null value rather than an
    // error.
    EXPECT_TRUE(list.At(3).IsNull());
    EXPECT_EQ(list.Items().size(), 3U);
    EXPECT_TRUE(parsed->Get("mid").Items().empty());
}

TEST(Core_Json, AValueKeepsItsDocumentAlive)
{
    Json name;
    {
        const auto parsed = Json::Parse(R"({"door": {"name": "Gate"}})");
        ASSERT_TRUE(parsed);
        // The parse result is destroyed at the end of this block, so name must itself keep alive
        // whatever its text needs.
        name = parsed->Get("door").Get("name");
    }
    EXPECT_EQ(name.AsString(), "Gate");
}

TEST(Core_Json, MalformedTextIsRefusedWithItsPosition)
{
    struct Case {
        const char* name;
        std::string_view text;
        const char* where;
    };
    // In the UTF-8 case 0xC3 opens a two-byte sequence, but 0x28 is not a continuation byte, which
    // must lie between 0x80 and 0xBF.
    const Case cases[] = {
        {"bad literal", "{\n  \"a\": tru\n}", "line 2"}, {"trailing text", "{} {}", "line 1"},
        {"comment", "// note\n{}", "line 1, column"},    {"empty", "", "line 1"},
        {"invalid utf-8", "\"\xC3\x28\"", "line 1"},
    };
    for (const auto& c : cases) {
        const auto parsed = Json::Parse(c.text);
        ASSERT_FALSE(parsed) << c.name;
        EXPECT_NE(parsed.error().find(c.where), std::string::npos) << c.name << ": " << parsed.error();
    }
}

TEST(Core_Json, SizeAndDepthAreCapped)
{
    const JsonLimits limits{16, 3};
    EXPECT_TRUE(Json::Parse("[[[1]]]", limits));
    EXPECT_TRUE(Json::Parse(R"(["[[[[{{{"])", limits)) << "brackets inside strings do not count";
    EXPECT_TRUE(Json::Parse(R"(["\"[[[["])", limits)) << "an escaped quote does not end the string";

    // Four levels in 9 bytes: the text is within the size limit, so the depth limit of 3 is what
    // refuses it.
    const auto deep = Json::Parse("[[[[1]]]]", limits);
    ASSERT_FALSE(deep);
    EXPECT_NE(deep.error().find("nested deeper than 3 levels"), std::string::npos) << deep.error();

    // Sixteen characters and two quotes make 18 bytes, so the quotes count towards the limit of
    // 16.
    const auto big = Json::Parse(R"("0123456789abcdef")", limits);
    ASSERT_FALSE(big);
    EXPECT_NE(big.error().find("larger than 16 bytes"), std::string::npos) << big.error();

    EXPECT_FALSE(Json::Parse(std::string(100000, '['))) << "the default depth cap holds";
}

TEST(Core_Json, BuiltValuesWriteBackAndParseAgain)
{
    const Json built = Json::FromObject({
        {"name", Json::FromString("Lab \"B\"\n")},
        {"seed", Json::FromInt(-42)},
        {"gamma", Json::FromFloat(0.1F)},
        {"lit", Json::FromBool(true)},
        {"cells", Json::FromArray({Json::FromInt(1), Json::FromInt(2)})},
    });
    // The float nearest 0.1 is slightly larger than 0.1, and its digits are written out far enough
    // for gamma to compare exactly equal after the second parse.
    EXPECT_EQ(built.Dump(),
              R"({"name":"Lab \"B\"\n","seed":-42,"gamma":0.10000000149011612,"lit":true,"cells":[1,2]})");

    const auto again = Json::Parse(built.Dump(2));
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->GetString("name"), "Lab \"B\"\n");
    EXPECT_EQ(again->GetInt("seed"), -42);
    EXPECT_EQ(again->GetFloat("gamma"), 0.1F);
    EXPECT_EQ(again->Get("cells").At(1).AsInt(), 2);
}

} // namespace
} // namespace facility
