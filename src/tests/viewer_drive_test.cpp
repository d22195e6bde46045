// The real program driven as a person would: its own X server (Xvfb, so the
// screen size is known and no other window takes the keyboard), real key
// presses and clicks through xdotool, and effects read from what the program
// leaves behind: the game log (the live game runs only as fast as the viewer
// plays, so a paused or rewound viewer stops the log from growing), the camera
// save file (mode and view rewritten every second) and, where nothing else
// shows an effect, a few screen regions. Skipped when Xvfb, xdotool or
// ImageMagick's import is missing.
#include "abstract_renderer/camera_save.hpp"
#include "json/json.hpp"
#include "model/render_view.hpp"

#include "support/processes.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Last: its macros (None, Bool, Status) would reach into the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace ar = rovanta_abstract_renderer;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The window covers the whole screen, so screen pixels are window pixels.
constexpr int screen_w = 1280;
constexpr int screen_h = 720;

using test_support::read_file;

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

using prelude_testing::generous;
using prelude_testing::wait_until;
using prelude_testing::wait_until_steady;

std::vector<char*> c_strings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The environment of this process with some variables replaced.
std::vector<std::string> environment_with(const std::map<std::string, std::string>& replaced) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (!replaced.contains(text.substr(0, text.find('=')))) env.push_back(text);
  }
  for (const auto& [name, value] : replaced) env.push_back(name + "=" + value);
  return env;
}

struct Output {
  int status = -1;
  std::string out;
};

// Runs a helper tool to its end and collects its standard output.
Output run_tool(std::vector<std::string> args, std::vector<std::string> env) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  auto argv = c_strings(args);
  auto envp = c_strings(env);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  Output result;
  if (spawned == 0) {
    char buffer[65536];
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, n);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  ::close(pipe_fds[0]);
  return result;
}

using test_support::Child;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// A screenshot, 8-bit RGB, rows from the top.
struct Shot {
  int width = 0, height = 0;
  std::string pixels;

  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {static_cast<double>(static_cast<unsigned char>(pixels[i])),
            static_cast<double>(static_cast<unsigned char>(pixels[i + 1])),
            static_cast<double>(static_cast<unsigned char>(pixels[i + 2]))};
  }
  // Mean brightness (0..255) of the screen rectangle [x0, x1) x [y0, y1).
  double brightness(int x0, int y0, int x1, int y1) const {
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Rgb p = at(x, y);
        sum += (p.r + p.g + p.b) / 3.0;
      }
    }
    return sum / ((x1 - x0) * (y1 - y0));
  }
  // Whether any pixel near (x, y) has the viewer's highlight colour (81, 223, 254): the control is hovered.
  bool highlighted_near(int x, int y, int reach) const {
    for (int py = std::max(0, y - reach); py < std::min(height, y + reach); ++py) {
      for (int px = std::max(0, x - reach); px < std::min(width, x + reach); ++px) {
        const Rgb p = at(px, py);
        if (std::abs(p.r - 81) < 40 && std::abs(p.g - 223) < 40 && std::abs(p.b - 254) < 30) return true;
      }
    }
    return false;
  }
};

std::optional<Shot> parse_ppm(const std::string& data) {
  std::istringstream in(data);
  std::string magic;
  Shot shot;
  int maxval = 0;
  in >> magic >> shot.width >> shot.height >> maxval;
  if (magic != "P6" || maxval != 255 || shot.width <= 0 || shot.height <= 0) return std::nullopt;
  in.get();
  const std::size_t size = static_cast<std::size_t>(shot.width) * shot.height * 3;
  shot.pixels = data.substr(static_cast<std::size_t>(in.tellg()));
  if (shot.pixels.size() != size) return std::nullopt;
  return shot;
}

// The views of a finished log, each of which must read.
std::vector<rovanta_model::render_view::Game> read_views(const fs::path& log) {
  std::istringstream in(read_file(log));
  std::vector<rovanta_model::render_view::Game> views;
  std::string line;
  std::getline(in, line);  // the rules
  while (std::getline(in, line)) {
    auto view = json::from_string<rovanta_model::render_view::Game>(line);
    EXPECT_TRUE(view.has_value()) << "line " << views.size() + 2;
    if (!view) break;
    views.push_back(std::move(*view));
  }
  return views;
}

// The views of a log still being written, up to its last whole line.
std::vector<rovanta_model::render_view::Game> views_so_far(const fs::path& log) {
  std::string text = read_file(log);
  text.erase(text.find_last_of('\n') + 1);
  std::istringstream in(text);
  std::vector<rovanta_model::render_view::Game> views;
  std::string line;
  std::getline(in, line);  // the rules
  while (std::getline(in, line)) {
    auto view = json::from_string<rovanta_model::render_view::Game>(line);
    if (!view) break;
    views.push_back(std::move(*view));
  }
  return views;
}

