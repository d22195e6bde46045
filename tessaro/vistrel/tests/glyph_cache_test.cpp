/*
 * Checks that the embedded default font parses, that broken font bytes are all rejected with one
 * message, that text which is not UTF-8 lays out replacement glyphs, and how GlyphCache reuses
 * rasterised glyphs. The cache tests sum quads and uploads over every batch prepare returns. A
 * repeated call that yields all its quads but no uploads shows that every glyph came from the
 * cache. A cache too small for the text is cleared and refilled within one call, while a glyph
 * larger than the whole cache is skipped and leaves the cache as it was.
 */
#include "vistrel/font/default_font.hpp"
#include "vistrel/font/face.hpp"
#include "vistrel/font/glyph_cache.hpp"

#include "test_logger.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vistrel::font;

// Copies the embedded bytes into a vector for Face::parse and unwraps the result with value();
// every test below builds its Face this way.
Face default_face() {
  const auto data = default_font_data();
  return Face::parse(std::vector<std::uint8_t>(data.begin(), data.end())).value();
}

// Sums over all batches, because prepare can split one string into several batches when the cache
// is cleared part way through.
std::size_t quad_count(const std::vector<GlyphBatch>& batches) {
  std::size_t n = 0;
  for (const auto& b : batches) n += b.quads.size();
  return n;
}
// Same sum for uploads; zero on a repeated call means nothing was rasterised again.
std::size_t upload_count(const std::vector<GlyphBatch>& batches) {
  std::size_t n = 0;
  for (const auto& b : batches) n += b.uploads.size();
  return n;
}

TEST(FontFace, ParsesTheEmbeddedFaceAndRejectsBrokenData) {
  const auto data = default_font_data();
  EXPECT_GT(data.size(), 100000u);
  const Face face = default_face();
  // The code point is printed on failure; U+FFFD must exist because it is what bad UTF-8 is laid
  // out as in the next test.
  for (const char32_t c : {U'A', U'z', U'Ж', U'я', U'Ё', U'\uFFFD'}) EXPECT_TRUE(face.has_glyph(c)) << int(c);

  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> collection = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 20, 0, 0, 0, 20};
  // Each case must fail with the same message: no bytes, 64 bytes of filler, the real face cut to
  // 2000 or 12 bytes, and the collection header built above.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"garbage", std::vector<std::uint8_t>(64, 0xAB)},
      {"truncated face", std::vector<std::uint8_t>(data.begin(), data.begin() + 2000)},
      {"header only", std::vector<std::uint8_t>(data.begin(), data.begin() + 12)},
      {"collection of two", collection},
  };
  for (const auto& c : cases) {
    const auto parsed = Face::parse(c.bytes);
    ASSERT_FALSE(parsed.has_value()) << c.name;
    EXPECT_EQ(parsed.error().message, "Failed to parse font") << c.name;
  }
}

TEST(FontFace, TextThatIsNotUtf8LaysOutReplacementGlyphs) {
  const Face face = default_face();
  // 0xFF can never start a UTF-8 sequence and 0xD0 is a lead byte left without its continuation at
  // the end, so the four bytes give four glyphs: a, replacement, b, replacement.
  const auto glyphs = face.layout("a\xFF" "b\xD0", 20.0f, {0.0f, 0.0f});
  ASSERT_EQ(glyphs.size(), 4u);
  const auto replacement = face.layout("\uFFFD", 20.0f, {0.0f, 0.0f});
  EXPECT_EQ(glyphs[1].glyph, replacement[0].glyph);
  EXPECT_EQ(glyphs[3].glyph, replacement[0].glyph);
  // The replacement glyph has a pixel box at size 20, so it shows as a visible mark.
  EXPECT_TRUE(face.pixel_box(glyphs[1].glyph, face.scale_for_size(20.0f), {0.0f, 0.0f}).has_value());
  EXPECT_LT(glyphs[0].position.x, glyphs[1].position.x);
}

