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

private:
    void DBEdit1Enter();
    void DBEdit1Exit();
    void DBEdit3Enter();

    DBEdit& m_description;
    DBEdit& m_abbreviation;
};
