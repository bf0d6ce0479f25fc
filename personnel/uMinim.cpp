/*
 * Works out the lowest salaries by hierarchy coefficient and shows them as an HTML table. FormShow
 * reads the month's minimum wage through SalariulMinim, hands it to Document and then centres the
 * window. Money stays in whole lei and coefficients in hundredths, so the products are made in
 * integers, with no floating point involved.
 */
#include "personnel/uMinim.h"

#include "shell/Ecrane.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

TfMinim* fMinim = nullptr;

namespace {

// The whole lei of m x coefficient, the coefficient in hundredths.
long long parte(long long m, long long sutimi) { return m * sutimi / 100; }

// The first arg call fills the tag, at both ends of the cell, and the text in one pass; the second
// fills the sum.
QString celula(const char* tag, const QString& text, long long suma)
{
    return QStringLiteral("<%1>%2       <i>SalMinim=%3</%1>").arg(QLatin1String(tag), text).arg(suma);
}

}  // namespace

TfMinim::TfMinim(TComponent* owner) : TForm(owner, QStringLiteral("fMinim")), instanta_(fMinim, this)
{
    // No caption, a dialog border.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    KeyPreview = true;
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    html = new QTextBrowser(this);
    html->setObjectName(QStringLiteral("html"));
    QFont font(QStringLiteral("Times New Roman"), 10);
    html->document()->setDefaultFont(font);
    html->document()->setDefaultStyleSheet(QStringLiteral("pre, code, tt { font-family: \"Courier New\"; }"));
    QPalette p = html->palette();
    p.setColor(QPalette::Base, QColor(226, 226, 226));
    html->setPalette(p);
    l->addWidget(html);
    LegaTaste(html, [this](int& key, int shift) { FormKeyDown(key, shift); });
    resize(760, 420);
}

// Gives 0 when the table is closed or has no row for the current month and year; the document then
// shows zero sums. A found row becomes the table's current one, and the field is read from it.
long long TfMinim::SalariulMinim()
{
    TZTable* p = dm->tParametrii;
    if (!p->Active() || !p->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent}))
        return 0;
    return p->FieldByName(QStringLiteral("salminim")).AsCurrency().WholePart();
}

// The coefficient in a label is only text: the sum comes from the hundredths given to parte, so
// both must change together. For m = 1050 the factor 125 gives 131250 / 100 = 1312, the half leu
// being dropped.
QString TfMinim::Document(long long m)
{
    QString d = QStringLiteral("<html><body><align=center><b>Coeficientii minimi de ierarhizare stabiliti in "
                               "Contractul colectiv de munca la nivel national</b>          pe anii 2007-2010: <br>");
    d += QStringLiteral("<basefont style=Arial color=blue size=6>");
    d += QStringLiteral("<table border=4 cellpadding=20 bordercolor=maroon frame=box rules=rows>");
    d += QStringLiteral("<tr><th>muncitori</th>"
                        "<th>pers. administrativ incadrat in functii pt. care conditia de preg. este</th>"
                        "<th>pers. de specialitate incadrat in functii pt. care condtia de preg. este </th>");
    d += celula("th",
                QStringLiteral("pers. de specialitate incadrat in functii pt. care conditia. de preg. este cea de "
                               "studii superioare=2"),
                parte(m, 200)) +
         QStringLiteral("</tr>");
    d += QStringLiteral("<tr>") + celula("td", QStringLiteral("necalificati=1"), m) +
         celula("td", QStringLiteral("liceala=1,2"), parte(m, 120)) +
         celula("td", QStringLiteral("scoala de maistri=1,3"), parte(m, 130)) + QStringLiteral("<td>&nbsp</td></tr>");
    // The last row is left open, as the table closes it.
    d += QStringLiteral("<tr>") + celula("td", QStringLiteral("calificati=1.2"), parte(m, 120)) +
         celula("td", QStringLiteral("postliceala=1.25"), parte(m, 125)) +
         celula("td", QStringLiteral("stud. superiore de scurta durata=1.5"), parte(m, 150)) +
         QStringLiteral("<td>&nbsp</td>");
    d += QStringLiteral("</table></body></html>");
    return d;
}

void TfMinim::FormShow()
{
    html->setHtml(Document(SalariulMinim()));
    // Centred on the main window (on the screen while there is none).
    const TForm* principala = FereastraPrincipala();
    // With neither a main window nor a screen the area is a null QRect, which is not valid, and
    // the window stays where it is.
    const QRect zona = principala ? principala->frameGeometry()
                                  : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                                      : QRect());
    // rect() starts at 0,0, so its centre is half the window's size: a 760 x 420 window centred on
    // (959, 539) goes to (580, 330).
    if (zona.isValid())
        move(zona.center() - rect().center());
}

void TfMinim::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
}
