#pragma once

#include <QObject>
#include <QString>

class ClientDataSet;
class TDM;

// What the record rules of the raw materials need from the screen.
class MaterialScreen {
public:
    virtual ~MaterialScreen() = default;
    virtual void BloqueiaBotoes() = 0;
    virtual void LiberaBotoes() = 0;
    virtual void ModoConsulta() = 0;
    virtual void ModoEdicao() = 0;
    // The registry panel is on screen.
    virtual bool registryVisible() const = 0;
    // Texts the description and code editors show right now.
    virtual QString descriptionText() const = 0;
    virtual QString codeText() const = 0;
    // The description editor is enabled and visible.
    virtual bool descriptionAvailable() const = 0;
    virtual void focusDescription() = 0;
    virtual void setDescriptionWritable(bool writable) = 0;
    // The list moved to another material (its dependent lists are reloaded):
    // open panels that follow the current material read it again.
    virtual void materialChanged() {}
    // Before every save of a material, however it was started: the screen
    // puts what it shows into the row in its stored form.
    virtual void prepareSave() {}
    // The caption the screen shows beside a column of the material.
    virtual QString fieldLabel(const QString& column) const { return column; }
};

// The rules attached to the raw-material list and to its dependent lists:
// new codes and defaults, the save test, saving and deleting at once,
// reloading the dependent lists on every move.
class MaterialRules : public QObject {
    Q_OBJECT
public:
    MaterialRules(TDM& dm, MaterialScreen& screen, QObject* parent = nullptr);

    bool NovoRegistro() const { return m_novoRegistro; }
    void clearNovoRegistro() { m_novoRegistro = false; }
    const QString& PrefixoCodigo() const { return m_prefixoCodigo; }
    int UltimoNumero() const { return m_ultimoNumero; }

    // Reads the greatest code of the whole table; sets PrefixoCodigo and
    // returns the numeric part.
    int UltimoCodigo();

    static QString blankMessage();

    // A walk over many rows (recalculating every price): the walk sends the
    // saved rows itself inside its own transaction; nothing re-reads the list
    // or reloads the dependent lists for each row.
    void setBulk(bool on) { m_bulk = on; }
    bool bulk() const { return m_bulk; }

    // Reopens the three dependent lists for the current material.
    void reloadDependents();

    // The message that tells the user a new material got another code
    // because a second workstation took the one it had meanwhile.
    static QString codeChangedMessage(const QString& taken, const QString& saved);

    // Sends a list's cached changes to the database. When the database
    // refuses one, the change is taken back into the list (the row being
    // saved is open for editing again with what the user typed, a deleted
    // row comes back), the database's reason is shown, and the action that
    // saved stops silently.
    static void applyOrRefuse(ClientDataSet& list, int maxErrors);

    // The columns of a material that go together: the sale price and what it
    // is computed from. A save that writes one of them is refused when
    // another workstation changed any of them since the material was read,
    // so no price is stored beside a cost, multiplier or divisor it was not
    // computed from.
    static QList<QStringList> priceColumns();

private:
    void attachMaterials();
    void attachDependent(ClientDataSet* list, const QString& codeColumn);
    QString currentCode() const;
    // AfterPost of a material: sends it, giving a new material the next
    // free code when another workstation took its own meanwhile, then
    // re-reads the list with the saved material current.
    void saveMaterial(ClientDataSet& materials);
    bool codeTakenMeanwhile(const QString& code, const QString& reason);
    // After a save refused because another workstation changed the rows
    // meanwhile: the list is read again, the same row current, so the
    // values stored there are on screen.
    static void showStored(ClientDataSet& list);
    // The values the user had typed into a material whose save was refused
    // because another workstation changed it meanwhile, one "label: value"
    // line each, for the refusal's message: nothing typed is lost.
    QString refusedValuesText(const ClientDataSet& ds) const;

    TDM& m_dm;
    MaterialScreen& m_screen;
    bool m_novoRegistro = false;
    QString m_prefixoCodigo;
    int m_ultimoNumero = 0;
    bool m_bulk = false;
    bool m_savingInsert = false; // the save in progress stores a new material
    bool m_resending = false;    // a save that gives a new material another code
    QString m_listedCode;        // the material the dependent lists hold
};
