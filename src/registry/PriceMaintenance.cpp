#include "PriceMaintenance.h"

#include "RegistryPanel.h"
#include "data/DataModules.h"
#include "data/MaterialRules.h"
#include "data/PriceRecalculation.h"
#include "dbcontrols/Gauge.h"
#include "platform/AppError.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

namespace {

const QRect kBounds(168, 176, 561, 153);

QFrame* makePanel(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setLineWidth(2);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

} // namespace

PriceMaintenance::PriceMaintenance(RegistryPanel& panel, TDM& dm, MaterialRules& rules, QObject* parent)
    : QObject(parent), m_panel(panel), m_dm(dm), m_rules(rules)
{
    setObjectName(QStringLiteral("PriceMaintenance"));
    Panel5 = makePanel(&panel, "Panel5");
    auto* l5 = new QLabel(QStringLiteral("Recalculando todos os valores unitários de venda"), Panel5);
    l5->setGeometry(20, 30, 520, 24);
    QFont f = l5->font();
    f.setBold(true);
    l5->setFont(f);
    Gauge2 = new Gauge(Panel5);
    Gauge2->setObjectName(QStringLiteral("Gauge2"));
    Gauge2->setGeometry(20, 70, 520, 30);

    Panel10 = makePanel(&panel, "Panel10");
    auto* l10 = new QLabel(QStringLiteral("Multiplicador mínimo a ser utilizado "), Panel10);
    l10->setGeometry(20, 30, 280, 26);
    l10->setFont(f);
    Edit2 = new QLineEdit(Panel10);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(300, 30, 120, 26);
    Edit2->installEventFilter(this);
    BitBtn17 = new QPushButton(QStringLiteral("Cancelar"), Panel10);
    BitBtn17->setObjectName(QStringLiteral("BitBtn17"));
    BitBtn17->setGeometry(300, 90, 110, 32);
    BitBtn9 = new QPushButton(QStringLiteral("Aplicar"), Panel10);
    BitBtn9->setObjectName(QStringLiteral("BitBtn9"));
    BitBtn9->setGeometry(420, 90, 110, 32);

    connect(BitBtn17, &QPushButton::clicked, this, [this] { Panel10->hide(); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { Guarded([this] { aplicaMinimo(); }); });
    connect(panel.Definirmenormultiplicador1, &QAction::triggered, this, [this] { defineMinimo(); });
    connect(panel.Recalculartodosospreos2, &QAction::triggered, this,
            [this] { Guarded([this] { recalculaTodos(); }); });
}

void PriceMaintenance::defineMinimo()
{
    Panel10->setGeometry(kBounds);
    Panel10->raise();
    Panel10->show();
    Edit2->setFocus(Qt::OtherFocusReason);
}

bool PriceMaintenance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Edit2 || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        BitBtn9->click();
        return true;
    }
    if (key->key() == Qt::Key_Backspace)
        return false;
    const QString t = key->text();
    if (t == QLatin1String(",")) {
        Edit2->insert(QStringLiteral("."));
        return true;
    }
    if (t.size() == 1 && (t.at(0).isDigit() || t == QLatin1String(".")) && t.at(0).unicode() < 128)
        return false;
    // Navigation keys pass; every other typed key is discarded.
    return !t.isEmpty() || key->key() == Qt::Key_Delete;
}

void PriceMaintenance::aplicaMinimo()
{
    const QString t = Edit2->text();
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]*)?$|^\\.[0-9]+$"));
    if (!number.match(t).hasMatch())
        throw AppError(
            QStringLiteral("Multiplicador mínimo inválido: \"%1\". Digite um número, por exemplo 2.5.")
                .arg(t));
    const double minimo = t.toDouble();
    m_dm.execute(
        QStringLiteral("update componen set multiplicador = ? where multiplicador < ? and grupo = 'MP'"),
        {minimo, minimo});
    Panel10->hide();
    // The walk must see the new multipliers.
    m_dm.Componentes->refresh();
    recalculaTodos();
}

bool PriceMaintenance::recalculaTodos()
{
    Gauge2->setMinValue(0);
    Gauge2->setProgress(0);
    Panel5->setGeometry(kBounds);
    Panel5->raise();
    Panel5->show();
    PriceRecalculation::Progress progress;
    progress.started = [this](int total) {
        Gauge2->setMaxValue(std::max(total, 1));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress.advanced = [this](int done) {
        Gauge2->setProgress(done);
        // The window keeps painting; clicks wait for the end of the walk.
        if (done % 101 == 0)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QString error;
    try {
        error = PriceRecalculation::run(m_dm, m_rules, progress);
    } catch (...) {
        Panel5->hide();
        throw;
    }
    Panel5->hide();
    if (!error.isEmpty()) {
        MessageBoxes::current().show(error, MessageBoxes::Icon::Error);
        return false;
    }
    MessageBoxes::current().show(QStringLiteral("Procedimento concluído."));
    return true;
}
