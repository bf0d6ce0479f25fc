/*
 * Handles the saving and cursor events of the program's data module and settles saves that another
 * workstation got ahead of. LeagaEvenimente ties the datasets to the handlers; TrateazaConflicte
 * gives a module's datasets one answer to a refused save or deletion. A scroll looks at which
 * window is active and reopens, filters or positions the datasets that window shows. A save goes
 * through the Before handler, then AfterApply inside the transaction, then AfterPost, which
 * rereads dependent tables. The handlers share the cursors of tPersonal, tSalarizare and tSectii,
 * the current month and the schema prefix, so these must be right before a handler runs.
 */
#include "shell/udm.h"

#include "platform/core/Application.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DbErrors.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/Ecrane.h"
#include "shell/Functii.h"
#include "shell/PreluareInCurs.h"
#include "shell/StareFirma.h"
#include "shell/udmFluturas.h"
#include "shell/uextra_dm.h"

#include <QPointer>
#include <exception>
#include <map>


namespace {

// The field names of a table dataset that a save zeroes when empty: all but
// the first (the id) and those whose name holds "id".
bool zeroabil(const TField& f, bool siLogice)
{
    // The match is case-sensitive and anywhere in the name: "idsectie" is passed over, and so is a
    // name like "individual", which holds the two letters further in. A numeric column named that
    // way keeps its null.
    if (f.FieldName().contains(QLatin1String("id")))
        return false;
    // Only numbers and, on request, logical fields get a zero; texts and dates fall to the default
    // branch and stay null, since null there means that nothing was filled in.
    switch (f.DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftFloat:
    case ftBCD:
        return true;
    case ftBoolean:
        return siLogice;
    default:
        return false;
    }
}

// Closes the query before binding, so that the next Open runs with the new values and reads the
// server again. An empty result is no error here; the callers simply show no lines.
void redeschide(TZQuery* q, std::initializer_list<std::pair<const char*, QVariant>> parametri)
{
    q->Close();
    for (const auto& [nume, valoare] : parametri)
        q->ParamByName(QString::fromLatin1(nume)).SetValue(valoare);
    q->Open();
}

// Writes field by field into the current record, so the dataset must already be in insert or edit.
// The callers here are AfterInsert handlers, where that holds.
void seteaza(TDataSet* ds, std::initializer_list<std::pair<const char*, QVariant>> valori)
{
    for (const auto& [nume, valoare] : valori)
        ds->FieldByName(QString::fromLatin1(nume)).SetValue(valoare);
}

}  // namespace

// ---- records changed by another workstation ------------------------------------

namespace {

// The window in front when a row's save was refused, by dataset.
std::map<const TDataSet*, QPointer<TForm>> ferestreRefuzuri;

// The datasets whose saves say another workstation's row themselves, with
// the number of scopes that say so.
std::map<const TDataSet*, int> spuseInFereastra;

}  // namespace

// A count and not a flag, so that two scopes on the same dataset may overlap: the inner one ending
// leaves the outer one in force.
RandulAltuiaInFereastra::RandulAltuiaInFereastra(const TDataSet* ds) : ds_(ds) { ++spuseInFereastra[ds_]; }

RandulAltuiaInFereastra::~RandulAltuiaInFereastra()
{
    // The entry must go when the count reaches zero, because the handler in TrateazaConflicte only
    // asks whether the dataset is in the map. An entry left with 0 would keep its question silent
    // for good.
    if (--spuseInFereastra[ds_] == 0)
        spuseInFereastra.erase(ds_);
}

namespace {

// What the clerk typed into the record of `t` being saved: every field's
// value, and whether it differs from the row as it was read (in a new
// record: whether it holds anything).
struct Tastat {
    QString camp;
    QVariant valoare;
    bool schimbat;
};

// Must be called while the record is still being edited: Cancel drops the typed values, and
// SalveazaDinDialog needs them afterwards to put them over the fresh row.
std::vector<Tastat> tastat(const TDataSet& t)
{
    std::vector<Tastat> valori;
    for (int i = 0; i < t.FieldCount(); ++i) {
        const TField& f = t.Fields(i);
        // Read-only fields are left out because the list is later written back with SetValue.
        if (f.ReadOnly)
            continue;
        // A number of decimals as its text, which is exact.
        const QVariant valoare = f.IsNull() || f.DataType() != ftBCD ? f.Value() : QVariant(f.AsString());
        // The comparison uses the field's own values, not the exact text kept beside them, so a
        // decimal shown differently does not count as changed. A field the clerk emptied does
        // count, with a null value.
        valori.push_back({f.FieldName(), valoare, f.Value() != f.OldValue()});
    }
    return valori;
}

// Both sentences are built from the caller's words for the record and for the two buttons;
// `feminin` only chooses the grammatical forms that agree with them. `sters` chooses between
// putting the values over the existing row and putting them into a new one.
QString spusInFereastra(const RandInDialog& rand, bool sters)
{
    const bool f = rand.feminin;
    if (!sters)
        return QStringLiteral("%1 a fost %2 intre timp de pe alt calculator. Valorile tastate aici sunt puse peste %3: "
                              "%4 le salveaza, %5 %6 pastreaza.")
            .arg(rand.ce, f ? QStringLiteral("schimbata") : QStringLiteral("schimbat"),
                 f ? QStringLiteral("ea") : QStringLiteral("el"), rand.salveaza, rand.renunta,
                 f ? QStringLiteral("o") : QStringLiteral("il"));
    return QStringLiteral("%1 a fost %2 intre timp de pe alt calculator. Valorile tastate aici sunt puse %3: "
                          "%4 le salveaza, %5 %6.")
        .arg(rand.ce, f ? QStringLiteral("stearsa") : QStringLiteral("sters"),
             f ? QStringLiteral("intr-una noua") : QStringLiteral("intr-unul nou"), rand.salveaza, rand.renunta,
             f ? QStringLiteral("o lasa stearsa") : QStringLiteral("il lasa sters"));
}

}  // namespace

