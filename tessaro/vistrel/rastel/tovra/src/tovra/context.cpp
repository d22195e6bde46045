/*
 * Wraps a loaded table of OpenGL entry points in Context methods that take typed handles,
 * optionals and spans instead of raw names and pointers. Each call goes through TOVRA_GL, which
 * stops the program if the entry point is missing. Create methods turn GL name 0 into an empty
 * optional; an empty optional handle becomes name 0 on bind or attach. Text crossing the interface
 * is checked. Names passed in must hold no NUL, logs and the version string come back as valid
 * UTF-8, and an active variable name that is not valid UTF-8 stops the program. The function
 * table, shared through a const shared pointer, is the only state.
 */
#include "tovra/context.hpp"

#include "logging/debug_text.hpp"
#include "logging/fatal.hpp"
#include "utf8/utf8.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace tovra::implementation {

namespace {

// The entry point `name` of the table, stopping the program when the context
// did not offer it.
#define TOVRA_GL(name) (functions_->name ? functions_->name : not_loaded<decltype(functions_->name)>(#name))

// Has the same type as the missing entry point, so the ternary in TOVRA_GL type-checks; it never
// returns because logging::fatal stops the program.
template <typename F>
[[noreturn]] F not_loaded(const char* name) {
  logging::fatal("gl function was not loaded", name);
}

// Maps a bool to the GL boolean constants that GL entry points expect.
GLboolean gl_boolean(bool value) { return value ? GL_TRUE : GL_FALSE; }

// A copy of `name` with a terminating NUL for the C interface.
std::string c_name(std::string_view name) {
  // GL reads the name as a C string, so an embedded NUL would silently cut it short; such a name
  // stops the program instead.
  if (name.find('\0') != std::string_view::npos) {
    logging::fatal("Internal error",
                   fmt::format("GL name contains a NUL byte: {}", logging::debug_quoted(name)));
  }
  // The copy gives callers a c_str() with the terminating NUL.
  return std::string(name);
}

}  // namespace

namespace uniform_attribute {
// The doubled braces are fmt escapes for literal braces in the output.
std::string debug_string(const ActiveInfo& info) {
  return fmt::format("ActiveInfo {{ name: {}, size: {}, typ: {} }}", logging::debug_quoted(info.name),
                     info.size, info.typ);
}
}  // namespace uniform_attribute

// Entry points are resolved once through the loader and stored in a const table held by a shared
// pointer.
Context Context::load(const Loader& loader) {
  return Context(std::make_shared<const Functions>(load_functions(loader)));
}

Context::Context(std::shared_ptr<const Functions> functions) : functions_(std::move(functions)) {}

// buffers

std::optional<BufferHandle> Context::create_buffer() const {
  GLuint name = 0;
  TOVRA_GL(glGenBuffers)(1, &name);
  // GL never hands out name 0 for a real object, so 0 here means nothing was created.
  if (name == 0) return std::nullopt;
  return BufferHandle{name};
}
void Context::bind_buffer(GLenum target, const BufferHandle& buffer) const {
  TOVRA_GL(glBindBuffer)(target, buffer.name);
}
void Context::delete_buffer(const BufferHandle& buffer) const {
  TOVRA_GL(glDeleteBuffers)(1, &buffer.name);
}
void Context::buffer_data_bytes(GLenum target, std::size_t size, const void* data,
                                GLenum usage) const {
  // The byte count is converted to GL's signed size type.
  TOVRA_GL(glBufferData)(target, static_cast<GLsizeiptr>(size), data, usage);
}
void Context::buffer_sub_data_bytes(GLenum target, std::intptr_t offset, std::size_t size,
                                    const void* data) const {
  TOVRA_GL(glBufferSubData)(target, offset, static_cast<GLsizeiptr>(size), data);
}

// drawing

void Context::clear(GLbitfield mask) const { TOVRA_GL(glClear)(mask); }
void Context::draw_arrays(GLenum mode, GLint first, GLsizei count) const {
  TOVRA_GL(glDrawArrays)(mode, first, count);
}
void Context::draw_arrays_instanced(GLenum mode, GLint first, GLsizei count,
                                    GLsizei instances) const {
  TOVRA_GL(glDrawArraysInstanced)(mode, first, count, instances);
}
void Context::draw_elements(GLenum mode, GLsizei count, GLenum type, std::size_t offset) const {
  // With an element buffer bound, GL reads this pointer argument as a byte offset into that
  // buffer, so the offset is passed in pointer form.
  TOVRA_GL(glDrawElements)(mode, count, type, reinterpret_cast<const void*>(offset));
}
void Context::draw_elements_instanced(GLenum mode, GLsizei count, GLenum type, std::size_t offset,
                                      GLsizei instances) const {
  TOVRA_GL(glDrawElementsInstanced)(mode, count, type, reinterpret_cast<const void*>(offset),
                                    instances);
}

