/*
 * Checks that loading the UI assets asks the manager for five button images under the ui folder,
 * in a fixed order. It also checks that a failed image turns progress into an error naming that
 * image's path. FakeManager leaves each future unresolved and gives the test its handle, so the
 * test decides when and how each image finishes.
 */
#include "abstract_renderer/assets.hpp"

#include <gtest/gtest.h>

#include <map>

namespace rovanta_abstract_renderer {
namespace {

using vistrel::asset::BoxedFuture;
using vistrel::asset::SimpleAssetFuture;

// Hands out textures that stay pending until the test fails one.
struct FakeManager {
  // Mutable because load_asset is const; records every requested path in call order.
  mutable std::vector<std::string> opened;
  mutable std::map<std::string, SimpleAssetFuture<rastel::Texture2d>::Handle> producers;

  BoxedFuture<rastel::Texture2d> load_asset(vistrel::asset::Tag<rastel::Texture2d>, std::string_view path) const {
    opened.emplace_back(path);
    auto future = std::make_unique<SimpleAssetFuture<rastel::Texture2d>>();
    producers.emplace(std::string(path), future->get_handle());
    return future;
  }
};

TEST(Assets, FiveButtonImagesFromTheUiFolderInOrderAndAnyFailureNamesItsPath) {
  FakeManager manager;
  // The base "./." is followed by "/ui/" and the file name, which gives the "././ui/..." paths.
  auto pending = Assets::load_from(manager, "./.");
  EXPECT_EQ(manager.opened, (std::vector<std::string>{"././ui/fullscreen_button.png", "././ui/settings_button.png",
                                                      "././ui/play_button.png", "././ui/pause_button.png",
                                                      "././ui/help_button.png"}));
  EXPECT_EQ(pending->progress().value(), 0.0);
  EXPECT_FALSE(pending->is_loaded().value());
  // Failing the third image makes progress an error even though the other four are still pending.
  manager.producers.at("././ui/play_button.png").store(std::unexpected(vistrel::Error("././ui/play_button.png", "gone")));
  ASSERT_FALSE(pending->progress().has_value());
  EXPECT_NE(pending->progress().error().display().find("play_button.png"), std::string::npos);
  // Loaded-ness is asked in image order: the fullscreen image is still pending.
  EXPECT_FALSE(pending->is_loaded().value());
}

}  // namespace
}  // namespace rovanta_abstract_renderer
