// Figures of the whole-register price recalculation on a real server, beside
// two references: the literal walk (save one row, re-read the whole list:
// timed over 100 rows and extrapolated) and the floor (every UPDATE in one
// transaction, prepared once, plus one re-read). Also one single save of a
// material (post, apply, re-read) against one bare re-read of the list.
//
//   bench_prices <label>=<server/port:path> ...
#include "data/CentralConnection.h"
#include "data/ClientDataSet.h"
#include "data/DataModules.h"
#include "data/MaterialRules.h"
#include "data/SqlConnection.h"
#include "data/firebird/FbStatement.h"
#include "platform/AppError.h"
#include "registry/Price.h"
#include "registry/PriceRecalculation.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// The record rules without a screen.
class NoScreen : public MaterialScreen {
public:
    void BloqueiaBotoes() override {}
    void LiberaBotoes() override {}
    void ModoConsulta() override {}
    void ModoEdicao() override {}
    bool registryVisible() const override { return false; }
    QString descriptionText() const override { return QStringLiteral("x"); }
    QString codeText() const override { return QStringLiteral("x"); }
    bool descriptionAvailable() const override { return false; }
    void focusDescription() override {}
    void setDescriptionWritable(bool) override {}
};

double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// A bare forward-only read of the register's rows, without the sheet column.
double bareReRead(SqlConnection& c)
{
    QString sql = TDM::ComponentesSql;
    sql.replace(QStringLiteral(" FICHATECNICA,"), QString());
    QElapsedTimer t;
    t.start();
    FbTransaction transaction(c.attachment(), FbTransaction::Mode::Read);
    FbStatement statement(c.attachment(), sql);
    FbResultSet rows = statement.open(transaction);
    const int n = rows.columnCount();
    while (rows.next())
        for (int i = 0; i < n; ++i)
            rows.value(i);
    rows.close();
    transaction.commit();
    return seconds(t);
}

struct Figures {
    int rows = 0;
    double walk = 0, literal = 0, floor = 0, save = 0, bare = 0;
};

Figures measure(const QString& database)
{
    Figures f;
    // The data module attaches to "<server>:<path>"; split the string it builds.
    const int colon = database.indexOf(QLatin1Char(':'));
    CentralConnection::setPathOverride(database.mid(colon + 1));
    TDM dm(database.left(colon));
    NoScreen screen;
    MaterialRules rules(dm, screen);
    ClientDataSet* c = dm.Componentes;
    c->open();
    f.rows = c->recordCount();

    // The recalculation as the program runs it, with every price to change
    // (the demo catalogue's prices are already right).
    dm.execute(QStringLiteral("update COMPONEN set PRECOR = 0 where GRUPO = 'MP'"));
    c->refresh();
    QElapsedTimer t;
    t.start();
    const QString error = PriceRecalculation::run(dm, rules);
    f.walk = seconds(t);
    if (!error.isEmpty())
        throw AppError(error);

    // The literal walk: every row saved on its own, the list re-read after each.
    const int sample = std::min(100, f.rows);
    c->first();
    t.restart();
    for (int rec = 1; rec <= sample; ++rec) {
        c->moveTo(rec);
        c->edit();
        c->fieldByName(QStringLiteral("PRECOR"))
            .setAsFloat(Price::recalcula(c->fieldByName(QStringLiteral("CUSTOUNITR")).asFloat(),
                                         c->fieldByName(QStringLiteral("MULTIPLICADOR")).asFloat(),
                                         c->fieldByName(QStringLiteral("DIVISORUNID")).asFloat()) +
                        1);
        c->post(); // AfterPost: apply, then refresh
    }
    f.literal = seconds(t) / sample * f.rows;

    // The floor: the same updates in one transaction, then one re-read.
    std::vector<std::pair<QString, double>> updates;
    const int code = c->layout()->indexOf(QStringLiteral("CODIGO"));
    for (int row = 0; row < f.rows; ++row)
        updates.emplace_back(c->editText(row, code), 1.0 + row % 100);
    SqlConnection& con = *dm.sqlcon1;
    t.restart();
    con.inTransaction([&] {
        for (const auto& u : updates)
            con.run(QStringLiteral("update COMPONEN set PRECOR = ? where CODIGO = ?"), {u.second, u.first});
    });
    c->refresh();
    f.floor = seconds(t);

    // One save against one bare re-read (medians of five).
    std::vector<double> saves, bares;
    for (int i = 0; i < 5; ++i) {
        c->moveTo(1 + i);
        c->edit();
        c->fieldByName(QStringLiteral("FAMILIA")).setAsString(QStringLiteral("Bench %1").arg(i));
        t.restart();
        c->post();
        saves.push_back(seconds(t));
        bares.push_back(bareReRead(con));
    }
    std::sort(saves.begin(), saves.end());
    std::sort(bares.begin(), bares.end());
    f.save = saves[2];
    f.bare = bares[2];
    c->close();
    return f;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("%-10s %10s %12s %14s %12s %10s %12s %12s %10s\n", "materials", "walk s", "floor s",
                "literal s (est)", "vs literal", "vs floor", "save ms", "re-read ms", "vs re-read");
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const int eq = arg.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        try {
            const Figures f = measure(arg.mid(eq + 1));
            std::printf("%-10d %10.2f %12.2f %14.0f %11.0fx %9.2fx %12.1f %12.1f %9.2fx\n", f.rows, f.walk,
                        f.floor, f.literal, f.literal / f.walk, f.walk / f.floor, f.save * 1000,
                        f.bare * 1000, f.save / f.bare);
            std::fflush(stdout);
        } catch (const AppError& e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(arg), qPrintable(e.message()));
            status = 1;
        }
    }
    std::printf("Goals: at least 1000x faster than the literal walk at 10,000; within 1.3x of the floor; "
                "a single save within 1.3x of one bare re-read.\n");
    return status;
}
