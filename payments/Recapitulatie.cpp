/*
 * Turns the server's one-row payroll summary of a month into a fixed sequence of lines and prints
 * them on an A4 page. CitesteRecapitulatie loads the row into two maps keyed by column name,
 * LiniiRecapitulatie derives the lines from those maps without touching the database, and the
 * report's Pune writes them into labels its constructor has already made. Line i goes to label row
 * i, so the number and order of lines tie the calculation to the layout. The shared dm supplies
 * the month, the year, the connection and the company name, so it must be set up first.
 */
#include "payments/Recapitulatie.h"

#include "payments/Comune.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZTable.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"

#include <algorithm>

// Set by the constructor to the newest report and cleared by that report's destructor; it does not
// own the object.
TqrRecapitulatie* qrRecapitulatie = nullptr;

namespace payments {

Recapitulatie CitesteRecapitulatie(int idsursa)
{
    const TPgResult r = dm->db->ExecuteParams(
        CuSchema(QStringLiteral("select * from :s.calcul_recapitulatie($1, $2, $3, -1)")),
        {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent), QByteArray::number(idsursa)});
    Recapitulatie x;
    // Anything but exactly one row gives an empty result, in which every amount later reads as
    // zero and every name as empty.
    if (PQntuples(r.get()) != 1)
        return x;
    for (int k = 0; k < PQnfields(r.get()); ++k) {
        const QString nume = QString::fromUtf8(PQfname(r.get(), k));
        const QString valoare = QString::fromUtf8(PQgetvalue(r.get(), 0, k));
        // The column name alone decides the map: dens1 or denr1 is kept as text, and every other
        // column is parsed as an amount. A new text column with another prefix would be sent to
        // Currency::FromString.
        if (nume.startsWith(QStringLiteral("dens")) || nume.startsWith(QStringLiteral("denr")))
            x.texte.insert(nume, valoare);
        else
            x.sume.insert(nume, Currency::FromString(valoare));
    }
    return x;
}

namespace {

using Valori = std::array<std::optional<Currency>, 6>;

// An amount with sick-leave parts: the total, the working-time part, the
// part without the insurers', both sick parts, the unit's, the insurers'.
Valori Element(Currency x, Currency cmu, Currency cma) { return {x, x - cmu - cma, x - cma, cmu + cma, cmu, cma}; }

// A pay item, which has no sick-leave part.
Valori Drept(Currency x) { return {x, x, x, Currency(), Currency(), Currency()}; }

}  // namespace

