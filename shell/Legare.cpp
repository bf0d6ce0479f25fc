#include "shell/Legare.h"

#include "components/uAsteptati.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "shell/Actualizari.h"
#include "shell/Ecrane.h"
#include "shell/Functii.h"
#include "shell/Setari.h"
#include "shell/StareFirma.h"
#include "shell/udm.h"
#include "shell/udmFluturas.h"
#include "shell/uextra_dm.h"

#include <QSet>

namespace {

QString leaga(const QString& text)
{
    QString t = InlocuiesteText(text, QStringLiteral(":schema."), dm->PrefixSchema, false);
    t = InlocuiesteText(t, QStringLiteral(":anul_curent"), QString::number(dm->AnulCurent), false);
    return InlocuiesteText(t, QStringLiteral(":luna_curenta"), QString::number(dm->LunaCurenta), false);
}

QString leagaTabel(const QString& nume)
{
    return InlocuiesteText(nume, QStringLiteral(":schema."), dm->PrefixSchema, false);
}

// The bound names of `tabele` that the clerk can read: a table missing
// from an older schema stays closed (the screen that needs it meets the
// closed table), the others open when first used.
QSet<QString> tabeleCitibile(const std::vector<TZTable*>& tabele)
{
    QStringList nume;
    for (const TZTable* t : tabele)
        if (const QString sql = TableNameToSql(t->TableName()); !sql.isEmpty())
            nume << sql;
    QSet<QString> citibile;
    if (nume.isEmpty())
        return citibile;
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select t from unnest(string_to_array($1, chr(10))) t "
                       "where to_regclass(t) is not null and has_table_privilege(to_regclass(t), 'select')"),
        {nume.join(u'\n').toUtf8()});
    for (int i = 0; i < PQntuples(r.get()); ++i)
        citibile.insert(QString::fromUtf8(PQgetvalue(r.get(), i, 0)));
    return citibile;
}

// A table is read when a screen or the program first uses it, not when the
// company is chosen: choosing a large company reads nothing it does not
// show, and a table first used later holds the rows as they are then.
void deschideLaFolosire(const std::vector<TZTable*>& tabele)
{
    const QSet<QString> citibile = tabeleCitibile(tabele);
    for (TZTable* t : tabele)
        if (citibile.contains(TableNameToSql(t->TableName())))
            t->OpenWhenUsed();
}

// Once a binding is done: the views of each dataset left to open when
// first used read it if they show it, rather than keep the rows of the
// month or company bound before.
void anuntaVederile()
{
    for (TComponent* modul : std::initializer_list<TComponent*>{dm, extra_dm, dmFluturas}) {
        if (!modul)
            continue;
        for (TComponent* c : std::vector<TComponent*>(modul->ComponentList()))
            if (auto* ds = dynamic_cast<TDataSet*>(c))
                ds->AnnouncePending();
    }
}

// The message of a dataset that failed to open while binding again.
void raporteaza(const TComponent* c, const QString& text)
{
    ShowMessage(c->Name + QStringLiteral("=\"") + text + u'"');
}

}  // namespace

