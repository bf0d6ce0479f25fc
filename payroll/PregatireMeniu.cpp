/*
 * Leads the user from a menu entry to a bulk write on the month: confirmation first, then dialogs
 * for values and sections, then one call into the payroll runs, wrapped so that a failure becomes
 * a message. The dialogs are long-lived global forms, so the mode fields a run depends on are set
 * before showing them, and their results are used only after mrOk. Once a run has been tried, the
 * open tables showing the month are reread. The file also creates the report windows, hooks two
 * layout variants into the payslip and summary runs, and shows the attendance sheet under a
 * temporary filter.
 */
#include "payroll/PregatireMeniu.h"

#include "components/Alegere.h"
#include "components/uQuenorPreview.h"
#include "payroll/PregatireLuna.h"
#include "payroll/RulareCentralizator.h"
#include "payroll/RulareFluturasi.h"
#include "payroll/StatMai.h"
#include "payroll/quCentralizatorLichidareUnivA3.h"
#include "payroll/quCentralizatorMai.h"
#include "payroll/quFlutMai.h"
#include "payroll/quFluturasLichidateUniv.h"
#include "payroll/quStatLichidareUnivA3.h"
#include "payroll/quStatMai.h"
#include "payroll/uProcentPenalizari.h"
#include "payroll/uSelSectieTrelmax.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/Indicii.h"
#include "shell/dialogs/uCerePerioada.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/dialogs/uCereValoare.h"
#include "shell/uSelSectie.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace payroll;

namespace {

const QString kAtentie = QStringLiteral("ATENTIE!");
const char* const kEsec = "Operatia nu a fost efectuata, datele lunii au ramas neschimbate:\n";
QString FaraZile()
{
    return Indiciu(DrumFereastra::ParametriiAplicatie,
                   QStringLiteral("Nu sunt completate zilele lucratoare ale lunii curente! Completati-le folosind %1!"),
                   QStringLiteral("Nu sunt completate zilele lucratoare ale lunii curente! Le completeaza %2, "
                                  "folosind %1."));
}

// The question of a bulk operation and its "SIGUR ?".
bool confirma(const QString& intrebare)
{
    // The second question appears only after OK to the first; Cancel at either gives false.
    return MessageBox(intrebare, kAtentie, MB_OKCANCEL) == IDOK &&
           MessageBox(QStringLiteral("SIGUR ?"), kAtentie, MB_OKCANCEL) == IDOK;
}

// Runs a bulk write; its error (the transaction already undone) is told as
// such. False when it failed.
bool ruleaza(const std::function<void()>& scrie)
{
    try {
        scrie();
        return true;
    } catch (const EAbort&) {
        // Caught ahead of the general handler and passed on, so that a deliberate abort is not
        // announced as a failed operation.
        throw;
    } catch (const std::exception& e) {
        ShowMessage(QString::fromLatin1(kEsec) + ErrorMessage(e));
        return false;
    }
}

// The screens that show the month rows and the employees read them again.
void redeschide(std::initializer_list<TDataSet*> tabele)
{
    for (TDataSet* t : tabele) {
        // A closed table stays closed, and one in edit or insert state is left alone, so a row
        // being typed is not lost to the Close below.
        if (!t->Active() || t->State() != dsBrowse)
            continue;
        t->Close();
        t->Open();
    }
}

// Puts tParametrii on the row of the current month, which tipSalarizare() then reads. The values
// follow the order of the field list, luna before anul.
void locatieParametri()
{
    if (dm->tParametrii->Active())
        dm->tParametrii->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent});
}

// The first part's schema of the split month; the run stops with a
// message when it names no company.
QString schemaPrimaParte()
{
    const std::optional<QString> s = SchemaPrimaParte();
    // Throwing instead of returning an empty text keeps the callers from building a report on a
    // schema without a name.
    if (!s)
        throw Exception(MesajSchemaPrimaParte());
    return *s;
}

