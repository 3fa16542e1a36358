// The program's reads on Firebird's own client API (the data/firebird
// library), each against the bare client API beside it:
//   - the raw-material register opened in its cached dataset, against a bare
//     read of the same rows without the technical-sheet blob (the floor), and
//     the bare read with every sheet inline;
//   - a key lookup in a short read transaction of its own, many times:
//     through the program's connection, and bare with the statement prepared
//     again in every transaction, both against the bare statement prepared
//     once and kept across the commits.
//
//   bench_firebird [--reps N] [--lookups N] <label>=<server/port:path> ...
//
// With TORVANEX_BENCH_SERVER_PID naming the server's process, processor time
// (this process and the server together) is reported beside the wall time.
#include "data/ClientDataSet.h"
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

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

const QString kLookupSql =
    QStringLiteral("select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where CODIGO = ?");

// Takes its values by copy, so sorting leaves the caller's series in run order for pairing. An
// empty list gives 0, and an even count averages the two middle values: {1, 4, 2, 8} sorts to 1,
// 2, 4, 8 and gives (2 + 4) / 2 = 3.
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
    // An unset or non-numeric TORVANEX_BENCH_SERVER_PID reads as 0, which turns the server's share
    // off. The wall clock starts once, and only differences between two now() readings are ever
    // used.
    Meter() : m_server(qEnvironmentVariableIntValue("TORVANEX_BENCH_SERVER_PID")) { m_wall.start(); }
    bool measuresServer() const { return m_server > 0; }

    // Brackets the work between two readings and returns their differences. If the work throws, no
    // sample is taken and the exception passes on.
    template <class F> Sample measure(F&& work) const
    {
        const Sample a = now();
        work();
        const Sample b = now();
        return {b.wall - a.wall, b.cpu - a.cpu};
    }

private:
    // Process time comes from CLOCK_PROCESS_CPUTIME_ID in milliseconds: 2 s and 500,000 ns give
    // 2000.5 ms. The server's time adds the first field of each thread's schedstat, in
    // nanoseconds, divided by 1e6. A thread whose file cannot be opened adds nothing.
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

