#pragma once
// The windowed start-up: the window, the language and the display names, the
// loading screen while the viewer's assets load, then the live game or the
// replay until the window closes.
#include "abstract_renderer/ui/texts.hpp"
#include "model/game.hpp"
#include "prelude/file.hpp"
#include "rovanta/opt.hpp"
#include "rovanta/player_spec.hpp"
#include "tessaro/player/player.hpp"
#include "tessaro/results_file.hpp"

#include "line_streamer/line_streamer.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rovanta {

// What the program entry has prepared for the window. A replay comes with no
// player and no output file: it plays no match.
struct WindowedStart {
  rovanta_model::Options options;
  std::optional<prelude::File> log_file;
  std::optional<tessaro::ResultsFile> results_file;
  // The game log to replay, opened at start so that a missing one is told at once.
  std::optional<line_streamer::LineStreamer> replay_log;
  std::vector<tessaro::player::BoxedPlayer<rovanta_model::Game>> players;
  std::optional<KeyboardSlot> keyboard;
  std::optional<std::uint64_t> follow_robot;
};

// Runs until the window is asked to close (also by SIGTERM, SIGINT or SIGHUP,
// or when the window system loses it), then ends the process with status 0,
// or 101 when the match failed to write its files. Never returns: see windowed.cpp.
[[noreturn]] void run_windowed(const Opt& opt, WindowedStart start);

namespace startup {

// The names the viewer shows: the given ones, else the language's defaults
// of the language's texts.
std::array<std::string, 2> display_names(const std::optional<std::string>& player_1_name,
                                         const std::optional<std::string>& player_2_name,
                                         const rovanta_abstract_renderer::ui::texts::Texts& texts);

// The match's part of the start-up state.
struct MatchParts {
  rovanta_model::Options options;
  std::optional<prelude::File> log_file;
  std::optional<tessaro::ResultsFile> results_file;
  std::vector<tessaro::player::BoxedPlayer<rovanta_model::Game>> players;
  // The game log's path as given, to name it in messages.
  std::optional<std::string> log_path = std::nullopt;
};

// A replay plays no match: whatever match parts it was handed are released
// (players finish as at an end, files close with nothing written). The
// program entry hands it none; this keeps the replay from ever writing.
void release_for_replay(MatchParts match);

}  // namespace startup
}  // namespace rovanta
