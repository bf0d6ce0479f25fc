/*
 * Checks a folder of .sat and .sta record files from one of two DOS payroll programs, then
 * replaces one company's data in a PostgreSQL schema with what they hold. Verifica must succeed
 * first: it opens the files, reads the month and has Planifica join the records into a plan of
 * people by section. Scrie then runs the steps of Scriere in one transaction, reading the same
 * open files through that plan. Fields are read at fixed byte offsets, and those that differ
 * between the programs come partly from an Aranjament, partly from tests of Melsin(). Later steps
 * rely on what earlier ones leave behind: house and bonus slots, ids by marca, the CAEN code.
 */
#include "takeover/PreluareDos.h"

#include "platform/db/SqlText.h"
#include "platform/db/ZConnection.h"
#include "rules/FormateBanca.h"
#include "rules/ValoriFisiere.h"
#include "shell/StareFirma.h"
#include "shell/ValoriImplicite.h"
#include "takeover/GolireTabele.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <array>
#include <map>
#include <optional>

namespace takeover {

// The separator u001f keeps the parts apart, so "ab" with "c" and "a" with "bc" give different
// keys. Lowering is done by Qt, and Intretinuti builds both sides of its comparison through here;
// a key made in any other way would not match.
QString CheieAngajat(const QString& nume, const QString& prenume, const QString& cnp)
{
    return nume.toLower() + u'\x1f' + prenume.toLower() + u'\x1f' + cnp.toLower();
}

// The text begins with a line break because it is appended to the end of an error message.
QString MesajNimicPreluat() { return QStringLiteral("\nNu s-a preluat nimic."); }

// Throws when the length is not a multiple of `marime`, which must not be 0. An empty file passes,
// since 0 divides evenly; Verifica deals separately with a company left without employees.
void CereInregistrariIntregi(const DosRecordFile& f, int marime)
{
    if (f.Lungime() % marime != 0)
        throw EroarePreluare(QStringLiteral("Fisierul %1 are %2 octeti, nu un numar intreg de inregistrari de %3 "
                                            "octeti: este taiat sau nu este al programului ales !")
                                 .arg(f.Cale())
                                 .arg(f.Lungime())
                                 .arg(marime) +
                             MesajNimicPreluat());
}

namespace {

// Filled once from the function above, so the messages built here and those built by callers of
// MesajNimicPreluat end alike.
const QString kNimic = MesajNimicPreluat();

// Leading and trailing blanks and control characters off.
QString Taie(const QString& s)
{
    // The text kept is the half-open range a..b. For a text of blanks alone the first loop brings
    // a up to b, the second does not run, and the result is empty.
    int a = 0, b = int(s.size());
    while (a < b && s[a].unicode() <= 0x20)
        ++a;
    while (b > a && s[b - 1].unicode() <= 0x20)
        --b;
    return s.mid(a, b - a);
}

// On a text that is no number toInt gives 0, and that 0 is stored in *v too. Callers that look for
// a zero must therefore test the returned flag first, or "ab" would pass for 0.
bool EsteIntreg(const QString& s, int* v = nullptr)
{
    bool ok = false;
    const int x = s.toInt(&ok);
    if (v)
        *v = x;
    return ok;
}

}  // namespace

// A text that is not exactly ten characters long, or whose last four are a year of 0, counts as no
// date and gives a default DataDos. "12.05.0000" stops here and is not reported as impossible; the
// rest is judged by DataDinText.
DataDos DataPersonalKelbo(const QString& text)
{
    if (text.size() != 10)
        return {};
    int an = 0;
    if (EsteIntreg(text.mid(6, 4), &an) && an == 0)
        return {};
    return DataDinText(text);
}

// Here an unset date is known by its day: "00.00.0000" has 00 in the first two places and gives a
// default DataDos. The length is measured after trimming, but DataDinText gets the text as it
// came.
DataDos DataPersonalMelsin(const QString& text)
{
    const QString t = Taie(text);
    if (t.size() != 10)
        return {};
    int zi = 0;
    if (EsteIntreg(t.left(2), &zi) && zi == 0)
        return {};
    return DataDinText(text);
}

// Only the trimmed length is tested. A ten-character text of zeros goes on to DataDinText, unlike
// in the two functions for employees, which stop it themselves.
DataDos DataConventie(const QString& text)
{
    if (Taie(text).size() != 10)
        return {};
    return DataDinText(text);
}

// Only a blank text counts as no date. A text of any other length reaches DataDinText, so a short
// or damaged date can come back as Imposibila and be noted by Intretinuti.
DataDos DataIntretinere(const QString& text)
{
    if (Taie(text).isEmpty())
        return {};
    return DataDinText(text);
}

// Codes count from 1, so code 4 reads banci[3]. A code outside 1..12 gives a default BancaDos,
// whose empty name ConturiSiSporuri takes as an unknown bank.
BancaDos BancaDupaCod(int cod)
{
    // Melsin's banks by their code, each with the format (as the bank
    // catalogue lists it) whose file its cards are paid by.
    struct Banca {
        const char* denumire;
        const char* format;
    };
    // The place in the table is the code, so rows may not be reordered or removed, and a new bank
    // can only go at the end. The array size has to grow with it, because the upper bound of the
    // test below is banci.size().
    static const std::array<Banca, 12> banci{{{"Bancpost", "BancPost"},
                                              {"Banca Tiriac", "Tiriac"},
                                              {"Raiffeisen", "Raiffeisen"},
                                              {"B.C.R.", "BCR"},
                                              {"B.R.D.", "BRD"},
                                              {"Banca Transilvania", "Transilvania"},
                                              {"Romexterra", "Romexterra"},
                                              {"C.E.C.", "CEC"},
                                              {"I.N.G.", "ING"},
                                              {"Unicredit", "Unicredit"},
                                              {"Banca LEUMI", "Raiffeisen"},
                                              {"AlphaBankI", "Raiffeisen"}}};
    if (cod < 1 || cod > int(banci.size()))
        return {};
    const Banca& b = banci[size_t(cod - 1)];
    // The format is looked up by name in the bank catalogue. A name the catalogue does not hold
    // gives a null pointer, and the bank is then returned with reporting type 0.
    const FormatBanca* format = FormatBancaDupaNume(QLatin1String(b.format));
    return {QLatin1String(b.denumire), format ? format->cod : 0};
}

// Named, not anonymous: the run's writer, a member of PreluareDos, keeps
// the layout and the catalogues.
namespace dos {

// ---- the layouts of the two programs ----

struct Aranjament {
    // The first five numbers are record sizes in bytes. The later ones are offsets inside a
    // record, except numeSectie, a length, and pasLunaFiscala, the step from one fiscal month to
    // the next. The section's name starts at byte 2, so with a length of 30 it ends just before
    // tipSectie at 32.
    int sectie, personal, ff1, xpersona, intretin;
    int numeSectie, tipSectie;
    // personal.sat
    int cheiePers, casa, pensionar, functieBaza, orePeZi, indcs;
    // ff1.sat: everything one byte further in Melsin
    int ff1Baza, cheieFf1, handicap, lunaFiscala, pasLunaFiscala;
    // Offset in xpersona.sat of the key that cheiePers locates in personal.sat and cheieFf1 in
    // ff1.sat. Planifica joins the three files on it.
    int cheieXp;
};

// The values are given by position, so a field added to or moved in Aranjament must be added or
// moved in both rows here. Since all are int, a slip would compile and only show as wrongly read
// data.
const Aranjament kKelbo{33, 573, 856, 600, 466, 30, 32, 314, 305, 375, 208, 425, 565, 0, 379, 832, 384, 28, 31};
const Aranjament kMelsin{77, 640, 907, 916, 470, 34, 36, 436, 366, 406, 549, 86, 600, 1, 380, 885, 381, 32, 37};

// Any value other than Melsin gets the Kelbo layout. The result refers to a constant with static
// lifetime, so Scriere may keep the reference.
const Aranjament& AranjamentPentru(ProgramDos program) { return program == ProgramDos::Melsin ? kMelsin : kKelbo; }

// A catalogue found by name (case ignored, the first row by id) and added
// to when a name is missing.
class Catalog {
public:
    // Reads the whole table once and answers from memory afterwards; rows inserted around this
    // object are not seen by it. `tabel` goes into the SQL as it is, so it must come already
    // quoted with its schema, while the column name is quoted here. A null name reads as an empty
    // text and is kept under the empty key.
    Catalog(TZConnection& db, const QString& tabel, const QString& coloana) : db_(db), tabel_(tabel), coloana_(coloana)
    {
        const TPgResult r = db.ExecuteParams(
            QStringLiteral("select id, %1 from %2 order by id").arg(QuoteIdent(coloana), tabel), {});
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            const QString cheie = QString::fromUtf8(PQgetvalue(r.get(), i, 1)).toLower();
            if (!id_.contains(cheie))
                id_.insert(cheie, QByteArray(PQgetvalue(r.get(), i, 0)).toInt());
        }
    }
    // Looks only in memory and sends nothing to the server. An empty name is a key like the
    // others, so it can be found if the table holds one.
    std::optional<int> Gaseste(const QString& nume) const
    {
        const auto it = id_.constFind(nume.toLower());
        return it == id_.constEnd() ? std::nullopt : std::optional<int>(*it);
    }
    // The row of `nume`, added with `alte` (column, value) when missing.
    int GasesteSauAdauga(const QString& nume, const std::vector<std::pair<QString, QVariant>>& alte = {})
    {
        // `alte` serves only a new row. When the name exists its other columns stay as they are,
        // even where they differ from the values passed.
        if (const auto id = Gaseste(nume))
            return *id;
        return Adauga(nume, alte);
    }
    // A row added whether or not the name is there (the first row of a
    // name stays the one found).
    int Adauga(const QString& nume, const std::vector<std::pair<QString, QVariant>>& alte)
    {
        // The name takes $1 and starts the value list, so after each push v.size() is the number
        // of the placeholder just added: the first pair of `alte` becomes $2. The columns, places
        // and values have to grow together.
        QStringList coloane{QuoteIdent(coloana_)}, locuri{QStringLiteral("$1")};
        QVariantList v{nume};
        for (const auto& [c, x] : alte) {
            coloane << QuoteIdent(c);
            v << x;
            locuri << QStringLiteral("$%1").arg(v.size());
        }
        const int id = Insereaza(coloane, locuri, v);
        if (!id_.contains(nume.toLower()))
            id_.insert(nume.toLower(), id);
        return id;
    }
    // True while no name is known, counting also the names added through this object since it was
    // loaded.
    bool Gol() const { return id_.isEmpty(); }

private:
    // Table and column names stand in the text of the statement and the values travel as
    // parameters. "returning id" gives the one row from which the new id is read.
    int Insereaza(const QStringList& coloane, const QStringList& locuri, const QVariantList& v)
    {
        TPgParams p;
        for (const QVariant& x : v)
            p.push_back(pgtext::FromVariant(x));
        const TPgResult r = db_.ExecuteParams(QStringLiteral("insert into %1 (%2) values (%3) returning id")
                                                  .arg(tabel_, coloane.join(u','), locuri.join(u',')),
                                              p);
        return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
    }

