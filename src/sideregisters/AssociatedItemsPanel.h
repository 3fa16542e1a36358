#pragma once

#include "MaterialChooser.h"
#include "NameListPanel.h"

class QKeyEvent;

// PainelItens: the raw materials that go with the current material, each
// with a percentage and what it applies to ("Tudo" or "Componente"). A name
// typed into GradeItens is resolved when Enter is pressed on it or its
// column is left (ValidaItemAssociado): to the material it describes, or
// through a synonym to the synonym's material, whose description, unit and
// code the row takes. A name no material has opens the list of nearest raw
// materials (PainelOpCompItens) to choose from. "OK" stores the row being
// edited and removes the items never resolved.
class AssociatedItemsPanel : public NameListPanel {
    Q_OBJECT
public:
    // `choice` is the list of nearest raw materials, opened over the registry.
    AssociatedItemsPanel(SidePanelHost& host, MaterialChooser& choice, QWidget* parent);

    // How the list of nearest raw materials is named and laid out.
    static MaterialChooser::Layout choiceList();
    // The raw materials it offers.
    static const QString ChoiceSql;

    enum class Outcome {
        Ignored,  // the grid is on another column
        Stored,   // the row holds a registered material
        Removed,  // the row named nothing and is gone
        Choosing, // the list of nearest raw materials is open
    };
    // Resolves and stores the item of the current row, when the grid's
    // column is the substance.
    Outcome ValidaItemAssociado();
    // Opens the list of nearest raw materials at `name`.
    void MostraOpcoesItens(const QString& name);
    void BotFechaItensClick();

private:
    bool GradeItensKeyPress(const QKeyEvent* key);
    void GradeItensColExit(int column);
    void BotEnterOpItensClick(const MaterialChooser::Material& chosen);
    void BotEscOpItensClick();
    // After the list: the panel is usable again and "OK" answers Esc.
    void listClosed(const char* column);
    bool atSubstance(int column) const;

    MaterialChooser& m_choice;
    bool m_validated = false; // the column change that follows a validation does not repeat it
};
