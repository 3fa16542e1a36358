#pragma once

#include "SidePanel.h"

class DBGrid;
class QLineEdit;
class QPushButton;

// PainelDCB: the DCB reference (standard descriptions with their DCB codes
// and dose data) positioned at the description nearest to the material's
// name, from which "Usar Código &DCB" copies the code of the row under the
// cursor into the material and saves it. Only the code travels: what is
// typed into the grid's other columns is never written anywhere, and is
// gone when the panel closes. "&Voltar" (or Esc) closes without copying.
class DcbLookupPanel : public SidePanel {
    Q_OBJECT
public:
    DcbLookupPanel(SidePanelHost& host, QWidget* parent);

    // The double click on the description's label: opens the panel on the
    // reference row nearest to the material's name.
    void abre();

    static QString failureMessage();

protected:
    void closing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The reference list, open with its own statement.
    void openReference();
    // The first reference row whose description equals or follows the text.
    void procura(const QString& text);
    // A character typed in the description column starts the search anew.
    bool recomeca(const QKeyEvent* key);
    void usaCodigo();

    QLineEdit* m_search;
    DBGrid* m_grid;
    QPushButton* m_use;
    QPushButton* m_back;
};
