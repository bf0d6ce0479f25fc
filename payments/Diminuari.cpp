/*
 * Computes what the employer contributions on pay reductions come to and prints them beside their
 * accounting entries. CalculeazaDiminuari reads the rates from the month's parameters and adds
 * each payroll row's reduction to the bases it counts for. The filled structure then goes to
 * TqrReducerilePulii::Pune, which applies the rates through Diminuari::Suma and writes the labels
 * laid out by the constructor. Rounding happens only there, on the summed bases and not per
 * employee.
 */
#include "payments/Diminuari.h"

#include "payments/Comune.h"
#include "platform/core/SysUtils.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZTable.h"
#include "rules/Exact.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"

TqrReducerilePulii* qrReducerilePulii = nullptr;

namespace payments {

// Exact arithmetic keeps fractions until the single rounding at the end: 1050 at 5.2% is 54.6 and
// gives 55.
int64_t Diminuari::Suma(Currency baza, Currency procent) { return (Exact(baza) * Exact(procent) / Exact(100)).Rotunjit(); }

bool CalculeazaDiminuari(const QList<int>& sectii, Diminuari& d)
{
    // Cleared before any test, so a false result leaves zeros and not the figures of an earlier
    // call.
    d = Diminuari{};
    if (!LaParametriiLunii())
        return false;
    TZTable* p = dm->tParametrii;
    if (p->FieldByName(QStringLiteral("zilelucratoare")).AsInteger() == 0)
        return false;
    auto rata = [p](const char* c) { return p->FieldByName(QString::fromLatin1(c)).AsCurrency(); };
    d.procentSomaj = rata("procentsomajangajator");
    d.procentSanatate = rata("procentcassangajator");
    d.procentFambp = rata("procentfambp");
    d.procentCci = rata("procentcci");
    d.procentCas3 = rata("procentcasangajator");
    d.procentCas2 = rata("procentcasgrupa2");
    d.procentCas1 = rata("procentcasgrupa1");
    for (int id : sectii) {
        // The columns are read by position below, 0 to 4, so a change in the select list must be
        // carried over there. The coalesce calls matter too, since libpq returns a null as an
        // empty string.
        const TPgResult r = dm->db->ExecuteParams(
            CuSchema(QStringLiteral("select coalesce(penalizari_suma, 0), coalesce(platestecas, false), grupamunca, "
                                    "coalesce(platestesomaj, false), coalesce(platestecass, false) "
                                    "from :s.calcul_stat($1, $2, $3, 0, 0, 1)")),
            {QByteArray::number(id), QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent)});
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            const Currency red = Currency::FromString(QString::fromLatin1(PQgetvalue(r.get(), i, 0)));
            // In libpq's text format a boolean arrives as "t" or "f".
            auto da = [&](int k) { return PQgetvalue(r.get(), i, k)[0] == 't'; };
            // A reduction of 100 for someone in group 2 who pays pension and health but not
            // unemployment adds 100 to total, bazaCas2, bazaFambp and bazaSanatate, and leaves
            // bazaSomaj as it was.
            d.total = d.total + red;
            if (da(1)) {
                const int grupa = QByteArray(PQgetvalue(r.get(), i, 2)).toInt();
                // Only groups 1 and 2 have bases of their own; any other value, including a null
                // that converts to 0, falls into bazaCas3.
                Currency& b = grupa == 1 ? d.bazaCas1 : grupa == 2 ? d.bazaCas2 : d.bazaCas3;
                b = b + red;
            }
            // Unlike the other contribution bases, this one takes every row without a condition,
            // so it equals total.
            d.bazaFambp = d.bazaFambp + red;
            if (da(3))
                d.bazaSomaj = d.bazaSomaj + red;
            if (da(4))
                d.bazaSanatate = d.bazaSanatate + red;
        }
    }
    return true;
}

}  // namespace payments

