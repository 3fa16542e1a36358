#include "platform/AppError.h"
#include "platform/SystemFolder.h"
#include "platform/Win1252.h"
#include "startup/ConfigFile.h"
#include "startup/Configuracao.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <sys/stat.h>

// Evaluated by the compiler, where an overflow would not compile.
static_assert(ConfigFile::negatedBits(0x80000000u) == std::numeric_limits<qint32>::min());
static_assert(ConfigFile::negatedBits(1u) == -1);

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
    // Every key of the suite's file with the width its value keeps (0: the
    // colour, an integer), in the order the reader tests them.
    void keys_data()
    {
        static const struct {
            const char* key;
            int width;
        } table[] = {
            {"IP DO SERVIDOR CENTRAL.........................:", 60},
            {"IP DA ESTACAO DO USUARIO.......................:", 40},
            {"IP DO BACKUP DO BD LOCAL (BKPPED)..............:", 40},
            {"IP DO BACKUP DO BD CENTRAL.....................:", 40},
            {"CAMINHO DO BACKUP MANUAL DO BD DO SISTEMA......:", 60},
            {"COR DE FUNDO DAS TELAS.........................:", 0},
            {"LOG DE ATIVIDADES..............................:", 3},
            {"TIT.COL 4 F.FARMACEUTICA..(Preco Min./% Lucro).:", 30},
            {"PADRAO PRECO MINIMO............................:", 30},
            {"BOTAO MANIPULACAO EM ABERTO/EFETUADA...........:", 30},
            {"MODELO DA REQUISICAO...........................:", 30},
            {"ATENDENTE OBRIGATORIO..........................:", 30},
            {"MOSTRAR PRESCRICAO COMPLETA NA REQUISICAO......:", 30},
            {"MOSTRAR DESCONTO NA REQUISICAO.................:", 30},
            {"USAR PRECO PADRAO DAS FORMULAS PREDEFINIDAS....:", 30},
            {"LAGURA DA REQUISICAO (QDE TRACOS)..............:", 30},
            {"MOSTRAR CONVENIO NA REQUISICAO.................:", 30},
            {"SALTO FINAL APOS IMPRESSAO DA REQUISICAO.......:", 30},
            {"LOG ATIVADO....................................:", 30},
            {"USAR PRECO MINIMO POR FRASCO...................:", 30},
            {"ARREDONDAMENTO DO PRECO (1, 5, 10, 50, 100)....:", 30},
            {"MARGEM ESQUERDA DA REQUISICAO..................:", 30},
            {"MOSTRAR POSOLOGIA NA REQUISICAO................:", 30},
            {"LARGURA DA OM (QDE TRACOS).....................:", 30},
            {"MARGEM ESQUERDA DA OM..........................:", 30},
            {"EMBALAGEM OBRIGATORIA..........................:", 30},
            {"MOSTRAR VALIDADE NA REQUISICAO.................:", 30},
            {"FORMATA NOME DO CLIENTE........................:", 30},
            {"MOSTRAR ENDERECO NA REQUISICAO.................:", 30},
            {"REQUISICAO EM 1 OU 2 VIAS......................:", 30},
            {"ALERTAR QUANDO VALIDADE MENOR QUE N (DIAS).....:", 30},
            {"FORMA DE PAGAMENTO OBRIGATORIA.................:", 30},
            {"INCLUIR OBSERVACAO NA REQUISICAO...............:", 30},
            {"QDE DIAS PARA ENTREGA APOS SEXTA FEIRA.........:", 30},
            {"QDE DIAS PARA ENTREGA APOS SEG A QUI...........:", 30},
            {"USAR HOMEOPATIA E FLORAIS......................:", 30},
            {"QDE GOTAS POR ML DO CONTA-GOTAS................:", 30},
            {"CALCULAR PRECOS HOMEOPATIA PELA QDE DE GOTAS...:", 30},
            {"HABILITAR BOTAO \"REPETIR PEDIDO\"...............:", 30},
            {"PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....:", 30},
            {"USAR NOME FORMULA PRE-DEFIN NA REQ E NO ROTULO.:", 30},
            {"UNID USADA P/ COMPRIM E GLOBULOS NA HOMEOPATIA.:", 30},
            {"MOSTRAR MATRICULA NA REQUISICAO................:", 30},
            {"FORMATO DA VALIDADE DA FORMULA.................:", 30},
            {"VALOR DA HORA DE MANIPULACAO...................:", 30},
            {"ROTULO DADO AO CAMPO DE CUSTO DA FORMULA.......:", 30},
            {"BLOQUEIO DA ALTERACAO DO PEDIDO APOS IMPRESSAO.:", 30},
            {"IMPRESSAO OBRIGATORIA DA REQUISICAO............:", 30},
            {"MODELO ALTERNATIVO DE REQUISICAO...............:", 30},
            {"IMPRIMIR NA REQ. CABECALHO PORTARIA 3492 ART.68:", 30},
            {"ATUALIZAR DATAS SE FOR ALTER. O TIPO DO PEDIDO.:", 30},
            {"TEXTO PADRAO DA POSOLOGIA......................:", 30},
            {"MOSTRAR CAMPO DE CODIGO DE ENTREGA.............:", 30},
            {"PERMITIR PRODUTO DE REVENDA NA FORMULA.........:", 30},
            {"MOSTRAR CAMPOS DO CAIXA NA TELA DE PEDIDOS.....:", 30},
            {"COR PADRAO DAS CAPSULAS........................:", 30},
            {"TEXTO DO CAMPO DE CONVENIO.....................:", 30},
            {"VISUALIZAR SITUACOES ESPECIAIS DOS COMPONENTES.:", 30},
            {"LABORATORIO PADRAO.............................:", 30},
            {"POSOLOGIA OBRIGATORIA..........................:", 30},
            {"NOME DO CONVENIO PADRAO........................:", 30},
            {"OBRIGA ESPECIFICAR ROTA NAS ENTREGAS EM DOMIC..:", 30},
            {"INCLUIR DADOS CLIENTE NA REQ. (ENTR. DOMICILIO):", 30},
            {"PERMITE FORMULA HOM SEM ESTOQUE DINAM INFERIOR.:", 30},
            {"ATIVAR MODO DE IMPLANTACAO DO SISTEMA..........:", 30},
            {"IMPEDE DIGITACAO DO NOME DO ATENDENTE..........:", 30},
            {"TEMPO PARA LOGOFF AUTOMATICO...................:", 30},
            {"USAR REDUCAO FRASCOS PARA DOSE UNICA.(QDEDU)...:", 30},
            {"EXIBIR BOTAO PLACEBO NA TELA DE HOMEOPATIA.....:", 30},
            {"LIMITE DE REG MANTIDOS PARA QUIT AUTOMATICA....:", 30},
            {"UTILIZAR TABELA DE ACRESCIMOS DA HOMEOPATIA....:", 30},
            {"CALCULAR PRECOS FLORAIS COM BASE NA............:", 30},
            {"PRECOS HOM COM ASSOCIACOES COM BASE............:", 30},
            {"COR DAS MENSAGENS DOS COMPONENTES..............:", 30},
            {"COR USADA NAS MENSAGEM DE SITUACOES ESPECIAIS..:", 30},
            {"INCLUIR EXCIPIENTES E VEICULOS NOS ROTULOS.....:", 30},
            {"MOSTRAR PRECO NA OM E NA REQUISICAO............:", 30},
            {"INCLUIR TEXTO \"PEDIDO\" OU \"ORCAM\" NA REQUISICAO:", 30},
            {"MASCARA P/ FORMATACAO DO N.PEDIDO NA REQUISICAO:", 30},
            {"OCULTAR BOTAO \"INSERIR\" NA PESQUISA DE MEDICO..:", 30},
            {"REPETIR MESMA OBS DA FORMULA AO REPETIR PEDIDO.:", 30},
            {"IMPEDIR A REIMPRESSAO DA REQUISICAO............:", 30},
            {"FORMA DE INCLUSAO DA EMBALAGEM DA FORMULA......:", 30},
            {"PREENCHIMENTO OBRIGATORIO DOS DADOS DO SNGPC...:", 30},
            {"ECF UTILIZADO..................................:", 30},
            {"MOSTRAR OS EXCIPIENTES IDENTIFICADOS NA FORMULA:", 30},
            {"DEFINIR O EXCIPIENTE PELA DOSAGEM..............:", 30},
            {"VALOR DESC. P/ FLORAIS COM APENAS UMA ESSENCIA.:", 30},
            {"VAL DESC P/ FLORAIS C/ NO MAXIMO 20% DE BRANDY.:", 30},
            {"MOSTRAR CAMPO DE SINAL NA TELA DE PEDIDOS......:", 30},
            {"MOSTRAR NUM. DOCUMENTO DO CLIENTE NA REQUISICAO:", 30},
            {"OBRIGATORIO NOME/TELEFONE DO CLIENTE NO PEDIDO.:", 30},
            {"CONSERVANTE ADICION. NAS EMBALAGENS DE CAPSULAS:", 30},
            {"CAMINHO ARQ TEXTO PARA ECF CHART...............:", 30},
            {"CAMINHO ARQ TEXTO PARA ECF ATS.................:", 30},
            {"IP COMPUTADOR QUE GERA COD.SEQ. PARA ECF ATS...:", 30},
            {"IP COMPUT. QUE GERA COD.SEQ. P/ ECF SOFTPHARMA.:", 30},
            {"SUBST PR.TOT P/ PR.C/.DESC QDO DESC FOR NEGAT..:", 30},
            {"VERSAO DO ECF CHART............................:", 30},
            {"DAV/ECF ATIVO..................................:", 30},
            {"LIMITE DA QUANTIDADE DIARIA DE FORMULAS........:", 30},
            {"ORDENAR LIVRO RECEIT. PELO COD. LIVRO..........:", 30},
            {"QDE PADRAO DE DIAS PARA PESQUISA DE PEDIDOS....:", 30},
            {"TIPO DE IMPRESSORA DA REQUISICAO...............:", 30},
            {"DEFINIR EXCIPIENTE PELA PRIORIDADE.............:", 30},
            {"UTILIZA CREDIARIO..............................:", 30},
            {"INCLUIR TAXA ENTREGA NO DAV DA ATS.............:", 30},
            {"OBRIGATORIO INFORMAR PRAZO DURACAO DA FORMULA..:", 30},
            {"MOSTRAR OBS SOBRE DOSAGEM FORA DA FAIXA NO OM..:", 30},
            {"ALTURA DA PAGINA DA OM.........................:", 30},
            {"MARGEM SUPERIOR DA OM..........................:", 30},
            {"SALTO FINAL APOS IMPRESSAO DA OM...............:", 30},
            {"MODELO DA OM...................................:", 30},
            {"FECHAR CAIXA DE DIALOGO APOS IMPRESSAO DA OM...:", 30},
            {"EM CASO DE DESDOBR, QDE CAPS A INFORMA NA OM...:", 30},
            {"MOSTRAR NOME DA FORMULA PREDEFINIDA NA OM......:", 30},
            {"MOSTRAR FICHA TECNICA DO MEDICAMENTO NA OM.....:", 30},
            {"MOSTRAR O CONVENIO NA OM.......................:", 30},
            {"MOSTRAR INFORM. MEDICAS DO PACIENTE NA OM......:", 30},
            {"CONVERTER A UNIDADE ML PARA G NA OM............:", 30},
            {"MOSTRAR DENSIDADE DO COMPONENTE NA OM..........:", 30},
            {"DESTACA OBS NA OM..............................:", 30},
            {"GERA/MOSTRA NA OM LOTES P/ FORM FEITAS EM CONJ.:", 30},
            {"IMPRIME UM TRACO HORIZONTAL NO FINAL DA OM.....:", 30},
            {"DEIXA ESPACO P/ PREENCH MAN. DE EXCIP E VEICULO:", 30},
            {"UTILIZA PARAM DE CONTROLE DE QUALIDADE NA OM...:", 30},
            {"DETALHAR EXCIPIENTE DA FORMULA NA OM...........:", 30},
            {"TEXTO REFERENTE A QUANTIDADE REAL A SER PESADA.:", 30},
            {"VOLUME TOTAL DA FORMULA A SER MOSTRADO NA OM...:", 30},
        };
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("width");
        QCOMPARE(int(std::size(table)), 129);
        QCOMPARE(ConfigFile::keys().size(), 129);
        for (int i = 0; i < int(std::size(table)); ++i)
            QTest::addRow("%d %s", i + 1, table[i].key)
                << i << QString::fromLatin1(table[i].key) << table[i].width;
    }
    void keys()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(int, width);
        QCOMPARE(ConfigFile::keys().at(index), key);
        // Read back from a line of the file: a value filling the whole
        // value field keeps as many characters as the key's width.
        const QString full = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx");
        ConfigFile::Values values;
        if (width == 0) {
            QCOMPARE(ConfigFile::read(file({line(key, "$00E2E4EB")}), values), QString());
            QCOMPARE(values.corDeFundo, 0x00E2E4EB);
            return;
        }
        QCOMPARE(ConfigFile::read(file({line(key, full + QStringLiteral("yz"))}), values), QString());
        QCOMPARE(values.text.at(index), full.left(width));
        QCOMPARE(ConfigFile::valueWidth(index), width);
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
        // A minus sign before hexadecimal negates the 32 bits modulo 2^32.
        QTest::newRow("negative hex") << "-$1" << true << -1;
        QTest::newRow("negative hex of the lowest value")
            << "-$80000000" << true << std::numeric_limits<int>::min();
        QTest::newRow("negative hex of all bits") << "-$FFFFFFFF" << true << 1;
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
            // the value from character 50, nothing added after an ordinary one
            QCOMPARE(lines.at(i).mid(48),
                     (' ' +
                      (i == ConfigFile::CorDeFundo ? QByteArray("$00E2E4EB") : values.text.at(i).toLatin1()) +
                      '\r'));
        }
        ConfigFile::Values back;
        QCOMPARE(ConfigFile::read(bytes, back), QString());
        QCOMPARE(back.text, values.text);
        QCOMPARE(back.corDeFundo, values.corDeFundo);
    }

    // Whatever a line gives the reader, writing the values and reading them
    // back gives the same values, and writing those the same bytes.
    void readWriteReadIsExact_data()
    {
        QTest::addColumn<QString>("lines");
        const QString kBackup = QStringLiteral("IP DA ESTACAO DO USUARIO.......................:");
        const QString kCaminho = QStringLiteral("CAMINHO DO BACKUP MANUAL DO BD DO SISTEMA......:");
        QTest::newRow("cut of 30 after a blank")
            << line(kValidade, QStringLiteral("Do Componente em dias uteis e corridos"));
        QTest::newRow("cut of 30 after two blanks")
            << line(kValidade, QString(28, QLatin1Char('x')) + "  yz");
        QTest::newRow("cut of 40 after a blank") << line(kBackup, QString(39, QLatin1Char('1')) + " 2");
        QTest::newRow("cut of 3 after a blank") << line(kLog, QStringLiteral("SI MNAO"));
        QTest::newRow("cut of 3, blank inside") << line(kLog, QStringLiteral("S NAO"));
        QTest::newRow("whole field of 60")
            << line(kCaminho, QString(30, QLatin1Char('c')) + " " + QString(29, QLatin1Char('d')));
        QTest::newRow("address with inner blanks") << line(kIp, QStringLiteral("  10.0.0.1  sala 2   "));
        QTest::newRow("hex colour, lowest value") << line(kCor, QStringLiteral("-$80000000"));
        // Every cut position and blank position of a 30-character value.
        for (int blank = 0; blank < 32; ++blank) {
            QString value(35, QLatin1Char('m'));
            value[blank] = QLatin1Char(' ');
            QTest::addRow("blank at %d of 35", blank + 1) << line(kValidade, value);
        }
    }
    void readWriteReadIsExact()
    {
        QFETCH(QString, lines);
        ConfigFile::Values first;
        QCOMPARE(ConfigFile::read(file({lines}), first), QString());
        const QByteArray written = ConfigFile::write(first);
        ConfigFile::Values second;
        QCOMPARE(ConfigFile::read(written, second), QString());
        QCOMPARE(second.text, first.text);
        QCOMPARE(second.corDeFundo, first.corDeFundo);
        QCOMPARE(ConfigFile::write(second), written);
    }

    // Anything under the file's name that is not a small regular file is
    // reported in Portuguese with the file's name, at once, and leaves every
    // value at its default.
    void leConfiguracaoReadsOnlyARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder"
                                << "é uma pasta, não um arquivo";
        QTest::newRow("FIFO") << "fifo"
                              << "não é um arquivo comum (é um dispositivo, um canal ou um soquete)";
        QTest::newRow("link to /dev/zero")
            << "zero"
            << "não é um arquivo comum (é um dispositivo, um canal ou um soquete)";
        QTest::newRow("over the size limit")
            << "large"
            << "tem mais de 1.048.576 bytes, o que um arquivo destes nunca tem";
        // A regular file that reports no size and fails when read.
        QTest::newRow("read fails") << "unreadable"
                                    << "erro de entrada e saída ao lê-lo";
    }
    void leConfiguracaoReadsOnlyARegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        SystemFolder::setRoot(dir.path());
        const QString path = dir.filePath(QStringLiteral("TORVANEX.INI"));
        if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("TORVANEX.INI")));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == "unreadable") {
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray address = file({line(kIp, "10.0.0.1")});
            f.write(address + QByteArray(int(Configuracao::MaxFileSize) + 1 - address.size(), ';'));
        }
        Configuracao config;
        QCOMPARE(config.LeConfiguracao(), Configuracao::Result::Read);
        QCOMPARE(config.error,
                 QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2.").arg(path, reason));
        QCOMPARE(config.values.ipServidorCentral(), QString());
        QCOMPARE(config.values.corDeFundo, ConfigFile::ButtonFaceColour);
        SystemFolder::setRoot(QString());
    }

    void leConfiguracaoReadsAFileOfExactlyTheLimit()
    {
        QTemporaryDir dir;
        SystemFolder::setRoot(dir.path());
        QFile f(dir.filePath(QStringLiteral("TORVANEX.INI")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray address = file({line(kIp, "10.0.0.1")});
        f.write(QByteArray(int(Configuracao::MaxFileSize) - address.size(), '\n') + address);
        f.close();
        Configuracao config;
        QCOMPARE(config.LeConfiguracao(), Configuracao::Result::Read);
        QCOMPARE(config.error, QString());
        QCOMPARE(config.values.ipServidorCentral(), QStringLiteral("10.0.0.1"));
        SystemFolder::setRoot(QString());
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
