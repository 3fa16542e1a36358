// Figures of the search by the beginning of a name on a real server, in the
// real main window (offscreen): from Enter in the search box to the material
// found being current on screen, for a text with one hit among the
// descriptions and one found through a synonym. Beside them the floor, the
// bare "STARTING WITH ?" query of the search prepared, run and read on the
// same connection, one move of the register to another material (its side
// lists reloaded, the screen repainted) and, for reference, the same query
// with "LIKE ? || '%'", which cannot use the name's index as a range.
//
//   bench_search [--reps N] <label>=<server/port:path> ...
//
// Goal: a one-hit search within twice the floor plus one move.
#include "app/TFormCadCaps.h"
#include "data/CentralConnection.h"
#include "data/DataModules.h"
#include "data/firebird/FbStatement.h"
#include "login/LoginPanel.h"
#include "platform/AppError.h"
#include "platform/SystemFolder.h"
#include "startup/ConfigFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString kSelect =
    QStringLiteral("select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where COMPONENTE %1 "
                   "and GRUPO = 'MP' order by COMPONENTE");

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void settle()
{
    QCoreApplication::processEvents();
}

// The query alone: prepared, run and read in its own transaction.
double bareQuery(SqlConnection& c, const QString& condition, const QString& text)
{
    QElapsedTimer t;
    t.start();
    int rows = 0;
    {
        FbTransaction transaction(c.attachment(), FbTransaction::Mode::Read);
        FbStatement statement(c.attachment(), kSelect.arg(condition));
        FbResultSet found = statement.open(transaction, {text});
        while (found.next()) {
            for (int i = 0; i < 4; ++i)
                found.value(i);
            ++rows;
        }
        found.close();
        transaction.commit();
    }
    const double elapsed = ms(t);
    if (rows != 1)
        throw AppError(QStringLiteral("%1 rows for \"%2\"").arg(rows).arg(text));
    return elapsed;
}

struct Figures {
    int rows = 0;
    double search = 0, synonym = 0, floor = 0, move = 0, like = 0;
};

// A text that begins exactly one description: a whole name no other begins with.
QStringList oneHitNames(ClientDataSet& list, int count)
{
    QStringList names;
    const int column = list.layout()->indexOf(QStringLiteral("COMPONENTE"));
    const int n = list.recordCount();
    for (int k = 0; k < count; ++k) {
        for (int row = (n - 2) * k / count; row < n - 1; ++row) {
            const QString name = list.editText(row, column);
            if (!name.isEmpty() && !list.editText(row + 1, column).startsWith(name) &&
                (row == 0 || list.editText(row - 1, column) != name)) {
                names << name;
                break;
            }
        }
    }
    return names;
}

