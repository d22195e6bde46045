#pragma once
// The corners of an indexed draw: each index picks a record of the draw's
// per-vertex data, so a mesh whose triangles share corners stores, and the
// driver shades, each distinct corner once. Built once and never changed.
// Move-only; main (GL) thread only.
#include "rastel/context.hpp"
#include "rastel/vertex/buffer.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rastel::vertex::buffer {

class IndexBuffer {
 public:
  // Uploads the indices as a static element array buffer.
  IndexBuffer(SharedContext context, const std::vector<std::uint16_t>& indices);

  std::size_t size() const { return size_; }
  // The number of per-vertex records a draw needs: the largest index plus
  // one, 0 without indices.
  std::size_t vertices_needed() const { return vertices_needed_; }

  // BindBuffer(GL_ELEMENT_ARRAY_BUFFER); the bound vertex array keeps it.
  void bind() const { buffer_.bind(); }

  const RawBuffer& raw() const { return buffer_; }

 private:
  RawBuffer buffer_;
  std::size_t size_;
  std::size_t vertices_needed_;
};

}  // namespace rastel::vertex::buffer

namespace rastel {
using vertex::buffer::IndexBuffer;
}  // namespace rastel
