// Figures of the dataset layer on a real server: opening and refreshing the
// raw-material register, saving one material (the change sent and the
// register re-read, as the registry's save does), moving from one material
// to another (its three dependent lists reopened) and the memory the cached
// register takes. Each figure is set against its floor measured beside it:
// the same rows read by a bare query on Firebird's own client API, which is
// as fast as the server can hand them over; for a save, one bare full read
// of the register; for a move, the three lists read the way the program read
// them before its statements were kept across commits (each prepared again
// and run in a read transaction of its own).
//
//   bench_dataset [--reps N] [--moves N] <label>=<server/port:path> ...
//
// Every database is measured in a child process of its own, so the peak
// memory of a run is that database's alone and every first open is a real
// first open; the parent prints one table for all of them.
//
// With TORVANEX_BENCH_SERVER_PID naming the process of a server that serves
// this benchmark alone, each figure also gets its processor time: this
// process's and the server's together. Other work on the machine stretches
// wall times but hardly that, so its ratio tells noise from a real cost.
#include "data/ClientDataSet.h"
#include "data/DataModules.h"
#include "data/SelectText.h"
#include "data/SqlConnection.h"
#include "data/firebird/FbStatement.h"
#include "platform/AppError.h"
#include "platform/Decimal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// Goals the figures are read against, as ratios to their floors.
constexpr double kOpenGoal = 1.1;       // open: the bare fetch
constexpr double kSaveGoal = 0.25;      // save: one bare full re-read, with 50,000 materials
constexpr int kSaveGoalRows = 50000;    // the save's goal holds from this many materials up
constexpr double kMoveGoal = 0.6;       // move: the lists read as before statements were kept
constexpr double kMemoryGoalMb = 100.0; // peak with the 50,000-material register open

// Moves and sheet reads are timed in blocks this long, the variants taking
// turns block by block, so that a busy moment falls on all of them alike.
constexpr int kBlock = 20;

const QString kIncompatSql =
    QStringLiteral("select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT from INCOMPAT where CODIGO = ?");
const QString kItensAssSql =
    QStringLiteral("select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS from "
                   "ITENSASS where CODIGOCOMP = ?");
const QString kSinonimoSql = QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO where CODIGO = ?");
const QString kSheetSql = QStringLiteral("select FICHATECNICA from COMPONEN where CODIGO = ?");

void progress(const QString& text)
{
    std::fprintf(stderr, "%s", qPrintable(text));
    std::fflush(stderr);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A line of /proc/self/status in megabytes ("VmHWM", "VmRSS").
double procStatusMb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// ---------------------------------------------------------------- timing

struct Sample {
    double wall = 0; // ms
    double cpu = 0;  // ms of processor time, this process and the server
};

// Wall time and processor time. The server's time is the sum over its
// threads of /proc/<pid>/task/<tid>/schedstat, which counts nanoseconds.
class Meter {
public:
    Meter() : m_server(qEnvironmentVariableIntValue("TORVANEX_BENCH_SERVER_PID")) { m_wall.start(); }

    bool measuresServer() const { return m_server > 0; }

    Sample now() const
    {
        Sample s;
        s.wall = double(m_wall.nsecsElapsed()) / 1e6;
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        s.cpu = double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6 + serverCpuMs();
        return s;
    }

    template <class F> Sample measure(F&& work) const
    {
        const Sample a = now();
        work();
        const Sample b = now();
        return {b.wall - a.wall, b.cpu - a.cpu};
    }

private:
    double serverCpuMs() const
    {
        if (m_server <= 0)
            return 0;
        const QString tasks = QStringLiteral("/proc/%1/task").arg(m_server);
        double ns = 0;
        for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile f(tasks + QLatin1Char('/') + tid + QStringLiteral("/schedstat"));
            if (f.open(QIODevice::ReadOnly))
                ns += f.readAll().split(' ').value(0).toDouble();
        }
        return ns / 1e6;
    }

    QElapsedTimer m_wall;
    int m_server;
};