// Shows the window through `arata` and posts when it answers mrOk, going round again as long as
// another workstation's row is in the way. The caller has the record in edit or insert beforehand.
// True means that the row was written; false means that the clerk gave up or was told of a
// duplicate. Other failures are thrown on, with the edit cancelled first.
bool SalveazaDinDialog(TZTable* t, const std::function<int()>& arata, const RandInDialog& rand, const QString& cheie,
                       const QString& dublura)
{
    const auto renunta = [t] {
        // Cancel is called only on a record that is being edited, as the window itself may already
        // have ended the edit before it returned.
        if (t->State() == dsEdit || t->State() == dsInsert)
            t->Cancel();
    };
    for (int rezultat = arata();; rezultat = arata()) {
        if (rezultat != mrOk) {
            renunta();
            return false;
        }
        // Kept outside the try because the decision to pass the refusal on is made later, after
        // the table has been reread, when the catch block is over.
        std::exception_ptr refuz;
        bool cheieLuata = false;
        try {
            // Lives just for the Post: while it stands, the dataset's error handler does not ask
            // its own question, and the exception arrives in the catch below.
            const RandulAltuiaInFereastra spusAici(t);
            t->Post();
            return true;
        } catch (const EZSQLException& e) {
            // 23505 is PostgreSQL's code for a broken unique key. With a text in `dublura` it ends
            // the dialog with that text; without one it may still be a row that another
            // workstation added under the same key, which the steps after the catch find out.
            cheieLuata = e.SQLState == QLatin1String("23505");
            if (cheieLuata && !dublura.isEmpty()) {
                renunta();
                ShowMessage(dublura);
                return false;
            }
            // Anything that is not a clash with another workstation cannot be cured by showing the
            // window again, so it goes to the caller.
            if (!EsteRandulAltuia(e)) {
                renunta();
                throw;
            }
            refuz = std::current_exception();
        } catch (...) {
            // What was typed is not left for another window to post.
            renunta();
            throw;
        }
        // The row as another workstation left it, and what was typed here
        // over it: the fields typed, over the row that is there; every one,
        // into a new row, when it is gone.
        const std::vector<Tastat> valori = tastat(*t);
        // `cheie` lists field names separated by semicolons, as Locate takes them. Their values
        // are read before Cancel, from the record as typed, because in a new record they exist
        // nowhere else.
        QVariantList valoriCheie;
        for (const QString& c : cheie.split(u';'))
            valoriCheie << t->FieldByName(c).Value();
        // The order matters: Cancel ends the edit so that Refresh has nothing pending to post, and
        // only after Refresh does Locate see what the other workstation did.
        t->Cancel();
        t->Refresh();
        const bool sters = !t->Locate(cheie, valoriCheie);
        // A key taken under no row of this one's `cheie` is another row's.
        if (sters && cheieLuata)
            std::rethrow_exception(refuz);
        // Append runs the table's AfterInsert handler, if it has one, so its defaults are in place
        // before the typed values go over them.
        if (sters)
            t->Append();
        else
            t->Edit();
        // Over an existing row only the changed fields are written, which keeps the other
        // workstation's work. If the clerk here changed A from 1 to 2 while B became 5 elsewhere,
        // the row shows A = 2 and B = 5. Into a new row go the values that are not null, so an
        // empty field does not wipe a default.
        for (const Tastat& v : valori)
            if (sters ? !v.valoare.isNull() : v.schimbat)
                t->FieldByName(v.camp).SetValue(v.valoare);
        ShowMessage(spusInFereastra(rand, sters));
    }
}

void TrateazaConflicte(TComponent* modul)
{
    // One handler for refused saves and refused deletions. It notes the window in front before any
    // test, so that RenuntaLaSalvarileRefuzate later knows whose refusal it was even when no
    // question is asked here. Returning early leaves `actiune` as it came, and the error goes its
    // usual way.
    auto intreaba = [](TDataSet& ds, const EDatabaseError& e, TDataAction& actiune) {
        ferestreRefuzuri[&ds] = TForm::ActiveForm();
        // The window that saves says it, and the refusal reaches its catch.
        if (!dynamic_cast<const ERecordChanged*>(&e) || spuseInFereastra.contains(&ds))
            return;
        // After a save the server refused: an Enter typed ahead drops nothing.
        const QString intrebare =
            e.Message + QStringLiteral("!\nDoriti sa reincarcati inregistrarea? Modificarile nesalvate se vor pierde.");
        // The default button is No, which keeps the typed values. On Yes, Cancel has to come
        // before Refresh, or the record would still be in edit while the table is reread.
        if (MessageDlg(intrebare, mtConfirmation, mbYes | mbNo, 0, mbNo) == mrYes) {
            ds.Cancel();
            ds.Refresh();
        }
        // Either way the clerk has been told.
        actiune = daAbort;
    };
    // Only the datasets the module owns at this moment get the handler, so the call belongs after
    // they have been created.
    for (TComponent* c : modul->ComponentList()) {
        if (auto* ds = dynamic_cast<TDataSet*>(c)) {
            ds->OnPostError = intreaba;
            ds->OnDeleteError = intreaba;
        }
    }
}

// Drops edits whose save was refused once the window they came from is closed or destroyed, or is
// `siIn` itself. An edit in another window still on the screen is left to its clerk. Without this,
// a refused record would stay in edit and could be posted by the next window that uses the
// dataset.
void RenuntaLaSalvarileRefuzate(const TForm* siIn)
{
    // A module may not exist yet or any more; the inner loop's condition tests the pointer, so a
    // null one is skipped.
    for (TComponent* modul : std::initializer_list<TComponent*>{dm, extra_dm, dmFluturas}) {
        for (int i = 0; modul && i < modul->ComponentCount(); ++i) {
            auto* ds = dynamic_cast<TDataSet*>(modul->Components(i));
            if (!ds || !ds->PostRefused() || (ds->State() != dsEdit && ds->State() != dsInsert))
                continue;
            // A refusal the data module did not hear of (no server's) is
            // the window's own business.
            const auto it = ferestreRefuzuri.find(ds);
            if (it == ferestreRefuzuri.end())
                continue;
            // The map holds a QPointer, which becomes null when the window is destroyed, so a
            // window that is gone reads as null here and not as a dangling address.
            const TForm* fereastra = it->second.data();
            if (!fereastra || !fereastra->Showing() || fereastra == siIn)
                ds->Cancel();
        }
    }
    // Entries of windows that no longer show are removed, so the map does not grow and an old
    // refusal is not taken for a new one. The iterator comes from erase or from next, as an erased
    // one cannot be advanced.
    for (auto it = ferestreRefuzuri.begin(); it != ferestreRefuzuri.end();)
        it = it->second && it->second->Showing() ? std::next(it) : ferestreRefuzuri.erase(it);
}

