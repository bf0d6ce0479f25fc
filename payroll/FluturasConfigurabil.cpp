/*
 * Builds and fills the payslip blocks whose lines come from a layout table. CreeazaBloc makes the
 * labels once; UmpleBloc then reads the layout and walks its lines in order, writing through
 * BlocFluturas::Scrie, which advances the free line. Allowances and deductions are inserted when
 * the walk meets their marker lines. The helpers work on the shared queries of dm and replace
 * their statements, so a caller must not be using qManevra2 or qManevra3 at the same time.
 */
#include "payroll/FluturasConfigurabil.h"

#include "payroll/ValoriLinii.h"
#include "platform/db/DataSet.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"

#include <QStringList>

namespace payroll {

// The section, name and function labels keep their text. UmpleBloc resets liber but does not clear
// old lines, so call this before refilling a block, or a shorter payslip shows the tail of the
// previous one.
void BlocFluturas::Goleste()
{
    for (int i = 0; i < Linii; ++i) {
        c[i]->Caption.clear();
        z[i]->Caption.clear();
    }
    liber = 1;
}

void BlocFluturas::Scrie(const QString& text, const QString& valoare)
{
    // After the thirtieth line liber stands at 31, which marks the block as full.
    if (liber > Linii)
        return;
    c[liber - 1]->Caption = text;
    z[liber - 1]->Caption = valoare;
    ++liber;
}

// The heading labels are named with k and the line pairs with K. liniiPeColoana must not be 0,
// since it divides the line number.
BlocFluturas CreeazaBloc(TQRBand* banda, int k, int K, double stanga, double latime, double susLinii, double pas,
                         int liniiPeColoana, double latimeColoana)
{
    BlocFluturas b;
    b.sectie = Eticheta(banda, QStringLiteral("sectie%1").arg(k), QString(), stanga, 0.5, 7);
    b.nume = Eticheta(banda, QStringLiteral("nume%1").arg(k), QString(), stanga, 4, 9, true);
    b.functia = Eticheta(banda, QStringLiteral("f%1").arg(k), QString(), stanga, 8.5, 7);
    b.functia->Font.setItalic(true);
    for (TQRLabel* l : {b.sectie, b.nume, b.functia}) {
        l->AutoSize = false;
        l->Width = latime;
    }
    for (int n = 1; n <= BlocFluturas::Linii; ++n) {
        const int coloana = (n - 1) / liniiPeColoana;
        const double x = stanga + coloana * latimeColoana;
        const double y = susLinii + ((n - 1) % liniiPeColoana) * pas;
        TQRLabel* c = Eticheta(banda, QStringLiteral("c%1_%2").arg(K).arg(n), QString(), x, y, 7);
        c->AutoSize = false;
        c->Width = latimeColoana * 0.62;
        TQRLabel* z = Eticheta(banda, QStringLiteral("z%1_%2").arg(K).arg(n), QString(), x + latimeColoana * 0.62, y, 7);
        z->AutoSize = false;
        // Caption and value take 62% and 36% of the column, leaving 2% as a gap before the next
        // one: 31, 18 and 1 mm of a 50 mm column.
        z->Width = latimeColoana * 0.36;
        z->Alignment = taRightJustify;
        b.c[n - 1] = c;
        b.z[n - 1] = z;
    }
    return b;
}

namespace {

struct LinieLayout {
    QString denumire, descriere;
};

QList<LinieLayout> LiniiLayout(int layout, bool ordonat)
{
    TZQuery* q = dm->qManevra2;
    q->Close();
    q->SQL.SetText(QStringLiteral("select * from ") + dm->PrefixSchema +
                   QStringLiteral("corespondente where fluturas = %1").arg(layout) +
                   (ordonat ? QStringLiteral(" order by id") : QString()));
    // The lines are copied out and the query closed before any block line is written.
    QList<LinieLayout> linii;
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
        linii.append({q->FieldByName(QStringLiteral("denumire")).AsString(),
                      q->FieldByName(QStringLiteral("descriere")).AsString()});
    q->Close();
    return linii;
}

// A column's value as a whole number (a text or an empty value reads 0).
int64_t Intreg(const TDataSet& rand, const QString& coloana)
{
    TField* f = rand.FindField(coloana);
    if (!f || f->IsNull())
        return 0;
    bool ok = false;
    const QString t = f->AsString().trimmed();
    const double v = t.toDouble(&ok);
    // The cast truncates, so half is added away from zero first: 2.5 becomes 3 and -2.5 becomes
    // -3.
    return ok ? int64_t(v < 0 ? v - 0.5 : v + 0.5) : 0;
}

// A missing column counts as 0, like an empty one, so sums can name columns that only some forms
// select.
Currency Suma(const TDataSet& rand, const QString& coloana)
{
    TField* f = rand.FindField(coloana);
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

// The first value of a statement over one person of the month (parameters
// idpers, luna, anul); empty when it has no row.
QString Unic(const QString& sql, int idpers)
{
    TZQuery* q = dm->qManevra3;
    q->Close();
    q->SQL.SetText(sql);
    // Parameters the statement does not use are skipped, as the count of dependants has only
    // idpers. The first letter of the name picks the value.
    for (const char* p : {"idpers", "luna", "anul"})
        if (q->ParamList().FindParam(QString::fromLatin1(p)))
            q->ParamByName(QString::fromLatin1(p)).SetAsInteger(*p == 'i' ? idpers : *p == 'l' ? dm->LunaCurenta : dm->AnulCurent);
    q->Open();
    const QString t = q->Eof() ? QString() : q->Fields(0).AsString();
    q->Close();
    return t;
}

// The caption of a layout line of the four-per-row form.
QString CaptieLinie(const LinieLayout& l, const TDataSet& rand, const QString& s)
{
    const int idpers = int(Intreg(rand, QStringLiteral("idpers") + s));
    if (l.denumire == QStringLiteral("sindicat") + s) {
        const QString d = Unic(QStringLiteral("select denumire from %1retineri where edesindicat='t' and id in "
                                              "(select idretinere from %1persoaneretineri where idpers=:idpers and "
                                              "anul = :anul and luna = :luna)")
                                   .arg(dm->PrefixSchema),
                               idpers);
        return d.isEmpty() ? QStringLiteral("Sindicat") : d;
    }
    if (l.denumire == QStringLiteral("deducere") + s) {
        // An empty answer converts to 0. With no dependants the caption stays plain; with two it
        // reads "Deducere -2".
        const int xx = Unic(QStringLiteral("select count(id) as xx from %1coasigurati as co where co.idpers = :idpers "
                                           "and (co.esteinintretinere = true)")
                                .arg(dm->PrefixSchema),
                            idpers)
                           .toInt();
        return xx < 1 ? QStringLiteral("Deducere") : QStringLiteral("Deducere -%1").arg(xx);
    }
    if (l.denumire.trimmed() == QStringLiteral("orelucrate") + s) {
        const Currency pezi = Suma(rand, QStringLiteral("orepezi") + s), norma = Suma(rand, QStringLiteral("orenorma") + s);
        // Only a daily time that differs from the norm in whole hours changes the caption. Against
        // a norm of 8, 4 hours give "jumatate norma", 2 give "sfert de norma" and 6 give "6 pe
        // zi". Multiplying the hours avoids the rounding a division of the norm would bring.
        if (pezi.Round(0).WholePart() != norma.Round(0).WholePart()) {
            const QString baza = QStringLiteral("Timp lucrat(ore)-");
            if (pezi * Currency(2) == norma)
                return baza + QStringLiteral("jumatate norma");
            if (pezi * Currency(3) == norma)
                return baza + QStringLiteral("o treime norma");
            if (pezi * Currency(4) == norma)
                return baza + QStringLiteral("sfert de norma");
            return baza + QStringLiteral("%1 pe zi").arg(pezi.Round(0).WholePart());
        }
    }
    return l.descriere;
}

// The suffix s selects the person's columns within the row. Allowances not found, or with a sum of
// 0 or less, take no line; the others are written as whole amounts.
void ScrieSporuri(BlocFluturas& b, const TDataSet& rand, const QString& s, bool cuProcent)
{
    CerereSporuri c;
    c.idpers = int(Intreg(rand, QStringLiteral("idpers") + s));
    c.orepezi = Suma(rand, QStringLiteral("orepezi") + s);
    c.orelucrate = int(Intreg(rand, QStringLiteral("orelucrate") + s));
    c.tarifar = Currency(static_cast<long long>(Intreg(rand, QStringLiteral("tarifar") + s)));
    c.tipcadru = Suma(rand, QStringLiteral("baza2009") + s);
    c.sumaacord = Suma(rand, QStringLiteral("sumaacord") + s);
    for (const ValoareFel& l : ValoriSporuri(c)) {
        if (!l.gasit || l.sumastat <= Currency())
            continue;
        QString text = l.denumire;
        if (cuProcent && l.procent != Currency())
            text += QStringLiteral(" (") + TextProcent(l.procent) + QStringLiteral("%)  ");
        b.Scrie(text, l.sumastat.Round(0).ToString());
    }
}

void ScrieRetineri(BlocFluturas& b, const TDataSet& rand, const QString& s, bool patruPeRand)
{
    auto v = [&](const char* coloana) { return Suma(rand, QString::fromLatin1(coloana) + s); };
    CerereRetineri c;
    c.idpers = int(Intreg(rand, QStringLiteral("idpers") + s));
    // The net asked on is salnet less the advances and the net amounts listed: 3000 with an
    // advance of 500 and a primaneta of 200 gives 2300. salnet itself is passed unreduced further
    // down.
    c.net = v("salnet") - v("avans") - v("avansco") - v("primaneta") - v("sumacercetareacordata") -
            v("sumacursuriacordata") - v("stimulente_nete") - v("primavacantaacordata") - v("salariul13net");
    c.tarifar = Currency(static_cast<long long>(Intreg(rand, QStringLiteral("tarifar") + s)));
    c.salbaza = v("salbaza");
    // The four-per-row form asks on the gross without the sick pay and the
    // hourly, cumulated and doctoral pay.
    c.salbrut = patruPeRand ? v("salbrut") - v("suma_cmu") - v("suma_cmru") - v("suma_cma") - v("suma_cml") -
                                  v("suma_cmr") - v("sumaplora") - v("sumacumul") - v("sumamasterat")
                            : v("salbrut");
    c.salnet = v("salnet");
    for (const ValoareFel& l : ValoriRetineri(c)) {
        // Union dues have a layout line of their own on this form, captioned by CaptieLinie, so
        // writing them here too would print them twice.
        if (patruPeRand && l.edesindicat)
            continue;
        if (l.gasit && l.sumastat > Currency())
            b.Scrie(l.denumire, l.sumastat.Round(0).ToString());
    }
}

}  // namespace

void UmpleBloc(BlocFluturas& b, const TDataSet& rand, const QString& s, int layout, const ReguliFluturas& reguli,
               int& nrCrt, const QString& antetSectie, const QString& prefixFunctie)
{
    const QList<LinieLayout> linii = LiniiLayout(layout, reguli.patruPeRand);
    b.liber = 1;
    const QString nume = rand.FieldByName(QStringLiteral("nume") + s).AsString();
    // On the four-per-row form an empty name means an unused position: its headings are blanked
    // and nrCrt does not advance. The one-per-row form heads and numbers its block even without a
    // name.
    if (!nume.isEmpty() || !reguli.patruPeRand) {
        b.sectie->Caption = antetSectie;
        b.nume->Caption = QStringLiteral("%1.   ").arg(nrCrt) + nume + u' ' +
                          rand.FieldByName(QStringLiteral("prenume") + s).AsString();
        ++nrCrt;
        b.functia->Caption = reguli.patruPeRand ? QStringLiteral("Marca: ") +
                                                      rand.FieldByName(QStringLiteral("marca") + s).AsString() +
                                                      QStringLiteral("    Functia: ") +
                                                      rand.FieldByName(QStringLiteral("functia") + s).AsString()
                                                : prefixFunctie + rand.FieldByName(QStringLiteral("functia")).AsString();
    } else {
        b.sectie->Caption.clear();
        b.nume->Caption.clear();
        b.functia->Caption.clear();
    }
    // An empty idpers reads 0, which keeps the allowance and deduction lookups from running for a
    // position without a person.
    const bool arePersoana = Intreg(rand, QStringLiteral("idpers") + s) != 0;
    const QString marcajSporuri = reguli.patruPeRand ? QStringLiteral("sumacercetare") + s : QStringLiteral("salbrut");
    // Allowances go before their marker line and deductions after the avans line, even when the
    // marker's own value is 0. A one-per-row layout of tarifar, salbrut, avans thus prints
    // tarifar, allowances, salbrut, avans, deductions. Ordinary lines are left out when Intreg
    // reads 0, so 0.4 or a text value is not printed, while a printed value is the field's own
    // text, unrounded.
    for (const LinieLayout& l : linii) {
        if (l.denumire == marcajSporuri && arePersoana)
            ScrieSporuri(b, rand, s, reguli.patruPeRand);
        // A line naming a column the rows lack is passed by.
        if (rand.FindField(l.denumire) && b.liber <= BlocFluturas::Linii && Intreg(rand, l.denumire) != 0)
            b.Scrie(reguli.patruPeRand ? CaptieLinie(l, rand, s) : l.descriere,
                    rand.FieldByName(l.denumire).AsString());
        if (l.denumire == QStringLiteral("avans") + s && arePersoana)
            ScrieRetineri(b, rand, s, reguli.patruPeRand);
    }
    if (!reguli.patruPeRand)
        return;
    // The card number comes before the position suffix: the third card of position "2" is read
    // from banca32 and sbanca32.
    for (int k = 1; k <= 3; ++k) {
        // A missing card column is the rows' fault: FieldByName says which.
        const QString banca = QStringLiteral("banca%1").arg(k) + s, suma = QStringLiteral("sbanca%1").arg(k) + s;
        // The sum is read before the free-line test, so a missing column is reported even when the
        // block is full. An amount that rounds to 0 takes no line.
        const Currency valoare = rand.FieldByName(suma).AsCurrency();
        if (b.liber <= BlocFluturas::Linii && valoare.Round(0).WholePart() > 0)
            b.Scrie(rand.FieldByName(banca).AsString(), valoare.Round(0).ToString());
    }
}

int RepunereCorespondente()
{
    // One statement: the old lines go only if the new ones are written.
    TZQuery* q = dm->qManevra;
    // qManevra is shared, so its statement is kept and put back afterwards. The query is left
    // closed, and a caller that had it open loses its rows.
    const QString pastrat = q->SQL.Text();
    q->Close();
    q->SQL.SetText(QStringLiteral("select %1repunere_corespondente() as linii").arg(dm->PrefixSchema));
    q->Open();
    const int n = q->FieldByName(QStringLiteral("linii")).AsInteger();
    q->Close();
    q->SQL.SetText(pastrat);
    return n;
}

}  // namespace payroll