// The runs of one figure.
struct Series {
    std::vector<double> wall, cpu;
    void add(const Sample& s, double per = 1)
    {
        wall.push_back(s.wall / per);
        cpu.push_back(s.cpu / per);
    }
};

using Figures = QMap<QString, double>;

// A series: the median and extremes of its wall times, the median of its
// processor times.
void put(Figures& out, const QString& key, const Series& s)
{
    out[key] = median(s.wall);
    out[key + QStringLiteral("_min")] = *std::min_element(s.wall.begin(), s.wall.end());
    out[key + QStringLiteral("_max")] = *std::max_element(s.wall.begin(), s.wall.end());
    out[key + QStringLiteral("_cpu")] = median(s.cpu);
}

double pairedRatio(const std::vector<double>& values, const std::vector<double>& floors)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < values.size() && i < floors.size(); ++i)
        if (floors[i] > 0)
            ratios.push_back(values[i] / floors[i]);
    return median(ratios);
}

// A series against its floor, run by run: the median of each run's own
// ratio, for the wall and for the processor time.
void putRatio(Figures& out, const QString& key, const Series& s, const Series& floor)
{
    out[key + QStringLiteral("_ratio")] = pairedRatio(s.wall, floor.wall);
    out[key + QStringLiteral("_cpu_ratio")] = pairedRatio(s.cpu, floor.cpu);
}

// ---------------------------------------------------------------- floors

struct BareResult {
    int rows = 0;
    qint64 payloadBytes = 0; // texts in UTF-8, 8 bytes for any other value
};

// A query prepared in the given transaction on the client API, every value
// of every row read once.
BareResult bareQuery(FbTransaction& t, const QString& sql, int columns, const QVariantList& params,
                     bool countPayload = false)
{
    BareResult r;
    FbStatement statement(t.attachment(), sql);
    FbResultSet rows = statement.open(t, params);
    while (rows.next()) {
        ++r.rows;
        for (int i = 0; i < columns; ++i) {
            const QVariant v = rows.value(i);
            if (countPayload && !v.isNull())
                r.payloadBytes += v.typeId() == QMetaType::QString ? v.toString().toUtf8().size() : 8;
        }
    }
    return r;
}

template <class F> void inOneTransaction(FbAttachment& a, F&& work)
{
    FbTransaction t(a, FbTransaction::Mode::Read);
    work(t);
    t.commit();
}

// The floor: the bare query in a read-only transaction of its own, as every
// read of the dataset layer runs.
BareResult bareRead(FbAttachment& a, const QString& sql, int columns, const QVariantList& params,
                    bool countPayload = false)
{
    BareResult r;
    inOneTransaction(a, [&](FbTransaction& t) { r = bareQuery(t, sql, columns, params, countPayload); });
    return r;
}

int columnCount(const QString& sql)
{
    return int(SelectText::parse(sql).items.size());
}

// ---------------------------------------------------------------- measuring

// One dataset chain as the data modules build it.
struct Chain {
    Chain(SqlConnection* c, const QString& name, const QString& sql, const QStringList& keys)
        : query(name + QStringLiteral("_query"), c, sql),
          provider(name + QStringLiteral("_provider"), &query, DataSetProvider::UpdateMode::KeyOnly, keys),
          data(name, &provider)
    {
    }
    SqlDataSet query;
    DataSetProvider provider;
    ClientDataSet data;
};

// Runs every variant over the items in blocks of kBlock, the variants taking
// turns block by block (the first one changing from block to block), and
// adds one average per item and variant to each series.
template <class Item>
void takeTurns(const Meter& meter, const std::vector<Item>& items,
               const std::vector<std::function<void(const Item&)>>& variants, std::vector<Series*> series)
{
    std::vector<Sample> sums(variants.size());
    const size_t n = variants.size();
    size_t turn = 0;
    for (size_t from = 0; from < items.size(); from += kBlock, ++turn) {
        const size_t to = std::min(items.size(), from + kBlock);
        for (size_t k = 0; k < n; ++k) {
            const size_t v = (k + turn) % n;
            const Sample s = meter.measure([&] {
                for (size_t i = from; i < to; ++i)
                    variants[v](items[i]);
            });
            sums[v].wall += s.wall;
            sums[v].cpu += s.cpu;
        }
    }
    for (size_t v = 0; v < n; ++v)
        series[v]->add(sums[v], double(items.size()));
}

