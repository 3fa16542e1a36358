#include "StarterManual.h"

#include "data/SqlConnection.h"

namespace StarterManual {

void load(SqlConnection& c)
{
    struct Page {
        const char* subject;
        int page;
        const char* text;
    };
    const Page pages[] = {
        {"CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS", 1,
         "Esta tela mantém o cadastro das matérias-primas usadas nas fórmulas manipuladas."},
    };
    c.inTransaction([&] {
        QSqlQuery q = c.prepare(QStringLiteral("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values (?, ?, ?)"));
        for (const Page& p : pages)
            SqlConnection::exec(q, {QString::fromUtf8(p.subject), p.page, QString::fromUtf8(p.text)});
    });
}

} // namespace StarterManual
