/*
 * Lays the columns of a printed report onto its bands, with positions in millimetres. Adauga
 * queues the columns first, each starting where the last one ended; Antet, Valori and Totaluri
 * then walk that same list, so headings, figures and sums line up on different bands. A column
 * added after a band was laid is missing from that band. Cell texts carry a small notation that
 * rand and valoare decode, and printables named in it go into hashes for later lookup.
 */
#include "payroll/GrilaRaport.h"

#include "shell/BenziRaport.h"

#include <QPainter>
#include <algorithm>

namespace payroll {

QFont LiteraRaport(double puncte, bool bold, bool italic)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puncte);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

TQRBand* ConstructorRaport::Banda(TQRBandType tip, const char* nume, double inaltime)
{
    return ::Banda(raport_, tip, QString::fromLatin1(nume), inaltime);
}

TQRLabel* ConstructorRaport::Eticheta(TQRBand* b, const QString& nume, const QString& text, double x, double y,
                                      double latime, TAlignment aliniere, const QFont& f)
{
    TQRLabel* l = ::Eticheta(b, nume, text, x, y, f.pointSizeF(), false, aliniere);
    l->Width = latime;
    l->Height = linie_;
    l->AutoSize = false;
    l->WordWrap = false;
    l->Font = f;
    return l;
}

TQRExpr* ConstructorRaport::Expresie(TQRBand* b, const QString& text, double x, double y, double latime,
                                     TAlignment aliniere, const QFont& f)
{
    TQRExpr* e = ::Expresie(b, Nume("e"), text, x, y, latime, aliniere, f.pointSizeF());
    e->Height = linie_;
    e->Font = f;
    return e;
}

// One counter serves all prefixes, so names stay distinct within one builder: Nume("e") and then
// Nume("cap") on a new one give e1 and cap2.
QString ConstructorRaport::Nume(const char* prefix) { return QString::fromLatin1(prefix) + QString::number(++numar_); }

// Returns a reference into Coloane, which the next call may leave dangling when the vector grows.
// Starting from x 0, widths 10 and 15 put two columns at 0 and 10, and the next one at 25.
ColoanaGrila& GrilaRaport::Adauga(double latime, QStringList titluri, QStringList valori, QStringList totaluri,
                                   QString cadru)
{
    ColoanaGrila c;
    c.x = x_;
    c.latime = latime;
    c.titluri = std::move(titluri);
    c.valori = std::move(valori);
    c.totaluri = std::move(totaluri);
    // Only an empty list asks for derived totals; a list holding one empty string gives a column
    // without totals. Values "ore|suma", "", "net" become "SUM(ore)|SUM(suma)", "", "SUM(net)",
    // the empty entry being kept so that the lines below it stay level.
    if (c.totaluri.isEmpty()) {
        // Each value summed, a pair as a pair of sums.
        for (const QString& v : c.valori) {
            if (v.isEmpty())
                c.totaluri << QString();
            else if (v.contains(u'|'))
                c.totaluri << QStringLiteral("SUM(%1)|SUM(%2)").arg(v.section(u'|', 0, 0), v.section(u'|', 1, 1));
            else
                c.totaluri << QStringLiteral("SUM(%1)").arg(v);
        }
    }
    c.cadru = std::move(cadru);
    x_ += latime;
    Coloane.push_back(std::move(c));
    return Coloane.back();
}

// Tests "@" before ":=", so a label's text is not split for a name. "brut:=a+b" gives the
// expression a+b the name brut. A repeated "@" name replaces the earlier label in etichete_, while
// numite_ keeps each expression laid under a shared name.
void GrilaRaport::valoare(TQRBand* b, const QString& text, double x, double y, double latime, const QFont& f)
{
    if (text.isEmpty())
        return;
    if (text.startsWith(u'@')) {
        etichete_.insert(text.mid(1), c_.Eticheta(b, text.mid(1), QString(), x, y, latime, taRightJustify, f));
        return;
    }
    const qsizetype numit = text.indexOf(QStringLiteral(":="));
    TQRExpr* e = c_.Expresie(b, numit < 0 ? text : text.mid(numit + 2), x, y, latime, taRightJustify, f);
    if (numit >= 0) {
        e->Name = text.left(numit);
        numite_.insert(e->Name, e);
    }
}