// Measures one database and prints "key value" lines on stdout.
int measureOne(const QString& database, int reps, int moveCount)
{
    const Meter meter;
    SqlConnection connection(QStringLiteral("bench"));
    connection.setDatabase(database);
    connection.open();
    FbAttachment& db = connection.attachment();

    Figures out;
    out[QStringLiteral("hwm_connected")] = procStatusMb("VmHWM");
    out[QStringLiteral("server_cpu")] = meter.measuresServer() ? 1 : 0;

    QString floorSql = TDM::ComponentesSql;
    floorSql.replace(QStringLiteral("FICHATECNICA, "), QString());
    if (floorSql == TDM::ComponentesSql)
        throw AppError(QStringLiteral("the register's query no longer names FICHATECNICA"));
    const int floorColumns = columnCount(floorSql);

    Chain materials(&connection, QStringLiteral("Componentes"), TDM::ComponentesSql, {"CODIGO"});
    ClientDataSet& cds = materials.data;

    // 1. The first open: column metadata and the table's blob list are read here.
    const Sample first = meter.measure([&] { cds.open(); });
    out[QStringLiteral("open_first")] = first.wall;
    out[QStringLiteral("open_first_cpu")] = first.cpu;
    out[QStringLiteral("hwm_open")] = procStatusMb("VmHWM");
    const int rows = cds.recordCount();
    out[QStringLiteral("rows")] = rows;
    out[QStringLiteral("materials")] =
        connection.scalar(QStringLiteral("select count(*) from COMPONEN")).toDouble();
    out[QStringLiteral("columns")] = cds.fieldCount();
    cds.close();

    const BareResult check = bareRead(db, floorSql, floorColumns, {}, true);
    if (check.rows != rows)
        throw AppError(QStringLiteral("the floor read %1 rows, the dataset %2").arg(check.rows).arg(rows));
    out[QStringLiteral("payload")] = double(check.payloadBytes) / (1024.0 * 1024.0);

    // 2, 3. Warm open, refresh and the floor, one after the other in every
    // run, the floor first in every other run.
    Series opens, refreshes, floors;
    const auto floorRun = [&] {
        floors.add(meter.measure([&] { bareRead(db, floorSql, floorColumns, {}); }));
    };
    for (int r = 0; r < reps; ++r) {
        progress(QStringLiteral("  [%1/%2] open, refresh, floor\n").arg(r + 1).arg(reps));
        cds.close();
        if (r % 2 == 0)
            floorRun();
        opens.add(meter.measure([&] { cds.open(); }));
        refreshes.add(meter.measure([&] { cds.refresh(); }));
        if (r % 2 == 1)
            floorRun();
        if (cds.recordCount() != rows)
            throw AppError(QStringLiteral("the register changed while measuring"));
    }
    put(out, QStringLiteral("open"), opens);
    put(out, QStringLiteral("refresh"), refreshes);
    put(out, QStringLiteral("floor"), floors);
    putRatio(out, QStringLiteral("open"), opens, floors);
    putRatio(out, QStringLiteral("refresh"), refreshes, floors);

    // 4. Saves: one material's cost changed, sent and the register re-read as
    // the registry's save does (the change applied, the register refreshed,
    // the saved material made current again), against one bare full read
    // beside it, the floor first in every other run. A different material
    // each run, spread over the register.
    {
        const int codigoColumn = cds.fieldByName(QStringLiteral("CODIGO")).index();
        const int runs = std::max(reps, 15);
        Series saves, saveFloors;
        for (int r = 0; r < runs; ++r) {
            progress(QStringLiteral("  [%1/%2] save, floor\n").arg(r + 1).arg(runs));
            cds.moveTo(int((qint64(2 * r + 1) * rows) / (2 * runs)) + 1);
            const QString code = cds.value(cds.recNo() - 1, codigoColumn).toString();
            cds.edit();
            cds.fieldByName(QStringLiteral("CUSTOUNITUS")).setAsDecimal(*Decimal::fromUnscaled(100 + r, 2));
            cds.post();
            const auto floorRun = [&] {
                saveFloors.add(meter.measure([&] { bareRead(db, floorSql, floorColumns, {}); }));
            };
            if (r % 2 == 0)
                floorRun();
            saves.add(meter.measure([&] {
                if (cds.applyUpdates(-1) != 0)
                    throw AppError(QStringLiteral("the save of material %1 was refused").arg(code));
                cds.refresh();
                if (cds.value(cds.recNo() - 1, codigoColumn).toString() != code)
                    cds.locate(QStringLiteral("CODIGO"), code);
            }));
            if (r % 2 == 1)
                floorRun();
            if (cds.recordCount() != rows || cds.fieldByName(QStringLiteral("CUSTOUNITUS")).asDecimal() !=
                                                 Decimal::fromUnscaled(100 + r, 2))
                throw AppError(QStringLiteral("material %1 does not hold its saved cost").arg(code));
        }
        put(out, QStringLiteral("save"), saves);
        put(out, QStringLiteral("save_floor"), saveFloors);
        putRatio(out, QStringLiteral("save"), saves, saveFloors);
    }

    // 5. Moves to materials spread over the whole register.
    std::vector<QString> codes;
    const int step = std::max(1, rows / std::max(1, moveCount));
    const int codigo = cds.fieldByName(QStringLiteral("CODIGO")).index();
    for (int i = 0; i < rows && int(codes.size()) < moveCount; i += step)
        codes.push_back(cds.value(i, codigo).toString());

    Chain incompat(&connection, QStringLiteral("Incompat"), kIncompatSql, {"SUBSTANCIA", "CODIGO"});
    Chain itensAss(&connection, QStringLiteral("ItensAss"), kItensAssSql, {"SUBSTANCIA", "CODIGOCOMP"});
    Chain sinonimos(&connection, QStringLiteral("Sinonimos"), kSinonimoSql, {"APELIDO"});
    ClientDataSet* lists[] = {&incompat.data, &itensAss.data, &sinonimos.data};
    const QString texts[] = {kIncompatSql, kItensAssSql, kSinonimoSql};
    const int listColumns[] = {columnCount(kIncompatSql), columnCount(kItensAssSql),
                               columnCount(kSinonimoSql)};

    const auto moveDataSets = [&](const QString& code) {
        int n = 0;
        for (int k = 0; k < 3; ++k) {
            lists[k]->close();
            lists[k]->setCommandText(texts[k], {code});
            lists[k]->open();
            n += lists[k]->recordCount();
        }
        return n;
    };
    const auto moveBare = [&](const QString& code) {
        int n = 0;
        for (int k = 0; k < 3; ++k)
            n += bareRead(db, texts[k], listColumns[k], {code}).rows;
        return n;
    };
    // Starting and committing a transaction are round trips of their own;
    // nested reads join the connection's open transaction, so the three
    // lists can share one.
    const auto moveDataSetsShared = [&](const QString& code) {
        connection.reading([&] { moveDataSets(code); });
    };
    const auto moveBareShared = [&](const QString& code) {
        inOneTransaction(db, [&](FbTransaction& t) {
            for (int k = 0; k < 3; ++k)
                bareQuery(t, texts[k], listColumns[k], {code});
        });
    };

    // Same rows both ways; this first pass also fills the metadata caches.
    int listRows = 0;
    for (const QString& code : codes) {
        const int a = moveDataSets(code);
        const int b = moveBare(code);
        if (a != b)
            throw AppError(QStringLiteral("material %1: the lists hold %2 rows, the floor read %3")
                               .arg(code)
                               .arg(a)
                               .arg(b));
        listRows += a;
    }
    Series moves, moveFloors, shared, sharedFloors;
    for (int r = 0; r < reps; ++r) {
        progress(QStringLiteral("  [%1/%2] %3 moves\n").arg(r + 1).arg(reps).arg(codes.size()));
        takeTurns<QString>(meter, codes,
                           {[&](const QString& c) { moveDataSets(c); },
                            [&](const QString& c) { moveBare(c); }, moveDataSetsShared, moveBareShared},
                           {&moves, &moveFloors, &shared, &sharedFloors});
    }
    out[QStringLiteral("moves")] = double(codes.size());
    out[QStringLiteral("move_rows")] = double(listRows) / double(std::max<size_t>(1, codes.size()));
    put(out, QStringLiteral("move"), moves);
    put(out, QStringLiteral("move_floor"), moveFloors);
    put(out, QStringLiteral("move_shared"), shared);
    put(out, QStringLiteral("move_shared_floor"), sharedFloors);
    putRatio(out, QStringLiteral("move"), moves, moveFloors);
    putRatio(out, QStringLiteral("move_shared"), shared, sharedFloors);
    putRatio(out, QStringLiteral("move_today"), shared, moveFloors);

    // A technical sheet is read by key the first time the current material
    // shows it; the floor reads the same blob with a bare query.
    const int ficha = cds.fieldByName(QStringLiteral("FICHATECNICA")).index();
    QHash<QString, int> rowOf;
    for (int i = 0; i < rows; ++i)
        rowOf.insert(cds.value(i, codigo).toString(), i);
    std::vector<std::pair<QString, int>> sheets;
    {
        QStringList withSheet;
        for (const QVariantList& row :
             connection.rows(QStringLiteral("select CODIGO from COMPONEN where GRUPO = 'MP' and FICHATECNICA "
                                            "is not null order by CODIGO")))
            withSheet << row.at(0).toString();
        const int every = std::max(1, int(withSheet.size()) / std::max(1, moveCount));
        for (int i = 0; i < withSheet.size() && int(sheets.size()) < moveCount; i += every)
            if (rowOf.contains(withSheet.at(i)))
                sheets.emplace_back(withSheet.at(i), rowOf.value(withSheet.at(i)));
    }
    if (!sheets.empty()) {
        Series reads, readFloors;
        using Sheet = std::pair<QString, int>;
        qsizetype chars = 0;
        for (int r = 0; r < reps; ++r) {
            cds.refresh(); // every sheet deferred again
            takeTurns<Sheet>(meter, sheets,
                             {[&](const Sheet& s) { chars += cds.value(s.second, ficha).toString().size(); },
                              [&](const Sheet& s) { bareRead(db, kSheetSql, 1, {s.first}); }},
                             {&reads, &readFloors});
        }
        if (chars == 0)
            throw AppError(QStringLiteral("the technical sheets read back empty"));
        out[QStringLiteral("sheets")] = double(sheets.size());
        put(out, QStringLiteral("sheet"), reads);
        put(out, QStringLiteral("sheet_floor"), readFloors);
        putRatio(out, QStringLiteral("sheet"), reads, readFloors);
    }

    for (ClientDataSet* l : lists)
        l->close();
    cds.close();
    out[QStringLiteral("hwm_end")] = procStatusMb("VmHWM");

    for (auto it = out.cbegin(); it != out.cend(); ++it)
        std::printf("%s %.6f\n", qPrintable(it.key()), it.value());
    return 0;
}

