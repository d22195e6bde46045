#pragma once
// The 3D view's committed assets, loaded through the engine's readers as the
// program loads them, and the rules of a match on the built-in arena.
#include "fancy_renderer/assets.hpp"
#include "gl_fixture.hpp"

#include "model/client_view.hpp"
#include "prelude_testing/wait_until.hpp"
#include "vistrel/asset/file_system_asset_manager.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace fancy_test {

// The assets, or nothing after a failed expectation that says why.
inline std::optional<rovanta_fancy_renderer::Assets> static_assets() {
  vistrel::asset::FileSystemAssetManager manager(gl());
  auto future = rovanta_fancy_renderer::Assets::load_from(manager, std::string(ROVANTA_STATIC_DIR) + "/.");
  const bool loaded = prelude_testing::wait_until(
      prelude_testing::generous, [&] { return *future->is_loaded(); }, "the assets to load", {},
      std::chrono::milliseconds(5));
  EXPECT_TRUE(loaded);
  if (!loaded) return std::nullopt;
  auto assets = future->unwrap();
  EXPECT_TRUE(assets.has_value()) << assets.error().display();
  if (!assets) return std::nullopt;
  return std::move(*assets);
}

inline rovanta_model::client_view::Rules built_in_arena_rules() {
  rovanta_model::client_view::Rules rules;
  rules.arena = rovanta_model::client_view::default_arena();
  rules.max_tick_count = 18000;
  return rules;
}

}  // namespace fancy_test