    // Held by reference: the connection must outlive the catalogue. Additions are sent at once,
    // inside whatever transaction the caller has open.
    TZConnection& db_;
    QString tabel_, coloana_;
    // Keyed by the name in lower case. Lookups and additions must lower the name in the same way.
    QHash<QString, int> id_;
};

// Rows gathered for one table and written in few statements.
class Randuri {
public:
    // `dupa` is raw SQL put after the values, such as a "returning" or an "on conflict" clause.
    // Names inside it must already be quoted, unlike the columns, which Scrie quotes.
    Randuri(const QString& tabel, const QStringList& coloane, const QString& dupa = QString())
        : tabel_(tabel), coloane_(coloane), dupa_(dupa)
    {
    }
    // The row must have one value per column, in the order of the column list. Nothing checks this
    // here; a mismatch comes out only when the statement is built or refused.
    void Adauga(const QVariantList& v) { randuri_.push_back(v); }
    size_t Numar() const { return randuri_.size(); }
    // Writes the rows; the results of each statement (for a `dupa` with
    // "returning").
    std::vector<TPgResult> Scrie(TZConnection& db) const
    {
        std::vector<TPgResult> rezultate;
        QStringList coloane;
        for (const QString& c : coloane_)
            coloane << QuoteIdent(c);
        const int n = int(coloane_.size());
        // Keeps a statement under 30000 parameters, as PostgreSQL's protocol numbers them with 16
        // bits and takes at most 65535. The 58 personnel columns give 517 rows, or 29986
        // parameters, in one statement. The column list must not be empty, since its size is the
        // divisor.
        const size_t pe = size_t(std::max(1, 30000 / n));
        // With no rows gathered the loop does not run: nothing is sent and the list of results is
        // empty. Callers need not test for this.
        for (size_t i = 0; i < randuri_.size(); i += pe) {
            const size_t sf = std::min(randuri_.size(), i + pe);
            QStringList valori;
            TPgParams p;
            p.reserve((sf - i) * size_t(n));
            // Placeholder numbers run on through all the rows of a statement, because they come
            // from p.size(). With six columns the second row starts at $7; the next statement
            // starts again at $1 with a new p.
            for (size_t k = i; k < sf; ++k) {
                QStringList locuri;
                for (const QVariant& x : randuri_[k]) {
                    p.push_back(pgtext::FromVariant(x));
                    locuri << QStringLiteral("$%1").arg(p.size());
                }
                valori << u'(' + locuri.join(u',') + u')';
            }
            rezultate.push_back(db.ExecuteParams(QStringLiteral("insert into %1 (%2) values %3 %4")
                                                     .arg(tabel_, coloane.join(u','), valori.join(u','), dupa_),
                                                 p));
        }
        return rezultate;
    }

private:
    QString tabel_;
    QStringList coloane_;
    QString dupa_;
    std::vector<QVariantList> randuri_;
};

// Only a valid date yields a value. Both a missing and an impossible date become an empty
// QVariant, so a caller that wants the impossible one noted must test the state itself.
QVariant DataSauNull(const DataDos& d) { return d.stare == DataDos::Valida ? QVariant(d.data) : QVariant(); }

// Angajat fills its row by position against this list: 58 names here, 58 values there. A column
// added in one place must be added at the same place in the other.
const QStringList kColoanePersonal{
    "idsectie", "nume", "prenume", "functia", "id_functie", "seriabi", "numarulbi", "strada", "nr", "bloc", "scara",
    "etaj", "ap", "sector", "codpostal", "marca", "idcasaasigurari", "pensionar", "platestesomaj", "platestecas",
    "platestecass", "platesteimpozit", "arefunctiedebaza", "orepezi", "orenormale", "tipcadru", "tip_asigurat",
    "dataangajarii", "dataplecarii", "efunctionarpublic", "cnp", "idlocalitate", "nrcopii", "permisa", "permisb",
    "permisc", "permisd", "permise", "engleza", "franceza", "germana", "italiana", "rusa", "starecivila",
    "grupamunca", "handicapat", "indcs", "tarifarlamedie", "inacord", "tasca", "sedepuneff", "plateste_cci",
    "plateste_garantare", "plateste_fambp", "angajatperioadadeterminata", "angajatextern", "bonus_dublu",
    "norma_inegala"};

}  // namespace dos

using namespace dos;

// What one run knows, kept from the check to the writing. Verifica fills it, and Scrie reads it
// through Scriere without opening the files again.
struct PreluareDos::Date {
    ProgramDos program;
    QString dosar;
    // True only for Melsin with the bonuses asked for. It decides whether persspor.sat and
    // sporuri.sat are required, and whether bonus types and person bonuses are written.
    bool sporuri;
    DosRecordFile benef, firma, codcase, banci, cnpa, sectie, personal, ff1, xpersona, intretin, persspor, sporuriSat;
    // Set by Verifica from whether banci.sat and cnpa.sat could be opened. While false, Firma
    // leaves the matching company columns out of its update.
    bool areBanci = false, arePlata = false;
    // The month and year read from the header of benef.sta, 0 until Verifica has run.
    int luna = 0, anul = 0;

    // What the section pass takes: each section's people, in file order
    // (records of personal.sat with their ff1.sat and xpersona.sat).
    struct Persoana {
        // Record numbers counted from 0 in personal.sat, ff1.sat and xpersona.sat. Messages show
        // them plus one.
        int ip, iff, ixp;
    };
    // Indexed by the record number in sectie.sat, with an empty list for a section without people.
    // Verifica and Sectii walk it by that same index.
    std::vector<std::vector<Persoana>> plan;
    // People planned, not yet written: Planifica sets these counts, while the summary of a run
    // keeps its own.
    int angajati = 0, conventii = 0;
    // The employees of personal.sat left out, each with why; the ones met
    // twice (their section code in two records of sectie.sat), taken once.
    QStringList nepreluati, dubluri;

    bool Melsin() const { return program == ProgramDos::Melsin; }
    void Planifica();

    struct Scriere;
};

// Goes through the sections and, for each, through the whole of personal.sat, joining on the
// 16-bit section code at the start of both records. A person found is tied to ff1.sat and
// xpersona.sat by key and put in the plan, or listed with the reason he is left out. It writes
// nothing and needs the four files open with their sizes checked.
void PreluareDos::Date::Planifica()
{
    const Aranjament& A = AranjamentPentru(program);
    // The plan, lists and counts start afresh, so a second Verifica does not add to the results of
    // the first.
    plan.assign(size_t(sectie.Inregistrari(A.sectie)), {});
    nepreluati.clear();
    dubluri.clear();
    angajati = conventii = 0;
    // Ordered by record number, so the reasons come out in file order. Entries go in with emplace,
    // which keeps the first reason when a record is met again.
    std::map<int, QString> lipsa;  // personal.sat record -> why it is left out
    QHash<QString, int> marci;     // marca -> the record taken with it
    // Records of personal.sat already in the plan, employees and agreements alike.
    QSet<int> luate;
    const int persoane = personal.Inregistrari(A.personal);
    for (int is = 0; is < int(plan.size()); ++is) {
        const QByteArray rs = sectie.Inregistrare(A.sectie, is);
        // Kind 7 marks an agreement section in Melsin alone; in the other program the same value
        // is an ordinary section. Sectii and Verifica repeat this test and must change along with
        // it.
        const bool conventie = Melsin() && OctetSemn(rs, A.tipSectie) == 7;
        for (int ip = 0; ip < persoane; ++ip) {
            const QByteArray p = personal.Inregistrare(A.personal, ip);
            if (Int16(p, 0) != Int16(rs, 0))
                continue;
            const QString marca = QString::number(Int32(p, 2));
            auto nepreluat = [&](const QString& motiv) {
                lipsa.emplace(ip, QStringLiteral("Marca %1 (inregistrarea %2 din personal.sat): %3.")
                                      .arg(marca)
                                      .arg(ip + 1)
                                      .arg(motiv));
            };
            // One key joins the three files, at an offset of its own in each.
            const int32_t cheie = Int32(p, A.cheiePers);
            const auto iff = ff1.Cauta(A.ff1, A.cheieFf1, cheie);
            const auto ixp = xpersona.Cauta(A.xpersona, A.cheieXp, cheie);
            // Both records are needed, since names come from ff1.sat and later figures from
            // xpersona.sat. When both are missing the message names ff1.sat only. The test stands
            // before the one for a repeated record, so such a person is listed as left out and not
            // as a duplicate.
            if (!iff || !ixp) {
                nepreluat(QStringLiteral("%1 nu are nicio inregistrare cu cheia %2")
                              .arg(!iff ? QStringLiteral("ff1.sat") : QStringLiteral("xpersona.sat"))
                              .arg(cheie));
                continue;
            }
            // A section code written twice brings its people twice: once is taken.
            if (luate.contains(ip)) {
                dubluri << QStringLiteral("Marca %1 (inregistrarea %2 din personal.sat) apare a doua oara; a fost "
                                          "preluata o singura data.")
                               .arg(marca)
                               .arg(ip + 1);
                continue;
            }
            if (!conventie) {
                // The marca must be unique among employees because idDupaMarca later finds their
                // database ids by it; two alike would share one id and mix their pay rows. The
                // first record in section order wins. Agreements are not tested, as they are not
                // looked up by marca.
                if (const auto m = marci.constFind(marca); m != marci.constEnd()) {
                    nepreluat(QStringLiteral("marca apare a doua oara (prima data la inregistrarea %1)").arg(*m + 1));
                    continue;
                }
                marci.insert(marca, ip);
                ++angajati;
            } else {
                ++conventii;
            }
            // Marked only after all the tests have passed. A second section with the same code
            // then finds the record here and takes the duplicate branch above.
            luate.insert(ip);
            plan[size_t(is)].push_back({ip, *iff, *ixp});
        }
    }
    // What remains are records whose section code matched nothing in the loops above, so no reason
    // has been recorded for them yet.
    for (int ip = 0; ip < persoane; ++ip)
        if (!luate.contains(ip) && !lipsa.count(ip)) {
            const QByteArray p = personal.Inregistrare(A.personal, ip);
            lipsa.emplace(ip, QStringLiteral("Marca %1 (inregistrarea %2 din personal.sat): sectia cu codul %3 nu este "
                                             "in sectie.sat.")
                                  .arg(Int32(p, 2))
                                  .arg(ip + 1)
                                  .arg(Int16(p, 0)));
        }
    for (const auto& [ip, motiv] : lipsa)
        nepreluati << motiv;
}

