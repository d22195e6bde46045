// A player's debug text as drawn: mirrored shapes, panel lines, the raw form
// of unreadable text, the caps that bound a huge text, and the cache that reads
// each stored text once.
#include "schematic_renderer/custom_rendering/debug_shapes.hpp"
#include "schematic_renderer/custom_rendering/shape_cache.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace rovanta_schematic_renderer::custom_rendering;
using Lines = std::vector<std::string>;

// Lines end at line feeds, and a final feed starts no new line. Only a carriage return directly
// before a feed is dropped; any other stays in the line.
TEST(PanelLines, SplitAtLineFeedsDropCarriageReturnsAndStopAtTheCaps) {
  struct Case {
    std::string name;
    std::string text;
    Lines expected;
  };
  const std::string zhe = "\xD0\x96";  // two bytes
  // With limit L, L-1 'x' followed by a two-byte character would end at byte L+1. The line
  // therefore stops before that character and its tail is lost. A line of exactly L bytes stays
  // whole.
  const std::vector<Case> cases = {
      {"empty text has no lines", "", {}},
      {"one line", "a", {"a"}},
      {"carriage return before the feed", "a\nb\r\n", {"a", "b"}},
      {"a final feed starts no line", "a\n", {"a"}},
      {"a lone feed is one empty line", "\n", {""}},
      {"empty lines in between count", "a\n\n\r\nb", {"a", "", "", "b"}},
      {"only the last carriage return goes", "a\r\r\nb\rc", {"a\r", "b\rc"}},
      {"a long line is cut at a character boundary",
       std::string(max_line_bytes - 1, 'x') + zhe + "tail", {std::string(max_line_bytes - 1, 'x')}},
      {"a line of exactly the limit stays whole", std::string(max_line_bytes, 'y'), {std::string(max_line_bytes, 'y')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines got;
    append_panel_lines(c.text, got, max_panel_lines);
    EXPECT_EQ(got, c.expected);
  }
  Lines capped{"before"};
  // The cap of 2 counts only the lines added by this call. The earlier "before" stays, so the
  // result holds three lines.
  append_panel_lines("1\n2\n3\n4", capped, 2);
  EXPECT_EQ(capped, (Lines{"before", "1", "2"}));
}

TEST(PlayerShapes, MirrorsTheSecondPlayerAndKeepsRecordOrder) {
  const std::string text = R"([{"Sphere": [1, 2, 3, 4, 1, 0, 0, 1]},
                               {"Text": "a\nb\r\n"},
                               {"Line": [1, 2, 3, -4, -5, -6, 3, 0, 0, 1, 0.5]}])";
  struct Case {
    std::uint64_t player;
    float m;
  };
  // m is the expected sign of z. Player 0 keeps it; players 1 and 7 negate z of the sphere centre
  // and of both line ends. Radius, width and colour are unchanged.
  for (const Case c : {Case{0, 1.0f}, Case{1, -1.0f}, Case{7, -1.0f}}) {
    SCOPED_TRACE(c.player);
    const PlayerShapes got = player_shapes(c.player, text);
    EXPECT_TRUE(got.read);
    const std::vector<Shape> expected = {
        SphereShape{{1, 2, c.m * 3}, 4, {1, 0, 0, 1}},
        PanelText{{"a", "b"}},
        LineShape{{1, 2, c.m * 3}, {-4, -5, c.m * -6}, 3, {0, 0, 1, 0.5f}},
    };
    EXPECT_EQ(got.shapes, expected);
  }
}

// A text that fails to read gives read false and one panel holding exactly what append_panel_lines
// makes of the raw text, carriage returns and invalid bytes included.
TEST(PlayerShapes, UnreadableTextIsOnePanelOfItsRawLinesInThePlayersColour) {
  for (const std::string& text : {std::string(R"({"Sphere": [1, 2, 3, 4, 1, 0, 0, 1]})"),
                                 std::string("[] []"), std::string("[{\"Text\": \"ok\"}, oops]\r\nsecond \xFF")}) {
    SCOPED_TRACE(text);
    const PlayerShapes got = player_shapes(1, text);
    EXPECT_FALSE(got.read);
    Lines lines;
    append_panel_lines(text, lines, max_panel_lines);
    EXPECT_EQ(got.shapes, (std::vector<Shape>{PanelText{lines}}));
  }
  EXPECT_EQ(panel_color(0), (color::Color<float>{0, 1, 0, 0.5f}));
  EXPECT_EQ(panel_color(1), (color::Color<float>{1, 0, 0, 0.5f}));
  EXPECT_EQ(panel_color(2), (color::Color<float>{1, 0, 0, 0.5f}));
}

