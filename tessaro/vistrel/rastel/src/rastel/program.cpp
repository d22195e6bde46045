/*
 * Compiles shader stages and links them into programs, turning driver failures into returned
 * errors that carry the info log. A shader is compiled on creation and kept only on success. A
 * program attaches the given shaders, links, detaches them, and on success fills name-keyed tables
 * of active attributes and uniforms with their locations. Each wrapper owns its GL name, and a
 * move leaves the source with an empty handle, so only the last owner deletes it.
 */
#include "rastel/program.hpp"

#include "logging/debug_text.hpp"
#include "rastel/detail/assert.hpp"

#include <utility>

namespace rastel::program {

GLenum gl_shader_type(ShaderType type) {
  // Any value other than Vertex maps to the fragment stage.
  return type == ShaderType::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
}

std::string debug_string(ShaderType type) {
  return type == ShaderType::Vertex ? "Vertex" : "Fragment";
}

std::string ShaderCompilationError::display() const { return "Shader compilation failed:\n" + log; }

std::string ProgramLinkError::display() const { return "Program link failed:\n" + log; }

std::string debug_string(const ShaderCompilationError& error) {
  return "ShaderCompilationError { log: " + logging::debug_quoted(error.log) + " }";
}

std::string debug_string(const ProgramLinkError& error) {
  return "ProgramLinkError { log: " + logging::debug_quoted(error.log) + " }";
}

// ---- Shader

Shader::Shader(SharedContext context, tovra::implementation::ShaderHandle handle)
    : context_(std::move(context)), handle_(handle) {}

std::expected<Shader, ShaderCompilationError> Shader::create(SharedContext context, ShaderType type,
                                                             std::string_view source) {
  const auto& gl = context->raw();
  const auto handle = gl.create_shader(gl_shader_type(type));
  if (!handle) rastel::detail::internal_error("the GL driver returned no shader object");
  gl.shader_source(*handle, source);
  gl.compile_shader(*handle);
  if (gl.get_shader_parameter_bool(*handle, GL_COMPILE_STATUS)) {
    return Shader(std::move(context), *handle);
  }
  // The log is read before the shader is deleted, since it belongs to that shader object.
  std::string log = gl.get_shader_info_log(*handle);
  gl.delete_shader(*handle);
  return std::unexpected(ShaderCompilationError{std::move(log)});
}

Shader::Shader(Shader&& other) noexcept
    : context_(std::move(other.context_)), handle_(std::exchange(other.handle_, {})) {}

Shader& Shader::operator=(Shader&& other) noexcept {
  if (this != &other) {
    Shader old(std::move(*this));
    context_ = std::move(other.context_);
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Shader::~Shader() {
  if (context_ && handle_.name != 0) context_->raw().delete_shader(handle_);
}

// ---- Program

Program::Program(SharedContext context, tovra::implementation::ProgramHandle handle)
    : context_(std::move(context)), handle_(handle) {}

std::expected<Program, ProgramLinkError> Program::create(SharedContext context,
                                                         std::span<const Shader* const> shaders) {
  const auto& gl = context->raw();
  const auto handle = gl.create_program();
  if (!handle) rastel::detail::internal_error("the GL driver returned no program object");
  // Wrapping the handle before linking means the early return on link failure still deletes the
  // program through the destructor.
  Program program(std::move(context), *handle);

  for (const Shader* shader : shaders) gl.attach_shader(*handle, shader->handle());
  gl.link_program(*handle);
  // Detaching does not affect the linked result; afterwards the program no longer references the
  // shader objects.
  for (const Shader* shader : shaders) gl.detach_shader(*handle, shader->handle());

  if (!gl.get_program_parameter_bool(*handle, GL_LINK_STATUS)) {
    return std::unexpected(ProgramLinkError{gl.get_program_info_log(*handle)});
  }

  // The tables are read only after a successful link, when the driver reports the active set.
  const GLint attribute_count = gl.get_program_parameter_int(*handle, GL_ACTIVE_ATTRIBUTES);
  for (GLint index = 0; index < attribute_count; ++index) {
    auto info = gl.get_active_attrib(*handle, static_cast<GLuint>(index));
    // The location comes from a lookup by name rather than from the index, which only enumerates
    // active attributes.
    const GLint location = gl.get_attrib_location(*handle, info.name);
    if (!(location >= 0)) rastel::detail::assertion_failed("location >= 0");
    // The name is copied out first because info is moved into the entry within the same call;
    // insert_or_assign lets a repeated name replace the earlier entry.
    std::string name = info.name;
    program.attributes_.insert_or_assign(std::move(name),
                                         AttributeInfo{static_cast<GLuint>(location), std::move(info)});
  }

  const GLint uniform_count = gl.get_program_parameter_int(*handle, GL_ACTIVE_UNIFORMS);
  for (GLint index = 0; index < uniform_count; ++index) {
    auto info = gl.get_active_uniform(*handle, static_cast<GLuint>(index));
    const auto location = gl.get_uniform_location(*handle, info.name);
    // Unlike attributes, a uniform without a location is reported as an internal error naming the
    // uniform.
    if (!location) rastel::detail::internal_error("an active uniform has no location: " + info.name);
    std::string name = info.name;
    program.uniforms_.insert_or_assign(std::move(name), UniformInfo{location->value, std::move(info)});
  }
  return program;
}

Program::Program(Program&& other) noexcept
    : context_(std::move(other.context_)),
      attributes_(std::move(other.attributes_)),
      uniforms_(std::move(other.uniforms_)),
      handle_(std::exchange(other.handle_, {})) {}

Program& Program::operator=(Program&& other) noexcept {
  if (this != &other) {
    // Moving self into a local releases the previous program and its tables after the new state is
    // taken.
    Program old(std::move(*this));
    context_ = std::move(other.context_);
    attributes_ = std::move(other.attributes_);
    uniforms_ = std::move(other.uniforms_);
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Program::~Program() {
  if (context_ && handle_.name != 0) context_->raw().delete_program(handle_);
}

void Program::bind() const { context_->raw().use_program(handle_); }

const AttributeInfo* Program::find_attribute(std::string_view name) const {
  // The transparent hash and equal_to<> allow lookup by string_view without building a
  // std::string.
  const auto it = attributes_.find(name);
  return it == attributes_.end() ? nullptr : &it->second;
}

const UniformInfo* Program::find_uniform(std::string_view name) const {
  const auto it = uniforms_.find(name);
  return it == uniforms_.end() ? nullptr : &it->second;
}

}  // namespace rastel::program
