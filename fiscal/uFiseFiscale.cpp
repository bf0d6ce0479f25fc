/*
 * Runs the window of the year's fiscal sheets: it prints them, writes the yearly file, checks the
 * data and corrects it. The constructor's table ties each tile to a handler through Rulat, which
 * hides the progress bar when the handler ends. The handlers collect the user's choices and the
 * company data from dm, leave reading and calculation to the functions of the fiscal namespace and
 * pass the reports to Previzualizeaza. The query dm->qManevra is shared between the checks and the
 * slip, so its content lasts only until the next use.
 */
#include "fiscal/uFiseFiscale.h"

#include "components/Alegere.h"
#include "components/uQuenorButton.h"
#include "components/uQuenorPreview.h"
#include "fiscal/VerificareFise.h"
#include "fiscal/uActualizareFisaFiscala.h"
#include "fiscal/uBorderouFiseFiscale.h"
#include "fiscal/uqrListareFisaFiscala.h"
#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Ecrane.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/uSelSectie.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QDir>
#include <QProgressBar>
#include <QRegularExpression>

using namespace fiscal;

namespace {

QString camp(TDataSet* t, const char* nume) { return t->FieldByName(QString::fromLatin1(nume)).AsString(); }

// Used for both the printed sheet and the yearly file, so the two carry the same address. It reads
// the current record of tMonitor.
QString adresaFirmei()
{
    TDataSet* m = dm->tMonitor;
    return AdresaFirmei(camp(m, "judet"), camp(m, "localitate"), camp(m, "strada"), camp(m, "nr"), camp(m, "bloc"),
                        camp(m, "scara"), camp(m, "etaj"), camp(m, "apartament"), camp(m, "codpostal"),
                        camp(m, "telefon"), camp(m, "email"));
}

// Names listed under a heading, one a line; nothing when there are none.
QString lista(const QString& titlu, const QStringList& nume)
{
    return nume.isEmpty() ? QString() : QStringLiteral("\n\n") + titlu + u'\n' + nume.join(u'\n');
}

}  // namespace

// The two numbers after a caption are its row and column, so tile "8" at 3, 1 is in the middle of
// the last row. Handler numbers do not follow the tile labels: tile "1" runs QuenorButton8Click
// and tile "2" runs QuenorButton1Click.
TfFiseFiscale::TfFiseFiscale(TComponent* owner)
    // 1, 2, 3 at the top, 7 alone below them, 4, 5, 6 under it and 8 at the
    // bottom.
    : TFereastraDale(owner, QStringLiteral("fFiseFiscale"), QStringLiteral("fFiseFiscale"),
                     {
                         {"2", "Date fisa fiscala", 0, 1, Operatie::Declaratii, Rulat(this, &TfFiseFiscale::QuenorButton1Click)},
                         {"3", "Borderou fise fiscale", 0, 2, {}, Rulat(this, &TfFiseFiscale::QuenorButton2Click)},
                         {"4", "Salvare fise fiscale", 2, 0, Operatie::Declaratii, Rulat(this, &TfFiseFiscale::QuenorButton3Click)},
                         {"5", "Verificare fise", 2, 1, {}, Rulat(this, &TfFiseFiscale::QuenorButton4Click)},
                         {"6", "Verificare impozit", 2, 2, {}, Rulat(this, &TfFiseFiscale::QuenorButton5Click)},
                         {"7", "Completare venit brut!", 1, 1, Operatie::Declaratii, Rulat(this, &TfFiseFiscale::QuenorButton6Click)},
                         {"8", "Eliminare sume in afara intervalului de activitate", 3, 1, Operatie::Declaratii,
                          Rulat(this, &TfFiseFiscale::QuenorButton7Click)},
                         {"1", "Listare fisa fiscala", 0, 0, {}, Rulat(this, &TfFiseFiscale::QuenorButton8Click)},
                     },
                     3, 4)
    , instanta_(fFiseFiscale, this)
{
    pb = BaraProgres();
    bffd1 = new TBrowseForFolderDialog(this, QStringLiteral("bffd1"));
    tVerif = new TZQuery(this, QStringLiteral("tVerif"));
    tVerif->Connection = dm->db;
    // The reports are created once and reused by later windows. The result of new is not kept
    // here; the handlers reach each report through its global pointer.
    if (!qrListareFisaFiscala)
        new TqrListareFisaFiscala();
    if (!qrVerificareFise)
        new TqrVerificareFise();
    if (!qrCnp_eronat)
        new TqrCnp_eronat();
    if (!qrListaImpozit)
        new TqrListaImpozit();
    if (!qrBorderouFiseFiscale)
        new TqrBorderouFiseFiscale();
}

