// Firebird's own client API (the data/firebird library) against Qt's QIBASE
// driver, on the same server and the same register:
//   - a full read of the raw-material register's command text, every value
//     of every row handed over (with the technical-sheet blob, and without);
//   - a key lookup in a short read transaction of its own, many times: with
//     the statement prepared once and kept across the commits, prepared
//     again in every transaction, and through QIBASE, which can only prepare
//     again in every transaction.
//
//   bench_firebird [--reps N] [--lookups N] <label>=<server/port:path> ...
//
// With TORVANEX_BENCH_SERVER_PID naming the server's process, processor time
// (this process and the server together) is reported beside the wall time.
#include "data/DataModules.h"
#include "data/SqlConnection.h"
#include "data/firebird/FbAttachment.h"
#include "data/firebird/FbResultSet.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "platform/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

const QString kLookupSql =
    QStringLiteral("select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where CODIGO = ?");

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Sample {
    double wall = 0; // ms
    double cpu = 0;  // ms, this process and the server
};

// Wall and processor time; the server's from /proc/<pid>/task/*/schedstat.
class Meter {
public:
    Meter() : m_server(qEnvironmentVariableIntValue("TORVANEX_BENCH_SERVER_PID")) { m_wall.start(); }
    bool measuresServer() const { return m_server > 0; }

    template <class F> Sample measure(F&& work) const
    {
        const Sample a = now();
        work();
        const Sample b = now();
        return {b.wall - a.wall, b.cpu - a.cpu};
    }

private:
    Sample now() const
    {
        Sample s;
        s.wall = double(m_wall.nsecsElapsed()) / 1e6;
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        s.cpu = double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
        if (m_server > 0) {
            const QString tasks = QStringLiteral("/proc/%1/task").arg(m_server);
            for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile f(tasks + QLatin1Char('/') + tid + QStringLiteral("/schedstat"));
                if (f.open(QIODevice::ReadOnly))
                    s.cpu += f.readAll().split(' ').value(0).toDouble() / 1e6;
            }
        }
        return s;
    }

    QElapsedTimer m_wall;
    int m_server;
};

struct Series {
    std::vector<double> wall, cpu;
    void add(const Sample& s, double per = 1)
    {
        wall.push_back(s.wall / per);
        cpu.push_back(s.cpu / per);
    }
    double ratioTo(const Series& other, bool processor) const
    {
        const std::vector<double>& a = processor ? cpu : wall;
        const std::vector<double>& b = processor ? other.cpu : other.wall;
        std::vector<double> r;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (b[i] > 0)
                r.push_back(a[i] / b[i]);
        return median(r);
    }
};

// ---------------------------------------------------------------- the two paths

// Characters of a text value; QIBASE hands text blobs over as UTF-8 bytes.
qint64 characters(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString().size();
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray()).size();
    return 0;
}

struct ReadResult {
    int rows = 0;
    int columns = 0;
    qint64 checksum = 0; // text lengths: both paths must hand over the same rows
};

ReadResult readThroughLibrary(FbAttachment& a, const QString& sql)
{
    ReadResult r;
    FbTransaction t(a, FbTransaction::Mode::Read);
    FbStatement statement(a, sql);
    FbResultSet rows = statement.open(t);
    const int n = rows.columnCount();
    r.columns = n;
    while (rows.next()) {
        ++r.rows;
        for (int i = 0; i < n; ++i) {
            r.checksum += characters(rows.value(i));
        }
    }
    rows.close();
    t.commit();
    return r;
}

// The column count is given: asking QIBASE for the record costs a catalogue
// query per decimal column, which the dataset layer caches.
ReadResult readThroughQibase(QSqlDatabase db, const QString& sql, int columns)
{
    ReadResult r;
    if (!db.transaction())
        throw SqlConnection::toError(db.lastError());
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw SqlConnection::toError(q.lastError());
        while (q.next()) {
            ++r.rows;
            for (int i = 0; i < columns; ++i) {
                r.checksum += characters(q.value(i));
            }
        }
    }
    if (!db.commit())
        throw SqlConnection::toError(db.lastError());
    return r;
}

