#include "RegistryFields.h"

namespace {

// Columns of the screen: a left column from the cost to the capsule colour
// with the price below, a middle column from the abbreviated description to
// the compounding time, the code and the doses on the right.
constexpr int kLeftLabel = 14, kLeftEditor = 128, kLeftWidth = 132;
constexpr int kMidLabel = 276, kMidEditor = 452, kMidWidth = 132;
constexpr int kRight = 598, kRowTop = 112, kRow = 26, kHeight = 23;

QRect left(int row, int width = kLeftWidth)
{
    return QRect(kLeftEditor, kRowTop + row * kRow, width, kHeight);
}
QRect leftLabel(int row)
{
    return QRect(kLeftLabel, kRowTop + row * kRow, kLeftEditor - kLeftLabel - 4, kHeight);
}
QRect mid(int row, int width = kMidWidth)
{
    return QRect(kMidEditor, kRowTop + row * kRow, width, kHeight);
}
QRect midLabel(int row)
{
    return QRect(kMidLabel, kRowTop + row * kRow, kMidEditor - kMidLabel - 4, kHeight);
}

} // namespace

const std::vector<RegistryField>& RegistryFields::all()
{
    using K = RegistryField::Kind;
    using M = RegistryField::Menu;
    constexpr bool Switched = true, Fixed = false; // by ModoConsulta / ModoEdicao, or always enabled
    constexpr bool F1 = true, NoF1 = false;
    const QStringList sn = {QStringLiteral("S"), QStringLiteral("N")};
    // clang-format off
    // name, kind, column, label, geometry, label geometry, subject, switched, F1, [items, length, label name, menu]
    static const std::vector<RegistryField> fields = {
        {"DBNavigator1", K::Navigator, nullptr, nullptr, QRect(14, 14, 300, 30), {}, "NAVEGADOR", Fixed, NoF1},
        {"DBEdit1", K::Edit, "COMPONENTE", "Descrição", QRect(46, 76, 400, 24), QRect(46, 56, 200, 18),
         "MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃO", Fixed, NoF1, {}, 40, "Label2"},
        {"DBEdit50", K::Edit, "CODIGO", "Código", QRect(kRight, 76, 120, 24), QRect(kRight, 56, 120, 18), "CÓDIGO",
         Switched, NoF1},
        {"DBEdit3", K::Edit, "EXCIPIENTE4", "Descr. Abreviada/Formatada", mid(0), midLabel(0),
         "DESCRIÇÃO ABREVIADA", Fixed, NoF1},
        {"DBEdit2", K::Edit, "CUSTOUNITR", "Custo Unit. R$", left(0), leftLabel(0), "CUSTO UNITÁRIO R$", Switched,
         NoF1},
        {"DBEdit5", K::Edit, "MULTIPLICADOR", "Multiplicador", left(1), leftLabel(1), "MULTIPLICADOR", Switched, NoF1},
        {"DBCBUnid", K::Combo, "UNID", "Unid. Estoque", left(2, 70), leftLabel(2), "UNIDADE", Switched, F1,
         {QStringLiteral("g"), QStringLiteral("ml")}},
        {"DBEdit6", K::Edit, "DIVISORUNID", "Div. de Unid.", left(3), leftLabel(3), "DIVISOR DE UNIDADE", Switched,
         NoF1},
        {"DBEdit25", K::Edit, "ESTOQUECRITICO", "Estoque Mín.", left(4), leftLabel(4), "ESTOQUE MÍNIMO", Switched,
         NoF1},
        {"DBEdit90", K::Edit, "ESTOQUEMAXIMO", "Estoque Máx.", left(5), leftLabel(5), "ESTOQUE MÁXIMO", Switched,
         NoF1},
        {"DBComboBox6", K::Combo, "USOCONTINUO", "Uso Contín.", left(6, 60), leftLabel(6), "USO CONTÍNUO", Switched,
         F1, sn},
        {"DBEdit9", K::Edit, "FATORCORRECAO", "Fat. Corr. Refer.", left(7), leftLabel(7), "FATOR DE CORREÇÃO",
         Switched, NoF1},
        {"DBEdit10", K::Edit, "FATORDILUICAO", "Fat. Diluição", left(8), leftLabel(8), "FATOR DE DILUIÇÃO", Switched,
         NoF1},
        {"DBDensidade", K::Edit, "DENSIDADE", "Densidade", left(9), leftLabel(9), "DENSIDADE", Switched, NoF1},
        {"DBUsaExcip", K::Combo, "USAEXCIPIENTE", "Usa Excip.?", left(10, 60), leftLabel(10), "USA EXCIPIENTE?",
         Switched, F1, sn},
        {"DBCBUnidVenda", K::Combo, "UNID_VENDA", "Unid.Venda", left(11, 70), leftLabel(11), "UNIDADE DE VENDA",
         Switched, F1},
        {"DBComboBox4", K::Combo, "CORCAPSULA", "Cor Cápsula", left(12), leftLabel(12), "COR DA CÁPSULA", Switched,
         F1},
        {"DBEdit12", K::Edit, "COMISSAO", "Comissão", mid(1, 70), midLabel(1), "COMISSÃO", Switched, NoF1},
        {"DBComboBox3", K::Combo, "CLASSE", "Classe", mid(2), midLabel(2), "CLASSE", Switched, F1,
         {QStringLiteral("Classe 1"), QStringLiteral("Classe 2"), QStringLiteral("Classe 3"),
          QStringLiteral("Classe 4"), QStringLiteral("Higroscopico "), QStringLiteral("Oxidaveis    "),
          QStringLiteral("Gelatina")}},
        {"DBGrupoS", K::Combo, "GRUPOS", "Grupo", mid(3), midLabel(3), "GRUPO", Switched, F1,
         {QStringLiteral("Solido"), QStringLiteral("Semi-solido")}},
        {"DBEdit14", K::Edit, "FABRICANTE", "Nome químico/orgânico", mid(4), midLabel(4), "OBSERVACAO1", Switched,
         NoF1, {}, 40},
        {"DBEdit20", K::Edit, "EXCIPIENTE5", "Armazenam./conservação", mid(5), midLabel(5), "OBSERVACAO2", Switched,
         NoF1, {}, 40},
        {"DBEdit13", K::Edit, "FAMILIA", "Família", mid(6), midLabel(6), "FAMÍLIA", Switched, NoF1},
        {"DBEditValidadeProdManip", K::Edit, "VALIDADEPRODMANIP", "Validade após manipul.", mid(7, 70),
         midLabel(7), "VALIDADE APÓS MANIPULADO", Switched, NoF1, {}, 0, "LabelValidade"},
        {"DBComboBox1", K::Combo, "CONTROLADA", "Controlada", mid(8, 70), midLabel(8), "CONTROLADA", Switched, NoF1,
         {QStringLiteral("Sim"), QStringLiteral("Não")}},
        {"DBEdit19", K::Edit, "FORNECEDOR", "Cod Siproquim 2", mid(9, kMidWidth - 28), midLabel(9),
         "Cod Siproquim 2", Fixed, NoF1},
        {"DBCBLista", K::Combo, "LISTA", "Lista", mid(10, 70), midLabel(10), "LISTA", Switched, NoF1},
        {"DBEdit18", K::Edit, "LOTE", "NCM", mid(11), midLabel(11), "NCM", Fixed, NoF1},
        {"DBLookupComboBox3", K::Lookup, "TIPORECEITA", "Tipo Receita", mid(12), midLabel(12), "TIPO DE RECEITA",
         Switched, NoF1, {}, 0, nullptr, M::Platform},
        {"DBEditDCB", K::Edit, "DCB", "DCB", mid(13), midLabel(13), "DCB", Switched, NoF1},
        {"DBEdit16", K::Edit, "CUSTOFIXO", "Custo Fixo", mid(14), midLabel(14), "CUSTO FIXO", Switched, NoF1},
        {"DBComboBox2", K::Combo, "USAR_FORMPRECO", "Usa Parâm. F. Preço", mid(15, 60), midLabel(15),
         "USAR PARÂMETROS DE FORMAÇÃO DE PRECO", Switched, F1, sn},
        {"DBEdit15", K::Edit, "TEMPOMANIP", "Tempo Manip.", mid(16, 70), midLabel(16), "TEMPO DE MANIPULAÇÃO",
         Switched, NoF1},
        {"DBEdit69", K::Edit, "DOSAGEMMIN", "Dose Min.", QRect(kRight + 6, 124, 76, kHeight),
         QRect(kRight + 6, 106, 90, 18), "DOSE MÍNIMA", Switched, NoF1},
        {"DBEdit70", K::Edit, "DOSAGEMMAX", "Dose Máx.", QRect(kRight + 6, 166, 76, kHeight),
         QRect(kRight + 6, 148, 90, 18), "DOSE MÁXIMA", Switched, NoF1},
        {"DBEdit7", K::Edit, "DOSEMINPERC", nullptr, QRect(kRight + 114, 124, 58, kHeight), {}, "DOSE MÍNIMA %",
         Switched, NoF1},
        {"DBEdit17", K::Edit, "DOSEMAXPERC", nullptr, QRect(kRight + 114, 166, 58, kHeight), {}, "DOSE MÁXIMA %",
         Switched, NoF1},
        {"DBEdit8", K::Edit, "PRECOR", "Valor Unit. Venda R$", QRect(14, 496, 246, 32), QRect(14, 474, 240, 20),
         "VALOR UNITÁRIO DE VENDA", Switched, NoF1, {}, 0, "Label9", M::Price},
    };
    // clang-format on
    return fields;
}
