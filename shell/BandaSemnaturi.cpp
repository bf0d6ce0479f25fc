/*
 * Chooses between a certification text and a block built from the signatories, and writes the
 * choice into label captions. FillSignatureBand first narrows tresponsabili to the statement
 * signatories, then reads the text and either cuts it with ImparteCertificare or has blocSemnatari
 * walk the filtered rows, each value fitted by CelulaFixa. The filter must be in place before the
 * walk, because the number of rows sets the width of the columns.
 */
#include "shell/BandaSemnaturi.h"

#include "components/Alegere.h"
#include "platform/report/QuickRep.h"
#include "shell/Setari.h"
#include "shell/udm.h"

namespace banda_semnaturi {

struct Bloc {
    QString functii, nume, linii;
};

Bloc blocSemnatari(int W)
{
    Bloc b;
    TZTable* r = dm->tresponsabili;
    const int n = r->RecordCount();
    if (n == 0)
        return b;
    // Whole division: W = 100 and three signatories give cells of 33, so a line takes 99
    // characters.
    const int latime = W / n;
    TZTable* personal = dm->tPersonal;
    r->First();
    // rand also counts the rows skipped below, so it equals n on the last row of the table.
    for (int rand = 1; !r->Eof(); ++rand, r->Next()) {
        if (!personal->Active())
            break;
        // A lookup rather than a locate: moving tPersonal would fire its
        // scroll events (the month row of the person) in the middle of a print.
        const QVariant gasit = personal->Lookup(QStringLiteral("id"), {r->FieldByName(QStringLiteral("idpers")).Value()},
                                                QStringLiteral("functia;nume;prenume"));
        // A signatory without a person adds no cell to any of the three lines, so their columns
        // stay under each other.
        if (gasit.isNull())
            continue;
        const QVariantList p = gasit.toList();
        const QString functie = rand == n ? QStringLiteral("Intocmit") : p.value(0).toString();
        const QString nume = p.value(1).toString() + u' ' + p.value(2).toString();
        b.functii += CelulaFixa(functie, latime);
        b.nume += CelulaFixa(nume, latime);
        b.linii += CelulaFixa(QString(nume.length(), u'.'), latime);
    }
    return b;
}

}  // namespace banda_semnaturi

QString CelulaFixa(const QString& text, int latime)
{
    if (latime <= 0)
        return {};
    // With latime 5, "Popescu" becomes "Popes" and "Ion" gets two blanks.
    return text.length() >= latime ? text.left(latime) : text.leftJustified(latime, u' ');
}

std::array<QString, 4> ImparteCertificare(const QString& text)
{
    std::array<QString, 4> linii;
    QString rest = text;
    // "A\nB" gives "A", two empty lines and "B": once no line feed is left, the passes change
    // nothing and the rest goes to the last line.
    for (int i = 0; i < 3; ++i) {
        const int lf = int(rest.indexOf(u'\n'));
        if (lf < 0)
            continue;  // no line here; the rest waits for the last line
        linii[size_t(i)] = rest.left(lf);
        rest = rest.mid(lf + 1);
    }
    const int lf = int(rest.indexOf(u'\n'));
    linii[3] = lf < 0 ? rest : rest.left(lf);
    return linii;
}

void FillSignatureBand(TQRLabel* L1, TQRLabel* L2, TQRLabel* L3, TQRLabel* C, int W, SursaCertificare sursa,
                       TestCertificare test)
{
    TZTable* r = dm->tresponsabili;
    if (!r->Active())
        r->Open();
    const FiltruTemporar semnatariiStatelor(r, QStringLiteral("declaratie = '0'"));

    QString text;
    if (sursa == SursaCertificare::FisierTextStat) {
        text = TextStatIntreg();
    } else {
        const TZTable* p = dm->tParametrii;
        if (p->Active() && !p->IsEmpty())
            text = p->FieldByName(QStringLiteral("text")).AsString();
    }
    const bool cuText = test == TestCertificare::NeGol ? !text.isEmpty() : text.length() >= 3;
    if (cuText) {
        const auto linii = ImparteCertificare(text);
        C->Caption = linii[0];
        L1->Caption = linii[1];
        L2->Caption = linii[2];
        L3->Caption = linii[3];
        return;
    }
    const banda_semnaturi::Bloc b = banda_semnaturi::blocSemnatari(W);
    L1->Caption = b.functii;
    L2->Caption = b.nume;
    L3->Caption = b.linii;
}
