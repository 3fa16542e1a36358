#pragma once

#include <QLabel>

// The title bar across the top of a panel: its caption, bold and white on
// navy, centred over the panel's whole width.
class TitleBar : public QLabel {
    Q_OBJECT
public:
    TitleBar(const QString& objectName, const QString& caption, QWidget* panel);
    // At bounds of its own, for a panel whose bar is taller or lower.
    TitleBar(const QString& objectName, const QString& caption, const QRect& bounds, QWidget* panel);
};
