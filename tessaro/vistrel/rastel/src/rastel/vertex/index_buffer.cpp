/*
 * Uploads the indices once and records their count and the number of per-vertex records they
 * reach.
 */
#include "rastel/vertex/index_buffer.hpp"

#include <algorithm>

namespace rastel::vertex::buffer {

IndexBuffer::IndexBuffer(SharedContext context, const std::vector<std::uint16_t>& indices)
    : buffer_(std::move(context), Usage::Static, Target::ElementArray),
      size_(indices.size()),
      vertices_needed_(indices.empty() ? 0 : std::size_t{*std::ranges::max_element(indices)} + 1) {
  buffer_.set_data(indices);
}

}  // namespace rastel::vertex::buffer
