#include "FbAttachment.h"

#include "FbCall.h"
#include "FbClient.h"
#include "FbStatement.h"
#include "FbStatus.h"
#include "FbTransaction.h"
#include "FbWatchdog.h"
#include "platform/Decimal.h"

#include <ibase.h>

#include <QElapsedTimer>

#include <algorithm>

namespace {

// A parameter block built with the client library's builder.
class ParameterBlock {
public:
    explicit ParameterBlock(unsigned kind)
    {
        m_builder = FbClient::util()->getXpbBuilder(m_status.get(), kind, nullptr, 0);
        check();
    }
    ~ParameterBlock() { m_builder->dispose(); }
    ParameterBlock(const ParameterBlock&) = delete;
    ParameterBlock& operator=(const ParameterBlock&) = delete;

    void add(unsigned char tag, const QString& value)
    {
        m_builder->insertString(m_status.get(), tag, value.toUtf8().constData());
    }
    void add(unsigned char tag, int value) { m_builder->insertInt(m_status.get(), tag, value); }
    void add(unsigned char tag) { m_builder->insertTag(m_status.get(), tag); }
    unsigned length() { return m_builder->getBufferLength(m_status.get()); }
    const unsigned char* buffer() { return m_builder->getBuffer(m_status.get()); }
    void check()
    {
        if (m_status.failed())
            throw m_status.error(FbError::Kind::Connection);
    }

private:
    FbStatus m_status;
    Firebird::IXpbBuilder* m_builder = nullptr;
};

} // namespace

FbAttachment::FbAttachment(FbConnectionOptions options) : m_options(std::move(options))
{
    Decimal::registerConverters();
}

FbAttachment::~FbAttachment()
{
    disconnect();
}

void FbAttachment::connect()
{
    if (m_handle)
        return;
    attach(false, QString(), 0);
}

void FbAttachment::create(const QString& defaultCharacterSet, int pageSize)
{
    disconnect();
    attach(true, defaultCharacterSet, pageSize);
}

void FbAttachment::attach(bool create, const QString& characterSet, int pageSize)
{
    ParameterBlock dpb(Firebird::IXpbBuilder::DPB);
    // Every string of the block, the file name included, is UTF-8.
    dpb.add(isc_dpb_utf8_filename);
    dpb.add(isc_dpb_user_name, m_options.user);
    dpb.add(isc_dpb_password, m_options.password);
    if (!m_options.role.isEmpty())
        dpb.add(isc_dpb_sql_role_name, m_options.role);
    dpb.add(isc_dpb_lc_ctype, m_options.characterSet);
    dpb.add(isc_dpb_sql_dialect, m_options.dialect);
    if (m_options.connectTimeoutSeconds > 0)
        dpb.add(isc_dpb_connect_timeout, m_options.connectTimeoutSeconds);
    if (create) {
        dpb.add(isc_dpb_set_db_charset, characterSet);
        dpb.add(isc_dpb_page_size, pageSize);
    }
    dpb.check();

    FbStatus status;
    const QByteArray database = m_options.database.toUtf8();
    Firebird::IProvider* provider = FbClient::provider();
    QElapsedTimer clock;
    clock.start();
    Firebird::IAttachment* handle =
        create ? provider->createDatabase(status.get(), database.constData(), dpb.length(), dpb.buffer())
               : provider->attachDatabase(status.get(), database.constData(), dpb.length(), dpb.buffer());
    if (status.failed()) {
        // The client words an attach its connect timeout ended as a rejected
        // or broken connection; the time it took tells the two apart.
        const int limit = m_options.connectTimeoutSeconds;
        const bool timedOut = limit > 0 && clock.elapsed() >= qint64(limit) * 950;
        throw status.error(FbError::Kind::Connection, timedOut ? limit : 0);
    }
    m_handle = handle;
    m_lost = false;
    m_lostReason.clear();
    ++m_generation;
    if (m_options.requestTimeoutSeconds > 0)
        m_watchdog = std::make_unique<FbWatchdog>(m_options.requestTimeoutSeconds * 1000,
                                                  std::max(0, m_options.requestAbortGraceSeconds) * 1000);
}

void FbAttachment::release(bool detach)
{
    // Open transactions would make the server refuse the detach.
    for (FbTransaction* t : std::vector<FbTransaction*>(m_transactions))
        t->abandon(detach);
    m_transactions.clear();
    if (!m_handle)
        return;
    FbStatus status;
    if (detach) {
        if (m_watchdog)
            m_watchdog->arm(m_handle);
        m_handle->detach(status.get());
        if (m_watchdog)
            m_watchdog->disarm();
        if (!status.failed()) {
            m_handle = nullptr; // a successful detach releases the interface
        }
    }
    if (m_handle) {
        m_handle->release();
        m_handle = nullptr;
    }
    m_watchdog.reset();
}

void FbAttachment::disconnect()
{
    clearStatements();
    release(!m_lost);
    m_lost = false;
}

void FbAttachment::reconnect()
{
    release(!m_lost);
    m_lost = false;
    attach(false, QString(), 0);
}

void FbAttachment::ensureConnected()
{
    if (!m_handle)
        connect();
    else if (m_lost)
        reconnect();
}

void FbAttachment::markLost(const QString& reason)
{
    m_lost = true;
    m_lostReason = reason;
}

void FbAttachment::ping()
{
    if (!m_handle)
        throw FbError(FbError::Kind::Connection,
                      QStringLiteral("A conexão com o banco de dados não está aberta."));
    FbStatus status;
    FbCall call(*this, status, FbError::Kind::Connection);
    m_handle->ping(call.status());
    call.check();
}

FbStatement& FbAttachment::statement(const QString& sql)
{
    auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return *found->second;
    auto statement = std::make_unique<FbStatement>(*this, sql);
    FbStatement& s = *statement;
    m_statements.emplace(sql, std::move(statement));
    return s;
}

void FbAttachment::clearStatements()
{
    m_statements.clear();
}

void FbAttachment::addTransaction(FbTransaction* transaction)
{
    m_transactions.push_back(transaction);
}

void FbAttachment::removeTransaction(FbTransaction* transaction)
{
    m_transactions.erase(std::remove(m_transactions.begin(), m_transactions.end(), transaction),
                         m_transactions.end());
}
