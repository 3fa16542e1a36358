#pragma once

#include <QString>

// The text shown when a central connection cannot be opened.
QString MensagemFalhaConexao(const QString& ipServidorCentral, const QString& errorClass,
                             const QString& errorText);
