#pragma once

#include <QString>

// An ACESSO text as the suite stores it: 100 blanks, with the given
// characters at positions 2 and 24.
QString acesso(QChar position2, QChar position24);
