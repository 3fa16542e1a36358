#pragma once

#include "ManualGeometry.h"

#include <QDialog>

class DBEdit;
class DBMemo;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class TDM;

// The operator manual: the pages of one help subject, read and written by the
// pharmacy's staff, one window per opening. The pages live in the manual's own
// database (dataset Tutorial of TDM); the window's place and size in the
// geometry file.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2(TDM& dm, const QString& assunto, QWidget* parent = nullptr);
    ~TForm2() override;

    // Opens the manual on a subject: a new window, shown modally and
    // released when it closes.
    static void abre(TDM& dm, const QString& assunto, QWidget* parent = nullptr);

    static constexpr int LimitePagina = 1000;
    static const QString PageListSql;
    static const QString LastPageSql;
    static QStringList avisoLines();
    // Asked when the page cannot be saved as the window closes.
    static QString discardQuestion();

    const QString& assunto() const { return m_assunto; }
    // The activation of this opening has run (whether or not it succeeded).
    bool activated() const { return m_activated; }

    // Outer geometry, title bar and frame included.
    ManualGeometry::Values outerGeometry() const;
    void setOuterGeometry(const ManualGeometry::Values& values);

    DBEdit* DBEdit1;
    DBMemo* DBRichEdit1;
    QPushButton* BitBtn1; // next page
    QPushButton* BitBtn2; // previous page
    QFrame* Aviso;
    QMenu* PopupMenu1;
    QAction* Incluirnovapgina1;
    QAction* Excluirpginacorrente1;

    void FormActivate();
    void FormResize();
    void DBRichEdit1Change();
    void BitBtn1Click();
    void BitBtn2Click();
    void Incluirnovapgina1Click();
    void Excluirpginacorrente1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    // Every way of closing the window ends here.
    void done(int result) override;

private:
    // Saves the page and the geometry; false when the page was refused and
    // the user keeps the window open.
    bool FormClose();
    void IniciaPagina();
    void AtualizaBotoes();
    void placeAviso();
    QString geometryPath() const;
    // The available area of the screen the window goes on.
    QRect availableArea(const ManualGeometry::Values& values) const;

    TDM& m_dm;
    QString m_assunto;
    QLabel* m_avisoText;
    bool m_activated = false;
    bool m_closed = false;
};
