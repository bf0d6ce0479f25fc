/*
 * Replaces the staff tables from a dBase file in two phases joined by a vector of records in
 * memory. CitesteFisierul checks and converts the whole file and throws on the first bad value, so
 * PreluareDinFF can still stop before the tables are emptied. Then one transaction empties them
 * and inserts section, insurer, employees, month rows, calculation bases and co-insured persons,
 * in that order because later rows carry the ids returned by earlier inserts. The open month and
 * year come from dm, and the month decides how many slots a bazacalcul row gets.
 */
#include "takeover/PreluareFF.h"

#include "platform/db/ZConnection.h"
#include "platform/files/DbfTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/Setari.h"
#include "shell/udm.h"
#include "takeover/GolireTabele.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <exception>
#include <optional>
#include <stdexcept>

namespace takeover {

namespace {

// One accepted record, kept in memory until the whole file has passed. The arrays have 13 slots so
// that month i sits at index i; slot 0 is never read.
struct Inregistrare {
    bool functieDeBaza = false;
    QString denumire, cod, adresa;
    std::optional<QDate> angajare, plecare;
    std::array<qint64, 13> brut{}, deducere{}, impozit{};  // by month, 1..12
    QStringList coasigurati;
};

// Indexat("vbrut_", 3) gives "vbrut_3", with no leading zero. It names both the fields of the file
// and the numbered columns of bazacalcul.
QString Indexat(const char* stem, int i) { return QString::fromLatin1(stem) + QString::number(i); }

// Must list each field CitesteFisierul reads, because the reading loop looks fields up without
// checking again: 6 plain ones, 3 for each of 12 months and 7 numbered codes, 49 in all.
QStringList CampuriCerute()
{
    QStringList c{"tip", "denumire", "cod", "adresa", "data_angaj", "data_incet"};
    for (int i = 1; i <= 12; ++i)
        c << Indexat("vbrut_", i) << Indexat("dedu_", i) << Indexat("impozit_", i);
    for (int k = 1; k <= 7; ++k)
        c << Indexat("cnp_", k);
    return c;
}

// A null field and a blank one both count as 0; other text must satisfy IntregPar, and the
// exception names the field so that the caller only has to add the record number.
qint64 Numar(TDbfTable& t, const QString& camp)
{
    TDbfField& f = t.FieldByName(camp);
    if (f.IsNull())
        return 0;
    qint64 v = 0;
    if (!IntregPar(f.AsString().trimmed(), v))
        throw std::runtime_error(QStringLiteral("campul %1 nu este un numar").arg(camp).toStdString());
    return v;
}

// Keeps "no date" (null or blank, an empty optional) apart from "bad date", which throws and so
// ends the whole reading.
std::optional<QDate> Data(TDbfTable& t, const QString& camp)
{
    TDbfField& f = t.FieldByName(camp);
    if (f.IsNull() || f.AsString().trimmed().isEmpty())
        return std::nullopt;
    const QDate d = f.AsDate();
    if (!d.isValid())
        throw std::runtime_error(QStringLiteral("campul %1 nu este o data").arg(camp).toStdString());
    return d;
}

// Returns the records of kind 1 and 2 in file order, or throws with a message that names the file.
// It touches no database table, so its caller may run it before the wipe.
std::vector<Inregistrare> CitesteFisierul(const QString& cale)
{
    TDbfTable t(nullptr, QStringLiteral("tDate"));
    t.ReadOnly = true;
    t.SetFilePath(cale);
    try {
        t.Open();
    }
    catch (const std::exception& e) {
        throw std::runtime_error(
            QStringLiteral("Fisierul %1 nu poate fi deschis: %2").arg(cale, QString::fromUtf8(e.what())).toStdString());
    }
    // Checked once before the first record, so a file of another layout is refused by the name of
    // the missing field, even when it holds no records.
    for (const QString& c : CampuriCerute())
        if (!t.FindField(c))
            throw std::runtime_error(QStringLiteral("Fisierul %1 nu are campul %2 !").arg(cale, c).toStdString());
    std::vector<Inregistrare> v;
    int nr = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        // Counts skipped records too, so the number in an error message is the position in the
        // file and not the position in the result.
        ++nr;
        try {
            // The kind is read first: a record of another kind is left out before its other fields
            // are converted, so a bad amount or date there does not stop the run.
            const qint64 tip = Numar(t, QStringLiteral("tip"));
            if (tip != 1 && tip != 2)
                continue;
            Inregistrare r;
            r.functieDeBaza = tip == 1;
            r.denumire = t.FieldByName(QStringLiteral("denumire")).AsString();
            r.cod = t.FieldByName(QStringLiteral("cod")).AsString().trimmed();
            r.adresa = t.FieldByName(QStringLiteral("adresa")).AsString();
            r.angajare = Data(t, QStringLiteral("data_angaj"));
            r.plecare = Data(t, QStringLiteral("data_incet"));
            for (int i = 1; i <= 12; ++i) {
                r.brut[size_t(i)] = Numar(t, Indexat("vbrut_", i));
                r.deducere[size_t(i)] = Numar(t, Indexat("dedu_", i));
                r.impozit[size_t(i)] = Numar(t, Indexat("impozit_", i));
            }
            for (int k = 1; k <= 7; ++k) {
                const QString cnp = t.FieldByName(Indexat("cnp_", k)).AsString().trimmed();
                // Shorter entries, the empty ones among them, are taken as unused slots and give
                // no co-insured row.
                if (cnp.size() >= 2)
                    r.coasigurati << cnp;
            }
            v.push_back(std::move(r));
        }
        catch (const std::exception& e) {
            // Wraps the field's message with record number and file. The inner text is read back
            // as UTF-8 because toStdString wrote it so.
            throw std::runtime_error(QStringLiteral("Inregistrarea %1 a fisierului %2: %3")
                                         .arg(nr)
                                         .arg(cale, QString::fromUtf8(e.what()))
                                         .toStdString());
        }
    }
    return v;
}

// The catalogue row of that name (case ignored), added when missing; none
// for an empty name.
QVariant GasesteSauAdauga(const QString& tabel, const QString& nume, const QString& coloana, const QVariant& valoare)
{
    if (nume.isEmpty())
        return QVariant();
    const QString t = lucru::Tabel(tabel);
    // The lowest id wins when several rows bear the name. A row that is found is returned as it
    // stands; valoare is used only for a new one.
    if (const auto id = lucru::Scalar(QStringLiteral("select id from %1 where lower(nume) = lower($1) order by id limit 1").arg(t),
                                      {nume}))
        return *id;
    return *lucru::Scalar(QStringLiteral("insert into %1 (nume, %2) values ($1, $2) returning id").arg(t, coloana),
                          {nume, valoare});
}

}  // namespace

