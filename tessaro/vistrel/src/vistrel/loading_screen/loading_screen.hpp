#pragma once
// The start-up screen: it loads the progress screen's own assets (drawing
// nothing), builds the screen, shows it while the application's assets load,
// then builds the application and hands every later call to it.
#include "vistrel/app.hpp"
#include "vistrel/asset/record.hpp"
#include "vistrel/context.hpp"

#include "logging/fatal.hpp"

#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace vistrel::loading_screen {

template <typename AppAssets>
using AppBuilder = std::move_only_function<std::unique_ptr<app::App>(AppAssets)>;

// What the screen builder returns: the application's pending assets (loading
// already started), the application builder and the screen.
template <typename Screen, typename AppAssets>
struct ScreenParts {
  asset::BoxedFuture<AppAssets> app_assets;
  AppBuilder<AppAssets> app_builder;
  std::unique_ptr<Screen> screen;
};

template <typename ScreenAssets, typename Screen, typename AppAssets>
  requires std::derived_from<Screen, app::ProgressScreen>
class LoadingScreen final : public app::App {
 public:
  using ScreenBuilder = std::move_only_function<ScreenParts<Screen, AppAssets>(ScreenAssets)>;

  // Starts loading the screen's assets from the base path "." through the
  // context's default asset manager.
  LoadingScreen(const std::shared_ptr<context::Context>& context, ScreenBuilder builder)
      : LoadingScreen(context->default_asset_manager(), std::move(builder)) {}
  // The same through any asset manager.
  template <typename Manager>
  LoadingScreen(const Manager& manager, ScreenBuilder builder)
      : phase_(LoadingAssets{asset::load<ScreenAssets>(manager, "."), std::move(builder)}) {}

  void update(double delta_time) override {
    if (auto* loading = std::get_if<LoadingAssets>(&phase_)) {
      check(loading->screen_assets->progress());
      if (!check(loading->screen_assets->is_loaded())) return;
      auto assets = loading->screen_assets->unwrap();
      if (!assets) fatal_error(assets.error());
      ScreenBuilder builder = std::move(loading->builder);
      auto parts = builder(std::move(*assets));
      phase_ = Showing{std::move(parts.app_assets), std::move(parts.app_builder), std::move(parts.screen)};
    } else if (auto* showing = std::get_if<Showing>(&phase_)) {
      showing->screen->update(delta_time);
      showing->screen->update_progress(check(showing->app_assets->progress()));
      if (!check(showing->app_assets->is_loaded())) return;
      auto assets = showing->app_assets->unwrap();
      if (!assets) fatal_error(assets.error());
      AppBuilder<AppAssets> builder = std::move(showing->app_builder);
      auto application = builder(std::move(*assets));
      phase_ = Running{std::move(application)};
    } else {
      std::get<Running>(phase_).app->update(delta_time);
    }
  }

  // Nothing at all while the screen's own assets load (not even a clear).
  void draw(rastel::Framebuffer& framebuffer) override {
    if (auto* showing = std::get_if<Showing>(&phase_)) {
      showing->screen->draw(framebuffer);
    } else if (auto* running = std::get_if<Running>(&phase_)) {
      running->app->draw(framebuffer);
    }
  }

  // Input reaches the application only; the screen gets none.
  void handle_event(const window::events::Event& event) override {
    if (auto* running = std::get_if<Running>(&phase_)) running->app->handle_event(event);
  }

  // Only an application that was built has anything to keep.
  void close() override {
    if (auto* running = std::get_if<Running>(&phase_)) running->app->close();
  }

  // 1 loading the screen's assets, 2 showing the screen, 3 running the application.
  int phase() const { return static_cast<int>(phase_.index()) + 1; }

 private:
  struct LoadingAssets {
    asset::BoxedFuture<ScreenAssets> screen_assets;
    ScreenBuilder builder;
  };
  struct Showing {
    asset::BoxedFuture<AppAssets> app_assets;
    AppBuilder<AppAssets> app_builder;
    std::unique_ptr<Screen> screen;
  };
  struct Running {
    std::unique_ptr<app::App> app;
  };

  // Every asset error ends the program: nothing can start without its assets.
  template <typename T>
  static T check(std::expected<T, Error> result) {
    if (!result) fatal_error(result.error());
    return *result;
  }

  std::variant<LoadingAssets, Showing, Running> phase_;
};

}  // namespace vistrel::loading_screen
