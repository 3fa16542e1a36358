#include "FbStatus.h"

#include "FbClient.h"

#include <ibase.h>

#include <QStringList>

FbStatus::FbStatus() : m_status(FbClient::master()->getStatus()), m_wrapper(m_status) {}

FbStatus::~FbStatus()
{
    m_status->dispose();
}

FbError FbStatus::error(FbError::Kind kind, int timeoutSeconds) const
{
    Firebird::CheckStatusWrapper& w = const_cast<Firebird::CheckStatusWrapper&>(m_wrapper);
    const ISC_STATUS* vector = w.getErrors();

    std::vector<qint64> codes;
    for (const ISC_STATUS* p = vector; *p != isc_arg_end;) {
        if (p[0] == isc_arg_gds)
            codes.push_back(p[1]);
        p += p[0] == isc_arg_cstring ? 3 : 2;
    }

    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* p = vector;
    while (fb_interpret(buffer, sizeof buffer, &p))
        lines << QString::fromUtf8(buffer);
    QString text = lines.join(QStringLiteral(" - "));
    if (text.isEmpty())
        text = QStringLiteral("Erro desconhecido do banco de dados.");

    FbError e(kind, text, codes, int(isc_sqlcode(vector)), timeoutSeconds);
    if (e.isConnectionLost() && kind != FbError::Kind::Connection)
        return FbError(FbError::Kind::Connection, text, codes, e.sqlCode(), timeoutSeconds);
    return e;
}
