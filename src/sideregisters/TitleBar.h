#pragma once

#include <QLabel>

// The title bar across the top of a side panel: its caption, bold and white
// on navy, centred over the panel's whole width.
class TitleBar : public QLabel {
    Q_OBJECT
public:
    TitleBar(const QString& objectName, const QString& caption, QWidget* panel);
};