QString lookUpKept(FbAttachment& a, const QString& code)
{
    FbTransaction t(a, FbTransaction::Mode::Read);
    FbResultSet rows = a.statement(kLookupSql).open(t, {code});
    const QString name = rows.next() ? rows.value(1).toString() : QString();
    rows.close();
    t.commit();
    return name;
}

QString lookUpReprepared(FbAttachment& a, const QString& code)
{
    FbTransaction t(a, FbTransaction::Mode::Read);
    FbStatement statement(a, kLookupSql);
    FbResultSet rows = statement.open(t, {code});
    const QString name = rows.next() ? rows.value(1).toString() : QString();
    rows.close();
    t.commit();
    return name;
}

QString lookUpQibase(QSqlDatabase db, const QString& code)
{
    QString name;
    if (!db.transaction())
        throw SqlConnection::toError(db.lastError());
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(kLookupSql))
            throw SqlConnection::toError(q.lastError());
        q.bindValue(0, code);
        if (!q.exec())
            throw SqlConnection::toError(q.lastError());
        if (q.next())
            name = q.value(1).toString();
    }
    if (!db.commit())
        throw SqlConnection::toError(db.lastError());
    return name;
}

// ---------------------------------------------------------------- report

QString ms(double v)
{
    return v >= 1000 ? QStringLiteral("%1 s").arg(v / 1000, 0, 'f', 3)
                     : QStringLiteral("%1 ms").arg(v, 0, 'f', v < 10 ? 3 : 1);
}

QString us(double msValue)
{
    return QStringLiteral("%1 µs").arg(msValue * 1000, 0, 'f', 0);
}

void line(const char* figure, const QString& mine, const QString& theirs, const Series& a, const Series& b,
          bool cpu)
{
    std::printf("  %-52s %11s %11s %7.2fx %7s\n", figure, qPrintable(mine), qPrintable(theirs),
                a.ratioTo(b, false),
                cpu ? qPrintable(QStringLiteral("%1x").arg(a.ratioTo(b, true), 0, 'f', 2)) : "");
}

