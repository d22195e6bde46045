// The viewer's frame logic without a window or GL: construction from the save
// file, playback, hot keys, the keyboard player and the periodic save.
#include "abstract_renderer/renderer_app.hpp"
#include "logging_testing/captured_log.hpp"
#include "support/angles.hpp"
#include "support/fake_host.hpp"
#include "support/fake_renderer.hpp"
#include "support/views.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <unistd.h>

namespace rovanta_abstract_renderer {
namespace {

namespace fs = std::filesystem;
namespace ev = vistrel::window::events;
using ev::Key;
using testing_support::FakeHost;
using testing_support::FakeRenderer;
using testing_support::robot;
using testing_support::rules;
using testing_support::view;
using rovanta_abstract_renderer::testing_support::pi;

// Fixture for the viewer tests. Each test gets its own directory under the temp path, and one
// FakeHost shared with every app it builds; tests set the host's held keys and read its fullscreen
// toggle count.
class Viewer : public testing::Test {
 protected:
  void SetUp() override {
    // Keying the directory by process id keeps test processes that run at the same time from
    // sharing a save file. Calling remove_all before creating it clears anything a crashed earlier
    // run left behind.
    dir = fs::temp_directory_path() / ("rovanta_viewer_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    logging_testing::captured_log().take();
  }
  void TearDown() override { fs::remove_all(dir); }

  // The app is given the base name "save", but the tests read and write "save.json" beside it, so
  // the app's file appears as save.json.
  void write_save(const std::string& text) const { std::ofstream(dir / "save.json") << text; }

  // These are per-test overrides. The defaults are: no camera mode passed, playing, tick 0,
  // countdowns on, no keyboard player, a first view at tick 0, and English texts.
  struct Options {
    std::optional<CameraMode> mode{};
    bool paused = false;
    std::uint64_t start_tick = 0;
    bool no_countdown = false;
    std::optional<KeyboardSlot> keyboard{};
    rovanta_model::render_view::Game first = view(0);
    std::string locale = "en";
  };

  std::unique_ptr<RendererApp> make() { return make(Options{}); }
  // Builds an app with two fake renderers, Fancy at index 0 and Schematic at index 1. Raw pointers
  // to them are kept so tests can read their update counts after ownership moves into the app.
  // Each call overwrites fancy_ and schematic_, so they always refer to the last app built.
  std::unique_ptr<RendererApp> make(Options o) {
    std::vector<std::unique_ptr<Renderer>> renderers;
    auto fancy = std::make_unique<FakeRenderer>("Fancy");
    auto schematic = std::make_unique<FakeRenderer>("Schematic");
    fancy_ = fancy.get();
    schematic_ = schematic.get();
    renderers.push_back(std::move(fancy));
    renderers.push_back(std::move(schematic));
    RendererApp::Options options;
    options.engine.host = host;
    options.texts = &ui::texts::for_locale(o.locale);
    options.rules = rules();
    options.keyboard = std::move(o.keyboard);
    // These are the names the app falls back to when the first view carries no names for a
    // position.
    options.names = {"Left", "Right"};
    options.renderers = std::move(renderers);
    options.camera_mode = o.mode;
    options.start_paused = o.paused;
    options.start_tick = o.start_tick;
    options.no_countdown = o.no_countdown;
    options.save_name = (dir / "save").string();
    return std::make_unique<RendererApp>(std::move(options), o.first);
  }

  fs::path dir;
  std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
  FakeRenderer* fancy_ = nullptr;
  FakeRenderer* schematic_ = nullptr;
};

// Builds a save record with the pose (1, 2, 3), rotation 0.5 and attack angle 0.25. The mode is
// raw JSON, so it can be a string such as "Auto" or an object such as Follow. Passing with_opacity
// = false drops outside_wall_opacity, which gives a record that is missing a member.
std::string save_text(const std::string& mode, std::uint64_t renderer, bool with_opacity = true) {
  return R"({"mode": )" + mode + R"(, "position": {"x": 1, "y": 2, "z": 3}, "rotation": 0.5, "attack_angle": 0.25, )" +
         R"("renderer": )" + std::to_string(renderer) + (with_opacity ? R"(, "outside_wall_opacity": 0.2})" : "}");
}

// Without a file, the app starts with renderer 0, opacity 0.5 and the default pose. A mode passed
// in overrides the saved one. The saved pose is used only when the final mode is not Auto: a saved
// Auto overridden by Follow{1} takes it, while a saved Free overridden by Auto does not.
TEST_F(Viewer, StartsFromTheSaveFileOrItsDefaults) {
  struct Case {
    std::optional<std::string> file;
    std::optional<CameraMode> passed;
    CameraMode mode;
    std::size_t renderer;
    double opacity;
    bool saved_pose;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, camera_mode::Auto{}, 0, 0.5, false},
      {save_text(R"("Auto")", 1), std::nullopt, camera_mode::Auto{}, 1, 0.2, false},
      {save_text(R"("Auto")", 1), camera_mode::Follow{1}, camera_mode::Follow{1}, 1, 0.2, true},
      {save_text(R"({"Follow": {"robot_id": 3}})", 0), std::nullopt, camera_mode::Follow{3}, 0, 0.2, true},
      {save_text(R"("Free")", 0), camera_mode::Auto{}, camera_mode::Auto{}, 0, 0.2, false},
      // A renderer this viewer does not have falls back to the first.
      {save_text(R"("Free")", 7), std::nullopt, camera_mode::Free{}, 0, 0.2, true},
      // A record missing a member is not used at all.
      {save_text(R"("Free")", 1, false), std::nullopt, camera_mode::Auto{}, 0, 0.5, false},
  };
  // The file is removed first so that a case without a file does not read the save written for the
  // previous case.
  for (const Case& c : cases) {
    fs::remove(dir / "save.json");
    if (c.file) write_save(*c.file);
    auto app = make({.mode = c.passed});
    EXPECT_EQ(app->camera_mode(), c.mode) << c.file.value_or("no file");
    EXPECT_EQ(app->renderer_index(), c.renderer);
    EXPECT_EQ(app->settings().outside_wall_opacity, c.opacity);
    EXPECT_EQ(app->ui().rendering_text(), c.renderer == 0 ? "Fancy" : "Schematic");
    const auto& camera = app->camera();
    if (c.saved_pose) {
      EXPECT_EQ(camera.position, (geom::Vec3<float>{1, 2, 3}));
      EXPECT_EQ(camera.rotation, 0.5f);
      EXPECT_EQ(camera.attack_angle, 0.25f);
    } else {
      // The default pose is (-40, 40, 0), with rotation 3π/2 and attack angle π/4. Distance 0 and
      // field of view π/3 hold in every case, saved or not.
      EXPECT_EQ(camera.position, (geom::Vec3<float>{-40, 40, 0}));
      EXPECT_NEAR(camera.rotation, 3 * pi / 2, 1e-5);
      EXPECT_NEAR(camera.attack_angle, pi / 4, 1e-5);
    }
    EXPECT_EQ(camera.distance, 0.0f);
    EXPECT_EQ(camera.fov, pi / 3);
  }
}

// The first view's names replace the given ones position by position: a single name replaces only
// the first. Both an absent list and an empty list keep "Left" and "Right".
TEST_F(Viewer, NamesComeFromTheFirstViewWhenItHasThem) {
  struct Case {
    std::optional<std::vector<std::string>> names;
    PlayerNames expected;
  };
  const Case cases[] = {
      {std::nullopt, {"Left", "Right"}},
      {std::vector<std::string>{"A", "B"}, {"A", "B"}},
      {std::vector<std::string>{"A"}, {"A", "Right"}},
      {std::vector<std::string>{}, {"Left", "Right"}},
  };
  for (const Case& c : cases) {
    auto first = view(0);
    first.names = c.names;
    EXPECT_EQ(make({.first = first})->names(), c.expected);
  }
}

// Once the single view has been reached, the app still reports need_processing, i.e. it asks for
// more data.
TEST_F(Viewer, PlaybackRunsInUpdateAndReachesForTheNextTick) {
  auto app = make({.start_tick = 1'000'000});
  app->add_view({view(0), {}});
  app->update(0.1);
  EXPECT_EQ(app->tick(), 181.0);  // a fast-forward beyond the views stops at their end
  EXPECT_TRUE(app->need_processing());

  auto playing = make();
  playing->add_view({view(0), {}});
  playing->update(0.1);
  // Playing at normal speed, 0.1 s advances 6 ticks, i.e. 60 ticks per second. The fake renderer
  // counts one update per frame that is played.
  EXPECT_DOUBLE_EQ(playing->tick(), 6.0);
  EXPECT_FALSE(playing->need_processing());
  EXPECT_EQ(fancy_->updates, 1);
  host->held = {Key::Right, Key::Left};  // both arrows play forward
  playing->update(0.1);
  EXPECT_DOUBLE_EQ(playing->tick(), 12.0);
  host->held.clear();
  playing->handle_event(ev::KeyDown{Key::P});
  playing->update(0.1);
  EXPECT_DOUBLE_EQ(playing->tick(), 12.0);
  EXPECT_EQ(fancy_->updates, 2);  // a paused view gets no update
}

// A replay hands its log over at most 32 lines a frame, so a fast-forward
// waits until the log has been read as far as the tick asked for, then starts
// on that tick's view (its countdown skipped, as in a live match); a log that
// ends before it starts on its last view.
TEST_F(Viewer, InAReplayTheStartTickWaitsUntilTheLogIsReadThatFar) {
  // goal_pause cases are given views whose reset_ticks count down from 9 at tick 40 to 0 at tick
  // 49. shown_tick is the tick the viewer must settle on: the start tick, or 999, the last view,
  // when the log holds only 1000.
  struct Case {
    const char* name;
    std::uint64_t start;
    std::uint64_t log_ticks;
    bool no_countdown;
    bool goal_pause;  // ticks 40 to 49 pause after a goal, tick 50 gets a countdown
    std::uint64_t shown_tick;
  };
  const Case cases[] = {
      {"far into a long log", 2500, 3000, false, false, 2500},
      {"within the first frame", 20, 3000, false, false, 20},
      {"without countdowns", 2500, 3000, true, false, 2500},
      {"after a goal pause", 100, 3000, false, true, 100},
      {"on the countdown of a goal pause", 50, 3000, false, true, 50},
      {"beyond the log", 2500, 1000, false, false, 999},
  };
  // Each frame feeds at most 32 new views, as a replay reader would, then one 1/60 s update. The
  // 200-frame cap turns a viewer that never starts into a failure instead of an endless loop; 2500
  // ticks need only about 79 frames.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto app = make({.start_tick = c.start, .no_countdown = c.no_countdown});
    std::uint64_t read = 0;
    int frames = 0;
    bool started = false;
    while (!started) {
      ASSERT_LT(++frames, 200) << "still waiting at tick " << app->tick() << " with " << read << " views read";
      const std::uint64_t before = read;
      const std::uint64_t end = std::min(read + 32, c.log_ticks);
      for (; read < end; ++read) {
        const bool paused = c.goal_pause && read >= 40 && read < 50;
        // Views inside the goal pause carry a countdown: 49 - read gives 9 at tick 40 and 0 at
        // tick 49.
        app->add_view({view(read, paused ? std::optional<std::int64_t>(49 - read) : std::nullopt), {}});
      }
      // A frame that found no more data: the log is read to its end for now.
      app->log_progress(read - before < 32);
      app->update(1.0 / 60);
      const auto& shown = app->views()[app->views().shown_index(app->tick())];
      // The viewer counts as started once the shown view is the wanted tick and is not one of the
      // paused views carrying reset_ticks.
      started = shown.view.current_tick == c.shown_tick && !shown.view.reset_ticks;
      if (!started) {
        // Until then, the shown view must stay before the target (or before the log's end), so
        // nothing past the wanted tick is shown early.
        EXPECT_LT(shown.view.current_tick, std::min(c.start, c.log_ticks)) << "frame " << frames;
      }
    }
    // From there it plays on.
    const double start = app->tick();
    // The start lands on a whole tick. From there, 1/60 s at full speed advances exactly one tick.
    EXPECT_EQ(start, std::floor(start));
    app->log_progress(true);
    app->update(1.0 / 60);
    EXPECT_DOUBLE_EQ(app->tick(), start + 1);
  }
}

// Each case starts at tick 10, playing unless start_paused is set, and presses its keys in order.
// Num0 gives Free and R gives Auto. A digit follows that robot, but Num9 after Num8 leaves
// Follow{8}. B and V toggle, each F press counts as one toggle, P pauses, and Q and Enter change
// nothing.
TEST_F(Viewer, HotKeys) {
  struct Case {
    std::vector<Key> keys;
    bool start_paused;
    CameraMode mode;
    bool look_at_ball;
    bool paused;
    std::size_t renderer;
    double tick;  // from 10
    int fullscreen;
  };
  const Case cases[] = {
      {{Key::Num0}, false, camera_mode::Free{}, false, false, 0, 10, 0},
      {{Key::Num3}, false, camera_mode::Follow{3}, false, false, 0, 10, 0},
      {{Key::Num8, Key::Num9}, false, camera_mode::Follow{8}, false, false, 0, 10, 0},
      {{Key::Num0, Key::R}, false, camera_mode::Auto{}, false, false, 0, 10, 0},
      {{Key::B}, false, camera_mode::Auto{}, true, false, 0, 10, 0},
      {{Key::B, Key::B}, false, camera_mode::Auto{}, false, false, 0, 10, 0},
      {{Key::F, Key::F, Key::F}, false, camera_mode::Auto{}, false, false, 0, 10, 3},
      {{Key::P}, false, camera_mode::Auto{}, false, true, 0, 10, 0},
      {{Key::V}, false, camera_mode::Auto{}, false, false, 1, 10, 0},
      {{Key::V, Key::V}, false, camera_mode::Auto{}, false, false, 0, 10, 0},
      {{Key::Left, Key::Right}, false, camera_mode::Auto{}, false, false, 0, 10, 0},  // only while paused
      {{Key::Left}, true, camera_mode::Auto{}, false, true, 0, 9, 0},
      {{Key::Right, Key::Right}, true, camera_mode::Auto{}, false, true, 0, 12, 0},
      {{Key::Q, Key::Enter}, false, camera_mode::Auto{}, false, false, 0, 10, 0},
  };
  for (const Case& c : cases) {
    // The host is shared by every app in the loop, so its counter is reset for each case.
    host->fullscreen_toggles = 0;
    auto app = make({.paused = c.start_paused, .start_tick = 10});
    app->add_view({view(0), {}});
    for (Key key : c.keys) app->handle_event(ev::KeyDown{key});
    EXPECT_EQ(app->camera_mode(), c.mode);
    EXPECT_EQ(app->look_at_ball(), c.look_at_ball);
    EXPECT_EQ(app->paused(), c.paused);
    EXPECT_EQ(app->renderer_index(), c.renderer);
    app->ui().layout({1280, 720});  // the rendering row follows before it is drawn
    EXPECT_EQ(app->ui().rendering_text(), c.renderer == 0 ? "Fancy" : "Schematic");
    // Arrow keys step one tick only while paused: Left from 10 gives 9, and Right twice gives 12.
    // While playing, the pair leaves the tick at 10.
    EXPECT_DOUBLE_EQ(app->tick(), c.tick);
    EXPECT_EQ(host->fullscreen_toggles, c.fullscreen);
  }
  // Half a tick in, the tick is 0.5. Pausing and stepping back lands on 0, not below it.
  auto app = make();
  app->add_view({view(0), {}});
  app->update(0.5 / 60);
  app->handle_event(ev::KeyDown{Key::P});
  app->handle_event(ev::KeyDown{Key::Left});
  EXPECT_EQ(app->tick(), 0.0);
}

// The Help's line "first-last - follow robot #i" names exactly the digit keys
// the viewer follows a robot with, in both languages.
TEST_F(Viewer, TheHelpNamesTheDigitKeysThatFollowARobot) {
  // For each locale, the test takes the Help line ending in "#i" and reads its first and last
  // digit. It then checks that, from a Free camera, exactly the digit keys in that range switch to
  // following the robot with that number.
  for (const std::string locale : {"en", "ru"}) {
    SCOPED_TRACE(locale);
    const std::string_view help = ui::texts::for_locale(locale).help;
    const std::size_t at = help.find("#i");
    ASSERT_NE(at, std::string_view::npos) << help;
    // When "#i" is on the first line, rfind returns npos, and npos + 1 wraps to 0, so the line
    // starts at the beginning of the text.
    const std::size_t start = help.rfind('\n', at) + 1;
    const std::string line(help.substr(start, at - start));
    ASSERT_TRUE(line.size() > 3 && std::isdigit(line[0]) && line[1] == '-' && std::isdigit(line[2])) << line;
    const int first = line[0] - '0', last = line[2] - '0';
    for (int digit = 1; digit <= 9; ++digit) {
      auto app = make({.mode = camera_mode::Free{}});
      // This relies on Num0 through Num9 being consecutive Key values, so Num0 + digit is that
      // digit's key.
      app->handle_event(ev::KeyDown{static_cast<Key>(static_cast<int>(Key::Num0) + digit)});
      const bool follows = app->camera_mode() == CameraMode{camera_mode::Follow{static_cast<std::uint64_t>(digit)}};
      EXPECT_EQ(follows, digit >= first && digit <= last) << "key " << digit << "; the Help says: " << line;
    }
  }
}

// Robot 1 sits at (0, 1, 0) and robot 2 at (5, 1, 5). Each case follows one robot as keyboard
// player 0 or 1 and holds keys for one zero-length frame. The expected target velocity is then
// checked, or checked as not written at all.
TEST_F(Viewer, KeyboardPlayerSteersTheFollowedRobotOnly) {
  struct Case {
    std::uint64_t player;
    std::uint64_t followed;
    std::set<Key> held;
    std::optional<geom::Vec3<double>> velocity;  // none: nothing written
  };
  const Case cases[] = {
      {1, 1, {Key::W}, geom::Vec3<double>{0, 0, 100}},   // mirrored for the second player
      {0, 1, {Key::W}, geom::Vec3<double>{0, 0, -100}},
      {0, 2, {Key::D}, geom::Vec3<double>{100, 0, 0}},   // the team is not compared
      {0, 9, {Key::W}, std::nullopt},                    // a robot not in the view
  };
  for (const Case& c : cases) {
    // The same actions object is handed to the app through the slot and read back here, so the map
    // checked afterwards holds what the app wrote.
    KeyboardActions actions(std::map<std::uint64_t, rovanta_model::Action>{});
    auto first = view(0);
    first.robots = {robot(1, {0, 1, 0}), robot(2, {5, 1, 5})};
    auto app = make({.mode = camera_mode::Follow{c.followed}, .no_countdown = true,
                     .keyboard = KeyboardSlot{c.player, actions}, .first = first});
    app->add_view({first, {}});
    // Rotation 0 fixes the camera heading, so W and D map onto the z and x axes as listed.
    app->camera().rotation = 0;
    host->held = c.held;
    app->update(0.0);
    auto map = actions.borrow_mut();
    if (!c.velocity) {
      EXPECT_TRUE(map->empty());
      continue;
    }
    ASSERT_EQ(map->count(c.followed), 1u);
    const auto& v = map->at(c.followed).target_velocity;
    EXPECT_NEAR(v.x, c.velocity->x, 1e-9);
    EXPECT_NEAR(v.y, c.velocity->y, 1e-9);
    EXPECT_NEAR(v.z, c.velocity->z, 1e-9);
  }
}

// The app is paused and follows robot 3. Ten frames of 0.1 s do not yet write the file; the
// eleventh does.
TEST_F(Viewer, SavesAboutOnceASecondPausedOrNot) {
  auto app = make({.mode = camera_mode::Follow{3}, .paused = true});
  app->add_view({view(0), {}});
  for (int frame = 0; frame < 10; ++frame) app->update(0.1);
  EXPECT_FALSE(fs::exists(dir / "save.json"));
  app->update(0.1);
  ASSERT_TRUE(fs::exists(dir / "save.json"));
  // The file is read back through the same base name. It holds the mode, the live camera position,
  // renderer 0 and the default opacity 0.5.
  const auto saved = CameraSaveFile((dir / "save").string()).load();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->mode, (CameraMode{camera_mode::Follow{3}}));
  EXPECT_EQ(saved->position, app->camera().position);
  EXPECT_EQ(saved->renderer, 0u);
  EXPECT_EQ(saved->outside_wall_opacity, 0.5);
}

