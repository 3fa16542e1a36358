#pragma once

#include <QFrame>
#include <QHash>

class DescriptionRules;
class FormBehaviour;
class HelpHost;
class MaterialRules;
class PriceRules;
class QLabel;
class QMenu;
class QPushButton;
struct Session;
class TDM;
class TDM2;

// PainelComponentes: the registry screen. Every field of the current raw
// material in a bound control built from the field table (RegistryFields),
// the navigator, the side-register buttons and the context help of each
// control. The panels that open over it belong to the main window.
class RegistryPanel : public QFrame {
    Q_OBJECT
public:
    explicit RegistryPanel(HelpHost& help, QWidget* parent = nullptr);

    // Binds the fields to the raw-material list and attaches the price rules.
    void bind(TDM& dm, const Session& session);
    // Gives the description's leave rules the register they work on.
    void bindRecordRules(TDM& dm, TDM2& dm2, const MaterialRules& rules);

    // BloqueiaBotoes / LiberaBotoes: the eleven side-register buttons.
    void BloqueiaBotoes();
    void LiberaBotoes();
    // Browse and edit modes of the fields.
    void ModoConsulta();
    void ModoEdicao();
    // While the login is pending the navigator and the description are off.
    void setLoginPending(bool pending);
    void setNavigatorEnabled(bool enabled);

    // Texts the description and code editors show right now.
    QString descriptionText() const;
    QString codeText() const;
    // The description editor is enabled and visible.
    bool descriptionAvailable() const;
    void focusDescription();
    void setDescriptionWritable(bool writable);
    // Before a save of the current material: the description in canonical form.
    void prepareSave();

    // Activation: the items of the sale-unit, list and capsule-colour combos.
    void fillLists(TDM& dm, TDM2& dm2);
    // The compounded-product validity field, as the configuration asks.
    void setValidade(const QString& validadeManipulado);
    void setColour(qint32 windowsColour);
    qint32 colour() const { return m_colour; }

    // "&Fechar": the window's Esc button while the registry is idle.
    QPushButton* closeButton() const;
    // A side-register button by its name, for the panel it opens.
    QPushButton* sideButton(const QString& name) const { return m_buttons.value(name); }
    // A field's control by its name in the field table.
    QWidget* field(const QString& name) const { return m_fields.value(name); }
    template <class T> T* field(const QString& name) const { return qobject_cast<T*>(field(name)); }

signals:
    void closeRequested();
    // The price menu (its items are answered by the price rules, which hold
    // the financial right).
    void minimumMultiplierRequested();
    void recalculateAllRequested();
    // The double click on the description's label: the DCB reference.
    void dcbLookupRequested();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createFields();
    void createButtons();
    QLabel* label(const QString& text, const QRect& geometry, const char* name = nullptr);
    QLabel* after(const char* field, const QString& text, int width, const char* name = nullptr);
    void setMode(bool editing);

    HelpHost& m_help;
    FormBehaviour* m_form;
    DescriptionRules* m_description = nullptr;
    PriceRules* m_priceRules = nullptr;
    QMenu* m_priceMenu = nullptr;
    QHash<QString, QWidget*> m_fields;
    QHash<QString, QPushButton*> m_buttons;
    QList<QWidget*> m_switched;       // fields the modes switch
    QList<QPushButton*> m_locked;     // the buttons BloqueiaBotoes locks
    QList<QPushButton*> m_browseOnly; // buttons that work only while browsing
    QLabel* m_unitMin = nullptr;
    QLabel* m_unitMax = nullptr;
    QLabel* m_validityLabel = nullptr;
    QLabel* m_validityUnit = nullptr;
    qint32 m_colour = 0;
};
