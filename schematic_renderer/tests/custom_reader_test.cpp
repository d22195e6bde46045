// The debug-shape reader against every rule of the text form: one table of
// texts with what they read as, or nothing when the text must be drawn raw.
#include "schematic_renderer/custom_rendering/custom.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace rovanta_schematic_renderer::custom_rendering;

// Expected values for numbers outside single precision. The table expects those that overflow
// float but not double to read as these.
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float fmax = std::numeric_limits<float>::max();

// The sphere's members in field order. sphere_json wraps them as an object payload, used inside
// arrays and in the refused unwrapped case.
const std::string sphere_members = R"("x": 1, "y": 2, "z": 3, "radius": 4, "r": 1, "g": 0, "b": 0, "a": 1)";
// Aggregate order is x, y, z, radius, r, g, b, a, the same as sphere_members and the eight-number
// array form.
const Sphere sphere{1, 2, 3, 4, 1, 0, 0, 1};
const std::string sphere_json = R"({"Sphere": {)" + sphere_members + "}}";
// A line's eleven numbers: first end, second end, width, then colour.
const Line line{1, 2, 3, 4, 5, 6, 2.5f, 0, 1, 0, 0.5f};
// The same line in array form, so the records-in-order row mixes object, string and array
// payloads.
const std::string line_array = R"({"Line": [1, 2, 3, 4, 5, 6, 2.5, 0, 1, 0, 0.5]})";

// A sphere payload object whose skipped member opens `brackets` arrays.
std::string nested_in_skipped_member(int brackets) {
  // Depth counts the outer array, the record object and the payload object before the added
  // brackets. 125 brackets reach depth 128, the deepest accepted, and 126 reach 129, which is
  // refused.
  return R"([{"Sphere": {)" + sphere_members + R"(, "deep": )" + std::string(brackets, '[') +
         std::string(brackets, ']') + "}}]";
}

using Records = std::vector<Custom>;

// One row of the table: a label for the failure trace, the input, and the records it must read as.
struct Case {
  std::string name;
  std::string text;
  std::optional<Records> expected;  // nothing: the text is drawn raw
};

// A copy of the shared sphere with only x changed, to check that a second record takes nothing
// from the first.
Sphere with_x(float x) {
  Sphere s = sphere;
  s.x = x;
  return s;
}

