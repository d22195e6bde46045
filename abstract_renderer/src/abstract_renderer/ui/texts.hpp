#pragma once
// The UI's texts in Russian and English.
#include <string_view>

namespace rovanta_abstract_renderer::ui::texts {

struct Texts {
  std::string_view help_title;
  std::string_view settings_title;
  std::string_view speed;
  std::string_view opacity;
  std::string_view rendering;
  std::string_view current_tick;
  // Lines joined by "\n", no final line feed.
  std::string_view help;
};

extern const Texts russian;
extern const Texts english;

// Russian exactly when the locale code is "ru".
const Texts& for_locale(std::string_view locale);

}  // namespace rovanta_abstract_renderer::ui::texts
