// Real pixels through Mesa's software renderer on a headless EGL context: the
// embedded shaders, text drawing and the default loading screen.
#include "vistrel/font/default_font.hpp"
#include "vistrel/font/font.hpp"
#include "vistrel/loading_screen/default_screen.hpp"
#include "vistrel/loading_screen/loading_screen.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include "rastel/draw/draw.hpp"
#include "rastel_egl_test_context/egl_context.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using color::Color;
using vistrel::font::Font;
using vistrel::shader_lib::ShaderLib;

// Targets are cleared to zero alpha, so ink() counts only what a test draws.
const Color<float> transparent{0.0f, 0.0f, 0.0f, 0.0f};
const Color<float> white{1.0f, 1.0f, 1.0f, 1.0f};

using rastel_egl_test_context::gl;

// Pixels with ink, as a box in framebuffer pixels (row 0 at the bottom).
struct InkBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // maxima exclusive
  int count = 0;
};
// Grows the box over every pixel whose alpha is above the threshold; with no ink, count stays 0
// and the box stays inverted at its start values.
InkBox ink(const rastel::framebuffer::ColorData& data, float threshold = 0.25f) {
  InkBox box{1 << 30, 1 << 30, -1, -1, 0};
  for (std::size_t y = 0; y < data.height; ++y) {
    for (std::size_t x = 0; x < data.width; ++x) {
      if (data.get_pixel(x, y).a <= threshold) continue;
      box.x0 = std::min(box.x0, int(x));
      box.y0 = std::min(box.y0, int(y));
      box.x1 = std::max(box.x1, int(x) + 1);
      box.y1 = std::max(box.y1, int(y) + 1);
      ++box.count;
    }
  }
  return box;
}

// An offscreen colour target of the given size. texture_ is declared before framebuffer_, so it is
// built first and the framebuffer can attach it.
class Target {
 public:
  Target(std::uint64_t w, std::uint64_t h)
      : texture_(rastel::Texture2d::new_uninitialized(gl(), {w, h})),
        framebuffer_(rastel::Framebuffer::new_color(gl(), texture_)) {
    // Cleared at once, so an untouched target has no ink.
    rastel::draw::clear(framebuffer_, transparent, std::nullopt);
  }
  rastel::Framebuffer& fb() { return framebuffer_; }

 private:
  rastel::Texture2d texture_;
  rastel::Framebuffer framebuffer_;
};

// Copies the embedded font bytes into a vector; value() throws if the font cannot be created.
Font default_font(const ShaderLib& shaders) {
  const auto data = vistrel::font::default_font_data();
  return Font::create_with(gl(), shaders, std::vector<std::uint8_t>(data.begin(), data.end())).value();
}

// Each source holds both stages under VERTEX_SHADER and FRAGMENT_SHADER; the third one uses
// rotate, PI and G, which the library must supply.
TEST(EmbeddedShaders, EveryEmbeddedProgramCompilesAndLinks) {
  ShaderLib shaders(gl());
  struct Case {
    std::string name;
    std::string_view source;
  };
  const std::vector<Case> cases = {
      {"text", vistrel::font::text_program_source},
      {"default loading screen", vistrel::loading_screen::default_screen::program_source},
      {"prelude functions",
       "#ifdef VERTEX_SHADER\nattribute vec2 a_pos;\nvoid main() { gl_Position = vec4(rotate(a_pos, PI), 0.0, 1.0); }\n"
       "#endif\n#ifdef FRAGMENT_SHADER\nvoid main() { gl_FragColor = vec4(G(vec2(0.0), 1.0)); }\n#endif"},
  };
  for (const auto& c : cases) {
    const auto program = shaders.compile(c.source);
    // The error is read only when compilation failed, since error() is not valid on a value.
    EXPECT_TRUE(program.has_value()) << c.name << ": " << (program ? "" : program.error().display());
  }
}

// The vertex stage names an undeclared identifier, and the test expects the driver's log,
// including that name, to be passed on.
TEST(EmbeddedShaders, CompileErrorsCarryTheDriverLog) {
  ShaderLib shaders(gl());
  const auto broken = shaders.compile("#ifdef VERTEX_SHADER\nvoid main() { gl_Position = nonsense; }\n#endif\n"
                                      "#ifdef FRAGMENT_SHADER\nvoid main() {}\n#endif");
  ASSERT_FALSE(broken.has_value());
  EXPECT_TRUE(broken.error().display().starts_with("Shader compilation failed:\n")) << broken.error().display();
  EXPECT_NE(broken.error().display().find("nonsense"), std::string::npos) << broken.error().display();

  // An entry that includes itself, so resolving it never ends unless the cycle is detected.
  shaders.add("cycle", "#include <cycle>");
  const auto cyclic = shaders.compile("#include <cycle>");
  ASSERT_FALSE(cyclic.has_value());
  EXPECT_EQ(cyclic.error().message, "Include cycle in shader library");
}

