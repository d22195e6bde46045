#pragma once
// The raw GL context: one method per GL entry point the engine uses. Each
// converts its arguments to GL types, calls through the entry-point table and
// converts the answer back. No state, no caching, no error checks of its own:
// everything above (the rastel wrapper) calls GL only through this object.
#include "tovra/functions.hpp"
#include "tovra/gl.hpp"
#include "tovra/handles.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tovra::implementation {

namespace uniform_attribute {
// One active attribute or uniform as the driver describes it.
struct ActiveInfo {
  std::string name;
  GLint size = 0;  // array size, 1 for a non-array
  GLenum typ = 0;  // GL type enum
  bool operator==(const ActiveInfo&) const = default;
};
// "ActiveInfo { name: \"a_pos\", size: 1, typ: 35664 }"
std::string debug_string(const ActiveInfo& info);
}  // namespace uniform_attribute

using uniform_attribute::ActiveInfo;

class Context {
 public:
  // Fills the entry-point table by name. Must run on the thread where the GL
  // context is current, after it was made current. An entry point the context
  // does not offer stops the program on its first call.
  static Context load(const Loader& loader);

  // A context over an already filled table (tests that drive the table directly).
  explicit Context(std::shared_ptr<const Functions> functions);

  const Functions& functions() const { return *functions_; }

  // buffers
  std::optional<BufferHandle> create_buffer() const;
  void bind_buffer(GLenum target, const BufferHandle& buffer) const;
  void delete_buffer(const BufferHandle& buffer) const;
  template <typename T>
  void buffer_data(GLenum target, std::span<const T> data, GLenum usage) const {
    buffer_data_bytes(target, data.size_bytes(), data.data(), usage);
  }
  template <typename T>
  void buffer_sub_data(GLenum target, std::intptr_t offset, std::span<const T> data) const {
    buffer_sub_data_bytes(target, offset, data.size_bytes(), data.data());
  }
  void buffer_data_bytes(GLenum target, std::size_t size, const void* data, GLenum usage) const;
  void buffer_sub_data_bytes(GLenum target, std::intptr_t offset, std::size_t size,
                             const void* data) const;

