#include "platform/AppError.h"
#include "platform/SystemFolder.h"
#include "platform/Win1252.h"
#include "startup/ConfigFile.h"
#include "startup/Configuracao.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QString line(const QString& key, const QString& value, QChar separator = QLatin1Char(' '))
{
    return key + separator + value;
}

const QString kIp = QStringLiteral("IP DO SERVIDOR CENTRAL.........................:");
const QString kCor = QStringLiteral("COR DE FUNDO DAS TELAS.........................:");
const QString kValidade = QStringLiteral("PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....:");
const QString kLog = QStringLiteral("LOG DE ATIVIDADES..............................:");

QByteArray file(const QStringList& lines, const char* eol = "\r\n")
{
    return Win1252::encode(lines.join(QString::fromLatin1(eol)) + QString::fromLatin1(eol));
}

} // namespace

class TestConfig : public QObject {
    Q_OBJECT
private slots:
    void keyTable()
    {
        const QStringList& keys = ConfigFile::keys();
        QCOMPARE(keys.size(), 129);
        for (const QString& k : keys) {
            QCOMPARE(k.size(), 48);
            QCOMPARE(k.at(47), QLatin1Char(':'));
        }
        QCOMPARE(keys.at(ConfigFile::IpServidorCentral), kIp);
        QCOMPARE(keys.at(ConfigFile::CorDeFundo), kCor);
        QCOMPARE(keys.at(ConfigFile::ValidadeManipulado), kValidade);
        QCOMPARE(keys.at(128), QStringLiteral("VOLUME TOTAL DA FORMULA A SER MOSTRADO NA OM...:"));
    }