// A change made since the last periodic save reaches the file when the window closes.
TEST_F(Viewer, ClosingSavesAtOnceWhatTheUserLastSaw) {
  // After only 0.1 s no periodic save has happened. V moves to renderer 1 and Num2 follows robot
  // 2, and close() has to write both at once.
  auto app = make();
  app->add_view({view(0), {}});
  app->update(0.1);
  app->handle_event(ev::KeyDown{Key::V});
  app->handle_event(ev::KeyDown{Key::Num2});
  ASSERT_FALSE(fs::exists(dir / "save.json"));
  app->close();
  const auto saved = CameraSaveFile((dir / "save").string()).load();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->renderer, 1u);
  EXPECT_EQ(saved->mode, (CameraMode{camera_mode::Follow{2}}));
}

// Only position, rotation and attack angle are checked; distance and field of view are not.
bool finite_pose(const camera::Camera& c) {
  return std::isfinite(c.position.x) && std::isfinite(c.position.y) && std::isfinite(c.position.z) &&
         std::isfinite(c.rotation) && std::isfinite(c.attack_angle);
}

// Numbers beyond single precision read as infinities; a pose holding one must
// neither reach the live camera nor come back as a null the reader refuses.
TEST_F(Viewer, ASavedPoseBeyondTheCamerasRangeIsNotTakenAndTheFileWrittenBackReadsAgain) {
  // The first two records hold 1e308, which no float can hold. The third holds y = 1e39, which
  // fits a double but is above the float maximum of about 3.4e38.
  const std::string beyond[] = {
      R"({"mode": "Free", "position": {"x": 1e308, "y": 1e308, "z": -1e308}, "rotation": 0.5, "attack_angle": 0.25,
          "renderer": 1, "outside_wall_opacity": 0.2})",
      R"({"mode": {"Follow": {"robot_id": 1}}, "position": {"x": 1, "y": 2, "z": 3}, "rotation": 1e308,
          "attack_angle": -1e308, "renderer": 1, "outside_wall_opacity": 0.2})",
      R"({"mode": "Free", "position": {"x": 1, "y": 1e39, "z": 3}, "rotation": 0.5, "attack_angle": 0.25,
          "renderer": 1, "outside_wall_opacity": 0.2})",
  };
  // For each record, the pose is refused and the camera keeps its default position. Held keys then
  // move the camera for 11 frames, so a save happens, and the file written back must load with
  // finite numbers equal to the live position.
  for (const std::string& text : beyond) {
    write_save(text);
    auto app = make();
    app->add_view({view(0), {}});
    EXPECT_TRUE(finite_pose(app->camera())) << text;
    EXPECT_EQ(app->camera().position, (geom::Vec3<float>{-40, 40, 0})) << text;
    // The rest of the record is still taken.
    EXPECT_EQ(app->renderer_index(), 1u);
    EXPECT_EQ(app->settings().outside_wall_opacity, 0.2);
    host->held = {Key::W, Key::D, Key::Space};
    for (int frame = 0; frame < 11; ++frame) app->update(0.1);  // the save comes in the 11th
    host->held.clear();
    const auto saved = CameraSaveFile((dir / "save").string()).load();
    ASSERT_TRUE(saved) << text;
    EXPECT_TRUE(std::isfinite(saved->position.x) && std::isfinite(saved->position.y) &&
                std::isfinite(saved->position.z) && std::isfinite(saved->rotation) &&
                std::isfinite(saved->attack_angle))
        << json::to_pretty_string(*saved);
    EXPECT_EQ(saved->position, app->camera().position);
  }
}

