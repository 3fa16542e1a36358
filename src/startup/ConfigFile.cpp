#include "ConfigFile.h"

#include "platform/AppError.h"
#include "platform/Win1252.h"

#include <limits>

namespace ConfigFile {

namespace {

const char* const kKeys[KeyCount] = {
    "IP DO SERVIDOR CENTRAL.........................:",
    "IP DA ESTACAO DO USUARIO.......................:",
    "IP DO BACKUP DO BD LOCAL (BKPPED)..............:",
    "IP DO BACKUP DO BD CENTRAL.....................:",
    "CAMINHO DO BACKUP MANUAL DO BD DO SISTEMA......:",
    "COR DE FUNDO DAS TELAS.........................:",
    "LOG DE ATIVIDADES..............................:",
    "TIT.COL 4 F.FARMACEUTICA..(Preco Min./% Lucro).:",
    "PADRAO PRECO MINIMO............................:",
    "BOTAO MANIPULACAO EM ABERTO/EFETUADA...........:",
    "MODELO DA REQUISICAO...........................:",
    "ATENDENTE OBRIGATORIO..........................:",
    "MOSTRAR PRESCRICAO COMPLETA NA REQUISICAO......:",
    "MOSTRAR DESCONTO NA REQUISICAO.................:",
    "USAR PRECO PADRAO DAS FORMULAS PREDEFINIDAS....:",
    "LAGURA DA REQUISICAO (QDE TRACOS)..............:",
    "MOSTRAR CONVENIO NA REQUISICAO.................:",
    "SALTO FINAL APOS IMPRESSAO DA REQUISICAO.......:",
    "LOG ATIVADO....................................:",
    "USAR PRECO MINIMO POR FRASCO...................:",
    "ARREDONDAMENTO DO PRECO (1, 5, 10, 50, 100)....:",
    "MARGEM ESQUERDA DA REQUISICAO..................:",
    "MOSTRAR POSOLOGIA NA REQUISICAO................:",
    "LARGURA DA OM (QDE TRACOS).....................:",
    "MARGEM ESQUERDA DA OM..........................:",
    "EMBALAGEM OBRIGATORIA..........................:",
    "MOSTRAR VALIDADE NA REQUISICAO.................:",
    "FORMATA NOME DO CLIENTE........................:",
    "MOSTRAR ENDERECO NA REQUISICAO.................:",
    "REQUISICAO EM 1 OU 2 VIAS......................:",
    "ALERTAR QUANDO VALIDADE MENOR QUE N (DIAS).....:",
    "FORMA DE PAGAMENTO OBRIGATORIA.................:",
    "INCLUIR OBSERVACAO NA REQUISICAO...............:",
    "QDE DIAS PARA ENTREGA APOS SEXTA FEIRA.........:",
    "QDE DIAS PARA ENTREGA APOS SEG A QUI...........:",
    "USAR HOMEOPATIA E FLORAIS......................:",
    "QDE GOTAS POR ML DO CONTA-GOTAS................:",
    "CALCULAR PRECOS HOMEOPATIA PELA QDE DE GOTAS...:",
    "HABILITAR BOTAO \"REPETIR PEDIDO\"...............:",
    "PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....:",
    "USAR NOME FORMULA PRE-DEFIN NA REQ E NO ROTULO.:",
    "UNID USADA P/ COMPRIM E GLOBULOS NA HOMEOPATIA.:",
    "MOSTRAR MATRICULA NA REQUISICAO................:",
    "FORMATO DA VALIDADE DA FORMULA.................:",
    "VALOR DA HORA DE MANIPULACAO...................:",
    "ROTULO DADO AO CAMPO DE CUSTO DA FORMULA.......:",
    "BLOQUEIO DA ALTERACAO DO PEDIDO APOS IMPRESSAO.:",
    "IMPRESSAO OBRIGATORIA DA REQUISICAO............:",
    "MODELO ALTERNATIVO DE REQUISICAO...............:",
    "IMPRIMIR NA REQ. CABECALHO PORTARIA 3492 ART.68:",
    "ATUALIZAR DATAS SE FOR ALTER. O TIPO DO PEDIDO.:",
    "TEXTO PADRAO DA POSOLOGIA......................:",
    "MOSTRAR CAMPO DE CODIGO DE ENTREGA.............:",
    "PERMITIR PRODUTO DE REVENDA NA FORMULA.........:",
    "MOSTRAR CAMPOS DO CAIXA NA TELA DE PEDIDOS.....:",
    "COR PADRAO DAS CAPSULAS........................:",
    "TEXTO DO CAMPO DE CONVENIO.....................:",
    "VISUALIZAR SITUACOES ESPECIAIS DOS COMPONENTES.:",
    "LABORATORIO PADRAO.............................:",
    "POSOLOGIA OBRIGATORIA..........................:",
    "NOME DO CONVENIO PADRAO........................:",
    "OBRIGA ESPECIFICAR ROTA NAS ENTREGAS EM DOMIC..:",
    "INCLUIR DADOS CLIENTE NA REQ. (ENTR. DOMICILIO):",
    "PERMITE FORMULA HOM SEM ESTOQUE DINAM INFERIOR.:",
    "ATIVAR MODO DE IMPLANTACAO DO SISTEMA..........:",
    "IMPEDE DIGITACAO DO NOME DO ATENDENTE..........:",
    "TEMPO PARA LOGOFF AUTOMATICO...................:",
    "USAR REDUCAO FRASCOS PARA DOSE UNICA.(QDEDU)...:",
    "EXIBIR BOTAO PLACEBO NA TELA DE HOMEOPATIA.....:",
    "LIMITE DE REG MANTIDOS PARA QUIT AUTOMATICA....:",
    "UTILIZAR TABELA DE ACRESCIMOS DA HOMEOPATIA....:",
    "CALCULAR PRECOS FLORAIS COM BASE NA............:",
    "PRECOS HOM COM ASSOCIACOES COM BASE............:",
    "COR DAS MENSAGENS DOS COMPONENTES..............:",
    "COR USADA NAS MENSAGEM DE SITUACOES ESPECIAIS..:",
    "INCLUIR EXCIPIENTES E VEICULOS NOS ROTULOS.....:",
    "MOSTRAR PRECO NA OM E NA REQUISICAO............:",
    "INCLUIR TEXTO \"PEDIDO\" OU \"ORCAM\" NA REQUISICAO:",
    "MASCARA P/ FORMATACAO DO N.PEDIDO NA REQUISICAO:",
    "OCULTAR BOTAO \"INSERIR\" NA PESQUISA DE MEDICO..:",
    "REPETIR MESMA OBS DA FORMULA AO REPETIR PEDIDO.:",
    "IMPEDIR A REIMPRESSAO DA REQUISICAO............:",
    "FORMA DE INCLUSAO DA EMBALAGEM DA FORMULA......:",
    "PREENCHIMENTO OBRIGATORIO DOS DADOS DO SNGPC...:",
    "ECF UTILIZADO..................................:",
    "MOSTRAR OS EXCIPIENTES IDENTIFICADOS NA FORMULA:",
    "DEFINIR O EXCIPIENTE PELA DOSAGEM..............:",
    "VALOR DESC. P/ FLORAIS COM APENAS UMA ESSENCIA.:",
    "VAL DESC P/ FLORAIS C/ NO MAXIMO 20% DE BRANDY.:",
    "MOSTRAR CAMPO DE SINAL NA TELA DE PEDIDOS......:",
    "MOSTRAR NUM. DOCUMENTO DO CLIENTE NA REQUISICAO:",
    "OBRIGATORIO NOME/TELEFONE DO CLIENTE NO PEDIDO.:",
    "CONSERVANTE ADICION. NAS EMBALAGENS DE CAPSULAS:",
    "CAMINHO ARQ TEXTO PARA ECF CHART...............:",
    "CAMINHO ARQ TEXTO PARA ECF ATS.................:",
    "IP COMPUTADOR QUE GERA COD.SEQ. PARA ECF ATS...:",
    "IP COMPUT. QUE GERA COD.SEQ. P/ ECF SOFTPHARMA.:",
    "SUBST PR.TOT P/ PR.C/.DESC QDO DESC FOR NEGAT..:",
    "VERSAO DO ECF CHART............................:",
    "DAV/ECF ATIVO..................................:",
    "LIMITE DA QUANTIDADE DIARIA DE FORMULAS........:",
    "ORDENAR LIVRO RECEIT. PELO COD. LIVRO..........:",
    "QDE PADRAO DE DIAS PARA PESQUISA DE PEDIDOS....:",
    "TIPO DE IMPRESSORA DA REQUISICAO...............:",
    "DEFINIR EXCIPIENTE PELA PRIORIDADE.............:",
    "UTILIZA CREDIARIO..............................:",
    "INCLUIR TAXA ENTREGA NO DAV DA ATS.............:",
    "OBRIGATORIO INFORMAR PRAZO DURACAO DA FORMULA..:",
    "MOSTRAR OBS SOBRE DOSAGEM FORA DA FAIXA NO OM..:",
    "ALTURA DA PAGINA DA OM.........................:",
    "MARGEM SUPERIOR DA OM..........................:",
    "SALTO FINAL APOS IMPRESSAO DA OM...............:",
    "MODELO DA OM...................................:",
    "FECHAR CAIXA DE DIALOGO APOS IMPRESSAO DA OM...:",
    "EM CASO DE DESDOBR, QDE CAPS A INFORMA NA OM...:",
    "MOSTRAR NOME DA FORMULA PREDEFINIDA NA OM......:",
    "MOSTRAR FICHA TECNICA DO MEDICAMENTO NA OM.....:",
    "MOSTRAR O CONVENIO NA OM.......................:",
    "MOSTRAR INFORM. MEDICAS DO PACIENTE NA OM......:",
    "CONVERTER A UNIDADE ML PARA G NA OM............:",
    "MOSTRAR DENSIDADE DO COMPONENTE NA OM..........:",
    "DESTACA OBS NA OM..............................:",
    "GERA/MOSTRA NA OM LOTES P/ FORM FEITAS EM CONJ.:",
    "IMPRIME UM TRACO HORIZONTAL NO FINAL DA OM.....:",
    "DEIXA ESPACO P/ PREENCH MAN. DE EXCIP E VEICULO:",
    "UTILIZA PARAM DE CONTROLE DE QUALIDADE NA OM...:",
    "DETALHAR EXCIPIENTE DA FORMULA NA OM...........:",
    "TEXTO REFERENTE A QUANTIDADE REAL A SER PESADA.:",
    "VOLUME TOTAL DA FORMULA A SER MOSTRADO NA OM...:",
};

QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            lines << current;
            current.clear();
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

int hexDigit(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace

const QStringList& keys()
{
    static const QStringList list = [] {
        QStringList l;
        for (const char* k : kKeys)
            l << QString::fromLatin1(k);
        return l;
    }();
    return list;
}

int valueWidth(int keyIndex)
{
    switch (keyIndex) {
    case IpServidorCentral:
    case 4: // CAMINHO DO BACKUP MANUAL DO BD DO SISTEMA
        return ValueLength;
    case 1: // IP DA ESTACAO DO USUARIO
    case 2: // IP DO BACKUP DO BD LOCAL (BKPPED)
    case 3: // IP DO BACKUP DO BD CENTRAL
        return 40;
    case 6: // LOG DE ATIVIDADES
        return 3;
    default:
        return 30;
    }
}

QString LimpaValor(const QString& text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

qint32 toInteger(const QString& text)
{
    const auto invalid = [&] {
        return ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    };
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text.at(i) == QLatin1Char('$') || text.at(i) == QLatin1Char('x') ||
                            text.at(i) == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        throw invalid();
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text.at(i));
        if (digit < 0 || digit >= base)
            throw invalid();
        value = value * base + digit;
        if (value > 0xFFFFFFFFull)
            throw invalid();
    }
    if (base == 16) {
        // Hexadecimal writes the 32 bits themselves: FF00000F is a system colour.
        const quint32 bits = quint32(value);
        return negative ? negatedBits(bits) : qint32(bits);
    }
    const qint64 signedValue = negative ? -qint64(value) : qint64(value);
    if (signedValue < std::numeric_limits<qint32>::min() || signedValue > std::numeric_limits<qint32>::max())
        throw invalid();
    return qint32(signedValue);
}

QString read(const QByteArray& contents, Values& values)
{
    const QStringList& keyList = keys();
    for (const QString& line : splitLines(Win1252::decode(contents))) {
        if (line.size() < KeyLength)
            continue;
        const int keyIndex = keyList.indexOf(line.left(KeyLength));
        if (keyIndex < 0)
            continue;
        const QString value = LimpaValor(line.mid(ValueStart - 1, ValueLength));
        if (keyIndex == CorDeFundo) {
            try {
                values.corDeFundo = toInteger(value);
            } catch (const ConversionError& e) {
                return e.message();
            }
        } else {
            values.text[keyIndex] = value.left(valueWidth(keyIndex));
        }
    }
    return QString();
}

QString formatLine(int keyIndex, const QString& value)
{
    return keys().at(keyIndex) + QLatin1Char(' ') + value.left(ValueLength);
}

QString writtenValue(int keyIndex, const QString& value)
{
    // The reader trims before it cuts to the width, so a value that fills
    // its width and ends with a blank (a cut that landed after one) would
    // lose that blank. A character after the width stops the trimming and
    // is cut off again.
    const int width = valueWidth(keyIndex);
    if (width < ValueLength && value.size() == width && value.endsWith(QLatin1Char(' ')))
        return value + QLatin1Char('.');
    return value;
}

QByteArray write(const Values& values)
{
    QString text;
    for (int i = 0; i < KeyCount; ++i) {
        const QString value =
            i == CorDeFundo
                ? QStringLiteral("$%1").arg(quint32(values.corDeFundo), 8, 16, QLatin1Char('0')).toUpper()
                : writtenValue(i, values.text.at(i));
        text += formatLine(i, value) + QStringLiteral("\r\n");
    }
    return Win1252::encode(text);
}

} // namespace ConfigFile
