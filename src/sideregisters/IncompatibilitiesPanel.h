#pragma once

#include "MaterialChooser.h"
#include "NameListPanel.h"

class QKeyEvent;

// PainelIncompat: the substances the current material must never be mixed
// with. A name typed into GradeIncompat is resolved only when Enter is
// pressed on it: to the material it describes, or through a synonym to the
// synonym's material, whose description and code the row takes. A name no
// material has opens the list of nearest materials of every group but
// resale (PainelOpCompIncom). A material is never incompatible with itself.
// "OK" removes the rows without a substance and closes the panel, without
// storing the row being edited.
class IncompatibilitiesPanel : public NameListPanel {
    Q_OBJECT
public:
    // `choice` is the list of nearest materials, opened over the registry.
    IncompatibilitiesPanel(SidePanelHost& host, MaterialChooser& choice, QWidget* parent);

    static MaterialChooser::Layout choiceList();
    static const QString ChoiceSql;

    // Enter in the grid: resolves and stores the substance of the current row.
    void GradeIncompatKeyPress();
    void MostraOpcoesIncompat(const QString& name);
    void BotFechIncClick();

private:
    void BotOpIncomClick(const MaterialChooser::Material& chosen);
    void BotEscOpIncomClick();
    void listClosed();

    MaterialChooser& m_choice;
};