// Asking for bonuses has an effect only with Melsin. No file is opened here; that waits for
// Verifica.
PreluareDos::PreluareDos(ProgramDos program, const QString& dosar, bool sporuri) : d_(std::make_unique<Date>())
{
    d_->program = program;
    d_->dosar = dosar;
    d_->sporuri = program == ProgramDos::Melsin && sporuri;
}

// Defined here, where Date is a complete type, because the unique_ptr has to be able to destroy
// it.
PreluareDos::~PreluareDos() = default;

// Both are 0 until Verifica has read the header.
int PreluareDos::Luna() const { return d_->luna; }
int PreluareDos::Anul() const { return d_->anul; }
// The total for a progress display. The callback of Scrie can end below it, because an agreement
// the database refuses is not counted as done.
int PreluareDos::Persoane() const { return d_->angajati + d_->conventii; }
// Refers to the list inside this object: valid while the object lives, and rewritten by the next
// Verifica.
const QStringList& PreluareDos::Nepreluati() const { return d_->nepreluati; }

// Opens and measures the files, reads the month, plans the people and checks their insurance
// houses, throwing EroarePreluare at the first fault that would stop the run. The database is not
// touched. The result holds the messages for the optional files that could not be opened.
QStringList PreluareDos::Verifica()
{
    Date& d = *d_;
    const Aranjament& a = AranjamentPentru(d.program);
    // A size of 0 switches that test off: record files give `marime`, and files read as a single
    // block give `minim`.
    struct Fisier {
        DosRecordFile* f;
        const char* nume;
        int marime;   // whole records of this size
        int minim;    // or at least this many bytes
    };
    std::vector<Fisier> fisiere;
    // The order of the entries decides which file is complained of first. The bonus files join the
    // list only when bonuses are taken, so a folder without them is accepted otherwise.
    if (!d.Melsin())
        fisiere = {{&d.benef, "benef.sta", 0, 765},       {&d.sectie, "sectie.sat", a.sectie, 0},
                   {&d.personal, "personal.sat", a.personal, 0}, {&d.ff1, "ff1.sat", a.ff1, 0},
                   {&d.xpersona, "xpersona.sat", a.xpersona, 0}, {&d.intretin, "intretin.sat", a.intretin, 0},
                   {&d.codcase, "codcase.sat", 267, 0}};
    else {
        fisiere = {{&d.sectie, "sectie.sat", a.sectie, 0},       {&d.personal, "personal.sat", a.personal, 0},
                   {&d.ff1, "ff1.sat", a.ff1, 0},                {&d.xpersona, "xpersona.sat", a.xpersona, 0},
                   {&d.intretin, "intretin.sat", a.intretin, 0}};
        if (d.sporuri)
            fisiere.push_back({&d.persspor, "persspor.sat", 337, 0});
        fisiere.push_back({&d.benef, "benef.sta", 0, 176});
        fisiere.push_back({&d.codcase, "codcase.sat", 267, 0});
        if (d.sporuri)
            fisiere.push_back({&d.sporuriSat, "sporuri.sat", 40, 0});
        fisiere.push_back({&d.firma, "firma.sat", 0, 350});
    }
    for (const Fisier& f : fisiere) {
        if (!f.f->Deschide(d.dosar, QString::fromLatin1(f.nume)))
            throw EroarePreluare(f.f->Mesaj());
        if (f.marime > 0)
            CereInregistrariIntregi(*f.f, f.marime);
        // The fields of these files are read at fixed offsets, so the minimum must cover the
        // furthest one used. In Melsin benef.sta serves only for the date, whose last word starts
        // at 174 and ends at 176, the minimum asked.
        if (f.minim > 0 && f.f->Lungime() < f.minim)
            throw EroarePreluare(QStringLiteral("Fisierul %1 are %2 octeti, mai putin decat cei %3 ai inregistrarii "
                                                "firmei: este taiat !")
                                     .arg(f.f->Cale())
                                     .arg(f.f->Lungime())
                                     .arg(f.minim) +
                                 kNimic);
    }
    // Taking the whole length as the record size turns the file into a single record number 0.
    // Firma reads benef.sta, banci.sat and cnpa.sat in the same way.
    const QByteArray antet = d.benef.Inregistrare(int(d.benef.Lungime()), 0);
    d.anul = Int16(antet, 170);
    d.luna = Int16(antet, 174);
    // The month is used later as a loop bound and in offsets such as 414 + 4 * M, so a value
    // outside 1..12 must not get past this point.
    if (d.luna < 1 || d.luna > 12)
        throw EroarePreluare(QStringLiteral("Luna din %1 este %2, nu o luna de la 1 la 12 !").arg(d.benef.Cale()).arg(d.luna) +
                             kNimic);
    if (d.anul < 1980 || d.anul > 2100)
        throw EroarePreluare(
            QStringLiteral("Anul din %1 este %2, nu un an de la 1980 la 2100 !").arg(d.benef.Cale()).arg(d.anul) + kNimic);
    QStringList optionale;
    // A missing banci.sat is only reported, but one that is present with a wrong length stops the
    // run.
    d.areBanci = d.banci.Deschide(d.dosar, QStringLiteral("banci.sat"));
    if (!d.areBanci)
        optionale << d.banci.Mesaj();
    // The banks come in groups of 70 bytes (one to three); the payday file
    // holds its two words by byte 14. A file that stops short of them is cut;
    // one of more banks than the company keeps would lose the others.
    else if (d.banci.Lungime() == 0 || d.banci.Lungime() % 70 != 0)
        throw EroarePreluare(QStringLiteral("Fisierul %1 are %2 octeti, nu unul, doua sau trei conturi bancare "
                                            "intregi de cate 70 de octeti: este taiat !")
                                 .arg(d.banci.Cale())
                                 .arg(d.banci.Lungime()) +
                             kNimic);
    else if (d.banci.Lungime() > 3 * 70)
        throw EroarePreluare(QStringLiteral("Fisierul %1 are %2 conturi bancare, iar firma tine doar trei: "
                                            "celelalte s-ar pierde !")
                                 .arg(d.banci.Cale())
                                 .arg(d.banci.Lungime() / 70) +
                             kNimic);
    d.arePlata = d.cnpa.Deschide(d.dosar, QStringLiteral("cnpa.sat"));
    if (!d.arePlata)
        optionale << d.cnpa.Mesaj();
    else if (d.cnpa.Lungime() < 14)
        throw EroarePreluare(QStringLiteral("Fisierul %1 are %2 octeti, mai putin decat cei 14 in care tine ziua de "
                                            "plata si luna ei: este taiat !")
                                 .arg(d.cnpa.Cale())
                                 .arg(d.cnpa.Lungime()) +
                             kNimic);

    // Runs only now because it needs all the record files open and proved to hold whole records.
    d.Planifica();
    // Agreements alone are not enough to go on. The message gives the nearest cause: no people, no
    // sections, or else the reasons collected person by person.
    if (d.angajati == 0) {
        const QString motiv =
            d.personal.Inregistrari(a.personal) == 0 ? QStringLiteral("%1 nu are nicio inregistrare.").arg(d.personal.Cale())
            : d.sectie.Inregistrari(a.sectie) == 0   ? QStringLiteral("%1 nu are nicio sectie.").arg(d.sectie.Cale())
                                                     : d.nepreluati.join(u'\n');
        throw EroarePreluare(QStringLiteral("Preluarea ar lasa firma fara niciun salariat:\n") + motiv + kNimic);
    }
    // Each employee's insurance house is a record of codcase.sat (the first
    // for a place outside 0..18, as the personnel step reads it): one
    // beyond its end means the file is cut.
    // An agreement person (a Melsin section of kind 7) is taken without a
    // house: his byte is not read.
    const int case_ = d.codcase.Inregistrari(267);
    // Checked against the plan and not the whole file, so the house of a person left out cannot
    // stop the run.
    for (size_t is = 0; is < d.plan.size(); ++is) {
        if (d.Melsin() && OctetSemn(d.sectie.Inregistrare(a.sectie, int(is)), a.tipSectie) == 7)
            continue;
        for (const Date::Persoana& pr : d.plan[is]) {
            const QByteArray p = d.personal.Inregistrare(a.personal, pr.ip);
            int pozitie = OctetSemn(p, a.casa);
            // The same fallback stands in Angajat. The two must agree, or the place checked here
            // would not be the one used there.
            if (pozitie < 0 || pozitie > 18)
                pozitie = 0;
            // With 10 records the places 0..9 are good and place 10 is refused, shown as the 11th.
            // Without this test the slot would simply be empty and Angajat would give the person
            // house 1 without a word.
            if (pozitie >= case_)
                throw EroarePreluare(QStringLiteral("Marca %1 (inregistrarea %2 din personal.sat) are casa de asigurari "
                                                    "de pe locul %3 din %4, care are doar %5 inregistrari: fisierul "
                                                    "este taiat !")
                                         .arg(Int32(p, 2))
                                         .arg(pr.ip + 1)
                                         .arg(pozitie + 1)
                                         .arg(d.codcase.Cale())
                                         .arg(case_) +
                                     kNimic);
        }
    }
    return optionale;
}

