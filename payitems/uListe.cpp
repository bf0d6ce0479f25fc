/*
 * Builds the payroll lists, statements, payslips and summaries behind the tiles of the lists menu.
 * A tile's method asks for sections, persons or a period where it needs them, puts the query text
 * and parameters in a shared dataset, opens it, sets the report captions and previews. The bonus
 * and premium statements can also write the net amounts back into the month rows, through
 * transferaDinStat and TransferaNet, after which redeschideLunile refreshes the open month
 * datasets. Several tiles share one dataset or report, so text, parameters and titles must be set
 * before each use and replaced texts must not leak into the next one.
 */
#include "payitems/uListe.h"

#include "components/Alegere.h"
#include "components/uAsteptati.h"
#include "components/uQuenorPreview.h"
#include "payitems/Comune.h"
#include "payitems/RapoarteListe.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/LunaDeLucru.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/uSelSporuri.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payitems;

namespace {

// A statement of a section: its name and the month under the title.
void etichetePerioada(TqrStatSume* r, const QString& sectia)
{
    r->QRLabel2->Caption = QStringLiteral("Sectia  ") + sectia;
    r->QRLabel9->Caption = QStringLiteral("pentru luna  ") + LunaAnului(QStringLiteral(" "));
    r->Datal->Enabled = dm->DataPeListe;
}

// A summary of the company: the month under the title.
void perioadaCentralizator(TqrStatSume* r)
{
    r->QRLabel9->Caption = LunaAnului(QStringLiteral(" - "));
    r->Datal->Enabled = dm->DataPeListe;
}

// TransferaNet updates the table by direct SQL, which datasets already open do not see, so they
// are closed and opened again. One that was closed stays closed.
void redeschideLunile()
{
    // The element type is written out because the two members are handled through their common
    // base, TDataSet.
    for (TDataSet* d : std::initializer_list<TDataSet*>{dm->tSalarizare, dm->qSalarizare})
        if (d->Active()) {
            d->Close();
            d->Open();
        }
}

// The net amounts of the rows of an open statement into the month rows.
void transferaDinStat(TZQuery* q, const QString& net, const QString& coloana)
{
    // Two parallel lists: position i of one belongs to position i of the other, so both must grow
    // in the same pass of the loop. An empty net counts as 0, and 1234.56 is cut to 1234, not
    // rounded to 1235.
    QList<int> persoane;
    QList<qint64> sume;
    for (q->First(); !q->Eof(); q->Next()) {
        persoane << q->FieldByName(QStringLiteral("idpers")).AsInteger();
        // Whole lei, as the month row holds them.
        sume << Currency::FromString(q->FieldByName(net).AsString().isEmpty() ? QStringLiteral("0")
                                                                                 : q->FieldByName(net).AsString())
                    .Trunc()
                    .Raw() /
                    Currency::Scale;
    }
    // The loop ends past the last row; the dataset is handed back standing on its first one.
    q->First();
    TransferaNet(persoane, sume, coloana);
}

// The persons ticked in the employee picker over the section's employees;
// nothing when the picker was cancelled.
std::optional<QList<int>> persoaneleSectiei(int idsectie)
{
    // The filter must outlast the dialog, which picks from tPersonal. The selection below is also
    // read before this object is destroyed.
    const FiltruTemporar angajatiiSectiei(dm->tPersonal, QStringLiteral("idsectie = '%1'").arg(idsectie));
    // The picker is a shared form, so the mode is set before showing it, whatever another caller
    // left there.
    fCereSalariat->ModDeclaratie112 = false;
    // Cancelling gives nullopt, while OK with nobody ticked gives a list that may be empty;
    // callers can tell the two apart.
    if (fCereSalariat->ShowModal() != mrOk)
        return std::nullopt;
    return fCereSalariat->PersoaneSelectate();
}

QList<int> persoaneleSectiilor(const QList<int>& sectii)
{
    // The ordinality keeps the sections in the order received: for {7, 3} the persons of 7 come
    // before those of 3. Inside a section they go by name, and the id settles equal names so that
    // the order is stable.
    QList<int> id;
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select p.id from unnest($1::integer[]) with ordinality as s(id, nr) join %1personal p on "
                       "p.idsectie = s.id order by s.nr, p.nume, p.prenume, p.id")
            .arg(dm->PrefixSchema),
        {TablouIntregi(sectii).toUtf8()});
    for (int i = 0; i < PQntuples(r.get()); ++i)
        id << QByteArray(PQgetvalue(r.get(), i, 0)).toInt();
    return id;
}

}  // namespace

