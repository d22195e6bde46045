#pragma once
// A shared, lockable cell: copies of the handle share one value kept under a
// mutex, and the value lives until the last handle is gone. It carries the
// keyboard player's action map between the window thread and the match thread.
#include "logging/fatal.hpp"

#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace rovanta_abstract_renderer {

template <typename T>
class ARCell {
  struct Shared {
    explicit Shared(T initial) : value(std::move(initial)) {}
    std::mutex mutex;
    T value;
    // Set when a holder of the lock failed while holding it: the value may be
    // half-changed, so nobody may use it again.
    bool poisoned = false;
  };

 public:
  // Mutable access to the value while the guard lives; the lock is held as long.
  class Guard {
   public:
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
      if (std::uncaught_exceptions() > exceptions_at_entry_) shared_->poisoned = true;
    }
    T& operator*() const { return shared_->value; }
    T* operator->() const { return &shared_->value; }

   private:
    friend class ARCell;
    explicit Guard(Shared& shared)
        : shared_(&shared), lock_(shared.mutex), exceptions_at_entry_(std::uncaught_exceptions()) {
      if (shared.poisoned) {
        lock_.unlock();
        logging::fatal("Lock poisoned");
      }
    }
    Shared* shared_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_at_entry_;
  };

  // A cell holding the value, unlocked; this is its first handle.
  explicit ARCell(T value) : shared_(std::make_shared<Shared>(std::move(value))) {}

  // Locks the value. A lock left poisoned ends the calling thread.
  Guard borrow_mut() const { return Guard(*shared_); }

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace rovanta_abstract_renderer
