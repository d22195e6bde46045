/*
 * Builds the 2D drawing context from one shader program and one dynamic vertex buffer. The program
 * maps pixel positions to clip space and multiplies each vertex colour by a uniform colour. The
 * header's draw templates refill the buffer, then call submit, which issues one alpha-blended draw
 * with the colour and framebuffer size as uniforms.
 */
#include "abstract_renderer/draw_2d/draw_2d.hpp"

#include "abstract_renderer/compile_or_stop.hpp"

#include "logging/fatal.hpp"
#include "vistrel/context.hpp"

namespace rovanta_abstract_renderer::draw_2d {

// GLSL 1.00: an ivec2 uniform must be converted before dividing a vec2 by it.
const std::string_view program_source =
    "varying vec4 v_color;\n"
    "\n"
    "#ifdef VERTEX_SHADER\n"
    "attribute vec2 a_pos;\n"
    "attribute vec4 a_color;\n"
    "uniform ivec2 u_framebuffer_size;\n"
    "void main() {\n"
    "    v_color = a_color;\n"
    "    gl_Position = vec4(a_pos / vec2(u_framebuffer_size) * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n"
    "#endif\n"
    "\n"
    "#ifdef FRAGMENT_SHADER\n"
    "uniform vec4 u_color;\n"
    "void main() {\n"
    "    gl_FragColor = v_color * u_color;\n"
    "}\n"
    "#endif\n";

namespace {

rastel::Program compile(const vistrel::shader_lib::ShaderLib& shaders) {
  return compile_or_stop(shaders, program_source, "2D drawing");
}

}  // namespace

// context_ is declared before program_ and buffer_, so it is already set when their initialisers
// read it.
Context::Context(std::shared_ptr<vistrel::context::Context> context)
    : context_(std::move(context)),
      program_(compile(context_->shader_lib())),
      buffer_(rastel::VertexBuffer<Vertex>::new_dynamic(context_->rastel_context(), {})) {}

Context::Context(const rastel::SharedContext& gl, const vistrel::shader_lib::ShaderLib& shaders)
    : program_(compile(shaders)), buffer_(rastel::VertexBuffer<Vertex>::new_dynamic(gl, {})) {}

void Context::submit(rastel::Framebuffer& framebuffer, color::Color<float> color, rastel::draw::DrawMode mode) {
  rastel::draw::DrawParameters parameters;
  parameters.blend_mode = rastel::draw::BlendMode::Alpha;
  // u_framebuffer_size comes from the target, so a point (400, 300) on an 800×600 framebuffer
  // lands at clip (0, 0), its centre.
  rastel::draw::draw(framebuffer, program_, mode, buffer_,
                     std::make_tuple(rastel::uniform::uniform("u_color", color),
                                     rastel::uniform::uniform("u_framebuffer_size", framebuffer.get_size())),
                     parameters);
}

}  // namespace rovanta_abstract_renderer::draw_2d
