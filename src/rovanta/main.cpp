#include "rovanta/main.hpp"

#include "logging/debug_text.hpp"
#include "logging/fatal.hpp"
#include "logging/log.hpp"
#include "model/game.hpp"
#include "prelude/file.hpp"
#include "prelude/interruption.hpp"
#include "rovanta/opt.hpp"
#include "rovanta/output_files.hpp"
#include "rovanta/player_spec.hpp"
#include "rovanta/window_system.hpp"
#include "rovanta/windowed.hpp"
#include "tessaro/results_file.hpp"
#include "tessaro/run.hpp"
#include "line_streamer/line_streamer.hpp"
#include "vistrel/logger.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Everything is on disk by now, but for the log lines that a reader which
// stopped reading did not take; the status is the one a shell gives a program
// that a signal ended (128 + its number), without static destructors. (A stop
// requested after the last tick, while the log was written out, ends the same
// way when it cost lines: the match itself was played to its end.)
[[noreturn]] void report_stop(const tessaro::RunEnd& end, const std::optional<std::string>& log_path) {
  std::fflush(stdout);
  if (end.interrupted_by != 0) {
    const char* name = ::sigabbrev_np(end.interrupted_by);
    std::fprintf(stderr, "Match interrupted by SIG%s at tick %llu\n", name != nullptr ? name : "?",
                 static_cast<unsigned long long>(end.tick));
  }
  if (end.unwritten_log_lines > 0 && log_path) {
    std::fprintf(stderr, "%s\n",
                 tessaro::abandoned_lines_message(end.unwritten_log_lines, logging::debug_path(*log_path)).c_str());
  }
  logging::exit_now(128 + prelude::interruption::signal());
}

// A stop while an output waited for its reader: the files are as they were,
// and the status is the signal's, as for a stop during the match.
[[noreturn]] void report_start_interruption(const OutputFailure& failure) {
  const char* name = ::sigabbrev_np(failure.interrupted_by);
  std::fflush(stdout);
  std::fprintf(stderr, "Start interrupted by SIG%s while %s\n", name != nullptr ? name : "?", failure.message.c_str());
  logging::exit_now(128 + failure.interrupted_by);
}

}  // namespace

int main(int argc, const char* const* argv) {
  enter_working_directory();
  auto parsed = parse_command_line(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const Opt& opt = std::get<Opt>(parsed);

  vistrel::logger::init();
  logging::info("options: {}", debug_text(opt));

  // Without a display nothing of the match is made: no port, no file, no wait.
  if (!opt.noshow) startup::choose_window_system();

  rovanta_model::Options options = model_options(opt);
  StartupState state(options);
  const std::string* specs[] = {&opt.player_1, &opt.player_2};
  if (opt.replay) {
    // A replay plays no match: no player is made and no port is bound.
    for (std::uint64_t index = 0; index < 2; ++index) apply_to_replay(index, *specs[index], state);
  } else {
    // The ports first, then the files, all of them or none: a start that fails
    // leaves every file it names as it was.
    for (std::uint64_t index = 0; index < 2; ++index) bind_player_port(index, *specs[index], state);
  }
  auto outputs = open_output_files(opt);
  if (!outputs && outputs.error().interrupted_by != 0) report_start_interruption(outputs.error());
  if (!outputs) logging::fatal(outputs.error().message);
  state.dump_files = std::move(outputs->dump_files);
  state.tl_files = std::move(outputs->tl_files);
  state.dump_paths = {opt.player_1_dump, opt.player_2_dump};
  state.tl_paths = {opt.player_1_tl, opt.player_2_tl};

  std::vector<tessaro::player::BoxedPlayer<Game>> players;
  if (!opt.replay) {
    for (std::uint64_t index = 0; index < 2; ++index) players.push_back(build_player(index, *specs[index], state));
  }
  std::optional<prelude::File> log_file = std::move(outputs->log_file);
  std::optional<tessaro::ResultsFile> results_file = std::move(outputs->results_file);
  // Opened now, without waiting (a pipe needs no writer yet): a log that is
  // not there is told at once, not after the window has loaded.
  std::optional<line_streamer::LineStreamer> replay_log;
  if (opt.replay && !opt.noshow) {
    auto opened = line_streamer::LineStreamer::open(*opt.replay);
    if (!opened) logging::fatal("Failed to open file", opened.error());
    replay_log = std::move(*opened);
  }

  if (opt.noshow) {
    const tessaro::RunEnd end =
        tessaro::run<Game>(std::move(options), std::move(log_file), std::move(results_file), std::move(players));
    if (end.interrupted_by != 0 || end.unwritten_log_lines > 0) report_stop(end, opt.log_file);
    return 0;
  }
  run_windowed(opt, WindowedStart{std::move(options), std::move(log_file), std::move(results_file),
                                  std::move(replay_log), std::move(players), std::move(state.keyboard),
                                  state.camera_follow_robot});
}

}  // namespace rovanta
