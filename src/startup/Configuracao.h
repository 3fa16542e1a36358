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
    // The suite's file is about 15 KB; anything larger is not that file.
    static constexpr qint64 MaxFileSize = 1024 * 1024;
    static QString missingMessage();

    // Sets PastaPrograma and reads the file. The file name is looked up
    // exactly, else regardless of letter case (Windows names are not
    // case-sensitive). Only a regular file of at most MaxFileSize bytes is
    // read; anything else under that name leaves every value at its default
    // and puts in `error` why, naming the file.
    Result LeConfiguracao();
};