void LeagaModulDate(TComponent* modul)
{
    TrateazaConflicte(modul);
    std::vector<TZTable*> deDeschis;
    for (TComponent* c : std::vector<TComponent*>(modul->ComponentList())) {
        TApplication::ProcessMessages();
        if (auto* t = dynamic_cast<TZTable*>(c)) {
            if (!dm->TexteSalvate)
                dm->TableTexts.push_back({t, t->TableName()});
            t->SetTableName(leagaTabel(t->TableName()));
            if (t->Tag != 2 && !t->Active())
                deDeschis.push_back(t);
        } else if (auto* q = dynamic_cast<TZQuery*>(c)) {
            if (!dm->TexteSalvate)
                dm->SqlTextQrys.push_back({q, q->SQL.Text()});
            q->SQL.SetText(leaga(q->SQL.Text()));
            // Like the tables, the queries the choice opens read their rows
            // when first used.
            if (q->Tag == 0)
                q->OpenWhenUsed();
        } else if (auto* r = dynamic_cast<TZReadOnlyQuery*>(c)) {
            if (!dm->TexteSalvate)
                dm->SqlTextQryrs.push_back({r, r->SQL.Text()});
            r->SQL.SetText(leaga(r->SQL.Text()));
            if (r->Tag != 0)
                r->OpenWhenUsed();
        } else if (auto* u = dynamic_cast<TZUpdateSQL*>(c)) {
            if (!dm->TexteSalvate)
                dm->UpdateSqlTexts.push_back({u, u->ModifySQL.Text(), u->InsertSQL.Text(), u->DeleteSQL.Text()});
            u->DeleteSQL.SetText(leaga(u->DeleteSQL.Text()));
            u->ModifySQL.SetText(leaga(u->ModifySQL.Text()));
            u->InsertSQL.SetText(leaga(u->InsertSQL.Text()));
        }
    }
    deschideLaFolosire(deDeschis);
}

QString TextSalarizareLuna()
{
    // The person's columns first, so id is the person's and id_1 the row's;
    // idsal names the row's id as well.
    return QStringLiteral("select sal.id as idsal, pers.*, sal.* from %1personal as pers, %1salarizare as sal "
                          "where (sal.idpers  = pers.id and sal.anul = %2 and sal.luna = %3 and idsectie=:idsectie) "
                          "order by \n%4")
        .arg(dm->PrefixSchema)
        .arg(dm->AnulCurent)
        .arg(dm->LunaCurenta)
        .arg(dm->SortareSelectie != 0 ? QStringLiteral(" ordine") : QStringLiteral(" nume, prenume"));
}

namespace {

void legaFirma(const QString& nume);

// What a choice changes before it is done: the company bound, its period
// and version, and what the session was told (its search path, the state
// it declared). A choice that fails puts them back, so that the clerk
// stands where he stood: nothing of the company he could not open stays,
// and the one he worked in is bound again when he leaves the chooser.
class LegareaDeDinainte {
public:
    LegareaDeDinainte()
        : prefix_(dm->PrefixSchema), idFirma_(dm->IdFirma), versiune_(dm->VersiuneText),
          luna_(dm->LunaCurenta), anul_(dm->AnulCurent), februarie_(dm->ZileLuna[2]),
          actualizare_(dm->ActualizareNecesara), sesiune_(dm->db->SessionParameters())
    {
    }

    void Reda() const
    {
        dm->PrefixSchema = prefix_;
        dm->IdFirma = idFirma_;
        dm->VersiuneText = versiune_;
        dm->LunaCurenta = luna_;
        dm->AnulCurent = anul_;
        dm->ZileLuna[2] = februarie_;
        dm->ActualizareNecesara = actualizare_;
        // Quietly: the error that ended the choice is the one to tell. The
        // parameters are kept all the same, for a session opened again.
        try {
            dm->db->SetSessionParameters(sesiune_);
        } catch (const Exception&) {
        }
    }

private:
    QString prefix_, idFirma_, versiune_;
    int luna_, anul_, februarie_;
    bool actualizare_;
    std::vector<std::pair<QString, QString>> sesiune_;
};

// The companies as the server holds them now, on the row of `id`; quietly
// (a list that cannot be read now is read by the next choice).
void ArataFirmele(const QVariant& id)
{
    TZTable* firme = dm->tMonitor;
    try {
        firme->Close();
        firme->Open();
        if (id.isValid())
            firme->Locate(QStringLiteral("id"), {id});
    } catch (const Exception&) {
    }
}

}  // namespace