// framebuffers

std::optional<FramebufferHandle> Context::create_framebuffer() const {
  GLuint name = 0;
  TOVRA_GL(glGenFramebuffers)(1, &name);
  if (name == 0) return std::nullopt;
  return FramebufferHandle{name};
}
void Context::bind_framebuffer(GLenum target,
                               const std::optional<FramebufferHandle>& framebuffer) const {
  // An empty optional binds name 0, the default framebuffer.
  TOVRA_GL(glBindFramebuffer)(target, framebuffer ? framebuffer->name : 0);
}
GLenum Context::check_framebuffer_status(GLenum target) const {
  return TOVRA_GL(glCheckFramebufferStatus)(target);
}
void Context::delete_framebuffer(const FramebufferHandle& framebuffer) const {
  TOVRA_GL(glDeleteFramebuffers)(1, &framebuffer.name);
}
void Context::framebuffer_renderbuffer(GLenum target, GLenum attachment, GLenum renderbuffer_target,
                                       const std::optional<RenderbufferHandle>& renderbuffer) const {
  // An empty renderbuffer passes name 0, which detaches that attachment point.
  TOVRA_GL(glFramebufferRenderbuffer)(target, attachment, renderbuffer_target,
                                      renderbuffer ? renderbuffer->name : 0);
}
void Context::framebuffer_texture_2d(GLenum target, GLenum attachment, GLenum texture_target,
                                     const std::optional<TextureHandle>& texture,
                                     GLint level) const {
  TOVRA_GL(glFramebufferTexture2D)(target, attachment, texture_target, texture ? texture->name : 0,
                                   level);
}
void Context::read_pixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                          GLenum type, std::span<std::uint8_t> destination) const {
  // Only the span's start is passed, so the caller must size it for width×height pixels in the
  // given format and type.
  TOVRA_GL(glReadPixels)(x, y, width, height, format, type, destination.data());
}

// programs and shaders

