#include "rovanta/main.hpp"

#include "logging/fatal.hpp"
#include "logging/log.hpp"
#include "model/game.hpp"
#include "prelude/file.hpp"
#include "rovanta/opt.hpp"
#include "rovanta/player_spec.hpp"
#include "rovanta/windowed.hpp"
#include "tessaro/results_file.hpp"
#include "tessaro/run.hpp"
#include "line_streamer/line_streamer.hpp"
#include "vistrel/logger.hpp"

#include <cstdlib>
#include <filesystem>
#include <variant>
#include <vector>

namespace rovanta {
namespace {

using Game = rovanta_model::Game;
static_assert(tessaro::Game<Game>, "the model must offer the framework's game interface");

// Every relative path (assets, "arena.json", the files named on the command
// line) is resolved from here.
void enter_working_directory() {
  std::error_code error;
  std::filesystem::path folder;
  if (const char* source = std::getenv(source_dir_variable); source != nullptr && *source != '\0') {
    folder = std::filesystem::path(source) / "static";
  } else {
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) logging::fatal("Failed to find the program's folder", error.message());
    folder = executable.parent_path();
  }
  std::filesystem::current_path(folder, error);
  if (error) logging::fatal("Failed to set the working directory " + folder.string(), error.message());
}

std::optional<prelude::File> create_named(const std::optional<std::string>& path, std::string_view failure) {
  if (!path) return std::nullopt;
  auto file = prelude::File::create(*path);
  if (!file) logging::fatal(failure, file.error());
  return std::move(*file);
}

rovanta_model::Options model_options(const Opt& opt) {
  rovanta_model::Options options;
  if (opt.team_size) options.team_size = *opt.team_size;
  if (opt.duration) options.max_tick_count = *opt.duration;
  if (opt.nitro) options.nitro = *opt.nitro;
  options.seed = opt.seed;
  options.player_1_name = opt.player_1_name;
  options.player_2_name = opt.player_2_name;
  options.until_first_goal = opt.until_first_goal;
  options.disable_random = opt.disable_random;
  return options;
}

}  // namespace

int main(int argc, const char* const* argv) {
  enter_working_directory();
  auto parsed = parse_command_line(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const Opt& opt = std::get<Opt>(parsed);

  vistrel::logger::init();
  logging::info("options: {}", debug_text(opt));

  rovanta_model::Options options = model_options(opt);
  StartupState state(options);
  state.replay = opt.replay.has_value();
  state.dump_files[0] = create_named(opt.player_1_dump, "Failed to create dump file");
  state.dump_files[1] = create_named(opt.player_2_dump, "Failed to create dump file");
  state.tl_files[0] = create_named(opt.player_1_tl, "Failed to create tl file");
  state.tl_files[1] = create_named(opt.player_2_tl, "Failed to create tl file");

  // Built in every mode, so a TCP player's port is bound even for a replay.
  std::vector<tessaro::player::BoxedPlayer<Game>> players;
  players.push_back(build_player(0, opt.player_1, state));
  players.push_back(build_player(1, opt.player_2, state));

  std::optional<prelude::File> log_file = create_named(opt.log_file, "Failed to create log file");
  std::optional<tessaro::ResultsFile> results_file;
  if (opt.results_file) {
    auto created = tessaro::ResultsFile::create(*opt.results_file);
    if (!created) logging::fatal("Failed to create results file", created.error());
    results_file = std::move(*created);
  }
  // Opened now, without waiting (a pipe needs no writer yet): a log that is
  // not there is told at once, not after the window has loaded.
  std::optional<line_streamer::LineStreamer> replay_log;
  if (opt.replay && !opt.noshow) {
    auto opened = line_streamer::LineStreamer::open(*opt.replay);
    if (!opened) logging::fatal("Failed to open file", opened.error());
    replay_log = std::move(*opened);
  }

  if (opt.noshow) {
    tessaro::run<Game>(std::move(options), std::move(log_file), std::move(results_file), std::move(players));
    return 0;
  }
  run_windowed(opt, WindowedStart{std::move(options), std::move(log_file), std::move(results_file),
                                  std::move(replay_log), std::move(players), std::move(state.keyboard),
                                  state.camera_follow_robot});
}

}  // namespace rovanta