void GrilaRaport::rand(TQRBand* b, const ColoanaGrila& col, const QString& text, double y, bool bold)
{
    if (!text.contains(u'|')) {
        valoare(b, text, col.x, y, col.latime - 0.5, LiteraRaport(6, bold));
        return;
    }
    // In a column 20 wide at x 0 the first figure ends at 8.8, the slash takes 9 to 11 and the
    // second figure runs from 11 to 19.5, the same right edge as an unpaired value. The slash is
    // laid even when a half is empty.
    const double jumatate = col.latime / 2;
    valoare(b, text.section(u'|', 0, 0), col.x, y, jumatate - 1.2, LiteraRaport(6, bold));
    c_.Eticheta(b, c_.Nume("bara"), QStringLiteral("/"), col.x + jumatate - 1, y, 2, taCenter, LiteraRaport(6, true));
    valoare(b, text.section(u'|', 1, 1), col.x + jumatate + 1, y, jumatate - 1.5, LiteraRaport(6, bold));
}

void GrilaRaport::AntetCuCutie(TQRBand* b, double y, int linii, double latime, std::span<const QStringList> capete)
{
    auto* cutie = new TQRShape(b, c_.Nume("cutie"));
    cutie->Shape = qrsRectangle;
    cutie->Top = y;
    cutie->Height = linii * c_.Linie() + 0.8;
    cutie->Width = b->ParentReport()->BandWidth();
    for (int l = 0; l < int(capete.size()); ++l) {
        // Three captions over 60 mm give steps of 20: StangaCap puts them at 0.5, 6 and 40.5 on
        // the first line, and at 0.5, 20.5 and 40.5 on later ones. An empty list leaves its line
        // blank.
        const double pas = latime / capete[l].size();
        for (int i = 0; i < capete[l].size(); ++i)
            c_.Eticheta(b, c_.Nume("cap"), capete[l][i], StangaCap(l, i, pas), y + sus_ + l * c_.Linie(), pas - 0.5,
                        taLeftJustify, LiteraRaport(6, true));
    }
    Antet(b, y);
}

void GrilaRaport::Antet(TQRBand* b, double y)
{
    for (const ColoanaGrila& col : Coloane) {
        for (int l = 0; l < col.titluri.size(); ++l) {
            const QString& t = col.titluri[l];
            const qsizetype numit = t.indexOf(QStringLiteral(":="));
            // The lower limit of 1 on the length below keeps an empty heading from dividing by
            // zero. In a column 10 wide, 5 characters stay at 6 points and 10 characters shrink to
            // about 4.5.
            const QString text = numit < 0 ? t : t.mid(numit + 2);
            // A long heading gets a smaller type rather than run into the
            // next column (about 1.25 mm a character at 6 points).
            const double puncte = std::min(6.0, (col.latime - 0.5) / (0.21 * std::max<qsizetype>(text.size(), 1)));
            TQRLabel* e = c_.Eticheta(b, numit < 0 ? c_.Nume("cap") : t.left(numit), text, col.x,
                                      y + sus_ + l * c_.Linie(), col.latime - 0.5, taRightJustify,
                                      LiteraRaport(puncte, true));
            // Keyed by the printed text without its name, and columns that share a heading are all
            // kept.
            titluri_.insert(text, e);
            if (numit >= 0)
                numite_.insert(e->Name, e);
        }
        // Stands 4 mm above y whatever sus_ is, so the band needs that room over the headings.
        if (!col.cadru.isEmpty()) {
            TQRLabel* t = c_.Eticheta(b, c_.Nume("parte"), col.cadru, col.x, y - 4, col.latime, taCenter,
                                      LiteraRaport(7, true));
            t->Frame.SetAll(true);
        }
    }
}

void GrilaRaport::Valori(TQRBand* b, double y)
{
    for (const ColoanaGrila& col : Coloane)
        for (int l = 0; l < col.valori.size(); ++l)
            rand(b, col, col.valori[l], y + sus_ + l * c_.Linie(), false);
}

void GrilaRaport::Totaluri(TQRBand* b, double y)
{
    for (const ColoanaGrila& col : Coloane)
        for (int l = 0; l < col.totaluri.size(); ++l)
            rand(b, col, col.totaluri[l], y + sus_ + l * c_.Linie(), true);
}