// Writes sume[i] into the given column of person persoane[i], for the current month and year, in a
// single update. Persons {5, 9} with sums {1200, 800} become two array parameters that unnest
// pairs back into rows. The lists must have the same length, since unnest fills the shorter one
// with nulls, and a person should appear once, since an update applies just one of several
// matching rows. The result is the number of rows written, which is lower than the list when
// someone has no row this month.
int TransferaNet(const QList<int>& persoane, const QList<qint64>& sume, const QString& coloana)
{
    if (persoane.isEmpty())
        return 0;
    QStringList s;
    for (qint64 v : sume)
        s << QString::number(v);
    TransactionGuard tranzactie(*dm->db);
    // A column name cannot be a bound parameter, so coloana goes into the text itself; the callers
    // here pass fixed names.
    const int scrise = dm->db->Exec(
        QStringLiteral("update %1salarizare s set %2 = n.suma from unnest($1::integer[], $2::numeric[]) as n(idpers, suma) "
                       "where s.idpers = n.idpers and s.luna = $3 and s.anul = $4")
            .arg(dm->PrefixSchema, coloana),
        {TablouIntregi(persoane), u'{' + s.join(u',') + u'}', dm->LunaCurenta, dm->AnulCurent});
    tranzactie.Commit();
    return scrise;
}

// The two numbers after a caption are the tile's row and column, counted from 0. The keys skip 4,
// so a key does not give the position.
TfListe::TfListe(TComponent* owner)
    // The tiles in the order of their keys: four rows.
    : TFereastraDale(owner, QStringLiteral("fListe"), QStringLiteral("Liste Aplicatie"),
                     {
                         {"1", "Lista personal", 0, 0, {}, [this] { ListaPersonal(); }},
                         {"2", "Lista concedii efectuate", 0, 1, {}, [this] { ListaConcedii(); }},
                         {"3", "Concedii medicale asigurari", 0, 2, {}, [this] { ConcediiMedicaleAsigurari(); }},
                         {"5", "Stat prime", 1, 0, {}, [this] { StatPrime(); }},
                         {"6", "Fluturasi prime", 1, 1, {}, [this] { FluturasiPrime(); }},
                         {"7", "Centralizator prime", 1, 2, {}, [this] { CentralizatorPrime(); }},
                         {"8", "Lista sporuri modificate", 1, 3, {}, [this] { ListaSporuriModificate(); }},
                         {"9", "Stat stimulente", 2, 0, {}, [this] { StatStimulente(); }},
                         {"A", "Fluturasi stimulente", 2, 1, {}, [this] { FluturasiStimulente(); }},
                         {"B", "Centralizator stimulente", 2, 2, {}, [this] { CentralizatorStimulente(); }},
                         {"C", "Centralizator concedii medicale", 2, 3, {},
                          [this] { CentralizatorConcediiMedicale(); }},
                         {"D", "Stat prime de vacanta", 3, 0, {}, [this] { StatPrimeVacanta(); }},
                         {"E", "Stat - diferenta", 3, 1, {}, [this] { StatDiferenta(); }},
                         {"F", "Persoane angajate/plecate", 3, 2, {}, [this] { AngajatiPlecati(); }},
                         {"G", "Lista costuri", 3, 3},  // does nothing
                     },
                     4, 4)
    , instanta_(fListe, this)
{
    CreeazaRapoarteleListe();
}

// ---- 1: the personnel list ----

