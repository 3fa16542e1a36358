#pragma once

#include <QObject>

class DBEdit;
class MaterialRules;
class TDM;
class TDM2;

// The description editor's own rules: its text takes the canonical form
// (NormalizaNome) on entering, on Enter and on leaving; entering it makes
// it read-only (the renaming makes it writable); and the abbreviated
// description cannot be typed longer than the description. Once bound to
// the register, leaving it also guards a new material against an existing
// name, asks for a missing description and fills the DCB code from the DCB
// reference.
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

    // The register the leave rules work on: the raw-material list and the
    // scratch query (dm), the DCB reference (dm2), the insertion in
    // progress (rules), and the code and sale-price editors.
    void bindRegister(TDM& dm, TDM2& dm2, const MaterialRules& rules, DBEdit& code, DBEdit& price);

private:
    void DBEdit1Enter();
    void DBEdit1Exit();
    void DBEdit3Enter();
    // Leaving the abbreviation lifts the limit its entering set, so other
    // materials show theirs whole.
    void DBEdit3Exit();

    // The leave rules after the canonical form, in order.
    void registerExitRules(const QString& description);
    // A new material, its price still empty, named like an existing one:
    // the new row is abandoned and the existing material shown. True when so.
    bool guardDuplicateName(const QString& description);
    // "Favor digitar a Descrição do Produto.", and back into the editor.
    void askForDescription();
    // An empty DCB code taken from the DCB reference row of exactly this description.
    void fillDcbCode();

    DBEdit& m_description;
    DBEdit& m_abbreviation;
    struct Register {
        TDM* dm = nullptr;
        TDM2* dm2 = nullptr;
        const MaterialRules* rules = nullptr;
        DBEdit* code = nullptr;
        DBEdit* price = nullptr;
    } m_register;
};
