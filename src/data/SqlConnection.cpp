#include "SqlConnection.h"

#include "data/firebird/FbClient.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "platform/Decimal.h"

namespace {

// Kept queries are freed, all at once, when a transaction starts with more
// than this many: every text the program runs is fixed (values are bound),
// so the limit is only reached by a caller that builds texts.
constexpr size_t kKeptStatements = 256;

} // namespace

SqlConnection::SqlConnection(const QString& objectName, QObject* parent) : QObject(parent)
{
    setObjectName(objectName);
    Decimal::registerConverters();
    FbConnectionOptions options;
    options.user = QString::fromLatin1(UserName);
    options.password = QString::fromLatin1(Password);
    options.role = QString::fromLatin1(RoleName);
    m_attachment.setOptions(options);
}

SqlConnection::~SqlConnection()
{
    clearStatements();
    m_attachment.disconnect();
}

void SqlConnection::clearStatements()
{
    m_transient.clear();
    m_statements.clear();
}

bool SqlConnection::isQuery(const QString& sql)
{
    int i = 0;
    while (i < sql.size() && (sql.at(i).isSpace() || sql.at(i) == QLatin1Char('(')))
        ++i;
    const QStringView head = QStringView(sql).mid(i, 7);
    return head.startsWith(QLatin1String("select"), Qt::CaseInsensitive) &&
           (head.size() == 6 || !head.at(6).isLetterOrNumber());
}

void SqlConnection::setDatabase(const QString& database)
{
    m_attachment.setDatabase(database);
}

void SqlConnection::setLockTimeout(int seconds)
{
    FbConnectionOptions options = m_attachment.options();
    options.lockTimeoutSeconds = seconds;
    m_attachment.setOptions(options);
}

void SqlConnection::setTimeouts(int connectSeconds, int requestSeconds, int abortGraceSeconds)
{
    FbConnectionOptions options = m_attachment.options();
    options.connectTimeoutSeconds = connectSeconds;
    options.requestTimeoutSeconds = requestSeconds;
    options.requestAbortGraceSeconds = abortGraceSeconds;
    m_attachment.setOptions(options);
}

void SqlConnection::open()
{
    m_attachment.connect();
}

void SqlConnection::create(const QString& defaultCharacterSet)
{
    clearStatements();
    m_attachment.create(defaultCharacterSet);
}

void SqlConnection::close()
{
    clearStatements();
    m_attachment.disconnect();
}

void SqlConnection::leaveSignalsToTheProgram()
{
    FbClient::leaveSignalsToTheProgram();
}

QString SqlConnection::lockedMessage()
{
    return QStringLiteral("Este registro está sendo alterado em outra estação de trabalho. Aguarde alguns "
                          "instantes e tente gravar novamente.");
}

QString SqlConnection::lostMessage(const QString& reason)
{
    return QStringLiteral("A conexão com o servidor de banco de dados foi perdida e a operação não foi "
                          "concluída. Verifique se o servidor está no ar e a rede desta estação e repita a "
                          "operação: o programa se conecta de novo.\nMotivo: %1")
        .arg(reason);
}

QString SqlConnection::noAnswerText(int seconds)
{
    return QStringLiteral("O servidor de banco de dados não respondeu em %1 %2")
        .arg(seconds)
        .arg(seconds == 1 ? QStringLiteral("segundo") : QStringLiteral("segundos"));
}

QString SqlConnection::timeoutMessage(int seconds, const QString& reason)
{
    return noAnswerText(seconds) +
           QStringLiteral(" e a operação foi cancelada. Verifique se o servidor está no ar e a rede desta "
                          "estação e repita a operação.\nMotivo: %1")
               .arg(reason);
}

FbError SqlConnection::translate(const FbError& error)
{
    if (error.isTimeout())
        return error.reworded(timeoutMessage(error.timeoutSeconds(), error.reason()));
    if (error.isConnectionLost())
        return error.reworded(lostMessage(error.reason()));
    if (error.isLockConflict())
        return error.reworded(lockedMessage());
    return error;
}

std::unique_ptr<FbTransaction> SqlConnection::start(FbTransaction::Mode mode)
{
    const bool wasConnected = m_attachment.isConnected();
    try {
        return std::make_unique<FbTransaction>(m_attachment, mode);
    } catch (const FbError& e) {
        // A connection that died while nothing ran: nothing was sent on it,
        // so the start is tried once more on a new attachment.
        if (!wasConnected || !e.isConnectionLost() || e.isTimeout())
            throw translate(e);
    }
    try {
        return std::make_unique<FbTransaction>(m_attachment, mode);
    } catch (const FbError& e) {
        throw translate(e);
    }
}