void TfListe::ListaPersonal()
{
    const std::optional<QList<int>> alese = AlegeSectiile();
    // Nothing ticked: no statement to build.
    if (!alese || alese->isEmpty())
        return;
    // The ticked sections one after another, computed at once.
    TZQuery* q = extra_dm->qCalcul;
    TextTemporar text(q, QStringLiteral("select * from %1calcul_stat_sectii(cast(:sectii as integer[]), :luna, :anul, "
                                        ":ordonare, 1)")
                             .arg(dm->PrefixSchema));
    // The array travels as text, which is why the query casts it to integer[].
    q->ParamByName(QStringLiteral("sectii")).SetAsString(TablouIntregi(*alese));
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    // Any setting other than 0 is passed on as 1.
    q->ParamByName(QStringLiteral("ordonare")).SetValue(dm->SortareListe != 0 ? 1 : 0);
    {
        // The inner block ends the waiting object as soon as the query has opened, before the
        // preview is shown.
        AsteptatiPeDurata asteptati;
        q->Open();
    }
    qListaPersonal->QRLabel2->Caption = LunaAnului(QStringLiteral(" - "));
    qListaPersonal->Datal->Enabled = true;
    Previzualizeaza(qListaPersonal);
}

// ---- 2: the leave list ----

void TfListe::ListaConcedii()
{
    // Stays empty when a picker is cancelled. The insert below then adds no rows and the preview
    // opens on an empty list.
    QList<int> persoane;
    if (const std::optional<QList<int>> bifate = AlegeSectiile()) {
        const QList<int>& sectii = *bifate;
        // A single section lets the user pick persons from it; with several, everybody in them is
        // listed.
        if (sectii.size() == 1) {
            if (const auto alese = persoaneleSectiei(sectii.first()))
                persoane = *alese;
        } else
            persoane = persoaneleSectiilor(sectii);
    }
    const QString p = dm->PrefixSchema;
    // Six kinds of days by twelve months make 72 columns, from zileco1 to zilecfs12. Both lists
    // are filled in the same pass, one with the column definitions and the other with the matching
    // sums.
    QStringList coloane, sume;
    static const char* const feluri[] = {"zileco", "zilecmu", "zilecmbfunass", "zilecmfambp", "zileconeefectuat", "zilecfs"};
    for (const char* fel : feluri)
        for (int m = 1; m <= 12; ++m) {
            const QString c = QString::fromLatin1(fel) + QString::number(m);
            coloane << c + QStringLiteral(" integer default 0");
            // The filter turns month rows into columns: zileco3 is the sum of s.zileco over the
            // rows with luna = 3. A month without rows would give null, hence the coalesce to 0.
            sume << QStringLiteral("coalesce(sum(s.%1) filter (where s.luna = %2), 0)").arg(QLatin1String(fel)).arg(m);
        }
    // The table is this run's: one left by a failed run goes first, and it
    // goes at the end whatever happens.
    struct Tabel {
        Tabel(const QString& coloane)
        {
            // The pg_temp prefix limits the drop to this session's temporary table; a permanent
            // table of the same name is left alone.
            dm->db->ExecuteDirect(QStringLiteral("drop table if exists pg_temp.concedii"));
            dm->db->ExecuteDirect(QStringLiteral("create temporary table concedii (nr integer, id integer, idsectie "
                                                 "integer, idpers integer, orepezi integer, vechime_aa integer, "
                                                 "vechime_ll integer, pers text, %1)")
                                      .arg(coloane));
        }
        // The dataset is closed before its table is dropped. Exceptions are swallowed because the
        // destructor may run while another one is already unwinding, and a second one escaping
        // would end the program. The object is declared before the temporary query text, so it is
        // destroyed after it.
        ~Tabel()
        {
            try {
                extra_dm->qConcedii->Close();
                dm->db->ExecuteDirect(QStringLiteral("drop table if exists pg_temp.concedii"));
            } catch (...) {
            }
        }
    } tabel(coloane.join(QStringLiteral(", ")));
    // Must walk the kinds and months in the same order as the loop that filled sume: the insert
    // matches columns to sums by position, and a different order would put days under the wrong
    // month or kind without an error.
    QStringList nume;
    for (const char* fel : feluri)
        for (int m = 1; m <= 12; ++m)
            nume << QString::fromLatin1(fel) + QString::number(m);
    {
        TransactionGuard tranzactie(*dm->db);
        // The left join keeps persons with no month rows this year, and they get zeros. The year
        // is tested in the join condition, because a test in a where clause would drop them. The
        // nr from the ordinality preserves the order of the persons for the final select.
        dm->db->Exec(QStringLiteral("insert into concedii (nr, idpers, orepezi, vechime_aa, vechime_ll, pers, %2) "
                                    "select a.nr, pe.id, trunc(coalesce(pe.orepezi, 0)), coalesce(pe.vechime_aa, 0), "
                                    "coalesce(pe.vechime_ll, 0), pe.nume || '  ' || pe.prenume, %3 "
                                    "from unnest($1::integer[]) with ordinality as a(id, nr) join %1personal pe on pe.id = a.id "
                                    "left join %1salarizare s on s.idpers = pe.id and s.anul = $2 "
                                    "group by a.nr, pe.id")
                         .arg(p, nume.join(u','), sume.join(u',')),
                     {TablouIntregi(persoane), dm->AnulCurent});
        // The month's certificates count on top of the month's row.
        const QString L = QString::number(std::clamp(dm->LunaCurenta, 1, 12));
        // Only the current month's columns change: in March, %2 is 3 and the sums go to zilecmu3,
        // zilecmbfunass3 and zilecmfambp3. Certificates are summed per person first, because an
        // update applies a single joined row to each target: two certificates of 5 and 3 days must
        // arrive as one row of 8. The clamp keeps the number within the twelve columns that exist.
        dm->db->Exec(QStringLiteral("update concedii c set zilecmu%2 = zilecmu%2 + m.u, zilecmbfunass%2 = zilecmbfunass%2 + m.a, "
                                    "zilecmfambp%2 = zilecmfambp%2 + m.r from (select idpers, coalesce(sum(zilecmu), 0) as u, "
                                    "coalesce(sum(zilecma), 0) as a, coalesce(sum(zilecmr), 0) as r from %1concediimedicale "
                                    "where anul = $1 and luna = $2 group by idpers) m where m.idpers = c.idpers")
                         .arg(p, L),
                     {dm->AnulCurent, dm->LunaCurenta});
        // The insert and the update are committed together, so the table is not left with the
        // month rows but without the certificates.
        tranzactie.Commit();
    }
    TZQuery* q = extra_dm->qConcedii;
    // A temporary table is visible only in the session that created it, so this dataset has to run
    // on the same connection as dm->db.
    TextTemporar text(q, QStringLiteral("select * from concedii order by nr"));
    q->Open();
    qListaConcedii->an->Caption = QString::number(dm->AnulCurent);
    // Asked before the preview and handed to the report, which needs the answer while it prints.
    DeterminaZileCuvenite = MessageDlg(QStringLiteral("Determin automat zilele de odihna cuvenite ?"), mtConfirmation,
                                       mbYesNo) == mrYes;
    qListaConcedii->DeterminaZileCuvenite = DeterminaZileCuvenite;
    Previzualizeaza(qListaConcedii);
}

