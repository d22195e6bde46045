#pragma once
// The renderer core's asset set: the UI's button images from the "ui" folder.
#include "abstract_renderer/ui/assets.hpp"

namespace rovanta_abstract_renderer {

struct Assets {
  ui::Assets ui;

  // Starts loading the set below `path` (the images come from `path` + "/ui").
  template <typename M>
  static vistrel::asset::BoxedFuture<Assets> load_from(const M& manager, std::string_view path);
};

inline auto asset_record(vistrel::asset::Tag<Assets>) {
  return vistrel::asset::record<Assets>(vistrel::asset::folder("ui", &Assets::ui));
}

template <typename M>
vistrel::asset::BoxedFuture<Assets> Assets::load_from(const M& manager, std::string_view path) {
  return vistrel::asset::load_record<Assets>(manager, path, asset_record(vistrel::asset::Tag<Assets>{}));
}

}  // namespace rovanta_abstract_renderer