NumeFF ImparteDenumire(const QString& denumire)
{
    // With "POPESCU ION" the blank is at 7, which gives "POPESCU " with its blank and " ION" with
    // its blank. A name without a blank leaves nume empty and goes whole into prenume.
    const int p = int(denumire.indexOf(u' '));
    const QString curat = denumire.trimmed();
    const int q = int(curat.indexOf(u' '));
    return {p < 0 ? QString() : denumire.left(p + 1), denumire.mid(q < 0 ? 0 : q, curat.size())};
}

std::array<QString, 8> ImparteAdresa(const QString& adresa)
{
    static const char* const marcaje[] = {"jud.", "loc.", "str.", "nr.", "bl.", "sc.", "et.", "ap."};
    std::array<QString, 8> parti;
    for (size_t i = 0; i < 8; ++i) {
        // The search is case-sensitive and takes the first occurrence, so the order of the parts
        // in the text does not matter. From "jud. Cluj, nr. 5, ap. 2" come " Cluj", "5" and "2":
        // the three-letter markers lose the blank after the point, the four-letter ones keep it.
        const qsizetype p = adresa.indexOf(QLatin1String(marcaje[i]));
        if (p < 0)
            continue;
        const qsizetype inceput = p + 4;
        if (inceput >= adresa.size())
            continue;
        const qsizetype virgula = adresa.indexOf(u',', inceput);
        parti[i] = virgula < 0 ? adresa.mid(inceput) : adresa.mid(inceput, virgula - inceput);
    }
    return parti;
}

