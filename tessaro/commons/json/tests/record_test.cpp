/*
 * Exercises records described by json_record overloads. Records are written with their fields in
 * declared order, in compact and pretty forms. They are read from an object in any member order,
 * or from an array in field order, and unknown members are skipped. Errors are checked to the
 * exact text, line and column. The last tests bound nesting at 127 levels and show that an unknown
 * member nested ten million deep is skipped rather than recursed into.
 */
#include "sample_records.hpp"

#include <gtest/gtest.h>

namespace {

using sample::Hit;
using sample::Node;

TEST(JsonRecord, WritesEveryFieldInDeclaredOrder) {
  // An empty optional is written as null, not left out. Point's x of 1 comes out as 1.0 because
  // the field is a double.
  const Hit hit{7, true, std::nullopt, {{1, 2.5}}};
  EXPECT_EQ(json::to_string(hit), R"({"robot_id":7,"ball":true,"tick":null,"path":[{"x":1.0,"y":2.5}]})");
  EXPECT_EQ(json::to_pretty_string(sample::Point{1, -0.5}), "{\n  \"x\": 1.0,\n  \"y\": -0.5\n}");
}

struct OddNames {
  int plain = 1;
  int quoted = 2;
  int tab = 3;
};
// The second field name holds quotes and the third a tab and a backslash. Each of these must be
// escaped wherever the key is written, and matched after unescaping when read.
constexpr auto json_record(json::Tag<OddNames>) {
  return json::record<OddNames>("OddNames", json::field("plain", &OddNames::plain),
                                json::field("say \"hi\"", &OddNames::quoted), json::field("a\tb\\", &OddNames::tab));
}

// Keys are written from text made once per record type; a name that needs an
// escape is still escaped, in both forms, and reads back.
TEST(JsonRecord, FieldNamesThatNeedAnEscapeAreEscaped) {
  const std::string compact = json::to_string(OddNames{});
  EXPECT_EQ(compact, R"({"plain":1,"say \"hi\"":2,"a\tb\\":3})");
  EXPECT_EQ(json::to_pretty_string(OddNames{}), "{\n  \"plain\": 1,\n  \"say \\\"hi\\\"\": 2,\n  \"a\\tb\\\\\": 3\n}");
  // Members are given in reverse order, yet the record writes them back in declared order with the
  // new values.
  auto back = json::from_string<OddNames>(R"({"a\tb\\":6,"say \"hi\"":5,"plain":4})");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(json::to_string(*back), R"({"plain":4,"say \"hi\"":5,"a\tb\\":6})");
}

TEST(JsonRecord, ReadsObjectAndArrayFormsAlike) {
  // These texts give the same Hit in three shapes. The first is an object in shuffled order with a
  // Point given as an array. The second is an array in field order with a Point given as an
  // object. The third adds an unknown nested member whose string "]" must not end the skip, plus
  // CR LF and tabs, and spells 2 as 2e0.
  const char* texts[] = {
      R"({"path":[[1,2]],"tick":5,"ball":false,"robot_id":3})",
      R"( [3, false, 5, [{"y": 2, "x": 1}]] )",
      "{\"ignored\": {\"deep\": [[{}], {\"a\": [1, \"]\"]}]}, \"robot_id\": 3,\r\n\t\"ball\": false, "
      "\"tick\": 5, \"path\": [[1.0, 2e0]]}",
  };
  for (const char* text : texts) {
    auto hit = json::from_string<Hit>(text);
    ASSERT_TRUE(hit.has_value()) << text << ": " << hit.error().display();
    EXPECT_EQ(json::to_string(*hit), R"({"robot_id":3,"ball":false,"tick":5,"path":[{"x":1.0,"y":2.0}]})");
  }
}

TEST(JsonRecord, MissingOptionalMemberIsAbsent) {
  // An absent optional member reads as nullopt. A missing required member is an error instead, as
  // "missing field `ball`" below shows.
  auto hit = json::from_string<Hit>(R"({"robot_id":1,"ball":true,"path":[]})");
  ASSERT_TRUE(hit.has_value());
  EXPECT_FALSE(hit->tick.has_value());
}

