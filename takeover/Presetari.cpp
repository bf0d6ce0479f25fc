/*
 * Loads a ready-made scheme of bonuses, calculation bases and the links between them into empty
 * catalogue tables. Each SchemaSporuri is constant data with fixed ids, and the public loaders
 * hand one to Incarca, which does all the work. Incarca locks, checks that the tables are empty
 * and the salary type fits, inserts the rows and moves the id sequences past the fixed ids, all in
 * one transaction. After the commit it reopens the data sets of dm that were open, so that they
 * read the new rows.
 */
#include "takeover/Presetari.h"

#include "platform/db/ZConnection.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/StareFirma.h"
#include "shell/udm.h"
#include "takeover/LucruPreluare.h"

#include <algorithm>
#include <exception>

namespace takeover {

namespace {

const QString kStergeSporuriSiRetineri =
    QStringLiteral("Daca doriti  configurarea trebuie sa stergeti sporurile si retinerile deja existente!!");
const QString kStergeSporuri = QStringLiteral("Daca doriti  configurarea trebuie  sa stergeti sporurile deja existente!!");
const QString kStergeBaze =
    QStringLiteral("Daca doriti  configurarea trebuie sa stergeti bazele de calcul ale sporurilor deja existente!!");

// The shared rows of the hospitals and budget schemes: their bonuses 3 to 8
// are on base 2 and enter only the holiday pay.
std::vector<SporPresetat> SporuriPeBaza2(const char* spor2, const std::vector<const char*>& altele)
{
    std::vector<SporPresetat> v{{1, "Ind.conducere", true, 0, true, false, false},
                                {2, spor2, true, 1, true, false, false}};
    // Ids go on from the two fixed rows, so the order of the names decides them: six names get 3
    // to 8. The links of a scheme refer to bonuses by these numbers, so a name put in front shifts
    // those behind it.
    int id = 3;
    for (const char* d : altele)
        v.push_back({id++, d, false, 2, true, false, false});
    return v;
}

// Moves the table's id sequence until the next id it gives is above `n`.
void MutaSecventa(const QString& tabel, int n)
{
    // Finds the sequence from the table and its id column, so no sequence name is assumed here;
    // when none comes back there is nothing to move.
    const auto secventa =
        lucru::Scalar(QStringLiteral("select pg_get_serial_sequence($1, 'id')"), {lucru::Tabel(tabel)});
    if (!secventa)
        return;
    // The server's own quoted name of the sequence.
    const int pozitie = lucru::Scalar(QStringLiteral("select case when is_called then last_value else last_value - 1 end "
                                                     "from %1")
                                          .arg(secventa->toString()))
                            ->toInt();
    // A sequence already at or past n is left alone. PostgreSQL does not undo nextval on a
    // rollback, so a load that fails afterwards leaves a gap in the ids but no clash.
    if (pozitie < n)
        lucru::Executa(QStringLiteral("select nextval($1::regclass) from generate_series(1, $2)"),
                       {secventa->toString(), n - pozitie});
}

// Each refusal below returns from inside the guard's scope without reaching Commit. All of them
// come before the first insert, so a refused load has written no rows.
void Incarca(QWidget* fereastra, const SchemaSporuri& s)
{
    if (!lucru::PoatePorni())
        return;
    lucru::Rulare rulare(fereastra);
    if (!lucru::Confirma(QString::fromUtf8(s.intrebare)))
        return;
    TZConnection& db = lucru::Db();
    try {
        TransactionGuard tranzactie(db);
        // A second workstation loading a scheme at once waits here and then
        // finds the catalogue full.
        BlocheazaLucrarea(db, lucru::Schema(), QStringLiteral("sporuri"));
        // The server's answer is compared as text, where PostgreSQL writes a true boolean as "t".
        auto areRanduri = [](const char* tabel) {
            return lucru::Scalar(QStringLiteral("select exists(select 1 from %1)").arg(lucru::Tabel(QString::fromLatin1(tabel))))
                       ->toString() == u"t";
        };
        // A scheme with this flag also writes a row with id 1 into retineri, so that table must be
        // empty as well; for the others its content does not matter.
        if (s.sindicat) {
            if (areRanduri("sporuri") || areRanduri("retineri")) {
                ShowMessage(kStergeSporuriSiRetineri);
                return;
            }
        } else if (areRanduri("sporuri")) {
            ShowMessage(kStergeSporuri);
            return;
        }
        // Rows of these two would clash with the fixed ids after the
        // bonuses were written.
        if (areRanduri("bazesporuri") || areRanduri("bazelasporuri")) {
            ShowMessage(kStergeBaze);
            return;
        }
        const auto tip = lucru::Scalar(QStringLiteral("select tipsalarizare from %1 where luna = $1 and anul = $2")
                                           .arg(lucru::Tabel(QStringLiteral("parametri"))),
                                       {dm->LunaCurenta, dm->AnulCurent});
        // A month without a parameter row is refused in the same way as one with another salary
        // type.
        if (!tip || tip->toInt() != s.tipSalarizare) {
            ShowMessage(QStringLiteral("Alt tip de unitate!"));
            return;
        }
        // Base 0 in a scheme means that the bonus has no calculation base, which the table holds
        // as a null.
        auto nulSauId = [](int id) { return id ? QVariant(id) : QVariant(); };
        // The bonuses name their bases by the fixed ids of the scheme, so they can be written
        // before the base rows that follow. modcalcul is 0 for all of them.
        for (const SporPresetat& x : s.sporuri)
            lucru::Executa(QStringLiteral("insert into %1 (id, denumire, permanent, modcalcul, idbazacalcul, intralaco, "
                                          "intralaplora, intralacumul) values ($1, $2, $3, 0, $4, $5, $6, $7)")
                               .arg(lucru::Tabel(QStringLiteral("sporuri"))),
                           {x.id, QString::fromUtf8(x.denumire), x.permanent, nulSauId(x.idbazacalcul), x.intralaco,
                            x.intralaplora, x.intralacumul});
        for (const BazaPresetata& x : s.baze)
            lucru::Executa(QStringLiteral("insert into %1 (id, prioritate, denumire) values ($1, NULL, $2)")
                               .arg(lucru::Tabel(QStringLiteral("bazesporuri"))),
                           {x.id, QString::fromUtf8(x.denumire)});
        for (const SporInBaza& x : s.sporuriInBaze)
            lucru::Executa(QStringLiteral("insert into %1 (id, idbaza, idspor, denumire) values ($1, $2, $3, $4)")
                               .arg(lucru::Tabel(QStringLiteral("bazelasporuri"))),
                           {x.id, x.idbaza, x.idspor, QString::fromUtf8(x.denumire)});
        if (s.sindicat)
            lucru::Executa(QStringLiteral("insert into %1 (id, denumire, edesindicat, seaplicala, dreptnet, sepastreaza, "
                                          "apare, prioritate, dinavans) values (1, 'Sindicat', true, 0, false, true, "
                                          "true, 0, false)")
                               .arg(lucru::Tabel(QStringLiteral("retineri"))));
        // Each table's id sequence goes on past the highest fixed id; it is
        // only ever moved forward (by nextval, which a clerk may call), and
        // the search path is not touched.
        auto maxim = [](const auto& randuri) {
            int n = 0;
            for (const auto& r : randuri)
                n = std::max(n, r.id);
            return n;
        };
        MutaSecventa(QStringLiteral("sporuri"), maxim(s.sporuri));
        MutaSecventa(QStringLiteral("bazesporuri"), maxim(s.baze));
        MutaSecventa(QStringLiteral("bazelasporuri"), maxim(s.sporuriInBaze));
        if (s.sindicat)
            MutaSecventa(QStringLiteral("retineri"), 1);
        // The sequences are moved before this point, so no other session can see the fixed ids
        // while the sequence still stands below them.
        tranzactie.Commit();
    }
    catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
        return;
    }
    // Runs only after a successful commit. Data sets that were closed stay closed.
    for (TDataSet* t : std::initializer_list<TDataSet*>{dm->tSporuri, dm->tBazeSporuri, dm->tBazeLaSporuri, dm->tRetineri}) {
        if (t->Active()) {
            t->Close();
            t->Open();
        }
    }
}

}  // namespace

