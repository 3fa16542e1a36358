#pragma once

#include "DataLink.h"

#include <QString>

#include <functional>

class Field;
class QWidget;

// Binds one control to one column of a data source: tells the control when
// to reload its text and writes the control's text back into the row, and
// keeps the focus bookkeeping of a bound editor.
class FieldLink : public DataLink {
    Q_OBJECT
public:
    // controlText gives the text the control writes into the row; a control
    // that only shows the column has none.
    explicit FieldLink(std::function<QString()> controlText = {}, QObject* parent = nullptr);

    void setFieldName(const QString& name);
    const QString& fieldName() const { return m_fieldName; }

    bool active() const override; // the dataset is open and has the column
    Field* field() const;         // null when not active
    // The longest text the column takes; a line editor's own limit for a
    // column that is not text.
    int maxLength() const;

    // A control of one line: its text takes no tab, line break or other
    // control character.
    void setSingleLine(bool on) { m_singleLine = on; }

    // The user changed the control's text since it was last loaded.
    bool modified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }

    // Writes the control's text into the row when it was modified; a text
    // the column or the control refuses throws, with the reason for the user.
    void updateRecord();

    // The control's focus-in: a real entry (not the focus coming back from
    // a menu, a message box or a refused leave) runs `entered` under the
    // error guard.
    void focusIn(Qt::FocusReason reason, const std::function<void()>& entered);
    // The control's focus-out: writes the pending text. A text the row
    // refuses is reported and the focus taken back, which cancels the move
    // as if the control had never been left; otherwise a real leave runs
    // `left` under the error guard.
    void focusOut(QWidget* control, Qt::FocusReason reason, const std::function<void()>& left);
    // The focus is in the control.
    bool inside() const { return m_inside; }
    // The control shows the full value while it has the focus and the
    // display text otherwise: it is reloaded as the focus comes and goes.
    void setFullValueWhileFocused(bool on) { m_fullValueWhileFocused = on; }

signals:
    // The control reloads its text from the field.
    void dataChange();
    // Bound to another dataset or column: the control takes its limits again.
    void activeChanged();

private:
    void onRecordChanged(int column);

    std::function<QString()> m_controlText;
    QString m_fieldName;
    bool m_modified = false;
    bool m_updating = false;
    bool m_inside = false;
    bool m_leaving = false;
    bool m_fullValueWhileFocused = false;
    bool m_singleLine = false;
};
