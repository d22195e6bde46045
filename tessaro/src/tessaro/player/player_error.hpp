#pragma once
// The error value of a failed player call: one text, copied freely. A failure
// caused by what the player sent also keeps the start of that text, so the
// log can show what was wrong with it.
#include <concepts>
#include <cstddef>
#include <optional>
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
  // How much of a refused reply is kept: enough to recognise it in a log line.
  static constexpr std::size_t reply_excerpt_bytes = 200;

  explicit PlayerError(std::string message) : message_(std::move(message)) {}
  explicit PlayerError(const char* message) : message_(message) {}
  explicit PlayerError(std::string_view message) : message_(message) {}
  // An error that has a display text (a JSON reader error, ...) keeps exactly that text.
  template <Displayable E>
  explicit PlayerError(const E& error) : message_(error.display()) {}

  // The same error, holding the first bytes of the reply it refused; an empty
  // reply (the client closed the connection) has nothing to show.
  PlayerError with_reply(std::string_view received) && {
    if (!received.empty()) reply_.emplace(received.substr(0, reply_excerpt_bytes));
    return std::move(*this);
  }

  const std::string& message() const { return message_; }
  // The first bytes of the refused reply, when the failure came from one.
  const std::optional<std::string>& reply() const { return reply_; }

  friend bool operator==(const PlayerError&, const PlayerError&) = default;

 private:
  std::string message_;
  std::optional<std::string> reply_;
};

}  // namespace tessaro::player