TfFiseFiscale::Rulare::~Rulare() { f_.pb->hide(); }

// The local Rulare hides the bar on a normal end, an early return or an exception, so handlers
// need not do it themselves. This is called while the base class is still being constructed, so f
// may only be stored here and not used before a click.
std::function<void()> TfFiseFiscale::Rulat(TfFiseFiscale* f, void (TfFiseFiscale::*lucru)())
{
    return [f, lucru] {
        Rulare rulare(*f);
        (f->*lucru)();
    };
}

// The corrections go straight to the database, past the open datasets, so the payroll data must be
// fetched again. tSalarizare ends up open in any case, while qSalarizare is refreshed only if it
// was already open.
void TfFiseFiscale::ReiaDateleLunii()
{
    dm->tSalarizare->Close();
    dm->tSalarizare->Open();
    if (dm->qSalarizare->Active())
        dm->qSalarizare->Refresh();
}

// ---- completion and clearing ---------------------------------------------------------

void TfFiseFiscale::QuenorButton6Click()
{
    if (MessageBox(QStringLiteral("Doriti completarea venitului brut in fisele fiscale?"), QStringLiteral("ATENTIE!"),
                   MB_OKCANCEL) != IDOK)
        return;
    CompletareVenitBrut(*dm->db, dm->PrefixSchema, dm->AnulCurent);
    ReiaDateleLunii();
}