std::vector<LinieRecapitulatie> LiniiRecapitulatie(const Recapitulatie& r, const QStringList& banci,
                                                   bool faraAlteDrepturi)
{
    std::vector<LinieRecapitulatie> l;
    auto linie = [&](const QString& eticheta, const Valori& v) { l.push_back({eticheta, false, v}); };
    auto titlu = [&](const QString& eticheta) { l.push_back({eticheta, true, {}}); };
    auto drept = [&](const char* eticheta, const char* coloana) {
        linie(QString::fromLatin1(eticheta), Drept(r[QString::fromLatin1(coloana)]));
    };
    // X, X_cmu, X_cma of an item; an indexed item keeps its index after
    // the suffix (retineri_cmu1).
    auto element = [&](const QString& x, const QString& index = QString()) {
        return Element(r[x + index], r[x + QStringLiteral("_cmu") + index], r[x + QStringLiteral("_cma") + index]);
    };
    // Sick pay is split by who bears it: two columns for the unit, three for the insurers. A
    // further sick-pay column contained in the gross must be added here, or its amount would
    // surface in "Alte drepturi".
    const Currency cmu = r[QStringLiteral("suma_cmu")] + r[QStringLiteral("suma_cmru")];
    const Currency cma = r[QStringLiteral("suma_cma")] + r[QStringLiteral("suma_cml")] + r[QStringLiteral("suma_cmr")];
    const Currency medicale = cmu + cma;
    const Currency salbrut = r[QStringLiteral("salbrut")];

    drept("Sal. efectiv", "seflucrat");
    titlu(QStringLiteral("S P O R U R I"));
    Currency sporuri;
    // All ten rows are added even when an allowance has no name or amount, which keeps the later
    // lines in their places; Pune blanks the unused ones.
    for (int k = 1; k <= 10; ++k) {
        const QString n = QString::number(k);
        sporuri += r[QStringLiteral("sporuri") + n];
        linie(r.texte.value(QStringLiteral("dens") + n), Drept(r[QStringLiteral("sporuri") + n]));
    }
    drept("Alte sporuri", "altesporuri");
    drept("Suma ore suplimentare", "sumaoresuplim");
    drept("Suma ore noapte", "sumanoapte");
    drept("Concediu odihna", "sumaco");
    drept("Prime", "primabruta");
    drept("Salariul 13", "salariul13");
    drept("Diferente", "diferente");
    drept("Penalizari", "penalizari_suma");
    drept("Majorari", "majorari_15");
    // What the gross holds besides the lines above and the sick pay, the
    // penalty (taken out of the gross) added back.
    const Currency plataCuOra = r[QStringLiteral("sumaplora")], cumul = r[QStringLiteral("sumacumul")],
                   masterat = r[QStringLiteral("sumamasterat")];
    // For example, a gross of 5000 with 4000 worked, 300 allowances, 500 sick pay and a penalty of
    // 100 leaves 5000 - 4000 - 300 - 500 + 100 = 300.
    const Currency alte = salbrut - r[QStringLiteral("seflucrat")] - sporuri - r[QStringLiteral("altesporuri")] -
                          r[QStringLiteral("sumaoresuplim")] - r[QStringLiteral("sumanoapte")] -
                          r[QStringLiteral("primabruta")] - r[QStringLiteral("salariul13")] - r[QStringLiteral("sumaco")] -
                          medicale - plataCuOra - cumul - masterat + r[QStringLiteral("penalizari_suma")] -
                          r[QStringLiteral("diferente")];
    Valori alteDrepturi = Drept(alte);
    // Only the values are dropped; the caption and the three zero sick-leave values stay, so the
    // line count does not change.
    if (faraAlteDrepturi)
        alteDrepturi[0] = alteDrepturi[1] = alteDrepturi[2] = std::nullopt;
    linie(QStringLiteral("Alte drepturi"), alteDrepturi);
    auto brut = [&](Currency s) { return Valori{s, s - medicale, s - cma, medicale, cmu, cma}; };
    linie(QStringLiteral("Brut salarii"), brut(salbrut - plataCuOra - cumul - masterat));
    drept("Plata cu ora", "sumaplora");
    drept("Cumul", "sumacumul");
    linie(QStringLiteral("Brut"), brut(salbrut));

    const QString retinute[] = {QStringLiteral("somaj"), QStringLiteral("cas"), QStringLiteral("cass"),
                                QStringLiteral("sindicat")};
    linie(QStringLiteral("Aj. somaj"), element(retinute[0]));
    linie(QStringLiteral("C.a.s. (pensie)"), element(retinute[1]));
    linie(QStringLiteral("C.a.s.s. (sanatate)"), element(retinute[2]));
    linie(QStringLiteral("Sindicat(ret.deductibile)"), element(retinute[3]));
    // The net income: the gross, and each of its parts, less the
    // contributions and the union dues that fall on it.
    Valori net{r[QStringLiteral("venitnet")] - r[QStringLiteral("sindicat")], salbrut - medicale, salbrut - cma, medicale,
               cmu, cma};
    // Starts at 1 because the total comes from the server's venitnet, from which only the union
    // dues were still to be taken. With a gross of 5000 and sick pay of 300 and 200, the
    // working-time part starts at 4500; a cas of 1250 with sick parts 75 and 50 lowers it by 1125,
    // to 3375.
    for (const QString& x : retinute) {
        const Valori e = element(x);
        for (int k = 1; k < 6; ++k)
            *net[size_t(k)] -= *e[size_t(k)];
    }
    linie(QStringLiteral("Venit net"), net);
    const Valori deducere = element(QStringLiteral("deducere"));
    linie(QStringLiteral("Deducere"), deducere);
    Valori impozabil = net;
    // Reading through the optionals is valid because net and Element fill all six values. There is
    // no floor at zero: a deduction above the net income gives a negative taxable amount.
    for (size_t k = 0; k < 6; ++k)
        *impozabil[k] -= *deducere[k];
    linie(QStringLiteral("Ven. impozabil"), impozabil);
    linie(QStringLiteral("Impozit"), element(QStringLiteral("impozit")));
    // The net pay of the sick leave: the sick pay less every contribution
    // and the tax that fall on it.
    Currency netAsig = cma, netUnitate = cmu;
    // Union dues are not among these four. For example, insurers' sick pay of 200 with 50 cas, 20
    // cass and 13 tax leaves 117.
    for (const char* x : {"somaj", "cas", "cass", "impozit"}) {
        netAsig -= r[QString::fromLatin1(x) + QStringLiteral("_cma")];
        netUnitate -= r[QString::fromLatin1(x) + QStringLiteral("_cmu")];
    }
    const Currency salnet = r[QStringLiteral("salnet")];
    linie(QStringLiteral("Sal. net"),
          {salnet, salnet - netAsig - netUnitate, salnet - netAsig, netAsig + netUnitate, netUnitate, netAsig});
    linie(QStringLiteral("Avans"), Drept(r[QStringLiteral("avans")] + r[QStringLiteral("avansco")]));
    drept("Avans prime", "primaneta");
    titlu(QStringLiteral("R E T I N E R I"));
    for (int k = 1; k <= 10; ++k)
        linie(r.texte.value(QStringLiteral("denr%1").arg(k)), element(QStringLiteral("retineri"), QString::number(k)));
    linie(QStringLiteral("Alte retineri"), element(QStringLiteral("alteretineri")));
    // With fewer than three banks the caption is empty, and the row is blanked only if its amounts
    // are zero too.
    for (int k = 1; k <= 3; ++k)
        linie(banci.value(k - 1), element(QStringLiteral("cardlichidare"), QString::number(k)));
    // The two working-time columns are left empty rather than zero, so nothing prints in them.
    Valori rest = element(QStringLiteral("restplata"));
    rest[1] = rest[2] = std::nullopt;
    linie(QStringLiteral("Rest plata"), rest);
    return l;
}

}  // namespace payments

