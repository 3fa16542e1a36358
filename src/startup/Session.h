#pragma once

#include "platform/WindowsColour.h"

#include <QString>

// Window-wide state of one run of the register.
struct Session {
    // Help subject: the manual opens on it (at most 60 characters).
    QString AssuntoAjuda;
    qint32 CorDeFundo = WindowsColour::ButtonFace;
    QString UsuarioLogado;
    QString AcessoUsuario;
    bool AcessoFinanceiro = false;
    QString CodigoEstacao;

    void setAssunto(const QString& subject) { AssuntoAjuda = subject.left(60); }
};
