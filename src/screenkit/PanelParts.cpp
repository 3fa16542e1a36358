#include "PanelParts.h"

#include <QLabel>
#include <QPushButton>

namespace PanelParts {

QPushButton* button(QWidget* panel, const QString& name, const QString& caption, const QRect& bounds,
                    OnEnter enter)
{
    auto* b = new QPushButton(caption, panel);
    b->setObjectName(name);
    b->setGeometry(bounds);
    b->setAutoDefault(enter == OnEnter::Press);
    return b;
}

QLabel* label(QWidget* panel, const QString& name, const QString& text, const QRect& bounds)
{
    auto* l = new QLabel(text, panel);
    l->setObjectName(name);
    l->setGeometry(bounds);
    return l;
}

void setBold(QWidget* control, qreal scale)
{
    QFont f = control->font();
    if (scale != 1)
        f.setPointSizeF(f.pointSizeF() * scale);
    f.setBold(true);
    control->setFont(f);
}

} // namespace PanelParts