// ---------------------------------------------------------------- report

QString withThousands(double n)
{
    return QLocale(QLocale::English).toString(qlonglong(n));
}

QString ms(double v)
{
    return v >= 1000 ? QStringLiteral("%1 s").arg(v / 1000, 0, 'f', 3)
                     : QStringLiteral("%1 ms").arg(v, 0, 'f', v < 10 ? 3 : 1);
}

QString mb(double v)
{
    return QStringLiteral("%1 MB").arg(v, 0, 'f', 1);
}

QString times(double ratio)
{
    return ratio > 0 ? QStringLiteral("%1x").arg(ratio, 0, 'f', 2) : QString();
}

struct Line {
    QString figure, value, spread, floor, ratio, cpuRatio, goal, verdict;
};

void printTable(const QString& title, const std::vector<Line>& lines)
{
    std::printf("\n%s\n", qPrintable(title));
    const char* format = "  %-40s %10s %7s %10s %7s %7s %6s  %s\n";
    std::printf(format, "figure", "median", "spread", "floor", "ratio", "cpu", "goal", "");
    std::printf("  %s\n", qPrintable(QString(100, QLatin1Char('-'))));
    for (const Line& l : lines)
        std::printf(format, qPrintable(l.figure), qPrintable(l.value), qPrintable(l.spread),
                    qPrintable(l.floor), qPrintable(l.ratio), qPrintable(l.cpuRatio), qPrintable(l.goal),
                    qPrintable(l.verdict));
}

