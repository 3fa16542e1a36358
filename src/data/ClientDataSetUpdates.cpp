#include "ClientDataSet.h"

#include "SqlConnection.h"
#include "UpdateBatch.h"

#include <algorithm>

// Sending the cached changes to the database, and discarding them.

std::vector<ClientDataSet::PendingChange> ClientDataSet::pendingChanges() const
{
    std::vector<PendingChange> pending;
    // Changed rows are usually near the current one: look outwards from it
    // and stop once every change is found, so applying after each post does
    // not cost a walk over the whole list.
    const int n = int(m_rows.size());
    int found = 0;
    const auto visit = [&](int i) {
        if (m_rows[size_t(i)].status != Entry::Unchanged) {
            pending.push_back({m_rows[size_t(i)].sequence, i, -1});
            ++found;
        }
    };
    if (n > 0 && m_pending > 0) {
        visit(m_current);
        for (int d = 1; found < m_pending && (m_current - d >= 0 || m_current + d < n); ++d) {
            if (m_current - d >= 0)
                visit(m_current - d);
            if (found < m_pending && m_current + d < n)
                visit(m_current + d);
        }
    }
    for (size_t i = 0; i < m_deleted.size(); ++i)
        pending.push_back({m_deleted[i].sequence, -1, int(i)});
    std::sort(pending.begin(), pending.end(),
              [](const PendingChange& a, const PendingChange& b) { return a.sequence < b.sequence; });
    return pending;
}

RowChange ClientDataSet::changeOf(const PendingChange& pending) const
{
    if (pending.deleted >= 0) {
        const Deleted& d = m_deleted[size_t(pending.deleted)];
        return {RowChange::Delete, Row(), d.original, d.version};
    }
    const Entry& e = m_rows[size_t(pending.row)];
    if (e.status == Entry::Inserted)
        return {RowChange::Insert, e.row, e.original};
    return {RowChange::Update, e.row, e.original, e.version};
}

int ClientDataSet::applyUpdates(int maxErrors, bool stopAtFirstFailure)
{
    requireActive();
    checkBrowseMode();
    m_applyErrors.clear();

    const std::vector<PendingChange> pending = pendingChanges();
    if (pending.empty())
        return 0;
    std::vector<RowChange> changes;
    changes.reserve(pending.size());
    for (const PendingChange& p : pending)
        changes.push_back(changeOf(p));

    struct Stop {};
    std::vector<bool> failed(pending.size(), false);
    std::vector<bool> changedElsewhere(pending.size(), false);
    int errors = 0;
    SqlConnection* connection = query()->connection();
    const auto run = [connection](const char* sql) { connection->run(QString::fromLatin1(sql)); };
    // One change alone. A change with statements of its own succeeds or
    // fails with them.
    const auto applyOne = [&](size_t i) {
        const bool atomic = m_provider->atomic(changes[i]);
        try {
            if (atomic)
                run("SAVEPOINT TVX_CHANGE");
            m_provider->apply(*m_layout, changes[i]);
            if (atomic)
                run("RELEASE SAVEPOINT TVX_CHANGE");
            return true;
        } catch (const AppError& e) {
            if (atomic)
                run("ROLLBACK TO SAVEPOINT TVX_CHANGE");
            failed[i] = true;
            changedElsewhere[i] = dynamic_cast<const RowChangedElsewhere*>(&e) != nullptr;
            ++errors;
            m_applyErrors << e.message();
            if (maxErrors >= 0 && errors > maxErrors)
                throw Stop();
            return false;
        }
    };
    // A run of updates of the same columns from change i on, sent in one
    // round trip. Returns how many it sent: none when the run is a single
    // change or the database refused it (each is then tried alone, to find
    // the one it refuses).
    const auto applyBatch = [&](size_t i) -> size_t {
        ChangeStatement first = m_provider->statementFor(*m_layout, changes[i]);
        if (!m_provider->canBatch(changes[i], first))
            return 0;
        UpdateBatch batch(std::move(first));
        for (size_t k = i + 1; k < changes.size() && !batch.full(); ++k) {
            ChangeStatement next = m_provider->statementFor(*m_layout, changes[k]);
            if (!m_provider->canBatch(changes[k], next) || !batch.add(std::move(next)))
                break;
        }
        if (batch.size() < 2)
            return 0;
        try {
            run("SAVEPOINT TVX_BATCH");
            m_provider->applyBatch(batch);
            run("RELEASE SAVEPOINT TVX_BATCH");
            return batch.size();
        } catch (const AppError&) {
            run("ROLLBACK TO SAVEPOINT TVX_BATCH");
            return 0;
        }
    };
    try {
        connection->inTransaction([&] {
            size_t i = 0;
            while (i < changes.size()) {
                if (const size_t sent = applyBatch(i)) {
                    i += sent;
                    continue;
                }
                if (!applyOne(i) && stopAtFirstFailure) {
                    // The rest stays cached, not tried.
                    std::fill(failed.begin() + long(i) + 1, failed.end(), true);
                    return;
                }
                ++i;
            }
        });
    } catch (const Stop&) {
        return errors; // rolled back: every change stays cached
    }
    keepApplied(pending, failed, changedElsewhere);
    return errors;
}