// A good pose is saved first. Then position.x is set to infinity and rotation to NaN, and the next
// save must repeat the last whole pose.
TEST_F(Viewer, ACameraThatLosesItsNumbersIsSavedAsItLastWasWhole) {
  auto app = make({.mode = camera_mode::Free{}});
  app->add_view({view(0), {}});
  for (int frame = 0; frame < 11; ++frame) app->update(0.1);
  const auto good = CameraSaveFile((dir / "save").string()).load();
  ASSERT_TRUE(good);
  app->camera().position.x = std::numeric_limits<float>::infinity();
  app->camera().rotation = std::numeric_limits<float>::quiet_NaN();
  for (int frame = 0; frame < 11; ++frame) app->update(0.1);
  const auto saved = CameraSaveFile((dir / "save").string()).load();
  ASSERT_TRUE(saved) << "the file written back is refused";
  EXPECT_EQ(saved->position, good->position);
  EXPECT_EQ(saved->rotation, good->rotation);
  EXPECT_EQ(saved->attack_angle, good->attack_angle);
}

// Only the exact lower-case "ru" gives Russian; "RU" and "rus" fall back to English. With
// countdowns off, view 7 shows tick 7.
TEST_F(Viewer, HoveredTickLabelIsRussianOnlyForExactlyRu) {
  struct Case {
    std::string locale;
    std::string label;
  };
  const Case cases[] = {{"ru", "Текущий тик: 7"}, {"RU", "Current tick: 7"}, {"rus", "Current tick: 7"},
                        {"en", "Current tick: 7"}};
  for (const Case& c : cases) {
    auto app = make({.no_countdown = true, .locale = c.locale});
    app->add_view({view(7), {}});
    EXPECT_EQ(app->hovered_tick_label(), c.label);
  }
}