// How far each robot got from where it started, on the ground, at most.
std::map<std::uint64_t, double> travelled(const std::vector<rovanta_model::render_view::Game>& views) {
  std::map<std::uint64_t, double> distances;
  std::map<std::uint64_t, geom::Vec3<double>> start_at;
  for (const auto& view : views) {
    for (const auto& robot : view.robots) {
      if (!start_at.contains(robot.id)) start_at[robot.id] = robot.position;
      const auto d = robot.position - start_at[robot.id];
      distances[robot.id] = std::max(distances[robot.id], std::hypot(d.x, d.z));
    }
  }
  return distances;
}

// One X server for the whole suite, at the size the layout is checked for.
class ViewerDrive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!on_path(tool)) {
        skip_reason_ = std::string(tool) + " is not installed";
        return;
      }
    }
    // Xvfb picks a free display number and writes it to the descriptor given.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const fs::path log_dir = fs::temp_directory_path();
    const std::string size = std::to_string(screen_w) + "x" + std::to_string(screen_h) + "x24";
    server_ = new Child({"Xvfb", "-displayfd", "3", "-screen", "0", size, "-nolisten", "tcp", "-noreset"},
                        environment_with({}), "/dev/null", "/dev/null", fds[1]);
    ::close(fds[1]);
    std::string number;
    bool closed = false;
    pollfd ready{fds[0], POLLIN, 0};
    const auto read_number = [&] {
      if (!closed && ::poll(&ready, 1, 0) > 0) {
        char chunk[16];
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n > 0) {
          number.append(chunk, static_cast<std::size_t>(n));
        } else {
          closed = true;
        }
      }
      return closed || number.find('\n') != std::string::npos;
    };
    const auto started = wait_until(generous, read_number, "Xvfb to write its display number",
                                    [&] { return "\"" + number + "\""; }, 10ms);
    ::close(fds[0]);
    ASSERT_TRUE(started);
    ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb ended before it wrote its display number";
    display_ = ":" + number.substr(0, number.find('\n'));
  }

  static void TearDownTestSuite() {
    if (server_ != nullptr) server_->stop();
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (!skip_reason_.empty()) GTEST_SKIP() << skip_reason_;
    // The program works in ROVANTA_SOURCE_DIR/static: a folder of our own with
    // the built images linked in, so its save file lands here.
    dir_ = fs::temp_directory_path() / ("rovanta-drive-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "static");
    for (const char* part : {"ui", "assets"}) {
      fs::create_directory_symlink(fs::path(ROVANTA_PROGRAM_DIR) / part, dir_ / "static" / part);
    }
  }
  void TearDown() override {
    program_.reset();
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }

  std::vector<std::string> env() const {
    return environment_with({{"DISPLAY", display_}, {"ROVANTA_SOURCE_DIR", dir_.string()}});
  }
  Output tool(std::vector<std::string> args) const { return run_tool(std::move(args), env()); }
  void xdotool(std::vector<std::string> args) const {
    args.insert(args.begin(), "xdotool");
    EXPECT_EQ(tool(args).status, 0) << args[1];
  }

  // Starts the program and waits until its viewer runs in a window covering the screen.
  void start(std::vector<std::string> args) {
    args.insert(args.begin(), ROVANTA_BINARY);
    program_.emplace(args, env(), dir_ / "out.txt", dir_ / "err.txt");
    window_.clear();
    std::string& window = window_;
    ASSERT_TRUE(wait_until(
        generous,
        [&] {
          window = tool({"xdotool", "search", "--name", "^Rovanta$"}).out;
          return !window.empty() || !program_->running();
        },
        "a window named Rovanta", [&] { return program_state(); }, 100ms));
    ASSERT_TRUE(program_->running()) << program_state();
    window = window.substr(0, window.find('\n'));
    xdotool({"windowmove", window, "0", "0", "windowsize", window, std::to_string(screen_w),
             std::to_string(screen_h)});
    xdotool({"windowfocus", window});
    // The save file appears with the viewer's first second, after the loading screen.
    ASSERT_TRUE(wait_until(
        generous, [&] { return save().has_value(); }, "the viewer's first save", [&] { return program_state(); },
        100ms));
    xdotool({"mousemove", "640", "300"});
  }

  std::string program_state() {
    return std::string(program_ && program_->running() ? "running" : "ended") + "\nstderr:\n" +
           read_file(dir_ / "err.txt");
  }

  std::optional<ar::CameraSave> save() const {
    const std::string text = read_file(dir_ / "static" / "save.json");
    if (text.empty()) return std::nullopt;
    auto record = json::from_string<ar::CameraSave>(text);
    return record ? std::optional(*record) : std::nullopt;
  }
  ::testing::AssertionResult save_shows(const std::function<bool(const ar::CameraSave&)>& wanted,
                                        const std::string& what) const {
    return wait_until(
        generous, [&] { auto s = save(); return s && wanted(*s); }, what,
        [&] { return read_file(dir_ / "static" / "save.json"); }, 100ms);
  }

  // The save file is replaced (written beside, renamed over) on every save:
  // its inode and time tell one save from the next.
  std::pair<ino_t, std::int64_t> save_stamp() const {
    struct stat status {};
    if (::stat((dir_ / "static" / "save.json").c_str(), &status) != 0) return {0, 0};
    return {status.st_ino, status.st_mtim.tv_sec * std::int64_t{1000000000} + status.st_mtim.tv_nsec};
  }
  // Waits for `times` saves after the call. After two, the second one was
  // made from the viewer's state after the call, whatever a save under way
  // held; after one, the next periodic save is about a second away.
  ::testing::AssertionResult saved(int times) const {
    int saves = 0;
    auto last = save_stamp();
    return wait_until(
        generous,
        [&] {
          const auto now = save_stamp();
          if (now != last) ++saves;
          last = now;
          return saves >= times;
        },
        std::to_string(times) + " saves of the viewer's state", [&] { return std::to_string(saves) + " saves"; }, 20ms);
  }

  std::uintmax_t log_size() const {
    std::error_code error;
    const auto size = fs::file_size(dir_ / "game.log", error);
    return error ? 0 : size;
  }
  ::testing::AssertionResult log_grows(const std::string& what) const {
    const auto before = log_size();
    return wait_until(
        generous, [&] { return log_size() > before; }, what,
        [&] { return "the log stayed at " + std::to_string(before) + " bytes"; }, 50ms);
  }
  // The log comes to a stop, standing still for `span` by the clock (the game
  // thread waits for the viewer); a tick under way may still be written first.
  ::testing::AssertionResult log_stops(const std::string& what, Clock::duration span = 1500ms) const {
    return wait_until_steady(30s, span, [&] { return log_size(); }, what);
  }

  Shot shot() const {
    auto parsed = parse_ppm(tool({"import", "-window", "root", "-depth", "8", "ppm:-"}).out);
    EXPECT_TRUE(parsed.has_value());
    return parsed.value_or(Shot{screen_w, screen_h, std::string(screen_w * screen_h * 3, '\0')});
  }

  // A click where a person would make it: the pointer arrives, the control
  // lights up (so the viewer has seen the move), then the button goes down.
  void click(int x, int y) {
    xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    EXPECT_TRUE(wait_until(
        generous, [&] { return shot().highlighted_near(x, y, 14); },
        "the control at " + std::to_string(x) + "," + std::to_string(y) + " to light up", {}, 50ms));
    xdotool({"click", "1"});
  }
  void key(const std::string& name) { xdotool({"key", name}); }

  // The window the program shows, as xdotool names it.
  std::string window_;
  inline static std::string skip_reason_;
  inline static std::string display_;
  inline static Child* server_ = nullptr;
  fs::path dir_;
  std::optional<Child> program_;
};

