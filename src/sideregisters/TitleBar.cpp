#include "TitleBar.h"

TitleBar::TitleBar(const QString& objectName, const QString& caption, QWidget* panel)
    : TitleBar(objectName, caption, QRect(2, 2, panel->width() - 4, 24), panel)
{
}

TitleBar::TitleBar(const QString& objectName, const QString& caption, const QRect& bounds, QWidget* panel)
    : QLabel(caption, panel)
{
    setObjectName(objectName);
    setGeometry(bounds);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("background-color: navy; color: white; font-weight: bold;"));
}
