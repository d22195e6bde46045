#include "rastel/uniform.hpp"

namespace rastel::uniform {

void UniformValue<texture::Texture2d>::apply(const GL& gl, const UniformInfo& info,
                                            const texture::Texture2d& texture) {
  const std::size_t unit = UNIFORM_TEXTURE_COUNT;
  gl.active_texture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  gl.bind_texture(GL_TEXTURE_2D, texture.handle());
  gl.uniform_1i(detail::location(info), static_cast<GLint>(unit));
  UNIFORM_TEXTURE_COUNT = unit + 1;
}

}  // namespace rastel::uniform