std::optional<ProgramHandle> Context::create_program() const {
  // glCreateProgram returns 0 on failure, which becomes an empty optional.
  const GLuint name = TOVRA_GL(glCreateProgram)();
  if (name == 0) return std::nullopt;
  return ProgramHandle{name};
}
std::optional<ShaderHandle> Context::create_shader(GLenum type) const {
  const GLuint name = TOVRA_GL(glCreateShader)(type);
  if (name == 0) return std::nullopt;
  return ShaderHandle{name};
}
void Context::attach_shader(const ProgramHandle& program, const ShaderHandle& shader) const {
  TOVRA_GL(glAttachShader)(program.name, shader.name);
}
void Context::detach_shader(const ProgramHandle& program, const ShaderHandle& shader) const {
  TOVRA_GL(glDetachShader)(program.name, shader.name);
}
void Context::shader_source(const ShaderHandle& shader, std::string_view source) const {
  // GL takes the length as a 32-bit int; a wrapped (negative) length would make
  // it read a NUL-terminated string past the end of the text.
  if (source.size() > static_cast<std::size_t>(std::numeric_limits<GLint>::max())) {
    logging::fatal("Internal error", fmt::format("shader source of {} bytes is too large for GL", source.size()));
  }
  // The explicit length lets GL read exactly the view's bytes, so the source needs no NUL
  // terminator.
  const GLchar* text = source.data();
  const GLint length = static_cast<GLint>(source.size());
  TOVRA_GL(glShaderSource)(shader.name, 1, &text, &length);
}
void Context::compile_shader(const ShaderHandle& shader) const {
  TOVRA_GL(glCompileShader)(shader.name);
}
void Context::link_program(const ProgramHandle& program) const {
  TOVRA_GL(glLinkProgram)(program.name);
}
void Context::use_program(const ProgramHandle& program) const {
  TOVRA_GL(glUseProgram)(program.name);
}
void Context::delete_program(const ProgramHandle& program) const {
  TOVRA_GL(glDeleteProgram)(program.name);
}
void Context::delete_shader(const ShaderHandle& shader) const {
  TOVRA_GL(glDeleteShader)(shader.name);
}
bool Context::get_shader_parameter_bool(const ShaderHandle& shader, GLenum parameter) const {
  // Only the low byte of the queried integer is tested; any nonzero low byte reads as true.
  return (get_shader_parameter_int(shader, parameter) & 0xFF) != 0;
}
GLint Context::get_shader_parameter_int(const ShaderHandle& shader, GLenum parameter) const {
  // Starting at 0 means a query that writes nothing reads as 0.
  GLint value = 0;
  TOVRA_GL(glGetShaderiv)(shader.name, parameter, &value);
  return value;
}
bool Context::get_program_parameter_bool(const ProgramHandle& program, GLenum parameter) const {
  return (get_program_parameter_int(program, parameter) & 0xFF) != 0;
}
GLint Context::get_program_parameter_int(const ProgramHandle& program, GLenum parameter) const {
  GLint value = 0;
  TOVRA_GL(glGetProgramiv)(program.name, parameter, &value);
  return value;
}
std::string Context::get_shader_info_log(const ShaderHandle& shader) const {
  // The reported length counts GL's terminating NUL, so a length of 0 or less means there is no
  // log.
  const GLint length = get_shader_parameter_int(shader, GL_INFO_LOG_LENGTH);
  if (length <= 0) return {};
  // The buffer is exactly the reported length, so the NUL that GL writes stays at the end of the
  // returned text.
  std::string log(static_cast<std::size_t>(length), '\0');
  TOVRA_GL(glGetShaderInfoLog)(shader.name, length, nullptr, log.data());
  // Driver text is not guaranteed to be UTF-8, so it is made valid before it is returned.
  return utf8::to_valid(log);
}
std::string Context::get_program_info_log(const ProgramHandle& program) const {
  const GLint length = get_program_parameter_int(program, GL_INFO_LOG_LENGTH);
  if (length <= 0) return {};
  // Same steps as the shader log: size by GL_INFO_LOG_LENGTH, read, then make valid UTF-8.
  std::string log(static_cast<std::size_t>(length), '\0');
  TOVRA_GL(glGetProgramInfoLog)(program.name, length, nullptr, log.data());
  return utf8::to_valid(log);
}

// renderbuffers

std::optional<RenderbufferHandle> Context::create_renderbuffer() const {
  GLuint name = 0;
  TOVRA_GL(glGenRenderbuffers)(1, &name);
  if (name == 0) return std::nullopt;
  return RenderbufferHandle{name};
}
void Context::bind_renderbuffer(GLenum target, const RenderbufferHandle& renderbuffer) const {
  TOVRA_GL(glBindRenderbuffer)(target, renderbuffer.name);
}
void Context::delete_renderbuffer(const RenderbufferHandle& renderbuffer) const {
  TOVRA_GL(glDeleteRenderbuffers)(1, &renderbuffer.name);
}
void Context::renderbuffer_storage(GLenum target, GLenum internal_format, GLsizei width,
                                   GLsizei height) const {
  TOVRA_GL(glRenderbufferStorage)(target, internal_format, width, height);
}

// state

void Context::enable(GLenum capability) const { TOVRA_GL(glEnable)(capability); }
void Context::disable(GLenum capability) const { TOVRA_GL(glDisable)(capability); }
void Context::blend_func(GLenum source, GLenum destination) const {
  TOVRA_GL(glBlendFunc)(source, destination);
}
void Context::clear_color(float r, float g, float b, float a) const {
  TOVRA_GL(glClearColor)(r, g, b, a);
}
void Context::clear_depth(float depth) const {
  // glClearDepth takes a double, so the float is widened.
  TOVRA_GL(glClearDepth)(static_cast<GLdouble>(depth));
}
void Context::color_mask(bool r, bool g, bool b, bool a) const {
  TOVRA_GL(glColorMask)(gl_boolean(r), gl_boolean(g), gl_boolean(b), gl_boolean(a));
}
void Context::cull_face(GLenum face) const { TOVRA_GL(glCullFace)(face); }
void Context::depth_func(GLenum func) const { TOVRA_GL(glDepthFunc)(func); }
void Context::depth_mask(bool flag) const { TOVRA_GL(glDepthMask)(gl_boolean(flag)); }
void Context::line_width(float width) const { TOVRA_GL(glLineWidth)(width); }
GLenum Context::get_error() const { return TOVRA_GL(glGetError)(); }
std::string Context::get_version_string() const {
  const GLubyte* text = TOVRA_GL(glGetString)(GL_VERSION);
  // A null result, which GL gives on error, becomes an empty string.
  if (text == nullptr) return {};
  return utf8::to_valid(reinterpret_cast<const char*>(text));
}

