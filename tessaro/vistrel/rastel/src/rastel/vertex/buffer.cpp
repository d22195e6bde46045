/*
 * Implements the GL side of RawBuffer. The constructor creates the buffer object. A move hands the
 * handle and the allocated size to the new object and leaves the source with an empty handle and
 * size 0. The destructor deletes the handle it still holds. set_bytes either reallocates storage
 * to the vector's capacity or overwrites the front of the storage that is already there.
 */
#include "rastel/vertex/buffer.hpp"

#include <utility>

namespace rastel::vertex {

namespace attribute {
// Float is the only enumerator, so every value gives the same text.
std::string debug_string(AttributeType) { return "Float"; }
}  // namespace attribute

namespace buffer {

RawBuffer::RawBuffer(SharedContext context, Usage usage, Target target)
    : context_(std::move(context)), usage_(usage), target_(target) {
  const auto handle = context_->raw().create_buffer();
  if (!handle) rastel::detail::internal_error("the GL driver returned no buffer object");
  handle_ = *handle;
}

RawBuffer::RawBuffer(RawBuffer&& other) noexcept
    : context_(std::move(other.context_)),
      size_(std::exchange(other.size_, 0)),
      handle_(std::exchange(other.handle_, {})),
      usage_(other.usage_),
      target_(other.target_) {}

RawBuffer& RawBuffer::operator=(RawBuffer&& other) noexcept {
  if (this != &other) {
    // Moving the current contents into a local means the old buffer is deleted when this block
    // ends, after the fields have taken over other's.
    RawBuffer old(std::move(*this));
    context_ = std::move(other.context_);
    size_ = std::exchange(other.size_, 0);
    handle_ = std::exchange(other.handle_, {});
    usage_ = other.usage_;
    target_ = other.target_;
  }
  return *this;
}

RawBuffer::~RawBuffer() {
  // Moved-from objects had their handle exchanged for an empty one above, and this check keeps
  // them from deleting anything.
  if (context_ && handle_.name != 0) context_->raw().delete_buffer(handle_);
}

void RawBuffer::bind() const { context_->raw().bind_buffer(static_cast<GLenum>(target_), handle_); }

void RawBuffer::set_bytes(const void* data, std::size_t length_bytes, std::size_t capacity_bytes) const {
  bind();
  const auto& gl = context_->raw();
  // Example: with 48 bytes allocated, 36 bytes of a 48-byte capacity take the sub-data path, while
  // a vector grown to a 96-byte capacity reallocates all 96 bytes.
  if (size_ >= capacity_bytes) {
    gl.buffer_sub_data_bytes(static_cast<GLenum>(target_), 0, length_bytes, data);
  } else {
    // Storage for the whole capacity: later growth within it costs only a
    // sub-data upload. The bytes past the length are the vector's spare storage.
    size_ = capacity_bytes;
    gl.buffer_data_bytes(static_cast<GLenum>(target_), capacity_bytes, data, static_cast<GLenum>(usage_));
  }
}

}  // namespace buffer
}  // namespace rastel::vertex
