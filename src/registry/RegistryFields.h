#pragma once

#include <QRect>
#include <QStringList>

#include <vector>

// One field of the registry screen: its control, the column of Componentes
// it shows, its label and where both sit, its help subject, whether the
// browse and edit modes switch it and whether F1 opens the manual in it.
struct RegistryField {
    enum class Kind { Navigator, Edit, Combo, Lookup };
    // What a right click shows after naming the subject: the help menu, the
    // control's own platform menu, or the price menu.
    enum class Menu { Help, Platform, Price };

    const char* name;
    Kind kind;
    const char* column; // nullptr: the whole row
    const char* label;  // the caption beside it; nullptr: none
    QRect geometry;
    QRect labelGeometry;
    const char* subject;
    bool switched; // ModoConsulta disables it, ModoEdicao enables it
    bool f1;
    QStringList items = {}; // a combo box's fixed list
    int maxLength = 0;      // 0: the column's size
    const char* labelName = nullptr;
    Menu menu = Menu::Help;
};

namespace RegistryFields {

// Every field, in tab order. The registry screen creates its controls from
// this table and takes from it the tab order, Enter, F1, the mode switch
// and the help subjects.
const std::vector<RegistryField>& all();

} // namespace RegistryFields