bool AlegeFirma()
{
    TZTable* firma = dm->tMonitor;
    // A list that an earlier failure left closed is read again: only the
    // server's list can say there is no company.
    if (!firma->Active())
        firma->Open();
    if (CitesteConfigurare(QStringLiteral("firma"), QStringLiteral("1")) == QStringLiteral("1") && !firma->IsEmpty())
        ScrieConfigurare(QStringLiteral("id_firma"), firma->FieldByName(QStringLiteral("id")).AsString());
    TApplication::ProcessMessages();
    if (firma->IsEmpty()) {
        ShowMessage(QStringLiteral("Nu exista nici o firma!!!\nApasati tasta <<INSESRT>> pentru a adauga o firma!!!"));
        return false;
    }
    // The wait window goes on every way out, a failed choice included.
    const AsteptatiPeDurata asteptati;
    const QString nume = firma->FieldByName(QStringLiteral("nume")).AsString();
    const QVariant id = firma->FieldByName(QStringLiteral("id")).Value();
    // A wait for a lock on the way names this company.
    const FirmaInLucru inLucru(nume);
    const LegareaDeDinainte inainte;
    const bool primaLegare = !dm->TexteSalvate;
    bool legare = false;
    try {
        // The company's upgrades are made on the company as it is now,
        // whatever state this session worked on before (declared anew once
        // it is bound).
        UitaStareaFirmei(*dm->db);
        if (!IsValidSchemaName(nume))
            throw Exception(QStringLiteral("Numele schemei firmei nu este valid: \"%1\"").arg(nume));
        // A company the public schema's script has not converted yet (one of
        // an older release's database) is refused by the server, with why
        // and what the administrator does.
        dm->db->ExecuteParams(QStringLiteral("select public.schema_firma($1)"), {nume.toUtf8()});
        // Nor is one whose tables another table inherits (the program would
        // read and delete its rows with the company's): refused, named. Its
        // writes are refused on the server too while it does
        // (verifica_stare_firma), should it come later.
        dm->db->ExecuteParams(QStringLiteral("select public.fara_mostenire_firma($1)"), {nume.toUtf8()});
        ActualizeazaSchema();

        // A schema with months keeps the company's period; one without gets
        // January 2009.
        dm->qManevra->Close();
        dm->qManevra->SQL.SetText(
            QStringLiteral("select luna, numeluna, anul from %1.parametri where luna >=1 and luna <= 12 "
                           "order by anul,luna")
                .arg(nume));
        dm->qManevra->Open();
        if (!dm->qManevra->IsEmpty()) {
            dm->LunaCurenta = firma->FieldByName(QStringLiteral("luna")).AsInteger();
            dm->AnulCurent = firma->FieldByName(QStringLiteral("anul")).AsInteger();
        } else {
            dm->LunaCurenta = 1;
            dm->AnulCurent = 2009;
            dm->qManevra->Close();
        }
        TApplication::ProcessMessages();
        legare = true;
        legaFirma(nume);
    } catch (...) {
        // A choice that fails half way leaves nothing half bound: the texts
        // go back to their placeholders so that the next choice starts clean,
        // the company worked in before is the one kept, and the chooser
        // lists the companies as the server holds them, on the one tried.
        if (legare) {
            RestaureazaTexte();
            if (primaLegare) {
                dm->TableTexts.clear();
                dm->SqlTextQrys.clear();
                dm->SqlTextQryrs.clear();
                dm->UpdateSqlTexts.clear();
            }
        }
        inainte.Reda();
        ArataFirmele(id);
        throw;
    }
    return true;
}

namespace {

void legaFirma(const QString& nume)
{
    TZTable* firma = dm->tMonitor;
    dm->PrefixSchema = nume + u'.';
    dm->IdFirma = firma->FieldByName(QStringLiteral("id")).AsString();
    dm->ZileLuna[2] = dm->AnulCurent % 4 == 0 ? 29 : 28;

    LeagaModulDate(dm);
    // The server's functions the data module calls take the company's schema.
    dm->uPersonal->ParamByName(QStringLiteral("schema_firma")).SetAsString(nume);
    dm->qSalarizare->Close();
    dm->qSalarizare->SQL.SetText(TextSalarizareLuna());
    dm->tPersonal->SetSortedFields(dm->SortareSelectie != 0 ? QStringLiteral("ordine") : QStringLiteral("nume"));
    dm->qSalarizare->Open();
    if (extra_dm)
        LeagaModulDate(extra_dm);
    if (dmFluturas)
        LeagaModulDate(dmFluturas);

    // Kept by the connection: a session opened again after the connection
    // broke resolves names in the same schema.
    dm->db->SetSessionParameter(QStringLiteral("DateStyle"), QStringLiteral("ISO"));
    dm->db->SetSessionParameter(QStringLiteral("search_path"), nume + QStringLiteral(", public"));
    // The state of the company whose row the choice read: its data is read
    // from here on, and writes stop once another workstation changes it.
    DeclaraStareaFirmei(*dm->db, nume, firma->FieldByName(QStringLiteral("luna")).AsInteger(),
                        firma->FieldByName(QStringLiteral("anul")).AsInteger());
    anuntaVederile();
}

}  // namespace

