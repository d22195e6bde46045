#pragma once
// The five button images, read from the ui folder.
#include "rastel/texture/texture2d.hpp"
#include "vistrel/asset/record.hpp"

#include <string_view>

namespace rovanta_abstract_renderer::ui {

struct Assets {
  rastel::Texture2d fullscreen;
  rastel::Texture2d settings;
  rastel::Texture2d play;
  rastel::Texture2d pause;
  rastel::Texture2d help;

  // Starts loading the five images below `path`; progress is their mean.
  template <typename M>
  static vistrel::asset::BoxedFuture<Assets> load_from(const M& manager, std::string_view path);
};

inline auto asset_record(vistrel::asset::Tag<Assets>) {
  using vistrel::asset::file;
  return vistrel::asset::record<Assets>(
      file("/fullscreen_button.png", &Assets::fullscreen), file("/settings_button.png", &Assets::settings),
      file("/play_button.png", &Assets::play), file("/pause_button.png", &Assets::pause),
      file("/help_button.png", &Assets::help));
}

template <typename M>
vistrel::asset::BoxedFuture<Assets> Assets::load_from(const M& manager, std::string_view path) {
  return vistrel::asset::load_record<Assets>(manager, path, asset_record(vistrel::asset::Tag<Assets>{}));
}

}  // namespace rovanta_abstract_renderer::ui