namespace {

// Must equal the number of lines LiniiRecapitulatie builds: 28 single lines, 2 headings, 10
// allowances, 10 deductions and 3 banks. With a smaller number Pune would leave the last lines
// unprinted.
constexpr int kLinii = 53;
// The sixth value column starts at 52 + 5 * 23 = 167 and is 22 wide, one less than the step, which
// keeps neighbouring amounts apart.
constexpr double kSus = 30, kPas = 4.2, kStangaValori = 52, kLatimeValoare = 23;

}  // namespace

TqrRecapitulatie::TqrRecapitulatie() : TQuickRep(nullptr, QStringLiteral("qrRecapitulatie"))
{
    qrRecapitulatie = this;
    PaperSize = A4;
    Orientation = poPortrait;
    TQRBand* b = Banda(this, rbTitle, QStringLiteral("QRBand1"), kSus + kLinii * kPas + 2);
    firma = Eticheta(b, QStringLiteral("firma"), QString(), 0, 1, 10, true);
    sursa = Eticheta(b, QStringLiteral("sursa"), QString(), 0, 1, 10, false, taRightJustify);
    // The width is fixed so that the right-aligned text ends at the band's edge whatever its
    // length.
    sursa->AutoSize = false;
    sursa->WordWrap = false;
    sursa->Left = 100;
    sursa->Width = BandWidth() - 100;
    EtichetaCentrata(b, QStringLiteral("titlu"), QStringLiteral("Situatie recapitulativa"), 9, 13);
    // This label and sursa start empty and Pune does not fill them; their text has to be set
    // separately.
    QRLabel2 = EtichetaCentrata(b, QStringLiteral("QRLabel2"), QString(), 16, 10, false);
    // Same order as the six values of a line; changing one without the other would print amounts
    // under the wrong heading.
    const char* const coloane[] = {"Total", "Timp lucrat", "TL + CM unitate", "Total med.", "CM unitate", "CM asig."};
    Eticheta(b, QStringLiteral("hIndicator"), QStringLiteral("Indicator"), 1, kSus - 6, 8, true);
    for (int c = 0; c < 6; ++c) {
        TQRLabel* h = Eticheta(b, QStringLiteral("h%1").arg(c + 1), QString::fromLatin1(coloane[c]),
                               kStangaValori + c * kLatimeValoare, kSus - 6, 7.5, true, taRightJustify);
        h->AutoSize = false;
        h->WordWrap = false;
        h->Width = kLatimeValoare - 1;
    }
    LinieOrizontala(b, QStringLiteral("sub"), 0, kSus - 1.5, BandWidth());
    // The labels are made once, empty, and Pune only changes their contents, so one report can be
    // filled again.
    for (int i = 0; i < kLinii; ++i) {
        const double y = kSus + i * kPas;
        etichete.push_back(Eticheta(b, QStringLiteral("e%1").arg(i + 1), QString(), 1, y, 8));
        etichete.back()->AutoSize = false;
        etichete.back()->WordWrap = false;
        etichete.back()->Width = kStangaValori - 2;
        std::array<TQRLabel*, 6> v{};
        for (int c = 0; c < 6; ++c) {
            v[size_t(c)] = Eticheta(b, QStringLiteral("v%1_%2").arg(i + 1).arg(c + 1), QString(),
                                    kStangaValori + c * kLatimeValoare, y, 8, false, taRightJustify);
            v[size_t(c)]->AutoSize = false;
            v[size_t(c)]->WordWrap = false;
            v[size_t(c)]->Width = kLatimeValoare - 1;
        }
        valori.push_back(v);
    }
}