// ---- creation and the settings ----------------------------------------------

void Tdm::DataModuleCreate()
{
    NumeCalculator = HostName().left(512);
    AnulCurent = 2009;
    LunaCurenta = 1;
    TableTexts.clear();
    SqlTextQrys.clear();
    SqlTextQryrs.clear();
    UpdateSqlTexts.clear();
    TexteSalvate = false;
    CodProdus = QStringLiteral("14");
    // While the prefix is empty no company is chosen, and VerificaLunaFirmei lets the datasets
    // work without a check.
    PrefixSchema.clear();
    const char* const luni[] = {"Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie",
                                "Iulie", "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    const char* const scurte[] = {"Ian", "Febr", "Mar", "Apr", "Mai", "Iun", "Iul", "Aug", "Sept", "Oct", "NoV", "Dec"};
    const int zile[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The arrays are indexed by the month's number, from 1, while the lists above start at 0:
    // NumeLuna[1] is "Ianuarie" and ZileLuna[12] is 31. Position 0 is not filled here.
    for (int i = 1; i <= 12; ++i) {
        NumeLuna[size_t(i)] = QString::fromLatin1(luni[i - 1]);
        NumeLunaScurt[size_t(i)] = QString::fromLatin1(scurte[i - 1]);
        ZileLuna[size_t(i)] = zile[i - 1];
    }
    SectieNoua = Trelmax = Zabrel = Feltrana = false;
    // The document must be loaded before its root is taken, and the root before the background's
    // path is read from it. A failure at one step skips those after it, and the program starts
    // with what it has.
    try {
        IncarcaSetari(DocumentSetari);
        RadacinaSetari = DocumentSetari.DocumentElement();
        CodClient = CitesteCodClient();
        CitesteOptiuni(*this);
        CaleFundal = CitesteCaleFundal(RadacinaSetari);
    } catch (...) {
        // Shown as the program shows any error; what was read so far stays.
        if (Application)
            Application->HandleException(std::current_exception());
    }
}

void Tdm::DataModuleDestroy()
{
    // A document that never loaded is not written over the user's file.
    if (!DocumentSetari.Active())
        return;
    // An error in writing the settings is shown and goes no further, so the rest of the closing
    // down still takes place. Application may be gone by then, hence the test.
    try {
        DocumentSetari.SaveToFile(CaleSalariiXml());
    } catch (...) {
        if (Application)
            Application->HandleException(std::current_exception());
    }
}

// ---- the company's month on another workstation ---------------------------------

void Tdm::VerificaLunaFirmei(TDataSet& ds)
{
    // The company list and the users are not the data of a month.
    if (&ds == tMonitor || &ds == tUtilizatori || PrefixSchema.isEmpty() || IdFirma.isEmpty())
        return;
    VerificaStareaFirmei(*db, NumeSchema());
}

// ---- the person's month row ---------------------------------------------------

bool Tdm::AdaugaRandSalarizare(int idpers) { return AdaugaRandSalarizare(idpers, LunaCurenta, AnulCurent); }

// Adds the person's row for a given month if he has none. The answer is true only when this call
// wrote the row; false means that it was there already, which is no error.
bool Tdm::AdaugaRandSalarizare(int idpers, int luna, int anul)
{
    // The test and the insert are one statement, and the unique key of the
    // table keeps a second row out should another workstation write the
    // same one meanwhile.
    const QString text = TextRandNou(PrefixSchema + QStringLiteral("salarizare"),
                                     QStringLiteral("$1::integer, $2::integer, $3::integer"),
                                     QStringLiteral("where not exists (select 1 from %1salarizare where idpers = $1 "
                                                    "and luna = $2 and anul = $3)")
                                         .arg(PrefixSchema));
    if (db->Exec(text, {idpers, luna, anul}) == 0)
        return false;
    // A row another window is editing is not posted behind its back.
    if (tSalarizare->Active() && tSalarizare->State() == dsBrowse)
        tSalarizare->Refresh();
    return true;
}

// Brings tSalarizare to the person's row of the current month. The rows already read are searched
// first, so scrolling over people who have their row writes nothing to the server. Otherwise the
// row is added, which also rereads the table if it is not being edited, and the search is repeated
// to move the cursor there.
void Tdm::AsiguraRandSalarizare(int idpers)
{
    const QVariantList cheie{idpers, LunaCurenta, AnulCurent};
    if (tSalarizare->Locate(QStringLiteral("idpers;luna;anul"), cheie))
        return;
    AdaugaRandSalarizare(idpers);
    tSalarizare->Locate(QStringLiteral("idpers;luna;anul"), cheie);
}

// ---- the employee record --------------------------------------------------------

namespace {

// The code alone would also match other unique keys, so the constraint's name is looked for in the
// message. Renaming that constraint in the database would stop SalveazaPersoana from recognising a
// taken number.
bool marcaDuplicata(const EZSQLException& e)
{
    return e.SQLState == QLatin1String("23505") && e.Message.contains(QLatin1String("personal_marca_key"));
}

}  // namespace

// Proposes the largest numeric marca plus one: with "7", "0012" and "A5" in the table the answer
// is "13", without leading zeros. It is empty when there is no number to go on. Nothing is
// reserved, so two workstations may get the same proposal; SalveazaPersoana deals with that.
QString Tdm::PropuneMarca()
{
    try {
        // qManevra is a shared query: tAjutorAfterScroll puts a different text into it. It is
        // therefore closed first and given its text on each call, and closed again on both ways
        // out.
        qManevra->Close();
        // Only the numbers that fit (a marca of letters, or of more digits
        // than a whole number holds, is passed over, not an error that
        // stops every proposal).
        qManevra->SQL.SetText(QStringLiteral("select max(n) as marca from (select case when btrim(marca) ~ "
                                             "'^[0-9]{1,10}$' then cast(btrim(marca) as bigint) end as n from "
                                             "%1personal) m where n <= 2147483647")
                                  .arg(PrefixSchema));
        qManevra->Open();
        const TField& m = qManevra->FieldByName(QStringLiteral("marca"));
        const QString marca = m.IsNull() ? QString() : QString::number(m.AsLargeInt() + 1);
        qManevra->Close();
        return marca;
    } catch (const Exception&) {
        // A proposal is only a convenience, so a failure leaves the number for the clerk to type
        // instead of stopping the new record.
        qManevra->Close();
        return QString();
    }
}

// Posts the person, and when the number was taken meanwhile tries again with a fresh proposal.
// Errors other than a duplicate marca pass through unchanged.
void Tdm::SalveazaPersoana()
{
    TField& marca = tPersonal->FieldByName(QStringLiteral("marca"));
    for (int incercare = 0;; ++incercare) {
        try {
            tPersonal->Post();
            return;
        } catch (const EZSQLException& e) {
            if (!marcaDuplicata(e))
                throw;
            // Only a number the program itself proposed for a new record, and the clerk left as it
            // was, may be replaced quietly. One he typed, or one on an existing person, is
            // reported to him.
            const bool propusa = tPersonal->State() == dsInsert && !MarcaPropusa.isEmpty() &&
                                 marca.AsString() == MarcaPropusa;
            // The first attempt has number 0, so at most 21 posts are tried before the clerk is
            // told; the limit keeps the loop from running without end.
            if (!propusa || incercare >= 20)
                throw Exception(QStringLiteral("Marca %1 este folosita deja de alt salariat!").arg(marca.AsString()));
            // Another workstation took the number meanwhile: the next one.
            MarcaPropusa = PropuneMarca();
            // MarcaPropusa and the field change together; otherwise the comparison in the next
            // round would take the new number for one typed by the clerk.
            marca.SetAsString(MarcaPropusa);
        }
    }
}

bool Tdm::PoateStergePersoana()
{
    // With no person under the cursor, or one not yet saved, there are no month rows to protect.
    if (!tPersonal->Active() || tPersonal->IsEmpty() || tPersonal->State() == dsInsert)
        return true;
    // A closed month is in statements and declarations already made: the
    // person stays, moved to the section of those who left.
    const TPgResult r = db->ExecuteParams(
        QStringLiteral("select exists (select 1 from %1salarizare where idpers = $1 and anul::bigint * 12 + luna < $2)")
            .arg(PrefixSchema),
        {tPersonal->FieldByName(QStringLiteral("id")).AsString().toUtf8(),
         QByteArray::number(AnulCurent * 12 + LunaCurenta)});
    // The server sends a boolean as the text "t" or "f". Months are compared as year times 12 plus
    // month, which runs on over the year's end: December 2023 is 24288 and January 2024 is 24289.
    // With March 2024 current, 24291, a row of February, 24290, forbids the deletion, while a row
    // of March itself does not.
    if (QByteArray(PQgetvalue(r.get(), 0, 0)) != "t")
        return true;
    ShowMessage(QStringLiteral("Salariatul are luni de salarizare incheiate si nu poate fi sters! "
                               "Mutati-l in sectia angajatilor pasivi."));
    return false;
}

// Completes a dependant typed before his person had an id. It runs from tPersonal's AfterApply,
// when the id is known. A dependant who already has an idpers is left alone, as he belongs to
// someone.
void Tdm::SalveazaCoasiguratNou(int idpers)
{
    TZTable* c = tCoasigurati;
    if (!c->Active() || c->State() != dsInsert || !c->FieldByName(QStringLiteral("idpers")).IsNull())
        return;
    c->FieldByName(QStringLiteral("idpers")).SetAsInteger(idpers);
    c->Post();
}

// ---- events -------------------------------------------------------------------

void Tdm::LeagaEvenimente()
{
    using namespace std::placeholders;
    // Turns a method into the handler a dataset expects. The handler keeps the plain `this`
    // pointer, so the module must live as long as the datasets may raise events.
    auto leaga = [this](void (Tdm::*h)(TDataSet&)) { return [this, h](TDataSet& ds) { (this->*h)(ds); }; };
    tPersonal->AfterScroll = leaga(&Tdm::tPersonalAfterScroll);
    tPersonal->AfterInsert = leaga(&Tdm::tPersonalAfterInsert);
    tPersonal->BeforePost = leaga(&Tdm::tPersonalBeforePost);
    tPersonal->AfterPost = leaga(&Tdm::tPersonalAfterPost);
    qSalarizare->AfterScroll = leaga(&Tdm::qSalarizareAfterScroll);
    qSalarizare->AfterPost = leaga(&Tdm::qSalarizareAfterPost);
    tSectii->AfterScroll = leaga(&Tdm::tSectiiAfterScroll);
    tSectii->AfterInsert = leaga(&Tdm::tSectiiAfterInsert);
    tSectii->AfterPost = leaga(&Tdm::tSectiiAfterPost);
    tSectii->BeforeDelete = leaga(&Tdm::tSectiiBeforeDelete);
    tBazeSporuri->AfterScroll = leaga(&Tdm::tBazeSporuriAfterScroll);
    // Shares the handler of tBazeSporuri, which reads the cursor of tBazeSporuri whichever of the
    // two tables moved. The same goes for tCoasigurati_sociali and tAjutor further down.
    tTipAct->AfterScroll = leaga(&Tdm::tBazeSporuriAfterScroll);
    tSporuri->AfterScroll = leaga(&Tdm::tSporuriAfterScroll);
    tSporuri->AfterInsert = leaga(&Tdm::tSporuriAfterInsert);
    tRetineri->AfterInsert = leaga(&Tdm::tRetineriAfterInsert);
    tRetineri->AfterPost = leaga(&Tdm::tRetineriAfterPost);
    tAjutor->AfterScroll = leaga(&Tdm::tAjutorAfterScroll);
    tAjutor->AfterInsert = leaga(&Tdm::tAjutorAfterInsert);
    tCoasigurati_sociali->AfterScroll = leaga(&Tdm::tAjutorAfterScroll);
    tCoasigurati_sociali->AfterInsert = leaga(&Tdm::tAjutorAfterInsert);
    qNote->AfterScroll = leaga(&Tdm::qNoteAfterScroll);
    // After a cancelled edit in one of these tables the note's position is set again;
    // qNoteAfterScroll does nothing unless the notes window is active.
    for (TDataSet* ds : std::initializer_list<TDataSet*>{tCor, td100, topeuri, td102})
        ds->AfterCancel = leaga(&Tdm::qNoteAfterScroll);
    tNote->AfterPost = leaga(&Tdm::tNoteAfterPost);
    td100->AfterScroll = leaga(&Tdm::td100AfterScroll);
    qPersoaneConturi->AfterScroll = leaga(&Tdm::qPersoaneConturiAfterScroll);
    tdda->AfterScroll = leaga(&Tdm::tddaAfterScroll);
    tRec->AfterInsert = leaga(&Tdm::tRecAfterInsert);
    tCaseAsigurari->AfterInsert = leaga(&Tdm::tCaseAsigurariAfterInsert);
    tConcediiMedicale->AfterInsert = leaga(&Tdm::tConcediiMedicaleAfterInsert);
    tFunctii->AfterInsert = leaga(&Tdm::tFunctiiAfterInsert);
    tPersonalRecrutat->AfterInsert = leaga(&Tdm::tPersonalRecrutatAfterInsert);
    tPersonalRecrutat->AfterScroll = leaga(&Tdm::tPersonalRecrutatAfterScroll);
    tCoasigurati->AfterInsert = leaga(&Tdm::tCoasiguratiAfterInsert);
    qTichete->AfterInsert = leaga(&Tdm::qTicheteAfterInsert);

    // Work that must stand or fall with the save runs inside its transaction.
    tPersonal->BeforeDelete = leaga(&Tdm::tPersonalBeforeDelete);
    // A deleted person has no row left to complete. After an insert or a change the empty fields
    // are zeroed, logical ones included, and only a new person can have a dependant waiting for
    // his id.
    tPersonal->AfterApply = [this](TDataSet& ds, TUpdateKind kind) {
        if (kind == ukDelete)
            return;
        const TField& id = ds.FieldByName(QStringLiteral("id"));
        ZeroGoluri(tPersonal, QStringLiteral("personal"), id.AsString(), true);
        if (kind == ukInsert)
            SalveazaCoasiguratNou(id.AsInteger());
    };
    // The query is what the clerk edits, but the row to complete is in the table salarizare, whose
    // id the query carries as id_1. tSalarizare only supplies the list of fields, and logical ones
    // keep their null here.
    qSalarizare->AfterApply = [this](TDataSet& ds, TUpdateKind kind) {
        if (kind == ukModify)
            ZeroGoluri(tSalarizare, QStringLiteral("salarizare"), ds.FieldByName(QStringLiteral("id_1")).AsString(),
                       false);
    };
    tSectii->AfterApply = [this](TDataSet& ds, TUpdateKind kind) {
        const QVariantList id{ds.FieldByName(QStringLiteral("id")).AsInteger()};
        if (kind == ukDelete) {
            // A section with people or departments is not deleted (the editor
            // refuses it first); one that a second workstation put someone
            // into meanwhile stays, with the people.
            const TPgResult r = db->ExecuteParams(
                QStringLiteral("select exists (select 1 from %1personal where idsectie = $1) or "
                               "exists (select 1 from %1compartimente where idsectie = $1)")
                    .arg(PrefixSchema),
                {QByteArray::number(id.front().toInt())});
            // Throwing inside the transaction takes the deletion back with it.
            if (QByteArray(PQgetvalue(r.get(), 0, 0)) == "t")
                throw Exception(QStringLiteral("Sectia are salariati sau compartimente si nu poate fi stearsa !!!"));
        } else if (kind == ukInsert && SectieNoua && tParametrii->Active() && !tParametrii->IsEmpty() &&
                   tParametrii->FieldByName(QStringLiteral("notedefalcate")).AsBoolean()) {
            // A new section gets an accounting-note line for every obligation.
            db->Exec(QStringLiteral("insert into %1note_cont (contd, contc, id_oblig, id_sectie) "
                                    "select contd, contc, id, $1 from %1obligatii order by id")
                         .arg(PrefixSchema),
                     id);
        }
    };
    // The statement covers every deduction marked as taken from the advance, not just the one
    // saved, so it also clears the rows of one that has just been given that mark.
    // tRetineriAfterPost then rereads tObligatii.
    tRetineri->AfterApply = [this](TDataSet&, TUpdateKind kind) {
        // Deductions taken from the advance have no obligation rows.
        if (kind != ukDelete)
            db->ExecuteDirect(QStringLiteral("delete from %1obligatii where id_retinere in (select id from %1retineri "
                                             "as re where re.dinavans = 't')")
                                  .arg(PrefixSchema));
    };
}

// Asks the server which columns of the table this login may update and remembers the answer, since
// ZeroGoluri needs it at each save. The key includes the schema prefix, so another company's table
// is asked about separately. For a table that does not exist to_regclass gives null, and the set
// is empty. That answer is remembered too, so a right granted later is not noticed while the entry
// stands.
QSet<QString> Tdm::ColoaneModificabile(const QString& numeTabel)
{
    const QString tabel = PrefixSchema + numeTabel;
    const auto gasit = coloaneModificabile_.constFind(tabel);
    if (gasit != coloaneModificabile_.cend())
        return *gasit;
    QSet<QString> coloane;
    const TPgResult r = db->ExecuteParams(
        QStringLiteral("select attname from pg_catalog.pg_attribute where attrelid = to_regclass($1) and attnum > 0 "
                       "and not attisdropped and has_column_privilege(attrelid, attnum, 'UPDATE')"),
        {tabel.toUtf8()});
    for (int i = 0; i < PQntuples(r.get()); ++i)
        coloane.insert(QString::fromUtf8(PQgetvalue(r.get(), i, 0)));
    coloaneModificabile_.insert(tabel, coloane);
    return coloane;
}

// Replaces nulls with 0 or false in the row just saved, through a single update. Values already
// there are kept by coalesce, so running it twice changes nothing more. The table must be open, as
// its fields tell which columns to treat.
void Tdm::ZeroGoluri(TZTable* tabel, const QString& numeTabel, const QString& id, bool siLogice)
{
    if (!tabel->Active() || id.isEmpty())
        return;
    // Only the columns this login may change: a personnel clerk's save of a
    // month row zeroes the money rights' columns, not the payroll's.
    const QSet<QString> modificabile = ColoaneModificabile(numeTabel);
    QStringList seturi;
    // Starts at 1 because field 0 is the id.
    for (int i = 1; i < tabel->FieldCount(); ++i) {
        const TField& f = tabel->Fields(i);
        if (!zeroabil(f, siLogice) || !modificabile.contains(f.FieldName().toLower()))
            continue;
        // For a numeric field named orepezi the piece built is "orepezi" = coalesce("orepezi", 0),
        // with the name quoted by QuoteIdent.
        const QString nume = QuoteIdent(f.FieldName());
        seturi << QStringLiteral("%1 = coalesce(%1, %2)")
                      .arg(nume, f.DataType() == ftBoolean ? QStringLiteral("false") : QStringLiteral("0"));
    }
    if (seturi.isEmpty())
        return;
    // A failure here must not undo the save itself.
    try {
        // In PostgreSQL a failed statement makes the rest of its transaction unusable until it is
        // rolled back, so the update gets a guard of its own inside the save's transaction. Only
        // the server's errors are swallowed; others still stop the save.
        TransactionGuard punct(*db);
        db->Exec(QStringLiteral("update %1%2 set %3 where id = $1").arg(PrefixSchema, numeTabel, seturi.join(u", ")),
                 {id.toInt()});
        punct.Commit();
    } catch (const EZSQLException&) {
    }
}

// Brings what the active window shows in line with the person under the cursor. The first two
// windows are served without leaving the method; from there on the first active window found ends
// it, so the order of the tests decides which one is served.
void Tdm::tPersonalAfterScroll(TDataSet&)
{
    if (!tPersonal->Active() || tPersonal->IsEmpty())
        return;
    const int id = tPersonal->FieldByName(QStringLiteral("id")).AsInteger();
    if (EsteActiva(fPersonalDecizii))
        redeschide(qDecizii, {{"id", id}});
    if (EsteActiva(fActe_aditionale))
        redeschide(qActe_aditionale, {{"id", id}});
    // That window follows qSalarizare, and qSalarizareAfterScroll reopens its queries.
    if (EsteActiva(fPersonalDrepturiBanesti))
        return;
    if (EsteActiva(fPersonal)) {
        tCor->Locate(QStringLiteral("cod"), {tPersonal->FieldByName(QStringLiteral("cor")).AsString()});
        // A dependant typed for a person being added goes with him when he
        // is dropped unwritten (his save refused, then "Renunta"): it has
        // no person to belong to, and the filter below would post it so.
        if (tCoasigurati->Active() && tCoasigurati->State() == dsInsert && tPersonal->State() != dsInsert &&
            tCoasigurati->FieldByName(QStringLiteral("idpers")).IsNull())
            tCoasigurati->Cancel();
        // The filter is set after the unfinished dependant is dropped, and shows only the
        // dependants of this person.
        tCoasigurati->SetFilter(QStringLiteral("idpers = '%1'").arg(id));
        tCoasigurati->SetFiltered(true);
        // A person being added has no id yet; his row comes with his insert.
        if (tPersonal->State() == dsEdit)
            AdaugaRandSalarizare(id);
        return;
    }
    if (EsteActiva(fPontajSalarizare)) {
        // Not under the certificate dialog, which is editing a certificate.
        if (!EsteAfisata(fConcediiMedicale))
            if (auto* pontaj = Ofera<EcranPontaj>(fPontajSalarizare))
                pontaj->AfiseazaConcediiMedicale();
        return;
    }
    if (EsteActiva(fAcord)) {
        // The days run from 1 to 31 for any month, which takes in the whole month without
        // reckoning its length.
        redeschide(qAcordOperatie, {{"idpers", id}, {"luna", LunaCurenta}, {"anul", AnulCurent}, {"ziua1", 1}, {"ziua2", 31}});
        return;
    }
    if (EsteActiva(fActualizareAvans)) {
        AsiguraRandSalarizare(id);
        return;
    }
    // Both windows work on tBazaCm, so one row per person serves the two.
    if (EsteActiva(fBazaCm) || EsteActiva(fBazaCo)) {
        AsiguraBazaCalcul(id);
        return;
    }
    if (EsteActiva(fCV)) {
        redeschide(studii, {{"id", id}});
        if (auto* cv = Ofera<EcranCV>(fCV))
            cv->ArataPoza();
        return;
    }
    if (EsteActiva(fTichete)) {
        // Must come before the window is told: it puts tSalarizare on this person's month, and the
        // id read next is taken from there. qTicheteAfterInsert relies on the same position.
        AsiguraRandSalarizare(id);
        if (auto* tichete = Ofera<EcranTichete>(fTichete))
            tichete->AfiseazaTichete(tSalarizare->FieldByName(QStringLiteral("id")).AsInteger());
        return;
    }
    if (EsteActiva(fTransferPeCard)) {
        redeschide(qPersoaneConturi, {{"idpers", id}, {"luna", LunaCurenta}, {"anul", AnulCurent}});
        return;
    }
    if (EsteActiva(fMeniuPersonal))
        if (auto* hub = Ofera<EcranMeniuPersonal>(fMeniuPersonal))
            hub->ScrieMarca(tPersonal->FieldByName(QStringLiteral("marca")).AsString());
}

// Makes sure the person has a row in tBazaCm and leaves the cursor on it. The table is opened on
// first use, and a new row is posted at once with only the person filled in.
void Tdm::AsiguraBazaCalcul(int idpers)
{
    if (!tBazaCm->Active())
        tBazaCm->Open();
    if (tBazaCm->Locate(QStringLiteral("idpers"), {idpers}))
        return;
    tBazaCm->Append();
    tBazaCm->FieldByName(QStringLiteral("idpers")).SetAsInteger(idpers);
    tBazaCm->Post();
}

void Tdm::tPersonalAfterInsert(TDataSet&)
{
    seteaza(tPersonal, {{"orepezi", 8}, {"orenormale", 8}, {"grupamunca", 3}, {"tipcadru", 3}, {"tasca", 1}});
    for (const char* c : {"arefunctiedebaza", "platestesomaj", "platestecas", "platestecass", "platesteimpozit",
                          "sedepuneff", "plateste_cci", "plateste_garantare", "plateste_fambp"})
        tPersonal->FieldByName(QString::fromLatin1(c)).SetAsBoolean(true);
    for (const char* c : {"pensionar", "efunctionarpublic", "engleza", "franceza", "germana", "italiana", "rusa",
                          "permisa", "permisb", "permisc", "permisd", "permise", "starecivila", "handicapat",
                          "angajatperioadadeterminata", "angajatextern", "tarifarlamedie", "inacord", "bonus_dublu",
                          "norma_inegala"})
        tPersonal->FieldByName(QString::fromLatin1(c)).SetAsBoolean(false);
    // Cleared before the early return, so that a proposal left from an earlier person is not taken
    // by SalveazaPersoana for this one's. During a takeover of data no number is proposed.
    MarcaPropusa.clear();
    if (PreluareInDesfasurare())
        return;
    MarcaPropusa = PropuneMarca();
    if (!MarcaPropusa.isEmpty())
        tPersonal->FieldByName(QStringLiteral("marca")).SetAsString(MarcaPropusa);
}

void Tdm::tPersonalBeforePost(TDataSet&)
{
    // From this window a person is saved into the section tSectii stands on, whether he is new or
    // changed. Moving that cursor while he is being edited therefore moves him to another section.
    if (EsteActiva(fPersonal))
        tPersonal->FieldByName(QStringLiteral("idsectie")).SetAsInteger(tSectii->FieldByName(QStringLiteral("id")).AsInteger());
}

void Tdm::tPersonalAfterPost(TDataSet&) {}

void Tdm::tPersonalBeforeDelete(TDataSet&)
{
    // PoateStergePersoana has already told the clerk why, so Abort only stops the deletion.
    if (!PoateStergePersoana())
        Abort();
}

// The counterpart of tPersonalAfterScroll for windows that list people through qSalarizare. Only
// one branch runs, and the person is taken from the query's own row.
void Tdm::qSalarizareAfterScroll(TDataSet&)
{
    if (!qSalarizare->Active() || qSalarizare->IsEmpty())
        return;
    const int idpers = qSalarizare->FieldByName(QStringLiteral("idpers")).AsInteger();
    if (EsteActiva(fPersonalDrepturiBanesti)) {
        redeschide(qPersoaneSporuri, {{"idpers", idpers}, {"luna", LunaCurenta}, {"anul", AnulCurent}});
        redeschide(qPersoaneNote, {{"idpers", idpers}});
        redeschide(qPersoaneConturi, {{"idpers", idpers}, {"luna", LunaCurenta}, {"anul", AnulCurent}});
    } else if (EsteActiva(fPersoanaRetineri)) {
        redeschide(qPersoaneRetineri, {{"idpers", idpers}, {"luna", LunaCurenta}, {"anul", AnulCurent}});
    } else if (EsteActiva(fPontajSalarizare)) {
        // The row of the person shown, whatever tPersonal points at.
        AsiguraRandSalarizare(idpers);
        if (auto* pontaj = Ofera<EcranPontaj>(fPontajSalarizare)) {
            pontaj->AfiseazaConcediiMedicale();
            pontaj->ArataOreNorma(qSalarizare->FieldByName(QStringLiteral("norma_inegala")).AsBoolean());
        }
    }
}

void Tdm::qSalarizareAfterPost(TDataSet&) {}

void Tdm::tSectiiAfterScroll(TDataSet&) {}

// Remembers that a new section is on its way. tSectii's AfterApply reads the mark to add the
// accounting notes, and tSectiiAfterPost reads it and then clears it.
void Tdm::tSectiiAfterInsert(TDataSet&) { SectieNoua = true; }

void Tdm::tSectiiAfterPost(TDataSet&)
{
    // The note lines were written by a direct statement in AfterApply, which tNote does not see
    // until it is reread.
    if (SectieNoua && tNote->Active())
        tNote->Refresh();
    SectieNoua = false;
}

void Tdm::tSectiiBeforeDelete(TDataSet&) {}

void Tdm::tBazeSporuriAfterScroll(TDataSet&)
{
    if (!EsteActiva(fBazeCalcul))
        return;
    const int idBaza = tBazeSporuri->FieldByName(QStringLiteral("Id")).AsInteger();
    redeschide(qSporuri, {{"idbaza", idBaza}, {"idspor", tSporuri->FieldByName(QStringLiteral("Id")).AsInteger()}});
    tBazeLaSporuri->SetFilter(QStringLiteral("idBaza = '%1'").arg(idBaza));
    tBazeLaSporuri->SetFiltered(true);
}

// Moves tPersoaneSporuri to the line of the current person, bonus and month, and tells whether
// there is one. It needs the three datasets open, with a row in the first two; otherwise it
// answers false without moving anything.
bool Tdm::LocalizeazaSporulPersoanei()
{
    if (!qSalarizare->Active() || qSalarizare->IsEmpty() || !tSporuri->Active() || tSporuri->IsEmpty() ||
        !tPersoaneSporuri->Active())
        return false;
    // The key is unique: the line found is the person's only one of the kind.
    return tPersoaneSporuri->Locate(QStringLiteral("idpers;idspor;luna;anul"),
                                    {qSalarizare->FieldByName(QStringLiteral("idpers")).AsInteger(),
                                     tSporuri->FieldByName(QStringLiteral("id")).AsInteger(), LunaCurenta, AnulCurent});
}

void Tdm::tSporuriAfterScroll(TDataSet&)
{
    const bool ore = EsteActiva(fOreSporuri);
    if (!EsteActiva(fPontajSalarizare) && !ore)
        return;
    // Called for the timesheet window too, though the answer is used only by the hours window: the
    // search also moves the cursor of tPersoaneSporuri.
    const bool areSporul = LocalizeazaSporulPersoanei();
    if (ore)
        if (auto* ecran = Ofera<EcranOreSporuri>(fOreSporuri))
            ecran->ArataSporul(areSporul);
}

void Tdm::tSporuriAfterInsert(TDataSet&)
{
    seteaza(tSporuri, {{"permanent", true}, {"intralaco", true}, {"intralaplora", false}, {"intralacumul", false},
                       {"innouabaza", false}, {"labaza2009", false}});
}

void Tdm::tRetineriAfterInsert(TDataSet&)
{
    // With dinavans false from the start, a new deduction keeps its obligation rows unless the
    // clerk marks it as taken from the advance.
    seteaza(tRetineri, {{"edesindicat", false}, {"dinavans", false}, {"einprocent", false}, {"dreptnet", false},
                        {"sepastreaza", true}, {"apare", true}});
}

void Tdm::tRetineriAfterPost(TDataSet&)
{
    if (tObligatii->Active())
        tObligatii->Refresh();
}

void Tdm::tAjutorAfterScroll(TDataSet&)
{
    if (!tAjutor->Active() || tAjutor->IsEmpty())
        return;
    // The id is the beneficiary's even when it was the dependants' table that moved, as both raise
    // this handler.
    const int id = tAjutor->FieldByName(QStringLiteral("Id")).AsInteger();
    if (EsteActiva(fStatSocial)) {
        tStat->Refresh();
        tStat->Locate(QStringLiteral("idpers;luna;anul"), {id, LunaCurenta, AnulCurent});
    }
    if (EsteActiva(fAjutorSocial)) {
        // The text can be replaced only with the query closed; redeschide then binds the person
        // and opens it.
        qManevra->Close();
        qManevra->SQL.SetText(QStringLiteral("select * from %1coasigurati_sociali where idpers = :idpers order by nume, prenume")
                                  .arg(PrefixSchema));
        redeschide(qManevra, {{"idpers", id}});
    }
}

void Tdm::tAjutorAfterInsert(TDataSet& ds)
{
    // The beneficiary's defaults; a dependant's insert leaves the
    // beneficiary alone.
    if (&ds == tAjutor)
        seteaza(tAjutor, {{"plateste_sanatate", false}, {"procent_impozit", 0}});
}

void Tdm::qNoteAfterScroll(TDataSet&)
{
    if (!EsteActiva(fNote) || !qNote->Active() || qNote->IsEmpty())
        return;
    // Brings tObligatii and tNote to the line shown in qNote. In tNote the section is part of the
    // search, next to the note's id.
    tNote->First();
    tObligatii->Locate(QStringLiteral("id"), {qNote->FieldByName(QStringLiteral("id_oblig")).AsString()});
    tNote->Locate(QStringLiteral("id;id_sectie"),
                  {qNote->FieldByName(QStringLiteral("id")).AsInteger(), qNote->FieldByName(QStringLiteral("id_sectie")).AsInteger()});
}

void Tdm::tNoteAfterPost(TDataSet&)
{
    // Rereads the list after a note is saved, so that qNote shows the new values.
    if (qNote->Active())
        qNote->Refresh();
}

void Tdm::td100AfterScroll(TDataSet&) {}

void Tdm::qPersoaneConturiAfterScroll(TDataSet&)
{
    // Keeps tConturiLaBanci on the account shown for the person, so both stand on the same record.
    if (EsteActiva(fTransferPeCard) && !qPersoaneConturi->IsEmpty())
        tConturiLaBanci->Locate(QStringLiteral("id"), {qPersoaneConturi->FieldByName(QStringLiteral("id")).AsString()});
}

void Tdm::tddaAfterScroll(TDataSet&)
{
    if (EsteActiva(fdda) && !tdda->IsEmpty())
        tsdda->Locate(QStringLiteral("luna;anul;idpers"),
                      {LunaCurenta, AnulCurent, tdda->FieldByName(QStringLiteral("id")).AsInteger()});
}

void Tdm::tRecAfterInsert(TDataSet&)
{
    for (const char* c : {"rectsomaj", "rectpensii", "rectsanatate", "rectconcedii", "rectfiscala"})
        tRec->FieldByName(QString::fromLatin1(c)).SetAsBoolean(false);
}

void Tdm::tCaseAsigurariAfterInsert(TDataSet&)
{
    seteaza(tCaseAsigurari, {{"casigvirat", true}, {"sediu", false}});
    tCaseAsigurari->FieldByName(QStringLiteral("data_contract")).SetAsDateTime(Now());
}

void Tdm::tConcediiMedicaleAfterInsert(TDataSet&)
{
    seteaza(tConcediiMedicale, {{"numar", QString()}, {"serie", QString()}, {"initial", true}});
    for (const char* c : {"dela", "panala", "data_acord"})
        tConcediiMedicale->FieldByName(QString::fromLatin1(c)).SetAsDateTime(Now());
}

void Tdm::tFunctiiAfterInsert(TDataSet&) { tFunctii->FieldByName(QStringLiteral("conducere")).SetAsBoolean(false); }

void Tdm::tPersonalRecrutatAfterInsert(TDataSet&)
{
    for (const char* c : {"engleza", "franceza", "germana", "italiana", "rusa", "permisa", "permisb", "permisc",
                          "permisd", "permise", "casatorit"})
        tPersonalRecrutat->FieldByName(QString::fromLatin1(c)).SetAsBoolean(false);
    tPersonalRecrutat->FieldByName(QStringLiteral("data")).SetAsDateTime(Now());
}

void Tdm::tPersonalRecrutatAfterScroll(TDataSet&) {}

void Tdm::tCoasiguratiAfterInsert(TDataSet&)
{
    seteaza(tCoasigurati, {{"seraporteazalacass", false}, {"esteinintretinere", true}});
}

void Tdm::qTicheteAfterInsert(TDataSet&)
{
    // A new voucher line belongs to the month row tSalarizare stands on, so that cursor must be on
    // the right person before the insert.
    qTichete->FieldByName(QStringLiteral("idsalarizare")).SetAsInteger(tSalarizare->FieldByName(QStringLiteral("id")).AsInteger());
}

void BlocheazaLunaFirmei(const QString& lucrare)
{
    // The prefix ends with the separator that joins it to a table name, so the last character is
    // cut from a copy to leave the bare schema name. The month goes along as one number, year
    // times 100 plus month: March 2024 gives 202403.
    QString schema = dm->PrefixSchema;
    schema.chop(1);
    BlocheazaLucrarea(*dm->db, schema, lucrare, dm->AnulCurent * 100 + dm->LunaCurenta);
}
