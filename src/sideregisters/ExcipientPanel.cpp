#include "ExcipientPanel.h"

#include "SidePanelHost.h"
#include "TitleBar.h"
#include "data/DataModules.h"
#include "data/MaterialRules.h"
#include "dbcontrols/DBComboBox.h"
#include "screenkit/FormBehaviour.h"
#include "screenkit/PanelParts.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kSubject = QStringLiteral("EXCIPIENTE USADO");

} // namespace

ExcipientPanel::ExcipientPanel(SidePanelHost& host, QWidget* parent)
    : SidePanel(host, QStringLiteral("PainelExcipienteUsado"), QRect(120, 102, 373, 251), parent)
{
    new TitleBar(QStringLiteral("Panel61"), QStringLiteral("Excipiente Usado"), this);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(10, 34, 353, 68);
    int top = 6;
    for (const QString& line : {QStringLiteral("Se o componente corrente utiliza  um excipiente "),
                                QStringLiteral("específico, indique-o aqui:"),
                                QStringLiteral("Caso contrário deixe os campos em branco.")}) {
        auto* text = new QLabel(line, frame);
        text->setGeometry(10, top, 333, 18);
        top += 19;
    }

    const struct {
        const char* name;
        const char* column;
        const char* band;
        bool f1;
    } boxes[] = {
        {"DBExcipiente", "EXCIPIENTE", "Até 50 mg", true},
        {"DBExcipiente2", "EXCIPIENTE2", "de 51 a 100 mg", true},
        {"DBExcipiente3", "EXCIPIENTE3", "de 101 a 1000 mg", false},
    };
    QWidget* previous = nullptr;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        auto* box = new DBComboBox(this);
        box->setObjectName(QString::fromLatin1(boxes[i].name));
        box->setGeometry(14, 112 + int(i) * 32, 226, 24);
        box->setDataSource(host.dm().DS_Componentes);
        box->setDataField(QString::fromLatin1(boxes[i].column));
        auto* band = new QLabel(QString::fromUtf8(boxes[i].band), this);
        band->setGeometry(248, 112 + int(i) * 32, 115, 24);
        form().enterMovesOn(box);
        if (boxes[i].f1)
            form().f1OpensManual(box);
        // A right click names the subject and shows the box's own edit menu.
        form().nameSubject(box, kSubject, FormBehaviour::RightClick, FormBehaviour::Menu::Platform);
        if (previous)
            QWidget::setTabOrder(previous, box);
        previous = box;
        m_boxes[i] = box;
    }

    // Enter on the focused button closes
    m_close = PanelParts::button(this, QStringLiteral("BotSaiExcipiente"), QStringLiteral("&Fechar"),
                                 QRect(10, 212, 353, 30), PanelParts::OnEnter::Press);
    QWidget::setTabOrder(previous, m_close);
    connect(m_close, &QPushButton::clicked, this, [this] {
        close();
        this->host().materialScreen().focusDescription();
    });
}

void ExcipientPanel::opened()
{
    // The lists are emptied first: a failed read leaves them empty, with the
    // panel open and still closable.
    for (DBComboBox* box : m_boxes)
        box->setItems({});
    ScratchQuery* q = host().dm().SQLQuery1;
    q->close();
    q->setSql(QStringLiteral("Select Componente from Componen where Grupo = 'EXC' order by Componente"));
    q->open();
    QStringList names;
    for (; !q->eof(); q->next())
        names << q->asString(QStringLiteral("Componente"));
    q->close();
    for (DBComboBox* box : m_boxes)
        box->setItems(names);
    m_boxes[0]->setFocus(Qt::OtherFocusReason);
}
