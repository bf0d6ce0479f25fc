/*
 * Prints the month's payslips for the sections ticked. Salary type 3 takes its own path, one
 * preview per section; otherwise two or more sections are previewed in turn from qCalcul's own
 * text, while a single section can be narrowed to chosen persons and followed by the pre-printed
 * forms. The layout depends on the customer switches in dm and on the functions registered in
 * FluturasiVariante. The pre-printed forms work on dmFluturas and its own datasets, apart from the
 * query behind the previews.
 */
#include "payroll/RulareFluturasi.h"

#include "components/Alegere.h"
#include "components/uFacturieru.h"
#include "components/uQuenorPreview.h"
#include "payroll/Interogari.h"
#include "payroll/RulareCentralizator.h"
#include "payroll/uqrFlutFeltrana.h"
#include "payroll/uqrFlutNorvila.h"
#include "payroll/uqrFluturasLichidare.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "platform/db/ZTable.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"
#include "shell/Setari.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/udm.h"
#include "shell/udmFluturas.h"

#include <QCheckBox>
#include "shell/uextra_dm.h"

namespace payroll {

VarianteFluturas FluturasiVariante;

namespace {

QString Perioada() { return dm->NumeLuna[dm->LunaCurenta] + QStringLiteral(" - ") + QString::number(dm->AnulCurent); }

// The month's rows of a section narrowed to the persons chosen (all when
// none), with the parameters idsectie, luna_curenta and anul_curent.
QString TextSectiePersoane(const QList<int>& persoane)
{
    // The :persoane parameter is in the text only when the list has ids, so
    // ParametriSectiePersoane must be given the same list. Persons 7 and 12 are bound as "{7,12}".
    return QStringLiteral("select * from ") + dm->PrefixSchema +
           QStringLiteral("calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,0,1)") +
           (persoane.isEmpty() ? QString() : QStringLiteral(" where idpers = any(cast(:persoane as integer[]))"));
}

// Takes the base query type because it serves two queries: the one behind the preview and the one
// that feeds the pre-printed forms.
void ParametriSectiePersoane(TZAbstractQuery* q, int idsectie, const QList<int>& persoane)
{
    q->ParamByName(QStringLiteral("idsectie")).SetAsInteger(idsectie);
    q->ParamByName(QStringLiteral("luna_curenta")).SetAsInteger(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul_curent")).SetAsInteger(dm->AnulCurent);
    if (!persoane.isEmpty())
        q->ParamByName(QStringLiteral("persoane")).SetAsString(TablouIduri(persoane));
}

// Shows the payslips of the rows open in qCalcul; true when the layout was
// the piece-work one.
bool ArataFluturasi()
{
    const QString perioada = Perioada();
    if (dm->Trelmax && FluturasiVariante.Trelmax) {
        Previzualizeaza(FluturasiVariante.Trelmax(perioada));
        return true;
    }
    // The split payslip returns false, so the pre-printed forms may still follow it.
    if (!dm->Trelmax && LunaMai2011Impartita() && FluturasiVariante.Mai2011) {
        Previzualizeaza(FluturasiVariante.Mai2011(perioada));
        return false;
    }
    // Copied at each showing, so a change of the detail tick in the same run already takes effect.
    qrFluturasLichidare->ArataDetalii = dm->DetaliiFluturas;
    qrFluturasLichidare->QRLabel3->Caption = perioada;
    Previzualizeaza(qrFluturasLichidare);
    // With the Trelmax switch on and no layout registered, the ordinary payslip is shown but still
    // counts as piece-work, which keeps the pre-printed forms from following.
    return dm->Trelmax;
}

// The university payslips of one section, from the table of payslip lines.
void FluturasiUniversitate(int idsectie)
{
    TZQuery* q = dm->qManevra;
    // The two functions take their arguments in a different order but under the same parameter
    // names, so one set of bindings below serves both.
    const QString text =
        dm->Feltrana ? QStringLiteral("select * from %1calcul_stat(:idsectie,:luna,:anul,0,:ordonare,1)").arg(dm->PrefixSchema)
                     : QStringLiteral("select * from %1prepare_fluturasi_norvila(:luna,:anul,:idsectie,:ordonare)")
                           .arg(dm->PrefixSchema);
    TextImprumutat t(q, text);
    LeagaLunaCurenta(q);
    q->ParamByName(QStringLiteral("idsectie")).SetAsInteger(idsectie);
    q->ParamByName(QStringLiteral("ordonare")).SetAsInteger(dm->SortareListe);
    q->Open();
    if (dm->Feltrana) {
        Previzualizeaza(qrFlutFeltrana);
    } else {
        // The report object is reused from section to section, so the counter starts again at 1
        // for each.
        qrFlutNorvila->NrCrt = 1;
        Previzualizeaza(qrFlutNorvila);
    }
}

}  // namespace

bool TiparesteAutoimprimat(int idsectie, const QList<int>& persoane)
{
    if (MessageBox(QStringLiteral("Listati in format autoimprimat. Imprimanat este pregatita?"),
                   QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return false;
    TdmFluturas* d = dmFluturas;
    // Closes the three datasets and puts back the text of qCalcul on each way out from here on,
    // exceptions included. The text is saved before it is replaced, and goes back only after the
    // query is closed.
    struct Inchide {
        TdmFluturas* d;
        QString text;
        ~Inchide()
        {
            d->NumeFirma->Close();
            d->Sectii->Close();
            d->qCalcul->Close();
            d->qCalcul->SQL.SetText(text);
        }
    } inchide{d, d->qCalcul->SQL.Text()};
    d->NumeFirma->ParamByName(QStringLiteral("id")).SetValue(dm->tMonitor->FieldByName(QStringLiteral("id")).Value());
    d->NumeFirma->Open();
    d->Sectii->ParamByName(QStringLiteral("id")).SetAsInteger(idsectie);
    d->Sectii->Open();
    // Closed first, because the text and the parameters are about to change.
    d->qCalcul->Close();
    d->qCalcul->SQL.SetText(TextSectiePersoane(persoane));
    ParametriSectiePersoane(d->qCalcul, idsectie, persoane);
    d->qCalcul->Open();
    // The layout is the one that comes with the program.
    d->fluturas->XMLDataFile = ProgramDataFolder() + QStringLiteral("fluturas.xml");
    d->fluturas->StopOnFailure = true;
    // The printer hands back the payslips it did not print, so an empty result means success. It
    // is tested before the guard above closes the rows being printed.
    return d->fluturas->PrintPerRow(*d->qCalcul).isEmpty();
}

void RuleazaFluturasi()
{
    // The switch has to be offered before SectiiAlese, which shows the window that carries it.
    const int tip = dm->tParametrii->FieldByName(QStringLiteral("tipsalarizare")).AsInteger();
    // The detail switch of the settings, offered where the payslips are
    // printed; a change is kept as the settings window keeps it.
    fCereSectii->OferaOptiune(QStringLiteral("Detaliez sporurile si retinerile pe fluturas"), dm->DetaliiFluturas);
    const std::optional<QList<int>> alese = SectiiAlese();
    // Cancelling leaves the detail setting as it was, while OK saves a changed tick even when no
    // section is ticked.
    if (!alese)
        return;
    if (fCereSectii->Optiune->isChecked() != dm->DetaliiFluturas) {
        dm->DetaliiFluturas = fCereSectii->Optiune->isChecked();
        ScrieComutator(QStringLiteral("DetaliiFluturas"), dm->DetaliiFluturas);
    }
    const QList<int>& sectii = *alese;
    TZTable* tSectii = dm->tSectii;
    if (tip == 3) {
        // Locate also makes the section the current row of tSectii; an id no longer found there is
        // skipped.
        for (int id : sectii)
            if (tSectii->Locate(QStringLiteral("id"), {id}))
                FluturasiUniversitate(id);
        return;
    }
    // OK with no section ticked prints nothing.
    if (sectii.isEmpty())
        return;
    TZQuery* q = extra_dm->qCalcul;
    // Several sections print with all their employees: no persons are asked for and the
    // pre-printed forms are not offered.
    if (sectii.size() >= 2) {
        for (int id : sectii) {
            if (!tSectii->Locate(QStringLiteral("id"), {id}))
                continue;
            q->Close();
            q->ParamByName(QStringLiteral("idsectie")).SetAsInteger(id);
            q->ParamByName(QStringLiteral("ordonare")).SetAsInteger(dm->SortareListe);
            q->Open();
            ArataFluturasi();
            q->Close();
        }
        return;
    }
    // Exactly one section is left here, as none and two or more have already returned.
    const int id = sectii.front();
    if (!tSectii->Locate(QStringLiteral("id"), {id}))
        return;
    QList<int> persoane;
    {
        // The employees of the section, for as long as they are chosen.
        FiltruTemporar filtru(dm->tPersonal, QStringLiteral("idsectie = '%1'").arg(id));
        fCereSalariat->ModDeclaratie112 = false;
        if (fCereSalariat->ShowModal() != mrOk)
            return;
        // An empty choice stands for the whole section, because the text then gets no person
        // condition.
        persoane = fCereSalariat->PersoaneSelectate();
    }
    // Kept outside the block so that the answer outlives the borrowed text.
    bool bucati = false;
    {
        TextImprumutat text(q, TextSectiePersoane(persoane));
        ParametriSectiePersoane(q, id, persoane);
        q->Open();
        bucati = ArataFluturasi();
    }
    // The forms follow the preview only if the layout was not the piece-work one and the setting
    // asks for them.
    if (!bucati && dm->FluturasImprimat)
        TiparesteAutoimprimat(id, persoane);
}

}  // namespace payroll
