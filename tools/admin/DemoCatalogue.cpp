#include "DemoCatalogue.h"

#include "data/SqlConnection.h"

namespace {

struct Base {
    const char* nome;
    const char* unid;
    const char* controlada; // "Sim" / "Não"
    const char* lista;
    const char* dcb;
    const char* grupo;
    const char* classe;
    const char* sinonimo;
};

// Stored names are already canonical: capital first letter, no accents.
const Base kBase[] = {
    {"Acido acetilsalicilico", "g", "Não", "", "00039", "MP", "Classe 1", "Aas"},
    {"Acido ascorbico", "g", "Não", "", "00068", "MP", "Oxidaveis    ", "Ascorbato"},
    {"Acido folico", "g", "Não", "", "00110", "MP", "Classe 2", "Folacina"},
    {"Acido glicolico", "ml", "Não", "", "", "MP", "Classe 3", "Acido hidroxiacetico"},
    {"Acido hialuronico", "g", "Não", "", "", "MP", "Higroscopico ", "Hialuronato"},
    {"Acido kojico", "g", "Não", "", "", "MP", "Oxidaveis    ", ""},
    {"Acido retinoico", "g", "Sim", "C2", "00126", "MP", "Oxidaveis    ", "Tretinoina"},
    {"Acido salicilico", "g", "Não", "", "00134", "MP", "Classe 1", ""},
    {"Acido tranexamico", "g", "Não", "", "", "MP", "Classe 1", ""},
    {"Adapaleno", "g", "Não", "", "", "MP", "Classe 4", ""},
    {"Alantoina", "g", "Não", "", "", "MP", "Classe 1", ""},
    {"Alprazolam", "g", "Sim", "B1", "00445", "MP", "Classe 2", ""},
    {"Amitriptilina", "g", "Sim", "C1", "00596", "MP", "Classe 2", ""},
    {"Anastrozol", "g", "Não", "", "00741", "MP", "Classe 2", ""},
    {"Arginina", "g", "Não", "", "", "MP", "Higroscopico ", "L-arginina"},
    {"Arnica montana", "g", "Não", "", "", "MP", "Classe 3", "Arnica"},
    {"Atenolol", "g", "Não", "", "", "MP", "Classe 1", ""},
    {"Bicarbonato de sodio", "g", "Não", "", "", "MP", "Classe 1", "Carbonato acido de sodio"},
    {"Biotina", "g", "Não", "", "", "MP", "Classe 2", "Vitamina H"},
    {"Bupropiona", "g", "Sim", "C1", "01342", "MP", "Classe 2", ""},
    {"Cafeina", "g", "Não", "", "01542", "MP", "Classe 1", "Guaranina"},
    {"Calendula", "g", "Não", "", "", "MP", "Classe 3", ""},
    {"Carbonato de calcio", "g", "Não", "", "", "MP", "Classe 1", ""},
    {"Castanha da india", "g", "Não", "", "", "MP", "Classe 3", "Aesculus"},
    {"Cetirizina", "g", "Não", "", "", "MP", "Classe 2", ""},
    {"Ciclopirox olamina", "g", "Não", "", "", "MP", "Classe 4", ""},
    {"Citrato de magnesio", "g", "Não", "", "", "MP", "Higroscopico ", ""},
    {"Clindamicina", "g", "Não", "", "", "MP", "Classe 2", ""},
    {"Clobetasol", "g", "Não", "", "", "MP", "Classe 4", ""},
    {"Clonazepam", "g", "Sim", "B1", "02079", "MP", "Classe 2", ""},
    {"Coenzima q10", "g", "Não", "", "", "MP", "Oxidaveis    ", "Ubiquinona"},
    {"Colageno hidrolisado", "g", "Não", "", "", "MP", "Higroscopico ", ""},
    {"Colecalciferol", "g", "Não", "", "", "MP", "Oxidaveis    ", "Vitamina D3"},
    {"Creatina", "g", "Não", "", "", "MP", "Classe 1", ""},
    {"Curcuma", "g", "Não", "", "", "MP", "Classe 3", "Acafrao da terra"},
    {"Dexametasona", "g", "Não", "", "", "MP", "Classe 2", ""},
    {"Diazepam", "g", "Sim", "B1", "02820", "MP", "Classe 2", ""},
    {"Diclofenaco sodico", "g", "Não", "", "", "MP", "Classe 1", ""},
    {"Dutasterida", "g", "Não", "", "", "MP", "Classe 2", ""},
    {"Espironolactona", "g", "Não", "", "03045", "MP", "Classe 1", ""},
    {"Estradiol", "g", "Não", "", "", "MP", "Classe 2", ""},
    {"Finasterida", "g", "Não", "", "03467", "MP", "Classe 2", ""},
    {"Fluoxetina", "g", "Sim", "C1", "03512", "MP", "Classe 2", ""},
    {"Furosemida", "g", "Não", "", "", "MP", "Classe 1", ""},
    {"Ginkgo biloba", "g", "Não", "", "", "MP", "Classe 3", ""},
    {"Glicerina", "ml", "Não", "", "", "MP", "Higroscopico ", "Glicerol"},
    {"Glutamina", "g", "Não", "", "", "MP", "Classe 1", "L-glutamina"},
    {"Hidroquinona", "g", "Não", "", "04207", "MP", "Oxidaveis    ", ""},
    {"Hidroxizina", "g", "Não", "", "", "MP", "Classe 2", ""},
    {"Ibuprofeno", "g", "Não", "", "", "MP", "Classe 1", ""},
    {"Ivermectina", "g", "Não", "", "", "MP", "Classe 2", ""},
    {"L-carnitina", "g", "Não", "", "", "MP", "Higroscopico ", "Carnitina"},
    {"Levotiroxina sodica", "g", "Não", "", "04766", "MP", "Classe 2", "Tiroxina"},
    {"Lidocaina", "g", "Não", "", "", "MP", "Classe 1", "Xilocaina"},
    {"Loratadina", "g", "Não", "", "", "MP", "Classe 2", ""},
    {"Losartana potassica", "g", "Não", "", "", "MP", "Classe 1", ""},
    {"Magnesio quelato", "g", "Não", "", "", "MP", "Classe 1", ""},
    {"Melatonina", "g", "Não", "", "05322", "MP", "Classe 2", ""},
    {"Metformina", "g", "Não", "", "05602", "MP", "Higroscopico ", ""},
    {"Metronidazol", "g", "Não", "", "", "MP", "Classe 1", ""},
    {"Minoxidil", "g", "Não", "", "05887", "MP", "Classe 2", ""},
    {"Nimesulida", "g", "Não", "", "", "MP", "Classe 1", ""},
    {"Omeprazol", "g", "Não", "", "", "MP", "Gelatina", ""},
    {"Ondansetrona", "g", "Não", "", "", "MP", "Classe 2", ""},
    {"Pantoprazol", "g", "Não", "", "", "MP", "Gelatina", ""},
    {"Paracetamol", "g", "Não", "", "", "MP", "Classe 1", "Acetaminofeno"},
    {"Piridoxina", "g", "Não", "", "", "MP", "Classe 2", "Vitamina B6"},
    {"Prednisolona", "g", "Não", "", "", "MP", "Classe 2", ""},
    {"Progesterona", "g", "Não", "", "07073", "MP", "Classe 2", ""},
    {"Propranolol", "g", "Não", "", "", "MP", "Classe 1", ""},
    {"Resveratrol", "g", "Não", "", "", "MP", "Oxidaveis    ", ""},
    {"Riboflavina", "g", "Não", "", "", "MP", "Oxidaveis    ", "Vitamina B2"},
    {"Sertralina", "g", "Sim", "C1", "07823", "MP", "Classe 2", ""},
    {"Sibutramina", "g", "Sim", "B2", "07837", "MP", "Classe 2", ""},
    {"Silimarina", "g", "Não", "", "", "MP", "Classe 3", "Cardo mariano"},
    {"Sinvastatina", "g", "Não", "", "", "MP", "Oxidaveis    ", ""},
    {"Sulfato ferroso", "g", "Não", "", "", "MP", "Oxidaveis    ", ""},
    {"Tadalafila", "g", "Não", "", "08285", "MP", "Classe 2", ""},
    {"Testosterona", "g", "Sim", "C5", "08414", "MP", "Classe 2", ""},
    {"Tiamina", "g", "Não", "", "", "MP", "Higroscopico ", "Vitamina B1"},
    {"Topiramato", "g", "Sim", "C1", "08665", "MP", "Classe 2", ""},
    {"Ureia", "g", "Não", "", "", "MP", "Higroscopico ", "Carbamida"},
    {"Vitamina A", "g", "Não", "", "", "MP", "Oxidaveis    ", "Retinol"},
    {"Vitamina B12", "g", "Não", "", "", "MP", "Classe 2", "Cianocobalamina"},
    {"Vitamina C", "g", "Não", "", "", "MP", "Oxidaveis    ", ""},
    {"Vitamina E", "g", "Não", "", "09100", "MP", "Oxidaveis    ", "Tocoferol"},
    {"Vitamina K2", "g", "Não", "", "", "MP", "Oxidaveis    ", "Menaquinona"},
    {"Zinco quelato", "g", "Não", "", "09145", "MP", "Classe 1", ""},
    {"Oleo de amendoas", "ml", "Não", "", "", "MP", "Oxidaveis    ", ""},
    {"Oleo de girassol", "ml", "Não", "", "", "MP", "Oxidaveis    ", ""},
    {"Pantenol", "ml", "Não", "", "", "MP", "Higroscopico ", "Dexpantenol"},
    {"Propilenoglicol", "ml", "Não", "", "", "MP", "Higroscopico ", ""},
    {"Celulose microcristalina", "g", "Não", "", "", "EXC", "Classe 1", ""},
    {"Amido de milho", "g", "Não", "", "", "EXC", "Higroscopico ", ""},
    {"Talco farmaceutico", "g", "Não", "", "", "EXC", "Classe 1", ""},
    {"Estearato de magnesio", "g", "Não", "", "", "EXC", "Classe 1", ""},
    {"Dioxido de silicio", "g", "Não", "", "", "EXC", "Higroscopico ", "Aerosil"},
    {"Lactose", "g", "Não", "", "", "EXC", "Higroscopico ", ""},
    {"Manitol", "g", "Não", "", "", "EXC", "Classe 1", ""},
    {"Capsula gelatinosa", "un", "Não", "", "", "CAP", "Gelatina", ""},
    {"Frasco ambar", "un", "Não", "", "", "EMB", "Classe 1", ""},
};

const char* const kVariants[] = {"",           " micronizado", " po",        " granulado",
                                 " anidro",    " 10%",         " 20%",       " 50%",
                                 " revestido", " tamponado",   " usp",       " padronizado",
                                 " extrato",   " lipossomado", " importado", " farmaceutico"};

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

namespace DemoCatalogue {

void generate(SqlConnection& c, const Options& options)
{
    for (const char* ddl :
         {"recreate table DEMO_BASE (ID integer not null primary key, NOME varchar(40), "
          "UNID varchar(4), CONTROLADA varchar(3), LISTA varchar(2), DCB varchar(15), "
          "GRUPO varchar(5), CLASSE varchar(20), SINONIMO varchar(40))",
          "recreate table DEMO_VARIANTE (ID integer not null primary key, SUFIXO varchar(20))"})
        c.execute(QString::fromLatin1(ddl));

    c.inTransaction([&] {
        const QString base = QStringLiteral(
            "insert into DEMO_BASE (ID, NOME, UNID, CONTROLADA, LISTA, DCB, GRUPO, CLASSE, SINONIMO) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        int id = 0;
        for (const Base& b : kBase) {
            const auto opt = [](const char* t) { return *t ? QVariant(u(t)) : QVariant(); };
            c.run(base, {id++, u(b.nome), u(b.unid), u(b.controlada), opt(b.lista), opt(b.dcb), u(b.grupo),
                         u(b.classe), opt(b.sinonimo)});
        }
        int vid = 0;
        for (const char* s : kVariants)
            c.run(QStringLiteral("insert into DEMO_VARIANTE (ID, SUFIXO) values (?, ?)"), {vid++, u(s)});
    });

    // One pass of the server over every material: the row and its synonym.
    c.execute(QStringLiteral(R"(
execute block (N integer = ?, FICHA integer = ?) as
  declare i integer = 0;
  declare nb integer;
  declare nv integer;
  declare k integer;
  declare codigo varchar(20);
  declare nome varchar(40);
  declare sufixo varchar(20);
  declare unid varchar(4);
  declare controlada varchar(3);
  declare lista varchar(2);
  declare dcb varchar(15);
  declare grupo varchar(5);
  declare classe varchar(20);
  declare sinonimo varchar(40);
  declare custo numeric(15,8);
  declare mult numeric(18,8);
  declare divisor numeric(18,8);
  declare preco numeric(18,8);
  declare texto_ficha varchar(2000);
begin
  select count(*) from DEMO_BASE into nb;
  select count(*) from DEMO_VARIANTE into nv;
  while (i < N) do
  begin
    k = i / (nb * nv);
    select NOME, UNID, CONTROLADA, LISTA, DCB, GRUPO, CLASSE, SINONIMO from DEMO_BASE where ID = mod(:i, :nb)
      into nome, unid, controlada, lista, dcb, grupo, classe, sinonimo;
    select SUFIXO from DEMO_VARIANTE where ID = mod(:i / :nb, :nv) into sufixo;
    nome = nome || sufixo || iif(k > 0, ' ' || (k + 1), '');
    codigo = lpad(i + 1, 6, '0');
    custo = (mod(i * 7919, 99900) + 100) / 1000.0;
    mult = decode(mod(i, 6), 0, 2, 1, 2.5, 2, 3, 3, 3.5, 4, 4, 5);
    divisor = iif(unid = 'un', 1, iif(mod(i, 4) = 0, 1000, 1));
    preco = cast(custo as double precision) * cast(mult as double precision) / cast(divisor as double precision);
    texto_ficha = null;
    if (FICHA > 0 and mod(i, FICHA) = 0) then
      texto_ficha = 'FICHA TECNICA - ' || upper(nome) || ascii_char(13) || ascii_char(10) ||
        'Descricao: po fino, homogeneo, de cor caracteristica, odor proprio.' || ascii_char(13) || ascii_char(10) ||
        'Solubilidade: conforme monografia da Farmacopeia Brasileira, 6a edicao.' || ascii_char(13) || ascii_char(10) ||
        'Armazenamento: em recipiente bem fechado, ao abrigo da luz e da umidade, entre 15 e 30 graus.' ||
        ascii_char(13) || ascii_char(10) ||
        'Indicacoes: uso conforme prescricao; verificar faixa de dosagem e incompatibilidades antes da manipulacao.' ||
        ascii_char(13) || ascii_char(10) ||
        'Observacoes: lote controlado por laudo do fabricante; conferir teor e umidade no recebimento.';
    insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, FAMILIA, UNID, CONTROLADA, CUSTOUNITR, MULTIPLICADOR,
        DIVISORUNID, PRECOR, QDEESTOQUE, ESTOQUECRITICO, ESTOQUEMAXIMO, FATORCORRECAO, FATORDILUICAO, DENSIDADE,
        USAEXCIPIENTE, DOSAGEMMIN, DOSAGEMMAX, DOSEMINPERC, DOSEMAXPERC, FICHATECNICA, DCB, LISTA, USOCONTINUO,
        CORCAPSULA, COMISSAO, GRUPOF, TEMPOMANIP, UNID_VENDA, CUSTOFIXO, USAR_FORMPRECO, GRUPOS, TIPORECEITA,
        EXCIPIENTE4, EXCIPIENTE5, CLASSE, LOTE)
      values (:codigo, :nome, :grupo, iif(mod(:i, 5) = 0, 'Vitaminas e minerais', null), :unid, :controlada,
        :custo, :mult, :divisor, :preco, mod(:i * 31, 5000) / 10.0, 100, 5000, 1,
        1, 1 + mod(:i, 7) / 10.0, iif(mod(:i, 3) = 0, 'N', 'S'), mod(:i, 50) + 1, mod(:i, 50) * 10 + 100,
        null, null, :texto_ficha, :dcb, :lista, iif(mod(:i, 4) = 0, 'S', 'N'),
        decode(mod(:i, 5), 0, 'Branca', 1, 'Azul', 2, 'Amarela', 3, 'Verde', 'Incolor'), 0, 'N',
        mod(:i, 20) + 5, iif(:unid = 'ml', 'ml', iif(:unid = 'un', 'un', 'mg')), null, 'S',
        iif(mod(:i, 2) = 0, 'Solido', 'Semi-solido'), iif(:lista is null, '1', iif(:lista starting with 'B', '4', '2')),
        substring(:nome from 1 for 20), 'Manter ao abrigo da luz', :classe, '2936.27.10');
    if (sinonimo is not null) then
      insert into SINONIMO (APELIDO, CODIGO, GRUPO)
        values (:sinonimo || :sufixo || iif(:k > 0, ' ' || (:k + 1), ''), :codigo, :grupo);
    i = i + 1;
  end
end)"),
              {options.materials, options.technicalSheetEvery});

    const int n = options.materials;
    // Each third material lists the material six places ahead as incompatible;
    // each fourth carries the material three places behind as associated item.
    c.execute(QStringLiteral(
                  "insert into INCOMPAT (SUBSTANCIA, CODIGO, CODIGODOINCOMPAT) "
                  "select b.COMPONENTE, a.CODIGO, b.CODIGO from COMPONEN a join COMPONEN b "
                  "on b.CODIGO = lpad(mod(cast(a.CODIGO as integer) + 5, cast(? as integer)) + 1, 6, '0') "
                  "where mod(cast(a.CODIGO as integer), 3) = 0 and a.GRUPO = 'MP' and b.CODIGO <> a.CODIGO"),
              {n});
    c.execute(
        QStringLiteral(
            "insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, "
            "CODIGODOITEMASS) "
            "select b.COMPONENTE, a.CODIGO, mod(cast(a.CODIGO as integer), 9) + 1, b.UNID, "
            "cast(iif(mod(cast(a.CODIGO as integer), 2) = 0, 'Tudo', 'Componente') as varchar(10)), b.CODIGO "
            "from COMPONEN a join COMPONEN b on b.CODIGO = lpad(mod(cast(a.CODIGO as integer) + cast(? as "
            "integer) - 4, cast(? as integer)) + 1, 6, '0') "
            "where mod(cast(a.CODIGO as integer), 4) = 0 and a.GRUPO = 'MP' and b.CODIGO <> a.CODIGO"),
        {n, n});
    c.execute(QStringLiteral(
        "insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) select c.CODIGO, e.CODIGOESPEC from COMPONEN c, "
        "ESPECIFICACOES e where c.GRUPO = 'MP' and mod(cast(c.CODIGO as integer) + e.CODIGOESPEC, 3) = 0"));

    // Invoices: one for every four materials, from the suppliers in turn,
    // over the last two years; each material bought on one or two of them.
    c.execute(QStringLiteral(R"(
execute block (N integer = ?) as
  declare i integer = 0;
  declare invoices integer;
  declare suppliers integer;
  declare fornecedor varchar(40);
  declare dia date;
begin
  invoices = N / 4 + 1;
  select count(*) from FORNECED into suppliers;
  while (i < invoices) do
  begin
    select NOMEFANTASIA from FORNECED where CODIGO = mod(:i, :suppliers) + 1 into fornecedor;
    dia = dateadd(-mod(:i * 37, 730) day to current_date);
    insert into NFISCAL (DATA, NOTAFISCAL, FORNECEDOR, LABORATORIO, VALORTOTAL)
      values (:dia, lpad(:i + 1001, 6, '0'), :fornecedor, 'Matriz', 0);
    i = i + 1;
  end
end)"),
              {n});
    for (int pass = 0; pass < 2; ++pass)
        c.execute(
            QStringLiteral(
                "insert into COMPRAS (ID, LABORATORIO, NOTAFISCAL, FORNECEDOR, DATA, COMPONENTE, QUANTIDADE, "
                "UNIDADE, PRECOUNITR, SALDO) "
                "select cast(c.CODIGO as integer) * 2 + cast(? as integer), nf.LABORATORIO, nf.NOTAFISCAL, "
                "nf.FORNECEDOR, nf.DATA, "
                "c.COMPONENTE, mod(cast(c.CODIGO as integer), 20) * 50 + 100, c.UNID, c.CUSTOUNITR, "
                "cast(cast(c.CUSTOUNITR as double precision) * (mod(cast(c.CODIGO as integer), 20) * 50 + "
                "100) as numeric(15,2)) "
                "from COMPONEN c join NFISCAL nf on nf.NOTAFISCAL = "
                "lpad(mod(cast(c.CODIGO as integer) * cast(? as integer), cast(? as integer) / 4 + 1) + "
                "1001, 6, '0') "
                "where cast(? as integer) = 0 or mod(cast(c.CODIGO as integer), 3) = 0"),
            {pass, pass == 0 ? 7 : 11, n, pass});

    // A few rows of the suite's other tables that keep names as text.
    int id = 1;
    for (const char* table : {"HCH", "HDH", "HLM", "HFC"}) {
        c.execute(
            QStringLiteral(
                "insert into %1 (ID, COMPONENTE, POTENCIA) select first 20 %2 + cast(CODIGO as integer), "
                "COMPONENTE, '6CH' from COMPONEN where GRUPO = 'MP' and char_length(COMPONENTE) <= 40")
                .arg(QString::fromLatin1(table))
                .arg(id));
        id += 1;
    }
    c.execute(QStringLiteral(
        "insert into MOVEST (ID, DATA, DESCRICAO, QUANTIDADE) select first 200 cast(CODIGO as integer), "
        "current_date, COMPONENTE, 100 from COMPONEN"));
    c.execute(QStringLiteral(
        "insert into ESTLOTE (ID, DESCRICAO, LOTE, QUANTIDADE) select first 200 cast(CODIGO as integer), "
        "COMPONENTE, 'L' || CODIGO, 250 from COMPONEN"));
    c.execute(QStringLiteral(
        "insert into COMPFORM (ID, FORMULA, COMPONENTE, QUANTIDADE) select first 50 cast(CODIGO as integer), "
        "'Formula ' || CODIGO, COMPONENTE, 10 from COMPONEN where char_length(COMPONENTE) <= 40"));
    // The first materials stand in every table that keeps names as text, so
    // renaming one of them in the demo visibly changes rows everywhere.
    const char* const everywhere[] = {
        "insert into CONDESP (ID, SUBSTANCIA, CONDICAO) select first 20 cast(CODIGO as integer), COMPONENTE, "
        "'Armazenar ao abrigo da luz e da umidade' from COMPONEN where GRUPO = 'MP' and "
        "char_length(COMPONENTE) <= 40 order by CODIGO",
        "insert into EXCIPCOR (ID, EXCIPIENTECORR, COR) select first 20 cast(CODIGO as integer), COMPONENTE, "
        "CORCAPSULA from COMPONEN where GRUPO = 'MP' and char_length(COMPONENTE) <= 40 order by CODIGO",
        "insert into EXCIPIEN (ID, EXCIPIENTE, FORMAFARMACEUTICA) select first 20 cast(CODIGO as integer), "
        "COMPONENTE, 'Capsula' from COMPONEN where GRUPO = 'MP' and char_length(COMPONENTE) <= 40 order by "
        "CODIGO",
        "insert into ITENS (ID, DESCRICAO, QUANTIDADE) select first 200 cast(CODIGO as integer), COMPONENTE, "
        "mod(cast(CODIGO as integer), 7) + 1 from COMPONEN order by CODIGO",
        "insert into COMPEDID (ID, PEDIDO, COMPONENTE, QUANTIDADE) select first 100 cast(CODIGO as integer), "
        "mod(cast(CODIGO as integer), 10) + 1, COMPONENTE, 50 from COMPONEN order by CODIGO",
        "insert into PERDAS (ID, DATA, COMPONENTE, QUANTIDADE) select first 50 cast(CODIGO as integer), "
        "current_date - mod(cast(CODIGO as integer), 90), COMPONENTE, 2 from COMPONEN order by CODIGO",
    };
    for (const char* sql : everywhere)
        c.execute(QString::fromLatin1(sql));

    for (const char* ddl : {"drop table DEMO_BASE", "drop table DEMO_VARIANTE"})
        c.execute(QString::fromLatin1(ddl));

    // The electrolytes' milliequivalent (grams of the material in one mEq)
    // and the usual excipients of some solid materials, by dosage band.
    const std::pair<const char*, double> milliequivalents[] = {
        {"Bicarbonato de sodio", 0.084}, {"Carbonato de calcio", 0.05}, {"Citrato de magnesio", 0.0752}};
    for (const auto& [nome, meq] : milliequivalents)
        c.execute(QStringLiteral("update COMPONEN set MEQ = ? where COMPONENTE starting with ?"),
                  {meq, u(nome)});
    c.execute(
        QStringLiteral("update COMPONEN set EXCIPIENTE = ?, EXCIPIENTE2 = ?, EXCIPIENTE3 = ? "
                       "where GRUPO = 'MP' and GRUPOS = 'Solido' and mod(cast(CODIGO as integer), 7) = 1"),
        {u("Amido de milho"), u("Celulose microcristalina"), u("Celulose microcristalina")});

    // The first materials of the list carry every name list, so a new user
    // finds rows in the synonyms, associated items and incompatibilities of
    // the material the register opens on. Only a list a material lacks is
    // filled: the catalogue's own rows stay as they are.
    const struct {
        const char* material;
        const char* synonym;
        struct {
            const char* name;
            int percent;
            const char* appliesTo;
        } items[2];
        const char* incompatibles[2];
    } nameLists[] = {
        {"Acido acetilsalicilico",
         "Aspirina",
         {{"Cafeina", 15, "Componente"}, {"Arginina", 10, "Componente"}},
         {"Bicarbonato de sodio", "Atenolol"}},
        {"Acido ascorbico",
         "Ascorbico",
         {{"Acido folico", 1, "Tudo"}, {"Biotina", 2, "Tudo"}},
         {"Bicarbonato de sodio", "Acido retinoico"}},
        {"Acido folico",
         "Acido pteroilglutamico",
         {{"Acido ascorbico", 10, "Tudo"}, {"Biotina", 1, "Tudo"}},
         {"Acido glicolico", "Bicarbonato de sodio"}},
        {"Acido glicolico",
         "Acido hidroxietanoico",
         {{"Alantoina", 1, "Tudo"}, {"Acido hialuronico", 2, "Tudo"}},
         {"Bicarbonato de sodio", "Acido retinoico"}},
        {"Acido hialuronico",
         "Hialuronato de sodio",
         {{"Alantoina", 1, "Tudo"}, {"Acido kojico", 2, "Componente"}},
         {"Acido glicolico", "Acido salicilico"}},
        {"Acido kojico",
         "Kojico",
         {{"Acido glicolico", 5, "Tudo"}, {"Alantoina", 1, "Tudo"}},
         {"Bicarbonato de sodio", "Acido retinoico"}},
        {"Acido retinoico",
         "Acido all-trans-retinoico",
         {{"Alantoina", 1, "Tudo"}, {"Acido hialuronico", 2, "Tudo"}},
         {"Acido glicolico", "Acido salicilico"}},
    };
    const auto lacks = [&c](const char* table, const char* codeColumn, const char* material) {
        return c.scalar(QStringLiteral("select count(*) from %1 r join COMPONEN m on m.CODIGO = r.%2 where "
                                       "m.COMPONENTE = ?")
                            .arg(QString::fromLatin1(table), QString::fromLatin1(codeColumn)),
                        {u(material)})
                   .toInt() == 0;
    };
    for (const auto& list : nameLists) {
        // A synonym is never a material's description, and names one material only.
        if (lacks("SINONIMO", "CODIGO", list.material))
            c.execute(
                QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) "
                               "select cast(? as varchar(40)), CODIGO, GRUPO from COMPONEN where "
                               "COMPONENTE = ? and not exists (select 1 from SINONIMO where APELIDO = ?) "
                               "and not exists (select 1 from COMPONEN where COMPONENTE = ?)"),
                {u(list.synonym), u(list.material), u(list.synonym), u(list.synonym)});
        if (lacks("ITENSASS", "CODIGOCOMP", list.material))
            for (const auto& item : list.items)
                c.execute(
                    QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, "
                                   "APLICARSOBRE, CODIGODOITEMASS) "
                                   "select b.COMPONENTE, a.CODIGO, cast(? as numeric(15,2)), b.UNID, "
                                   "cast(? as varchar(10)), b.CODIGO from COMPONEN a join COMPONEN b on "
                                   "b.COMPONENTE = ? where a.COMPONENTE = ?"),
                    {item.percent, u(item.appliesTo), u(item.name), u(list.material)});
        if (lacks("INCOMPAT", "CODIGO", list.material))
            for (const char* substance : list.incompatibles)
                c.execute(QStringLiteral("insert into INCOMPAT (SUBSTANCIA, CODIGO, CODIGODOINCOMPAT) "
                                         "select b.COMPONENTE, a.CODIGO, b.CODIGO from COMPONEN a join "
                                         "COMPONEN b on b.COMPONENTE = ? where a.COMPONENTE = ?"),
                          {u(substance), u(list.material)});
    }
}

} // namespace DemoCatalogue
