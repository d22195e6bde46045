#include "rovanta/renderer_factory.hpp"

#include "logging/fatal.hpp"
#include "logging/log.hpp"
#include "rastel/draw/draw.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace rovanta::startup {

std::unique_ptr<ProgressScreen> build_progress_screen(const std::shared_ptr<vistrel::context::Context>& context,
                                                      LoadingScreenAssets) {
  return std::make_unique<ProgressScreen>(*context);
}

StandInViewer::StandInViewer(std::shared_ptr<vistrel::context::Context> context, std::uint64_t start_tick)
    : context_(std::move(context)), position_(static_cast<double>(start_tick)) {}

void StandInViewer::update(double delta_time) {
  // Never past the newest view: reaching it is what asks the match for more.
  position_ = std::min(position_ + views_per_second * delta_time, static_cast<double>(views_.size()));
}

void StandInViewer::draw(rastel::Framebuffer& framebuffer) {
  rastel::draw::clear(framebuffer, color::Color<float>{0.08f, 0.10f, 0.14f, 1.0f}, 1.0f);
  if (views_.empty()) return;
  const auto shown = std::min(static_cast<std::size_t>(position_), views_.size() - 1);
  const auto size = framebuffer.get_size();
  context_->default_font()->draw(framebuffer, fmt::format("tick {}", views_[shown].current_tick),
                                 {20.0f, static_cast<float>(size.y) - 40.0f}, 24.0f,
                                 color::Color<float>{1.0f, 1.0f, 1.0f, 1.0f});
}

void StandInViewer::add_view(std::pair<rovanta_model::render_view::Game, tessaro::CustomTexts> view) {
  views_.push_back(std::move(view.first));
}

bool StandInViewer::need_processing() const {
  return static_cast<std::uint64_t>(position_) >= views_.size();
}

std::unique_ptr<Viewer> RendererFactory::operator()(const rovanta_model::client_view::Rules&,
                                                    const rovanta_model::render_view::Game&) {
  if (!ui_ || !fancy_) logging::fatal("The viewer was built twice");
  ui_.reset();
  fancy_.reset();
  if (settings_.export_arena) logging::warn("The arena export needs the 3D view, which this build does not have");
  return std::make_unique<StandInViewer>(settings_.context, settings_.fast_forward.value_or(0));
}

}  // namespace rovanta::startup