std::array<float, 2> Context::get_float_pair(GLenum parameter) const {
  // Zero-initialised so any value GL does not write reads as 0.
  std::array<float, 2> values{};
  TOVRA_GL(glGetFloatv)(parameter, values.data());
  return values;
}

// textures

std::optional<TextureHandle> Context::create_texture() const {
  GLuint name = 0;
  TOVRA_GL(glGenTextures)(1, &name);
  if (name == 0) return std::nullopt;
  return TextureHandle{name};
}
void Context::delete_texture(const TextureHandle& texture) const {
  TOVRA_GL(glDeleteTextures)(1, &texture.name);
}
void Context::active_texture(GLenum unit) const { TOVRA_GL(glActiveTexture)(unit); }
void Context::bind_texture(GLenum target, const TextureHandle& texture) const {
  TOVRA_GL(glBindTexture)(target, texture.name);
}
void Context::tex_parameteri(GLenum target, GLenum parameter, GLint value) const {
  TOVRA_GL(glTexParameteri)(target, parameter, value);
}
void Context::generate_mipmap(GLenum target) const { TOVRA_GL(glGenerateMipmap)(target); }
void Context::tex_image_2d(GLenum target, GLint level, GLint internal_format, GLsizei width,
                           GLsizei height, GLint border, GLenum format, GLenum type,
                           std::optional<std::span<const std::uint8_t>> pixels) const {
  // A null pixel pointer makes GL allocate the storage without filling it; this is how textures
  // without data get their storage.
  TOVRA_GL(glTexImage2D)(target, level, internal_format, width, height, border, format, type,
                         pixels ? pixels->data() : nullptr);
}
void Context::tex_sub_image_2d(GLenum target, GLint level, GLint x, GLint y, GLsizei width,
                               GLsizei height, GLenum format, GLenum type,
                               std::span<const std::uint8_t> pixels) const {
  TOVRA_GL(glTexSubImage2D)(target, level, x, y, width, height, format, type, pixels.data());
}

// uniforms and attributes

namespace {
ActiveInfo active_info(std::vector<GLchar>& buffer, GLsizei written, GLint size, GLenum type) {
  // Defaults to the whole buffer when the written count is negative or not below the buffer size.
  std::size_t length = buffer.size();
  if (written >= 0 && static_cast<std::size_t>(written) < buffer.size()) {
    length = static_cast<std::size_t>(written);
  }
  const std::string_view name(buffer.data(), length);
  // Names are stored as std::string and used as lookup keys, so invalid UTF-8 stops the program
  // rather than being repaired.
  if (!utf8::is_valid(name)) {
    logging::fatal("Internal error", "an active GL variable name is not valid UTF-8");
  }
  return ActiveInfo{std::string(name), size, type};
}
}  // namespace