// One run's writing, step by step in the order the run takes them. What
// the steps share (the houses' slots, the bonus slots, the employees
// taken) is kept here; each step names in `loc` what it writes, so that a
// refusal of the database names the file and record.
struct PreluareDos::Date::Scriere {
    // Members are initialised in the order they are declared, whatever the order written here:
    // `implicite` uses M and Y, so it must stay declared after them. The connection, the data and
    // the callback are kept by reference and must outlive this object.
    Scriere(Date& date, TZConnection& conexiune, const QString& schemaFirmei, int firma,
            const std::function<void(int)>& progresul)
        : d(date)
        , a(AranjamentPentru(date.program))
        , db(conexiune)
        , schema(schemaFirmei)
        , idFirma(firma)
        , progres(progresul)
        , s(QuoteIdent(schemaFirmei) + u'.')
        , M(date.luna)
        , Y(date.anul)
        // The month's default parameters are read in full before anything
        // changes.
        , implicite(ValoriImpliciteLuna(M, Y))
    {
        // The employees left out were named before the run (Nepreluati).
        sumar.observatii = d.nepreluati + d.dubluri;
        sumar.luna = M;
        sumar.anul = Y;
    }

    // The company for this run alone, before anything is deleted.
    void OcupaFirma();
    void Goleste();
    // The company's row: the company file, the banks, the payday.
    void Firma();
    void CaseDeSanatate();
    // Melsin: the bonus types and their slots; the default county and
    // locality.
    void TipuriDeSporuri();
    void LocuriImplicite();
    // The section pass: each section, then its people in file order.
    void Sectii();
    int Sectie(const QByteArray& rs);
    void Conventie(const QByteArray& p, const QByteArray& ff);
    void Angajat(Randuri& personal, int idsectie, const QByteArray& p, const QByteArray& ff, const QByteArray& xp);
    // Each employee's month rows and leave bases; Melsin's card accounts
    // and person bonuses.
    void PlataLunara();
    void ConturiSiSporuri();
    // The dependants, each tied to his employee by name and code.
    void Intretinuti();
    // The month's parameters: its row, the defaults, the activity code.
    void ParametriiLunii();
    // Empty numbers become 0, and the people's empty switches false.
    void ValoriNule();

    // Sends one statement with its values bound in order, the first as $1. An empty QVariant
    // stands for a null.
    TPgResult exec(const QString& sql, const QVariantList& v)
    {
        TPgParams p;
        for (const QVariant& x : v)
            p.push_back(pgtext::FromVariant(x));
        return db.ExecuteParams(sql, p);
    }
    // Reads a number from the first row, for statements that are sure to return one. A null or a
    // text that is no integer reads as 0.
    static int unu(const TPgResult& r, int col = 0) { return QByteArray(PQgetvalue(r.get(), 0, col)).toInt(); }
    // The table name is added unquoted behind the quoted schema, so only plain literal names
    // belong here.
    QString t(const char* tabel) const { return s + QLatin1String(tabel); }
    // A county and locality by the program's rules; the locality's id or
    // none.
    QVariant IdLocalitateDin(const QString& judet, const QString& localitate, bool cautaScurte);
    // The trim takes off the blank left over when either part of the name is missing.
    static QString NumeLista(const QString& nume, const QString& prenume) { return Taie(nume + u' ' + prenume); }
    // What the declarations will refuse is named now, each person by name
    // and marca: a code that is not one (DOS keeps 0 for none), one code
    // under two names, a name of blanks. The person is taken as the file
    // has him.
    void DeVerificat(const QString& nume, const QString& prenume, const QString& cine, const QString& cnp, bool angajat);
    static QString CineEste(const QString& nume, const QString& prenume, const QString& unde);

    Date& d;
    const Aranjament& a;
    TZConnection& db;
    const QString schema;
    const int idFirma;
    // A reference to the caller's function, which may be empty; it is tested before each call.
    const std::function<void(int)>& progres;
    const QString s;  // the schema, quoted, and its point
    const int M, Y;
    const std::vector<ValoareImplicita> implicite;
    // Starts with the people left out by the check; the steps add their counts and notes, and
    // Scrie returns it after the commit.
    SumarPreluare sumar;
    // Where the database refused a row: the file and record named.
    QString loc;

    // The month the company stood at when the run began (its parameters
    // decide whether new sections get their note lines).
    int lunaVeche = 0, anVechi = 0;
    // The catalogues as they stand after the wipe.
    std::optional<Catalog> functii, judete, localitati, banci, caseSanatate;
    // Set by Firma and used at the end by ParametriiLunii to find the accident-fund rate.
    QString caen;
    // The health-insurance houses: 19 slots at most.
    std::array<QString, 19> tabelCase;
    // Melsin's bonus types by slot (-1: none).
    std::array<int, 20> sloturi;
    // The employees taken, in file order, and their ids by marca.
    struct Persoana {
        // The records are kept as read, so the month rows, accounts and bonuses need no second
        // search in the files. Agreements are not among these people.
        QString marca;
        QByteArray pers, ff1, xp;
    };
    std::vector<Persoana> persoane;
    // Filled at the end of Sectii from the ids the database returns. Before that, value() would
    // give 0 for any marca.
    QHash<QString, int> idDupaMarca;
    // The codes met so far among employees; DeVerificat uses it to notice one code under two
    // names.
    PersoaneDupaCnp coduri;
    // People done so far, employees and agreements together, as passed to the callback.
    int facute = 0;
};

// Must run before Goleste. A busy company is turned into EroarePreluare, so that Scrie passes the
// message on as it stands.
void PreluareDos::Date::Scriere::OcupaFirma()
{
    try {
        IncepeSchimbareaFirmei(db, schema, 5000);
    } catch (const EFirmaOcupata& e) {
        throw EroarePreluare(e.Message + kNimic);
    }
    // The old month is read now because Firma moves the company to the new one, and Sectii still
    // needs the parameters of the month before.
    const TPgResult firma = exec(QStringLiteral("select luna, anul from scheme_salarii where id = $1"), {idFirma});
    if (PQntuples(firma.get()) != 1)
        throw EroarePreluare(QStringLiteral("Firma curenta nu mai exista !"));
    lunaVeche = unu(firma, 0);
    anVechi = unu(firma, 1);
}

void PreluareDos::Date::Scriere::Goleste()
{
    // `loc` is set before the work it describes: when a statement fails, Scrie puts its current
    // text in the message. A step that forgets it would be reported under the name of the one
    // before.
    loc = QStringLiteral("stergerea datelor firmei");
    // With Melsin the bonus types and localities are emptied too, whether or not the bonuses were
    // asked for; LocuriImplicite then finds the locality catalogue empty and gives it a first row.
    QStringList sterse{"personal", "salarizare", "persoaneretineri", "persoanesporuri", "coasigurati",
                       "bazacalcul", "studii", "sectii", "casesanatate"};
    if (d.Melsin())
        sterse << QStringLiteral("sporuri") << QStringLiteral("localitati");
    GolesteTabele(db, schema, sterse);

    // The catalogues are loaded only after the wipe. Loaded earlier they would hand out ids of
    // rows already deleted.
    functii.emplace(db, t("functii"), QStringLiteral("denumire"));
    judete.emplace(db, t("judete"), QStringLiteral("nume"));
    localitati.emplace(db, t("localitati"), QStringLiteral("nume"));
    banci.emplace(db, t("banci"), QStringLiteral("denumire"));
    caseSanatate.emplace(db, t("casesanatate"), QStringLiteral("abreviere"));
}

// Gathers column and value pairs and writes them in a single update. In one program they come from
// benef.sta, which also holds the month; in the other from firma.sat.
void PreluareDos::Date::Scriere::Firma()
{
    std::vector<std::pair<QString, QVariant>> coloaneFirma;
    auto firmaText = [&](const char* c, const QString& v) { coloaneFirma.push_back({QString::fromLatin1(c), v}); };
    if (!d.Melsin()) {
        loc = d.benef.Cale();
        const QByteArray r = d.benef.Inregistrare(int(d.benef.Lungime()), 0);
        firmaText("numefirma", Text(r, 0, 50));
        firmaText("localitate", Text(r, 402, 35));
        firmaText("judet", Text(r, 437, 35));
        firmaText("cui", Taie(Text(r, 588, 14)));
        firmaText("strada", Text(r, 603, 36));
        firmaText("nr", Text(r, 639, 8));
        firmaText("bloc", Text(r, 647, 9));
        firmaText("scara", Text(r, 656, 4));
        firmaText("apartament", Text(r, 660, 5));
        firmaText("registrucomertului", Text(r, 665, 15));
        firmaText("telefon", Text(r, 680, 15));
        firmaText("etaj", Text(r, 695, 4));
        firmaText("email", Text(r, 719, 40));
        // The four bytes end at 765, the minimum length Verifica asks of this file. A field read
        // further on would need that minimum raised.
        caen = Taie(Text(r, 761, 4));
    } else {
        loc = d.firma.Cale();
        // The text at 280 with a length of 70 ends at 350, the size of the record taken and the
        // least length Verifica accepts.
        const QByteArray r = d.firma.Inregistrare(350, 0);
        firmaText("numefirma", Text(r, 0, 90));
        firmaText("localitate", Text(r, 104, 16));
        firmaText("judet", Text(r, 120, 16));
        firmaText("cui", Taie(Text(r, 90, 14)));
        firmaText("strada", Text(r, 136, 16));
        firmaText("nr", Text(r, 152, 13));
        firmaText("bloc", Text(r, 165, 6));
        firmaText("scara", Text(r, 171, 6));
        // The apartment and the floor are single bytes holding numbers, here written out as text;
        // in the other program they are text fields.
        firmaText("apartament", QString::number(Octet(r, 178)));
        firmaText("registrucomertului", Text(r, 180, 15));
        firmaText("telefon", Text(r, 195, 35));
        firmaText("etaj", QString::number(Octet(r, 177)));
        firmaText("email", Text(r, 230, 50));
        caen = Text(r, 280, 70);
    }
    if (d.areBanci) {
        // A field the file does not reach leaves its column as it was.
        const char* nume[9] = {"b1", "f1", "c1", "b2", "f2", "c2", "b3", "f3", "c3"};
        // A bank takes 17 + 17 + 36 = 70 bytes, so the second starts at 70 and the third at 140.
        // In a file of 140 bytes the first six fields pass the test below and the last three are
        // skipped.
        const int off[9] = {0, 17, 34, 70, 87, 104, 140, 157, 174};
        const int lat[9] = {17, 17, 36, 17, 17, 36, 17, 17, 36};
        const QByteArray r = d.banci.Inregistrare(int(d.banci.Lungime()), 0);
        for (int i = 0; i < 9; ++i)
            if (off[i] < r.size())
                firmaText(nume[i], Text(r, off[i], lat[i]));
    }
    if (d.arePlata) {
        const QByteArray r = d.cnpa.Inregistrare(int(d.cnpa.Lungime()), 0);
        coloaneFirma.push_back({QStringLiteral("ziualichidarii"), Int16(r, 10)});
        // The file holds the number of the month in which pay is given; the column only keeps
        // whether it is the month taken over.
        coloaneFirma.push_back({QStringLiteral("lichidareainluna"), Int16(r, 12) == M});
    }
    // The assignments and values grow together, so v.size() is always the number of the last
    // placeholder. The company id is added last and becomes the one in the where clause.
    QStringList set;
    QVariantList v;
    for (const auto& [c, x] : coloaneFirma) {
        v << x;
        set << QStringLiteral("%1 = $%2").arg(QuoteIdent(c)).arg(v.size());
    }
    v << idFirma;
    if (!set.isEmpty())
        exec(QStringLiteral("update scheme_salarii set %1 where id = $%2").arg(set.join(u',')).arg(v.size()), v);
    // The month through the server's function, which checks the right.
    exec(QStringLiteral("select public.luna_firma($1, $2, $3)"), {idFirma, M, Y});
}

