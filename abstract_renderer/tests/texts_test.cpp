/*
 * Checks locale choice and the view texts. Only the exact string "ru" picks the Russian set; any
 * other spelling, or an empty string, falls back to English. Each listed Texts field must hold the
 * expected string in both sets.
 */
#include "abstract_renderer/ui/texts.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rovanta_abstract_renderer::ui::texts {
namespace {

TEST(Texts, RussianOnlyForExactlyRu) {
  struct Case {
    std::string locale;
    const Texts* expected;
  };
  const Case cases[] = {{"ru", &russian}, {"en", &english}, {"RU", &english}, {"rus", &english}, {"", &english}};
  // Compares addresses, so the test demands the very russian or english object, not an equal copy.
  for (const Case& c : cases) EXPECT_EQ(&for_locale(c.locale), c.expected) << '"' << c.locale << '"';
}

// The texts the views and the start-up show outside the viewer's panels.
TEST(Texts, EveryViewsTextInBothLanguages) {
  struct Case {
    // A pointer to member lets one table row check the same field in both the russian and english
    // objects.
    std::string_view Texts::*text;
    std::string_view russian, english;
  };
  const Case cases[] = {
      {&Texts::fancy_view, "полноценная", "fancy"},
      {&Texts::schematic_view, "схематичная", "schematic"},
      {&Texts::scores, "СЧЁТ", "SCORES"},
      {&Texts::nitro, "Нитро", "Nitro"},
      {&Texts::scored, "забил гол", "scored"},
      {&Texts::goal, "ГОЛ!", "GOAL!"},
      {&Texts::loading, "Загрузка...", "Loading..."},
      {&Texts::player_1, "Игрок 1", "Player 1"},
      {&Texts::player_2, "Игрок 2", "Player 2"},
      {&Texts::current_tick, "Текущий тик", "Current tick"},
      {&Texts::opacity, "outside opacity", "outside opacity"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(russian.*c.text, c.russian);
    EXPECT_EQ(english.*c.text, c.english);
  }
}

}  // namespace
}  // namespace rovanta_abstract_renderer::ui::texts
