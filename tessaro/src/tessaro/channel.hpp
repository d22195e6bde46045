#pragma once
// A one-way queue between two threads: one sending end, one receiving end.
// Receiving never blocks, and each end learns when the other is gone, so a
// thread that outlives its partner neither waits forever nor fills a queue
// nobody reads.
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <utility>

namespace tessaro::channel {

enum class ReceiveError {
  empty,         // nothing waiting now; the sender may still send
  disconnected,  // nothing waiting and the sender is gone: nothing more will come
};

namespace detail {
template <typename T>
struct Shared {
  std::mutex mutex;
  std::deque<T> queue;
  bool sender_alive = true;
  bool receiver_alive = true;
};
}  // namespace detail

template <typename T>
class Sender {
 public:
  explicit Sender(std::shared_ptr<detail::Shared<T>> shared) : shared_(std::move(shared)) {}
  Sender(Sender&&) noexcept = default;
  Sender& operator=(Sender&& other) noexcept {
    if (this != &other) {
      hang_up();
      shared_ = std::move(other.shared_);
    }
    return *this;
  }
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;
  ~Sender() { hang_up(); }

  // Queues the value; false (and the value dropped) when the receiver is gone.
  bool send(T value) {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->receiver_alive) return false;
    shared_->queue.push_back(std::move(value));
    return true;
  }

 private:
  void hang_up() {
    if (!shared_) return;
    std::lock_guard lock(shared_->mutex);
    shared_->sender_alive = false;
  }
  std::shared_ptr<detail::Shared<T>> shared_;
};

template <typename T>
class Receiver {
 public:
  explicit Receiver(std::shared_ptr<detail::Shared<T>> shared) : shared_(std::move(shared)) {}
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&& other) noexcept {
    if (this != &other) {
      hang_up();
      shared_ = std::move(other.shared_);
    }
    return *this;
  }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  // What is still queued is dropped with the receiver.
  ~Receiver() { hang_up(); }

  // The oldest waiting value, without blocking. Values sent before the sender
  // went away are all handed out before `disconnected` is reported.
  std::expected<T, ReceiveError> try_receive() {
    std::lock_guard lock(shared_->mutex);
    if (shared_->queue.empty()) {
      return std::unexpected(shared_->sender_alive ? ReceiveError::empty : ReceiveError::disconnected);
    }
    T value = std::move(shared_->queue.front());
    shared_->queue.pop_front();
    return value;
  }

 private:
  void hang_up() {
    if (!shared_) return;
    std::lock_guard lock(shared_->mutex);
    shared_->receiver_alive = false;
    shared_->queue.clear();
  }
  std::shared_ptr<detail::Shared<T>> shared_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
  auto shared = std::make_shared<detail::Shared<T>>();
  return {Sender<T>(shared), Receiver<T>(shared)};
}

}  // namespace tessaro::channel