void PreluareDos::Date::Scriere::CaseDeSanatate()
{
    // Place i of the array is record i of the file, empty ones included, because employees refer
    // to their house by that place. Records from the 20th on are not read.
    for (int i = 0; i < 19 && i < d.codcase.Inregistrari(267); ++i) {
        loc = QStringLiteral("%1, inregistrarea %2").arg(d.codcase.Cale()).arg(i + 1);
        const QByteArray r = d.codcase.Inregistrare(267, i);
        tabelCase[size_t(i)] = Text(r, 0, 3);
        if (tabelCase[size_t(i)].isEmpty())
            continue;
        // A row is added even when the abbreviation has appeared before; a search by abbreviation
        // then gives the first of them. The first record of the file is the one marked as `sediu`.
        caseSanatate->Adauga(
            tabelCase[size_t(i)],
            {{"denumire", Text(r, 3, 30)},      {"oras", Text(r, 33, 30)},     {"strada", Text(r, 63, 50)},
             {"nr", Text(r, 113, 10)},           {"judet", Text(r, 123, 10)},   {"telefon", Text(r, 133, 11)},
             {"fax", Text(r, 144, 11)},          {"reprezentant", Text(r, 155, 52)},
             {"executiv", Text(r, 207, 30)},     {"juridic", Text(r, 237, 30)}, {"sediu", i == 0},
             {"casigvirat", true},               {"data_contract", QDateTime::currentDateTime()}});
        ++sumar.caseAsigurari;
    }
}

void PreluareDos::Date::Scriere::TipuriDeSporuri()
{
    // Done before the early return, so the slots hold -1 and not leftover values when no bonuses
    // are taken.
    sloturi.fill(-1);
    if (!d.sporuri)
        return;
    // Inserts a bonus type and gives its id. Only the name and the permanent flag vary; the other
    // switches are fixed in the statement.
    auto sporNou = [&](const QString& nume, bool permanent) {
        return unu(exec(QStringLiteral("insert into %1 (denumire, permanent, intralaco, intralaplora, intralacumul, "
                                       "innouabaza, labaza2009) values ($1, $2, true, false, false, false, false) "
                                       "returning id")
                            .arg(t("sporuri")),
                        {nume, permanent}));
    };
    // `k` counts the slots used and `i` the records read. If record 1 has no usable name, record 2
    // goes into slot 1. ConturiSiSporuri pairs place i of persspor.sat with slot i of this array.
    int k = 0;
    for (int i = 0; i < d.sporuriSat.Inregistrari(40); ++i) {
        loc = QStringLiteral("%1, inregistrarea %2").arg(d.sporuriSat.Cale()).arg(i + 1);
        const QByteArray r = d.sporuriSat.Inregistrare(40, i);
        const QString nume = Text(r, 2, 21);
        if (nume.size() <= 2)
            continue;
        // Slots 18 and 19 are kept for the two fixed types below, so the file may fill only 0..17.
        // A name beyond that is noted and the run goes on.
        if (k >= 18) {
            sumar.observatii << QStringLiteral("Sporul \"%1\" nu a fost preluat: sunt doar 18 locuri pentru "
                                               "sporurile din fisier.")
                                    .arg(nume);
            continue;
        }
        sloturi[size_t(k++)] = sporNou(nume, Indicator(r, 23));
    }
    loc = QStringLiteral("sporurile fixe");
    sloturi[18] = sporNou(QStringLiteral("Sp. conducere"), true);
    sloturi[19] = sporNou(QStringLiteral("Sp. vechime"), false);
}

// Runs after Goleste and before Sectii, so that the catalogues have a row before people's
// addresses are looked up in them.
void PreluareDos::Date::Scriere::LocuriImplicite()
{
    if (!d.Melsin())
        return;
    loc = QStringLiteral("judetul si localitatea implicite");
    std::optional<int> judetImplicit;
    // With an empty catalogue a county is added; otherwise the first by name serves. The id is
    // used only if a locality has to be added below.
    if (judete->Gol())
        judetImplicit = judete->GasesteSauAdauga(QStringLiteral("Dolj"), {{"idtara", 1}});
    else {
        const TPgResult r = exec(QStringLiteral("select id from %1 order by nume, id limit 1").arg(t("judete")), {});
        judetImplicit = unu(r);
    }
    if (localitati->Gol())
        localitati->GasesteSauAdauga(QStringLiteral("Craiova"), {{"idjudet", *judetImplicit}});
}

// Finds or adds the county, then the locality, and gives the locality's id. With Melsin a name of
// at most one character is never added: it is looked up if `cautaScurte` is set, otherwise taken
// as none. With the other program even an empty name is found or added.
QVariant PreluareDos::Date::Scriere::IdLocalitateDin(const QString& judet, const QString& localitate, bool cautaScurte)
{
    std::optional<int> idJudet, idLoc;
    const bool scurt = d.Melsin();
    if (scurt && judet.size() <= 1)
        idJudet = cautaScurte ? judete->Gaseste(judet) : std::nullopt;
    else
        idJudet = judete->GasesteSauAdauga(judet, {{"idtara", 1}});
    // The locality is matched by name alone. The county goes only into a new row, so a locality
    // already listed under another county is used as it is.
    if (scurt && localitate.size() <= 1)
        idLoc = cautaScurte ? localitati->Gaseste(localitate) : std::nullopt;
    else
        idLoc = localitati->GasesteSauAdauga(localitate, {{"idjudet", idJudet ? QVariant(*idJudet) : QVariant()}});
    return idLoc ? QVariant(*idLoc) : QVariant();
}

// Adds notes to the summary and changes nothing else. An employee's code is also remembered in
// `coduri`, to be compared with later ones; an agreement's code is judged on its own.
void PreluareDos::Date::Scriere::DeVerificat(const QString& nume, const QString& prenume, const QString& cine,
                                             const QString& cnp, bool angajat)
{
    QString motiv;
    if (angajat)
        coduri.Cheie(cnp, nume + u' ' + prenume, motiv);
    else
        motiv = MotivCnp(cnp);
    if (!motiv.isEmpty())
        sumar.observatii << QStringLiteral("%1 - campul cnp: %2").arg(cine, motiv);
    for (const auto& [camp, valoare] : {std::pair{"nume", &nume}, {"prenume", &prenume}})
        if (Gol(*valoare))
            sumar.observatii << QStringLiteral("%1 - campul %2: lipseste").arg(cine, QLatin1String(camp));
}

// Gives the name with the place in brackets, or the place alone when the name comes out empty, so
// that a note can still be traced to its person.
QString PreluareDos::Date::Scriere::CineEste(const QString& nume, const QString& prenume, const QString& unde)
{
    const QString n = NumeInMesaj(nume + u' ' + prenume);
    return n.isEmpty() ? unde : QStringLiteral("%1 (%2)").arg(n, unde);
}

