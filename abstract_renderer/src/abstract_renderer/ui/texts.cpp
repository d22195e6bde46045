/*
 * Defines the two text sets and picks one by locale code. Each initializer lists its strings in
 * the order of Texts' fields, so a new field needs a string at the same position in both sets.
 * for_locale returns a reference to one of these static objects.
 */
#include "abstract_renderer/ui/texts.hpp"

namespace rovanta_abstract_renderer::ui::texts {

const Texts russian{
    "Помощь",
    "Настройки",
    "скорость",
    "outside opacity",
    "отрисовка",
    "Текущий тик",
    "Управление камерой:\n"
    "W/A/S/D/Space/Shift - двигаться\n"
    "Движение мышью с зажатой кнопкой\n"
    "    - поворачивать\n"
    "R - автоматическая камера\n"
    "B - вкл/выкл слежение за мячом\n"
    "1-8 - следить за роботом #i\n"
    "0 - свободная камера\n"
    "V - переключить схематичный/\n"
    "        полноценный рендер\n"
    "P - пауза\n"
    "Влево/Вправо - двигать время\n"
    "        (потиково если пауза)\n"
    "\n"
    "Управление роботом (при слежении):\n"
    "W/A/S/D - двигаться\n"
    "Space - прыгать\n"
    "Shift - использовать нитро",
    "полноценная",
    "схематичная",
    "СЧЁТ",
    "Нитро",
    "забил гол",
    "ГОЛ!",
    "Загрузка...",
    "Игрок 1",
    "Игрок 2",
    "Ожидание правил (первая запись) в журнале игры",
    "Ожидание первого кадра (вторая запись) в журнале игры",
};

const Texts english{
    "Help",
    "Settings",
    "speed",
    "outside opacity",
    "rendering",
    "Current tick",
    "Camera controls:\n"
    "W/A/S/D/Space/Shift - move\n"
    "Drag mouse - rotate\n"
    "R - auto camera\n"
    "B - toggle ball camera\n"
    "1-8 - follow robot #i\n"
    "0 - free camera\n"
    "V - toggle schematic/fancy rendering\n"
    "P - pause/play\n"
    "Left/Right - move in time\n"
    "        (tick by tick if paused)\n"
    "\n"
    "Keyboard player (follow robot first):\n"
    "W/A/S/D - move\n"
    "Space - jump\n"
    "Shift - use nitro",
    "fancy",
    "schematic",
    "SCORES",
    "Nitro",
    "scored",
    "GOAL!",
    "Loading...",
    "Player 1",
    "Player 2",
    "Waiting for the rules (the first record) of the game log",
    "Waiting for the first view (the second record) of the game log",
};

// Any other code, including an empty one, gives English.
const Texts& for_locale(std::string_view locale) { return locale == "ru" ? russian : english; }

}  // namespace rovanta_abstract_renderer::ui::texts
