#include "vistrel/context.hpp"

#include "vistrel/debug_overlay.hpp"
#include "vistrel/font/default_font.hpp"

#include "logging/debug_text.hpp"
#include "logging/fatal.hpp"
#include "logging/log.hpp"
#include "prelude/timer.hpp"
#include "utf8/utf8.hpp"

#include <clocale>
#include <cmath>
#include <fmt/format.h>
#include <utility>

namespace vistrel::context {
namespace {

// The application `run` runs, until it is closed. Main thread only.
app::App*& running_app() {
  static app::App* app = nullptr;
  return app;
}

std::string debug_option(const char* text) {
  if (text == nullptr) return "None";
  return fmt::format("Some({})", logging::debug_quoted(text));
}

}  // namespace

std::string locale_code(const char* locale_name) {
  if (locale_name == nullptr || !utf8::is_valid(locale_name)) return "en";
  const std::string_view name(locale_name);
  // Windows names such as Russian_Russia.1251 begin with ASCII letters; keep at
  // most two bytes, and a whole character when the first one is longer.
  std::size_t end = std::min<std::size_t>(name.size(), 2);
  while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
  std::string code(name.substr(0, end));
  for (char& c : code) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return code;
}

double capped_delta_time(double delta_time, double max_delta_time) {
  if (std::isnan(max_delta_time)) return delta_time;
  return delta_time < max_delta_time ? delta_time : max_delta_time;
}

Context::Context(const ContextOptions& options) : max_delta_time_(options.max_delta_time) {
  window_ = std::make_unique<window::Window>(options.title, options.vsync, options.window_system_lost);
  const rastel::SharedContext& gl = window_->rastel_context();
  shader_lib_ = std::make_unique<shader_lib::ShaderLib>(gl);
  asset_manager_ = std::make_unique<asset::FileSystemAssetManager>(gl);
  const auto font_data = font::default_font_data();
  auto font = font::Font::create_with(gl, *shader_lib_, std::vector<std::uint8_t>(font_data.begin(), font_data.end()));
  if (!font) fatal_error(font.error());
  default_font_ = std::make_shared<font::Font>(std::move(*font));

  // Also switches the process's collation to the user's default.
  const char* detected = std::setlocale(LC_COLLATE, "");
  if (detected != nullptr && !utf8::is_valid(detected)) detected = nullptr;
  logging::trace("Detected locale: {}", debug_option(detected));
  locale_ = locale_code(detected);
  logging::trace("Using locale: {}", logging::debug_quoted(locale_));
}

Context::~Context() = default;

std::shared_ptr<Context> Context::create(const ContextOptions& options) {
  return std::shared_ptr<Context>(new Context(options));
}

debug_overlay::DebugOverlay& Context::debug_overlay() {
  if (!overlay_) overlay_ = std::make_unique<debug_overlay::DebugOverlay>(*this);
  return *overlay_;
}

void run(std::shared_ptr<Context> context, std::unique_ptr<app::App> app) {
  // The application is used by the loop and by the event handler; a nested use
  // (an application that swaps buffers itself) is a programming error.
  struct Cell {
    std::unique_ptr<app::App> app;
    bool busy = false;
    app::App& enter() {
      if (busy) logging::fatal("Application used while it is already in use");
      busy = true;
      return *app;
    }
    void leave() { busy = false; }
  };
  auto cell = std::make_shared<Cell>(Cell{std::move(app)});
  Context& ctx = *context;
  window::Window& window = ctx.window();

  window.set_event_handler([&ctx, cell](const window::events::Event& event) {
    if (ctx.is_debug_overlay_shown()) ctx.debug_overlay().handle_event(event);
    cell->enter().handle_event(event);
    cell->leave();
  });

  running_app() = cell->app.get();
  timer::Timer timer;
  while (!window.should_close()) {
    const double dt = timer.tick();
    if (ctx.is_debug_overlay_shown()) ctx.debug_overlay().update(dt);
    cell->enter().update(capped_delta_time(dt, ctx.max_delta_time()));
    cell->leave();
    {
      auto framebuffer = rastel::Framebuffer::window(ctx.rastel_context());
      cell->enter().draw(framebuffer);
      cell->leave();
      if (ctx.is_debug_overlay_shown()) ctx.debug_overlay().draw(framebuffer);
      window.swap_buffers();
    }
  }
  // Dropping the handler releases the application while the GL context is
  // still alive, so its GPU objects are deleted in order.
  window.set_event_handler(nullptr);
  close_running_app();
  cell->app.reset();
}

void close_running_app() {
  if (app::App* app = std::exchange(running_app(), nullptr)) app->close();
}

}  // namespace vistrel::context