void RestaureazaTexte()
{
    for (const auto& e : dm->TableTexts) {
        e.tabel->Close();
        e.tabel->SetTableName(e.nume);
    }
    TApplication::ProcessMessages();
    for (const auto& e : dm->SqlTextQrys) {
        e.query->Close();
        e.query->SQL.SetText(e.text);
    }
    TApplication::ProcessMessages();
    for (const auto& e : dm->SqlTextQryrs) {
        e.query->Close();
        e.query->SQL.SetText(e.text);
    }
    TApplication::ProcessMessages();
    for (const auto& e : dm->UpdateSqlTexts) {
        e.update->InsertSQL.SetText(e.insert);
        e.update->ModifySQL.SetText(e.modify);
        e.update->DeleteSQL.SetText(e.sterge);
    }
    TApplication::ProcessMessages();
}

void LeagaDinNou()
{
    std::vector<TZTable*> tabele;
    for (const auto& e : dm->TableTexts) {
        e.tabel->Close();
        e.tabel->SetTableName(leagaTabel(e.nume));
        // A table without a name is opened by its screen once it names it.
        if (e.tabel->Tag != 2 && !e.nume.isEmpty())
            tabele.push_back(e.tabel);
    }
    const QSet<QString> citibile = tabeleCitibile(tabele);
    for (TZTable* t : tabele) {
        if (citibile.contains(TableNameToSql(t->TableName())))
            t->OpenWhenUsed();
        else
            raporteaza(t, t->TableName());
    }
    auto deschide = [](TZAbstractQuery* q, const QString& text, bool deschis) {
        q->Close();
        q->SQL.SetText(leaga(text));
        if (!deschis)
            return;
        try {
            q->Open();
        } catch (const Exception&) {
            raporteaza(q, q->SQL.Text());
        }
    };
    for (const auto& e : dm->SqlTextQrys)
        deschide(e.query, e.text, e.query->Tag == 0);
    for (const auto& e : dm->SqlTextQryrs)
        deschide(e.query, e.text, e.query->Tag != 0);
    // The month's pay query is the one a choice builds, in the chosen order.
    deschide(dm->qSalarizare, TextSalarizareLuna(), true);
    for (const auto& e : dm->UpdateSqlTexts) {
        e.update->InsertSQL.SetText(leaga(e.insert));
        e.update->ModifySQL.SetText(leaga(e.modify));
        e.update->DeleteSQL.SetText(leaga(e.sterge));
    }
    // The server's functions the data module calls take the company bound
    // again, not one a choice tried meanwhile.
    dm->uPersonal->ParamByName(QStringLiteral("schema_firma")).SetAsString(dm->NumeSchema());
    anuntaVederile();
}

