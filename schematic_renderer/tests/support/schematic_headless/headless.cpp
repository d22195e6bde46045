/*
 * Sets up headless rendering for the schematic tests on the shared EGL context. Headless builds
 * the shader library, default font and 2D drawing context once, and services() hands them out to a
 * renderer. Target joins a colour texture and a depth renderbuffer in one framebuffer, cleared on
 * construction. write_png reads that framebuffer back and writes it with the rows reversed.
 */
#include "schematic_headless/headless.hpp"

#include "abstract_renderer/draw_2d/draw_2d.hpp"
#include "rastel/draw/draw.hpp"
#include "rastel_egl_test_context/egl_context.hpp"
#include "vistrel/font/default_font.hpp"

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <cstdio>

namespace schematic_headless {

// Every caller shares the one context from rastel_egl_test_context::shared().
const rastel::SharedContext& gl() { return rastel_egl_test_context::shared().rastel_context(); }

// gl_ is declared before shaders_, so it is already set when the shader library is built from it.
Headless::Headless() : gl_(gl()), shaders_(std::make_shared<vistrel::shader_lib::ShaderLib>(gl_)) {
  const auto data = vistrel::font::default_font_data();
  // The embedded font bytes are copied into a vector for create_with, whose result holds either a
  // font or an error.
  auto font = vistrel::font::Font::create_with(gl_, *shaders_, std::vector<std::uint8_t>(data.begin(), data.end()));
  if (!font) {
    std::fprintf(stderr, "default font: %s\n", font.error().display().c_str());
    // No Headless exists without a font: on failure the error is printed and the process exits
    // with status 1.
    std::exit(1);
  }
  font_ = std::make_shared<vistrel::font::Font>(std::move(*font));
  draw_2d_ = std::make_shared<rovanta_abstract_renderer::draw_2d::Context>(gl_, *shaders_);
}

rovanta_abstract_renderer::EngineServices Headless::services() {
  // The shader library goes out as a raw pointer that shaders_ keeps alive, so the Headless must
  // outlive whatever uses these services; the last two services are null.
  return {gl_, shaders_.get(), font_, draw_2d_, nullptr, nullptr};
}

const rovanta_abstract_renderer::ui::texts::Texts& Headless::texts() const {
  // Reads locale when called, so a locale set after construction, as the snapshot does, still
  // takes effect.
  return rovanta_abstract_renderer::ui::texts::for_locale(locale);
}

Target::Target(const rastel::SharedContext& gl, std::uint64_t width, std::uint64_t height)
    : texture_(rastel::Texture2d::new_uninitialized(gl, {width, height})),
      depth_(rastel::Renderbuffer::new_depth(gl, {width, height})),
      framebuffer_(gl, &texture_, &depth_) {
  // Starts from the viewer's background and a depth of 1 rather than the texture's uninitialised
  // contents.
  clear();
}

void Target::clear(color::Color<float> colour) { rastel::draw::clear(framebuffer_, colour, 1.0f); }

bool write_png(const rastel::FramebufferRead& framebuffer, const std::string& path) {
  const rastel::framebuffer::ColorData data = framebuffer.read_color();
  const int w = static_cast<int>(data.width);
  const int h = static_cast<int>(data.height);
  // GL rows run bottom up; an image file's run top down.
  std::vector<std::uint8_t> flipped(data.bytes.size());
  // Four bytes per RGBA pixel. At 1280 by 720 a row is 5120 bytes, and GL row 0 becomes file row
  // 719.
  const std::size_t row = data.width * 4;
  for (std::size_t y = 0; y < data.height; ++y) {
    std::copy_n(data.bytes.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>((data.height - 1 - y) * row));
  }
  // The stride is w * 4; stbi_write_png returns 0 on failure.
  return stbi_write_png(path.c_str(), w, h, 4, flipped.data(), w * 4) != 0;
}

}  // namespace schematic_headless