TqrReducerilePulii::TqrReducerilePulii() : TQuickRep(nullptr, QStringLiteral("qrReducerilePulii"))
{
    qrReducerilePulii = this;
    PaperSize = A4;
    Orientation = poPortrait;
    TQRBand* b = Banda(this, rbTitle, QStringLiteral("QRBand1"), 110);
    firma = Eticheta(b, QStringLiteral("firma"), QString(), 0, 1, 10, true);
    QRLabel17 = Eticheta(b, QStringLiteral("QRLabel17"), QString(), 140, 1, 10);
    auto* titlu = Eticheta(b, QStringLiteral("titlu"),
                           QStringLiteral("Inregistrarea in contabilitatea autoritatilor si institutiilor publice "
                                          "finantate integral din venituri proprii a principalelor operatii privind "
                                          "reducerile salariale"),
                           10, 14, 11, true);
    titlu->AutoSize = false;
    titlu->WordWrap = true;
    titlu->Width = 170;
    titlu->Height = 16;
    // The order of these entries fixes the meaning of l[0] to l[7]; Pune fills the labels by the
    // same index, so both lists must change together.
    const struct {
        const char* text;
        const char* nota;
    } linii[] = {{"Total", "641.10.01 = 4481"},          {"Somaj 0.5% ", "6452.10.03.02 = 4481"},
                 {"CAS 20,8% ", "6451.10.03.01 = 4481"},    {"CAS 25.8% ", "6451.10.03.01 = 4481"},
                 {"CAS 30,8% ", "6451.10.03.01 = 4481"},    {"Sanatate 5,2% ", "6453.10.03.03 = 4481"},
                 {"CCI 0,85% ", "6455.10.03.06 = 4481"},    {"FAMBP", "6454.10.03.04 = 4481"}};
    for (int i = 0; i < 8; ++i) {
        // Lines are 8 apart starting at 40, which puts the last one, FAMBP, at 96.
        const double y = 40 + i * 8;
        Eticheta(b, QStringLiteral("t%1").arg(i + 1), QString::fromLatin1(linii[i].text), 10, y, 10);
        l[i] = Eticheta(b, QStringLiteral("l%1").arg(i + 1), QString(), 70, y, 10, false, taRightJustify);
        Eticheta(b, QStringLiteral("nota%1").arg(i + 1), QString::fromLatin1(linii[i].nota), 100, y, 10);
    }
    // Stands on the FAMBP line, at the same height of 96, and receives that contribution's rate in
    // Pune.
    l[8] = Eticheta(b, QStringLiteral("l9"), QString(), 25, 40 + 7 * 8, 10);
    l[9] = nullptr;
}

TqrReducerilePulii::~TqrReducerilePulii()
{
    // Leaves the global alone if another report has replaced this one in the meantime.
    if (qrReducerilePulii == this)
        qrReducerilePulii = nullptr;
}

void TqrReducerilePulii::Pune(const payments::Diminuari& d)
{
    using payments::Diminuari;
    firma->Caption = dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString();
    QRLabel17->Caption = dm->NumeLuna[size_t(dm->LunaCurenta)] + QStringLiteral(" - ") + QString::number(dm->AnulCurent);
    // Same order as the captions in the constructor. The total goes through Suma at 100% just to
    // be rounded like the rest, and CCI is charged on the health base.
    const int64_t sume[] = {Diminuari::Suma(d.total, Currency(100)), Diminuari::Suma(d.bazaSomaj, d.procentSomaj),
                            Diminuari::Suma(d.bazaCas3, d.procentCas3),  Diminuari::Suma(d.bazaCas2, d.procentCas2),
                            Diminuari::Suma(d.bazaCas1, d.procentCas1),  Diminuari::Suma(d.bazaSanatate, d.procentSanatate),
                            Diminuari::Suma(d.bazaSanatate, d.procentCci), Diminuari::Suma(d.bazaFambp, d.procentFambp)};
    for (int i = 0; i < 8; ++i)
        l[i]->Caption = QString::number(sume[i]);
    l[8]->Caption = FloatToStr(d.procentFambp.ToDouble()) + u'%';
}
