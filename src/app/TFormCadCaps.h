#pragma once

#include "data/MaterialRules.h"
#include "login/LoginPanel.h"
#include "sideregisters/SidePanelHost.h"
#include "startup/Configuracao.h"
#include "startup/Session.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QShortcut;
class RegistryPanel;
class SidePanel;

// The main window of the raw-materials register. It composes the registry
// panel, the login panel and the panels that open over the registry, and
// runs the window's life: creation, activation, login-pending state,
// closing. It is the host the screens talk to: the side-register buttons,
// the Esc button, the help subject and the manual, the data modules.
class TFormCadCaps : public QWidget, public LoginHost, public SidePanelHost, public MaterialScreen {
    Q_OBJECT
public:
    explicit TFormCadCaps(QWidget* parent = nullptr);
    // The caption until a login replaces it with the user and the workstation.
    static const QString DesignCaption;
    ~TFormCadCaps() override;

    // FormCreate found no configuration file: the program ends.
    bool terminated() const { return m_terminated; }
    const Configuracao& configuracao() const { return m_config; }
    Session& session() { return m_session; }

    // Wires the screens to the data modules (after both exist) and creates
    // the panels.
    void setDataModules(TDM* dm, TDM2* dm2);

    void FormActivate();

    // Replaces the manual window (tests record the openings).
    std::function<void(const QString& subject)> manualOpener;

    RegistryPanel* PainelComponentes() const { return m_registry; }
    LoginPanel* PainelLogin() const { return m_login; }

    // SidePanelHost
    void BloqueiaBotoes() override;
    void LiberaBotoes() override;
    QAbstractButton* cancelButton() const override { return m_cancelButton; }
    void setCancelButton(QAbstractButton* button) override { m_cancelButton = button; }
    void setAssuntoAjuda(const QString& subject) override { m_session.setAssunto(subject); }
    void abreManual() override;
    TDM& dm() override { return *m_dm; }
    TDM2& dm2() override { return *m_dm2; }
    MaterialRules& materialRules() override { return *m_rules; }
    MaterialScreen& materialScreen() override { return *this; }
    void setNavigatorEnabled(bool enabled) override;

    // MaterialScreen
    void ModoConsulta() override;
    void ModoEdicao() override;
    bool registryVisible() const override;
    QString descriptionText() const override;
    QString codeText() const override;
    bool descriptionAvailable() const override;
    void focusDescription() override;
    void setDescriptionWritable(bool writable) override;
    void materialChanged() override;
    void prepareSave() override;
    QString fieldLabel(const QString& column) const override;

    // LoginHost
    void loginAccepted() override;
    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    void loginWithdrawn() override;
    void closeWindow() override { close(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void createTimers();
    void createPanels();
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
    // Every panel over the registry, with the side button that opens it.
    struct PanelEntry {
        SidePanel* panel;
        const char* button; // nullptr: a menu or another panel opens it
    };
    std::vector<PanelEntry> m_panels;
    QPointer<QAbstractButton> m_cancelButton;
    QShortcut* m_escape;
};