// Reads the row tParametrii stands on, so locatieParametri() has to run before it.
int tipSalarizare() { return dm->tParametrii->FieldByName(QStringLiteral("tipsalarizare")).AsInteger(); }

}  // namespace

void CreeazaFerestrelePregatire()
{
    // The results of new are not kept here: the hooks below and the menu runs reach these windows
    // through global pointers such as qrFlutMai and fProcentPenalizari. This function therefore
    // has to run before any of them.
    new TfProcentPenalizari(nullptr);
    new TfSelSectieTrelmax(nullptr);
    new TqStatMai(nullptr);
    new TqrCentralizatorMai(nullptr);
    new TqrFlutMai(nullptr);
    new TqrStatLichidareUnivA3(nullptr);
    new TqrCentralizatorLichidareUnivA3(nullptr);
    new TqrFluturasLichidateUniv(nullptr);
    // The runs of the payslips and summaries show these layouts in place
    // of their plain ones.
    FluturasiVariante.Trelmax = [](const QString& perioada) -> TQuickRep* {
        // The hooks capture nothing. The period goes into the caption when a run asks for the
        // layout, and the same report object is handed out each time.
        qrFluturasLichidateUniv->QRLabel3->Caption = perioada;
        return qrFluturasLichidateUniv;
    };
    FluturasiVariante.Mai2011 = [](const QString& perioada) -> TQuickRep* {
        // The schema is obtained first: when there is none, the exception leaves before anything
        // in the report has changed.
        qrFlutMai->SchemaPrimaParte = schemaPrimaParte();
        qrFlutMai->QRLabel3->Caption = perioada;
        return qrFlutMai;
    };
    // Unlike the payslip hooks, which return the report for the caller to show, the summary hooks
    // open the preview themselves.
    CentralizatorVariante.Trelmax = [](const QString& luna) {
        qrCentralizatorLichidareUnivA3->QRLabel2->Caption = luna;
        qrCentralizatorLichidareUnivA3->Datal->Enabled = dm->DataPeListe;
        Previzualizeaza(qrCentralizatorLichidareUnivA3);
    };
    CentralizatorVariante.Mai2011 = [](const QString&) { PrevizualizeazaCentralizatorMai(schemaPrimaParte()); };
}

QString FiltruPrezentaLuna(int idgrup, bool trelmax)
{
    // For group 7 in month 5 of 2011 the filter asks for idsect = '7', luna = 5 and anul = 2011;
    // with trelmax it also asks for plecat = false. The group id is quoted, the month and year are
    // not.
    QString f = QStringLiteral("idsect = '%1' and luna  = %2  and anul  = %3").arg(idgrup).arg(dm->LunaCurenta).arg(dm->AnulCurent);
    if (trelmax)
        f += QStringLiteral(" and plecat = false");
    return f;
}