TEST(JsonRecord, ErrorsCarryMessageLineAndColumn) {
  struct Case {
    std::string text;
    std::string error;
  };
  // A duplicate key is reported once the key and the white space after it are read, before its
  // value, so the cut-off third duplicate fails the same way. In array form, too few elements are
  // reported at the closing bracket. An extra element is reported as trailing characters at its
  // first character. A skipped unknown value is still checked for escape syntax and control
  // characters, but not for surrogate pairing or number range: the two cases expecting no error
  // pass for that reason.
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"5", "invalid type: integer `5`, expected struct Hit at line 1 column 1"},
      {"\"x\"", "invalid type: string \"x\", expected struct Hit at line 1 column 3"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {"?", "expected value at line 1 column 1"},
      {R"({"robot_id":1,"robot_id":2})", "duplicate field `robot_id` at line 1 column 24"},
      {R"({"robot_id":1,"robot_id" :2})", "duplicate field `robot_id` at line 1 column 25"},
      {R"({"robot_id":1,"robot_id")", "duplicate field `robot_id` at line 1 column 24"},
      {R"({"robot_id":1})", "missing field `ball` at line 1 column 14"},
      {R"({"robot_id":1,})", "trailing comma at line 1 column 15"},
      {R"([1,true])", "invalid length 2, expected struct Hit with 4 elements at line 1 column 8"},
      {R"([1,true,null,[],5])", "trailing characters at line 1 column 17"},
      {R"([1,true,null,[],])", "trailing comma at line 1 column 17"},
      {R"([1,true,null,[] 5])", "trailing characters at line 1 column 17"},
      {R"([1,true,null,[],)", "trailing characters at line 1 column 16"},
      {R"({"robot_id":1,"ball":true,"path":[]} x)", "trailing characters at line 1 column 38"},
      {R"({"robot_id":1,"ball":true,"path":[]}{})", "trailing characters at line 1 column 37"},
      {"{\n  \"robot_id\": -1\n}", "invalid value: integer `-1`, expected usize at line 2 column 16"},
      {R"({"robot_id":1.5})", "invalid type: floating point `1.5`, expected usize at line 1 column 15"},
      {R"({"robot_id":1,"ball":"yes"})", "invalid type: string \"yes\", expected a boolean at line 1 column 26"},
      {R"({"robot_id":1,"ball":true,"tick":3000000000,"path":[]})",
       "invalid value: integer `3000000000`, expected i32 at line 1 column 43"},
      {R"({"robot_id":1,"ball":true,"path":{}})", "invalid type: map, expected a sequence at line 1 column 33"},
      {R"({"robot_id":1,"ball":true,"path":[{"x":null,"y":0}]})",
       "invalid type: null, expected f64 at line 1 column 43"},
      {R"({"robot_id":1,"ball":true,"path":[[1]]})",
       "invalid length 1, expected struct Point with 2 elements at line 1 column 37"},
      {R"({"robot_id":1,"ball":nul})", "expected ident at line 1 column 25"},
      {R"({"robot_id" 1})", "expected `:` at line 1 column 13"},
      {R"({"robot_id":1 "ball":true})", "expected `,` or `}` at line 1 column 15"},
      {R"({"robot_id":1,"ball":true,"path":[{"x":1,"y":2} 3]})", "expected `,` or `]` at line 1 column 49"},
      {R"({1:2})", "key must be a string at line 1 column 2"},
      {R"({"a":"\q"})", "invalid escape at line 1 column 8"},
      {R"({"a":"\u12"})", "invalid escape at line 1 column 11"},
      {R"({"a":"\uDC00\uD800x","robot_id":1,"ball":true,"path":[]})", ""},
      {"{\"a\":\"x\ty\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 8"},
      {R"({"a":"x)", "EOF while parsing a string at line 1 column 7"},
      {R"({"a":-})", "invalid number at line 1 column 7"},
      {R"({"a":-)", "invalid number at line 1 column 6"},
      {R"({"a":1.)", "invalid number at line 1 column 7"},
      {R"({"a":1e+)", "invalid number at line 1 column 8"},
      {R"({"a":[1,2)", "EOF while parsing a list at line 1 column 9"},
      {R"({"a":1e999,"robot_id":1,"ball":true,"path":[]})", ""},
      // A skipped value meets a comma before a closing bracket where the next
      // element or key should start.
      {R"({"a":[1,],"robot_id":1})", "expected value at line 1 column 9"},
      {R"({"a":{"b":1,}})", "key must be a string at line 1 column 13"},
      {R"({"a":{"b":1,)", "EOF while parsing an object at line 1 column 12"},
      {R"({"a":[[],{}])", "EOF while parsing an object at line 1 column 12"},
  };
  for (const Case& c : cases) {
    auto hit = json::from_string<Hit>(c.text);
    // An empty expected error means the text must read successfully.
    if (c.error.empty()) {
      EXPECT_TRUE(hit.has_value()) << c.text << ": " << hit.error().display();
      continue;
    }
    ASSERT_FALSE(hit.has_value()) << c.text;
    EXPECT_EQ(hit.error().display(), c.error) << c.text;
  }
}