// Sections and agreements are inserted as they are met, since the section's id is needed at once.
// Employees are gathered and written after the loop, and their new ids are then kept by marca for
// the later steps.
void PreluareDos::Date::Scriere::Sectii()
{
    // Asked of the old month's parameters, as the new month's row may not exist until
    // ParametriiLunii.
    const bool noteDefalcate = [&] {
        const TPgResult r = exec(QStringLiteral("select count(*) from %1 where luna = $1 and anul = $2 and notedefalcate")
                                     .arg(t("parametri")),
                                 {lunaVeche, anVechi});
        return unu(r) > 0;
    }();
    Randuri personal(t("personal"), kColoanePersonal, QStringLiteral("returning id, marca"));
    for (int is = 0; is < d.sectie.Inregistrari(a.sectie); ++is) {
        loc = QStringLiteral("%1, inregistrarea %2").arg(d.sectie.Cale()).arg(is + 1);
        const QByteArray rs = d.sectie.Inregistrare(a.sectie, is);
        const int idsectie = Sectie(rs);
        // Gives the new section its own note line for each row of `obligatii`, copying the two
        // accounts.
        if (noteDefalcate)
            exec(QStringLiteral("insert into %1 (contd, contc, id_oblig, id_sectie) select contd, contc, id, $1 "
                                "from %2 order by id")
                     .arg(t("note_cont"), t("obligatii")),
                 {idsectie});
        const bool conventii = d.Melsin() && OctetSemn(rs, a.tipSectie) == 7;
        // The people the check planned for this section (Planifica).
        for (const Date::Persoana& pr : d.plan[size_t(is)]) {
            const QByteArray p = d.personal.Inregistrare(a.personal, pr.ip);
            loc = QStringLiteral("%1, inregistrarea %2").arg(d.personal.Cale()).arg(pr.ip + 1);
            const QByteArray ff = d.ff1.Inregistrare(a.ff1, pr.iff);
            const QByteArray xp = d.xpersona.Inregistrare(a.xpersona, pr.ixp);
            if (conventii)
                Conventie(p, ff);
            else
                Angajat(personal, idsectie, p, ff, xp);
        }
    }
    // The employees go in together, so a refusal can no longer be tied to one record and only the
    // file is named.
    loc = d.personal.Cale();
    // Rows are matched to people by the returned marca and not by their order. This depends on
    // Planifica letting each marca through once.
    for (const TPgResult& r : personal.Scrie(db))
        for (int i = 0; i < PQntuples(r.get()); ++i)
            idDupaMarca.insert(QString::fromUtf8(PQgetvalue(r.get(), i, 1)), QByteArray(PQgetvalue(r.get(), i, 0)).toInt());
    sumar.angajati = int(persoane.size());
}

// The section's row; its id.
int PreluareDos::Date::Scriere::Sectie(const QByteArray& rs)
{
    // With Kelbo, kind 4 gives tip 0, kinds 5 and 6 give 2, and 5 also sets impozit10. With Melsin
    // only kind 5 changes anything, giving 0. All other kinds stay at 1, and impozit10 is left
    // null unless set.
    const int tipDos = OctetSemn(rs, a.tipSectie);
    int tip = 1;
    QVariant impozit10;
    if (!d.Melsin()) {
        if (tipDos == 4)
            tip = 0;
        if (tipDos == 5 || tipDos == 6)
            tip = 2;
        if (tipDos == 5)
            impozit10 = true;
    } else if (tipDos == 5)
        tip = 0;
    return unu(exec(
        QStringLiteral("insert into %1 (denumire, tip, impozit10) values ($1, $2, $3) returning id").arg(t("sectii")),
        {Text(rs, 2, a.numeSectie), tip, impozit10}));
}

// A civil agreement: its person and its income of the month.
void PreluareDos::Date::Scriere::Conventie(const QByteArray& p, const QByteArray& ff)
{
    // Only Melsin has agreements, so the base is 1 here. The fixed offsets agree with it: the code
    // at 73 is 72 + 1 and the date at 357 is 356 + 1.
    const int o = a.ff1Baza;
    const QString nume = Text(ff, 0 + o, 36), prenume = Text(ff, 36 + o, 36);
    const QString text = Text(ff, 357, 11);
    const DataDos data = DataConventie(text);
    if (data.stare == DataDos::Imposibila)
        sumar.observatii << QStringLiteral("%1: data angajarii \"%2\" nu este o data; a ramas "
                                           "necompletata.")
                                .arg(NumeLista(nume, prenume), text);
    // In PostgreSQL a failed statement blocks the rest of its transaction. Going back to the
    // savepoint clears that, so one refused agreement is noted and the others still go in.
    exec(QStringLiteral("savepoint conventie"), {});
    std::optional<int> id;
    try {
        // The health switch is reversed: the file's byte 0 means the contribution is paid. The tax
        // rate becomes 16 when the word at 133 is not 0, and 0 otherwise.
        id = unu(exec(QStringLiteral("insert into %1 (nume, prenume, cnp, platestesomaj, platestepensie, "
                                     "platestesanatate, procentimpozit, deducere, tip, dataangajarii) "
                                     "values ($1, $2, $3, $4, $5, $6, $7, 0, 1, $8) returning id")
                          .arg(t("dda")),
                      {nume, prenume, NumarGeneral(Float64(ff, 73)), Indicator(p, 359),
                       Indicator(p, 397), Octet(p, 146) == 0, Int16(p, 133) != 0 ? 16 : 0,
                       DataSauNull(data)}));
        exec(QStringLiteral("release savepoint conventie"), {});
    }
    catch (const EZSQLException& e) {
        exec(QStringLiteral("rollback to savepoint conventie"), {});
        sumar.observatii << QStringLiteral("Eroare la ") + nume + QStringLiteral(": ") +
                                QString::fromUtf8(e.what());
        return;
    }
    // Stands outside the savepoint: a refusal of the income row stops the whole run, unlike one of
    // the person's row. The amount is the word at 58, which for employees goes into `tarifar`.
    exec(QStringLiteral("insert into %1 (idpers, luna, anul, zile, venit) values ($1, $2, $3, 1, $4)")
             .arg(t("sdda")),
         {*id, M, Y, Int32(p, 58)});
    DeVerificat(nume, prenume, CineEste(nume, prenume, QStringLiteral("conventie")),
                NumarGeneral(Float64(ff, 73)), false);
    ++sumar.conventii;
    if (progres)
        progres(++facute);
}

// An employee: his catalogues, his row (written with the others after the
// pass), what the declarations will refuse of him.
void PreluareDos::Date::Scriere::Angajat(Randuri& personal, int idsectie, const QByteArray& p, const QByteArray& ff,
                                        const QByteArray& xp)
{
    // The marca is turned to text exactly as in Planifica, because this text is what later finds
    // the person's id.
    const QString marca = QString::number(Int32(p, 2));
    const int o = a.ff1Baza;
    const QString nume = Text(ff, 0 + o, 36), prenume = Text(ff, 36 + o, 36);
    const QString functie = Text(p, 37, 21);
    // A new function is inserted at once, while the employee's row waits for the end of the pass;
    // the id it refers to therefore exists by then.
    const int idFunctie = functii->GasesteSauAdauga(functie, {{"conducere", false}});
    const QVariant idLocalitate = IdLocalitateDin(Text(ff, 195 + o, 21), Text(ff, 114 + o, 81), true);
    // The house by its position in codcase.sat (0 outside 0..18);
    // 1 when its slot is empty or unknown.
    int pozitie = OctetSemn(p, a.casa);
    // The place was checked against the file by Verifica with this same rule, so here it is always
    // inside the 19 slots.
    if (pozitie < 0 || pozitie > 18)
        pozitie = 0;
    int idCasa = 1;
    if (!tabelCase[size_t(pozitie)].isEmpty())
        if (const auto c = caseSanatate->Gaseste(tabelCase[size_t(pozitie)]))
            idCasa = *c;
    // One value in each list: data[0] for the hiring date and data[1] for the leaving date, each
    // null when missing or impossible.
    QVariantList data[2];
    const char* numeData[2] = {"angajarii", "plecarii"};
    for (int k = 0; k < 2; ++k) {
        const QString text = k == 0 ? Text(ff, 356 + o, 11) : Text(ff, 367 + o, 12);
        const DataDos dd = d.Melsin() ? DataPersonalMelsin(text) : DataPersonalKelbo(text);
        if (dd.stare == DataDos::Imposibila)
            sumar.observatii << QStringLiteral("%1 (marca %2): data %3 \"%4\" nu este o data; a ramas "
                                               "necompletata.")
                                    .arg(NumeLista(nume, prenume), marca,
                                         QString::fromLatin1(numeData[k]), text);
        data[k] << DataSauNull(dd);
    }
    // Melsin keeps the sector as a number in one byte at 356; the other program keeps it as one
    // character at 355.
    const QString sector = d.Melsin() ? QString::number(Octet(ff, 356)) : Text(ff, 355, 1);
    const bool handicap = d.Melsin() ? Indicator(ff, 885) : OctetSemn(ff, 832) > 0;
    // The values follow kColoanePersonal one for one. The constants among them are starting values
    // for columns these records are not read for, such as 8 for `orenormale` and 3 for
    // `grupamunca`.
    personal.Adauga({idsectie,
                     nume,
                     prenume,
                     functie,
                     idFunctie,
                     Text(ff, 80 + o, 4),
                     Text(ff, 84 + o, 30),
                     Text(ff, 216 + o, 81),
                     Text(ff, 297 + o, 9),
                     Text(ff, 306 + o, 33),
                     Text(ff, 339 + o, 6),
                     Text(ff, 345 + o, 6),
                     Text(ff, 351 + o, 4),
                     sector,
                     Text(ff, 385 + o, 27),
                     marca,
                     idCasa,
                     Indicator(p, a.pensionar),
                     true,
                     true,
                     true,
                     true,
                     Indicator(p, a.functieBaza),
                     qint64(Trunchiat(Float32(p, a.orePeZi))),
                     8,
                     0,
                     1,
                     data[0][0],
                     data[1][0],
                     false,
                     NumarGeneral(Float64(ff, 72 + o)),
                     idLocalitate,
                     0,
                     false, false, false, false, false,
                     false, false, false, false, false,
                     false,
                     3,
                     handicap,
                     Octet(p, a.indcs),
                     false,
                     false,
                     1,
                     true,
                     true,
                     true,
                     true,
                     false,
                     false,
                     false,
                     false});
    DeVerificat(nume, prenume, CineEste(nume, prenume, QStringLiteral("marca ") + marca),
                NumarGeneral(Float64(ff, 72 + o)), true);
    // Kept in the order of the gathered rows. The steps that follow go through this list and take
    // the ids from idDupaMarca.
    persoane.push_back({marca, p, ff, xp});
    if (progres)
        progres(++facute);
}