std::vector<Case> cases() {
  const Records one_sphere{sphere};
  // The rows pin down these rules. The whole text must be exactly one array. Each record is an
  // object with a single member naming its variant in exact case. A payload is an array of exact
  // length or an object with every member once, in any order. Unknown members get only a grammar
  // check, so a lone surrogate passes there but not in a decoded text. Overflowing float gives
  // infinity, underflow gives signed zero, and overflowing double refuses the text.
  return {
      // the array
      {"empty array", "[]", Records{}},
      {"whitespace around and inside", " \t\r\n[ \n ]\r\n\t ", Records{}},
      {"records in order", "[" + sphere_json + R"(, {"Text": "hi"}, )" + line_array + "]",
       Records{sphere, Text{"hi"}, line}},
      {"empty text", "", std::nullopt},
      {"only whitespace", "  \n", std::nullopt},
      {"a record not wrapped in an array", sphere_json, std::nullopt},
      {"a second array after the first", "[] []", std::nullopt},
      {"text after the array", "[" + sphere_json + "] x", std::nullopt},
      {"unclosed array", "[" + sphere_json, std::nullopt},
      {"trailing comma", "[" + sphere_json + ",]", std::nullopt},
      {"byte-order mark", "\xEF\xBB\xBF[]", std::nullopt},
      {"comment", "[/* none */]", std::nullopt},
      // the record
      {"bare variant name", R"(["Sphere"])", std::nullopt},
      {"number as a record", "[1]", std::nullopt},
      {"null as a record", "[null]", std::nullopt},
      {"record without a member", "[{}]", std::nullopt},
      {"record with a second member", R"([{"Text": "a", "Text": "b"}])", std::nullopt},
      {"record with a second, other member", R"([{"Text": "a", "Sphere": [1,2,3,4,1,0,0,1]}])", std::nullopt},
      {"unknown variant", R"([{"Circle": [1, 2]}])", std::nullopt},
      {"variant in the wrong case", R"([{"sphere": [1,2,3,4,1,0,0,1]}])", std::nullopt},
      {"variant in upper case", R"([{"TEXT": "a"}])", std::nullopt},
      {"variant name written with an escape", R"([{"Sph\u0065re": [1,2,3,4,1,0,0,1]}])", one_sphere},
      // payload kinds
      {"sphere as an array", R"([{"Sphere": [1, 2, 3, 4, 1, 0, 0, 1]}])", one_sphere},
      {"sphere members in another order",
       R"([{"Sphere": {"a": 1, "b": 0, "g": 0, "r": 1, "radius": 4, "z": 3, "y": 2, "x": 1}}])", one_sphere},
      {"line as an object",
       R"([{"Line": {"x1": 1, "y1": 2, "z1": 3, "x2": 4, "y2": 5, "z2": 6, "width": 2.5, "r": 0, "g": 1, "b": 0, "a": 0.5}}])",
       Records{line}},
      {"sphere array with seven numbers", R"([{"Sphere": [1, 2, 3, 4, 1, 0, 0]}])", std::nullopt},
      {"sphere array with nine numbers", R"([{"Sphere": [1, 2, 3, 4, 1, 0, 0, 1, 1]}])", std::nullopt},
      {"line array with ten numbers", R"([{"Line": [1, 2, 3, 4, 5, 6, 2.5, 0, 1, 0]}])", std::nullopt},
      {"empty payload array", R"([{"Sphere": []}])", std::nullopt},
      {"text as a number", R"([{"Text": 5}])", std::nullopt},
      {"text as an array", R"([{"Text": ["a"]}])", std::nullopt},
      {"null text", R"([{"Text": null}])", std::nullopt},
      {"sphere as a string", R"([{"Sphere": "1 2 3"}])", std::nullopt},
      {"null sphere", R"([{"Sphere": null}])", std::nullopt},
      {"coordinate as a string", R"([{"Sphere": {"x": "1", "y": 2, "z": 3, "radius": 4, "r": 1, "g": 0, "b": 0, "a": 1}}])",
       std::nullopt},
      {"null coordinate", R"([{"Sphere": [null, 2, 3, 4, 1, 0, 0, 1]}])", std::nullopt},
      {"boolean coordinate", R"([{"Sphere": [true, 2, 3, 4, 1, 0, 0, 1]}])", std::nullopt},
      // members
      {"missing member", R"([{"Sphere": {"x": 1, "y": 2, "z": 3, "radius": 4, "r": 1, "g": 0, "b": 0}}])",
       std::nullopt},
      {"duplicate member", R"([{"Sphere": {)" + sphere_members + R"(, "x": 1}}])", std::nullopt},
      {"unknown members of any value are skipped",
       R"([{"Sphere": {"note": {"k": [1, "s", null, true, false, {}], "e": []}, )" + sphere_members +
           R"(, "note": -1.5e3}}])",
       one_sphere},
      {"member name written with escapes", R"([{"Sphere": {"\u0078": 1, "y": 2, "z": 3, "radius": 4, "r": 1, "g": 0, "b": 0, "a": 1}}])",
       one_sphere},
      {"skipped member that is not JSON", R"([{"Sphere": {"bad": [1,], )" + sphere_members + "}}]", std::nullopt},
      {"skipped member with a lone surrogate is grammar only",
       R"([{"Sphere": {"s": "\ud800", )" + sphere_members + "}}]", one_sphere},
      {"member without a colon", R"([{"Sphere": {"x" 1}}])", std::nullopt},
      {"unquoted member name", R"([{"Sphere": {x: 1}}])", std::nullopt},
      // depth
      {"depth 128 inside a skipped member", nested_in_skipped_member(125), one_sphere},
      {"depth 129 inside a skipped member", nested_in_skipped_member(126), std::nullopt},
      {"deep nesting far beyond the limit", nested_in_skipped_member(100000), std::nullopt},
      // numbers
      {"integers, signs, fractions and exponents", R"([{"Sphere": [-0, 2E0, 3e+0, 400e-2, 1.0, 0.0, -0.0, 1]}])",
       Records{Sphere{-0.0f, 2, 3, 4, 1, 0, -0.0f, 1}}},
      {"beyond single precision is infinite", R"([{"Sphere": [1e39, -1e39, 3.4028235e38, 4, 1, 0, 0, 1]}])",
       Records{Sphere{inf, -inf, fmax, 4, 1, 0, 0, 1}}},
      {"too small is zero", R"([{"Sphere": [1e-400, -1e-400, 3, 4, 1, 0, 0, 1]}])",
       Records{Sphere{0.0f, -0.0f, 3, 4, 1, 0, 0, 1}}},
      {"beyond double precision", R"([{"Sphere": [1e400, 2, 3, 4, 1, 0, 0, 1]}])", std::nullopt},
      {"leading zero", R"([{"Sphere": [01, 2, 3, 4, 1, 0, 0, 1]}])", std::nullopt},
      {"leading plus", R"([{"Sphere": [+1, 2, 3, 4, 1, 0, 0, 1]}])", std::nullopt},
      {"bare fraction", R"([{"Sphere": [.5, 2, 3, 4, 1, 0, 0, 1]}])", std::nullopt},
      {"point without digits", R"([{"Sphere": [1., 2, 3, 4, 1, 0, 0, 1]}])", std::nullopt},
      {"exponent without digits", R"([{"Sphere": [1e, 2, 3, 4, 1, 0, 0, 1]}])", std::nullopt},
      {"NaN", R"([{"Sphere": [NaN, 2, 3, 4, 1, 0, 0, 1]}])", std::nullopt},
      {"hexadecimal", R"([{"Sphere": [0x1, 2, 3, 4, 1, 0, 0, 1]}])", std::nullopt},
      // strings
      {"escapes are decoded", R"([{"Text": "a\nb\r\n\t\"\\\/\b\f"}])", Records{Text{"a\nb\r\n\t\"\\/\b\f"}}},
      {"unicode escapes and a surrogate pair", R"([{"Text": "\u00e9\u0416\ud83d\ude00"}])",
       Records{Text{"\xC3\xA9\xD0\x96\xF0\x9F\x98\x80"}}},
      {"raw UTF-8 and invalid bytes pass through", "[{\"Text\": \"\xD0\x96\xFF\"}]", Records{Text{"\xD0\x96\xFF"}}},
      {"lone high surrogate", R"([{"Text": "\ud83d"}])", std::nullopt},
      {"lone low surrogate", R"([{"Text": "\ude00"}])", std::nullopt},
      {"high surrogate before a plain escape", R"([{"Text": "\ud83d\u0041"}])", std::nullopt},
      {"unknown escape", R"([{"Text": "\x41"}])", std::nullopt},
      {"short unicode escape", R"([{"Text": "\u41"}])", std::nullopt},
      {"raw line feed in a string", "[{\"Text\": \"a\nb\"}]", std::nullopt},
      {"unterminated string", R"([{"Text": "abc)", std::nullopt},
      {"single quotes", R"([{'Text': 'a'}])", std::nullopt},
      {"sphere then its x changed in a second record", "[" + sphere_json + R"(, {"Sphere": [9, 2, 3, 4, 1, 0, 0, 1]}])",
       Records{sphere, with_x(9)}},
  };
}

