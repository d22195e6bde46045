#pragma once
// Everything the 3D view loads from the "assets" folder, in eight parts; the
// application starts loading it while the loading screen shows, and hands the
// loaded set to the renderer, which consumes it.
#include "fancy_renderer/arena/arena.hpp"
#include "fancy_renderer/ball.hpp"
#include "fancy_renderer/environment/environment.hpp"
#include "fancy_renderer/nitro_pack.hpp"
#include "fancy_renderer/robot/robots.hpp"
#include "fancy_renderer/skybox.hpp"
#include "fancy_renderer/ui/ui.hpp"

#include "vistrel/asset/record.hpp"

#include <string_view>

namespace rovanta_fancy_renderer {

struct Assets {
  arena::Assets arena;
  skybox::Assets sky;
  robot::Assets green_robots;
  robot::Assets orange_robots;
  environment::Assets environment;
  ball::Assets ball;
  nitro_pack::Assets nitro_pack;
  ui::Assets score_board;

  // Starts the eight parts in member order below `base`; progress is the mean
  // of the parts', the first error of any part is passed on.
  template <typename Manager>
  static vistrel::asset::BoxedFuture<Assets> load_from(const Manager& manager, std::string_view base);
};

inline auto asset_record(vistrel::asset::Tag<Assets>) {
  using vistrel::asset::folder;
  return vistrel::asset::record<Assets>(
      folder("assets/arena", &Assets::arena), folder("assets", &Assets::sky),
      folder("assets/robot/green", &Assets::green_robots), folder("assets/robot/orange", &Assets::orange_robots),
      folder("assets", &Assets::environment), folder("assets/ball", &Assets::ball),
      folder("assets/nitropack", &Assets::nitro_pack), folder("assets/ui", &Assets::score_board));
}

using Future = vistrel::asset::BoxedFuture<Assets>;

template <typename Manager>
vistrel::asset::BoxedFuture<Assets> Assets::load_from(const Manager& manager, std::string_view base) {
  return vistrel::asset::load_record<Assets>(manager, base, asset_record(vistrel::asset::Tag<Assets>{}));
}

}  // namespace rovanta_fancy_renderer
