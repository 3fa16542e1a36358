#pragma once

#include <QObject>

class DBEdit;

// The description editor's own rules: its text takes the canonical form
// (NormalizaNome) on entering, on Enter and on leaving; entering it makes
// it read-only (the renaming makes it writable); and the abbreviated
// description cannot be typed longer than the description.
class DescriptionRules : public QObject {
    Q_OBJECT
public:
    DescriptionRules(DBEdit& description, DBEdit& abbreviation, QObject* parent = nullptr);

    // The description in canonical form, marked for the row while editing.
    void normalize();
    // Before every save, however it was started (the navigator's buttons
    // never take the focus, so the leave rule may not have run): a
    // description typed in this edit goes into the row in canonical form. A
    // description read as it is stays untouched: changing it is a renaming.
    void normalizeForSave();

private:
    void DBEdit1Enter();
    void DBEdit1Exit();
    void DBEdit3Enter();
    // Leaving the abbreviation lifts the limit its entering set, so other
    // materials show theirs whole.
    void DBEdit3Exit();

    DBEdit& m_description;
    DBEdit& m_abbreviation;
};