void InitializarePontaj()
{
    // The dialog outlives each run, so a value left in LunaPreluare by an earlier use is cleared
    // first.
    fCereValoare->LunaPreluare = 0;
    if (!confirma(QStringLiteral("Aceasta operatie are ca efect completarea orelor lucrate la nivelul orelor normate. "
                                 "Doriti initializarea pontajului?"))) {
        redeschide({dm->tSalarizare, dm->tPersonal});
        return;
    }
    // Without the month's working days neither the days proposed nor the
    // teaching staff's hours nor the piece-work minutes have a base.
    locatieParametri();
    if (ZileLucratoareLuna() <= 0) {
        ShowMessage(FaraZile());
        return;
    }
    ValoriPontaj v;
    v.trelmax = dm->Trelmax;
    // One dialog serves two questions, told apart by this pair of fields: 0 and true ask for the
    // days worked, 1 and false, further down, for the days of leave.
    fCereValoare->ZileConcediu = 0;
    fCereValoare->ZileLucrate = true;
    if (fCereValoare->ShowModal() != mrOk)
        return;
    // Copied out at once, because the leave question reuses the same dialog and the same
    // ValoareIntrodusa.
    v.zileLucrate = fCereValoare->ValoareIntrodusa;
    const int luna = dm->LunaCurenta;
    // The leave question comes up only for salary types 1 and 3, and only in January, June, July,
    // August and December. In March, for instance, zileConcediu stays empty and the run applies no
    // leave rule to the teaching staff.
    if ((tipSalarizare() == 3 || tipSalarizare() == 1) && (luna == 1 || luna == 6 || luna == 7 || luna == 8 || luna == 12) &&
        MessageBox(QStringLiteral("Initializati si zile de concediu de odihna pentru personalul didactic?"), kAtentie,
                   MB_OKCANCEL) == IDOK) {
        fCereValoare->ZileConcediu = 1;
        fCereValoare->ZileLucrate = false;
        // Cancelling here does not stop the initialisation; it goes on with zileConcediu empty.
        // Empty is not the same as 0, which would still apply the teaching staff's rule, with no
        // days taken off.
        if (fCereValoare->ShowModal() == mrOk)
            v.zileConcediu = fCereValoare->ValoareIntrodusa;
    }
    fCereSectii->ToateSectiile = false;
    if (fCereSectii->ShowModal() == mrOk) {
        const QList<int> sectii = fCereSectii->SectiiSelectate();
        RezultatPontaj r;
        if (sectii.isEmpty()) {
            // r is filled through the reference capture and is read only when ruleaza returns
            // true. After a failure the error message has already been shown and the summary is
            // skipped.
            ShowMessage(QStringLiteral("Nu ati bifat nicio sectie: pontajul nu a fost initializat."));
        } else if (ruleaza([&] { r = InitializeazaPontajul(sectii, v); })) {
            // The run says what it did, and whom it could not bring to the
            // norm.
            QString text = QStringLiteral("Pontajul a fost initializat. Salariati: %1, zile lucrate: %2.")
                               .arg(r.persoane)
                               .arg(v.zileLucrate);
            if (!r.faraNorma.isEmpty())
                text += QStringLiteral("\nSalariatii urmatori nu au completate orele pe zi; orele lor lucrate au ramas 0:\n") +
                        r.faraNorma.join(u'\n');
            ShowMessage(text);
        }
    }
    // Reached after a success, a failure, an empty selection or a cancelled section picker alike.
    redeschide({dm->tSalarizare, dm->tPersonal});
}

void CalculPrime()
{
    fCerePerioada->FaraProcent = false;
    if (fCerePerioada->ShowModal() != mrOk)
        return;
    ValoriPrime v;
    // The combo index counts from 0, so the first item gives month 1 and the twelfth gives month
    // 12.
    v.luna1 = fCerePerioada->luna1->currentIndex() + 1;
    v.luna2 = fCerePerioada->luna2->currentIndex() + 1;
    v.primeAvans = dm->PrimeAvans;
    // The percent is checked before anything is asked or written.
    const std::optional<Currency> procent = CitesteZecimal(fCerePerioada->procent->text());
    // Both 12,5 and 12.5 are read as numbers; a text that is not a number gives none and ends the
    // run before the sections are asked.
    if (!procent) {
        ShowMessage(QStringLiteral("Introduceti o valoare numerica!"));
        return;
    }
    // Zero passes; only a negative percent is refused.
    if (*procent < Currency(0)) {
        ShowMessage(QStringLiteral("Valoare incorecta!"));
        return;
    }
    v.procent = *procent;
    fCereSectii->ToateSectiile = false;
    if (fCereSectii->ShowModal() != mrOk)
        return;
    const QList<int> sectii = fCereSectii->SectiiSelectate();
    if (sectii.isEmpty())
        return;
    // With two or more sections no persons are asked for, and nullopt makes the run take everyone
    // the payroll lists. The row order is set only on this branch; for a single section ordonare
    // keeps its 0.
    if (sectii.size() >= 2) {
        v.ordonare = dm->SortareListe;
        ruleaza([&] { CalculeazaPrimele(sectii, std::nullopt, v); });
    } else {
        std::optional<QList<int>> persoane;
        {
            // The inner braces bound the life of this filter: it narrows tPersonal to the section
            // while the person picker is open and ends before the calculation starts. The early
            // return ends it too.
            const FiltruTemporar angajatiiSectiei(dm->tPersonal, QStringLiteral("idsectie = '%1'").arg(sectii.first()));
            fCereSalariat->ModDeclaratie112 = false;
            if (fCereSalariat->ShowModal() != mrOk)
                return;
            // Nobody ticked: the whole section, as the payroll lists it.
            const QList<int> alesi = fCereSalariat->PersoaneSelectate();
            if (!alesi.isEmpty())
                persoane = alesi;
        }
        ruleaza([&] { CalculeazaPrimele(sectii, persoane, v); });
    }
    redeschide({dm->tSalarizare, dm->qSalarizare});
}

