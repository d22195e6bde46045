// What the viewer keeps of a debug text: it draws exactly as the whole text
// does, for either player, and is bounded whatever the strategy sent.
#include "schematic_renderer/custom_rendering/debug_shapes.hpp"
#include "schematic_renderer/custom_rendering/drawable_text.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace rovanta_schematic_renderer::custom_rendering;

// Joins times copies of piece; reserving first keeps the 10 MB builds below from regrowing, e.g.
// repeated("ab", 3) gives "ababab".
std::string repeated(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The first count - 1 records are one sphere and the last another, so a kept text matches only if
// it reaches the final record; count must be at least 1, since count - 1 is unsigned.
std::string sphere_array(std::size_t count) {
  return "[" + repeated(R"({"Sphere":[1.5,2,-3,0.1,1,0,0,1]},)", count - 1) + R"({"Sphere":[1,2,3,4,1,0,0,1]}])";
}

// Drawn the same for both players, and no longer than the text or the bound.
void expect_draws_the_same(const std::string& text) {
  // The kept text may only shrink, and never past max_drawable_bytes, whatever the input size.
  const std::string kept = drawable_text(text);
  EXPECT_LE(kept.size(), text.size());
  EXPECT_LE(kept.size(), max_drawable_bytes);
  // Each player reads the text separately, so the cut is checked against both readings.
  for (const std::uint64_t player : {0u, 1u}) {
    const PlayerShapes whole = player_shapes(player, text);
    const PlayerShapes cut = player_shapes(player, kept);
    // read tells whether the text parsed as a shape list; a cut must not turn a shape list into
    // raw text or the reverse.
    EXPECT_EQ(cut.read, whole.read) << "player " << player;
    ASSERT_EQ(cut.shapes.size(), whole.shapes.size()) << "player " << player;
    for (std::size_t i = 0; i < whole.shapes.size(); ++i) {
      // Shapes are compared in order with their own operator==; the first mismatch stops the test,
      // naming player and index.
      ASSERT_TRUE(cut.shapes[i] == whole.shapes[i]) << "player " << player << ", shape " << i;
    }
  }
}

TEST(DrawableText, DrawsExactlyAsTheWholeText) {
  struct Case {
    std::string name;
    std::string text;
  };
  // With max_line_bytes - 1 leading bytes, this character's first byte is the last one a line may
  // hold and its second lies just past the bound, so a cut there splits it.
  const std::string zhe = "\xD0\x96";  // two bytes
  const std::string long_line = std::string(max_line_bytes - 1, 'x') + zhe + "tail";
  const std::vector<Case> cases = {
      {"empty", ""},
      {"an empty array with white space", " [ ]\r\n"},
      {"one short raw line", "hello"},
      {"carriage returns as the panel splits them", "a\r\r\nb\rc\r\n\n"},
      {"raw lines beyond the panel's", repeated("line\n", 2 * max_panel_lines)},
      {"a raw line cut inside a character", long_line + "\n" + long_line + "\r\n"},
      {"a shape list whose garbage lies beyond a cut line", "[]" + std::string(2 * max_line_bytes, ' ') + "x"},
      {"a shape list whose garbage lies beyond the last drawn line", "[]" + repeated("\n", 2 * max_panel_lines) + "x"},
      {"a record not in an array", R"({"Sphere":[1,2,3,4,1,0,0,1]})" + repeated(" ", 5000)},
      {"records beyond those drawn", sphere_array(max_records + 500)},
      {"numbers at the edges of single precision",
       R"([{"Line":[0.1,1e39,-1e39,-0,1e-45,3.4028235e38,1e-50]},{"Line":[16777217,-0.0,1e-400,2.5e-38,7,8,9,10,11,12,13]}])"
       R"(,{"Line":[0.1,1e39,-1e39,-0,1e-45,3.4028235e38,1e-50,1,2,3,4]})" + repeated(" ", 2000)},
      {"objects with skipped members", R"([{"Line":{"junk":[[[{"a":"b"}]]],"x1":1,"y1":2,"z1":3,"x2":4,"y2":5,"z2":6,)"
                                       R"("width":7,"r":0.5,"g":0.25,"b":0.125,"a":1,"more":")" +
                                           std::string(5000, 'm') + R"("}}])"},
      {"texts with escapes, control characters and long lines",
       R"([{"Text":"a\r\r\nb\"q\\\u0001\u0000\n)" + long_line + R"(\r\n\n"},{"Text":""},{"Text":"\n"}])" +
           repeated(" ", 4000)},
      {"texts beyond the panel's lines", "[" + repeated(R"({"Text":"one\ntwo\nthree"},)", 200) + R"({"Text":"z"}])"},
  };
  // The trace names the failing case, since every case shares one helper.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_draws_the_same(c.text);
  }
}

