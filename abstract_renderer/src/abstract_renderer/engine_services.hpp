#pragma once
// What the viewer and its views need of the engine: the GL context and the
// shader library to build their GPU objects, the default font, flat 2D fills
// and the window. The engine context supplies all of them in the program;
// tests and benchmarks fill in the parts they use over a headless GL context.
#include "abstract_renderer/draw_2d/draw_2d.hpp"
#include "abstract_renderer/host.hpp"
#include "rastel/context.hpp"
#include "vistrel/font/font.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include <memory>

namespace vistrel::context {
class Context;
}

namespace rovanta_abstract_renderer {

struct EngineServices {
  rastel::SharedContext gl;
  // Borrowed from the engine context (or the test's library), which outlives
  // every drawer built with it.
  const vistrel::shader_lib::ShaderLib* shaders = nullptr;
  // Empty where a test or tool builds only the drawers that need none.
  std::shared_ptr<vistrel::font::Font> font = nullptr;
  std::shared_ptr<draw_2d::Context> draw_2d = nullptr;
  std::shared_ptr<Host> host = nullptr;
  // Keeps alive what the others borrow; null when built from parts.
  std::shared_ptr<vistrel::context::Context> engine = nullptr;

  // All of them from the engine context, with one 2D drawing context.
  static EngineServices of(std::shared_ptr<vistrel::context::Context> context);
};

}  // namespace rovanta_abstract_renderer