bool ClientDataSet::keepsItsPlace(const Entry& e, const std::vector<int>& order) const
{
    if (order.empty())
        return false;
    for (int c : order) {
        if (c < 0 || !e.row.sameValue(*m_layout, c, e.original))
            return false;
    }
    return true;
}

void ClientDataSet::keepApplied(const std::vector<PendingChange>& pending, const std::vector<bool>& failed,
                                const std::vector<bool>& changedElsewhere)
{
    std::vector<int> order;
    for (const QString& column : m_provider->orderColumns())
        order.push_back(m_layout->indexOf(column));
    std::vector<Deleted> remaining;
    for (size_t i = 0; i < pending.size(); ++i) {
        const PendingChange& p = pending[i];
        if (failed[i]) {
            if (p.deleted >= 0) {
                remaining.push_back(m_deleted[size_t(p.deleted)]);
                remaining.back().changedElsewhere = changedElsewhere[i];
            } else {
                m_rows[size_t(p.row)].changedElsewhere = changedElsewhere[i];
            }
            continue;
        }
        if (p.row >= 0) {
            Entry& e = m_rows[size_t(p.row)];
            // What the database made of the row (defaults, triggers) is
            // read again with the next refresh, which also learns its place
            // in the order unless the columns it is ordered by kept theirs.
            e.version = e.status == Entry::Modified && keepsItsPlace(e, order) ? RowVersion::WrittenInPlace
                                                                               : RowVersion::Unknown;
            e.status = Entry::Unchanged;
            e.original = Row();
            e.changedElsewhere = false;
            --m_pending;
        }
    }
    m_deleted = std::move(remaining);
}

void ClientDataSet::cancelUpdates()
{
    requireActive();
    if (isEditing())
        cancel();
    for (size_t i = 0; i < m_rows.size();) {
        Entry& e = m_rows[i];
        if (e.status == Entry::Inserted) {
            m_rows.erase(m_rows.begin() + long(i));
            continue;
        }
        if (e.status == Entry::Modified) {
            e.row = e.original;
            e.original = Row();
            e.status = Entry::Unchanged;
        }
        e.changedElsewhere = false;
        ++i;
    }
    // Deleted rows come back at the end; the next re-read puts them in order.
    for (Deleted& d : m_deleted) {
        Entry e;
        e.id = m_nextId++;
        e.row = d.original;
        // Not where the order puts it: the re-read learns its place again.
        e.version = RowVersion::Unknown;
        m_rows.push_back(std::move(e));
    }
    m_deleted.clear();
    m_pending = 0;
    m_current = m_rows.empty() ? 0 : std::min(m_current, int(m_rows.size()) - 1);
    m_eof = m_bof = m_rows.empty();
    notifyReset();
    notifyRecord(-1);
}

void ClientDataSet::reopenRefused()
{
    requireActive();
    m_changedElsewhere = 0;
    m_refusedValues.clear();
    if (isEditing() || changeCount() == 0)
        return;
    std::vector<Entry> kept;
    kept.reserve(m_rows.size());
    int current = 0;
    bool reopened = false;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        Entry& e = m_rows[size_t(i)];
        if (e.status != Entry::Unchanged) {
            --m_pending;
            if (e.changedElsewhere) {
                // Back to what was read; a refresh shows what is stored now.
                ++m_changedElsewhere;
                e.changedElsewhere = false;
                if (i == m_current && e.status == Entry::Modified)
                    for (int c = 0; c < m_layout->count(); ++c)
                        if (!e.row.sameValue(*m_layout, c, e.original))
                            m_refusedValues.push_back({c, e.row.value(*m_layout, c)});
                e.row = e.original;
                e.original = Row();
                e.status = Entry::Unchanged;
            } else if (i == m_current) {
                // The user's own values stay on screen, to be corrected or cancelled.
                reopened = true;
                m_editRow = e.row;
                if (e.status == Entry::Modified) {
                    e.row = e.original;
                    e.original = Row();
                    e.status = Entry::Unchanged;
                }
            } else if (e.status == Entry::Inserted) {
                continue;
            } else {
                e.row = e.original;
                e.original = Row();
                e.status = Entry::Unchanged;
            }
        }
        if (i == m_current)
            current = int(kept.size());
        kept.push_back(std::move(e));
    }
    m_rows = std::move(kept);
    // The latest deletion first, so each row goes back where it was.
    for (auto d = m_deleted.rbegin(); d != m_deleted.rend(); ++d) {
        Entry e;
        e.id = m_nextId++;
        e.row = d->original;
        e.version = d->version;
        if (d->changedElsewhere)
            ++m_changedElsewhere;
        const int at = std::clamp(d->at, 0, int(m_rows.size()));
        m_rows.insert(m_rows.begin() + at, std::move(e));
        if (!reopened)
            current = at;
        else if (at <= current)
            ++current;
    }
    m_deleted.clear();
    m_current = m_rows.empty() ? 0 : std::min(current, int(m_rows.size()) - 1);
    m_eof = m_bof = m_rows.empty();
    notifyReset();
    if (reopened) {
        m_modified = true;
        m_changedSinceInsert = true;
        setState(m_rows[size_t(m_current)].status == Entry::Inserted ? State::Insert : State::Edit);
    }
    notifyRecord(-1);
}