// The result is ordered by name first and by grid second; a name that no grid used adds nothing.
QList<TQRCustomLabel*> NumiteDebite(std::initializer_list<const GrilaRaport*> grile)
{
    QList<TQRCustomLabel*> d;
    for (const char* n : {"debit1", "debit2", "debit3", "debit4", "sdebit1", "sdebit2", "ssdebit1", "ssdebit2"})
        for (const GrilaRaport* g : grile)
            d += g->Numite(QString::fromLatin1(n));
    return d;
}

// Takes five rows 4 mm apart, the last starting at y + 16, so the band must reach below that. The
// three QRLabel lines start empty, to be filled through the returned struct.
SemnaturiRaport AdaugaSemnaturi(ConstructorRaport& c, TQRBand* b, double y, double latime)
{
    SemnaturiRaport s;
    s.certifica = c.Eticheta(b, QStringLiteral("certifica"),
                             QStringLiteral("Certificam corectitudinea si exactitatea datelor,"), 0, y, latime,
                             taLeftJustify, LiteraRaport(8, true));
    // Fixed-width columns of signatories.
    const QFont fix(QStringLiteral("Courier New"), 8);
    s.QRLabel75 = c.Eticheta(b, QStringLiteral("QRLabel75"), QString(), 0, y + 4, latime, taLeftJustify, fix);
    s.QRLabel76 = c.Eticheta(b, QStringLiteral("QRLabel76"), QString(), 0, y + 8, latime, taLeftJustify, fix);
    s.QRLabel77 = c.Eticheta(b, QStringLiteral("QRLabel77"), QString(), 0, y + 12, latime, taLeftJustify, fix);
    s.Datal = new TQRSysData(b, QStringLiteral("Datal"));
    s.Datal->Data = qrsDateTime;
    s.Datal->Text = QStringLiteral("Listat la ");
    s.Datal->Alignment = taRightJustify;
    s.Datal->Left = latime - 60;
    s.Datal->Width = 60;
    s.Datal->Top = y + 16;
    s.Datal->Font = LiteraRaport(7);
    return s;
}

TQRLabel* ConstructorRaport::Pereche(TQRBand* b, double x, double y, double latime, const QString& titlu,
                                     const QString& valoare, bool bold, QHash<QString, TQRLabel*>* etichete,
                                     double puncte)
{
    TQRLabel* t = Eticheta(b, Nume("t"), titlu, x, y, latime * 0.55, taLeftJustify, LiteraRaport(puncte, bold));
    // With latime 60 the caption's box covers 0 to 33 and the value's 30 to 55; one is set from
    // the left and the other from the right.
    const double xv = x + latime * 0.5, lv = latime * 0.45 - 2;
    if (valoare.startsWith(u'@')) {
        TQRLabel* l = Eticheta(b, valoare.mid(1), QString(), xv, y, lv, taRightJustify, LiteraRaport(puncte, bold));
        if (etichete)
            etichete->insert(valoare.mid(1), l);
    } else if (!valoare.isEmpty()) {
        Expresie(b, valoare, xv, y, lv, taRightJustify, LiteraRaport(puncte, bold));
    }
    return t;
}

QImage ImagineFoarfeca()
{
    QImage img(24, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before drawing.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawEllipse(1, 1, 6, 6);
    p.drawEllipse(1, 9, 6, 6);
    p.drawLine(6, 6, 22, 12);
    p.drawLine(6, 10, 22, 4);
    return img;
}

LinieDecupare AdaugaLinieDecupare(ConstructorRaport& c, TQRBand* b, double latime)
{
    LinieDecupare d;
    d.linie = new TQRShape(b, QStringLiteral("QRShape2"));
    d.linie->Shape = qrsHorLine;
    d.linie->Width = latime;
    d.linie->Height = 0.5;
    d.linie->Pen.Style = Qt::DotLine;
    d.text = c.Eticheta(b, QStringLiteral("QRLabel6"), QStringLiteral("Decupati aici"), 8, 0, 30, taLeftJustify,
                        LiteraRaport(6, false, true));
    d.foarfeca = new TQRImage(b, QStringLiteral("QRImage1"));
    d.foarfeca->Picture = ImagineFoarfeca();
    // 6 by 4 mm keeps the proportions of the 24 by 16 pixel picture.
    d.foarfeca->Width = 6;
    d.foarfeca->Height = 4;
    return d;
}

}  // namespace payroll
