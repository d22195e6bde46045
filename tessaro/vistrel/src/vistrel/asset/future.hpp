#pragma once
// Pending assets, polled once per frame on the main thread. `progress` is in
// [0, 1]; `unwrap` hands the value out once, after `is_loaded` said true.
#include "vistrel/error.hpp"

#include "logging/fatal.hpp"

#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace vistrel::asset {

template <typename T>
class AssetFuture {
 public:
  using Output = T;
  virtual ~AssetFuture() = default;
  // Default: 1.0 when loaded, else 0.0; an error is passed on.
  virtual std::expected<double, Error> progress() const {
    auto loaded = is_loaded();
    if (!loaded) return std::unexpected(std::move(loaded.error()));
    return *loaded ? 1.0 : 0.0;
  }
  virtual std::expected<bool, Error> is_loaded() const = 0;
  // Called once, after `is_loaded` returned true; anything else stops the program.
  virtual std::expected<T, Error> unwrap() = 0;
};

// How managers hand out futures of different concrete kinds.
template <typename T>
using BoxedFuture = std::unique_ptr<AssetFuture<T>>;

namespace detail {
[[noreturn]] inline void unwrap_twice() { logging::fatal("Asset unwrapped twice"); }
[[noreturn]] inline void unwrap_early() { logging::fatal("Asset unwrapped before it was loaded"); }
}  // namespace detail

// Loaded from the start.
template <typename T>
class ReadyAsset final : public AssetFuture<T> {
 public:
  explicit ReadyAsset(T value) : value_(std::move(value)) {}
  std::expected<bool, Error> is_loaded() const override { return true; }
  std::expected<T, Error> unwrap() override {
    if (!value_) detail::unwrap_twice();
    T value = std::move(*value_);
    value_.reset();
    return value;
  }

 private:
  std::optional<T> value_;
};

// A result slot shared with the thread that produces the value.
template <typename T>
class SimpleAssetFuture final : public AssetFuture<T> {
  struct Slot {
    std::mutex mutex;
    std::optional<std::expected<T, Error>> result;
    bool taken = false;
  };

 public:
  // The producer's end. Destroying a handle that stored nothing stores an error,
  // so a producer thread that dies never leaves its future waiting forever.
  class Handle {
   public:
    explicit Handle(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}
    Handle(Handle&& other) noexcept : slot_(std::move(other.slot_)), stored_(other.stored_) { other.stored_ = true; }
    Handle& operator=(Handle&&) = delete;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
      if (slot_ && !stored_) store(std::unexpected(Error("Asset producer ended without a result")));
    }

    // Replaces anything stored before.
    void store(std::expected<T, Error> result) {
      stored_ = true;
      std::lock_guard lock(slot_->mutex);
      slot_->result = std::move(result);
    }

   private:
    std::shared_ptr<Slot> slot_;
    bool stored_ = false;
  };

  SimpleAssetFuture() : slot_(std::make_shared<Slot>()) {}

  Handle get_handle() const { return Handle(slot_); }

  std::expected<bool, Error> is_loaded() const override {
    std::lock_guard lock(slot_->mutex);
    if (slot_->taken) return true;
    if (!slot_->result) return false;
    if (!slot_->result->has_value()) return std::unexpected(Error(slot_->result->error().display()));
    return true;
  }

  std::expected<T, Error> unwrap() override {
    std::lock_guard lock(slot_->mutex);
    if (slot_->taken) detail::unwrap_twice();
    if (!slot_->result) detail::unwrap_early();
    std::expected<T, Error> result = std::move(*slot_->result);
    slot_->result.reset();
    slot_->taken = true;
    return result;
  }

 private:
  std::shared_ptr<Slot> slot_;
};

// An inner future whose value is turned into another by F on `unwrap` (on the
// main thread: GL textures are made from decoded images this way).
template <typename T, typename Inner, typename F>
class MapAssetFuture final : public AssetFuture<T> {
 public:
  MapAssetFuture(Inner inner, F function) : inner_(std::move(inner)), function_(std::move(function)) {}
  std::expected<bool, Error> is_loaded() const override { return inner_->is_loaded(); }
  std::expected<T, Error> unwrap() override {
    if (!function_) detail::unwrap_twice();
    F function = std::move(*function_);
    function_.reset();
    auto value = inner_->unwrap();
    if (!value) return std::unexpected(std::move(value.error()));
    return function(std::move(*value));
  }

 private:
  Inner inner_;
  std::optional<F> function_;
};

template <typename T, typename Inner, typename F>
BoxedFuture<T> map_future(Inner inner, F function) {
  return std::make_unique<MapAssetFuture<T, Inner, F>>(std::move(inner), std::move(function));
}

}  // namespace vistrel::asset