// The spread of a series: (slowest - fastest) / median.
QString spread(const Figures& f, const QString& key)
{
    const double m = f.value(key);
    if (m <= 0 || !f.contains(key + QStringLiteral("_max")))
        return QString();
    const double s = (f.value(key + QStringLiteral("_max")) - f.value(key + QStringLiteral("_min"))) / m;
    return QStringLiteral("%1%").arg(100 * s, 0, 'f', 0);
}

// A speed figure against its floor. The ratio is the median of the runs'
// paired ratios stored under ratioKey (the figure's own key by default), or
// the ratio of the medians when the runs were not paired. A goal of 0: no goal.
Line speedLine(const Figures& f, const QString& figure, const QString& key, const QString& floorKey,
               double goal = 0, QString ratioKey = QString())
{
    if (ratioKey.isEmpty())
        ratioKey = key;
    const double value = f.value(key), floor = f.value(floorKey);
    const QString paired = ratioKey + QStringLiteral("_ratio");
    const double ratio = f.contains(paired) ? f.value(paired) : floor > 0 ? value / floor : 0;
    const QString cpuPaired = ratioKey + QStringLiteral("_cpu_ratio");
    double cpuRatio = f.value(cpuPaired);
    if (!f.contains(cpuPaired) && f.value(floorKey + QStringLiteral("_cpu")) > 0)
        cpuRatio = f.value(key + QStringLiteral("_cpu")) / f.value(floorKey + QStringLiteral("_cpu"));
    Line l{figure, ms(value), spread(f, key), ms(floor), times(ratio), times(cpuRatio), QString(), QString()};
    if (goal > 0) {
        l.goal = times(goal);
        l.verdict = ratio <= goal ? QStringLiteral("ok") : QStringLiteral("MISSED");
    }
    return l;
}

