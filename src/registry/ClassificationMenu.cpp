#include "ClassificationMenu.h"

#include "data/ClientDataSet.h"
#include "platform/MessageBoxes.h"

#include <QLabel>
#include <QMenu>
#include <QWidget>

const std::vector<ClassificationMenu::Item>& ClassificationMenu::items()
{
    // Allopathic and phytotherapic raw materials share the register's own group.
    static const std::vector<Item> list = {
        {"Veculo1", "Veículo", "VEI"},        {"Excipiente1", "Excipiente", "EXC"},
        {"Embalagem1", "Embalagem", "EMB"},   {"Cpsula1", "Cápsula", "CAP"},
        {"Revenda1", "Revenda", "REV"},       {"Alopatia1", "Alopatia", "MP"},
        {"Homeoptica1", "Homeopatia", "HOM"}, {"Fitoterapia1", "Fitoterapia", "MP"},
        {"Floral1", "Floral", "FLO"},
    };
    return list;
}

ClassificationMenu::ClassificationMenu(QWidget& screen, ClientDataSet& materials)
    : QObject(&screen), m_materials(materials), m_menu(new QMenu(&screen))
{
    m_menu->setObjectName(QStringLiteral("PopupMenu4"));
    for (const Item& item : items()) {
        QAction* action = m_menu->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        const QString code = QString::fromLatin1(item.code);
        connect(action, &QAction::triggered, this,
                [this, code] { Guarded([this, code] { classify(code); }); });
    }
    // Right-clicks that no control takes reach the screen; the menu answers
    // only those on the screen's background and its own captions, not the
    // ones passed on by a control or a panel open over the screen.
    screen.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&screen, &QWidget::customContextMenuRequested, m_menu, [this, &screen](const QPoint& pos) {
        const QWidget* hit = screen.childAt(pos);
        if (!hit || (qobject_cast<const QLabel*>(hit) && hit->parentWidget() == &screen))
            m_menu->popup(screen.mapToGlobal(pos));
    });
}

void ClassificationMenu::classify(const QString& code)
{
    m_materials.edit();
    m_materials.fieldByName(QStringLiteral("GRUPO")).setAsString(code);
    m_materials.post();
}
