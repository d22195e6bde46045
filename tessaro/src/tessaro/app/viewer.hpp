#pragma once
// What the game and replay applications need of a viewer: it is an engine
// application (update, draw, events, close) and a sink for views (add_view,
// need_processing); a replay also says before each update whether that frame
// read its log to the end for now (log_progress). The framework knows no concrete viewer; the caller's
// renderer factory builds one from the rules and the first view.
#include "tessaro/game.hpp"
#include "tessaro/game_renderer.hpp"

#include "rastel/framebuffer/framebuffer.hpp"
#include "vistrel/window/events.hpp"

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace tessaro::app {

template <typename R, typename G>
concept Viewer = Game<G> && requires(R& viewer, const R& const_viewer, double delta_time,
                                     rastel::Framebuffer& framebuffer,
                                     const vistrel::window::events::Event& event,
                                     std::pair<typename G::RenderView, CustomTexts> view) {
  viewer.update(delta_time);
  viewer.draw(framebuffer);
  viewer.handle_event(event);
  viewer.close();
  viewer.add_view(std::move(view));
  { const_viewer.need_processing() } -> std::convertible_to<bool>;
  viewer.log_progress(bool{});
};

// Builds the viewer once, from the rules and the first view.
template <typename F, typename G, typename R>
concept RendererFactoryFor =
    std::invocable<F&, const typename G::Rules&, const typename G::RenderView&> &&
    std::convertible_to<std::invoke_result_t<F&, const typename G::Rules&, const typename G::RenderView&>,
                        std::unique_ptr<R>>;

// The type-erased form the live game application takes.
template <typename G, typename R>
using RendererFactory =
    std::move_only_function<std::unique_ptr<R>(const typename G::Rules&, const typename G::RenderView&)>;

}  // namespace tessaro::app
