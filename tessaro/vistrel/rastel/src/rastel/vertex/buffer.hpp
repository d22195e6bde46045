#pragma once
// Vertex data on the GPU. A `VertexBuffer<T>` owns a vector of records and a GL
// array buffer that mirrors it. Mutable access marks the buffer dirty; the next
// draw that uses it uploads the whole vector once. GL storage is sized to the
// vector's capacity, so lists that are cleared and refilled every frame stay on
// glBufferSubData. Move-only; main (GL) thread only.
#include "prelude/range.hpp"
#include "rastel/context.hpp"
#include "rastel/detail/assert.hpp"
#include "rastel/vertex/attribute.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rastel::vertex::buffer {

enum class Usage : GLenum {
  Static = GL_STATIC_DRAW,
  Dynamic = GL_DYNAMIC_DRAW,
};

// What a buffer holds: vertex records or the indices of an indexed draw.
enum class Target : GLenum {
  Array = GL_ARRAY_BUFFER,
  ElementArray = GL_ELEMENT_ARRAY_BUFFER,
};

// One GL buffer.
class RawBuffer {
 public:
  // The driver refusing a buffer object stops the program.
  RawBuffer(SharedContext context, Usage usage, Target target = Target::Array);
  RawBuffer(RawBuffer&& other) noexcept;
  RawBuffer& operator=(RawBuffer&& other) noexcept;
  RawBuffer(const RawBuffer&) = delete;
  RawBuffer& operator=(const RawBuffer&) = delete;
  ~RawBuffer();

  // BindBuffer of its target.
  void bind() const;

  // Binds, then uploads the records: glBufferSubData of the length when the
  // storage already covers the capacity, otherwise glBufferData of the whole
  // capacity. The storage never shrinks.
  template <typename T>
  void set_data(const std::vector<T>& data) const {
    set_bytes(data.data(), data.size() * sizeof(T), data.capacity() * sizeof(T));
  }

  // Bytes of GL storage currently allocated.
  std::uint64_t size() const { return size_; }
  Usage usage() const { return usage_; }
  Target target() const { return target_; }
  tovra::implementation::BufferHandle handle() const { return handle_; }
  const SharedContext& context() const { return context_; }

 private:
  void set_bytes(const void* data, std::size_t length_bytes, std::size_t capacity_bytes) const;

  SharedContext context_;
  mutable std::uint64_t size_ = 0;
  tovra::implementation::BufferHandle handle_;
  Usage usage_;
  Target target_;
};

template <Vertex T>
class VertexBuffer;

// Records start..end (end exclusive) of a vertex buffer. Short-lived: made per
// draw call, it borrows the buffer.
template <Vertex T>
class VertexBufferSlice {
 public:
  using Record = T;

  VertexBufferSlice(const VertexBuffer<T>& buffer, std::size_t start, std::size_t end)
      : buffer_(&buffer), start_(start), end_(end) {}

  const VertexBuffer<T>& buffer() const { return *buffer_; }
  std::size_t start() const { return start_; }
  std::size_t end() const { return end_; }
  // end - start; a range outside the buffer stops the program.
  std::size_t size() const {
    check();
    return end_ - start_;
  }
  std::span<const T> records() const {
    check();
    return std::span<const T>(buffer_->data()).subspan(start_, end_ - start_);
  }

 private:
  void check() const {
    if (start_ > end_ || end_ > buffer_->size()) {
      rastel::detail::internal_error("vertex buffer slice is outside its buffer");
    }
  }

  const VertexBuffer<T>* buffer_;
  std::size_t start_;
  std::size_t end_;
};

template <Vertex T>
class VertexBuffer {
 public:
  using Record = T;

  // Geometry built once (arena, meshes, quads, sky).
  static VertexBuffer new_static(SharedContext context, std::vector<T> data) {
    return VertexBuffer(std::move(context), Usage::Static, std::move(data));
  }
  // Data rewritten often (per-frame instance lists, 2D batches, glyph quads).
  static VertexBuffer new_dynamic(SharedContext context, std::vector<T> data) {
    return VertexBuffer(std::move(context), Usage::Dynamic, std::move(data));
  }

  VertexBuffer(VertexBuffer&&) noexcept = default;
  VertexBuffer& operator=(VertexBuffer&&) noexcept = default;

  // Read access; leaves the dirty flag alone.
  const std::vector<T>& data() const { return data_; }
  const std::vector<T>& operator*() const { return data_; }
  const std::vector<T>* operator->() const { return &data_; }
  std::size_t size() const { return data_.size(); }

  // Write access: marks the buffer dirty even when nothing is changed.
  std::vector<T>& data_mut() {
    dirty_ = true;
    return data_;
  }

  bool is_dirty() const { return dirty_; }

  // Uploads the vector when dirty, then binds the buffer.
  void bind() const {
    if (dirty_) {
      buffer_.set_data(data_);
      dirty_ = false;
    }
    buffer_.bind();
  }

  // Records of the range; a missing start is 0, a missing end the current length.
  VertexBufferSlice<T> slice(prelude::RangeArgument<std::size_t> range = {}) const {
    const auto [start, end] = range.resolve(data_.size());
    return VertexBufferSlice<T>(*this, start, end);
  }

  const RawBuffer& raw() const { return buffer_; }

 private:
  VertexBuffer(SharedContext context, Usage usage, std::vector<T> data)
      : buffer_(std::move(context), usage), data_(std::move(data)) {
    buffer_.set_data(data_);
  }

  RawBuffer buffer_;
  std::vector<T> data_;
  mutable bool dirty_ = false;
};

// Anything that turns into a slice: a buffer (all its records) or a slice.
template <Vertex T>
VertexBufferSlice<T> into_slice(const VertexBuffer<T>& buffer) {
  return buffer.slice();
}
template <Vertex T>
VertexBufferSlice<T> into_slice(const VertexBufferSlice<T>& slice) {
  return slice;
}

}  // namespace rastel::vertex::buffer

namespace rastel {
using vertex::buffer::VertexBuffer;
using vertex::buffer::VertexBufferSlice;
}  // namespace rastel