// The table is built at the first call and lives to the end of the program, so the returned
// reference stays valid; the same holds for the other schemes.
const SchemaSporuri& SchemaInvatamant()
{
    // The links form a chain without a loop. Base 1 holds bonuses 1 and 2 and serves bonus 4;
    // bases 2 and 4 hold bonuses 1 to 4 and serve bonuses 5 and 12; base 3 adds those two and
    // serves 6, 8, 10, 11, 13 and 14. A new link must not put a bonus into a base that its own
    // base depends on. Each link repeats the name of its bonus, so renaming one means changing
    // both lists.
    static const SchemaSporuri s{
        "Doriti configurarea automata a schemei de calcul sporuri invatamant?",
        1,
        {{1, "Indem. conducere", true, 0, true, false, false},
         {2, "Spor special", true, 0, true, true, true},
         {3, "Gradatie de merit", true, 0, true, true, true},
         {4, "Salariul merit", true, 1, true, true, true},
         {5, "Indem dirig,educ", true, 2, true, false, false},
         {6, "Spor vechime", false, 3, true, false, false},
         {7, "Spor zona", false, 0, true, true, true},
         {8, "Titlu stiintific", false, 3, true, true, true},
         {9, "Practica pedag.", false, 0, true, false, false},
         {10, "Cond. periculoase", false, 3, true, false, false},
         {11, "Predare simult.", false, 3, true, false, false},
         {12, "Stabilitate", true, 4, true, false, false},
         {13, "Viza CFP", false, 3, true, false, false},
         {14, "Spor calculator", false, 3, false, false, false}},
        {{1, "Baza merit"}, {4, "Baza stabilitate"}, {2, "Baza dirigentie"}, {3, "Salariul de baza"}},
        {{1, 1, 1, "Indem. conducere"},
         {2, 2, 4, "Salariul merit"},
         {3, 2, 1, "Indem. conducere"},
         {4, 3, 1, "Indem. conducere"},
         {5, 3, 4, "Salariul merit"},
         {6, 2, 3, "Gradatie de merit"},
         {7, 3, 5, "Indem dirig,educ"},
         {8, 3, 3, "Gradatie de merit"},
         {9, 2, 2, "Spor special"},
         {10, 1, 2, "Spor special"},
         {11, 3, 2, "Spor special"},
         {12, 4, 2, "Spor special"},
         {13, 4, 3, "Gradatie de merit"},
         {14, 4, 1, "Indem. conducere"},
         {15, 3, 12, "Stabilitate"},
         {16, 4, 4, "Salariul merit"}},
        true};
    return s;
}

