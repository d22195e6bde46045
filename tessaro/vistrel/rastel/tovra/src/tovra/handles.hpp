#pragma once
// Typed GL object names: a buffer name cannot be passed where a texture is
// expected. The name 0 is never a handle; absence is an empty std::optional.
#include "tovra/gl.hpp"

#include <cstdint>

namespace tovra::implementation {

template <typename Kind>
struct Handle {
  GLuint name = 0;
  constexpr bool operator==(const Handle&) const = default;
};

struct BufferKind;
struct TextureKind;
struct FramebufferKind;
struct RenderbufferKind;
struct ProgramKind;
struct ShaderKind;
struct VertexArrayKind;

using BufferHandle = Handle<BufferKind>;
using TextureHandle = Handle<TextureKind>;
using FramebufferHandle = Handle<FramebufferKind>;
using RenderbufferHandle = Handle<RenderbufferKind>;
using ProgramHandle = Handle<ProgramKind>;
using ShaderHandle = Handle<ShaderKind>;
using VertexArrayHandle = Handle<VertexArrayKind>;

// A uniform location the driver answered; always >= 0.
struct UniformLocation {
  GLint value = 0;
  constexpr bool operator==(const UniformLocation&) const = default;
};

}  // namespace tovra::implementation