// Bottom bar at 1280 x 720, in screen pixels from the top left.
constexpr int bar_y = screen_h - 1 - 24;
constexpr int play_x = 24, help_x = 1160, settings_x = 1208;
constexpr int timeline_left = 56, timeline_width = 1072;
// The Settings panel's rendering row (its control) and screen regions that the panels cover.
constexpr int rendering_x = 1140, rendering_y = screen_h - 1 - 72;
struct Region {
  int x0, y0, x1, y1;
};
constexpr Region settings_body{990, screen_h - 1 - 126, 1090, screen_h - 1 - 112};
constexpr Region help_only_body{990, screen_h - 1 - 330, 1270, screen_h - 1 - 160};

double brightness(const Shot& s, Region r) { return s.brightness(r.x0, r.y0, r.x1, r.y1); }

// The arena's floor under the automatic camera: bright in the schematic view, dark in the 3D view.
constexpr Region floor_region{100, 450, 1180, 640};
bool shows_schematic_view(const Shot& s) { return brightness(s, floor_region) > 90.0; }

// Asks the window to close the way a window manager's close button does.
bool press_close_button(const std::string& display, const std::string& window) {
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return false;
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = std::stoul(window);
  request.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
  request.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(connection, request.xclient.window, False, NoEventMask, &request) != 0;
  XSync(connection, False);
  XCloseDisplay(connection);
  return sent;
}

