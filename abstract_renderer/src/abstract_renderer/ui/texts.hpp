#pragma once
// Every text the viewer, its two views and the windowed start-up show, in
// Russian and English. The language is chosen once, at start-up, and the
// chosen set is handed to everything that shows a text.
#include <string_view>

namespace rovanta_abstract_renderer::ui::texts {

struct Texts {
  // The viewer's panels and its hovered-tick label.
  std::string_view help_title;
  std::string_view settings_title;
  std::string_view speed;
  std::string_view opacity;
  std::string_view rendering;
  std::string_view current_tick;
  // Lines joined by "\n", no final line feed.
  std::string_view help;
  // The views' names on the rendering row.
  std::string_view fancy_view;
  std::string_view schematic_view;
  // The views' heads-up displays and the goal banner.
  std::string_view scores;
  std::string_view nitro;
  std::string_view scored;
  std::string_view goal;
  // The 3D view's loading screen.
  std::string_view loading;
  // The default player names.
  std::string_view player_1;
  std::string_view player_2;
  // A replay's window while its log lacks the rules, then the first view.
  std::string_view waiting_for_rules;
  std::string_view waiting_for_first_view;
};

extern const Texts russian;
extern const Texts english;

// Russian exactly when the locale code is "ru".
const Texts& for_locale(std::string_view locale);

}  // namespace rovanta_abstract_renderer::ui::texts