void SqlConnection::begin(FbTransaction::Mode mode, const std::function<void()>& work)
{
    FbTransaction* outer = m_current;
    if (!outer && m_statements.size() > kKeptStatements)
        m_statements.clear();
    std::unique_ptr<FbTransaction> transaction =
        outer ? std::make_unique<FbTransaction>(m_attachment, mode) : start(mode);
    m_current = transaction.get();
    try {
        work();
        m_current = outer;
        if (!outer)
            m_transient.clear(); // the statements that change rows go with their transaction
        transaction->commit();
    } catch (const FbError& e) {
        m_current = outer;
        if (!outer)
            m_transient.clear();
        // the transaction rolls back as it goes out of scope
        if (outer)
            throw;
        throw translate(e);
    } catch (...) {
        m_current = outer;
        if (!outer)
            m_transient.clear();
        throw;
    }
}

void SqlConnection::inTransaction(const std::function<void()>& work)
{
    if (m_current && m_current->mode() == FbTransaction::Mode::Write) {
        work();
        return;
    }
    begin(FbTransaction::Mode::Write, work);
}

void SqlConnection::reading(const std::function<void()>& work, FbTransaction::Mode mode)
{
    if (m_current) {
        work();
        return;
    }
    begin(mode, work);
}

FbTransaction& SqlConnection::transaction()
{
    if (!m_current)
        throw FbError(FbError::Kind::Transaction,
                      QStringLiteral("Nenhuma transação está aberta nesta conexão (%1).").arg(objectName()));
    return *m_current;
}

FbStatement& SqlConnection::statement(const QString& sql)
{
    Statements& kept = isQuery(sql) ? m_statements : m_transient;
    auto found = kept.find(sql);
    if (found != kept.end())
        return *found->second;
    auto statement = std::make_unique<FbStatement>(m_attachment, sql);
    FbStatement& s = *statement;
    kept.emplace(sql, std::move(statement));
    return s;
}

void SqlConnection::forget(const QString& sql)
{
    // A text the server refused to prepare is not kept.
    Statements& kept = isQuery(sql) ? m_statements : m_transient;
    auto found = kept.find(sql);
    if (found != kept.end() && !found->second->isPrepared())
        kept.erase(found);
}

template <class F> auto SqlConnection::guarded(const QString& sql, F&& call) -> decltype(call())
{
    try {
        return call();
    } catch (const FbError& e) {
        forget(sql);
        throw translate(e);
    }
}

void SqlConnection::run(const QString& sql, const QVariantList& values)
{
    FbTransaction& t = transaction();
    guarded(sql, [&] { statement(sql).execute(t, values); });
}

FbResultSet SqlConnection::select(const QString& sql, const QVariantList& values)
{
    FbTransaction& t = transaction();
    return guarded(sql, [&] { return statement(sql).open(t, values); });
}

std::vector<QVariantList> SqlConnection::rows(const QString& sql, const QVariantList& values)
{
    std::vector<QVariantList> result;
    reading([&] {
        FbResultSet r = select(sql, values);
        const int n = r.columnCount();
        guarded(sql, [&] {
            while (r.next()) {
                QVariantList row;
                row.reserve(n);
                for (int i = 0; i < n; ++i)
                    row << r.value(i);
                result.push_back(std::move(row));
            }
        });
    });
    return result;
}

int SqlConnection::execute(const QString& sql, const QVariantList& values)
{
    int affected = 0;
    inTransaction([&] {
        FbTransaction& t = transaction();
        FbStatement* s = nullptr;
        std::unique_ptr<FbStatement> once;
        Statements& kept = isQuery(sql) ? m_statements : m_transient;
        auto found = kept.find(sql);
        if (found != kept.end()) {
            s = found->second.get();
        } else {
            auto fresh = std::make_unique<FbStatement>(m_attachment, sql);
            guarded(sql, [&] { fresh->prepare(t); });
            if (fresh->changesMetadata()) {
                clearStatements();
                once = std::move(fresh);
                s = once.get();
            } else {
                s = fresh.get();
                kept.emplace(sql, std::move(fresh));
            }
        }
        guarded(sql, [&] {
            s->execute(t, values);
            if (s->changesRows())
                affected = int(s->affectedRows());
        });
    });
    return affected;
}

QVariant SqlConnection::scalar(const QString& sql, const QVariantList& values)
{
    QVariant result;
    reading([&] {
        FbResultSet r = select(sql, values);
        guarded(sql, [&] {
            if (r.next() && r.columnCount() > 0)
                result = r.value(0);
        });
    });
    return result;
}