  // drawing
  void clear(GLbitfield mask) const;
  void draw_arrays(GLenum mode, GLint first, GLsizei count) const;
  void draw_arrays_instanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) const;
  // `offset` is a byte offset into the bound element array buffer.
  void draw_elements(GLenum mode, GLsizei count, GLenum type, std::size_t offset) const;
  void draw_elements_instanced(GLenum mode, GLsizei count, GLenum type, std::size_t offset,
                               GLsizei instances) const;

  // framebuffers; an absent handle is GL name 0 (the window's framebuffer, or detach)
  std::optional<FramebufferHandle> create_framebuffer() const;
  void bind_framebuffer(GLenum target, const std::optional<FramebufferHandle>& framebuffer) const;
  GLenum check_framebuffer_status(GLenum target) const;
  void delete_framebuffer(const FramebufferHandle& framebuffer) const;
  void framebuffer_renderbuffer(GLenum target, GLenum attachment, GLenum renderbuffer_target,
                                const std::optional<RenderbufferHandle>& renderbuffer) const;
  void framebuffer_texture_2d(GLenum target, GLenum attachment, GLenum texture_target,
                              const std::optional<TextureHandle>& texture, GLint level) const;
  void read_pixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   std::span<std::uint8_t> destination) const;

  // programs and shaders
  std::optional<ProgramHandle> create_program() const;
  std::optional<ShaderHandle> create_shader(GLenum type) const;
  void attach_shader(const ProgramHandle& program, const ShaderHandle& shader) const;
  void detach_shader(const ProgramHandle& program, const ShaderHandle& shader) const;
  // The text goes with its explicit length: no terminating NUL needed.
  void shader_source(const ShaderHandle& shader, std::string_view source) const;
  void compile_shader(const ShaderHandle& shader) const;
  void link_program(const ProgramHandle& program) const;
  void use_program(const ProgramHandle& program) const;
  void delete_program(const ProgramHandle& program) const;
  void delete_shader(const ShaderHandle& shader) const;
  bool get_shader_parameter_bool(const ShaderHandle& shader, GLenum parameter) const;
  GLint get_shader_parameter_int(const ShaderHandle& shader, GLenum parameter) const;
  bool get_program_parameter_bool(const ProgramHandle& program, GLenum parameter) const;
  GLint get_program_parameter_int(const ProgramHandle& program, GLenum parameter) const;
  // The whole log as GL reports it, including the NUL that GL counts in its
  // length; bytes that are not UTF-8 are replaced by U+FFFD.
  std::string get_shader_info_log(const ShaderHandle& shader) const;
  std::string get_program_info_log(const ProgramHandle& program) const;

  // renderbuffers
  std::optional<RenderbufferHandle> create_renderbuffer() const;
  void bind_renderbuffer(GLenum target, const RenderbufferHandle& renderbuffer) const;
  void delete_renderbuffer(const RenderbufferHandle& renderbuffer) const;
  void renderbuffer_storage(GLenum target, GLenum internal_format, GLsizei width,
                            GLsizei height) const;

  // state
  void enable(GLenum capability) const;
  void disable(GLenum capability) const;
  void blend_func(GLenum source, GLenum destination) const;
  void clear_color(float r, float g, float b, float a) const;
  void clear_depth(float depth) const;  // widened to the double GL takes
  void color_mask(bool r, bool g, bool b, bool a) const;
  void cull_face(GLenum face) const;
  void depth_func(GLenum func) const;
  void depth_mask(bool flag) const;
  void line_width(float width) const;
  GLenum get_error() const;
  // Bytes that are not UTF-8 are replaced by U+FFFD.
  std::string get_version_string() const;
  // glGetFloatv of a parameter that answers two values, such as a range.
  std::array<float, 2> get_float_pair(GLenum parameter) const;

  // textures
  std::optional<TextureHandle> create_texture() const;
  void delete_texture(const TextureHandle& texture) const;
  void active_texture(GLenum unit) const;  // the caller adds the unit number to GL_TEXTURE0
  void bind_texture(GLenum target, const TextureHandle& texture) const;
  void tex_parameteri(GLenum target, GLenum parameter, GLint value) const;
  void generate_mipmap(GLenum target) const;
  void tex_image_2d(GLenum target, GLint level, GLint internal_format, GLsizei width,
                    GLsizei height, GLint border, GLenum format, GLenum type,
                    std::optional<std::span<const std::uint8_t>> pixels) const;
  void tex_sub_image_2d(GLenum target, GLint level, GLint x, GLint y, GLsizei width,
                        GLsizei height, GLenum format, GLenum type,
                        std::span<const std::uint8_t> pixels) const;

  // uniforms and attributes
  ActiveInfo get_active_attrib(const ProgramHandle& program, GLuint index) const;
  ActiveInfo get_active_uniform(const ProgramHandle& program, GLuint index) const;
  // -1 when the program has no such attribute.
  GLint get_attrib_location(const ProgramHandle& program, std::string_view name) const;
  // Absent when the program has no such uniform.
  std::optional<UniformLocation> get_uniform_location(const ProgramHandle& program,
                                                      std::string_view name) const;
  void enable_vertex_attrib_array(GLuint location) const;
  void disable_vertex_attrib_array(GLuint location) const;
  // `offset` is a byte offset into the bound array buffer.
  void vertex_attrib_pointer(GLuint location, GLint components, GLenum type, bool normalized,
                             GLsizei stride, std::size_t offset) const;
  void vertex_attrib_divisor(GLuint location, GLuint divisor) const;
  void uniform_1i(const UniformLocation& location, GLint x) const;
  void uniform_2i(const UniformLocation& location, GLint x, GLint y) const;
  void uniform_3i(const UniformLocation& location, GLint x, GLint y, GLint z) const;
  void uniform_4i(const UniformLocation& location, GLint x, GLint y, GLint z, GLint w) const;
  void uniform_1f(const UniformLocation& location, float x) const;
  void uniform_2f(const UniformLocation& location, float x, float y) const;
  void uniform_3f(const UniformLocation& location, float x, float y, float z) const;
  void uniform_4f(const UniformLocation& location, float x, float y, float z, float w) const;
  void uniform_matrix4fv(const UniformLocation& location, GLsizei count, bool transpose,
                         const float* values) const;

  // vertex arrays
  std::optional<VertexArrayHandle> create_vertex_array() const;
  void bind_vertex_array(const VertexArrayHandle& array) const;
  void delete_vertex_array(const VertexArrayHandle& array) const;

  // view
  void viewport(GLint x, GLint y, GLsizei width, GLsizei height) const;

 private:
  std::shared_ptr<const Functions> functions_;
};

}  // namespace tovra::implementation
