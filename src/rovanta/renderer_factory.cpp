/*
 * Builds the viewer from the rules and the first view. playable_rules replaces a zero tick rate.
 * The one-shot RendererFactory call then moves out its asset sets, checks the arena and creates
 * the 3D renderer, optionally exporting its arena. It adds the schematic renderer and hands both,
 * with the settings, to the viewer.
 */
#include "rovanta/renderer_factory.hpp"

#include "fancy_renderer/fancy_renderer.hpp"
#include "logging/fatal.hpp"
#include "logging/log.hpp"
#include "model/arena.hpp"
#include "model/constants.hpp"
#include "schematic_renderer/custom_rendering/drawable_text.hpp"
#include "schematic_renderer/schematic_renderer.hpp"

namespace rovanta::startup {

std::unique_ptr<ProgressScreen> build_progress_screen(const rovanta_abstract_renderer::EngineServices& engine,
                                                      LoadingScreenAssets images,
                                                      const rovanta_abstract_renderer::ui::texts::Texts& texts) {
  return std::make_unique<ProgressScreen>(engine, std::move(images), texts);
}

rovanta_model::client_view::Rules playable_rules(const rovanta_model::client_view::Rules& rules,
                                                 const rovanta_model::render_view::Game& first_view) {
  rovanta_model::client_view::Rules playable = rules;
  // Example: rules at 0 with a first view at 30 give 30; if the first view is also 0, the model's
  // constant is used.
  if (playable.TICKS_PER_SECOND != 0) return playable;
  // The playback rate and the countdown count in ticks per second: 0 would
  // never play. A replayed log can hold it; the first view's own rate, or the
  // game's, stands in.
  playable.TICKS_PER_SECOND =
      first_view.ticks_per_second != 0 ? first_view.ticks_per_second : rovanta_model::constants::ticks_per_second;
  logging::warn("The rules give 0 ticks per second: played at {} ticks per second", playable.TICKS_PER_SECOND);
  return playable;
}

std::unique_ptr<Viewer> RendererFactory::operator()(const rovanta_model::client_view::Rules& given_rules,
                                                    const rovanta_model::render_view::Game& first_view) {
  const rovanta_model::client_view::Rules rules = playable_rules(given_rules, first_view);
  // The asset sets can be moved out only once. The optionals are reset after the move, so a second
  // call finds them empty and ends the thread.
  if (!ui_ || !fancy_) logging::fatal("The viewer was built twice");
  UiAssets ui = std::move(*ui_);
  FancyAssets fancy = std::move(*fancy_);
  ui_.reset();
  fancy_.reset();

  // The views mesh only an arena the model can play in (a replay has checked its log's rules already,
  // naming the line).
  if (auto checked = rovanta_model::client_view::check_arena(rules.arena); !checked) {
    logging::fatal("Invalid arena in the rules", checked.error());
  }
  auto fancy_renderer = rovanta_fancy_renderer::FancyRenderer::create(settings_.engine, rules, std::move(fancy),
                                                                        *settings_.texts);
  // The export reads the arena the 3D renderer built, so it must run after create and before that
  // renderer is moved into the list. A failed export ends the thread.
  if (settings_.export_arena) {
    if (auto exported = fancy_renderer->arena().export_obj(*settings_.export_arena); !exported) {
      logging::fatal("Failed to export arena obj", exported.error());
    }
  }
  // The 3D view comes first, then the schematic one; both draw with the same engine services and
  // texts.
  std::vector<std::unique_ptr<rovanta_abstract_renderer::Renderer>> renderers;
  renderers.push_back(std::move(fancy_renderer));
  renderers.push_back(std::make_unique<rovanta_schematic_renderer::SchematicRenderer>(settings_.engine, rules.arena,
                                                                                      *settings_.texts));

  Viewer::Options options;
  options.engine = settings_.engine;
  options.ui_assets = std::move(ui.ui);
  options.texts = settings_.texts;
  options.rules = rules;
  // This is the action map the keyboard player was built with, so the viewer's input reaches that
  // player.
  if (settings_.keyboard) options.keyboard.emplace(settings_.keyboard->player_index, settings_.keyboard->actions);
  options.names = settings_.names;
  options.renderers = std::move(renderers);
  // Without a follow robot, the camera mode stays at the Options default.
  if (settings_.follow_robot) {
    options.camera_mode = rovanta_abstract_renderer::camera_mode::Follow{*settings_.follow_robot};
  }
  options.start_paused = settings_.start_paused;
  options.start_tick = settings_.fast_forward.value_or(0);
  options.no_countdown = settings_.no_countdown;
  auto viewer = std::make_unique<Viewer>(std::move(options), first_view);
  // Only the schematic view draws debug texts: the viewer keeps what it draws of them.
  viewer->keep_custom_with(rovanta_schematic_renderer::custom_rendering::drawable_text);
  return viewer;
}

}  // namespace rovanta::startup