TqrRecapitulatie::~TqrRecapitulatie()
{
    if (qrRecapitulatie == this)
        qrRecapitulatie = nullptr;
}

void TqrRecapitulatie::Pune(const std::vector<payments::LinieRecapitulatie>& linii)
{
    firma->Caption = dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString();
    // Runs over the label rows, not the lines: rows without a line are cleared of earlier text,
    // and lines beyond the last row are ignored.
    for (size_t i = 0; i < etichete.size(); ++i) {
        // An allowance, deduction or bank column that nothing fills prints
        // as an empty line.
        bool are = i < linii.size();
        // Only a line without a caption can be dropped, so a named item with zero amounts still
        // prints, as does an unnamed one with an amount.
        if (are && linii[i].eticheta.isEmpty() &&
            std::all_of(linii[i].valori.begin(), linii[i].valori.end(),
                        [](const std::optional<Currency>& v) { return !v || *v == Currency(); }))
            are = false;
        etichete[i]->Caption = are ? linii[i].eticheta : QString();
        // Bold is set on every pass, so a row that held a heading before does not stay bold.
        // Testing are first also keeps linii from being read past its end.
        etichete[i]->Font.setBold(are && linii[i].titlu);
        for (size_t c = 0; c < 6; ++c) {
            // A zero still prints; only an absent value, as in a heading, clears and disables its
            // label.
            const bool valoare = are && linii[i].valori[c].has_value();
            valori[i][c]->Caption = valoare ? linii[i].valori[c]->ToString() : QString();
            valori[i][c]->Enabled = valoare;
        }
    }
}