// At 1280x720 the play/pause button sits near (20, 20). The press there is taken by the UI, so the
// following move does not turn the camera.
TEST_F(Viewer, TheUiTakesItsEventsBeforeTheHotKeysAndTheCamera) {
  auto app = make();
  app->add_view({view(0), {}});
  app->ui().layout({1280, 720});
  const float rotation = app->camera().rotation;
  // A press on the play/pause button pauses and starts no camera drag.
  app->handle_event(ev::MouseDown{{20, 20}, ev::MouseButton::Left});
  app->handle_event(ev::MouseMove{{20, 300}});
  EXPECT_TRUE(app->paused());
  EXPECT_EQ(app->camera().rotation, rotation);
  // A press over the picture drags the camera.
  app->handle_event(ev::MouseDown{{600, 400}, ev::MouseButton::Left});
  app->handle_event(ev::MouseMove{{960, 400}});
  // A drag of 960 - 600 = 360 pixels to the right lowers the rotation by exactly 1 radian.
  EXPECT_NEAR(app->camera().rotation, rotation - 1.0f, 1e-5);
}

// The UI asks; the viewer owns the state and applies what was asked.
TEST_F(Viewer, AppliesWhatTheUiAsksFor) {
  // The app starts from a save that holds renderer 1, with 11 views at ticks 0 to 10.
  write_save(save_text(R"("Auto")", 1));
  auto app = make({.no_countdown = true});
  for (std::uint64_t t = 0; t < 11; ++t) app->add_view({view(t), {}});
  app->ui().layout({1280, 720});
  // Each press is a down and an up at one point, followed by a fresh layout, so the next press
  // meets the buttons where they now are.
  const auto press = [&](double x, double y) {
    app->handle_event(ev::MouseDown{{x, y}, ev::MouseButton::Left});
    app->handle_event(ev::MouseUp{{x, y}, ev::MouseButton::Left});
    app->ui().layout({1280, 720});
  };
  press(20, 20);
  EXPECT_TRUE(app->paused());
  press(20, 20);
  EXPECT_FALSE(app->paused());
  // The buttons along the top right are fullscreen at x 1250, settings at 1200 and help at 1150.
  press(1250, 20);
  EXPECT_EQ(host->fullscreen_toggles, 1);
  // Settings, then help leaves only help; help again closes it.
  press(1200, 20);
  EXPECT_EQ(app->open_panel(), ui::Panel::Settings);
  press(1150, 20);
  EXPECT_EQ(app->open_panel(), ui::Panel::Help);
  press(1150, 20);
  EXPECT_EQ(app->open_panel(), ui::Panel::None);
  // In the settings panel: the speed row's right end, the opacity row at 0.7,
  // the rendering row from the restored renderer.
  press(1200, 20);
  press(1264 - 1, 104);
  EXPECT_EQ(app->settings().view_speed, 4.0);
  // The opacity row starts at x 1121 and spans 138 pixels, so 1121 + 0.7 × 138 = 1217.6 selects
  // 0.7.
  press(1121 + 0.7 * 138, 88);
  EXPECT_NEAR(app->settings().outside_wall_opacity, 0.7, 1e-9);
  // The rendering row cycles through the two renderers: from the restored 1 to 0, then back to 1.
  press(1150, 70);
  EXPECT_EQ(app->renderer_index(), 0u);
  EXPECT_EQ(app->ui().rendering_text(), "Fancy");
  press(1150, 70);
  EXPECT_EQ(app->renderer_index(), 1u);
  EXPECT_EQ(app->ui().rendering_text(), "Schematic");
  // The middle of the timeline seeks to the middle view at the next frame.
  press(592, 20);
  app->update(0.0);
  EXPECT_EQ(app->tick(), 5.0);
}

}  // namespace
}  // namespace rovanta_abstract_renderer
