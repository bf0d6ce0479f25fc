#include "payments/uNote.h"

#include "components/uQuenorGrid.h"
#include "payments/Comune.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

#include <QPushButton>

using namespace payments;

namespace {

bool tastaEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

int IdLinieListata()
{
    TZQuery* q = dm->qNote;
    return q->Active() && !q->IsEmpty() ? q->FieldByName(QStringLiteral("id")).AsInteger() : 0;
}

int IdLiniePanou()
{
    TZTable* t = dm->tNote;
    return t->Active() && !t->IsEmpty() ? t->FieldByName(QStringLiteral("id")).AsInteger() : 0;
}

bool NoteDefalcate()
{
    return LaParametriiLunii() && dm->tParametrii->FieldByName(QStringLiteral("notedefalcate")).AsBoolean();
}

void Deschide(TDataSet* ds)
{
    if (ds->Active())
        ds->Refresh();
    else
        ds->Open();
}

}  // namespace

TfNote::TfNote(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fNote"),
                              .caption = QStringLiteral("Configurare note contabile"),
                              .tabel = dm->tNote,
                              .sursa = dm->sNote,
                              // A line is refused without its obligation.
                              .coloanaNume = QStringLiteral("id_oblig"),
                              .marime = {640, 560}})
    , instanta_(fNote, this)
{
    // The list is the lines as the note shows them, not the table the panel
    // edits: moving in it positions the panel's line (the data module).
    auto* grila = static_cast<QuenorGrid*>(dbg);
    grila->SetOptions(dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    grila->SetDataSource(dm->sqNote);
    grila->SetColumns({TColumn{QStringLiteral("den_nota"), QString(), 400}, TColumn{QStringLiteral("contd"), QString(), 110},
                       TColumn{QStringLiteral("contc"), QString(), 110}});
    cb = ListaLookup(QStringLiteral("cb"), QStringLiteral("Obligatie"), QStringLiteral("id_oblig"), dm->sObligatii,
                     QStringLiteral("nume"));
    cb->OnKeyDown = [this](int& key, int shift) { cbKeyDown(key, shift); };
    DBEdit2 = Edit(QStringLiteral("DBEdit2"), QStringLiteral("Cont debit"), QStringLiteral("contd"), false);
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Cont credit"), QStringLiteral("contc"), false);
    DBEdit3 = Edit(QStringLiteral("DBEdit3"), QStringLiteral("Suma"), QStringLiteral("suma"), false);
    FormCreate();
    // A line another workstation deleted meanwhile is not deleted in its
    // place: the first line of the table would be.
    navigator->OnPermiteStergere = [this] { return !liniaRecitita_ && VerificaDrept(Operatie::FisiereBanca); };
    // Nor is another line changed in its place: the clerk sees the list anew.
    navigator->OnDupaEditare = [this](QObject* s) {
        if (liniaRecitita_ && s && s->property("Tag").toInt() == 2)
            navigator->Renunta();
    };
}

bool TfNote::LiniaListei()
{
    const int id = IdLinieListata();
    if (id == 0)
        return true;
    const TPgResult r =
        dm->db->ExecuteParams(CuSchema(QStringLiteral("select 1 from :s.note_cont where id = $1")), {QByteArray::number(id)});
    if (PQntuples(r.get()) == 1) {
        // Added on another workstation: the table is read anew to find it.
        if (IdLiniePanou() != id && !dm->tNote->Locate(QStringLiteral("id"), {id})) {
            dm->tNote->Refresh();
            dm->tNote->Locate(QStringLiteral("id"), {id});
        }
        return true;
    }
    dm->tNote->Refresh();
    dm->qNote->Refresh();
    const int acum = IdLinieListata();
    if (acum != 0)
        dm->tNote->Locate(QStringLiteral("id"), {acum});
    ShowMessage(QStringLiteral("Linia a fost stearsa de pe alt calculator. Lista a fost recitita."));
    return false;
}

void TfNote::DeschidereProprie()
{
    // The lines and obligations as they are now: the list was read by the
    // hub's handler, the table and the obligations may be older.
    Deschide(dm->tObligatii);
    Deschide(dm->tNote);
    dm->tNote->First();
    panel->setEnabled(false);
    dm->qNote->First();
    LiniaListei();
    // The buttons as the table now is (it may have opened just now).
    navigator->ActualizeazaButoane();
}

void TfNote::InainteActiuneProprie()
{
    // The panel edits or deletes the line under the list's cursor (a save
    // refused goes on with the record as it is).
    const TDataSetState stare = dm->tNote->State();
    liniaRecitita_ = stare != dsEdit && stare != dsInsert && !LiniaListei();
    cb->setFocus();
}

void TfNote::InainteSalvareProprie()
{
    // A line added to a plain note is a company-level line, as the rebuild
    // makes them, so that the note's computation fills its amount; a split
    // note's line gets no kind here.
    TZTable* t = dm->tNote;
    if (t->State() == dsInsert && t->FieldByName(QStringLiteral("id_sectie")).IsNull() && !NoteDefalcate())
        t->FieldByName(QStringLiteral("id_sectie")).SetAsInteger(-1);
}

void TfNote::DupaActiuneProprie()
{
    // The list follows the line saved (a new one too), or closes over the
    // deleted one.
    const int id = IdLiniePanou();
    dm->qNote->Refresh();
    if (id != 0)
        dm->qNote->Locate(QStringLiteral("id"), {id});
}

void TfNote::cbKeyDown(int& key, int shift)
{
    TZTable* t = dm->tNote;
    if (tastaEnter(key) && (t->State() == dsEdit || t->State() == dsInsert)) {
        const QVariant id = cb->KeyValue();
        if (!id.isNull()) {
            const TPgResult r = dm->db->ExecuteParams(
                CuSchema(QStringLiteral("select contd, contc from :s.obligatii where id = $1")), {id.toString().toUtf8()});
            if (PQntuples(r.get()) == 1) {
                t->FieldByName(QStringLiteral("contd")).SetAsString(QString::fromUtf8(PQgetvalue(r.get(), 0, 0)));
                t->FieldByName(QStringLiteral("contc")).SetAsString(QString::fromUtf8(PQgetvalue(r.get(), 0, 1)));
            }
        }
    }
    DBEdit1KeyDown(key, shift);
}

namespace payments {

void ConfigurareNoteContabile()
{
    if (!VerificaDrept(Operatie::FisiereBanca))
        return;
    if (!fNote) {
        ArataFereastra(nullptr);
        return;
    }
    const bool defalcate = NoteDefalcate();
    // Ordered by line, so that a saved line keeps its place in the list.
    const QString text =
        defalcate ? QStringLiteral("select  c.*, o.*, r.*, o.nume ||' '|| r.cod as den_nota from :s.note_cont as c , "
                                   ":s.obligatii as o, :s.note as r where c.id_oblig = o.id and c.id_sectie = r.id "
                                   "order by c.id")
                  : QStringLiteral("select  c.*, o.*, o.nume as den_nota from :s.note_cont as c , :s.obligatii as o "
                                   "where c.id_oblig = o.id order by c.id");
    TZQuery* q = dm->qNote;
    q->Close();
    q->SQL.SetText(CuSchema(text));
    q->Open();
    fNote->ShowModal();
}

}  // namespace payments
