#pragma once
// The engine's root object: the window with its GL context, the shader library,
// the default asset manager, the default font, the user-interface language and
// the frame-time limit. Shared by reference counting; main thread only.
#include "vistrel/app.hpp"
#include "vistrel/asset/file_system_asset_manager.hpp"
#include "vistrel/font/font.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"
#include "vistrel/window/window.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vistrel::debug_overlay {
class DebugOverlay;
}

namespace vistrel::context {

struct ContextOptions {
  std::string title = "Vistrel Application";
  bool vsync = true;
  // Upper limit in seconds of the time step given to the application's update.
  double max_delta_time = 0.1;
  // Asked when the window cannot be made (see window::Window).
  window::Window::LossCheck window_system_lost = {};
};

class Context {
 public:
  // Opens the window, builds the shader library, the asset manager and the
  // default font, and detects the locale. Failures stop the program.
  static std::shared_ptr<Context> create(const ContextOptions& options = {});

  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  ~Context();

  window::Window& window() { return *window_; }
  const window::Window& window() const { return *window_; }
  // Stores the window's current size into the rastel context, then hands it out.
  const rastel::SharedContext& rastel_context() const { return window_->rastel_context(); }
  shader_lib::ShaderLib& shader_lib() { return *shader_lib_; }
  asset::FileSystemAssetManager& default_asset_manager() { return *asset_manager_; }
  const std::shared_ptr<font::Font>& default_font() const { return default_font_; }

  std::string locale() const { return locale_; }
  void set_locale(std::string_view code) { locale_ = std::string(code); }

  void show_debug_overlay(bool shown) { overlay_shown_ = shown; }
  bool is_debug_overlay_shown() const { return overlay_shown_; }
  // The overlay, made on first use.
  debug_overlay::DebugOverlay& debug_overlay();
  bool has_debug_overlay() const { return overlay_ != nullptr; }

  double max_delta_time() const { return max_delta_time_; }

 private:
  explicit Context(const ContextOptions& options);

  // Declared first, destroyed last: every GPU object below needs its GL context.
  std::unique_ptr<window::Window> window_;
  std::unique_ptr<shader_lib::ShaderLib> shader_lib_;
  std::unique_ptr<asset::FileSystemAssetManager> asset_manager_;
  std::shared_ptr<font::Font> default_font_;
  std::string locale_;
  double max_delta_time_;
  std::unique_ptr<debug_overlay::DebugOverlay> overlay_;
  bool overlay_shown_ = false;
};

// The language code from the C library's locale name: its first two bytes
// (never splitting a character), lower-cased; "en" without a name. Names that
// are not UTF-8 count as none.
std::string locale_code(const char* locale_name);

// The time step given to the application: dt capped at max_delta_time (a NaN
// limit passes dt unchanged).
double capped_delta_time(double delta_time, double max_delta_time);

// Runs frames until the window is asked to close: update (capped time step),
// draw into the window framebuffer, swap buffers and deliver the events polled
// after the frame. Then closes the application and returns with it destroyed.
void run(std::shared_ptr<Context> context, std::unique_ptr<app::App> app);

// For an end the frame loop never sees (the window system's connection lost,
// or the window destroyed from outside, told in a handler that ends the
// process there): closes the application `run` runs, as the loop would at a
// close, even in the middle of one of its calls. Nothing without one, and
// nothing the second time.
void close_running_app();

}  // namespace vistrel::context