TEST_F(ViewerDrive, KeysAndClicksOnTheLiveMatchReachTheGameAndTheViewer) {
  start({"--p1", "keyboard", "--p2", "empty", "--no-countdown", "--log-file", (dir_ / "game.log").string()});

  // The keyboard player's camera follows its first robot; W drives it.
  const auto first = save();
  ASSERT_TRUE(first && ar::followed(first->mode)) << read_file(dir_ / "static" / "save.json");
  const std::uint64_t driven = ar::followed(first->mode)->robot_id;
  xdotool({"keydown", "w"});
  EXPECT_TRUE(log_grows("the match to go on"));
  // W is held until the log shows the robot well on its way.
  EXPECT_TRUE(wait_until(
      generous, [&] { return travelled(views_so_far(dir_ / "game.log"))[driven] > 6.0; },
      "robot " + std::to_string(driven) + " to be driven 6 m with W",
      [&] { return std::to_string(travelled(views_so_far(dir_ / "game.log"))[driven]) + " m"; }, 200ms));
  xdotool({"keyup", "w"});

  {
    SCOPED_TRACE("pause and play");
    key("p");
    EXPECT_TRUE(log_stops("P to pause"));
    click(play_x, bar_y);
    EXPECT_TRUE(log_grows("the play button to resume"));
    click(play_x, bar_y);
    EXPECT_TRUE(log_stops("the pause button to pause"));
    key("p");
    EXPECT_TRUE(log_grows("P to resume"));
    // A quick move and click in one go, as a fast hand makes it, lands where it is made.
    xdotool({"mousemove", "640", "300"});
    xdotool({"mousemove", std::to_string(play_x), std::to_string(bar_y), "click", "1"});
    EXPECT_TRUE(log_stops("a click made with the move that brought the pointer to pause"));
    key("p");
    EXPECT_TRUE(log_grows("P to resume"));
  }
  {
    SCOPED_TRACE("timeline");
    // About 300 ticks back: the game waits until playback has caught up
    // again (some 5 s of playback), then goes on without any further input.
    // A tick begun before the click may still be written before the log stops.
    const auto lines = [&] {
      const auto text = read_file(dir_ / "game.log");
      return static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    };
    // The game goes at most a tick per frame of the viewer, and a frame of
    // software GL on a loaded two-core machine may take half a second.
    ASSERT_TRUE(wait_until(
        5 * generous, [&] { return lines() > 450; }, "the match to log 450 lines",
        [&] { return std::to_string(lines()) + " lines"; }, 100ms));
    const double fraction = 1.0 - 300.0 / lines();
    click(timeline_left + static_cast<int>(timeline_width * fraction), bar_y);
    xdotool({"mousemove", "640", "300"});
    EXPECT_TRUE(log_stops("the timeline click to move playback back", 1s));
    EXPECT_TRUE(log_grows("playback to catch up"));
  }
  {
    SCOPED_TRACE("camera modes and view");
    struct Case {
      std::string key;
      std::function<bool(const ar::CameraSave&)> shows;
      std::string what;
    };
    const auto mode_is = [](ar::CameraMode mode) { return [mode](const ar::CameraSave& s) { return s.mode == mode; }; };
    const auto renderer_is = [](std::uint64_t index) {
      return [index](const ar::CameraSave& s) { return s.renderer == index; };
    };
    const std::vector<Case> cases = {
        {"0", mode_is(ar::camera_mode::Free{}), "0: free camera"},
        {"r", mode_is(ar::camera_mode::Auto{}), "R: automatic camera"},
        {"2", mode_is(ar::camera_mode::Follow{2}), "2: follow robot 2"},
        {"v", renderer_is(1), "V: the schematic view"},
        {"v", renderer_is(0), "V: back to the 3D view"},
        {"v", renderer_is(1), "V: the schematic view again, bright behind the panels"},
    };
    for (const auto& c : cases) {
      key(c.key);
      EXPECT_TRUE(save_shows(c.shows, c.what));
    }
  }
  {
    SCOPED_TRACE("panels");
    key("p");  // a still picture of the schematic view, so regions differ only by what the UI draws
    EXPECT_TRUE(log_stops("P to pause"));
    const Shot closed = shot();
    ASSERT_GT(brightness(closed, settings_body), 30.0);
    ASSERT_GT(brightness(closed, help_only_body), 30.0);

    click(settings_x, bar_y);
    const auto darker = [&](Region region, const std::string& what) {
      double seen = 0;
      return wait_until(
          generous,
          [&] {
            seen = brightness(shot(), region);
            return seen < 0.6 * brightness(closed, region);
          },
          what, [&] { return "brightness " + std::to_string(seen) + " of " + std::to_string(brightness(closed, region)); },
          50ms);
    };
    EXPECT_TRUE(darker(settings_body, "the Settings panel to open"));

    click(help_x, bar_y);
    EXPECT_TRUE(darker(help_only_body, "the Help panel to open"));
    // Help holds only text: a click where Settings had its rendering row changes nothing.
    xdotool({"mousemove", std::to_string(rendering_x), std::to_string(rendering_y), "click", "1"});

    // The viewer takes events in order: once it shows what the next move and
    // click do, it has handled that click too, and the second save after that
    // holds the view it left.
    click(settings_x, bar_y);
    const double behind_help = brightness(closed, help_only_body);
    double seen = 0;
    EXPECT_TRUE(wait_until(
        generous,
        [&] {
          seen = brightness(shot(), help_only_body);
          return std::abs(seen - behind_help) < 3.0;
        },
        "Settings to replace Help",
        [&] { return "brightness " + std::to_string(seen) + ", " + std::to_string(behind_help) + " without Help"; },
        50ms));
    EXPECT_TRUE(saved(2));
    const auto after_help_click = save();
    ASSERT_TRUE(after_help_click.has_value());
    EXPECT_EQ(after_help_click->renderer, 1u) << "the click on Help reached the Settings panel behind it";

    click(rendering_x, rendering_y);
    EXPECT_TRUE(save_shows([](const ar::CameraSave& s) { return s.renderer == 0; }, "the rendering row to switch"));
  }

  EXPECT_EQ(program_->stop(), 0);
  EXPECT_EQ(read_file(dir_ / "err.txt"), "");

  // Only the robot steered with W went anywhere.
  const auto views = read_views(dir_ / "game.log");
  ASSERT_GT(views.size(), 60u);
  const auto distances = travelled(views);
  ASSERT_TRUE(distances.contains(driven));
  for (const auto& [id, distance] : distances) {
    if (id == driven) {
      EXPECT_GT(distance, 5.0) << "robot " << id << " was driven with W";
    } else {
      EXPECT_LT(distance, 0.5) << "robot " << id << " had no driver";
    }
  }
}

