#include "TFormCadCaps.h"

#include "platform/MessageBoxes.h"

#include <QGuiApplication>
#include <QScreen>

TFormCadCaps::TFormCadCaps(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormCadCaps"));
    setWindowTitle(QStringLiteral("  Cadastro de Matérias Primas"));
    FormCreate();
}

void TFormCadCaps::FormCreate()
{
    resize(800, 600);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (m_config.LeConfiguracao() == Configuracao::Result::Missing) {
        MessageBoxes::current().show(Configuracao::missingMessage());
        m_terminated = true;
        return;
    }
    if (!m_config.error.isEmpty())
        MessageBoxes::current().show(m_config.error, MessageBoxes::Icon::Error);
}

void TFormCadCaps::setDataModules(TDM* dm, TDM2* dm2)
{
    m_dm = dm;
    m_dm2 = dm2;
}
