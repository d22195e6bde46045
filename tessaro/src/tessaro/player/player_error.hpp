#pragma once
// The error value of a failed player call: one text, copied freely.
#include <concepts>
#include <string>
#include <string_view>
#include <utility>

namespace tessaro::player {

template <typename E>
concept Displayable = requires(const E& error) {
  { error.display() } -> std::convertible_to<std::string>;
};

class PlayerError {
 public:
  explicit PlayerError(std::string message) : message_(std::move(message)) {}
  explicit PlayerError(const char* message) : message_(message) {}
  // An error that has a display text (a JSON reader error, ...) keeps exactly that text.
  template <Displayable E>
  explicit PlayerError(const E& error) : message_(error.display()) {}

  const std::string& message() const { return message_; }

  friend bool operator==(const PlayerError&, const PlayerError&) = default;

 private:
  std::string message_;
};

}  // namespace tessaro::player