TEST(DrawableText, TenMegabytesKeepOnlyWhatIsDrawn) {
  struct Case {
    std::string name;
    std::string text;
    std::size_t at_most;
  };
  // 10 << 20 is 10485760 bytes, far beyond any bound, so each case checks that only the drawn part
  // survives.
  const std::size_t ten_mb = 10u << 20;
  const std::vector<Case> cases = {
      {"one raw line", std::string(ten_mb, 'j'), max_line_bytes + 3},
      {"raw lines of a kilobyte", repeated(std::string(1023, 'k') + "\n", ten_mb / 1024),
       max_panel_lines * max_line_bytes + 2},
      {"one text record", R"([{"Text":")" + std::string(ten_mb, 't') + R"("}])", max_line_bytes + 20},
      {"spheres", sphere_array(ten_mb / 36), 40 * max_records},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string kept = drawable_text(c.text);
    EXPECT_LE(kept.size(), c.at_most);
    // Equal capacity and size mean the kept copy holds no spare memory left over from the huge
    // input.
    EXPECT_EQ(kept.capacity(), kept.size());
    expect_draws_the_same(c.text);
  }
}

// Texts stitched from pieces that sit on every boundary the reader and the
// panel care about: brackets, quotes, escapes, feeds, carriage returns, long
// runs and characters of several bytes; half of them shape lists whose text
// records are stitched the same way, now and then broken by a stray piece.
TEST(DrawableText, RandomStitchedTextsDrawTheSame) {
  const std::vector<std::string> raw = {
      "[", "]", ",", "{\"Text\":\"", "\"}", "{\"Sphere\":[1,2,3,4,0.5,0.5,0.5,1]}", "\n", "\r", "\r\n", " ",
      "\\n", "\"", "x", "\xD0\x96", std::string(1100, 'b'), std::string(30, '\n'),
  };
  const std::vector<std::string> in_string = {
      "\\n", "\\r", "\\r\\n", "\\u0000", "\\\"", "\xD0\x96", "\xE2\x82\xAC", " ", std::string(700, 'a'),
      std::string(1100, 'b'), repeated("\\n", 100),
  };
  // A fixed seed makes every run stitch the same 400 texts, so a failing round can be replayed.
  std::mt19937 random(20240607);
  const auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  // Yields 0 to n - 1; below(3) == 0 is a one-in-three chance.
  const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  int shape_lists = 0;
  // Even rounds stitch raw pieces, which rarely form a valid list; odd rounds build an array of
  // records.
  for (int round = 0; round < 400; ++round) {
    std::string text;
    if (round % 2 == 0) {
      for (int i = below(40); i > 0; --i) text += pick(raw);
    } else {
      text = "[";
      for (int i = below(12); i > 0; --i) {
        // No comma before the first record: text is still just "[" then. One comma in three is
        // followed by a line feed, so lists also span panel lines.
        if (text.size() > 1) text += below(3) == 0 ? ",\n" : ",";
        const int kind = below(3);
        if (kind == 0) {
          text += R"({"Line":{"x1":1,"y1":2,"z1":3,"x2":4,"y2":5,"z2":-6,"width":7,"r":1,"g":0,"b":0,"a":1}})";
        } else if (kind == 1) {
          text += R"({"Sphere":[1e39,2,-0,0.1,1,0,0,1]})";
        } else {
          text += "{\"Text\":\"";
          for (int k = below(8); k > 0; --k) text += pick(in_string);
          text += "\"}";
        }
        // About one record in 25 is followed by a stray raw piece, which may break the list and
        // leave the text raw.
        if (below(25) == 0) text += pick(raw);
      }
      text += "]";
    }
    SCOPED_TRACE(round);
    expect_draws_the_same(text);
    // An ASSERT inside the helper only ends that helper call, so the loop stops here after the
    // first fatal failure.
    if (HasFatalFailure()) return;
    shape_lists += player_shapes(0, text).read;
  }
  // Most of the 200 odd rounds must still read as shape lists, so the stray pieces cannot hide
  // every list from the check.
  EXPECT_GT(shape_lists, 100);
}

}  // namespace