// Empty text is a valid 0. On false, valoare keeps its old value. The pattern allows at most 15
// digits before the point, which always fit a qint64, even after rounding up.
bool IntregPar(const QString& text, qint64& valoare)
{
    static const QRegularExpression numar(QStringLiteral("^([+-]?)([0-9]{0,15})(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = numar.match(text);
    if (text.isEmpty()) {
        valoare = 0;
        return true;
    }
    // Every part of the pattern is optional, so a lone sign or a lone point would match; at least
    // one digit is required here.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    qint64 intreg = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong();
    const QString frac = m.captured(3);
    if (!frac.isEmpty()) {
        const QChar prima = frac[0];
        const bool restNenul = frac.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        // Rounds the magnitude, with the sign put back afterwards: 2.5 gives 2, 3.5 gives 4, 2.501
        // gives 3 because a digit after the 5 is not zero, and -3.5 gives -4.
        if (prima > u'5' || (prima == u'5' && (restNenul || intreg % 2 == 1)))
            ++intreg;
    }
    valoare = m.captured(1) == u"-" ? -intreg : intreg;
    return true;
}

// Each return before the transaction leaves the staff tables as they were. The order matters: the
// file is read in full and the save step has agreed before anything is emptied.
void PreluareDinFF(QWidget* fereastra, const lucru::AlegereFisier& alege)
{
    if (!lucru::PoatePorni())
        return;
    lucru::Rulare rulare(fereastra);
    if (!lucru::ConfirmaReconstruirea(QStringLiteral("Doriti PRELUAREA datelor din FF?")))
        return;
    // An empty chooser function gives an empty path, which ends the run just as an empty answer
    // from the chooser does.
    const QString cale = alege ? alege(fereastra, CitesteConfigurare(QString::fromLatin1(CheieDosarFF), QDir::homePath()))
                               : QString();
    if (cale.isEmpty())
        return;
    std::vector<Inregistrare> inregistrari;
    try {
        inregistrari = CitesteFisierul(cale);
    }
    catch (const std::exception& e) {
        lucru::Anunta(QString::fromUtf8(e.what()) + QStringLiteral("\nNu s-a preluat nimic."));
        return;
    }
    if (!lucru::SalvareInainteDeStergere())
        return;
    const int lunaCurenta = dm->LunaCurenta, anul = dm->AnulCurent;
    try {
        TransactionGuard tranzactie(lucru::Db());
        lucru::IncepeReconstruirea();
        // The working days of the year's months (0 where none is kept).
        std::array<int, 13> zile{};
        const lucru::Rezultat z = lucru::Citeste(
            QStringLiteral("select luna, zilelucratoare from public.zilelucratoare where anul = $1 order by id"), {anul});
        for (const auto& r : z.randuri) {
            const int l = r[0].toInt();
            // The first non-zero value by id wins: rows of 0, 21 and 22 for one month give 21.
            // Month numbers outside 1 to 12 are passed over, which keeps the index inside the
            // array.
            if (l >= 1 && l <= 12 && zile[size_t(l)] == 0)
                zile[size_t(l)] = r[1].toInt();
        }
        // The county and locality catalogues are not in this list; their rows stay and are looked
        // up by name below. The section and insurer rows are emptied here, so one of each is added
        // next for the employees to point at.
        GolesteTabele(lucru::Db(), lucru::Schema(),
                      {"personal", "salarizare", "persoaneretineri", "persoanesporuri", "coasigurati", "bazacalcul",
                       "studii", "sectii", "casesanatate"});
        const int idSectie = lucru::Scalar(QStringLiteral("insert into %1 (denumire) values ('SALARIATI') returning id")
                                               .arg(lucru::Tabel(QStringLiteral("sectii"))))
                                 ->toInt();
        const int idCasa = lucru::Scalar(QStringLiteral("insert into %1 (denumire) values ('casa sanatate') returning id")
                                             .arg(lucru::Tabel(QStringLiteral("casesanatate"))))
                               ->toInt();
        // Only the fifteen parameters differ between employees; all other columns get the same
        // constants. The values passed in the loop must keep this column order.
        const QString insertPersonal =
            QStringLiteral("insert into %1 (idsectie, idcasaasigurari, nume, prenume, marca, cnp, dataangajarii, "
                           "dataplecarii, arefunctiedebaza, strada, nr, bloc, scara, etaj, ap, orepezi, orenormale, "
                           "grupamunca, tipcadru, nrcopii, tasca, platestesomaj, platestecas, platestecass, "
                           "platesteimpozit, sedepuneff, plateste_cci, plateste_garantare, plateste_fambp, pensionar, "
                           "efunctionarpublic, tarifarlamedie, inacord, starecivila, handicapat, permisa, permisb, "
                           "permisc, permisd, permise, engleza, franceza, germana, italiana, rusa, "
                           "angajatperioadadeterminata, angajatextern, bonus_dublu, norma_inegala) values ($1, $2, $3, "
                           "$4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, 8, 8, 3, 0, 0, 1, true, true, true, "
                           "true, true, true, true, true, false, false, false, false, false, false, false, false, false, "
                           "false, false, false, false, false, false, false, false, false, false, false) returning id")
                .arg(lucru::Tabel(QStringLiteral("personal")));
        // The gross amount, $4, fills both tarifar and venitnet. A month with gross 1000 and
        // deduction 250 is written as 1000, 1000, 250 and a venitdebaza of 750.
        const QString insertSalarizare =
            QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, venitnet, deducere, venitdebaza, impozit) values "
                           "($1, $2, $3, $4, $4, $5, $6, $7)")
                .arg(lucru::Tabel(QStringLiteral("salarizare")));
        // Five fixed columns and five for each month up to the open one: open month 3 gives 20
        // columns and the marks $1 to $20. The list named baza below must be filled in exactly
        // this order.
        QStringList coloaneBaza{"idpers", "bazaco2", "zco2", "bazaco3", "zco3"};
        for (int k = 1; k <= lunaCurenta; ++k)
            coloaneBaza << Indexat("bazacm", k) << Indexat("zl", k) << Indexat("zc", k) << Indexat("luna", k)
                        << Indexat("anul", k);
        QStringList semne;
        for (int i = 1; i <= coloaneBaza.size(); ++i)
            semne << QStringLiteral("$%1").arg(i);
        const QString insertBaza = QStringLiteral("insert into %1 (%2) values (%3)")
                                       .arg(lucru::Tabel(QStringLiteral("bazacalcul")), coloaneBaza.join(u','), semne.join(u','));
        const QString insertCoasigurat =
            QStringLiteral("insert into %1 (idpers, nume, cnp, seraporteazalacass, esteinintretinere) values ($1, "
                           "'Coasigurat', $2, false, true)")
                .arg(lucru::Tabel(QStringLiteral("coasigurati")));
        // Numbers the accepted records from 1 without gaps, since skipped kinds never reach the
        // vector.
        int marca = 0;
        for (const Inregistrare& r : inregistrari) {
            ++marca;
            const NumeFF n = ImparteDenumire(r.denumire);
            const std::array<QString, 8> a = ImparteAdresa(r.adresa);
            // The county comes first because a new locality row needs its id; with no county that
            // id is a null value. Both names are trimmed, as ImparteAdresa leaves the blank after
            // a four-letter marker.
            const QVariant idJudet = GasesteSauAdauga(QStringLiteral("judete"), a[0].trimmed(), QStringLiteral("idtara"), 1);
            GasesteSauAdauga(QStringLiteral("localitati"), a[1].trimmed(), QStringLiteral("idjudet"), idJudet);
            auto data = [](const std::optional<QDate>& d) { return d ? QVariant(d->toString(Qt::ISODate)) : QVariant(); };
            const int idpers = lucru::Scalar(insertPersonal, {idSectie, idCasa, n.nume, n.prenume, QString::number(marca),
                                                              r.cod, data(r.angajare), data(r.plecare), r.functieDeBaza,
                                                              a[2], a[3], a[4], a[5], a[6], a[7]})
                                   ->toInt();
            // All twelve months get a row, also those whose amounts are 0 and those after the open
            // month.
            for (int i = 1; i <= 12; ++i)
                lucru::Executa(insertSalarizare, {idpers, i, anul, r.brut[size_t(i)], r.deducere[size_t(i)],
                                                  r.brut[size_t(i)] - r.deducere[size_t(i)], r.impozit[size_t(i)]});
            // The holiday bases of the two months before the open one; a
            // month before January stays empty.
            auto luna = [&](int m, const std::array<qint64, 13>& v) { return m >= 1 ? QVariant(v[size_t(m)]) : QVariant(0); };
            // With open month 2 the first base takes January and the second asks for month 0,
            // which gives 0 for amount and days; without the test the index would fall below
            // January's slot.
            auto zileLuna = [&](int m) { return m >= 1 ? zile[size_t(m)] : 0; };
            QVariantList baza{idpers, luna(lunaCurenta - 1, r.brut), zileLuna(lunaCurenta - 1), luna(lunaCurenta - 2, r.brut),
                              zileLuna(lunaCurenta - 2)};
            // The most recent month in slot 1.
            for (int k = 1; k <= lunaCurenta; ++k) {
                // With open month 3, slots 1, 2 and 3 receive months 3, 2 and 1. The open month
                // must lie in 1 to 12, as it indexes the 13-slot arrays.
                const int m = lunaCurenta - k + 1;
                baza << r.brut[size_t(m)] << zile[size_t(m)] << zile[size_t(m)] << m << anul;
            }
            lucru::Executa(insertBaza, baza);
            for (const QString& cnp : r.coasigurati)
                lucru::Executa(insertCoasigurat, {idpers, cnp});
            lucru::ProceseazaMesaje();
        }
        // Reached only when every insert has gone through; an exception jumps past it to the
        // handler.
        tranzactie.Commit();
    }
    catch (const std::exception& e) {
        lucru::AnuntaNereusita(e);
        return;
    }
    ShowMessage(QStringLiteral("Preluare terminata: %1 salariati.").arg(inregistrari.size()));
    lucru::TerminaProgramul();
}

}  // namespace takeover
