#pragma once
// What the schematic view's drawers need of the engine: the GL context, the
// shader library, the font, the locale and a flat 2D fill. The engine context
// supplies all of them in the program; tests hand in a headless GL context.
#include "color/color.hpp"
#include "geom/vec2.hpp"
#include "rastel/context.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "vistrel/font/font.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace rovanta_schematic_renderer {

struct Services {
  rastel::SharedContext gl;
  // Borrowed; outlives the drawers.
  const vistrel::shader_lib::ShaderLib* shaders = nullptr;
  std::shared_ptr<vistrel::font::Font> font;
  // Read again at every use: the language can change while the view lives.
  std::function<std::string()> locale;
  // A filled convex polygon (a triangle fan) in framebuffer pixels, alpha
  // blended, no depth test.
  std::function<void(rastel::Framebuffer&, std::span<const geom::Vec2<float>>, color::Color<float>)> fill;
};

// Compiles an embedded program; a failure ends the program.
rastel::Program compile_program(const Services& services, std::string_view source, std::string_view what);

}  // namespace rovanta_schematic_renderer
