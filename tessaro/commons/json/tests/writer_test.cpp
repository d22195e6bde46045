/*
 * Checks the writer: which characters are escaped, how scalars, lists, optionals and integer-keyed
 * maps are written, and the two-space pretty layout. A last test drives Writer calls directly
 * through 40 levels of nesting in both styles.
 */
#include "json/json.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace {

TEST(JsonWriter, EscapesQuoteBackslashAndControlCharactersOnly) {
  const std::string text = std::string("q\"b\\n\nt\tu\x01/\xD0\x96 ") + '\0';
  const std::string written = json::to_string(text);
  EXPECT_EQ(written, "\"q\\\"b\\\\n\\nt\\tu\\u0001/\xD0\x96 \\u0000\"");
  auto back = json::from_string<std::string>(written);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, text);
}

TEST(JsonWriter, ScalarsListsOptionalsAndMaps) {
  EXPECT_EQ(json::to_string(true), "true");
  EXPECT_EQ(json::to_string(std::int32_t{-3}), "-3");
  EXPECT_EQ(json::to_string(std::uint64_t{18446744073709551615u}), "18446744073709551615");
  EXPECT_EQ(json::to_string(std::vector<int>{}), "[]");
  EXPECT_EQ(json::to_string(std::vector<std::optional<double>>{1.0, std::nullopt}), "[1.0,null]");
  // Integer keys are written as quoted strings in the map's numeric order, so 2 comes before 10.
  EXPECT_EQ(json::to_string(std::map<std::uint32_t, bool>{{2, true}, {10, false}}), "{\"2\":true,\"10\":false}");
}

TEST(JsonWriter, PrettyFormIndentsTwoSpacesWithoutFinalLineFeed) {
  const std::map<std::string, std::vector<int>> value{{"a", {1, 2}}, {"b", {}}};
  // An empty list stays "[]" on one line even in pretty form.
  EXPECT_EQ(json::to_pretty_string(value), "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": []\n}");
}

// Deeper than the levels the writer keeps inline: commas and empty brackets
// stay right on every level, in both forms.
TEST(JsonWriter, DeepNestingKeepsCommasOnEveryLevel) {
  // Each level opens a list and writes one integer before going deeper, so every level needs a
  // comma before the next one.
  for (const auto style : {json::Writer::Style::Compact, json::Writer::Style::Pretty}) {
    std::string out;
    json::Writer w(out, style);
    std::string expected;
    for (int level = 0; level < 40; ++level) {
      w.begin_array();
      w.integer(level);
      expected += "[" + std::to_string(level) + ",";
    }
    w.begin_object();
    w.end_object();
    expected += "{}";
    for (int level = 0; level < 40; ++level) {
      w.end_array();
      expected += "]";
    }
    if (style == json::Writer::Style::Compact) {
      EXPECT_EQ(out, expected);
    } else {
      std::string squeezed;
      for (char c : out) {
        // No strings are written here, so removing spaces and line feeds must leave exactly the
        // compact text. The innermost {} sits 40 levels deep, which is 80 spaces of indent.
        if (c != ' ' && c != '\n') squeezed += c;
      }
      EXPECT_EQ(squeezed, expected);
      EXPECT_NE(out.find("\n" + std::string(80, ' ') + "{}"), std::string::npos);
    }
  }
}

}  // namespace