void printFigures(const QString& label, const Figures& f)
{
    std::vector<Line> lines;
    lines.push_back(speedLine(f, QStringLiteral("open Componentes, warm"), "open", "floor", kOpenGoal));
    lines.push_back(
        speedLine(f, QStringLiteral("open Componentes, first (metadata read)"), "open_first", "floor"));
    lines.push_back(speedLine(f, QStringLiteral("save: apply, re-read, saved one current"), "save",
                              "save_floor", f["materials"] >= kSaveGoalRows ? kSaveGoal : 0));
    lines.push_back(speedLine(f, QStringLiteral("move: 3 lists in one transaction"), "move_shared",
                              "move_floor", kMoveGoal, QStringLiteral("move_today")));
    const double memoryFloor = f["hwm_connected"] + f["payload"];
    lines.push_back({QStringLiteral("peak memory, register open (VmHWM)"), mb(f["hwm_open"]), QString(),
                     mb(memoryFloor), times(f["hwm_open"] / memoryFloor), QString(),
                     QStringLiteral("<%1").arg(kMemoryGoalMb, 0, 'f', 0),
                     f["hwm_open"] < kMemoryGoalMb ? QStringLiteral("ok") : QStringLiteral("MISSED")});
    lines.push_back({QStringLiteral("  whole run, saves and refreshes included"), mb(f["hwm_end"]), QString(),
                     QString(), QString(), QString(), QString(), QString()});
    lines.push_back({QStringLiteral("for reference, not goals:"), QString(), QString(), QString(), QString(),
                     QString(), QString(), QString()});
    lines.push_back(speedLine(f, QStringLiteral("  refresh, nothing changed"), "refresh", "floor"));
    lines.push_back(speedLine(f, QStringLiteral("  move, against the 3 bare in one"), "move_shared",
                              "move_shared_floor"));
    lines.push_back(
        speedLine(f, QStringLiteral("  move, each list in its own transaction"), "move", "move_floor"));
    if (f.contains("sheet"))
        lines.push_back(
            speedLine(f, QStringLiteral("  technical sheet read on demand"), "sheet", "sheet_floor"));
    printTable(QStringLiteral("%1 materials: %2 rows x %3 columns in Componentes")
                   .arg(label, withThousands(f["rows"]))
                   .arg(int(f["columns"])),
               lines);

    const double growth = f["hwm_open"] - f["hwm_connected"];
    std::printf("  ratio:  median of the runs' own ratios, each run against the floor measured beside "
                "it\n"
                "  cpu:    the same for processor time, %s; other work on the\n"
                "          machine hardly moves it\n"
                "  floors: open, refresh: a bare client API query without FICHATECNICA, in a "
                "read-only transaction of its own\n"
                "          save: the same bare query, once (a full re-read of the register); goal from "
                "%s materials\n"
                "          move: the three bare queries for the code (%.2f rows a move) as the program "
                "read them before\n"
                "          its statements were kept across commits: each prepared again and run in a "
                "read-only\n"
                "          transaction of its own; for reference, the three bare ones in one transaction\n"
                "          memory: the process connected (%s) + every value read, texts in UTF-8, "
                "8 bytes for\n"
                "          any other (%s)\n"
                "          technical sheet: a bare query for the blob by key, in a transaction of its "
                "own\n"
                "  cache:  %.0f bytes a row (peak growth %s over %s rows)\n",
                f["server_cpu"] > 0 ? "this process and the server together" : "this process only",
                qPrintable(withThousands(kSaveGoalRows)), f["move_rows"], qPrintable(mb(f["hwm_connected"])),
                qPrintable(mb(f["payload"])), growth * 1024 * 1024 / std::max(1.0, f["rows"]),
                qPrintable(mb(growth)), qPrintable(withThousands(f["rows"])));
    std::fflush(stdout);
}

