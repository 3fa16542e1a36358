#include "MinimumMultiplierPanel.h"

#include "PriceRecalculationPanel.h"
#include "data/DataModules.h"
#include "data/ValueLimits.h"
#include "platform/AppError.h"
#include "platform/MessageBoxes.h"
#include "platform/Numbers.h"
#include "screenkit/PanelParts.h"
#include "sideregisters/SidePanelHost.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

MinimumMultiplierPanel::MinimumMultiplierPanel(SidePanelHost& host, PriceRecalculationPanel& recalculation,
                                               QWidget* parent)
    : SidePanel(host, QStringLiteral("Panel10"), QRect(168, 176, 561, 153), parent),
      m_recalculation(recalculation)
{
    PanelParts::setBold(PanelParts::label(
        this, QString(), QStringLiteral("Multiplicador mínimo a ser utilizado "), QRect(20, 30, 280, 26)));
    m_minimum = new QLineEdit(this);
    m_minimum->setObjectName(QStringLiteral("Edit2"));
    m_minimum->setGeometry(300, 30, 120, 26);
    m_minimum->installEventFilter(this);
    auto* cancel = PanelParts::button(this, QStringLiteral("BitBtn17"), QStringLiteral("Cancelar"),
                                      QRect(300, 90, 110, 32), PanelParts::OnEnter::PassOn);
    m_apply = PanelParts::button(this, QStringLiteral("BitBtn9"), QStringLiteral("Aplicar"),
                                 QRect(420, 90, 110, 32), PanelParts::OnEnter::PassOn);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_apply, &QPushButton::clicked, this, [this] { Guarded([this] { aplicaMinimo(); }); });
    setLocksButtons(false); // a menu opens it, not a side button
}

void MinimumMultiplierPanel::opened()
{
    m_minimum->setFocus(Qt::OtherFocusReason);
}

bool MinimumMultiplierPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_minimum || event->type() != QEvent::KeyPress)
        return SidePanel::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        m_apply->click();
        return true;
    }
    if (key->key() == Qt::Key_Backspace)
        return false;
    const QString t = key->text();
    if (t == QLatin1String(",")) {
        m_minimum->insert(QStringLiteral("."));
        return true;
    }
    if (t.size() == 1 && (t.at(0).isDigit() || t == QLatin1String(".")) && t.at(0).unicode() < 128)
        return false;
    // Navigation keys pass; every other typed key is discarded.
    return !t.isEmpty() || key->key() == Qt::Key_Delete;
}

void MinimumMultiplierPanel::aplicaMinimo()
{
    const QString t = m_minimum->text();
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]*)?$|^\\.[0-9]+$"));
    if (!number.match(t).hasMatch())
        throw AppError(
            QStringLiteral("Multiplicador mínimo inválido: \"%1\". Digite um número, por exemplo 2.5.")
                .arg(t));
    // Taken exactly as typed: the text is digits and at most one point.
    const std::optional<Decimal> exact = Decimal::parse(t, QLocale::c());
    std::optional<Decimal> minimum = exact ? exact : Decimal::fromDouble(t.toDouble(), Decimal::MaxScale);
    const QVariant minimo = minimum ? QVariant::fromValue(*minimum) : QVariant(t.toDouble());
    TDM& dm = host().dm();
    // Given to every material: it must fit the multiplier's column, and is
    // compared with the multipliers at the places the column stores.
    if (const Field* multiplier = dm.Componentes->findField(QStringLiteral("MULTIPLICADOR"))) {
        const QString refused = ValueLimits::problem(multiplier->info(), minimo, Numbers::locale());
        if (!refused.isEmpty())
            throw AppError(refused);
        if (minimum)
            minimum = minimum->rescaled(multiplier->info().scale);
    }
    // The multipliers below the minimum are raised by the price walk itself,
    // each in the same save as the price computed from it: a walk stopped by
    // a refused row leaves the materials after it with their old multiplier
    // and the price that goes with it, never one without the other.
    close();
    m_recalculation.recalculaTodos(minimum);
}
