#pragma once
// What the live game and the replay need of a viewer to feed it views.
#include "tessaro/game.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace tessaro {

// Debug texts of one tick by player index.
using CustomTexts = std::map<std::uint64_t, std::string>;

template <Game G>
class GameRenderer {
 public:
  virtual ~GameRenderer() = default;
  // Views arrive in tick order, the first one being the state before the first tick.
  virtual void add_view(std::pair<typename G::RenderView, CustomTexts> view) = 0;
  // True when the viewer has reached its newest view and wants the next one.
  virtual bool need_processing() const = 0;
};

}  // namespace tessaro
