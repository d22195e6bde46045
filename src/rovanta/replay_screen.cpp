/*
 * Draws the replay window. Once the replay waits for no record, it draws the frame itself. Until
 * then the screen is cleared to a dark colour and two lines are drawn at the horizontal centre,
 * naming the awaited record and the log.
 */
#include "rovanta/replay_screen.hpp"

#include "rastel/draw/draw.hpp"
#include "vistrel/font/font.hpp"

namespace rovanta::startup {

std::array<std::string, 2> waiting_text(int record, const rovanta_abstract_renderer::ui::texts::Texts& texts,
                                        const std::string& log_name) {
  // Any record other than 1 gets the first-view text.
  return {std::string(record == 1 ? texts.waiting_for_rules : texts.waiting_for_first_view), log_name};
}

void ReplayScreen::draw(rastel::Framebuffer& framebuffer) {
  const int record = replay_->waiting_for_record();
  // 0 means no record is awaited, so the replay draws the frame itself.
  if (record == 0) {
    replay_->draw(framebuffer);
    return;
  }
  const auto size = framebuffer.get_size();
  const float centre = static_cast<float>(size.x) * 0.5f;
  const float middle = static_cast<float>(size.y) * 0.5f;
  rastel::draw::clear(framebuffer, color::Color<float>{0.08f, 0.09f, 0.11f, 1.0f}, 1.0f);
  const auto lines = waiting_text(record, texts_, replay_->log_name());
  vistrel::font::Font& font = *context_->default_font();
  font.draw_aligned(framebuffer, lines[0], {centre, middle + 12.0f}, 0.5f, 24.0f, {0.9f, 0.9f, 0.9f, 1.0f});
  font.draw_aligned(framebuffer, lines[1], {centre, middle - 24.0f}, 0.5f, 18.0f, {0.7f, 0.7f, 0.7f, 1.0f});
}

}  // namespace rovanta::startup