// ---- 3 and C: medical leave ----

void TfListe::ConcediiMedicaleAsigurari()
{
    const bool asigurari = MessageDlg(QStringLiteral("Doriti doar concediile suportate din asigurari?"), mtConfirmation,
                                      mbYesNo) == mrYes;
    // The same answer sets the report's mode and chooses the function below, so that layout and
    // rows agree.
    qrStatMedicale->DoarAsigurari = asigurari;
    // The rows come grouped by section, in the order the function gives them.
    TZQuery* q = extra_dm->qCalculStatMedicale;
    // The ordinality numbers the function's rows before the join, which by itself promises no
    // order; sorting by section and then by that number restores it. A row whose idsectie has no
    // match in sectii drops out of the list.
    TextTemporar text(q, QStringLiteral("select st.*, s.denumire from %1%2(:luna, :anul) with ordinality as st, %1sectii "
                                        "as s where s.id = st.idsectie order by st.idsectie, st.ordinality")
                             .arg(dm->PrefixSchema,
                                  asigurari ? QStringLiteral("calcul_stat_medicale_asigurari")
                                            : QStringLiteral("calcul_stat_medicale")));
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    {
        AsteptatiPeDurata asteptati;
        q->Open();
    }
    Previzualizeaza(qrStatMedicale);
}

