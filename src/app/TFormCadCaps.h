#pragma once

#include "startup/Configuracao.h"

#include <QWidget>

class TDM;
class TDM2;

// The main window of the raw-materials register.
class TFormCadCaps : public QWidget {
    Q_OBJECT
public:
    explicit TFormCadCaps(QWidget* parent = nullptr);

    // FormCreate found no configuration file: the program ends.
    bool terminated() const { return m_terminated; }
    const Configuracao& configuracao() const { return m_config; }

    void setDataModules(TDM* dm, TDM2* dm2);

private:
    void FormCreate();

    Configuracao m_config;
    bool m_terminated = false;
    TDM* m_dm = nullptr;
    TDM2* m_dm2 = nullptr;
};
