/*
 * Counts frames to report a rate once per second and draws the overlay's text. The rate sits at
 * the top left; the last event, mouse position, held keys and uptime are right-aligned below it,
 * each 16 pixels lower.
 */
#include "vistrel/debug_overlay.hpp"

#include "vistrel/context.hpp"

#include <fmt/format.h>

namespace vistrel::debug_overlay {

void FrameRate::update(double delta_time) {
  uptime += delta_time;
  countdown -= delta_time;
  frames += 1;
  if (countdown < 0.0) {
    // 1 - countdown is the time since the rate was last updated.
    fps = static_cast<std::uint64_t>(static_cast<double>(frames) / (1.0 - countdown));
    countdown = 1.0;
    frames = 0;
  }
}

void DebugOverlay::draw(rastel::Framebuffer& framebuffer) {
  constexpr float size = 16.0f;
  const color::Color<float> white{1.0f, 1.0f, 1.0f, 1.0f};
  font::Font& font = *context_.default_font();
  const auto fb = framebuffer.get_size();
  const float width = static_cast<float>(fb.x);
  const float height = static_cast<float>(fb.y);

  font.draw(framebuffer, fmt::format("FPS: {}", rate_.fps), {10.0f, height - 20.0f}, size, white);

  const window::Window& window = context_.window();
  const auto right_aligned = [&](const std::string& text, float y) {
    const auto box = font.measure_at(text, {0.0f, 0.0f}, size);
    // Measuring at the origin gives the text's width, which is subtracted from a right margin 10
    // pixels in from the edge.
    font.draw(framebuffer, text, {(width - 10.0f) - (box.top_right.x - box.bottom_left.x), y}, size, white);
  };
  float y = height - 26.0f;
  // Until an event has arrived, the remaining lines start one row higher.
  if (last_event_) {
    right_aligned("last event: " + window::events::debug_text(*last_event_), y);
    y -= 16.0f;
  }
  right_aligned(fmt::format("mouse pos: {}", window.mouse_pos()), y);
  right_aligned("pressed keys: " + window::events::debug_text(window.pressed_keys()), y - 16.0f);
  right_aligned(fmt::format("uptime: {:.2f}", rate_.uptime), y - 32.0f);
}

}  // namespace vistrel::debug_overlay