void TfFiseFiscale::QuenorButton7Click()
{
    if (MessageBox(QStringLiteral("Doriti stergerea inregistrarii in afara intervalului de activitate?"),
                   QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    // The clearing is a single call without progress reports, so the bar knows just two states,
    // empty before it and full after it.
    pb->setRange(0, 1);
    pb->setValue(0);
    pb->show();
    EliminareInAfaraIntervalului(*dm->db, dm->PrefixSchema, dm->AnulCurent);
    pb->setValue(1);
    // Takes the filter off the employee table, so that an earlier selection does not narrow it
    // after the clearing.
    dm->tPersonal->SetFiltered(false);
    ReiaDateleLunii();
}

// ---- the printed sheet ----------------------------------------------------------------

void TfFiseFiscale::CompleteazaDec210(TZTable* tabel, int mod)
{
    const int id = dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger();
    // Mode 2 creates dec210 and points the table at it, mode 0 adds the rows of the current
    // employee, and any other value prints that employee's sheet. Mode 2 has to come before mode
    // 0, which inserts into dec210.
    switch (mod) {
    case 2:
        // The table must be closed first, because its name is changed below and a dataset cannot
        // switch tables while open.
        if (tabel->Active())
            tabel->Close();
        CreeazaDec210(*dm->db);
        tabel->SetTableName(QStringLiteral("dec210"));
        return;
    case 0: {
        const Fise f = CitesteFise(*dm->db, dm->PrefixSchema, dm->AnulCurent, QList<int>{id});
        for (const RandDec210& r : f.randuri)
            AdaugaInDec210(*dm->db, r);
        if (tabel->Active())
            tabel->Refresh();
        return;
    }
    default:
        ListeazaFisa(id);
    }
}

void TfFiseFiscale::ListeazaFisa(int idpers)
{
    // The result has three outcomes: a name in refuzati means the sheet cannot be printed, no rows
    // means none is due, and otherwise the first row is printed. The first two end with a message
    // and leave the report untouched.
    const Fise f = CitesteFise(*dm->db, dm->PrefixSchema, dm->AnulCurent, QList<int>{idpers});
    if (!f.refuzati.isEmpty()) {
        ShowMessage(QStringLiteral("Fisa fiscala nu poate fi listata pentru %1!").arg(f.refuzati.first()));
        return;
    }
    if (f.randuri.empty()) {
        ShowMessage(QStringLiteral("Pentru acest salariat nu se depune fisa fiscala!"));
        return;
    }
    const RandDec210& r = f.randuri.front();
    // Only a warning: the sheet is still printed, with the first kSloturi dependants.
    if (!f.preaMultiCoasigurati.isEmpty())
        ShowMessage(QStringLiteral("%1 are %2 persoane in intretinere; fisa fiscala le cuprinde doar pe primele %3.")
                        .arg(r.persoana)
                        .arg(r.coasigurati)
                        .arg(kSloturi));
    TZTable* tabel = extra_dm->tDec210;
    // Locals are destroyed in reverse order, so inchide closes the table before dec210 goes away.
    // Swapping the two declarations would leave the table open at that moment.
    Dec210Temporar dec210(*dm->db);
    AdaugaInDec210(*dm->db, r);
    tabel->SetTableName(QStringLiteral("dec210"));
    tabel->Open();
    struct Inchide {
        TZTable* t;
        ~Inchide() { t->Close(); }
    } inchide{tabel};

    TqrListareFisaFiscala* q = qrListareFisaFiscala;
    q->Umple(r);
    TDataSet* m = dm->tMonitor;
    q->nume->Caption = camp(m, "numefirma");
    q->cod_a->Caption = camp(m, "cui");
    q->an->Caption = QString::number(dm->AnulCurent);
    q->adresa->Caption = adresaFirmei();
    const TPgResult rec = dm->db->ExecuteParams(
        QStringLiteral("select rectfiscala from %1rectificari where idpers = $1 order by id limit 1").arg(dm->PrefixSchema),
        {QByteArray::number(idpers)});
    // The mark is an X only if the employee's first rectificari row holds true. No row, false and
    // NULL all leave it blank, which also clears the mark of the previously printed sheet.
    q->rec->Caption = PQntuples(rec.get()) > 0 && QByteArray(PQgetvalue(rec.get(), 0, 0)) == "t" ? QStringLiteral("X")
                                                                                                  : QString();
    const Semnatar semnatar = SemnatarDeclaratii(*dm->db, dm->PrefixSchema);
    q->numer->Caption = semnatar.nume;
    q->functie->Caption = semnatar.functia;
    Previzualizeaza(q);
}

void TfFiseFiscale::QuenorButton8Click()
{
    if (!fCereSectii || !fCereSalariat) {
        ShowMessage(QString::fromLatin1(kPrelucrareIndisponibila));
        return;
    }
    // The section dialog is shared, so Revino puts the switch back on every way out, including a
    // cancel or an exception.
    fCereSectii->ToateSectiile = true;
    struct Revino {
        ~Revino() { fCereSectii->ToateSectiile = false; }
    } revino;
    if (fCereSectii->ShowModal() != mrOk)
        return;
    const QList<int> sectii = fCereSectii->SectiiSelectate();
    if (sectii.isEmpty())
        return;
    // With one section the user goes on to pick employees; with several, everyone in them is
    // printed without a second question.
    if (sectii.size() == 1) {
        QList<int> alesi;
        {
            // The filter lives only in this block: for section 12 it reads idsectie = '12'. The
            // chosen ids are copied to alesi outside it, so the filter is gone before the first
            // sheet is printed and also after a cancel.
            const FiltruTemporar sectia(dm->tPersonal, QStringLiteral("idsectie = '%1'").arg(sectii.first()));
            fCereSalariat->ModDeclaratie112 = false;
            if (fCereSalariat->ShowModal() != mrOk)
                return;
            alesi = fCereSalariat->PersoaneSelectate();
        }
        for (int id : alesi)
            ListeazaFisa(id);
        return;
    }
    for (int s : sectii) {
        const TPgResult r = dm->db->ExecuteParams(
            QStringLiteral("select id from %1personal where idsectie = $1 order by nume, prenume, id").arg(dm->PrefixSchema),
            {QByteArray::number(s)});
        // Each employee gets a separate preview, or a message when there is no sheet to print.
        for (int i = 0; i < PQntuples(r.get()); ++i)
            ListeazaFisa(QByteArray(PQgetvalue(r.get(), i, 0)).toInt());
    }
}

// ---- the year file ------------------------------------------------------------------------

void TfFiseFiscale::QuenorButton3Click()
{
    TDataSet* m = dm->tMonitor;
    const QString cui = camp(m, "cui").trimmed();
    // Blanks around the code are trimmed first, so " 1234567 " passes, while "RO1234567", an empty
    // code or 14 digits are refused before anything is filled.
    static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,13}$"));
    if (!cifre.match(cui).hasMatch()) {
        ShowMessage(QStringLiteral("Codul fiscal al firmei (\"%1\") trebuie sa fie numeric (cel mult 13 cifre)!").arg(cui));
        return;
    }
    pb->setRange(0, 2);
    pb->setValue(0);
    pb->show();
    // Gives the bar a chance to be drawn before the long call that follows.
    Application->ProcessMessages();
    // This runs before the folder is asked for, so cancelling the chooser skips only the writing
    // of the file.
    const AnFiscal an = ReumpleFf(*dm->db, dm->PrefixSchema, dm->AnulCurent,
                                  Firma{cui, camp(m, "numefirma"), adresaFirmei()});
    pb->setValue(2);
    pb->hide();
    if (!bffd1->Execute(this))
        return;
    try {
        ScrieFisierAnual(bffd1->Directory, an);
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
        return;
    }
    // The file is already written at this point; the two lists only point out what was cut or left
    // blank in it. An empty list adds neither its heading nor blank lines.
    ShowMessage(QStringLiteral("Salvare incheiata cu succes!") +
                lista(QStringLiteral("Au mai mult de 8 persoane in intretinere (scrise primele 8):"),
                      an.preaMultiCoasigurati) +
                lista(QStringLiteral("Sume negative (scrise ca goale):"), an.cuSumeNegative));
}

// ---- the checks ---------------------------------------------------------------------------

void TfFiseFiscale::QuenorButton4Click()
{
    // Reopened to fetch the employees as they are now in the database.
    dm->tPersonal->Close();
    dm->tPersonal->Open();
    // verif lives until the end of the method, and tVerif is closed before that, so the query is
    // no longer open when verif is destroyed.
    VerifTemporar verif(*dm->db);
    const int probleme = UmpleVerif(*dm->db, dm->PrefixSchema, dm->AnulCurent);
    if (probleme > 0) {
        tVerif->SQL.SetText(SqlVerif());
        tVerif->Open();
        qrVerificareFise->DataSet = tVerif;
        Previzualizeaza(qrVerificareFise);
        tVerif->Close();
    }
    // The second check runs whatever the first one found, so one click can open two previews. The
    // "nothing found" message needs both to come out empty.
    TZQuery* q = dm->qManevra;
    q->Close();
    q->SQL.SetText(SqlCnpEronate(dm->PrefixSchema));
    q->Open();
    const bool cnpEronate = !q->IsEmpty();
    if (cnpEronate) {
        qrCnp_eronat->DataSet = q;
        Previzualizeaza(qrCnp_eronat);
    }
    if (!cnpEronate && probleme == 0)
        ShowMessage(QStringLiteral("Nu exista inregistrari"));
}

void TfFiseFiscale::QuenorButton5Click()
{
    // The answer only chooses the form of the list: No prints it without the split by section and
    // does not cancel.
    const bool peSectii = MessageBox(QStringLiteral("Defalcat pe sectii"), QStringLiteral("Intrebare"), MB_YESNO) == IDYES;
    TZQuery* q = dm->qManevra;
    q->Close();
    q->SQL.SetText(SqlListaImpozit(dm->PrefixSchema, peSectii));
    // The parameters come from the query text, so they can be set only after SetText and must be
    // set before Open.
    q->ParamByName(QStringLiteral("anul")).SetAsInteger(dm->AnulCurent);
    q->ParamByName(QStringLiteral("luna")).SetAsInteger(dm->LunaCurenta);
    q->Open();
    qrListaImpozit->DataSet = q;
    Previzualizeaza(qrListaImpozit);
}

// ---- tiles not in this version ----------------------------------------------------------

void TfFiseFiscale::QuenorButton1Click()
{
    if (!fSelSectie || !fSelPersoane) {
        ShowMessage(QString::fromLatin1(kPrelucrareIndisponibila));
        return;
    }
    ArataPeSectie(fSelSectie, fSelPersoane);
}
void TfFiseFiscale::QuenorButton2Click()
{
    // Any result but mrOk, such as leaving with Esc, ends here without a slip.
    if (!fPersoanaContact || fPersoanaContact->ShowModal() != mrOk)
        return;
    // The list of the slip is held in qManevra, so that query must not be reused until the preview
    // has returned.
    PregatesteBorderoul(*qrBorderouFiseFiscale, dm->qManevra, dm->AnulCurent);
    Previzualizeaza(qrBorderouFiseFiscale);
}
