/*
 * Draws a turning square without assets. A static buffer of four corners from -1 to 1 is drawn as
 * a triangle fan, which the vertex stage rotates by an angle grown from elapsed time. update
 * accumulates time, and draw clears to opaque black before drawing. The program is compiled during
 * construction, and a failure stops the program.
 */
#include "vistrel/loading_screen/default_screen.hpp"

#include "vistrel/context.hpp"

#include "logging/fatal.hpp"
#include "rastel/draw/draw.hpp"

namespace vistrel::loading_screen::default_screen {

// The angle grows by 3 radians per second, and dividing by 20 gives a half side of 0.05 in clip
// units. x is scaled by height over width to keep the square square: 800x600 scales it by 0.75.
const std::string_view program_source =
    "varying vec2 v_pos;\n"
    "\n"
    "#ifdef VERTEX_SHADER\n"
    "attribute vec2 a_pos;\n"
    "uniform ivec2 u_framebuffer_size;\n"
    "uniform float u_time;\n"
    "void main() {\n"
    "    v_pos = a_pos;\n"
    "    float angle = 3.0 * u_time;\n"
    "    float cs = cos(angle);\n"
    "    float sn = sin(angle);\n"
    "    vec2 pos = mat2(cs, sn, -sn, cs) * a_pos / 20.0;\n"
    "    gl_Position = vec4(pos.x * float(u_framebuffer_size.y) / float(u_framebuffer_size.x), pos.y, 0.0, 1.0);\n"
    "}\n"
    "#endif\n"
    "\n"
    "#ifdef FRAGMENT_SHADER\n"
    "void main() {\n"
    "    gl_FragColor = vec4(1.0, 1.0, 1.0, 1.0);\n"
    "}\n"
    "#endif";

namespace {

// Returns the compiled program or stops the program.
rastel::Program compile(const shader_lib::ShaderLib& shaders) {
  auto program = shaders.compile(program_source);
  if (!program) logging::fatal("Failed to compile the loading screen program", program.error().display());
  return std::move(*program);
}

}  // namespace

DefaultLoadingScreen::DefaultLoadingScreen(context::Context& context)
    : DefaultLoadingScreen(context.rastel_context(), context.shader_lib()) {}

// The corners are listed around the square, so the triangle fan forms two triangles that cover it.
DefaultLoadingScreen::DefaultLoadingScreen(const rastel::SharedContext& context, const shader_lib::ShaderLib& shaders)
    : program_(compile(shaders)),
      vertices_(rastel::VertexBuffer<Vertex>::new_static(context,
                                                         {{{-1.0f, -1.0f}}, {{-1.0f, 1.0f}}, {{1.0f, 1.0f}}, {{1.0f, -1.0f}}})) {}

void DefaultLoadingScreen::draw(rastel::Framebuffer& framebuffer) {
  // Clears every frame, so earlier positions of the square are not left behind.
  rastel::draw::clear(framebuffer, color::Color<float>{0.0f, 0.0f, 0.0f, 1.0f}, std::nullopt);
  // Time goes in as a float. Default parameters apply, since the fragment colour is opaque.
  rastel::draw::draw(framebuffer, program_, rastel::draw::DrawMode::triangle_fan(), vertices_,
                     std::make_tuple(rastel::uniform::uniform("u_time", static_cast<float>(time_)),
                                     rastel::uniform::uniform("u_framebuffer_size", framebuffer.get_size())),
                     rastel::draw::DrawParameters{});
}

}  // namespace vistrel::loading_screen::default_screen