int report(const QString& self, const QStringList& databases, int reps, int moveCount)
{
    std::printf("Dataset layer: medians of %d runs, moves averaged over %d materials\n", reps, moveCount);
    std::fflush(stdout);
    int failures = 0;
    for (const QString& argument : databases) {
        const int eq = int(argument.indexOf(QLatin1Char('=')));
        const QString label = eq > 0 ? argument.left(eq) : argument;
        const QString database = eq > 0 ? argument.mid(eq + 1) : argument;
        progress(QStringLiteral("bench_dataset: %1 (%2)\n").arg(label, database));

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(self, {QStringLiteral("--one"), database, QStringLiteral("--reps"), QString::number(reps),
                           QStringLiteral("--moves"), QString::number(moveCount)});
        child.waitForFinished(-1);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::printf("\n%s: the measurement failed\n", qPrintable(label));
            ++failures;
            continue;
        }
        Figures f;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            if (parts.size() == 2)
                f[QString::fromLatin1(parts[0])] = parts[1].toDouble();
        }
        printFigures(label, f);
    }
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    int reps = 7;
    int moveCount = 200;
    QString one;
    QStringList databases;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--reps") && i + 1 < args.size())
            reps = std::max(1, args.at(++i).toInt());
        else if (a == QLatin1String("--moves") && i + 1 < args.size())
            moveCount = std::max(1, args.at(++i).toInt());
        else if (a == QLatin1String("--one") && i + 1 < args.size())
            one = args.at(++i);
        else
            databases << a;
    }
    try {
        if (!one.isEmpty())
            return measureOne(one, reps, moveCount);
        if (databases.isEmpty()) {
            std::fputs("usage: bench_dataset [--reps N] [--moves N] <label>=<server/port:path> ...\n",
                       stderr);
            return 2;
        }
        return report(QCoreApplication::applicationFilePath(), databases, reps, moveCount);
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_dataset: %s\n", qPrintable(e.message()));
        return 1;
    }
}