void InitializarePenalizari()
{
    if (!confirma(QStringLiteral("Aceasta operatie are ca efect initializarea procentului si orelor pentru "
                                 "penalizare/diminuare si (sau) majorare. Continuati?"))) {
        redeschide({dm->tSalarizare});
        return;
    }
    if (fProcentPenalizari->ShowModal() != mrOk)
        return;
    // Each value is an optional, empty when the dialog could not give a number. One empty value
    // stops the run before the sections are asked.
    const auto diminuare = fProcentPenalizari->ProcentDiminuare();
    const auto majorare = fProcentPenalizari->ProcentMajorare();
    const auto zile = fProcentPenalizari->ZilePenalizare();
    if (!diminuare || !majorare || !zile) {
        ShowMessage(QStringLiteral("Introduceti o valoare numerica!"));
        return;
    }
    fCereSectii->ToateSectiile = false;
    if (fCereSectii->ShowModal() == mrOk) {
        const QList<int> sectii = fCereSectii->SectiiSelectate();
        // The values go in by position: diminuare, majorare, zile, laBrut. The two percents have
        // the same type, so swapping them would still compile and would write each into the
        // other's place.
        const ValoriPenalizari v{*diminuare, *majorare, *zile, fProcentPenalizari->CheckBox1->isChecked()};
        if (!sectii.isEmpty())
            ruleaza([&] { InitializeazaPenalizarile(sectii, v); });
    }
    redeschide({dm->tSalarizare});
}

void PontajPrezentaLichidare()
{
    TZTable* prezenta = extra_dm->tPrezenta;
    TZTable* santiere = dm->tContrateCercetare;
    // Read afresh: another workstation may have added rows or sites.
    for (TZTable* t : {prezenta, santiere}) {
        if (t->Active())
            t->Refresh();
        else
            t->Open();
    }
    // The sheet shows the group's rows of the month; the tables are left
    // closed and unfiltered on every way out.
    struct Inchide {
        // The clearing sits in a destructor so that a cancelled picker, a normal end and an
        // exception from a dialog all pass through it. The filter is emptied as well as switched
        // off, so the next user of tPrezenta does not inherit this group.
        TZTable *p, *s;
        ~Inchide()
        {
            p->SetFiltered(false);
            p->SetFilter(QString());
            p->Close();
            s->Close();
        }
    } inchide{prezenta, santiere};
    auto arata = [&](int grup) {
        // The text is set before filtering is switched on, so the sheet does not open on the rows
        // of a former filter.
        prezenta->SetFilter(FiltruPrezentaLuna(grup, dm->Trelmax));
        prezenta->SetFiltered(true);
        if (fPontajPrezenta)
            fPontajPrezenta->ShowModal();
    };
    // The group is a site in the piece-work variant and a section otherwise. Its id is read from
    // the row on which the table stands after the picker closes, hence the IsEmpty tests: an empty
    // table has no such row.
    if (dm->Trelmax) {
        if (fSelSectieTrelmax->ShowModal() == mrOk && !santiere->IsEmpty())
            arata(santiere->FieldByName(QStringLiteral("id")).AsInteger());
    } else if (fSelSectie->ShowModal() == mrOk && !dm->tSectii->IsEmpty()) {
        arata(dm->tSectii->FieldByName(QStringLiteral("id")).AsInteger());
    }
}
