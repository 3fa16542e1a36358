#pragma once

#include <QString>
#include <QStringList>

// Just enough reading of a SELECT statement for the dataset layer: its
// select-list items with their output names, the first table after FROM and
// the first ORDER BY column.
struct SelectText {
    struct Item {
        QString expression;
        QString name; // output name, upper case
    };

    bool valid = false;
    QString head; // "select " up to the first item
    QList<Item> items;
    QString rest;    // " from ..." to the end
    QString table;   // first table after FROM, upper case
    QString orderBy; // first ORDER BY column, upper case, without its alias prefix

    static SelectText parse(const QString& sql);
    // The statement with the items given.
    QString build(const QStringList& expressions) const;
};
