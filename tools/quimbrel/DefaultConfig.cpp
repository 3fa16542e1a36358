#include "DefaultConfig.h"

#include <QHash>

ConfigFile::Values defaultConfiguration(const QString& serverAddress)
{
    // Defaults of a typical compounding pharmacy, by key number (1-based).
    static const QHash<int, QString> defaults = {
        {2, QStringLiteral("127.0.0.1")},
        {7, QStringLiteral("NAO")},
        {8, QStringLiteral("Preco Min.")},
        {9, QStringLiteral("0,00")},
        {10, QStringLiteral("EM ABERTO")},
        {11, QStringLiteral("1")},
        {12, QStringLiteral("SIM")},
        {13, QStringLiteral("SIM")},
        {14, QStringLiteral("SIM")},
        {15, QStringLiteral("NAO")},
        {16, QStringLiteral("40")},
        {17, QStringLiteral("NAO")},
        {18, QStringLiteral("5")},
        {19, QStringLiteral("NAO")},
        {20, QStringLiteral("NAO")},
        {21, QStringLiteral("1")},
        {22, QStringLiteral("0")},
        {23, QStringLiteral("SIM")},
        {24, QStringLiteral("40")},
        {25, QStringLiteral("0")},
        {26, QStringLiteral("NAO")},
        {27, QStringLiteral("SIM")},
        {28, QStringLiteral("SIM")},
        {29, QStringLiteral("NAO")},
        {30, QStringLiteral("1")},
        {31, QStringLiteral("30")},
        {32, QStringLiteral("NAO")},
        {33, QStringLiteral("SIM")},
        {34, QStringLiteral("3")},
        {35, QStringLiteral("2")},
        {36, QStringLiteral("NAO")},
        {37, QStringLiteral("20")},
        {38, QStringLiteral("NAO")},
        {39, QStringLiteral("SIM")},
        {40, QStringLiteral("Do Componente em dias")},
        {41, QStringLiteral("SIM")},
        {42, QStringLiteral("g")},
        {43, QStringLiteral("NAO")},
        {44, QStringLiteral("dd/mm/aaaa")},
        {45, QStringLiteral("0,00")},
        {46, QStringLiteral("Custo")},
        {47, QStringLiteral("NAO")},
        {48, QStringLiteral("NAO")},
        {56, QStringLiteral("Incolor")},
        {58, QStringLiteral("SIM")},
        {59, QStringLiteral("Laboratorio")},
        {60, QStringLiteral("NAO")},
        {65, QStringLiteral("NAO")},
        {67, QStringLiteral("0")},
        {74, QStringLiteral("$000000FF")},
        {75, QStringLiteral("$000000FF")},
        {76, QStringLiteral("SIM")},
        {77, QStringLiteral("SIM")},
        {84, QStringLiteral("SIM")},
        {85, QStringLiteral("NENHUM")},
        {87, QStringLiteral("SIM")},
        {100, QStringLiteral("NAO")},
        {101, QStringLiteral("0")},
        {103, QStringLiteral("30")},
        {106, QStringLiteral("NAO")},
        {110, QStringLiteral("66")},
        {111, QStringLiteral("0")},
        {113, QStringLiteral("1")},
        {117, QStringLiteral("SIM")},
        {120, QStringLiteral("NAO")},
        {126, QStringLiteral("SIM")},
    };
    ConfigFile::Values values;
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        values.text[it.key() - 1] = it.value();
    values.text[ConfigFile::IpServidorCentral] = serverAddress;
    values.corDeFundo = ConfigFile::ButtonFaceColour;
    return values;
}
