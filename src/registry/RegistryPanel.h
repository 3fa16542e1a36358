#pragma once

#include "data/MaterialRules.h"

#include <QFrame>
#include <QHash>

#include <functional>

class DBComboBox;
class DBEdit;
class DBLookupComboBox;
class DBNavigator;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
struct Session;
class TDM;
class TDM2;

// PainelComponentes: the registry screen. Every field of the current raw
// material in a bound editor, the navigator, the side-register buttons and
// the context help of each control.
class RegistryPanel : public QFrame, public MaterialScreen {
    Q_OBJECT
public:
    RegistryPanel(Session& session, QWidget* parent = nullptr);

    // Binds the editors to the raw-material list.
    void bind(TDM& dm);

    // MaterialScreen
    void BloqueiaBotoes() override;
    void LiberaBotoes() override;
    void ModoConsulta() override;
    void ModoEdicao() override;
    bool registryVisible() const override { return isVisible(); }
    QString descriptionText() const override;
    QString codeText() const override;
    bool descriptionAvailable() const override;
    void focusDescription() override;
    void setDescriptionWritable(bool writable) override;

    // Activation: the items of the sale-unit, list and capsule-colour combos.
    void fillLists(TDM& dm, TDM2& dm2);
    // The compounded-product validity field, as the configuration asks.
    void setValidade(const QString& validadeManipulado);
    void setColour(qint32 windowsColour);
    qint32 colour() const { return m_colour; }

    // Opens the manual on the current help subject (set by the window).
    std::function<void()> abreManual;

    // Moves the focus to the next control in tab order, skipping hidden,
    // disabled and non-stop controls, as Enter does in the editors.
    void focusNext(QWidget* from);

    // The controls, by the names the system gives them.
    DBNavigator* DBNavigator1;
    DBEdit *DBEdit1, *DBEdit50, *DBEdit3, *DBEdit2, *DBEdit5, *DBEdit6, *DBEdit25, *DBEdit90;
    DBEdit *DBEdit9, *DBEdit10, *DBDensidade, *DBEdit12, *DBEdit14, *DBEdit20, *DBEdit13;
    DBEdit *DBEditValidadeProdManip, *DBEdit19, *DBEdit18, *DBEditDCB, *DBEdit16, *DBEdit15;
    DBEdit *DBEdit69, *DBEdit70, *DBEdit7, *DBEdit17, *DBEdit8;
    QLineEdit* NomeComponente = nullptr; // the search box, placed by the search panel
    DBComboBox *DBCBUnid, *DBComboBox6, *DBUsaExcip, *DBCBUnidVenda, *DBComboBox4, *DBComboBox3;
    DBComboBox *DBGrupoS, *DBComboBox1, *DBCBLista, *DBComboBox2;
    DBLookupComboBox* DBLookupComboBox3;
    QPushButton *BotFecharComp, *botgradecomp, *BotPesqcomp, *BotIncompat, *BitBtnUltimaCompra;
    QPushButton *BotItens, *BotFichaTec, *BotExcipienteUsado, *botsinonimos, *BotmEq, *BotAvisos;
    QPushButton *BitBtn6, *Button1, *BotCadFechado, *BotCadAberto;
    QLabel *Label2, *Label9, *LabelValidade, *Label8, *LabelUnidMin, *LabelUnidMax;
    QMenu* PopupMenu1;
    QAction* ManualdeOperao1;
    QMenu* PopupMenu5;
    QAction* Definirmenormultiplicador1;
    QAction* Recalculartodosospreos2;

signals:
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    DBEdit* edit(const char* name, const char* column, const QRect& geometry);
    DBComboBox* combo(const char* name, const char* column, const QRect& geometry,
                      const QStringList& items = {});
    QLabel* label(const QString& text, const QRect& geometry, const char* name = nullptr);
    QPushButton* button(const char* name, const QString& caption, const QRect& geometry);
    void setMode(bool editing);
    void setUpHelp();
    void setUpKeyboard();
    void contextRequested(QWidget* control, const QPoint& globalPos);
    void DBEdit3Enter();
    void DBEdit1Enter();
    // The description in canonical form, marked for the row while editing.
    void normalizeDescription();

    Session& m_session;
    qint32 m_colour = 0;
    QList<QWidget*> m_tabOrder;
    QHash<QObject*, QString> m_subjects;
    QList<QWidget*> m_modeControls;
    QList<QPushButton*> m_sideButtons;
    QList<QWidget*> m_f1Controls;
};
