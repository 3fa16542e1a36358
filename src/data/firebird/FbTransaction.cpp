#include "FbTransaction.h"

#include "FbAttachment.h"
#include "FbCall.h"
#include "FbClient.h"
#include "FbResultSet.h"
#include "FbStatement.h"
#include "FbStatus.h"

#include <ibase.h>

namespace {

QByteArray transactionBlock(FbTransaction::Mode mode, int lockTimeoutSeconds)
{
    FbStatus status;
    Firebird::IXpbBuilder* tpb =
        FbClient::util()->getXpbBuilder(status.get(), Firebird::IXpbBuilder::TPB, nullptr, 0);
    if (status.failed())
        throw status.error(FbError::Kind::Transaction);
    switch (mode) {
    case FbTransaction::Mode::Write:
        tpb->insertTag(status.get(), isc_tpb_write);
        tpb->insertTag(status.get(), isc_tpb_read_committed);
        tpb->insertTag(status.get(), isc_tpb_rec_version);
        tpb->insertTag(status.get(), isc_tpb_wait);
        if (lockTimeoutSeconds > 0)
            tpb->insertInt(status.get(), isc_tpb_lock_timeout, lockTimeoutSeconds);
        break;
    case FbTransaction::Mode::Read:
        tpb->insertTag(status.get(), isc_tpb_read);
        tpb->insertTag(status.get(), isc_tpb_read_committed);
        tpb->insertTag(status.get(), isc_tpb_rec_version);
        break;
    case FbTransaction::Mode::Snapshot:
        tpb->insertTag(status.get(), isc_tpb_read);
        tpb->insertTag(status.get(), isc_tpb_concurrency);
        break;
    }
    const QByteArray block(reinterpret_cast<const char*>(tpb->getBuffer(status.get())),
                           int(tpb->getBufferLength(status.get())));
    const bool failed = status.failed();
    tpb->dispose();
    if (failed)
        throw status.error(FbError::Kind::Transaction);
    return block;
}

} // namespace

FbTransaction::FbTransaction(FbAttachment& attachment, Mode mode, int lockTimeoutSeconds)
    : m_attachment(attachment), m_mode(mode)
{
    attachment.ensureConnected();
    const QByteArray tpb = transactionBlock(
        mode, lockTimeoutSeconds < 0 ? attachment.options().lockTimeoutSeconds : lockTimeoutSeconds);
    FbStatus status;
    FbCall call(attachment, status, FbError::Kind::Transaction);
    Firebird::ITransaction* handle = attachment.handle()->startTransaction(
        call.status(), unsigned(tpb.size()), reinterpret_cast<const unsigned char*>(tpb.constData()));
    call.check();
    m_handle = handle;
    m_generation = attachment.generation();
    attachment.addTransaction(this);
}

FbTransaction::~FbTransaction()
{
    if (m_handle)
        abandon(!m_attachment.isLost() && m_generation == m_attachment.generation());
    m_attachment.removeTransaction(this);
}

Firebird::ITransaction* FbTransaction::handle() const
{
    if (!m_handle)
        throw FbError(FbError::Kind::Transaction, QStringLiteral("A transação já terminou."));
    return m_handle;
}

void FbTransaction::commit()
{
    end(true);
}

void FbTransaction::rollback()
{
    end(false);
}

void FbTransaction::end(bool commit)
{
    Firebird::ITransaction* handle = this->handle();
    if (m_generation != m_attachment.generation() || m_attachment.isLost()) {
        abandon(false);
        const QString reason = m_attachment.lostReason();
        throw FbError(FbError::Kind::Connection,
                      reason.isEmpty()
                          ? QStringLiteral("A conexão com o banco de dados foi perdida durante a transação.")
                          : reason,
                      {isc_lost_db_connection});
    }
    FbStatus status;
    FbCall call(m_attachment, status, FbError::Kind::Transaction);
    if (commit)
        handle->commit(call.status());
    else
        handle->rollback(call.status());
    if (!status.failed()) {
        m_handle = nullptr; // a successful end releases the interface
        call.check();
        return;
    }
    // A commit the server refused leaves nothing half done.
    try {
        call.check();
    } catch (...) {
        abandon(commit && !m_attachment.isLost());
        throw;
    }
}

void FbTransaction::abandon(bool rollback)
{
    if (!m_handle)
        return;
    if (rollback) {
        FbStatus status;
        m_handle->rollback(status.get());
        if (!status.failed()) {
            m_handle = nullptr;
            return;
        }
    }
    m_handle->release();
    m_handle = nullptr;
}

qint64 FbTransaction::execute(const QString& sql, const QVariantList& params)
{
    FbStatement statement(m_attachment, sql);
    statement.execute(*this, params);
    return statement.changesRows() ? statement.affectedRows() : 0;
}

QVariant FbTransaction::scalar(const QString& sql, const QVariantList& params)
{
    FbStatement statement(m_attachment, sql);
    FbResultSet rows = statement.open(*this, params);
    return rows.next() && rows.columnCount() > 0 ? rows.value(0) : QVariant();
}