Figures measure(const QString& database, int reps)
{
    const int colon = database.indexOf(QLatin1Char(':'));
    QTemporaryDir folder;
    SystemFolder::setRoot(folder.path());
    CentralConnection::setPathOverride(database.mid(colon + 1));
    ConfigFile::Values values;
    values.text[ConfigFile::IpServidorCentral] = database.left(colon);
    QFile ini(folder.path() + QStringLiteral("/TORVANEX.INI"));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(ConfigFile::write(values)) < 0)
        throw AppError(QStringLiteral("cannot write %1").arg(ini.fileName()));
    ini.close();

    auto form = std::make_unique<TFormCadCaps>();
    const QString ip = form->configuracao().values.ipServidorCentral();
    TDM dm(ip);
    TDM2 dm2(ip);
    form->setDataModules(&dm, &dm2);
    form->show();
    while (!form->PainelLogin()->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    form->loginAccepted();
    settle();

    Figures f;
    ClientDataSet& list = *dm.Componentes;
    f.rows = list.recordCount();
    auto* box = form->findChild<QLineEdit*>(QStringLiteral("NomeComponente"));
    auto* button = form->findChild<QPushButton*>(QStringLiteral("BotPesqcomp"));
    const int nameColumn = list.layout()->indexOf(QStringLiteral("COMPONENTE"));

    // Enter in the box, until the material found is current and painted.
    const auto search = [&](const QString& text, const QString& expected) {
        list.moveTo(f.rows / 2 + 1); // from elsewhere
        button->click();
        box->setText(text);
        settle();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QElapsedTimer t;
        t.start();
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
        settle();
        const double elapsed = ms(t);
        if (list.fieldByName(QStringLiteral("COMPONENTE")).asString() != expected)
            throw AppError(QStringLiteral("\"%1\" did not find \"%2\"").arg(text, expected));
        return elapsed;
    };

    const QStringList names = oneHitNames(list, reps);
    std::vector<double> searches, floors, moves, likes, synonyms;
    for (const QString& name : names) {
        searches.push_back(search(name, name));
        floors.push_back(bareQuery(*dm.sqlcon1, QStringLiteral("starting with ?"), name));
        likes.push_back(bareQuery(*dm.sqlcon1, QStringLiteral("like ? || '%'"), name));
        // One move to the same material from elsewhere, painted.
        const int row = list.currentIndex();
        list.moveTo(f.rows / 2 + 1);
        settle();
        QElapsedTimer t;
        t.start();
        list.moveTo(row + 1);
        settle();
        moves.push_back(ms(t));
        if (list.editText(row, nameColumn) != name)
            throw AppError(QStringLiteral("the move did not reach \"%1\"").arg(name));
    }

    // Synonyms no description begins with, each of one material.
    SqlConnection& c = *dm.sqlcon1;
    QStringList aliases;
    QStringList owners;
    for (const QVariantList& row : c.rows(QStringLiteral(
             "select s.APELIDO, m.COMPONENTE from SINONIMO s join COMPONEN m on m.CODIGO = s.CODIGO "
             "where s.GRUPO = 'MP' and m.GRUPO = 'MP' and not exists (select 1 from COMPONEN d where "
             "d.COMPONENTE starting with s.APELIDO and d.GRUPO = 'MP') and not exists (select 1 from "
             "SINONIMO o where o.APELIDO starting with s.APELIDO and o.APELIDO <> s.APELIDO)"))) {
        aliases << row.at(0).toString();
        owners << row.at(1).toString();
    }
    for (int i = 0; i < reps && !aliases.isEmpty(); ++i) {
        const int k = int(qint64(i) * aliases.size() / reps);
        synonyms.push_back(search(aliases.at(k), owners.at(k)));
    }

    f.search = median(searches);
    f.floor = median(floors);
    f.move = median(moves);
    f.like = median(likes);
    f.synonym = median(synonyms);
    form->close();
    form.reset();
    CentralConnection::setPathOverride(QString());
    SystemFolder::setRoot(QString());
    return f;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int reps = 21;
    std::printf("%-10s %10s %10s %10s %12s %10s %12s %12s\n", "materials", "search ms", "floor ms", "move ms",
                "goal ms", "vs goal", "synonym ms", "LIKE ms");
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--reps") && i + 1 < argc) {
            reps = std::max(1, QString::fromLocal8Bit(argv[++i]).toInt());
            continue;
        }
        const int eq = arg.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        try {
            const Figures f = measure(arg.mid(eq + 1), reps);
            const double goal = 2 * f.floor + f.move;
            std::printf("%-10d %10.2f %10.2f %10.2f %12.2f %9.2fx %12.2f %12.2f\n", f.rows, f.search, f.floor,
                        f.move, goal, f.search / goal, f.synonym, f.like);
            std::fflush(stdout);
        } catch (const AppError& e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(arg), qPrintable(e.message()));
            status = 1;
        }
    }
    std::printf("Medians of %d searches. Goal: a search with one hit, from Enter to the material current on "
                "screen, within 2x the floor (the bare STARTING WITH query) plus one move.\n",
                reps);
    return status;
}
