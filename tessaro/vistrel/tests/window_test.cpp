// A real window under an X server (Xvfb in CI): it opens, reports its size, and
// input sent with xdotool arrives as engine events; the loading screen runs the
// frame loop from start-up to the application. Skipped without a display.
#include "vistrel/context.hpp"
#include "vistrel/debug_overlay.hpp"
#include "vistrel/loading_screen/default_screen.hpp"
#include "vistrel/loading_screen/loading_screen.hpp"
#include "vistrel/window/window.hpp"

#include "rastel/draw/draw.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace vistrel::window::events;
using vistrel::window::Window;

#define SKIP_WITHOUT_DISPLAY()                                             \
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display"

std::string run_command(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// Presents frames until `done` holds or the frame budget runs out.
template <typename Done>
void pump(Window& window, Done done, int frames = 400) {
  for (int i = 0; i < frames && !done(); ++i) {
    window.swap_buffers();
    SDL_Delay(5);
  }
}

TEST(RealWindow, OpensAndReportsItsSizeInPhysicalPixels) {
  SKIP_WITHOUT_DISPLAY();
  Window window("vistrel-size-test", false);
  EXPECT_EQ(window.mouse_pos(), (geom::Vec2<double>{0.0, 0.0}));
  window.swap_buffers();
  const auto size = window.get_size();
  EXPECT_EQ(size, (geom::Vec2<std::uint64_t>{1024, 768}));
  EXPECT_EQ(window.rastel_context()->get_size(), size);
  EXPECT_EQ(window.creation_scale_factor(), 1.0);
  EXPECT_FALSE(window.should_close());
}

TEST(RealWindow, KeyAndMouseInputArriveAsEventsFromTheBottomLeft) {
  SKIP_WITHOUT_DISPLAY();
  if (run_command("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  const std::string title = "vistrel-input-test-" + std::to_string(::getpid());
  Window window(title, false);
  std::vector<Event> events;
  window.set_event_handler([&](const Event& e) { events.push_back(e); });
  pump(window, [] { return false; }, 10);

  const std::string id = run_command("timeout 20 xdotool search --sync --name '^" + title + "$' | head -n 1");
  ASSERT_FALSE(id.empty()) << "window not found by xdotool";
  run_command("timeout 20 xdotool windowfocus " + id);
  const double height = static_cast<double>(window.get_size().y);
  const geom::Vec2<double> expected{100.0, height - 1.0 - 50.0};

  run_command("timeout 20 xdotool mousemove --window " + id + " 100 50");
  pump(window, [&] { return window.mouse_pos() == expected; });
  EXPECT_EQ(window.mouse_pos(), expected);

  events.clear();
  run_command("timeout 20 xdotool click 1 keydown a");
  pump(window, [&] { return window.is_key_pressed(Key::A); });
  EXPECT_TRUE(window.is_key_pressed(Key::A));
  run_command("timeout 20 xdotool keyup a");
  pump(window, [&] { return !events.empty() && events.back() == Event{KeyUp{Key::A}}; });

  const std::vector<Event> expected_events = {MouseDown{expected, MouseButton::Left},
                                              MouseUp{expected, MouseButton::Left}, KeyDown{Key::A}, KeyUp{Key::A}};
  EXPECT_EQ(events, expected_events);
  EXPECT_FALSE(window.is_key_pressed(Key::A));
  EXPECT_TRUE(window.pressed_keys().empty());
}

// The size xdotool reads from the X server for a window, or (0, 0).
geom::Vec2<std::uint64_t> x_server_size(const std::string& id) {
  const std::string shell = run_command("timeout 20 xdotool getwindowgeometry --shell " + id);
  geom::Vec2<std::uint64_t> size{0, 0};
  const auto value = [&](const std::string& name) -> std::uint64_t {
    const auto at = shell.find(name + "=");
    return at == std::string::npos ? 0 : std::stoull(shell.substr(at + name.size() + 1));
  };
  size.x = value("WIDTH");
  size.y = value("HEIGHT");
  return size;
}

std::string text(geom::Vec2<std::uint64_t> size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

// Without a window manager a full-screen request is not granted: the window
// keeps its size while the window library takes the screen's. Everything is
// laid out for the framebuffer the window hands out, so that must be the size
// the window really has, after the request and after the way back.
TEST(RealWindow, HandsOutTheSizeItReallyHasWhetherFullScreenIsGrantedOrNot) {
  SKIP_WITHOUT_DISPLAY();
  if (run_command("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  const std::string title = "vistrel-fullscreen-test-" + std::to_string(::getpid());
  Window window(title, false);
  pump(window, [] { return false; }, 10);
  const std::string id = run_command("timeout 20 xdotool search --sync --name '^" + title + "$' | head -n 1");
  ASSERT_FALSE(id.empty()) << "window not found by xdotool";
  // Smaller than any screen the tests run on, so a granted request would show.
  run_command("timeout 20 xdotool windowsize " + id + " 320 240");
  const geom::Vec2<std::uint64_t> small{320, 240};
  pump(window, [&] { return window.rastel_context()->get_size() == small; });
  ASSERT_EQ(text(window.rastel_context()->get_size()), text(small));

  for (const bool full_screen : {true, false, true}) {
    window.toggle_fullscreen();
    ASSERT_EQ(window.is_fullscreen(), full_screen);
    geom::Vec2<std::uint64_t> real{0, 0};
    pump(
        window,
        [&] {
          real = x_server_size(id);
          return window.rastel_context()->get_size() == real;
        },
        100);
    EXPECT_EQ(text(window.rastel_context()->get_size()), text(real)) << "full screen requested: " << full_screen;
    EXPECT_EQ(window.get_size(), window.rastel_context()->get_size());
  }
}

// ---- the frame loop end to end, from the loading screen to the application

struct Shared {
  std::vector<double> progress;
  int screen_draws = 0;
  color::Color<float> centre{}, corner{};
  std::vector<std::string> journal;
  std::uint64_t texture_width = 0;
  std::string text;
};

class RecordingScreen final : public vistrel::loading_screen::DefaultLoadingScreen {
 public:
  RecordingScreen(vistrel::context::Context& context, Shared& shared)
      : DefaultLoadingScreen(context), shared_(shared) {}
  void update_progress(double p) override { shared_.progress.push_back(p); }
  void draw(rastel::Framebuffer& framebuffer) override {
    DefaultLoadingScreen::draw(framebuffer);
    const auto pixels = framebuffer.read_color();
    shared_.centre = pixels.get_pixel(pixels.width / 2, pixels.height / 2);
    shared_.corner = pixels.get_pixel(0, 0);
    ++shared_.screen_draws;
  }

 private:
  Shared& shared_;
};

class RecordingApp final : public vistrel::app::App {
 public:
  explicit RecordingApp(Shared& shared) : shared_(shared) {}
  ~RecordingApp() override { shared_.journal.push_back("destroyed"); }
  void update(double dt) override {
    ++frame_;
    shared_.journal.push_back("update");
    EXPECT_LE(dt, 0.1);
  }
  void draw(rastel::Framebuffer& framebuffer) override {
    rastel::draw::clear(framebuffer, color::Color<float>{0.0f, 0.0f, 0.5f, 1.0f}, 1.0f);
    shared_.journal.push_back("draw");
    SDL_Event e{};
    if (frame_ == 2) {  // delivered after this frame, before the next update
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = SDLK_q;
      SDL_PushEvent(&e);
    }
    if (frame_ == 4) {
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    }
  }
  void handle_event(const Event& event) override {
    if (std::holds_alternative<KeyDown>(event)) shared_.journal.push_back(debug_text(event));
  }
  void close() override { shared_.journal.push_back("close"); }

 private:
  Shared& shared_;
  int frame_ = 0;
};

struct AppAssets {
  rastel::Texture2d dot;
  std::string greeting;
};
auto asset_record(vistrel::asset::Tag<AppAssets>) {
  using namespace vistrel::asset;
  return record<AppAssets>(file("/textures/dot.png", &AppAssets::dot), file("/greeting.txt", &AppAssets::greeting));
}

TEST(FrameLoop, LoadingScreenRunsUntilTheApplicationTakesOverAndTheWindowCloses) {
  SKIP_WITHOUT_DISPLAY();
  // Assets are read relative to the working directory.
  const auto dir = std::filesystem::temp_directory_path() / ("vistrel_frame_loop_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "textures");
  const unsigned char pixels[] = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
  ASSERT_NE(stbi_write_png((dir / "textures/dot.png").c_str(), 2, 2, 4, pixels, 8), 0);
  std::ofstream(dir / "greeting.txt") << "Привет";
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);

  Shared shared;
  {
    auto context = vistrel::context::Context::create({"vistrel-frame-loop-test", false, 0.1});
    EXPECT_FALSE(context->locale().empty());
    EXPECT_EQ(context->window().get_size(), (geom::Vec2<std::uint64_t>{1024, 768}));
    using Loading = vistrel::loading_screen::LoadingScreen<vistrel::asset::Nothing, RecordingScreen, AppAssets>;
    auto loading = std::make_unique<Loading>(context, [&](vistrel::asset::Nothing) {
      return vistrel::loading_screen::ScreenParts<RecordingScreen, AppAssets>{
          context->default_asset_manager().load<AppAssets>("."),
          [&](AppAssets assets) {
            shared.texture_width = assets.dot.get_size().x;
            shared.text = assets.greeting;
            return std::make_unique<RecordingApp>(shared);
          },
          std::make_unique<RecordingScreen>(*context, shared)};
    });
    vistrel::context::run(context, std::move(loading));
    EXPECT_TRUE(context->window().should_close());
    EXPECT_FALSE(context->has_debug_overlay());  // never shown, never made
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);

  EXPECT_GE(shared.screen_draws, 1);
  EXPECT_FALSE(shared.progress.empty());
  EXPECT_EQ(shared.centre, (color::Color<float>{1, 1, 1, 1}));  // the turning square
  EXPECT_EQ(shared.corner, (color::Color<float>{0, 0, 0, 1}));
  EXPECT_EQ(shared.texture_width, 2u);
  EXPECT_EQ(shared.text, "Привет");
  // The application draws first in the frame that built it; the key pushed
  // during the third frame reaches it before the next update. The window's
  // end closes it once, through the loading screen, before it is destroyed.
  const std::vector<std::string> journal = {"draw",   "update", "draw",   "update", "draw",  "KeyDown { key: Q }",
                                            "update", "draw",   "update", "draw",   "close", "destroyed"};
  EXPECT_EQ(shared.journal, journal);
}

// Pushes a key in its first frame and closes the window after its third.
class ScriptedApp final : public vistrel::app::App {
 public:
  explicit ScriptedApp(std::vector<Event>& events) : events_(events) {}
  void draw(rastel::Framebuffer& framebuffer) override {
    rastel::draw::clear(framebuffer, color::Color<float>{0.0f, 0.0f, 0.0f, 1.0f}, std::nullopt);
    SDL_Event e{};
    ++frame_;
    if (frame_ == 1) {
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = SDLK_w;
      SDL_PushEvent(&e);
    } else if (frame_ == 3) {
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    }
  }
  void handle_event(const Event& event) override { events_.push_back(event); }

 private:
  std::vector<Event>& events_;
  int frame_ = 0;
};

TEST(FrameLoop, ShownDebugOverlayCountsFramesAndSeesEventsBeforeTheApplication) {
  SKIP_WITHOUT_DISPLAY();
  auto context = vistrel::context::Context::create({"vistrel-overlay-test", false, 0.1});
  context->show_debug_overlay(true);
  std::vector<Event> events;
  vistrel::context::run(context, std::make_unique<ScriptedApp>(events));
  ASSERT_TRUE(context->has_debug_overlay());
  const auto& overlay = context->debug_overlay();
  ASSERT_FALSE(events.empty());
  EXPECT_NE(std::find(events.begin(), events.end(), Event{KeyDown{Key::W}}), events.end());
  EXPECT_EQ(overlay.last_event(), std::optional<Event>{events.back()});
  // Three frames were counted: all within the running second, or, on a
  // machine slow enough for them to span more than a second, some already
  // taken into the rate.
  const auto& rate = overlay.rate();
  EXPECT_GT(rate.uptime, 0.0);
  if (rate.uptime <= 1.0) {
    EXPECT_EQ(rate.frames, 3u);
  } else {
    EXPECT_LT(rate.frames, 3u) << "the second ran out at least once in " << rate.uptime << " s";
  }
}

}  // namespace
