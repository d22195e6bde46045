// The keyboard player's robot is steered only while the camera follows it, and
// the names shown are the given ones unless the first view names a player.
#include "abstract_renderer/renderer_app.hpp"
#include "abstract_renderer/view_limits.hpp"
#include "support/fake_host.hpp"
#include "support/fake_renderer.hpp"
#include "support/views.hpp"

#include <gtest/gtest.h>

#include <filesystem>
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

// Fixture for the steering tests. Each app gets one Fancy fake renderer, countdowns off, and a
// save file in a temp directory keyed by process id. The host is shared so tests can set the held
// keys.
class Steering : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rovanta_steering_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The keyboard slot, camera mode and first view are chosen per test. The given names default to
  // "L" and "R".
  std::unique_ptr<RendererApp> make(std::optional<KeyboardSlot> keyboard, std::optional<CameraMode> mode,
                                    const rovanta_model::render_view::Game& first, PlayerNames names = {"L", "R"}) {
    std::vector<std::unique_ptr<Renderer>> renderers;
    renderers.push_back(std::make_unique<FakeRenderer>("Fancy"));
    RendererApp::Options options;
    options.engine.host = host;
    options.rules = rules();
    options.keyboard = std::move(keyboard);
    options.names = std::move(names);
    options.renderers = std::move(renderers);
    options.camera_mode = mode;
    options.no_countdown = true;
    options.save_name = (dir / "save").string();
    return std::make_unique<RendererApp>(std::move(options), first);
  }

  fs::path dir;
  std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
};

// Holding W while the camera leaves the robot (0, R, another robot) must not
// leave it running with the last command.
TEST_F(Steering, TheRobotStopsWhenTheCameraStopsFollowingIt) {
  // Each case follows robot 1 as player 0 while W is held, and checks after the first frame that
  // the robot has a non-zero target velocity. It may then press a key, and runs two more frames.
  struct Case {
    std::string name;
    std::optional<Key> key;
    bool stopped;
  };
  const Case cases[] = {
      {"still following", std::nullopt, false},
      {"free camera", Key::Num0, true},
      {"automatic camera", Key::R, true},
      {"another robot", Key::Num2, true},
      {"a robot not in the view", Key::Num7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyboardActions actions(std::map<std::uint64_t, rovanta_model::Action>{});
    auto first = view(0);
    first.robots = {robot(1, {0, 1, 0}), robot(2, {5, 1, 5})};
    auto app = make(KeyboardSlot{0, actions}, camera_mode::Follow{1}, first);
    app->add_view({first, {}});
    host->held = {Key::W};
    app->update(0.0);
    ASSERT_NE(actions.borrow_mut()->at(1).target_velocity, (geom::Vec3<double>{}));
    if (c.key) app->handle_event(ev::KeyDown{*c.key});
    app->update(0.0);
    app->update(0.0);
    // at(1) throws if the entry were removed, so the robot's entry must remain. Stopping means
    // resetting it to a default Action.
    const rovanta_model::Action now = actions.borrow_mut()->at(1);
    EXPECT_EQ(now == rovanta_model::Action{}, c.stopped);
    host->held.clear();
  }
}

// The model's placeholders "player 1" and "player 2" are replaced by the given localised names,
// position by position. Real names are kept, and an absent list shows both given names.
TEST(ShownNames, GivenNamesStandInForTheModelsPlaceholders) {
  using Names = std::optional<std::vector<std::string>>;
  struct Case {
    std::string name;
    Names first_view;
    std::array<std::string, 2> expected;
  };
  // The long name is max_name_bytes + 1 bytes, ending in two bytes that form one character.
  // Cutting to max_name_bytes would split that character, so both bytes go, leaving max_name_bytes
  // - 1. A name of 10 MiB of one-byte characters is cut to exactly max_name_bytes.
  const std::string long_name = std::string(max_name_bytes - 1, 'x') + "\xD0\x96";
  const Case cases[] = {
      {"no names given: localised defaults", Names{{"player 1", "player 2"}}, {"Игрок 1", "Игрок 2"}},
      {"one name given", Names{{"player 1", "Bob"}}, {"Игрок 1", "Bob"}},
      {"names from a log", Names{{"Ann", "Bob"}}, {"Ann", "Bob"}},
      {"a view without names", std::nullopt, {"Игрок 1", "Игрок 2"}},
      {"a long name is cut at a character", Names{{long_name, "b"}}, {std::string(max_name_bytes - 1, 'x'), "b"}},
      {"ten megabytes", Names{{std::string(10u << 20, 'n'), "b"}}, {std::string(max_name_bytes, 'n'), "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shown_names({"Игрок 1", "Игрок 2"}, c.first_view), c.expected);
  }
}

// The first view carries both placeholders, so the given "Player 1" and "Player 2" are shown in
// their place.
TEST_F(Steering, TheLiveGameShowsTheLocalisedDefaultNames) {
  auto first = view(0);
  first.names = std::vector<std::string>{"player 1", "player 2"};
  EXPECT_EQ(make(std::nullopt, std::nullopt, first, {"Player 1", "Player 2"})->names(),
            (PlayerNames{"Player 1", "Player 2"}));
}

}  // namespace
}  // namespace rovanta_abstract_renderer