TEST(PlayerShapes, AHugeTextKeepsAtMostTheCaps) {
  std::string spheres = "[";
  // This builds max_records + 500 spheres and a final text. Only the first max_records shapes are
  // kept, so the text record is dropped.
  for (std::size_t i = 0; i < max_records + 500; ++i) spheres += R"({"Sphere": [0, 1, 0, 1, 1, 1, 1, 1]},)";
  spheres += R"({"Text": "last"}])";
  const PlayerShapes many = player_shapes(0, spheres);
  EXPECT_TRUE(many.read);
  EXPECT_EQ(many.shapes.size(), max_records);

  // Megabytes of raw lines, and as many lines spread over text records.
  const std::string raw(4 << 20, '\n');
  // 4 MiB of line feeds, each an empty line, still makes a single panel of max_panel_lines lines.
  const PlayerShapes huge = player_shapes(0, raw);
  ASSERT_EQ(huge.shapes.size(), 1u);
  EXPECT_EQ(std::get<PanelText>(huge.shapes[0]).lines.size(), max_panel_lines);

  std::string texts = "[";
  // 100 records of five lines each give 500 lines. The cap applies across all text records
  // together, not to each record.
  for (int i = 0; i < 100; ++i) texts += std::string(i ? "," : "") + R"({"Text": "1\n2\n3\n4\n5"})";
  const PlayerShapes spread = player_shapes(0, texts + "]");
  std::size_t lines = 0;
  for (const Shape& s : spread.shapes) lines += std::get<PanelText>(s).lines.size();
  EXPECT_EQ(lines, max_panel_lines);
}

TEST(ShapeCache, ReadsAStoredTextOnceHoweverManyFramesShowIt) {
  // Capacity 4. Entries are keyed by player and by where the text is stored, not by its bytes
  // alone. a and b are read separately, and a for player 1 is a third read.
  ShapeCache cache(4);
  const std::string a = R"([{"Sphere": [1, 2, 3, 4, 1, 0, 0, 1]}])";
  const std::string b = a;  // same bytes, another stored view
  for (int frame = 0; frame < 1000; ++frame) {
    cache.shapes(0, a);
    cache.shapes(1, b);
  }
  EXPECT_EQ(cache.reads(), 2u);
  // The same text for the other player is another drawing (mirrored).
  EXPECT_EQ(std::get<SphereShape>(cache.shapes(1, a).shapes[0]).centre.z, -3.0f);
  EXPECT_EQ(cache.reads(), 3u);
  cache.shapes(0, b);
  EXPECT_EQ(cache.reads(), 4u);

  // Older texts leave once the cache is full; the most recent stay.
  std::vector<std::string> more(6, "[]");
  // Six more texts for player 0, each stored in its own string, push out the oldest entries. The
  // latest "[]" stays cached, while a for player 0 must be read again.
  for (const auto& text : more) cache.shapes(0, text);
  EXPECT_EQ(cache.size(), 4u);
  const std::size_t reads = cache.reads();
  cache.shapes(0, more.back());
  EXPECT_EQ(cache.reads(), reads);
  cache.shapes(0, a);
  EXPECT_EQ(cache.reads(), reads + 1);
}

TEST(ShapeCache, ATextChangedInPlaceIsReadAgain) {
  ShapeCache cache;
  std::string text = R"([{"Sphere": [1, 2, 3, 4, 1, 0, 0, 1]}])";
  EXPECT_TRUE(cache.shapes(0, text).read);
  // Same address and size, other bytes. The cache still reads again, and the broken text now fails
  // to read.
  text[1] = 'x';  // same address, same size, other bytes
  EXPECT_FALSE(cache.shapes(0, text).read);
  EXPECT_EQ(cache.reads(), 2u);
}

}  // namespace