// Builds three sets of rows in one pass over the employees and writes them afterwards: the month
// taken over, the fiscal figures of the earlier months of the year, and the leave bases. It needs
// the ids that Sectii has collected.
void PreluareDos::Date::Scriere::PlataLunara()
{
    QStringList colLuna{"idpers", "luna", "anul", "profesorconsultant", "tarifar", "orelucrate", "orenemotivate",
                        "zileco", "zilecfs", "primabruta", "primaneta", "avans", "oresup1", "oresup2",
                        "cassperantd", "cassperantv"};
    if (d.Melsin())
        colLuna << QStringLiteral("salbrut") << QStringLiteral("suma_cml");
    Randuri luni(t("salarizare"), colLuna);
    QStringList colFiscal{"idpers", "luna", "anul", "profesorconsultant", "tb", "venitnet", "deducere",
                          "venitdebaza", "impozit"};
    if (d.Melsin())
        colFiscal << QStringLiteral("altededuceri");
    QStringList actualizare;
    // The first four columns, three of them the key, are left out of the update, which starts at
    // `tb`. The "on conflict" clause needs a unique constraint on idpers, luna and anul.
    for (const QString& c : colFiscal.mid(4))
        actualizare << QStringLiteral("%1 = excluded.%1").arg(QuoteIdent(c));
    // One row per person and month: an earlier month found is updated.
    Randuri fiscale(t("salarizare"), colFiscal,
                    QStringLiteral("on conflict (idpers, luna, anul) do update set ") + actualizare.join(u','));
    QStringList colBaza{"idpers"};
    // Gives five groups of twelve columns, bazacm1 to zc12, then two groups of three: 67 with
    // idpers. The loops that fill `b` below must keep this order of groups.
    for (const char* c : {"bazacm", "luna", "anul", "zl", "zc"})
        for (int k = 1; k <= 12; ++k)
            colBaza << QStringLiteral("%1%2").arg(QLatin1String(c)).arg(k);
    for (const char* c : {"bazaco", "zco"})
        for (int k = 1; k <= 3; ++k)
            colBaza << QStringLiteral("%1%2").arg(QLatin1String(c)).arg(k);
    Randuri baze(t("bazacalcul"), colBaza);
    for (const Persoana& pr : persoane) {
        const int id = idDupaMarca.value(pr.marca);
        const QByteArray& p = pr.pers;
        const QByteArray& ff = pr.ff1;
        const QByteArray& xp = pr.xp;
        // The values follow colLuna. Some fields differ in width as well as in place:
        // orenemotivate is one byte in Melsin and a 16-bit word in the other program.
        QVariantList l{id, M, Y, false, Int32(p, 58), Int16(p, 141),
                       d.Melsin() ? Octet(p, 147) : int(Int16(p, 147)), Int16(p, 245),
                       d.Melsin() ? OctetSemn(p, 523) : Octet(p, 396), Int32(p, 135), Int32(p, 125), Int32(p, 209),
                       Int16(p, 177), Int16(p, 179)};
        if (d.Melsin())
            l << Int32(xp, 474) << Int32(xp, 478) << Int32(p, 153) << Int32(p, 440);
        else
            l << Int32(p, 549) << Int32(p, 553);
        luni.Adauga(l);
        // Runs through the earlier months of the same year only, so a takeover of January writes
        // none. For March with Kelbo, February is read at 384 + 28 * 2 = 440 and January at 412.
        for (int m = M - 1; m >= 1; --m) {
            const int e = a.lunaFiscala + a.pasLunaFiscala * m;
            // Figures are 32-bit words counted from the month's start. The word at e + 12 is not
            // taken, so the offsets do not run evenly.
            QVariantList f{id, m, Y, false, Int32(ff, e), Int32(ff, e + 4), Int32(ff, e + 8), Int32(ff, e + 16),
                           Int32(ff, e + 20)};
            if (d.Melsin())
                f << Int32(ff, e + 24);
            fiscale.Adauga(f);
        }
        QVariantList b{id};
        // Twelve 8-byte numbers in a row, converted to whole ones. Kelbo keeps them in
        // personal.sat and Melsin in xpersona.sat, so the record changes along with the offset.
        for (int k = 0; k < 12; ++k)
            b << qint64(Trunchiat(d.Melsin() ? Float64(xp, 354 + 8 * k) : Float64(p, 433 + 8 * k)));
        for (int k = 0; k < 12; ++k)
            b << (d.Melsin() ? OctetSemn(xp, 297 + k) : OctetSemn(xp, 35 + k));
        for (int k = 0; k < 12; ++k)
            b << int(d.Melsin() ? Int16(xp, 309 + 2 * k) : Int16(xp, 47 + 2 * k));
        for (int k = 0; k < 12; ++k)
            b << (d.Melsin() ? OctetSemn(xp, 285 + k) : OctetSemn(p, 397 + k));
        for (int k = 0; k < 12; ++k)
            b << (d.Melsin() ? OctetSemn(xp, 273 + k) : OctetSemn(p, 382 + k));
        for (int k = 0; k < 3; ++k)
            b << (d.Melsin() ? qint64(Trunchiat(Float64(xp, 450 + 8 * k))) : qint64(Int32(p, 533 + 4 * k)));
        for (int k = 0; k < 3; ++k)
            b << (d.Melsin() ? Octet(xp, 133 + k) : Octet(p, 545 + k));
        baze.Adauga(b);
    }
    // Each write has its own `loc`, since the rows of all employees go together and a refusal can
    // only be tied to the group.
    loc = QStringLiteral("randurile lunii %1/%2 (salarizare)").arg(M).arg(Y);
    luni.Scrie(db);
    loc = QStringLiteral("lunile anterioare (ff1.sat)");
    fiscale.Scrie(db);
    loc = QStringLiteral("bazele de calcul");
    baze.Scrie(db);
}

void PreluareDos::Date::Scriere::ConturiSiSporuri()
{
    if (!d.Melsin())
        return;
    Randuri conturi(t("conturilabanci"), {"idpers", "luna", "anul", "idbanca", "simbol", "nr_cont"});
    Randuri sporuriPers(t("persoanesporuri"), {"idpers", "idspor", "procent", "suma", "luna", "anul"});
    for (const Persoana& pr : persoane) {
        const int id = idDupaMarca.value(pr.marca);
        const QByteArray& p = pr.pers;
        const QByteArray& xp = pr.xp;
        // The bank's code is the byte right after the account text, which takes 60 bytes from 164.
        // A code of 0 means no card account, and no row is written.
        if (const int cod = Octet(xp, 224); cod != 0) {
            const BancaDos bd = BancaDupaCod(cod);
            loc = QStringLiteral("banca marcii %1").arg(pr.marca);
            // A code beyond the program's banks names none: the account
            // is kept without a bank (no bank of an empty name) and the
            // clerk is told to choose it.
            QVariant idBanca;
            if (bd.denumire.isEmpty())
                sumar.observatii << QStringLiteral("Marca %1: banca cu codul %2 din xpersona.sat nu este cunoscuta; "
                                                   "contul de card a fost preluat fara banca, alegeti-o.")
                                        .arg(pr.marca)
                                        .arg(cod);
            else
                idBanca = banci->GasesteSauAdauga(bd.denumire, {{"tip_raportare", bd.tipRaportare}});
            conturi.Adauga({id, M, Y, idBanca, Text(xp, 136, 28), Text(xp, 164, 60)});
        }
        // A person without a record in persspor.sat simply has no bonuses; this is not noted.
        if (d.sporuri)
            if (const auto ip = d.persspor.Cauta(337, 0, Int32(p, a.cheiePers))) {
                const QByteArray r = d.persspor.Inregistrare(337, *ip);
                // Twenty percentages of 4 bytes from 77 end at 157, where the twenty amounts
                // begin. Place i in both belongs to slot i.
                for (int i = 0; i < 20; ++i) {
                    const float procent = Float32(r, 77 + 4 * i);
                    const int32_t suma = Int32(r, 157 + 4 * i);
                    // A bonus is written when either figure is not 0 and its slot has a type. An
                    // unused slot holds -1 and is passed over.
                    if ((procent != 0.0f || suma != 0) && sloturi[size_t(i)] > 0)
                        sporuriPers.Adauga({id, sloturi[size_t(i)], qint64(Trunchiat(procent)), suma, M, Y});
                }
            }
    }
    loc = QStringLiteral("conturile de card (xpersona.sat)");
    conturi.Scrie(db);
    loc = QStringLiteral("sporurile persoanelor (persspor.sat)");
    sporuriPers.Scrie(db);
}