// One entry per run. add divides by per, so a timed batch is stored as a per-item average: 1000
// lookups in 250 ms store 0.25 ms.
struct Series {
    std::vector<double> wall, cpu;
    void add(const Sample& s, double per = 1)
    {
        wall.push_back(s.wall / per);
        cpu.push_back(s.cpu / per);
    }
    // Pairs run i with run i of the other series, both taken in the same rep, and skips zero
    // floors. It returns the median of those ratios, and runs beyond the shorter series are
    // ignored. Walls {10, 12, 11} against {5, 6, 4} give ratios 2, 2 and 2.75, so the result is 2.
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

// ---------------------------------------------------------------- the paths

// Characters of a text value.
qint64 characters(const QVariant& v)
{
    // Only text values count toward the checksum; any other type adds 0.
    return v.typeId() == QMetaType::QString ? v.toString().size() : 0;
}

struct ReadResult {
    int rows = 0;
    int columns = 0;
    qint64 checksum = 0; // text lengths: every path must hand over the same rows
};

// The floor: a bare read on the client API, every value of every row handed
// over, in a read-only transaction of its own.
ReadResult readBare(FbAttachment& a, const QString& sql)
{
    // The transaction is started first and committed last, so every bare read pays for its own
    // start and commit, like each dataset read.
    ReadResult r;
    FbTransaction t(a, FbTransaction::Mode::Read);
    FbStatement statement(a, sql);
    FbResultSet rows = statement.open(t);
    // The column count is taken from the result set, so the same function serves the full query
    // and the one without the blob.
    const int n = rows.columnCount();
    r.columns = n;
    while (rows.next()) {
        ++r.rows;
        // Every value is fetched through value(i), so the client converts each one and none is
        // skipped.
        for (int i = 0; i < n; ++i)
            r.checksum += characters(rows.value(i));
    }
    rows.close();
    t.commit();
    return r;
}

// The register as the program reads it: the cached dataset, its technical
// sheets left for when they are shown.
ReadResult readDataSet(ClientDataSet& register_)
{
    // Closes first, so each call opens the register again instead of finding it already open. The
    // checksum stays 0, so only rows and columns are compared for this path.
    ReadResult r;
    register_.close();
    register_.open();
    r.rows = register_.recordCount();
    r.columns = register_.fieldCount();
    return r;
}

// Uses its own one-column text, not kLookupSql. Its scalar answer is compared with column 1
// (COMPONENTE) of the bare paths.
QString lookUpProgram(SqlConnection& c, const QString& code)
{
    return c.scalar(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {code}).toString();
}

// The statement comes from the attachment's statement() and is not built here; the report treats
// this path as the kept-statement floor. A missing code yields an empty string.
QString lookUpKept(FbAttachment& a, const QString& code)
{
    FbTransaction t(a, FbTransaction::Mode::Read);
    FbResultSet rows = a.statement(kLookupSql).open(t, {code});
    const QString name = rows.next() ? rows.value(1).toString() : QString();
    rows.close();
    t.commit();
    return name;
}

// A new FbStatement is prepared inside every transaction and dropped when the function returns,
// after the commit.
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

// ---------------------------------------------------------------- report

QString ms(double v)
{
    // At 1000 ms and above it shows seconds: 1234.5 becomes "1.235 s". Below 10 ms it keeps three
    // decimals ("4.567 ms"), otherwise one ("12.3 ms").
    return v >= 1000 ? QStringLiteral("%1 s").arg(v / 1000, 0, 'f', 3)
                     : QStringLiteral("%1 ms").arg(v, 0, 'f', v < 10 ? 3 : 1);
}

QString us(double msValue)
{
    // Takes milliseconds and prints whole microseconds: 0.2504 ms becomes "250 µs".
    return QStringLiteral("%1 µs").arg(msValue * 1000, 0, 'f', 0);
}

void line(const char* figure, const QString& mine, const QString& theirs, const Series& a, const Series& b,
          bool cpu)
{
    // The ratio column is always the paired wall ratio. The cpu column is filled only when the
    // server's time is measured, and is left empty otherwise.
    std::printf("  %-52s %11s %11s %7.2fx %7s\n", figure, qPrintable(mine), qPrintable(theirs),
                a.ratioTo(b, false),
                cpu ? qPrintable(QStringLiteral("%1x").arg(a.ratioTo(b, true), 0, 'f', 2)) : "");
}

// Opens two links to the same database: a bare attachment for the floors, and the program's
// connection, which carries the dataset chain.
int measure(const QString& label, const QString& database, int reps, int lookups)
{
    const Meter meter;
    FbConnectionOptions options;
    options.database = database;
    FbAttachment attachment(options);
    attachment.connect();
    SqlConnection program(QStringLiteral("bench"));
    program.setDatabase(database);
    program.open();
    SqlDataSet query(QStringLiteral("SQLDS_Componen"), &program, TDM::ComponentesSql);
    DataSetProvider provider(QStringLiteral("DSP_Componen"), &query, DataSetProvider::UpdateMode::KeyOnly,
                             {QStringLiteral("CODIGO")});
    ClientDataSet materials(QStringLiteral("Componentes"), &provider);

    const QString full = TDM::ComponentesSql;
    QString noBlob = full;
    noBlob.replace(QStringLiteral("FICHATECNICA, "), QString());
    // Stops the run if removing "FICHATECNICA, " changed nothing, so the floor never carries the
    // blob.
    if (noBlob == full)
        throw AppError(QStringLiteral("the register's query no longer names FICHATECNICA"));

    // Every path reads the same rows; this first pass also warms the server's
    // cache and the dataset's metadata.
    const ReadResult inline_ = readBare(attachment, full);
    // Besides checking, this first pass leaves the server's cache and the dataset's metadata warm
    // before anything is timed.
    const ReadResult floor = readBare(attachment, noBlob);
    const ReadResult cached = readDataSet(materials);
    // The dataset's column count is compared with the full query's, because the dataset keeps
    // FICHATECNICA as a column even though it reads the sheets later.
    if (inline_.rows != floor.rows || cached.rows != floor.rows || cached.columns != inline_.columns)
        throw AppError(QStringLiteral("the paths read different rows: %1/%2/%3")
                           .arg(inline_.rows)
                           .arg(floor.rows)
                           .arg(cached.rows));

    Series dataSetReads, inlineReads, floorReads;
    for (int r = 0; r < reps; ++r) {
        std::fprintf(stderr, "  %s [%d/%d] full reads\n", qPrintable(label), r + 1, reps);
        const std::vector<std::function<void()>> turns = {
            [&] { dataSetReads.add(meter.measure([&] { readDataSet(materials); })); },
            [&] { inlineReads.add(meter.measure([&] { readBare(attachment, full); })); },
            [&] { floorReads.add(meter.measure([&] { readBare(attachment, noBlob); })); },
        };
        // The order rotates by rep. Rep 0 runs dataset, inline, floor; rep 1 runs inline, floor,
        // dataset; rep 2 runs floor, dataset, inline. Over each three reps every path goes first
        // once.
        for (size_t k = 0; k < turns.size(); ++k)
            turns[(k + size_t(r)) % turns.size()]();
    }
    materials.close();

    // Codes spread over the whole register.
    std::vector<QString> codes;
    {
        QStringList all;
        for (const QVariantList& row :
             program.rows(QStringLiteral("select CODIGO from COMPONEN order by CODIGO")))
            all << row.at(0).toString();
        // The step is at least 1. The index wraps modulo the register's size, so with fewer
        // materials than lookups codes repeat: 300 materials and 1000 lookups take step 1 and go
        // round more than three times.
        const int step = std::max(1, int(all.size()) / std::max(1, lookups));
        for (int i = 0; int(codes.size()) < lookups; i = (i + step) % int(all.size()))
            codes.push_back(all.at(i));
    }
    // Each code must give the same name on all three paths before any of them is timed.
    for (const QString& code : codes) // same answers on every path
        if (lookUpProgram(program, code) != lookUpKept(attachment, code) ||
            lookUpReprepared(attachment, code) != lookUpKept(attachment, code))
            throw AppError(QStringLiteral("the paths found different rows for %1").arg(code));

    Series viaProgram, kept, reprepared;
    for (int r = 0; r < reps; ++r) {
        std::fprintf(stderr, "  %s [%d/%d] %d lookups each way\n", qPrintable(label), r + 1, reps, lookups);
        const double n = double(codes.size());
        // Each batch goes through every code and is divided by the count, so the series holds the
        // cost of one lookup.
        const auto timed = [&](Series& s, const std::function<void(const QString&)>& lookUp) {
            s.add(meter.measure([&] {
                for (const QString& c : codes)
                    lookUp(c);
            }),
                  n);
        };
        const std::vector<std::function<void()>> turns = {
            [&] { timed(viaProgram, [&](const QString& c) { lookUpProgram(program, c); }); },
            [&] { timed(kept, [&](const QString& c) { lookUpKept(attachment, c); }); },
            [&] { timed(reprepared, [&](const QString& c) { lookUpReprepared(attachment, c); }); },
        };
        // Rotated by rep like the full reads, so that a busy moment does not fall on one path
        // only.
        for (size_t k = 0; k < turns.size(); ++k)
            turns[(k + size_t(r)) % turns.size()]();
    }

    const bool cpu = meter.measuresServer();
    // The row count reported is the one from the unmeasured first pass.
    std::printf("\n%s materials: %d rows in the register, %d key lookups\n", qPrintable(label), floor.rows,
                int(codes.size()));
    std::printf("  %-52s %11s %11s %8s %7s\n", "figure", "measured", "floor", "ratio", "cpu");
    std::printf("  %s\n", qPrintable(QString(94, QLatin1Char('-'))));
    line("register opened in the dataset (sheets on demand)", ms(median(dataSetReads.wall)),
         ms(median(floorReads.wall)), dataSetReads, floorReads, cpu);
    line("register read bare, the technical sheets inline", ms(median(inlineReads.wall)),
         ms(median(floorReads.wall)), inlineReads, floorReads, cpu);
    line("key lookup through the program's connection", us(median(viaProgram.wall)), us(median(kept.wall)),
         viaProgram, kept, cpu);
    line("key lookup, statement prepared in each transaction", us(median(reprepared.wall)),
         us(median(kept.wall)), reprepared, kept, cpu);
    std::printf("  floors: the register: a bare client API read without the technical sheet, in a "
                "read-only\n"
                "          transaction of its own; a lookup: the bare statement kept across commits, each "
                "lookup in a\n"
                "          read-only transaction of its own\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Defaults when no option is given. Each value given is taken as written, without the lower
    // bound of 1 that bench_dataset applies.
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
        // Without any database argument nothing is measured, and the exit code is 2.
        std::fprintf(stderr,
                     "uso: bench_firebird [--reps N] [--lookups N] <rótulo>=<servidor/porta:caminho> ...\n");
        return 2;
    }
    // The header says whether processor time includes the server, judged from the same variable
    // each Meter reads.
    std::printf(
        "The program on Firebird's client API against the bare API: medians of %d runs; each key lookup in "
        "a read transaction of its own\n"
        "  ratio: median of the runs' own ratios (measured / floor); cpu: the same for processor time%s\n",
        reps,
        qEnvironmentVariableIntValue("TORVANEX_BENCH_SERVER_PID") > 0 ? ", this process and the server"
                                                                      : " (not measured)");
    int failures = 0;
    for (const QString& argument : databases) {
        // Splits at the first '='. "a=b" gives label "a" and database "b". With no '=', or one at
        // position 0 as in "=b", the whole argument is both label and database.
        const int eq = int(argument.indexOf(QLatin1Char('=')));
        const QString label = eq > 0 ? argument.left(eq) : argument;
        // A failure on one database is printed and the loop goes on to the next; any failure makes
        // the exit code 1.
        try {
            measure(label, eq > 0 ? argument.mid(eq + 1) : argument, reps, lookups);
        } catch (const AppError& e) {
            std::printf("\n%s: the measurement failed: %s\n", qPrintable(label), qPrintable(e.message()));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
