#include "TitleBar.h"

TitleBar::TitleBar(const QString& objectName, const QString& caption, QWidget* panel) : QLabel(caption, panel)
{
    setObjectName(objectName);
    setGeometry(2, 2, panel->width() - 4, 24);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("background-color: navy; color: white; font-weight: bold;"));
}