ActiveInfo Context::get_active_attrib(const ProgramHandle& program, GLuint index) const {
  const GLint max_length = get_program_parameter_int(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH);
  // A negative maximum length is treated as 0, so the buffer size is never negative.
  std::vector<GLchar> buffer(static_cast<std::size_t>(std::max(max_length, 0)), '\0');
  GLsizei written = 0;
  GLint size = 0;
  GLenum type = 0;
  // GL writes at most buffer.size() bytes, including the NUL; `written` excludes the NUL, so
  // active_info cuts the name before it.
  TOVRA_GL(glGetActiveAttrib)(program.name, index, static_cast<GLsizei>(buffer.size()), &written,
                              &size, &type, buffer.data());
  return active_info(buffer, written, size, type);
}
ActiveInfo Context::get_active_uniform(const ProgramHandle& program, GLuint index) const {
  const GLint max_length = get_program_parameter_int(program, GL_ACTIVE_UNIFORM_MAX_LENGTH);
  std::vector<GLchar> buffer(static_cast<std::size_t>(std::max(max_length, 0)), '\0');
  GLsizei written = 0;
  GLint size = 0;
  GLenum type = 0;
  TOVRA_GL(glGetActiveUniform)(program.name, index, static_cast<GLsizei>(buffer.size()), &written,
                               &size, &type, buffer.data());
  return active_info(buffer, written, size, type);
}
GLint Context::get_attrib_location(const ProgramHandle& program, std::string_view name) const {
  // c_name stops the program if the name holds a NUL.
  const std::string text = c_name(name);
  return TOVRA_GL(glGetAttribLocation)(program.name, text.c_str());
}
std::optional<UniformLocation> Context::get_uniform_location(const ProgramHandle& program,
                                                             std::string_view name) const {
  const std::string text = c_name(name);
  const GLint location = TOVRA_GL(glGetUniformLocation)(program.name, text.c_str());
  // GL returns -1 for a name with no location, which becomes an empty optional; the attribute
  // lookup above returns the raw value instead.
  if (location < 0) return std::nullopt;
  return UniformLocation{location};
}
void Context::enable_vertex_attrib_array(GLuint location) const {
  TOVRA_GL(glEnableVertexAttribArray)(location);
}
void Context::disable_vertex_attrib_array(GLuint location) const {
  TOVRA_GL(glDisableVertexAttribArray)(location);
}
void Context::vertex_attrib_pointer(GLuint location, GLint components, GLenum type,
                                    bool normalized, GLsizei stride, std::size_t offset) const {
  // As with draw_elements, the offset is passed in pointer form; GL reads it as a byte offset into
  // the bound array buffer.
  TOVRA_GL(glVertexAttribPointer)(location, components, type, gl_boolean(normalized), stride,
                                  reinterpret_cast<const void*>(offset));
}
void Context::vertex_attrib_divisor(GLuint location, GLuint divisor) const {
  // A divisor of 0 advances the attribute per vertex; N advances it once every N instances.
  TOVRA_GL(glVertexAttribDivisor)(location, divisor);
}
void Context::uniform_1i(const UniformLocation& l, GLint x) const {
  TOVRA_GL(glUniform1i)(l.value, x);
}
void Context::uniform_2i(const UniformLocation& l, GLint x, GLint y) const {
  TOVRA_GL(glUniform2i)(l.value, x, y);
}
void Context::uniform_3i(const UniformLocation& l, GLint x, GLint y, GLint z) const {
  TOVRA_GL(glUniform3i)(l.value, x, y, z);
}
void Context::uniform_4i(const UniformLocation& l, GLint x, GLint y, GLint z, GLint w) const {
  TOVRA_GL(glUniform4i)(l.value, x, y, z, w);
}
void Context::uniform_1f(const UniformLocation& l, float x) const {
  TOVRA_GL(glUniform1f)(l.value, x);
}
void Context::uniform_2f(const UniformLocation& l, float x, float y) const {
  TOVRA_GL(glUniform2f)(l.value, x, y);
}
void Context::uniform_3f(const UniformLocation& l, float x, float y, float z) const {
  TOVRA_GL(glUniform3f)(l.value, x, y, z);
}
void Context::uniform_4f(const UniformLocation& l, float x, float y, float z, float w) const {
  TOVRA_GL(glUniform4f)(l.value, x, y, z, w);
}
void Context::uniform_matrix4fv(const UniformLocation& l, GLsizei count, bool transpose,
                                const float* values) const {
  // count is the number of 4x4 matrices read from values, 16 floats each.
  TOVRA_GL(glUniformMatrix4fv)(l.value, count, gl_boolean(transpose), values);
}

// vertex arrays

std::optional<VertexArrayHandle> Context::create_vertex_array() const {
  GLuint name = 0;
  TOVRA_GL(glGenVertexArrays)(1, &name);
  // Name 0 again means no vertex array was created.
  if (name == 0) return std::nullopt;
  return VertexArrayHandle{name};
}
void Context::bind_vertex_array(const VertexArrayHandle& array) const {
  TOVRA_GL(glBindVertexArray)(array.name);
}
void Context::delete_vertex_array(const VertexArrayHandle& array) const {
  TOVRA_GL(glDeleteVertexArrays)(1, &array.name);
}

// view

void Context::viewport(GLint x, GLint y, GLsizei width, GLsizei height) const {
  TOVRA_GL(glViewport)(x, y, width, height);
}

}  // namespace tovra::implementation