// Runs every row. A refused text is compared only by presence; a read one by its records and its
// total.
TEST(CustomReader, ReadsTheShapeListOrRefusesTheWholeText) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const auto got = read_customs(c.text);
    // Only the first 200 characters go into the message, since the deep-nesting row is about
    // 200,000 characters long.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text.substr(0, 200);
    if (!got) continue;
    EXPECT_EQ(got->records, *c.expected);
    // In these rows the total, the count of records in the text, equals the number kept.
    EXPECT_EQ(got->total, c.expected->size());
  }
}

// With a cap of 2, only the first two of five records are kept, yet the rest are still parsed and
// checked, and total reports all five.
TEST(CustomReader, KeepsOnlyTheFirstRecordsButChecksThemAll) {
  std::string text = "[";
  // The array is left open so each later case can append a sixth record and the closing bracket.
  for (int i = 0; i < 5; ++i) text += (i > 0 ? "," : "") + std::string(R"({"Text": "line"})");
  const auto capped = read_customs(text + "]", 2);
  ASSERT_TRUE(capped.has_value());
  EXPECT_EQ(capped->records.size(), 2u);
  EXPECT_EQ(capped->total, 5u);
  // A fault past the kept records still refuses the whole text.
  EXPECT_FALSE(read_customs(text + R"(, {"Text": "\ud800"}])", 2).has_value());
  // A sphere with one number instead of eight is refused in the same way, even though it lies past
  // the cap.
  EXPECT_FALSE(read_customs(text + R"(, {"Sphere": [1]}])", 2).has_value());
}

}  // namespace
