/*
 * Binds a texture to the next free texture unit and points a sampler uniform at that unit.
 */
#include "rastel/uniform.hpp"

namespace rastel::uniform {

void UniformValue<texture::Texture2d>::apply(const GL& gl, const UniformInfo& info,
                                            const texture::Texture2d& texture, TextureUnits& units) {
  const GLuint unit = units.take();
  gl.active_texture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  gl.bind_texture(GL_TEXTURE_2D, texture.handle());
  // The uniform takes the unit index, for example 2, not GL_TEXTURE2.
  gl.uniform_1i(detail::location(info), static_cast<GLint>(unit));
}

}  // namespace rastel::uniform