TEST(GlyphCache, GlyphsAreRasterisedOncePerSizeAndSubPixelStep) {
  const Face face = default_face();
  GlyphCache cache(1024);
  // Ten characters, one of them a space, so 9 quads in one batch; uploads are at most 9 because a
  // repeated letter can share a rasterisation.
  const auto first = cache.prepare(face, "Hello, Мир", {10.0f, 40.0f}, 24.0f);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(quad_count(first), 9u);              // the space has no pixels
  EXPECT_LE(upload_count(first), 9u);
  const auto again = cache.prepare(face, "Hello, Мир", {10.0f, 40.0f}, 24.0f);
  EXPECT_EQ(upload_count(again), 0u);
  EXPECT_EQ(quad_count(again), 9u);
  // Whole pixels away the same sub-pixel steps are reused.
  EXPECT_EQ(upload_count(cache.prepare(face, "Hello, Мир", {111.0f, 7.0f}, 24.0f)), 0u);
  // Changing only the size from 24 to 30 must rasterise again.
  EXPECT_GT(upload_count(cache.prepare(face, "Hello, Мир", {10.0f, 40.0f}, 30.0f)), 0u);

  // Text of spaces gives no quads and no uploads.
  const auto spaces = cache.prepare(face, "   ", {0.0f, 0.0f}, 24.0f);
  EXPECT_EQ(quad_count(spaces), 0u);
  EXPECT_EQ(upload_count(spaces), 0u);
}

TEST(GlyphCache, AFullCacheIsClearedAndRefilledSoNoGlyphIsMissing) {
  const Face face = default_face();
  GlyphCache cache(96);  // room for a handful of glyphs of this size
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЖЗИЙ";
  // At 32 px the 36 letters do not fit a 96-pixel cache together, so prepare clears it at least
  // twice and returns more than two batches, yet all 36 quads still come out.
  const auto batches = cache.prepare(face, text, {0.0f, 50.0f}, 32.0f);
  EXPECT_GT(batches.size(), 2u);
  EXPECT_GE(cache.clear_count(), 2u);
  EXPECT_EQ(quad_count(batches), 36u);
  // No batch is empty, and every upload rectangle ends within the 96 by 96 cache (x + width and y
  // + height at most 96).
  for (const auto& batch : batches) {
    EXPECT_FALSE(batch.quads.empty());
    for (const auto& upload : batch.uploads) {
      EXPECT_LE(upload.rect.x + upload.rect.width, 96u);
      EXPECT_LE(upload.rect.y + upload.rect.height, 96u);
    }
  }
}

TEST(GlyphCache, AGlyphLargerThanTheCacheIsSkippedWithAWarningAndKeepsTheCache) {
  // The logger must be installed, or the warning never reaches standard output.
  vistrel::testing_support::ensure_logger();
  const Face face = default_face();
  GlyphCache cache(64);
  // Puts two small glyphs in the cache first, so the test can show later that they survive.
  ASSERT_EQ(upload_count(cache.prepare(face, "ab", {0.0f, 20.0f}, 16.0f)), 2u);
  testing::internal::CaptureStdout();
  // At 200 px none of the four glyphs fits a 64-pixel cache, so all are skipped, no quad is
  // produced and the warning is printed.
  const auto batches = cache.prepare(face, "aWWb", {0.0f, 200.0f}, 200.0f);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(quad_count(batches), 0u);
  EXPECT_NE(out.find("does not fit the glyph cache"), std::string::npos) << out;
  // Emptying the cache would not have made room, so the small glyphs stay.
  EXPECT_EQ(cache.clear_count(), 0u);
  // The small glyphs of the first call are still cached, so nothing is uploaded.
  EXPECT_EQ(upload_count(cache.prepare(face, "ab", {0.0f, 20.0f}, 16.0f)), 0u);
}

}  // namespace