TEST(JsonRecord, ErrorDebugText) {
  auto hit = json::from_string<Hit>(R"({"robot_id":1})");
  ASSERT_FALSE(hit.has_value());
  // The debug form quotes the message and names line and column as fields.
  EXPECT_EQ(hit.error().debug(), "Error(\"missing field `ball`\", line: 1, column: 14)");
}

// Wraps innermost in nodes - 1 levels of {"children":[ and closes each one. With nodes = 1 the
// result is innermost alone.
std::string nested_nodes(int nodes, const std::string& innermost) {
  std::string text;
  for (int i = 1; i < nodes; ++i) text += "{\"children\":[";
  text += innermost;
  for (int i = 1; i < nodes; ++i) text += "]}";
  return text;
}

TEST(JsonRecord, NestingIsLimitedTo127Levels) {
  // Each node is one level and each children list another: 64 nodes reach 127.
  EXPECT_TRUE(json::from_string<Node>(nested_nodes(64, "{}")).has_value());
  // The innermost object here adds a 128th level. Each {"children":[ is 13 characters, and 63
  // wrappers plus the innermost one make 64 × 13 = 832, the column just past the bracket that goes
  // too deep.
  auto too_deep = json::from_string<Node>(nested_nodes(64, "{\"children\":[]}"));
  ASSERT_FALSE(too_deep.has_value());
  EXPECT_EQ(too_deep.error().message, "recursion limit exceeded");
  EXPECT_EQ(too_deep.error().column, 64u * 13u);
}

TEST(JsonRecord, HugeNestedUnknownMemberIsSkippedWithoutRecursion) {
  // A skip that recursed once per bracket would need ten million nested calls. Reading this text
  // succeeds only because the unknown member is skipped without such recursion.
  const std::size_t depth = 10'000'000;
  std::string text = "{\"x\":" + std::string(depth, '[') + std::string(depth, ']') +
                     ",\"robot_id\":1,\"ball\":true,\"path\":[]}";
  auto hit = json::from_string<Hit>(text);
  ASSERT_TRUE(hit.has_value()) << hit.error().display();
  EXPECT_EQ(hit->robot_id, 1u);

  // The unclosed brackets are still noticed at the end of input, and reported as an unfinished
  // list.
  auto unclosed = json::from_string<Hit>("{\"x\":" + std::string(depth, '['));
  ASSERT_FALSE(unclosed.has_value());
  EXPECT_EQ(unclosed.error().message, "EOF while parsing a list");
}

}  // namespace