int measure(const QString& label, const QString& database, int reps, int lookups)
{
    const Meter meter;
    FbConnectionOptions options;
    options.database = database;
    FbAttachment attachment(options);
    attachment.connect();
    SqlConnection qibase(QStringLiteral("bench"));
    qibase.setDatabase(database);
    qibase.open();
    QSqlDatabase db = qibase.db();

    const QString full = TDM::ComponentesSql;
    QString noBlob = full;
    noBlob.replace(QStringLiteral("FICHATECNICA, "), QString());
    if (noBlob == full)
        throw AppError(QStringLiteral("the register's query no longer names FICHATECNICA"));

    // Both paths hand over the same rows; this first pass also warms the server's cache.
    const ReadResult mine = readThroughLibrary(attachment, full);
    const int fullColumns = mine.columns, noBlobColumns = mine.columns - 1;
    const ReadResult theirs = readThroughQibase(db, full, fullColumns);
    if (mine.rows != theirs.rows || mine.checksum != theirs.checksum)
        throw AppError(QStringLiteral("the paths read different rows: %1/%2 rows, %3/%4 characters")
                           .arg(mine.rows)
                           .arg(theirs.rows)
                           .arg(mine.checksum)
                           .arg(theirs.checksum));

    Series fullMine, fullTheirs, bareMine, bareTheirs;
    for (int r = 0; r < reps; ++r) {
        std::fprintf(stderr, "  %s [%d/%d] full reads\n", qPrintable(label), r + 1, reps);
        const std::vector<std::function<void()>> turns = {
            [&] { fullMine.add(meter.measure([&] { readThroughLibrary(attachment, full); })); },
            [&] { fullTheirs.add(meter.measure([&] { readThroughQibase(db, full, fullColumns); })); },
            [&] { bareMine.add(meter.measure([&] { readThroughLibrary(attachment, noBlob); })); },
            [&] { bareTheirs.add(meter.measure([&] { readThroughQibase(db, noBlob, noBlobColumns); })); },
        };
        for (size_t k = 0; k < turns.size(); ++k)
            turns[(k + size_t(r)) % turns.size()]();
    }

    // Codes spread over the whole register.
    std::vector<QString> codes;
    {
        FbTransaction t(attachment, FbTransaction::Mode::Read);
        FbStatement s(attachment, QStringLiteral("select CODIGO from COMPONEN order by CODIGO"));
        FbResultSet rows = s.open(t);
        QStringList all;
        while (rows.next())
            all << rows.toString(0);
        const int step = std::max(1, int(all.size()) / std::max(1, lookups));
        for (int i = 0; int(codes.size()) < lookups; i = (i + step) % int(all.size()))
            codes.push_back(all.at(i));
    }
    for (const QString& code : codes) // same answers on every path
        if (lookUpKept(attachment, code) != lookUpQibase(db, code) ||
            lookUpReprepared(attachment, code) != lookUpQibase(db, code))
            throw AppError(QStringLiteral("the paths found different rows for %1").arg(code));

    Series kept, reprepared, qibaseLookups;
    for (int r = 0; r < reps; ++r) {
        std::fprintf(stderr, "  %s [%d/%d] %d lookups each way\n", qPrintable(label), r + 1, reps, lookups);
        const double n = double(codes.size());
        const std::vector<std::function<void()>> turns = {
            [&] {
                kept.add(meter.measure([&] {
                    for (const QString& c : codes)
                        lookUpKept(attachment, c);
                }),
                         n);
            },
            [&] {
                reprepared.add(meter.measure([&] {
                    for (const QString& c : codes)
                        lookUpReprepared(attachment, c);
                }),
                               n);
            },
            [&] {
                qibaseLookups.add(meter.measure([&] {
                    for (const QString& c : codes)
                        lookUpQibase(db, c);
                }),
                                  n);
            },
        };
        for (size_t k = 0; k < turns.size(); ++k)
            turns[(k + size_t(r)) % turns.size()]();
    }

    const bool cpu = meter.measuresServer();
    std::printf("\n%s materials: %d rows in the register, %d key lookups\n", qPrintable(label), mine.rows,
                int(codes.size()));
    std::printf("  %-52s %11s %11s %8s %7s\n", "figure", "client API", "QIBASE", "ratio", "cpu");
    std::printf("  %s\n", qPrintable(QString(94, QLatin1Char('-'))));
    line("register read, 63 columns with the technical sheet", ms(median(fullMine.wall)),
         ms(median(fullTheirs.wall)), fullMine, fullTheirs, cpu);
    line("register read, without the technical sheet", ms(median(bareMine.wall)), ms(median(bareTheirs.wall)),
         bareMine, bareTheirs, cpu);
    line("key lookup, statement kept across commits", us(median(kept.wall)), us(median(qibaseLookups.wall)),
         kept, qibaseLookups, cpu);
    line("key lookup, statement prepared in each transaction", us(median(reprepared.wall)),
         us(median(qibaseLookups.wall)), reprepared, qibaseLookups, cpu);
    line("  kept against prepared in each transaction, both API", us(median(kept.wall)),
         us(median(reprepared.wall)), kept, reprepared, cpu);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int reps = 5, lookups = 1000;
    QStringList databases;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--reps") && i + 1 < args.size())
            reps = args[++i].toInt();
        else if (args[i] == QLatin1String("--lookups") && i + 1 < args.size())
            lookups = args[++i].toInt();
        else
            databases << args[i];
    }
    if (databases.isEmpty()) {
        std::fprintf(stderr,
                     "uso: bench_firebird [--reps N] [--lookups N] <rótulo>=<servidor/porta:caminho> ...\n");
        return 2;
    }
    std::printf(
        "Firebird client API against QIBASE: medians of %d runs; each key lookup in a read transaction of "
        "its own\n"
        "  ratio: median of the runs' own ratios (client API / QIBASE); cpu: the same for processor time%s\n",
        reps,
        qEnvironmentVariableIntValue("TORVANEX_BENCH_SERVER_PID") > 0 ? ", this process and the server"
                                                                      : " (not measured)");
    int failures = 0;
    for (const QString& spec : databases) {
        const int eq = int(spec.indexOf(QLatin1Char('=')));
        const QString label = eq > 0 ? spec.left(eq) : spec;
        try {
            measure(label, eq > 0 ? spec.mid(eq + 1) : spec, reps, lookups);
        } catch (const AppError& e) {
            std::printf("\n%s: the measurement failed: %s\n", qPrintable(label), qPrintable(e.message()));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
