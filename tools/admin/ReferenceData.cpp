#include "ReferenceData.h"

#include "data/SqlConnection.h"

#include <QVariantList>

namespace {

void insertAll(SqlConnection& c, const QString& sql, const QList<QVariantList>& rows)
{
    c.inTransaction([&] {
        for (const QVariantList& row : rows)
            c.run(sql, row);
    });
}

} // namespace

namespace ReferenceData {

void load(SqlConnection& c)
{
    QList<QVariantList> rows;
    for (const char* u :
         {"g", "mg", "kg", "mcg", "ml", "L", "UI", "UFC", "gts", "cp", "cps", "un", "%", "mEq"})
        rows << QVariantList{QString::fromUtf8(u)};
    insertAll(c, QStringLiteral("insert into UNIDADES (UNIDADE) values (?)"), rows);

    rows.clear();
    for (const char* cor :
         {"Incolor", "Branca", "Amarela", "Azul", "Azul claro", "Verde", "Verde claro", "Vermelha", "Rosa",
          "Laranja", "Lilás", "Marrom", "Preta", "Cinza", "Branca/Azul", "Amarela/Vermelha", "Verde/Branca"})
        rows << QVariantList{QString::fromUtf8(cor)};
    insertAll(c, QStringLiteral("insert into CORCAP (COR) values (?)"), rows);

    rows.clear();
    const QList<QPair<const char*, const char*>> listas = {
        {"A1", "Substâncias entorpecentes (Notificação de Receita A)"},
        {"A2", "Substâncias entorpecentes de uso permitido em concentrações especiais"},
        {"A3", "Substâncias psicotrópicas (Notificação de Receita A)"},
        {"B1", "Substâncias psicotrópicas (Notificação de Receita B)"},
        {"B2", "Substâncias psicotrópicas anorexígenas"},
        {"C1", "Outras substâncias sujeitas a controle especial"},
        {"C2", "Substâncias retinóicas"},
        {"C3", "Substâncias imunossupressoras"},
        {"C4", "Substâncias antirretrovirais"},
        {"C5", "Substâncias anabolizantes"},
        {"D1", "Substâncias precursoras de entorpecentes e psicotrópicos"},
        {"D2", "Insumos químicos utilizados como precursores"},
        {"E", "Plantas que podem originar substâncias entorpecentes e psicotrópicas"},
        {"F", "Substâncias de uso proscrito no Brasil"},
    };
    for (const auto& l : listas)
        rows << QVariantList{QString::fromUtf8(l.first), QString::fromUtf8(l.second)};
    insertAll(c, QStringLiteral("insert into LISTAS (LISTA, REGULAMENTACAO) values (?, ?)"), rows);

    rows.clear();
    const char* tipos[] = {"Receita simples",
                           "Receita de controle especial (branca, 2 vias)",
                           "Notificação de Receita A (amarela)",
                           "Notificação de Receita B (azul)",
                           "Notificação de Receita B2 (azul)",
                           "Notificação de Receita Especial (retinóides)",
                           "Receita de antimicrobiano (2 vias)",
                           "Receita veterinária"};
    int code = 1;
    for (const char* t : tipos)
        rows << QVariantList{code++, QString::fromUtf8(t)};
    insertAll(c, QStringLiteral("insert into TIPOREC (CODIGO, DESCRICAO) values (?, ?)"), rows);

    // DCB reference: code, standard description, controlled, list, group, unit, dose min, dose max, density,
    // correction factor
    struct Dcb {
        const char* dcb;
        const char* descricao;
        const char* controlada;
        const char* lista;
        const char* grupo;
        const char* unidade;
        double min, max, dens, fc;
    };
    const Dcb dcbs[] = {
        {"00039", "Acido acetilsalicilico", "N", "", "Analgesico", "mg", 100, 1000, 1.40, 1},
        {"00068", "Acido ascorbico", "N", "", "Vitamina", "mg", 50, 2000, 1.65, 1},
        {"00110", "Acido folico", "N", "", "Vitamina", "mcg", 400, 5000, 1, 1},
        {"00126", "Acido retinoico", "S", "C2", "Retinoide", "%", 0.01, 0.1, 1, 1},
        {"00134", "Acido salicilico", "N", "", "Queratolitico", "%", 0.5, 10, 1.44, 1},
        {"00445", "Alprazolam", "S", "B1", "Ansiolitico", "mg", 0.25, 4, 1, 1},
        {"00596", "Amitriptilina", "S", "C1", "Antidepressivo", "mg", 10, 150, 1, 1.13},
        {"00741", "Anastrozol", "N", "", "Antineoplasico", "mg", 1, 1, 1, 1},
        {"01342", "Bupropiona", "S", "C1", "Antidepressivo", "mg", 150, 300, 1, 1.15},
        {"01542", "Cafeina", "N", "", "Estimulante", "mg", 50, 400, 1.23, 1},
        {"02079", "Clonazepam", "S", "B1", "Ansiolitico", "mg", 0.25, 6, 1, 1},
        {"02820", "Diazepam", "S", "B1", "Ansiolitico", "mg", 2, 40, 1, 1},
        {"03045", "Espironolactona", "N", "", "Diuretico", "mg", 25, 200, 1, 1},
        {"03467", "Finasterida", "N", "", "Antiandrogenico", "mg", 1, 5, 1, 1},
        {"03512", "Fluoxetina", "S", "C1", "Antidepressivo", "mg", 10, 80, 1, 1.12},
        {"04207", "Hidroquinona", "N", "", "Despigmentante", "%", 2, 4, 1.33, 1},
        {"04766", "Levotiroxina", "N", "", "Hormonio", "mcg", 12.5, 300, 1, 1.04},
        {"05322", "Melatonina", "N", "", "Hormonio", "mg", 0.2, 10, 1, 1},
        {"05602", "Metformina", "N", "", "Antidiabetico", "mg", 500, 2550, 1, 1.28},
        {"05887", "Minoxidil", "N", "", "Anti-hipertensivo", "%", 2, 5, 1, 1},
        {"07073", "Progesterona", "N", "", "Hormonio", "mg", 100, 400, 1, 1},
        {"07823", "Sertralina", "S", "C1", "Antidepressivo", "mg", 25, 200, 1, 1.12},
        {"07837", "Sibutramina", "S", "B2", "Anorexigeno", "mg", 10, 15, 1, 1.19},
        {"08285", "Tadalafila", "N", "", "Vasodilatador", "mg", 2.5, 20, 1, 1},
        {"08414", "Testosterona", "S", "C5", "Anabolizante", "mg", 25, 250, 1, 1},
        {"08665", "Topiramato", "S", "C1", "Anticonvulsivante", "mg", 25, 400, 1, 1},
        {"09100", "Vitamina E", "N", "", "Vitamina", "UI", 100, 1000, 0.95, 1},
        {"09145", "Zinco quelato", "N", "", "Mineral", "mg", 7, 30, 1, 5},
    };
    rows.clear();
    int dcbCode = 1;
    for (const Dcb& d : dcbs)
        rows << QVariantList{QString::fromLatin1(d.dcb),
                             QString::fromUtf8(d.descricao),
                             QString::fromLatin1(d.controlada),
                             QString::fromLatin1(d.lista),
                             QString::fromUtf8(d.grupo),
                             QString::fromUtf8(d.unidade),
                             d.min,
                             d.max,
                             d.dens,
                             d.fc,
                             dcbCode++};
    insertAll(c,
              QStringLiteral("insert into DCB (DCB, DESCRICAO, CONTROLADA, LISTA, GRUPO, UNIDADE, DOSEMIN, "
                             "DOSEMAX, DENSIDADE, FC, CODIGO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              rows);

    const QList<QPair<const char*, const char*>> ensaios = {
        {"Aspecto", "Pó cristalino branco ou quase branco, isento de partículas estranhas"},
        {"Cor", "Branca a levemente amarelada"},
        {"Odor", "Característico"},
        {"Solubilidade", "Facilmente solúvel em água; pouco solúvel em etanol"},
        {"pH", "Entre 5,0 e 7,0 (solução aquosa a 1%)"},
        {"Ponto de fusão", "Conforme monografia da Farmacopeia Brasileira"},
        {"Teor", "Entre 98,0% e 102,0% da quantidade declarada"},
        {"Perda por dessecação", "No máximo 0,5%"},
        {"Densidade aparente", "Entre 0,40 e 0,70 g/ml"},
        {"Identificação", "Positiva conforme método descrito no laudo do fabricante"},
        {"Granulometria", "No mínimo 90% passa em tamis 60 mesh"},
        {"Metais pesados", "No máximo 20 ppm"},
    };
    rows.clear();
    int entry = 1;
    for (const auto& e : ensaios)
        rows << QVariantList{entry++, QString::fromUtf8(e.first), QString::fromUtf8(e.second)};
    insertAll(
        c, QStringLiteral("insert into ESPECIFICACOES (CODIGOESPEC, ENSAIO, ESPECIFICACAO) values (?, ?, ?)"),
        rows);

    struct Supplier {
        const char* nome;
        const char* razao;
        const char* cnpj;
        const char* tel;
        const char* cidade;
        const char* uf;
    };
    const Supplier suppliers[] = {
        {"Galena", "Galena Quimica e Farmaceutica Ltda", "45.678.123/0001-90", "(19) 3795-1234", "Campinas",
         "SP"},
        {"Fagron", "Fagron Brasil Ltda", "12.345.678/0001-01", "(11) 4155-2000", "Sao Paulo", "SP"},
        {"Pharma Nostra", "Pharma Nostra Comercial Ltda", "23.456.789/0001-12", "(21) 2141-3000",
         "Rio de Janeiro", "RJ"},
        {"Deg", "Deg Importacao de Produtos Quimicos Ltda", "34.567.890/0001-23", "(11) 3868-7700",
         "Sao Paulo", "SP"},
        {"Purifarma", "Purifarma Distribuidora Quimica e Farmaceutica", "56.789.012/0001-45",
         "(11) 4343-8800", "Sao Bernardo do Campo", "SP"},
        {"Via Farma", "Via Farma Importadora Ltda", "67.890.123/0001-56", "(11) 2065-9900", "Sao Paulo",
         "SP"},
        {"Florien", "Florien Fitoativos Ltda", "78.901.234/0001-67", "(19) 3429-5500", "Piracicaba", "SP"},
        {"Infinity Pharma", "Infinity Pharma Ltda", "89.012.345/0001-78", "(11) 2917-4400", "Sao Paulo",
         "SP"},
    };
    rows.clear();
    int s = 1;
    for (const Supplier& sp : suppliers)
        rows << QVariantList{s++,
                             QString::fromUtf8(sp.nome),
                             QString::fromUtf8(sp.razao),
                             QString::fromUtf8(sp.cnpj),
                             QString::fromUtf8(sp.tel),
                             QString::fromUtf8(sp.cidade),
                             QString::fromUtf8(sp.uf)};
    insertAll(
        c,
        QStringLiteral("insert into FORNECED (CODIGO, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, TEL, CIDADE, UF) "
                       "values (?, ?, ?, ?, ?, ?, ?)"),
        rows);

    rows.clear();
    int f = 1;
    for (const char* fab : {"Merck", "Sigma-Aldrich", "BASF", "DSM Nutritional Products", "Zhejiang Medicine",
                            "Hubei Biocause", "Aarti Drugs", "Dr. Reddy's"})
        rows << QVariantList{f++, QString::fromUtf8(fab)};
    insertAll(c, QStringLiteral("insert into FABRIC (CODIGO, NOME) values (?, ?)"), rows);

    loadChemicalCodes(c);
}

int loadChemicalCodes(SqlConnection& c)
{
    const QList<QPair<const char*, const char*>> codes = {
        {"2914.11.00", "Acetona e suas soluções e misturas"},
        {"2915.21.00", "Ácido acético glacial e suas soluções e misturas"},
        {"2806.10.20", "Ácido clorídrico (cloreto de hidrogênio) e suas soluções"},
        {"2915.11.00", "Ácido fórmico e suas soluções e misturas"},
        {"2808.00.10", "Ácido nítrico e suas soluções"},
        {"2807.00.10", "Ácido sulfúrico e suas soluções"},
        {"2905.12.20", "Álcool isopropílico (propan-2-ol) e suas soluções e misturas"},
        {"2814.20.00", "Amônia em solução aquosa (hidróxido de amônio)"},
        {"2915.24.00", "Anidrido acético e suas soluções e misturas"},
        {"2915.31.00", "Acetato de etila e suas soluções e misturas"},
        {"2915.33.00", "Acetato de n-butila e suas soluções e misturas"},
        {"2902.20.00", "Benzeno e suas soluções e misturas"},
        {"2836.20.10", "Carbonato de sódio (barrilha)"},
        {"2836.40.00", "Carbonato de potássio"},
        {"2902.11.00", "Ciclo-hexano e suas soluções e misturas"},
        {"2903.13.00", "Clorofórmio (triclorometano) e suas soluções e misturas"},
        {"2903.12.00", "Diclorometano (cloreto de metileno) e suas soluções e misturas"},
        {"2903.15.00", "1,2-Dicloroetano e suas soluções e misturas"},
        {"2909.11.00", "Éter etílico (éter dietílico) e suas soluções e misturas"},
        {"2901.10.00", "Hexano e suas soluções e misturas"},
        {"2815.11.00", "Hidróxido de sódio (soda cáustica) sólido"},
        {"2905.11.00", "Metanol (álcool metílico) e suas soluções e misturas"},
        {"2914.12.00", "Metiletilcetona (butanona) e suas soluções e misturas"},
        {"2841.61.00", "Permanganato de potássio"},
        {"2805.11.00", "Sódio metálico"},
        {"2903.14.00", "Tetracloreto de carbono e suas soluções e misturas"},
        {"2902.30.00", "Tolueno e suas soluções e misturas"},
        {"2903.22.00", "Tricloroetileno e suas soluções e misturas"},
        {"2902.44.00", "Xilenos (mistura de isômeros) e suas soluções e misturas"},
        {"2914.31.00", "1-Fenil-2-propanona (fenilacetona) e suas soluções e misturas"},
    };
    int added = 0;
    c.inTransaction([&] {
        // A code already there keeps its description.
        const QString insert =
            QStringLiteral("insert into SIPROQUIM (CODIGO, DESCRICAO) select cast(? as varchar(20)), cast(? "
                           "as varchar(120)) "
                           "from RDB$DATABASE where not exists (select 1 from SIPROQUIM where CODIGO = ?)");
        for (const auto& code : codes) {
            const QString codigo = QString::fromLatin1(code.first);
            added += c.execute(insert, {codigo, QString::fromUtf8(code.second), codigo});
        }
    });
    return added;
}

} // namespace ReferenceData