void TfListe::CentralizatorConcediiMedicale()
{
    // One line per certificate: an employee with two certificates in the month appears twice.
    DeschideLunar(dm->qManevra, QStringLiteral("select p.nume, p.prenume, p.marca, p.cnp, s.denumire, p.idsectie, c.serie, c.numar, "
                                  "c.nrzile, c.zilecma, c.medie from %1personal as p, %1concediimedicale as c, %1sectii as s "
                                  "where c.luna = :luna and c.anul = :anul and p.id = c.idpers and s.id = p.idsectie "
                                  "order by p.idsectie, p.nume, p.prenume")
                                      .arg(dm->PrefixSchema));
    Previzualizeaza(qrConcediiMedicale);
}

// ---- F and 8 ----

void TfListe::AngajatiPlecati()
{
    const QString p = dm->PrefixSchema;
    // The first half gives those hired in the month and the second those who left, so a person who
    // did both appears in each. The angajat column tells them apart: in May it is 5 for a hire and
    // 4, from :luna - 1, for a leaver. The left join keeps persons without a matching function.
    DeschideLunar(dm->qManevra, QStringLiteral(
                       "(select nume, prenume, f.denumire, s.denumire as sectie, dataangajarii, null::date as dataplecarii, "
                       "extract(month from dataangajarii) as angajat from %1personal as p left join %1functii as f on "
                       "f.id = p.id_functie, %1sectii as s where extract(month from dataangajarii) = :luna and "
                       "extract(year from dataangajarii) = :anul and s.id = p.idsectie order by nume) union all "
                       "(select nume, prenume, f.denumire, s.denumire as sectie, null::date as dataangajarii, dataplecarii, "
                       ":luna - 1 as angajat from %1personal as p left join %1functii as f on f.id = p.id_functie, "
                       "%1sectii as s where extract(month from dataplecarii) = :luna and extract(year from dataplecarii) = "
                       ":anul and s.id = p.idsectie order by nume)")
                       .arg(p));
    Previzualizeaza(qrAngajatiPlecati);
}

