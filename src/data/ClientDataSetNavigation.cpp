#include "ClientDataSet.h"

#include <QScopedValueRollback>

#include <algorithm>

// Moving between records and the browse, edit and insert states.

void ClientDataSet::checkBrowseMode()
{
    requireActive();
    if (!isEditing())
        return;
    notifyUpdateData();
    if (m_modified)
        post();
    else
        cancel();
}

void ClientDataSet::scrollTo(int index)
{
    // A new row left untouched disappears here; a target below it moves
    // up with the rest of the rows.
    const int before = int(m_rows.size());
    const int placeholder = m_current;
    checkBrowseMode();
    if (int(m_rows.size()) < before && index > placeholder)
        --index;
    if (m_rows.empty()) {
        m_eof = m_bof = true;
        return;
    }
    index = std::clamp(index, 0, int(m_rows.size()) - 1);
    fire(beforeScroll);
    m_current = index;
    notifyRecord(-1);
    fire(afterScroll);
}

void ClientDataSet::goTo(int index)
{
    scrollTo(index);
    m_eof = m_bof = false;
}

void ClientDataSet::first()
{
    requireActive();
    scrollTo(0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void ClientDataSet::last()
{
    requireActive();
    scrollTo(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void ClientDataSet::next()
{
    requireActive();
    checkBrowseMode();
    if (m_current + 1 >= int(m_rows.size())) {
        m_eof = true;
        return;
    }
    scrollTo(m_current + 1);
    m_bof = false;
    m_eof = false;
}

void ClientDataSet::prior()
{
    requireActive();
    checkBrowseMode();
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    scrollTo(m_current - 1);
    m_bof = false;
    m_eof = false;
}

void ClientDataSet::moveTo(int recNo)
{
    requireActive();
    if (recNo - 1 == m_current && !isEditing())
        return;
    goTo(recNo - 1);
}

void ClientDataSet::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (m_rows.empty()) {
        insert();
        return;
    }
    fire(beforeEdit);
    m_editRow = m_rows[size_t(m_current)].row;
    m_modified = false;
    setState(State::Edit);
    fire(afterEdit);
}

void ClientDataSet::insertRow(bool atEnd)
{
    checkBrowseMode();
    const int at = atEnd || m_rows.empty() ? int(m_rows.size()) : m_current;
    fire(beforeInsert);
    fire(beforeScroll);
    Entry e;
    e.id = m_nextId++;
    e.status = Entry::Inserted;
    e.row = Row::blank(*m_layout);
    m_rows.insert(m_rows.begin() + at, e);
    m_current = at;
    m_editRow = e.row;
    m_modified = false;
    m_changedSinceInsert = false;
    m_eof = m_bof = false;
    notifyRowInserted(at);
    setState(State::Insert);
    notifyRecord(-1);
    {
        QScopedValueRollback<bool> rules(m_inInsertRules, true);
        fire(afterInsert);
    }
    fire(afterScroll);
}

void ClientDataSet::insert()
{
    requireActive();
    insertRow(false);
}

void ClientDataSet::append()
{
    requireActive();
    insertRow(true);
}

bool ClientDataSet::post()
{
    requireActive();
    if (!isEditing())
        return true;
    notifyUpdateData();
    try {
        fire(beforePost);
    } catch (const AbortAction&) {
        return false;
    }
    if (!isEditing())
        return false; // the rule cancelled the change itself
    try {
        for (int i = 0; i < m_layout->count(); ++i) {
            const ColumnInfo& c = m_layout->column(i);
            if (c.required && m_editRow.isNull(*m_layout, i))
                throw DataSetError(QStringLiteral("Field '%1' must have a value").arg(c.name));
        }
    } catch (const std::exception& e) {
        if (onPostError)
            onPostError(*this, e);
        throw;
    }
    Entry& entry = m_rows[size_t(m_current)];
    if (m_state == State::Edit && entry.status == Entry::Unchanged) {
        entry.original = entry.row;
        entry.status = Entry::Modified;
        ++m_pending;
    } else if (m_state == State::Insert) {
        ++m_pending; // the new row becomes a change only now
    }
    entry.row = m_editRow;
    entry.sequence = ++m_sequence;
    entry.changedElsewhere = false;
    m_editRow = Row();
    m_modified = false;
    setState(State::Browse);
    notifyRecord(-1);
    fire(afterPost);
    return true;
}

void ClientDataSet::cancel()
{
    requireActive();
    if (!isEditing())
        return;
    fire(beforeCancel);
    const bool wasInsert = m_state == State::Insert;
    if (wasInsert) {
        const int at = m_current;
        m_rows.erase(m_rows.begin() + at);
        notifyRowRemoved(at);
        m_current = std::max(0, std::min(m_current, int(m_rows.size()) - 1));
    }
    m_editRow = Row();
    m_modified = false;
    m_eof = m_bof = m_rows.empty();
    setState(State::Browse);
    notifyRecord(-1);
    fire(afterCancel);
    if (wasInsert)
        fire(afterScroll);
}

void ClientDataSet::remove()
{
    requireActive();
    if (isEditing()) {
        cancel();
        return;
    }
    if (m_rows.empty())
        throw DataSetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    fire(beforeDelete);
    fire(beforeScroll);
    const int at = m_current;
    Entry& entry = m_rows[size_t(at)];
    if (entry.status != Entry::Inserted)
        m_deleted.push_back(
            {entry.status == Entry::Modified ? entry.original : entry.row, ++m_sequence, at, entry.version});
    if (entry.status != Entry::Unchanged)
        --m_pending;
    m_rows.erase(m_rows.begin() + at);
    notifyRowRemoved(at);
    m_current = std::max(0, std::min(at, int(m_rows.size()) - 1));
    m_eof = m_bof = m_rows.empty();
    notifyRecord(-1);
    fire(afterDelete);
    fire(afterScroll);
}

ClientDataSet::Bookmark ClientDataSet::bookmark() const
{
    return m_rows.empty() ? 0 : m_rows[size_t(m_current)].id;
}

bool ClientDataSet::bookmarkValid(Bookmark b) const
{
    for (const Entry& e : m_rows)
        if (e.id == b)
            return true;
    return false;
}

void ClientDataSet::gotoBookmark(Bookmark b)
{
    requireActive();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_rows[size_t(i)].id == b) {
            goTo(i);
            return;
        }
    }
    throw DataSetError(QStringLiteral("Record not found"));
}
