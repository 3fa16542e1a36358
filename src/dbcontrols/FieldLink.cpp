#include "FieldLink.h"

#include "data/ClientDataSet.h"
#include "data/ValueLimits.h"
#include "platform/MessageBoxes.h"

#include <QScopedValueRollback>
#include <QWidget>

FieldLink::FieldLink(std::function<QString()> controlText, QObject* parent)
    : DataLink(parent), m_controlText(std::move(controlText))
{
    connect(this, &DataLink::dataSetChanged, this, [this] {
        m_modified = false;
        emit activeChanged();
        emit dataChange();
    });
    connect(this, &DataLink::recordChanged, this, &FieldLink::onRecordChanged);
    setUpdateHandler([this] { updateRecord(); });
}

void FieldLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    m_modified = false;
    emit dataChange();
}

bool FieldLink::active() const
{
    const ClientDataSet* ds = dataSet();
    return ds && ds->active() && ds->hasField(m_fieldName);
}

Field* FieldLink::field() const
{
    return active() ? dataSet()->findField(m_fieldName) : nullptr;
}

int FieldLink::maxLength() const
{
    const Field* f = field();
    const int size = f && f->info().kind == ColumnKind::Text ? f->info().size : 0;
    return size > 0 ? size : 32767;
}

void FieldLink::updateRecord()
{
    if (!m_modified || m_updating)
        return;
    {
        QScopedValueRollback<bool> updating(m_updating, true);
        Field* f = field();
        if (f && m_controlText) {
            const QString text = m_controlText();
            if (m_singleLine) {
                const QString refused = ValueLimits::singleLineProblem(text);
                if (!refused.isEmpty())
                    throw ConversionError(refused);
            }
            f->setAsString(text);
        }
    }
    m_modified = false;
}

void FieldLink::onRecordChanged(int column)
{
    if (m_updating)
        return;
    Field* f = field();
    if (column >= 0 && (!f || f->index() != column))
        return;
    m_modified = false;
    emit dataChange();
}

void FieldLink::focusIn(Qt::FocusReason reason, const std::function<void()>& entered)
{
    // The focus taken back while the control is being left is no entry.
    const bool returned = m_leaving;
    if (!returned && (m_inside || !isRealFocusMove(reason)))
        return;
    m_inside = true;
    if (m_fullValueWhileFocused && !m_modified)
        emit dataChange();
    if (!returned)
        Guarded(entered);
}

void FieldLink::focusOut(QWidget* control, Qt::FocusReason reason, const std::function<void()>& left)
{
    if (!m_inside || !isRealFocusMove(reason))
        return;
    m_inside = false;
    // Until the leave rules are done, the focus coming back is no entry.
    QScopedValueRollback<bool> leaving(m_leaving, true);
    if (!Guarded([this] { updateRecord(); })) {
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_fullValueWhileFocused && !m_modified)
        emit dataChange();
    Guarded(left);
}
