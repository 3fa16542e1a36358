#pragma once

#include "screenkit/HelpHost.h"

class MaterialRules;
class MaterialScreen;
class QAbstractButton;
class TDM;
class TDM2;

// What a side panel may ask of the main window, and all it may ask: the
// side-register buttons, the window's Esc button, the help subject and the
// manual (HelpHost), the current material with its data modules, and the
// registry screen's modes.
class SidePanelHost : public HelpHost {
public:
    // BloqueiaBotoes / LiberaBotoes: disable / enable the eleven side-register buttons.
    virtual void BloqueiaBotoes() = 0;
    virtual void LiberaBotoes() = 0;
    // The button Esc presses (none: Esc presses nothing).
    virtual QAbstractButton* cancelButton() const = 0;
    virtual void setCancelButton(QAbstractButton* button) = 0;
    // The data modules and the record rules of the raw-material list
    // (Componentes holds the current material). They exist before any panel.
    virtual TDM& dm() = 0;
    virtual TDM2& dm2() = 0;
    virtual MaterialRules& materialRules() = 0;
    // The registry screen as the record rules see it: its browse and edit
    // modes, the description editor.
    virtual MaterialScreen& materialScreen() = 0;
    // The registry screen's navigator.
    virtual void setNavigatorEnabled(bool enabled) = 0;
};