// Every way the window closes keeps a setting changed just before: right
// after a periodic save, V is pressed; once the other view is on screen the
// window is closed at once, long before the next periodic save.
TEST_F(ViewerDrive, ASettingChangedJustBeforeTheWindowClosesIsKept) {
  const std::string log = (dir_ / "replayed.log").string();
  ASSERT_EQ(tool({ROVANTA_BINARY, "--noshow", "--p1", "helper", "--p2", "helper", "--duration", "300", "--log-file", log})
                .status,
            0);
  const auto signal = [this](int number) { return [this, number] { ::kill(program_->pid(), number); }; };
  struct Case {
    std::string how;
    std::vector<std::string> args;
    std::function<void()> close;
  };
  const std::vector<std::string> live = {"--p1", "empty", "--p2", "empty"};
  const Case cases[] = {
      {"the close button", live, [this] { EXPECT_TRUE(press_close_button(display_, window_)); }},
      {"SIGTERM", live, signal(SIGTERM)},
      {"SIGINT", live, signal(SIGINT)},
      {"SIGHUP", live, signal(SIGHUP)},
      {"the window destroyed", live, [this] { xdotool({"windowclose", window_}); }},
      {"the connection to the window system lost", live, [this] { xdotool({"windowkill", window_}); }},
      {"SIGTERM in a replay", {"--replay", log}, signal(SIGTERM)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    start(c.args);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(saved(1));
    const auto before = save();
    ASSERT_TRUE(before.has_value());
    const bool was_schematic = before->renderer == 1;
    key("v");
    double seen = 0;
    ASSERT_TRUE(wait_until(
        generous,
        [&] {
          const Shot s = shot();
          seen = brightness(s, floor_region);
          return shows_schematic_view(s) != was_schematic;
        },
        "the other view on screen", [&] { return "floor brightness " + std::to_string(seen); }, 10ms));
    c.close();
    EXPECT_EQ(program_->wait(), 0) << program_state();
    const auto after = save();
    ASSERT_TRUE(after.has_value()) << read_file(dir_ / "static" / "save.json");
    EXPECT_EQ(after->renderer, was_schematic ? 0u : 1u) << "the view shown when the window closed";
  }
}

}  // namespace
