/*
 * Forwards each host call to the engine context's window; holding the context by shared pointer
 * keeps the window's owner alive while this host exists.
 */
#include "abstract_renderer/host.hpp"

#include "vistrel/context.hpp"

namespace rovanta_abstract_renderer {

bool EngineHost::is_key_pressed(vistrel::window::events::Key key) const {
  return context_->window().is_key_pressed(key);
}
geom::Vec2<std::uint64_t> EngineHost::window_size() const { return context_->window().get_size(); }
void EngineHost::set_cursor_type(vistrel::window::CursorType type) { context_->window().set_cursor_type(type); }
void EngineHost::toggle_fullscreen() { context_->window().toggle_fullscreen(); }

}  // namespace rovanta_abstract_renderer
