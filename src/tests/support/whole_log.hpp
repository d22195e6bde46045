#pragma once
// A game log as a close may leave it: the rules, then views of consecutive
// ticks from 0, each on a whole line.
#include "json/json.hpp"
#include "model/client_view.hpp"
#include "model/render_view.hpp"
#include "processes.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>

namespace test_support {

// The number of views; every fault is a test failure.
inline std::size_t check_whole_log(const std::filesystem::path& path) {
  const std::string text = read_file(path);
  EXPECT_FALSE(text.empty());
  if (text.empty()) return 0;
  EXPECT_EQ(text.back(), '\n');
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_TRUE(json::from_string<rovanta_model::client_view::Rules>(line).has_value()) << line;
  std::size_t views = 0;
  while (std::getline(in, line)) {
    auto view = json::from_string<rovanta_model::render_view::Game>(line);
    EXPECT_TRUE(view.has_value()) << "line " << views + 2;
    if (!view) break;
    EXPECT_EQ(view->current_tick, views);
    ++views;
  }
  return views;
}

}  // namespace test_support
