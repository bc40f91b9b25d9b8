/*
 * Fills the tables from which the views build the main window and the About box. Fixed numbers
 * stand here, while widths, the button's left edge and the layout menu come from the
 * WindowProgram.
 */
#include "shell/form/window_facts.h"

MainWindowFacts MainWindowFactsOf(const WindowProgram& program) {
    MainWindowFacts facts;
    facts.left = 280;
    facts.top = 167;
    facts.client_width = program.client_width;
    facts.client_height = kClientHeight;
    // Places are left, top, width, height: the button runs from 104 to 129, within the client
    // height of 140.
    facts.button1 = {"Старт", {program.button_left, 104, 81, 25}};
    facts.edit_source = {"EditSource", {8, 8, program.field_width, 21}};
    facts.edit_dest = {"EditDest", {8, 40, program.field_width, 21}};
    facts.gauge = {8, 72, program.field_width, 17};
    // The empty braces at the end leave the item without a submenu, which makes it a command.
    facts.menu_bar.push_back({"Источник", FormMenuItem::kSourceMenu, {}});
    facts.menu_bar.push_back({"Назначение", FormMenuItem::kDestMenu, {}});
    if (program.has_format_menu) {
        facts.menu_bar.push_back({"Формат",
                                  FormMenuItem::kColumnMenu,
                                  {{"Столбец", FormMenuItem::kColumnMenu, {}},
                                   {"Таблица", FormMenuItem::kTableMenu, {}}}});
    }
    facts.menu_bar.push_back({"О программе", FormMenuItem::kAboutMenu, {}});
    facts.menu_bar.push_back({"Выход", FormMenuItem::kExitMenu, {}});
    // Agrees with table_layout_ being false after the form's constructor passes this item to
    // ChooseLayout.
    facts.first_layout = FormMenuItem::kColumnMenu;
    return facts;
}

AboutBoxFacts AboutBoxFactsOf() {
    AboutBoxFacts facts;
    facts.title = "About";
    facts.client_width = 298;
    facts.client_height = 213;
    facts.panel = {8, 8, 281, 161};
    facts.picture = {8, 8, 80, 80};
    facts.product_name = {104, 16, 170, 13};
    facts.version = {"Version: 20.04.2001", {104, 40, 170, 13}};
    facts.copyright = {"Orvane converters for S12 exchanges", {8, 96, 265, 13}};
    facts.comments = {"Charging files turned into boxed text tables.", {8, 112, 113, 39}};
    // Placed below the panel, which ends at 8 + 161 = 169.
    facts.ok_button = {"OK", {111, 180, 75, 25}};
    return facts;
}
