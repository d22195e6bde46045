#pragma once
// What the replay tests share: the replay over the fake game and its scripted
// viewer, and the lines of a small log written by hand.
#include "tessaro/app/replay/replay_app.hpp"

#include "fake_game.hpp"
#include "scripted_viewer.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace replay_fixture {

using Factory = decltype(fake::viewer_factory(nullptr));
using Replay = tessaro::app::replay::ReplayApp<fake::Game, fake::ScriptedViewer, Factory, fake::RecordChecks>;

// A frame's reading time that no test reaches: for tests that count on how
// far a frame reads, which a slow machine would otherwise cut short.
inline constexpr auto no_time_limit = std::chrono::hours(1);

inline const std::string rules_line = R"({"seed":7,"max_tick_count":100})";

inline std::string view_line(std::uint64_t tick) {
  return R"({"current_tick":)" + std::to_string(tick) + R"(,"total":0.5})";
}

inline void append(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << text;
}

}  // namespace replay_fixture
