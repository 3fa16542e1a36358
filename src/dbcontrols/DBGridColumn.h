#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

// How a grid shows one column of its dataset.
struct DBGridColumn {
    QString field;
    QString title; // empty: the column's display label
    int width = 0; // pixels; 0: from the column's size
    Qt::Alignment alignment = Qt::AlignLeft;
    bool readOnly = false;
    QStringList pickList; // items of a drop-down cell editor that still takes any text
};
