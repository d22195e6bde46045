#pragma once
// Compiled shader stages and linked programs. A program reads its active
// attributes and uniforms from the driver once, right after linking; draw calls
// look them up by exact name and skip names the program lacks.
// Compile and link failures are returned values carrying the driver's log.
#include "rastel/context.hpp"

#include <expected>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rastel::program {

enum class ShaderType {
  Vertex,
  Fragment,
};
GLenum gl_shader_type(ShaderType type);
std::string debug_string(ShaderType type);

struct ShaderCompilationError {
  std::string log;
  // "Shader compilation failed:\n" followed by the log.
  std::string display() const;
};
// "ShaderCompilationError { log: \"...\" }"
std::string debug_string(const ShaderCompilationError& error);

struct ProgramLinkError {
  std::string log;
  // "Program link failed:\n" followed by the log.
  std::string display() const;
};
// "ProgramLinkError { log: \"...\" }"
std::string debug_string(const ProgramLinkError& error);

class Shader {
 public:
  static std::expected<Shader, ShaderCompilationError> create(SharedContext context, ShaderType type,
                                                              std::string_view source);

  Shader(Shader&& other) noexcept;
  Shader& operator=(Shader&& other) noexcept;
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;
  ~Shader();

  tovra::implementation::ShaderHandle handle() const { return handle_; }

 private:
  Shader(SharedContext context, tovra::implementation::ShaderHandle handle);

  SharedContext context_;
  tovra::implementation::ShaderHandle handle_;
};

struct AttributeInfo {
  GLuint location = 0;
  tovra::implementation::ActiveInfo info;
};

struct UniformInfo {
  GLint location = 0;
  tovra::implementation::ActiveInfo info;
};

namespace detail {
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
}  // namespace detail

// Keyed by the name the driver reports (an array uniform carries "[0]").
template <typename Info>
using InfoTable = std::unordered_map<std::string, Info, detail::NameHash, std::equal_to<>>;

class Program {
 public:
  // Attaches the shaders in order, links, detaches them again (the caller may
  // drop its shaders at once), then reads the attribute and uniform tables.
  static std::expected<Program, ProgramLinkError> create(SharedContext context,
                                                         std::span<const Shader* const> shaders);
  static std::expected<Program, ProgramLinkError> create(SharedContext context,
                                                         std::initializer_list<const Shader*> shaders) {
    return create(std::move(context), std::span<const Shader* const>(shaders.begin(), shaders.size()));
  }

  Program(Program&& other) noexcept;
  Program& operator=(Program&& other) noexcept;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  // UseProgram.
  void bind() const;

  const InfoTable<AttributeInfo>& attributes() const { return attributes_; }
  const InfoTable<UniformInfo>& uniforms() const { return uniforms_; }
  // Null when the program has no such (active) attribute or uniform.
  const AttributeInfo* find_attribute(std::string_view name) const;
  const UniformInfo* find_uniform(std::string_view name) const;

  tovra::implementation::ProgramHandle handle() const { return handle_; }
  const SharedContext& context() const { return context_; }

 private:
  Program(SharedContext context, tovra::implementation::ProgramHandle handle);

  SharedContext context_;
  InfoTable<AttributeInfo> attributes_;
  InfoTable<UniformInfo> uniforms_;
  tovra::implementation::ProgramHandle handle_;
};

}  // namespace rastel::program

namespace rastel {
using program::Program;
using program::ProgramLinkError;
using program::Shader;
using program::ShaderCompilationError;
using program::ShaderType;
}  // namespace rastel
