#include "abstract_renderer/ui/button.hpp"

namespace rovanta_abstract_renderer::ui {

// Image rows are stored top row first, hence the flipped v.
const std::string_view button::program_source =
    "varying vec2 v_vt;\n"
    "#ifdef VERTEX_SHADER\n"
    "attribute vec2 a_pos;\n"
    "uniform ivec2 u_framebuffer_size;\n"
    "uniform vec2 u_bottom_left;\n"
    "uniform vec2 u_top_right;\n"
    "void main() {\n"
    "    v_vt = vec2(a_pos.x, 1.0 - a_pos.y);\n"
    "    vec2 pos = a_pos * (u_top_right - u_bottom_left) + u_bottom_left;\n"
    "    gl_Position = vec4(pos / vec2(u_framebuffer_size) * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT_SHADER\n"
    "uniform vec4 u_color;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(u_texture, v_vt) * u_color;\n"
    "}\n"
    "#endif\n";

}  // namespace rovanta_abstract_renderer::ui