const SchemaSporuri& SchemaCar()
{
    // Two levels only: bonus 1 has no base and is the single bonus in base 1, on which bonuses 2
    // to 7 are calculated.
    static const SchemaSporuri s{"Doriti configurarea automata a schemei de calcul sporuri CAR?",
                                 0,
                                 {{1, "Indemn.conducere", true, 0, true, false, false},
                                  {2, "Sp.stabilitate", false, 1, true, false, false},
                                  {3, "Sp.numarat bani", false, 1, true, false, false},
                                  {4, "Sp.relatii publice", false, 1, true, false, false},
                                  {5, "Sp. calculator", false, 1, true, false, false},
                                  {6, "Sp.confidentialitate", false, 1, true, false, false},
                                  {7, "Sp.vechime", false, 1, true, false, false}},
                                 {{1, "Sal.baza"}},
                                 {{1, 1, 1, "Indemn.conducere"}},
                                 false};
    return s;
}

const SchemaSporuri& SchemaSpitale()
{
    // Bonus 2 is calculated on base 1, which holds bonus 1; base 2 holds bonuses 1 and 2 and
    // carries the six named in the list. Those six enter no base, so their order does not affect
    // the links.
    static const SchemaSporuri s{"Doriti configurarea automata a schemei de calcul sporuri - spitale?",
                                 2,
                                 SporuriPeBaza2("Sal.merit", {"Sp. 8a", "Sp. 8b", "Sp. 8c", "Sp. 8d", "Sp. 8e",
                                                              "Spor vechime"}),
                                 {{1, "Baza merit"}, {2, "Sal baza"}},
                                 {{1, 1, 1, "Ind.conducere"}, {2, 2, 1, "Ind.conducere"}, {3, 2, 2, "Sal.merit"}},
                                 false};
    return s;
}

const SchemaSporuri& SchemaBuget()
{
    // Linked like the hospital scheme but for salary type 0. The CAR scheme asks for the same
    // type, so the type test in Incarca accepts either for such a unit, and the choice between
    // them rests with the user.
    static const SchemaSporuri s{"Doriti configurarea automata a schemei de calcul sporuri - buget?",
                                 0,
                                 SporuriPeBaza2("Sp.complexitate", {"Cond.speciale", "Sp.mobilitate", "Sp.dificultate",
                                                                    "Sp.loialitate", "Sp.penibilitate", "Sp.vechime"}),
                                 {{1, "Baza conducere"}, {2, "Sal baza"}},
                                 {{1, 1, 1, "Ind.conducere"}, {2, 2, 1, "Ind.conducere"}, {3, 2, 2, "Sp.complexitate"}},
                                 false};
    return s;
}

// The four loaders differ only in the scheme they pass on. Since Incarca wants an empty bonus
// table, a second scheme cannot be added on top of the first.
void IncarcaSchemaInvatamant(QWidget* fereastra) { Incarca(fereastra, SchemaInvatamant()); }
void IncarcaSchemaCar(QWidget* fereastra) { Incarca(fereastra, SchemaCar()); }
void IncarcaSchemaSpitale(QWidget* fereastra) { Incarca(fereastra, SchemaSpitale()); }
void IncarcaSchemaBuget(QWidget* fereastra) { Incarca(fereastra, SchemaBuget()); }

}  // namespace takeover