TEST(FontPixels, LatinAndCyrillicTextLandsInsideItsMeasuredBox) {
  ShaderLib shaders(gl());
  Font font = default_font(shaders);
  struct Case {
    std::string text;
    float size;
  };
  // The cases cover Cyrillic and a larger size with a mark above one letter and a descender below
  // another, so the vertical bounds are tested too.
  const std::vector<Case> cases = {{"Hello, world", 24.0f}, {"Привет, мир", 24.0f}, {"ЁжQy", 40.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Target target(300, 80);
    // Pen position in framebuffer pixels, with y counted up from the bottom row.
    const geom::Vec2<float> pos{12.0f, 20.0f};
    font.draw(target.fb(), c.text, pos, c.size, white);
    const InkBox got = ink(target.fb().read_color());
    // Requiring more than 50 inked pixels makes an empty draw fail here instead of passing the
    // bounds checks.
    ASSERT_GT(got.count, 50);
    // The measured box is in layout coordinates (y down from the top row).
    const auto box = font.measure_at(c.text, {pos.x, 80.0f - pos.y}, c.size);
    EXPECT_GE(got.x0, int(box.bottom_left.x));
    EXPECT_LE(got.x1, int(box.top_right.x));
    // Ink rows are flipped the same way, so the exclusive top y1 becomes the smallest layout y,
    // compared with bottom_left.y.
    EXPECT_GE(80 - got.y1, int(box.bottom_left.y));
    EXPECT_LE(80 - got.y0, int(box.top_right.y));
    // ... and fills it: the ink reaches each side within two pixels.
    EXPECT_LE(got.x0 - int(box.bottom_left.x), 2);
    EXPECT_LE(int(box.top_right.x) - got.x1, 2);
    EXPECT_LE((80 - got.y1) - int(box.bottom_left.y), 2);
    EXPECT_LE(int(box.top_right.y) - (80 - got.y0), 2);
  }
}

// A 30-pixel "HH" at pen (10, 10) on a target 200 pixels tall.
TEST(FontPixels, BaselineIsMeasuredFromTheBottomAndGlyphsUploadOnce) {
  ShaderLib shaders(gl());
  Font font = default_font(shaders);
  Target target(100, 200);
  font.draw(target.fb(), "HH", {10.0f, 10.0f}, 30.0f, white);
  const std::size_t uploads = font.upload_count();
  EXPECT_GT(uploads, 0u);
  const InkBox h = ink(target.fb().read_color(), 0.5f);
  // The lowest inked row equals the pen's y, so the pen y is the baseline, counted from the
  // bottom.
  EXPECT_EQ(h.y0, 10);  // H sits on the baseline
  EXPECT_NEAR(h.x0, 10 + int(font.measure("H", 30.0f).bottom_left.x), 1);  // the edge column is faint

  // Drawing the same text again must not raise the upload count, so glyphs are cached after their
  // first upload.
  font.draw(target.fb(), "HH", {10.0f, 10.0f}, 30.0f, white);
  EXPECT_EQ(font.upload_count(), uploads);

  // Empty text and spaces only draw no ink and measure to a zero rectangle.
  Target empty(50, 50);
  font.draw(empty.fb(), "", {10.0f, 10.0f}, 30.0f, white);
  font.draw(empty.fb(), "   ", {10.0f, 10.0f}, 30.0f, white);
  EXPECT_EQ(ink(empty.fb().read_color()).count, 0);
  EXPECT_EQ(font.measure("", 30.0f), (geom::Rect<float>{{0, 0}, {0, 0}}));
  EXPECT_EQ(font.measure("   ", 30.0f), (geom::Rect<float>{{0, 0}, {0, 0}}));
}

// At 320 pixels, 35 glyphs are expected to overflow the glyph cache, so it is cleared at least
// once during a single draw.
TEST(FontPixels, TextWhoseGlyphsOverflowTheCacheIsDrawnWhole) {
  ShaderLib shaders(gl());
  Font font = default_font(shaders);
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЖЗИ";
  const float size = 320.0f;
  const auto box = font.measure(text, size);
  // 20 pixels of margin past the measured right edge, so the last glyph is not clipped.
  const auto width = static_cast<std::uint64_t>(box.top_right.x) + 20;
  Target target(width, 420);
  font.draw(target.fb(), text, {0.0f, 100.0f}, size, white);
  EXPECT_GE(font.cache().clear_count(), 1u);
  const InkBox got = ink(target.fb().read_color());
  EXPECT_LE(got.x0 - int(box.bottom_left.x), 2);
  // Ink reaching the right edge shows that glyphs drawn after the cache was cleared were still
  // uploaded.
  EXPECT_LE(int(box.top_right.x) - got.x1, 2);  // the last glyphs are there too
}

TEST(FontPixels, InvalidUtf8DrawsReplacementGlyphs) {
  ShaderLib shaders(gl());
  Font font = default_font(shaders);
  Target valid(200, 60), invalid(200, 60);
  font.draw(valid.fb(), "ab", {5.0f, 20.0f}, 30.0f, white);
  font.draw(invalid.fb(), "a\xFF\xFE" "b", {5.0f, 20.0f}, 30.0f, white);
  const InkBox a = ink(valid.fb().read_color());
  const InkBox b = ink(invalid.fb().read_color());
  // The invalid bytes must widen the text by more than 20 pixels and add ink, not be skipped.
  EXPECT_GT(b.x1 - b.x0, a.x1 - a.x0 + 20);  // two replacement glyphs between the letters
  EXPECT_GT(b.count, a.count);
}

TEST(DefaultLoadingScreenPixels, DrawsACentredWhiteSquareOnBlack) {
  ShaderLib shaders(gl());
  vistrel::loading_screen::DefaultLoadingScreen screen(gl(), shaders);
  Target target(400, 400);
  // One update at time zero before drawing.
  screen.update(0.0);
  screen.draw(target.fb());
  const auto pixels = target.fb().read_color();
  // Centre of the 400-pixel target; a 20-pixel side spans about 190 to 210 on each axis, so 191 is
  // inside and 215 is outside.
  EXPECT_EQ(pixels.get_pixel(200, 200), white);
  EXPECT_EQ(pixels.get_pixel(191, 191), white);  // the side is a twentieth of the height: 20 pixels
  EXPECT_EQ(pixels.get_pixel(215, 200), (Color<float>{0, 0, 0, 1}));
  EXPECT_EQ(pixels.get_pixel(0, 0), (Color<float>{0, 0, 0, 1}));
}

// ---- the loading screen's phases, with assets completed by hand

struct Part {
  std::string path;
};
// The loading screen's own assets: one file, opened as soon as the LoadingScreen is built.
struct ScreenAssets {
  Part logo;
};
auto asset_record(vistrel::asset::Tag<ScreenAssets>) {
  return vistrel::asset::record<ScreenAssets>(vistrel::asset::file("/play_button.png", &ScreenAssets::logo));
}
// The application's assets, loaded only once the screen exists.
struct AppAssets {
  Part a, b;
};
auto asset_record(vistrel::asset::Tag<AppAssets>) {
  using namespace vistrel::asset;
  return record<AppAssets>(file("/a", &AppAssets::a), file("/b", &AppAssets::b));
}

// Keeps producer handles in open order: index 0 is the screen's file, then a, then b, which is how
// the frames below complete them.
struct Manager {
  mutable std::vector<std::string> opened;
  mutable std::vector<vistrel::asset::SimpleAssetFuture<Part>::Handle> producers;
  vistrel::asset::BoxedFuture<Part> load_asset(vistrel::asset::Tag<Part>, std::string_view path) const {
    opened.emplace_back(path);
    auto future = std::make_unique<vistrel::asset::SimpleAssetFuture<Part>>();
    producers.push_back(future->get_handle());
    return future;
  }
};

struct Journal {
  std::vector<std::string> lines;
};

// Logs each call to the shared journal so the test can check which parts run in each frame.
class ProbeScreen final : public vistrel::app::ProgressScreen {
 public:
  explicit ProbeScreen(Journal& j) : journal_(j) {}
  void update(double) override { journal_.lines.push_back("screen update"); }
  void update_progress(double p) override { journal_.lines.push_back("screen progress " + std::to_string(p)); }
  void draw(rastel::Framebuffer&) override { journal_.lines.push_back("screen draw"); }
  void handle_event(const vistrel::window::events::Event&) override { journal_.lines.push_back("screen event"); }

 private:
  Journal& journal_;
};

// Logs its calls, including the text of each event, to the same journal as the screen.
class ProbeApp final : public vistrel::app::App {
 public:
  explicit ProbeApp(Journal& j) : journal_(j) {}
  void update(double) override { journal_.lines.push_back("app update"); }
  void draw(rastel::Framebuffer&) override { journal_.lines.push_back("app draw"); }
  void handle_event(const vistrel::window::events::Event& e) override {
    journal_.lines.push_back("app event " + vistrel::window::events::debug_text(e));
  }

 private:
  Journal& journal_;
};

// Checks three phases: 1 waits for the screen's assets, 2 shows the screen while the app's assets
// load, and 3 runs the application.
TEST(LoadingScreenPhases, ScreenShowsWhileAssetsLoadAndOnlyTheApplicationGetsEvents) {
  using vistrel::window::events::Key;
  using vistrel::window::events::KeyDown;
  Manager manager;
  Journal journal;
  Target target(4, 4);
  using Screen = vistrel::loading_screen::LoadingScreen<ScreenAssets, ProbeScreen, AppAssets>;
  // The builder gets the loaded screen assets and returns the app asset future, the factory for
  // the app and the screen itself.
  Screen loading(manager, [&](ScreenAssets assets) {
    journal.lines.push_back("screen built from " + assets.logo.path);
    return vistrel::loading_screen::ScreenParts<ProbeScreen, AppAssets>{
        vistrel::asset::load<AppAssets>(manager, "."),
        [&](AppAssets app) {
          journal.lines.push_back("app built from " + app.a.path + " " + app.b.path);
          return std::make_unique<ProbeApp>(journal);
        },
        std::make_unique<ProbeScreen>(journal)};
  });
  // Only the screen's file is opened so far; the app's files are opened when the builder runs.
  EXPECT_EQ(manager.opened, std::vector<std::string>{"./play_button.png"});

  struct Frame {
    std::function<void()> before;
    std::vector<std::string> expected;
    int phase;
  };
  // In its first frame of phase 2 the screen is built and drawn but not updated. Progress is 0.5
  // after a and 1.0 after b. The app is built, drawn and given the event in the same frame that
  // progress reaches 1.0. The screen never appears in the event lines.
  const std::vector<Frame> frames = {
      {[] {}, {}, 1},  // nothing loaded: nothing drawn, the key is lost
      {[&] { manager.producers[0].store(Part{"./play_button.png"}); },
       {"screen built from ./play_button.png", "screen draw"}, 2},
      {[&] { manager.producers[1].store(Part{"./a"}); },
       {"screen update", "screen progress 0.500000", "screen draw"}, 2},
      {[&] { manager.producers[2].store(Part{"./b"}); },
       {"screen update", "screen progress 1.000000", "app built from ./a ./b", "app draw",
        "app event KeyDown { key: A }"},
       3},
      {[] {}, {"app update", "app draw", "app event KeyDown { key: A }"}, 3},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    frames[i].before();
    journal.lines.clear();
    // Each frame is one update, one draw and one KeyDown, in that order.
    loading.update(0.016);
    loading.draw(target.fb());
    loading.handle_event(KeyDown{Key::A});
    EXPECT_EQ(journal.lines, frames[i].expected);
    EXPECT_EQ(loading.phase(), frames[i].phase);
  }
}

// The screen's asset never arrives, so the builder must not run, and the error has to end the
// program.
TEST(LoadingScreenPhasesDeathTest, AnAssetErrorStopsTheProgramWithItsMessage) {
  Manager manager;
  using Screen = vistrel::loading_screen::LoadingScreen<ScreenAssets, ProbeScreen, AppAssets>;
  EXPECT_EXIT(
      {
        Screen loading(manager, [](ScreenAssets) -> vistrel::loading_screen::ScreenParts<ProbeScreen, AppAssets> {
          // abort would end the process by a signal instead of exit code 101, so the expectation
          // fails if the builder is ever called.
          std::abort();
        });
        manager.producers.clear();  // the decoding thread died without a result
        loading.update(0.016);
      },
      testing::ExitedWithCode(101), "Asset producer ended without a result");
}

}  // namespace