void TfListe::ListaSporuriModificate()
{
    // The dialog's choice is read further down from the current row of tSporuri, not from the
    // dialog itself.
    if (!fSelSporuri || fSelSporuri->ShowModal() != mrOk)
        return;
    // The month before the current one: for January 2025 this gives 12 and 2024.
    const int luna = dm->LunaCurenta == 1 ? 12 : dm->LunaCurenta - 1;
    const int anul = dm->LunaCurenta == 1 ? dm->AnulCurent - 1 : dm->AnulCurent;
    TZQuery* q = dm->qManevra;
    // Lists the current rows for which the previous month has no row with the same percentage.
    // Going from 10 to 15 is listed, and so is a bonus new this month; 10 and 10 is not. Two null
    // percentages count as equal thanks to "is not distinct from". A bonus that ended does not
    // show, since the search starts from the current month's rows.
    TextTemporar text(
        q, QStringLiteral("select s.denumire, p.marca, p.nume, p.prenume, ps.procent, p.functia from %1personal as p, "
                          "%1persoanesporuri as ps, %1sectii as s where p.id = ps.idpers and p.idsectie = s.id and "
                          "ps.idspor = :idspor and ps.luna = :lunac and ps.anul = :anulc and not exists (select 1 from "
                          "%1persoanesporuri as ps1 where ps1.idpers = p.id and ps1.idspor = :idspor and ps1.luna = :luna "
                          "and ps1.anul = :anul and ps1.procent is not distinct from ps.procent) "
                          "order by s.denumire, p.nume, p.prenume")
               .arg(dm->PrefixSchema));
    q->ParamByName(QStringLiteral("idspor")).SetValue(dm->tSporuri->FieldByName(QStringLiteral("id")).AsInteger());
    // Here lunac and anulc are the current period while luna and anul are the previous one, unlike
    // the other queries, where luna is the current month.
    q->ParamByName(QStringLiteral("lunac")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anulc")).SetValue(dm->AnulCurent);
    q->ParamByName(QStringLiteral("luna")).SetValue(luna);
    q->ParamByName(QStringLiteral("anul")).SetValue(anul);
    q->Open();
    qrListaVechime->QRLabel2->Caption = dm->tSporuri->FieldByName(QStringLiteral("denumire")).AsString() +
                                        QStringLiteral("   -    ") + LunaAnului(QStringLiteral(" "));
    Previzualizeaza(qrListaVechime);
}

// ---- the premiums and bonuses ----

void TfListe::StatStimulente()
{
    // The right is tested first, so a user without it is not asked. One answer holds for all the
    // ticked sections.
    const bool transfer = Permis(Operatie::Prime) && MessageBox(QStringLiteral("Doriti transfer al sumei nete pe stimulent acordat?"),
                                                       QString(), MB_YESNO) == IDYES;
    TZQuery* q = extra_dm->qStatStimulente;
    PentruSectiileBifate([&](int id, const QString& denumire) {
        q->Close();
        q->ParamByName(QStringLiteral("idsectie")).SetValue(id);
        q->Open();
        etichetePerioada(qrStatStimulente, denumire);
        Previzualizeaza(qrStatStimulente);
        // The transfer walks the same open rows that were previewed, so it has to come before the
        // Close.
        if (transfer)
            transferaDinStat(q, QStringLiteral("stimulente_nete"), QStringLiteral("stimulente_nete"));
        q->Close();
    });
    // Done once after the last section, when the transfers are finished.
    redeschideLunile();
}

void TfListe::FluturasiStimulente()
{
    TZQuery* q = extra_dm->qStatStimulente;
    PentruSectiileBifate([&](int id, const QString&) {
        q->Close();
        q->ParamByName(QStringLiteral("idsectie")).SetValue(id);
        // Every person with a bonus gets his payslip, taxed or not (the
        // dataset holds the bonuses above 0).
        q->Open();
        qrFluturasStimulente->QRLabel7->Caption = LunaAnului(QStringLiteral(" "));
        Previzualizeaza(qrFluturasStimulente);
        q->Close();
    });
}

void TfListe::CentralizatorStimulente()
{
    TZQuery* q = extra_dm->qCentralizatorStimulente;
    q->Close();
    {
        AsteptatiPeDurata asteptati;
        q->Open();
    }
    perioadaCentralizator(qrCentralizatorStimulente);
    Previzualizeaza(qrCentralizatorStimulente);
    q->Close();
}

namespace {

// The premium rows of a section from the month rows (premiums not paid
// with the advance), with each person's id for the transfer.
QString primeDinLuna()
{
    // Gives its columns the names the premium statement works with, so qrStatPrime and the
    // transfer can read either source. There is no card part here, hence the constant 0 for
    // prima_card.
    return QStringLiteral("select p.id as idpers, p.idsectie, p.nume, p.prenume, p.marca, p.functia, s.primabruta as prima, "
                          "s.prima_somaj, s.prima_cas, s.prima_sanatate, s.prima_impozit, s.primaneta as prima_nete, "
                          "0 as prima_card from %1personal as p, %1salarizare as s where p.id = s.idpers and s.luna = :luna "
                          "and s.anul = :anul and p.idsectie = :idsectie and s.primabruta > 0 order by p.nume, p.prenume")
        .arg(dm->PrefixSchema);
}

}  // namespace

void TfListe::StatPrime()
{
    TZQuery* q = extra_dm->qStatPrime;
    // The loop below replaces the dataset's text, so the original is put under a TextTemporar
    // first.
    TextTemporar pastrat(q, q->SQL.Text());
    const bool transfer = Permis(Operatie::Prime) && MessageBox(QStringLiteral("Doriti transfer al sumei nete pe prima acordata?"),
                                                       QString(), MB_YESNO) == IDYES;
    qrStatPrime->titlu->Caption = QStringLiteral("STAT PLATA PRIME");
    // Kept apart because q->SQL may already hold the month-row query when the next section comes.
    const QString textPrime = q->SQL.Text();
    // The destructor refreshes the month datasets however the method is left, also when a section
    // fails after earlier ones were already transferred.
    struct Reciteste {
        ~Reciteste() { redeschideLunile(); }
    } reciteste;
    PentruSectiileBifate([&](int id, const QString& denumire) {
        q->Close();
        // The text is set before the parameters because luna and anul are bound for the month-row
        // query alone; the other text gets just the section here.
        if (!dm->PrimeAvans) {
            q->SQL.SetText(primeDinLuna());
            q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
            q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
        } else
            q->SQL.SetText(textPrime);
        q->ParamByName(QStringLiteral("idsectie")).SetValue(id);
        q->Open();
        etichetePerioada(qrStatPrime, denumire);
        Previzualizeaza(qrStatPrime);
        // With the month-row query prima_nete is primaneta itself, so the transfer only cuts it to
        // whole lei and turns an empty value into 0.
        if (transfer)
            transferaDinStat(q, QStringLiteral("prima_nete"), QStringLiteral("primaneta"));
        q->Close();
    });
}

void TfListe::FluturasiPrime()
{
    const std::optional<QList<int>> alese = AlegeSectiile();
    if (!alese)
        return;
    const QList<int>& sectii = *alese;
    TZQuery* q = extra_dm->qStatPrime;
    qrFluturasPrime->QRLabel7->Caption = LunaAnului(QStringLiteral(" "));
    // One ticked section offers the choice of persons; two or more print whole sections with the
    // dataset's own text, in the loop at the end.
    if (sectii.size() < 2) {
        if (sectii.isEmpty())
            return;
        const auto persoane = persoaneleSectiei(sectii.first());
        if (!persoane || persoane->isEmpty())
            return;
        PuneSectia(sectii.first());
        // The function works out the whole section and the outer condition keeps the ticked
        // persons. The replaced text is confined to this branch.
        TextTemporar text(q, QStringLiteral("select * from %1calcul_stat_suma(:idsectie, :luna, :anul, 0, 0, 0, 0, 0) "
                                            "where idpers = any(cast(:persoane as integer[]))")
                                 .arg(dm->PrefixSchema));
        q->ParamByName(QStringLiteral("idsectie")).SetValue(sectii.first());
        q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
        q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
        q->ParamByName(QStringLiteral("persoane")).SetValue(TablouIntregi(*persoane));
        q->Open();
        Previzualizeaza(qrFluturasPrime);
        return;
    }
    for (int id : sectii) {
        PuneSectia(id);
        q->Close();
        q->ParamByName(QStringLiteral("idsectie")).SetValue(id);
        q->Open();
        Previzualizeaza(qrFluturasPrime);
        q->Close();
    }
}

void TfListe::CentralizatorPrime()
{
    TZQuery* q = extra_dm->qCentralizatorPrime;
    const QString p = dm->PrefixSchema;
    // When PrimeAvans is set the dataset gets its own text back, which lets both cases share one
    // object and one path. The other query sums the month rows with a gross premium above 0, so a
    // section without premiums has no line, and sections bearing the same name are added together
    // because the grouping is by name.
    TextTemporar text(
        q, dm->PrimeAvans
               ? q->SQL.Text()
               : QStringLiteral("select se.denumire, sum(coalesce(s.primabruta, 0)) as prima, sum(coalesce(s.prima_somaj, 0)) "
                                "as prima_somaj, sum(coalesce(s.prima_cas, 0)) as prima_cas, sum(coalesce(s.prima_sanatate, 0)) "
                                "as prima_sanatate, sum(coalesce(s.prima_impozit, 0)) as prima_impozit, "
                                "sum(coalesce(s.primaneta, 0)) as prima_nete, cast(0 as numeric) as prima_card from "
                                "%1personal as p, %1salarizare as s, %1sectii as se where p.id = s.idpers and s.luna = :luna "
                                "and s.anul = :anul and s.primabruta > 0 and p.idsectie = se.id group by se.denumire "
                                "order by se.denumire")
                     .arg(p));
    // These two parameters are bound just for the month-row query written above.
    if (!dm->PrimeAvans) {
        q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
        q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    }
    {
        AsteptatiPeDurata asteptati;
        q->Open();
    }
    perioadaCentralizator(qrCentralizatorPrime);
    Previzualizeaza(qrCentralizatorPrime);
}

void TfListe::StatPrimeVacanta()
{
    TZQuery* q = extra_dm->qStatPrime;
    // The function that also serves the premium payslips, called with 8 instead of 0 as its fourth
    // argument. The result goes through the premium dataset and report.
    TextTemporar text(q, QStringLiteral("select * from %1calcul_stat_suma(:idsectie, :luna, :anul, 8, 0, 0, 0, 0)")
                             .arg(dm->PrefixSchema));
    // The report is shared with the premium statement, so its usual title is put back on any way
    // out, including an exception.
    struct Titlu {
        ~Titlu() { qrStatPrime->titlu->Caption = QStringLiteral("STAT PLATA PRIME"); }
    } titlu;
    PentruSectiileBifate([&](int id, const QString& denumire) {
        q->Close();
        q->ParamByName(QStringLiteral("idsectie")).SetValue(id);
        q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
        q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
        q->Open();
        qrStatPrime->titlu->Caption = QStringLiteral("Stat prime  de vacanta");
        etichetePerioada(qrStatPrime, denumire);
        Previzualizeaza(qrStatPrime);
        q->Close();
    });
}

// ---- E: the difference statement ----

void TfListe::StatDiferenta()
{
    // The period screen is reached through the EcranAltaPerioada interface; when it does not offer
    // it, or there is no difference report, nothing is shown.
    TForm* perioade = AlegereaAlteiPerioade();
    auto* altaPerioada = Ofera<EcranAltaPerioada>(perioade);
    if (!altaPerioada || !StatDiferente)
        return;
    altaPerioada->ListeazaLuniUlterioare(true);
    if (perioade->ShowModal() != mrOk)
        return;
    // The dialog leaves the chosen period as the current row of qManevra2, so the name must be
    // read before the dataset is closed. It serves both as the caption and as the schema name.
    const QString alta = dm->qManevra2->FieldByName(QStringLiteral("nume")).AsString();
    dm->qManevra2->Close();
    const std::optional<QList<int>> alese = AlegeSectiile();
    if (!alese || alese->isEmpty())
        return;
    const QList<int>& sectii = *alese;
    // The bonus validation writes in the other period: only with the
    // payroll right and when the clerk says so.
    if (Permis(Operatie::Prime) &&
        MessageBox(QStringLiteral("Se valideaza sporurile in perioada aleasa (") + alta + QStringLiteral("). Continuati?"),
                   QStringLiteral("ATENTIE!"), MB_YESNO) == IDYES) {
        // A schema name cannot be bound in the second statement, so it is written into the text
        // between double quotes; schema_firma receives it beforehand as a parameter. The
        // validation runs in the chosen period's schema but for the current month and year, and it
        // comes before the loop so that the statements are computed after it.
        const QString schema = alta;
        dm->db->ExecuteParams(QStringLiteral("select %1schema_firma($1)").arg(dm->PrefixSchema), {schema.toUtf8()});
        dm->db->ExecuteParams(QStringLiteral("select * from \"%1\".validare_sporuri($1, $2)").arg(schema),
                              {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent)});
    }
    TZQuery* q = extra_dm->qCalcul;
    // The function is taken from the current schema and receives the other period's schema as a
    // parameter, so a single query compares the two.
    TextTemporar text(q, QStringLiteral("select * from %1calcul_stat_diferente(:idsectie, :luna, :anul, :schema)")
                             .arg(dm->PrefixSchema));
    // Each section gets its own preview, and the dataset is closed before the next one binds its
    // parameters.
    for (int id : sectii) {
        const QString denumire = PuneSectia(id);
        q->Close();
        q->ParamByName(QStringLiteral("idsectie")).SetValue(id);
        q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
        q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
        q->ParamByName(QStringLiteral("schema")).SetValue(alta);
        q->Open();
        StatDiferente->PrevizualizeazaDiferente(denumire, alta);
        q->Close();
    }
}
