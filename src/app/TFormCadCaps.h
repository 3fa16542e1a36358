#pragma once

#include "Session.h"
#include "startup/Configuracao.h"
#include "startup/LoginPanel.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class LoginPanel;
class MaterialRules;
class PriceMaintenance;
class PriceRules;
class QAbstractButton;
class QShortcut;
class QTimer;
class RegistryPanel;
class TDM;
class TDM2;

// The main window of the raw-materials register. It composes the registry
// panel, the login panel and the side panels, and runs the window's life:
// creation, activation, login-pending state, closing.
class TFormCadCaps : public QWidget, public LoginHost {
    Q_OBJECT
public:
    explicit TFormCadCaps(QWidget* parent = nullptr);
    ~TFormCadCaps() override;

    // FormCreate found no configuration file: the program ends.
    bool terminated() const { return m_terminated; }
    const Configuracao& configuracao() const { return m_config; }
    Session& session() { return m_session; }

    // Wires the panels to the data modules (after both exist).
    void setDataModules(TDM* dm, TDM2* dm2);

    void FormActivate();
    void BloqueiaBotoes();
    void LiberaBotoes();

    // The button Esc presses.
    void setCancelButton(QAbstractButton* button);
    QAbstractButton* cancelButton() const { return m_cancelButton; }

    // Opens the operator manual on the current help subject.
    void abreManual();
    // Replaces the manual window (tests record the openings).
    std::function<void(const QString& subject)> manualOpener;

    RegistryPanel* PainelComponentes() const { return m_registry; }
    LoginPanel* PainelLogin() const { return m_login; }
    MaterialRules* rules() const { return m_rules; }
    PriceMaintenance* priceMaintenance() const { return m_priceMaintenance; }
    QTimer* Timer1;
    QTimer* Timer3;

    // LoginHost
    void loginAccepted() override;
    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    void closeWindow() override { close(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void createSidePanels();
    void applyWindowColour(qint32 colour);

    Configuracao m_config;
    Session m_session;
    bool m_terminated = false;
    bool m_activated = false;
    bool m_closed = false;
    TDM* m_dm = nullptr;
    TDM2* m_dm2 = nullptr;
    RegistryPanel* m_registry;
    LoginPanel* m_login;
    MaterialRules* m_rules = nullptr;
    PriceRules* m_priceRules = nullptr;
    PriceMaintenance* m_priceMaintenance = nullptr;
    QPointer<QAbstractButton> m_cancelButton;
    QShortcut* m_escape;
};