    void limpaValor_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("both sides") << "   10.0.0.1   "
                                    << "10.0.0.1";
        QTest::newRow("inner blanks stay") << "  a  b  "
                                           << "a  b";
        QTest::newRow("blanks only") << "     "
                                     << "";
        QTest::newRow("tabs stay") << "\tx\t"
                                   << "\tx\t";
        QTest::newRow("empty") << ""
                               << "";
    }
    void limpaValor()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(ConfigFile::LimpaValor(in), out);
    }

    void toInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "16777215" << true << 16777215;
        QTest::newRow("negative") << "-16777201" << true << -16777201;
        QTest::newRow("plus") << "+12" << true << 12;
        QTest::newRow("leading blanks") << "  42" << true << 42;
        QTest::newRow("dollar hex, system colour") << "$FF00000F" << true << int(0xFF00000F);
        QTest::newRow("x hex") << "xEBE4E2" << true << 0xEBE4E2;
        QTest::newRow("0x hex") << "0XFFFFFF" << true << 0xFFFFFF;
        QTest::newRow("lower hex digits") << "$ff" << true << 255;
        QTest::newRow("max") << "2147483647" << true << 2147483647;
        QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("too big") << "2147483648" << false << 0;
        QTest::newRow("hex too long") << "$1FFFFFFFF" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("letters") << "azul" << false << 0;
        QTest::newRow("trailing blank") << "12 " << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("dollar only") << "$" << false << 0;
    }
    void toInteger()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        try {
            QCOMPARE(ConfigFile::toInteger(text), value);
            QVERIFY(ok);
        } catch (const ConversionError& e) {
            QVERIFY(!ok);
            QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("validade");
        QTest::addColumn<QString>("error");
        const int face = int(ConfigFile::ButtonFaceColour);

        QTest::newRow("trimmed address, inner blanks kept")
            << file({line(kIp, "   192.168.0.10 sala 2   ")}) << "192.168.0.10 sala 2" << face << ""
            << "";
        QTest::newRow("LF line ends")
            << file({line(kIp, "10.0.0.1"), line(kValidade, "Da Forma Farmaceutica")}, "\n") << "10.0.0.1"
            << face << "Da Forma Farmaceutica"
            << "";
        QTest::newRow("lone CR line ends") << file({line(kIp, "10.0.0.2")}, "\r") << "10.0.0.2" << face << ""
                                           << "";
        QTest::newRow("lower-case key ignored") << file({line(kIp.toLower(), "10.0.0.1")}) << "" << face << ""
                                                << "";
        QTest::newRow("key with one dot fewer ignored")
            << file({line(QStringLiteral("IP DO SERVIDOR CENTRAL........................:"), "10.0.0.1")})
            << "" << face << ""
            << "";
        QTest::newRow("value from character 49 loses its first character")
            << file({kIp + QStringLiteral("10.0.0.1")}) << "0.0.0.1" << face << ""
            << "";
        QTest::newRow("address of 70 characters keeps 60")
            << file({line(kIp, QString(70, QLatin1Char('a')))}) << QString(60, QLatin1Char('a')) << face << ""
            << "";
        QTest::newRow("text value keeps its first 30 characters")
            << file({line(kValidade, QString(35, QLatin1Char('v')))}) << "" << face
            << QString(30, QLatin1Char('v')) << "";
        QTest::newRow("second line with the same key wins")
            << file({line(kIp, "first"), line(kIp, "second")}) << "second" << face << ""
            << "";
        QTest::newRow("hex colour") << file({line(kCor, "$00FFFFFF")}) << "" << 0xFFFFFF << ""
                                    << "";
        QTest::newRow("negative decimal colour, button face")
            << file({line(kCor, "-16777201")}) << "" << face << ""
            << "";
        QTest::newRow("empty colour stops the reading")
            << file({line(kIp, "1.1.1.1"), kCor, line(kValidade, "Do Componente em dias"),
                     line(kIp, "2.2.2.2")})
            << "1.1.1.1" << face << ""
            << "'' is not a valid integer value";
        QTest::newRow("colour of 49 characters is empty too")
            << file({kCor + QLatin1Char(' ')}) << "" << face << ""
            << "'' is not a valid integer value";
        QTest::newRow("bad colour names its text") << file({line(kCor, "  azul  ")}) << "" << face << ""
                                                   << "'azul' is not a valid integer value";
        QTest::newRow("headings, comments and short lines skipped")
            << file({"[TORVANEX]", "; comentário", "", "IP", line(kIp, "10.1.1.1")}) << "10.1.1.1" << face
            << ""
            << "";
        QTest::newRow("Windows-1252 value") << file({line(kValidade, QStringLiteral("Padrão"))}) << "" << face
                                            << QStringLiteral("Padrão") << "";
    }
    void read()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, ip);
        QFETCH(int, colour);
        QFETCH(QString, validade);
        QFETCH(QString, error);
        ConfigFile::Values values;
        QCOMPARE(ConfigFile::read(contents, values), error);
        QCOMPARE(values.ipServidorCentral(), ip);
        QCOMPARE(int(values.corDeFundo), colour);
        QCOMPARE(values.validadeManipulado(), validade);
    }

    void writeThenReadRoundTrip()
    {
        ConfigFile::Values values;
        for (int i = 0; i < ConfigFile::KeyCount; ++i)
            if (i != ConfigFile::CorDeFundo) // held as an integer
                values.text[i] = QStringLiteral("v%1").arg(i).left(ConfigFile::valueWidth(i));
        values.corDeFundo = 0x00E2E4EB;
        const QByteArray bytes = ConfigFile::write(values);
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), ConfigFile::KeyCount + 1); // trailing empty piece
        for (int i = 0; i < ConfigFile::KeyCount; ++i) {
            QVERIFY(lines.at(i).endsWith('\r'));
            QCOMPARE(lines.at(i).left(48), ConfigFile::keys().at(i).toLatin1());
        }
        ConfigFile::Values back;
        QCOMPARE(ConfigFile::read(bytes, back), QString());
        QCOMPARE(back.text, values.text);
        QCOMPARE(back.corDeFundo, values.corDeFundo);
    }

    void leConfiguracaoFindsTheFileRegardlessOfCase()
    {
        QTemporaryDir dir;
        SystemFolder::setRoot(dir.path());
        Configuracao missing;
        QCOMPARE(missing.LeConfiguracao(), Configuracao::Result::Missing);
        QCOMPARE(Configuracao::missingMessage(),
                 QStringLiteral(
                     "Arquivo TORVANEX.INI não encontrado. Execute o programa Quimbrel.exe para criá-lo."));

        QFile f(dir.filePath(QStringLiteral("torvanex.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file({line(kIp, "127.0.0.1/3051")}));
        f.close();
        Configuracao config;
        QCOMPARE(config.LeConfiguracao(), Configuracao::Result::Read);
        QCOMPARE(config.values.ipServidorCentral(), QStringLiteral("127.0.0.1/3051"));
        QCOMPARE(config.PastaPrograma, dir.path() + QLatin1Char('/'));
        SystemFolder::setRoot(QString());
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