void RelegaFirma()
{
    const QString schema = dm->NumeSchema();
    if (!IsValidSchemaName(schema))
        throw Exception(QStringLiteral("Numele schemei firmei nu este valid: \"%1\"").arg(schema));
    // The month and the state declared are read together: the data bound
    // to that month is the state's.
    const PerioadaFirmei p = DeclaraStareaFirmei(*dm->db, schema);
    if (!p.exista)
        throw Exception(QStringLiteral("Firma de lucru nu mai exista. Alegeti firma de lucru."));
    dm->LunaCurenta = p.luna;
    dm->AnulCurent = p.anul;
    dm->ZileLuna[2] = dm->AnulCurent % 4 == 0 ? 29 : 28;
    dm->db->SetSessionParameter(QStringLiteral("search_path"), schema + QStringLiteral(", public"));
    dm->tPersonal->SetSortedFields(dm->SortareSelectie != 0 ? QStringLiteral("ordine") : QStringLiteral("nume"));
    LeagaDinNou();
    dm->tMonitor->Locate(QStringLiteral("id"), {dm->IdFirma.toInt()});
}

bool SchimbaFirma(const std::function<int()>& alegere)
{
    dm->TexteSalvate = true;
    TfAsteptati::Arata();
    RestaureazaTexte();
    TfAsteptati::Ascunde();
    if (alegere() == mrOk)
        return true;
    // The company deleted in the chooser is not bound again.
    if (!FirmaLegata())
        return false;
    dm->TexteSalvate = false;
    LeagaDinNou();
    // The list stands on the company bound again, whose row the windows read
    // as the company's, whichever the clerk tried in the chooser.
    if (dm->tMonitor->Active())
        dm->tMonitor->Locate(QStringLiteral("id"), {dm->IdFirma.toInt()});
    return false;
}

bool FirmaLegata() { return !dm->PrefixSchema.isEmpty(); }

void DezleagaFirma()
{
    TZTable* firme = dm->tMonitor;
    const QVariant id = firme->Active() && !firme->IsEmpty() ? firme->FieldByName(QStringLiteral("id")).Value() : QVariant();
    // Quietly: a dataset's own handlers may no longer reach the schema.
    for (TComponent* modul : std::initializer_list<TComponent*>{dm, extra_dm, dmFluturas}) {
        if (!modul)
            continue;
        for (TComponent* c : std::vector<TComponent*>(modul->ComponentList())) {
            auto* ds = dynamic_cast<TDataSet*>(c);
            if (!ds || ds == firme)
                continue;
            try {
                ds->Close();
            } catch (...) {
            }
        }
    }
    RestaureazaTexte();
    // The objects hold the unbound texts the vectors keep: the next choice
    // binds from them without saving them again.
    if (!dm->TableTexts.empty())
        dm->TexteSalvate = true;
    dm->PrefixSchema.clear();
    dm->IdFirma.clear();
    dm->db->SetSessionParameter(QStringLiteral("search_path"), QStringLiteral("public"));
    firme->Open();
    if (id.isValid())
        firme->Locate(QStringLiteral("id"), {id});
}

void ArataPerioadaFirmei()
{
    TZTable* parametri = dm->tParametrii;
    if (parametri->State() == dsBrowse || parametri->State() == dsInactive) {
        parametri->Close();
        parametri->Open();
        parametri->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent});
    }
    if (auto* principal = Ofera<EcranPrincipal>(FereastraPrincipala())) {
        const QString firma = dm->tMonitor->Active() && !dm->tMonitor->IsEmpty()
                                  ? dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString()
                                  : QString();
        principal->ArataFirmaSiLuna(firma, dm->NumeLuna[size_t(dm->LunaCurenta)] + u' ' + QString::number(dm->AnulCurent));
    }
}

bool UrmeazaLunaFirmei()
{
    try {
        const TPgResult r = dm->db->ExecuteParams(
            QStringLiteral("select luna, anul from public.scheme_salarii where id = $1"), {dm->IdFirma.toUtf8()});
        if (PQntuples(r.get()) != 1 || (QByteArray(PQgetvalue(r.get(), 0, 0)).toInt() == dm->LunaCurenta &&
                                        QByteArray(PQgetvalue(r.get(), 0, 1)).toInt() == dm->AnulCurent))
            return false;
        const AsteptatiPeDurata asteptati;
        RelegaFirma();
        ArataPerioadaFirmei();
        return true;
    } catch (const Exception&) {
        // The server cannot say now: the workstation stays as it was, and
        // its next save is told when the company has moved.
        return false;
    }
}

