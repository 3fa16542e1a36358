#pragma once

#include "NameListPanel.h"

class QKeyEvent;

// PainelSinonimos: the other names the current material is known by, which
// the search finds it under. A name typed into GradeSinonimos is checked and
// stored when Enter is pressed on it (ValidaSinonimo): normalised, with the
// material's code and group; a name that is some material's own description
// is refused and its row removed, so that a name leads the search to one
// material only. A row left with the arrow keys is stored as typed until it
// is checked; "Fechar" checks every row before the panel closes.
class SynonymsPanel : public NameListPanel {
    Q_OBJECT
public:
    SynonymsPanel(SidePanelHost& host, QWidget* parent);

    enum class Outcome {
        Checked, // stored, or reported as not stored; the row is current and in edit
        Removed, // the row is gone; the next one is current and in edit
        Refused, // the database refused it: its row stays in edit, as checked
    };
    // Checks and stores the synonym of the current row.
    Outcome ValidaSinonimo();
    // Checks the whole list and closes the panel; a row the database
    // refused keeps the panel open on it.
    void BotFechSinonClick();

private:
    bool GradeSinonimosKeyPress(const QKeyEvent* key);
    // Removes the current row and leaves the next in edit (a blank row when
    // the list is empty).
    void removeAndEditNext();
    // The closing sweep; false when a row could not be stored.
    bool sweep();
};
