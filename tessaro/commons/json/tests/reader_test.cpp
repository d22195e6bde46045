/*
 * Reads JSON text into C++ types through from_string. Each case checks either the value produced
 * or the exact error text, which carries a line and a column. The tests cover numbers of every
 * shape read as f64, mismatched types and out-of-range integers, string escapes including
 * surrogate pairs, maps whose keys are integers written as strings, and nested lists.
 */
#include "json/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fmt/format.h>
#include <map>
#include <vector>

namespace {

TEST(JsonReader, NumbersOfEveryShapeReadAsF64) {
  struct Case {
    const char* text;
    double value;
  };
  // Underflow is not an error: "1e-400" reads as 0. Exponents too large for any integer still work
  // when the mantissa is zero, and "-1e-30000000000" keeps its sign as -0.0. An integer past 2^64
  // still reads as a double.
  const Case cases[] = {{"60", 60.0},       {"-3", -3.0},        {"60.0", 60.0},
                        {"6e1", 60.0},      {"1.5E-3", 1.5e-3},  {"18446744073709551616", 18446744073709551616.0},
                        {"1e-400", 0.0},    {"0.1", 0.1},        {" 5e-324 \r\n\t", 5e-324},
                        {"-0", -0.0},       {"0e30000000000", 0.0}, {"-1e-30000000000", -0.0}};
  for (const Case& c : cases) {
    auto value = json::from_string<double>(c.text);
    ASSERT_TRUE(value.has_value()) << c.text << ": " << value.error().display();
    EXPECT_EQ(*value, c.value) << c.text;
    // Compared apart from the value because -0.0 and 0.0 compare equal.
    EXPECT_EQ(std::signbit(*value), std::signbit(c.value)) << c.text;
  }
}

TEST(JsonReader, ScalarErrors) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case f64_cases[] = {
      {"null", "invalid type: null, expected f64 at line 1 column 4"},
      {"1e999", "number out of range at line 1 column 5"},
      {"1e30000000000", "number out of range at line 1 column 12"},
      {"01", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.x", "invalid number at line 1 column 3"},
      {"true", "invalid type: boolean `true`, expected f64 at line 1 column 4"},
      {"[1]", "invalid type: sequence, expected f64 at line 1 column 0"},
      {"\n {}", "invalid type: map, expected f64 at line 2 column 1"},
      {"1 2", "trailing characters at line 1 column 3"},
  };
  for (const Case& c : f64_cases) {
    auto value = json::from_string<double>(c.text);
    ASSERT_FALSE(value.has_value()) << c.text;
    EXPECT_EQ(value.error().display(), c.error) << c.text;
  }
  // An i32 accepts integer text only. "60.0" and "-0" are both taken as floating point and refused
  // by type, not range, and the message shows 60.0 as `60`.
  const Case i32_cases[] = {
      {"3000000000", "invalid value: integer `3000000000`, expected i32 at line 1 column 10"},
      {"-2147483649", "invalid value: integer `-2147483649`, expected i32 at line 1 column 11"},
      {"60.0", "invalid type: floating point `60`, expected i32 at line 1 column 4"},
      {"\"7\"", "invalid type: string \"7\", expected i32 at line 1 column 3"},
      {"-0", "invalid type: floating point `-0`, expected i32 at line 1 column 2"},
  };
  for (const Case& c : i32_cases) {
    auto value = json::from_string<std::int32_t>(c.text);
    ASSERT_FALSE(value.has_value()) << c.text;
    EXPECT_EQ(value.error().display(), c.error) << c.text;
  }
  EXPECT_EQ(json::from_string<float>("[]").error().display(),
            "invalid type: sequence, expected f32 at line 1 column 0");
  // Both extremes read exactly: the most negative int64 and the largest uint64.
  EXPECT_EQ(*json::from_string<std::int64_t>("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(*json::from_string<std::uint64_t>("18446744073709551615"), UINT64_MAX);
}

TEST(JsonReader, StringEscapesIncludingSurrogatePairs) {
  auto text = json::from_string<std::string>(R"("a\"\\\/\b\f\n\r\t\u0041\u00e9\ud83d\ude00")");
  ASSERT_TRUE(text.has_value()) << text.error().display();
  EXPECT_EQ(*text, "a\"\\/\b\f\n\r\tA\xC3\xA9\xF0\x9F\x98\x80");
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"("\uD800x")", "unexpected end of hex escape at line 1 column 8"},
      {R"("\uD800\x")", "unexpected end of hex escape at line 1 column 9"},
      {R"("\uDC00")", "lone leading surrogate in hex escape at line 1 column 7"},
      {R"("\uD800\u0041")", "lone leading surrogate in hex escape at line 1 column 13"},
      {R"("\uD800)", "EOF while parsing a string at line 1 column 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(json::from_string<std::string>(c.text).error().display(), c.error) << c.text;
}

TEST(JsonReader, MapsWithIntegerKeys) {
  auto map = json::from_string<std::map<std::uint32_t, bool>>(R"({"2": true, "10": false})");
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(map->size(), 2u);
  EXPECT_TRUE(map->at(2));
  // Signed keys accept a leading "+" or "-".
  const auto signed_keys = json::from_string<std::map<std::int32_t, bool>>(R"({"+2": true, "-3": false})");
  EXPECT_EQ(signed_keys, (std::map<std::int32_t, bool>{{2, true}, {-3, false}}));
  // Unsigned keys refuse text that is not an integer, an empty key, any sign, a leading space,
  // 2^32, and a decimal point. For this text the expected column is the key's length plus 4, so
  // key "x" gives column 5.
  const char* bad_keys[] = {"x", "", "-1", "+-1", " 1", "4294967296", "1.0"};
  for (const char* key : bad_keys) {
    auto bad = json::from_string<std::map<std::uint32_t, bool>>(fmt::format("{{\"{}\" : true}}", key));
    ASSERT_FALSE(bad.has_value()) << key;
    EXPECT_EQ(bad.error().display(), fmt::format("invalid type: string \"{}\", expected u32 at line 1 column {}", key,
                                                 std::string_view(key).size() + 4));
  }
}

TEST(JsonReader, ListsOfAnyLength) {
  // Lists nest to any depth, and an empty inner list reads as an empty vector.
  auto list = json::from_string<std::vector<std::vector<int>>>("[[], [1], [2, 3]]");
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(*list, (std::vector<std::vector<int>>{{}, {1}, {2, 3}}));
}

}  // namespace
