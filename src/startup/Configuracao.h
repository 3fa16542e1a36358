#pragma once

#include "ConfigFile.h"

#include <QString>

// LeConfiguracao: finds TORVANEX.INI in the program's folder and reads it.
struct Configuracao {
    enum class Result { Read, Missing };

    QString PastaPrograma;
    ConfigFile::Values values;
    // Text of a read or conversion error that stopped the reading.
    QString error;

    static constexpr const char* FileName = "TORVANEX.INI";
    static QString missingMessage();

    // Sets PastaPrograma and reads the file. The file name is looked up
    // exactly, else regardless of letter case (Windows names are not
    // case-sensitive).
    Result LeConfiguracao();
};
