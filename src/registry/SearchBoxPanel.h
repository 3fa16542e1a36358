#pragma once

#include "sideregisters/MaterialChooser.h"
#include "sideregisters/SidePanel.h"

class QLineEdit;

// Panel9: the search box, where the beginning of a material's name is typed
// into NomeComponente. "Pesquisar" opens it; Enter searches the
// descriptions of the raw materials and, when none begins so, their
// synonyms. One hit makes that material current at once; several are
// offered in a list (PainelPesqComp for descriptions, PainelPesqSino for
// synonyms); none is reported. Like the fields, the box is switched by the
// browse and edit modes.
//
// The box keeps the side-register buttons locked from its opening until the
// search is over (a list chosen from or abandoned, a message, Esc), and
// while it is open Esc is its own key, not "&Fechar"'s.
class SearchBoxPanel : public SidePanel {
    Q_OBJECT
public:
    SearchBoxPanel(SidePanelHost& host, MaterialChooser& materials, MaterialChooser& synonyms,
                   QWidget* parent);

    // How the two result lists are named and laid out.
    static MaterialChooser::Layout materialList();
    static MaterialChooser::Layout synonymList();

    // Searches for the text of the box (normalised first).
    void PesquisaPorNome();

    // The message when nothing begins with the text.
    static QString notFoundMessage(const QString& text);
    // The selects of the two lists for a text, every value bound.
    static QString materialsSql(const QString& condition);
    static QString synonymsSql(const QString& condition);

    void modeChanged(bool editing) override;

protected:
    void opened() override;
    void closing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NomeComponenteKeyPress(int key);
    // One hit: the material with this code becomes current.
    void jumpTo(const QString& code, const QString& name);
    // Makes the material current, found by its name in the list's order.
    void showMaterial(const QString& code, const QString& name);
    // Several: the list opens; the box gives Esc back first, so the list
    // returns it to "&Fechar" when it closes.
    void offer(MaterialChooser& list, bool names);
    // The search is over: the buttons come back and the focus goes to "Pesquisar".
    void finish();
    void focusSearchButton();

    QLineEdit* m_name;
    MaterialChooser& m_materials;
    MaterialChooser& m_synonyms;
};
