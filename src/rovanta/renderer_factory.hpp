#pragma once
// The seam between the program and its viewer: the asset sets the viewer and
// the views load, the progress screen shown while they load, and the renderer
// factory that builds the viewer once the rules and the first view are known
// (by the live game before its game thread starts, by the replay when it has
// read the first view).
//
#include "model/client_view.hpp"
#include "model/game.hpp"
#include "model/render_view.hpp"
#include "rovanta/player_spec.hpp"
#include "tessaro/game_renderer.hpp"

#include "vistrel/app.hpp"
#include "vistrel/asset/record.hpp"
#include "vistrel/context.hpp"
#include "abstract_renderer/assets.hpp"
#include "abstract_renderer/renderer_app.hpp"
#include "fancy_renderer/assets.hpp"
#include "fancy_renderer/loading_screen/loading_screen.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rovanta::startup {

using Game = rovanta_model::Game;

// The viewer's button images (the renderer core's asset set).
using UiAssets = rovanta_abstract_renderer::Assets;
// The 3D view's asset set.
using FancyAssets = rovanta_fancy_renderer::Assets;
// The images of the progress screen, loaded first.
using LoadingScreenAssets = rovanta_fancy_renderer::loading_screen::Assets;
// The screen shown while the application's assets load.
using ProgressScreen = rovanta_fancy_renderer::loading_screen::LoadingScreen;

std::unique_ptr<ProgressScreen> build_progress_screen(const rovanta_abstract_renderer::EngineServices& engine,
                                                      LoadingScreenAssets images,
                                                      const rovanta_abstract_renderer::ui::texts::Texts& texts);

// The viewer the applications build.
using Viewer = rovanta_abstract_renderer::RendererApp;

// The viewer's part of the start-up state: what the command line and the
// player specifications say about the viewer.
struct ViewerSettings {
  // What the viewer and both views draw with, made once from the window's context.
  rovanta_abstract_renderer::EngineServices engine;
  // The language's texts, chosen once at start-up; static.
  const rovanta_abstract_renderer::ui::texts::Texts* texts = &rovanta_abstract_renderer::ui::texts::english;
  std::optional<std::string> export_arena;
  std::optional<KeyboardSlot> keyboard;
  // Display names, player index 0 first.
  std::array<std::string, 2> names;
  // The robot the camera follows at first (camera mode Follow); none lets the viewer choose.
  std::optional<std::uint64_t> follow_robot;
  std::optional<std::uint64_t> fast_forward;
  bool start_paused = false;
  bool no_countdown = false;
};

// The rules the viewer plays by: those given, with a stated fallback for 0
// ticks per second (the first view's rate, else the game's 60), logged at Warn.
rovanta_model::client_view::Rules playable_rules(const rovanta_model::client_view::Rules& rules,
                                                 const rovanta_model::render_view::Game& first_view);

// Builds the viewer, once: the 3D view, the optional arena export, the
// schematic view and the viewer over both.
class RendererFactory {
 public:
  RendererFactory(ViewerSettings settings, UiAssets ui, FancyAssets fancy)
      : settings_(std::move(settings)), ui_(std::move(ui)), fancy_(std::move(fancy)) {}

  std::unique_ptr<Viewer> operator()(const rovanta_model::client_view::Rules& rules,
                                     const rovanta_model::render_view::Game& first_view);

 private:
  ViewerSettings settings_;
  std::optional<UiAssets> ui_;
  std::optional<FancyAssets> fancy_;
};

}  // namespace rovanta::startup