void PreluareDos::Date::Scriere::Intretinuti()
{
    // Both sides keyed by one rule here, not by the server's lower(),
    // which leaves the Romanian capitals as they are where its
    // locale is C.
    QHash<QString, int> angajati;
    // Read back from the table, so only employees really written can receive dependants. Where
    // several share name and code, the first in this order is used.
    const TPgResult r = exec(QStringLiteral("select id, nume, prenume, cnp from %1 order by nume, id")
                                 .arg(t("personal")),
                             {});
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const QString cheie = CheieAngajat(QString::fromUtf8(PQgetvalue(r.get(), i, 1)),
                                           QString::fromUtf8(PQgetvalue(r.get(), i, 2)),
                                           QString::fromUtf8(PQgetvalue(r.get(), i, 3)));
        if (!angajati.contains(cheie))
            angajati.insert(cheie, QByteArray(PQgetvalue(r.get(), i, 0)).toInt());
    }
    Randuri coasigurati(t("coasigurati"),
                        {"idpers", "nume", "prenume", "cnp", "tip", "strada", "nr", "bloc", "etaj", "ap",
                         "codpostal", "startintretinere", "idlocalitate", "seraporteazalacass",
                         "esteinintretinere"});
    for (int i = 0; i < d.intretin.Inregistrari(a.intretin); ++i) {
        loc = QStringLiteral("%1, inregistrarea %2").arg(d.intretin.Cale()).arg(i + 1);
        const QByteArray r = d.intretin.Inregistrare(a.intretin, i);
        const int32_t cheie = Int32(r, 387);
        // Every dependant left out is named, with the reason.
        auto neluat = [&](const QString& motiv) {
            sumar.observatii << QStringLiteral("%1 (intretinut, inregistrarea %2 din intretin.sat) nu a fost "
                                               "preluat: %3.")
                                    .arg(NumeLista(Text(r, 8, 36), Text(r, 44, 36)))
                                    .arg(i + 1)
                                    .arg(motiv);
        };
        // The key leads to the DOS records first, and the name and code from ff1.sat then lead to
        // the database row. Taking these in turn lets the note say which link is missing.
        if (!d.personal.Cauta(a.personal, a.cheiePers, cheie)) {
            neluat(QStringLiteral("personal.sat nu are nicio inregistrare cu cheia %1").arg(cheie));
            continue;
        }
        const auto iff = d.ff1.Cauta(a.ff1, a.cheieFf1, cheie);
        if (!iff) {
            neluat(QStringLiteral("ff1.sat nu are nicio inregistrare cu cheia %1").arg(cheie));
            continue;
        }
        const QByteArray ff = d.ff1.Inregistrare(a.ff1, *iff);
        const int o = a.ff1Baza;
        const QString numeAng = Text(ff, o, 36), prenumeAng = Text(ff, 36 + o, 36);
        // Converted by the same call as in Angajat, so that the code's text equals the one stored
        // in `personal`.
        const QString cnpAng = NumarGeneral(Float64(ff, 72 + o));
        const auto ang = angajati.constFind(CheieAngajat(numeAng, prenumeAng, cnpAng));
        // Reached by dependants of people left out of the plan, and also by those of agreement
        // people, whose rows go into `dda` and not into `personal`.
        if (ang == angajati.constEnd()) {
            neluat(QStringLiteral("angajatul %1 (CNP %2) nu este printre angajatii preluati")
                       .arg(NumeLista(numeAng, prenumeAng), cnpAng));
            continue;
        }
        // The file's kinds are renumbered: 0 becomes 1, 1 and 2 become 2, and 3 becomes 0.
        QVariant tip;
        switch (Octet(r, 416)) {
        case 0: tip = 1; break;
        case 1:
        case 2: tip = 2; break;
        case 3: tip = 0; break;
        default: break;
        }
        const QString textStart = Text(r, 100, 22);
        const DataDos start = DataIntretinere(textStart);
        if (start.stare == DataDos::Imposibila)
            sumar.observatii << QStringLiteral("%1 (intretinut): data \"%2\" nu este o data; a ramas "
                                               "necompletata.")
                                    .arg(NumeLista(Text(r, 8, 36), Text(r, 44, 36)), textStart);
        // The last argument is false, so with Melsin a name of at most one character gives no
        // locality; for employees such a name is still looked up.
        const QVariant idLocalitate = IdLocalitateDin(Text(r, 203, 21), Text(r, 122, 81), false);
        // The last value is the month's own figure: the numbers stand 4 bytes apart, so January is
        // read at 418 and December at 462, and anything but 0 means dependent in that month. The
        // switch before it is reversed: byte 0 gives true.
        QVariantList v{*ang, Text(r, 8, 36), Text(r, 44, 36), NumarGeneral(Float64(r, 80)), tip,
                       Text(r, 224, 81), Text(r, 305, 9), Text(r, 314, 39), Text(r, 353, 6), Text(r, 359, 27),
                       Text(r, 393, 23), DataSauNull(start), idLocalitate, Octet(r, 386) == 0,
                       Float32(r, 414 + 4 * M) != 0.0f};
        // A kind the editor does not know keeps the column's default.
        if (!tip.isValid())
            v[4] = QVariant();
        coasigurati.Adauga(v);
    }
    // From here the rows go together, so only the file can be named.
    loc = d.intretin.Cale();
    coasigurati.Scrie(db);
    sumar.intretinuti = int(coasigurati.Numar());
}


void PreluareDos::Date::Scriere::ParametriiLunii()
{
    loc = QStringLiteral("parametrii lunii %1/%2").arg(M).arg(Y);
    // Inserts the month only if it is missing, keeping a row already there. The casts give the
    // parameters in the select list a type, as they have no column there to take it from.
    exec(QStringLiteral("insert into %1 (luna, anul) select $1::integer, $2::integer where not exists "
                        "(select 1 from %1 where luna = $1::integer and anul = $2::integer)")
             .arg(t("parametri")),
         {M, Y});
    {
        QStringList set;
        QVariantList v;
        for (const ValoareImplicita& x : implicite) {
            v << x.valoare;
            set << QStringLiteral("%1 = $%2").arg(QuoteIdent(x.coloana)).arg(v.size());
        }
        // The month and year follow the defaults. With three defaults they are $4 and $5, which is
        // what v.size() - 1 and v.size() give below.
        v << M << Y;
        if (!set.isEmpty())
            exec(QStringLiteral("update %1 set %2 where luna = $%3 and anul = $%4")
                     .arg(t("parametri"), set.join(u','))
                     .arg(v.size() - 1)
                     .arg(v.size()),
                 v);
    }
    loc = QStringLiteral("codul CAEN \"%1\"").arg(caen);
    // The code must match exactly. When it is not found, or its id is 0, the parameters keep the
    // values set above.
    const TPgResult c = exec(QStringLiteral("select id, tarif from public.caen where caen = $1 order by id limit 1"), {caen});
    if (PQntuples(c.get()) == 1 && unu(c) != 0)
        exec(QStringLiteral("update %1 set procentfambp = $1, caen = $2 where luna = $3 and anul = $4").arg(t("parametri")),
             {PQgetisnull(c.get(), 0, 1) ? QVariant() : QVariant(QString::fromUtf8(PQgetvalue(c.get(), 0, 1))), caen,
              M, Y});
}

// Runs last, to catch nulls left by any earlier step. The columns are read from the server, so a
// numeric column added to `salarizare` is covered without a change here. Columns with "id"
// anywhere in the name are left out, and a missing reference therefore stays null and does not
// become 0.
void PreluareDos::Date::Scriere::ValoriNule()
{
    loc = QStringLiteral("completarea valorilor nule");
    const TPgResult coloane = exec(
        QStringLiteral("select table_name::text, column_name::text, data_type::text from information_schema.columns "
                       "where table_schema = $1 and table_name in ('salarizare', 'personal') and ordinal_position > 1 "
                       "and position('id' in column_name) = 0 order by table_name, ordinal_position"),
        {schema});
    // The same result is read twice. It is ordered by table name, so `personal` comes before
    // `salarizare`, and the second loop needs the full list of numeric pay columns.
    QStringList salarizare, pers, nulSal, nulPers;
    QStringList numericeSal;
    for (int i = 0; i < PQntuples(coloane.get()); ++i) {
        const QString tabel = QString::fromUtf8(PQgetvalue(coloane.get(), i, 0));
        const QString col = QString::fromUtf8(PQgetvalue(coloane.get(), i, 1));
        const QString tip = QString::fromUtf8(PQgetvalue(coloane.get(), i, 2));
        const bool numeric = tip == u"smallint" || tip == u"integer" || tip == u"bigint" || tip == u"real" ||
                             tip == u"double precision" || tip == u"numeric";
        if (tabel == u"salarizare" && numeric) {
            numericeSal << col;
            salarizare << QStringLiteral("%1 = coalesce(%1, 0)").arg(QuoteIdent(col));
            nulSal << QuoteIdent(col) + QStringLiteral(" is null");
        }
    }
    for (int i = 0; i < PQntuples(coloane.get()); ++i) {
        const QString tabel = QString::fromUtf8(PQgetvalue(coloane.get(), i, 0));
        const QString col = QString::fromUtf8(PQgetvalue(coloane.get(), i, 1));
        const QString tip = QString::fromUtf8(PQgetvalue(coloane.get(), i, 2));
        const bool numeric = tip == u"smallint" || tip == u"integer" || tip == u"bigint" || tip == u"real" ||
                             tip == u"double precision" || tip == u"numeric";
        // A numeric column of `personal` that shares its name with one of `salarizare` is passed
        // over and keeps its nulls.
        if (tabel == u"personal" && numeric && !numericeSal.contains(col))
            pers << QStringLiteral("%1 = coalesce(%1, 0)").arg(QuoteIdent(col));
        else if (tabel == u"personal" && tip == u"boolean")
            pers << QStringLiteral("%1 = coalesce(%1, false)").arg(QuoteIdent(col));
        else
            continue;
        nulPers << QuoteIdent(col) + QStringLiteral(" is null");
    }
    // The condition limits the update to rows with at least one null. With no columns found the
    // statement would have an empty set list, hence the test.
    if (!salarizare.isEmpty())
        exec(QStringLiteral("update %1 set %2 where %3")
                 .arg(t("salarizare"), salarizare.join(u','), nulSal.join(QStringLiteral(" or "))),
             {});
    if (!pers.isEmpty())
        exec(QStringLiteral("update %1 set %2 where %3")
                 .arg(t("personal"), pers.join(u','), nulPers.join(QStringLiteral(" or "))),
             {});
}

// Needs a successful Verifica on this object, for the open files, the month and the plan.
// `progres` may be empty; otherwise it is called with the number of people done so far.
SumarPreluare PreluareDos::Scrie(TZConnection& db, const QString& schema, int idFirma,
                                 const std::function<void(int)>& progres)
{
    // Tested before the connection is used, as this name is built into the text of the statements
    // that follow.
    if (!IsValidSchemaName(schema))
        throw EroarePreluare(QStringLiteral("Numele schemei firmei nu este valid: \"%1\"").arg(schema));
    Date::Scriere w(*d_, db, schema, idFirma, progres);
    TransactionGuard tranzactie(db);
    try {
        // The order matters: the company is held before the wipe, the catalogues load after it,
        // houses and places exist before the people, and ids are known before pay, bonuses and
        // dependants. Commit stands last, so a step that throws never reaches it.
        w.OcupaFirma();
        w.Goleste();
        w.Firma();
        w.CaseDeSanatate();
        w.TipuriDeSporuri();
        w.LocuriImplicite();
        w.Sectii();
        w.PlataLunara();
        w.ConturiSiSporuri();
        w.Intretinuti();
        w.ParametriiLunii();
        w.ValoriNule();
        tranzactie.Commit();
    }
    catch (const EroarePreluare&) {
        // These messages are already complete. This handler must stay first, or the general one
        // could catch them and wrap them in a second message.
        throw;
    }
    catch (const std::exception& e) {
        // The other errors, those of the database among them, get the place from `loc` in front of
        // their own text.
        throw EroarePreluare(QStringLiteral("Preluarea s-a oprit la %1:\n%2").arg(w.loc, QString::fromUtf8(e.what())) +
                             kNimic);
    }
    return w.sumar;
}

}  // namespace takeover
