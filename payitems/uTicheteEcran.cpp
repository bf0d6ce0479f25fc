/*
 * Runs the meal-ticket hub: a set of tiles whose actions list tickets, generate or cancel their
 * series and preview counts for the month being worked on. A click passes through
 * QuenorButtonClick, which checks a right before the tile's own action can run. The bulk actions
 * let SelecteazaPersoane fill SectiiAlese and PersoaneAlese, then hand both lists to the series
 * functions; generation also takes its number range from the TfSerii dialog, reached through the
 * global fSerii. The reports draw on shared queries of the data modules, so each statement is set
 * and opened before its preview.
 */
#include "payitems/uTicheteEcran.h"

#include "components/Alegere.h"
#include "components/uAsteptati.h"
#include "components/uQuenorPreview.h"
#include "payitems/Comune.h"
#include "payitems/SeriiTichete.h"
#include "payitems/quListaTichete.h"
#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/Functii.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/uSelSectie.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace payitems;

// Null until a dialog has been constructed and again once that one is destroyed, so Genereaza
// tests it before use.
TfSerii* fSerii = nullptr;

namespace {

void arataPeSectii(TQuickRep* raport, const QString& text)
{
    // An absent value means the picker gave no answer, an empty list that nothing was ticked; both
    // end here without a preview.
    const std::optional<QList<int>> sectii = AlegeSectiile();
    // No section ticked: nothing to list.
    if (!sectii || sectii->isEmpty())
        return;
    // qManevra is shared by many screens. It has to stay open while the report reads its rows and
    // is closed as soon as the preview returns.
    TZQuery* q = dm->qManevra;
    DeschideLunar(q, text.arg(dm->PrefixSchema), {{QStringLiteral("sectii"), TablouIntregi(*sectii)}});
    Previzualizeaza(raport);
    q->Close();
}

}  // namespace

// ---- the series dialog ----

TfSerii::TfSerii(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fSerii"))
{
    fSerii = this;
    SetCaption(QStringLiteral("Serii tichete"));
    KeyPreview = true;
    auto* f = new QFormLayout(this);
    // Eighteen digits at most keeps every typed number within a signed 64-bit integer, whose
    // maximum has nineteen, so the toLongLong comparison in JvXPButton1Click cannot overflow.
    const auto* cifre = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), this);
    dela = new QLineEdit(this);
    dela->setObjectName(QStringLiteral("dela"));
    dela->setValidator(cifre);
    panala = new QLineEdit(this);
    panala->setObjectName(QStringLiteral("panala"));
    panala->setValidator(cifre);
    f->addRow(QStringLiteral("De la"), dela);
    f->addRow(QStringLiteral("Pana la"), panala);
    RandButoaneDialog(this, f, JvXPButton1, JvXPButton2, QStringLiteral("Re&nunta"), [this] { JvXPButton1Click(); });
}

TfSerii::~TfSerii()
{
    // The global is cleared only while it still points at this object; a dialog constructed later
    // has already put itself there and must stay reachable.
    if (fSerii == this)
        fSerii = nullptr;
}

void TfSerii::FormShow()
{
    TDialogKelbo::FormShow();
    dela->setFocus();
}

void TfSerii::FormKeyDown(int& key, int)
{
    // Setting key to 0 marks it as handled. Enter is left alone when JvXPButton2 has the focus, so
    // that it can still act on that button instead of moving on.
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !JvXPButton2->hasFocus()) {
        // Enter goes on from the two edits and from "&De acord" alike.
        key = 0;
        focusNextChild();
    }
}

void TfSerii::JvXPButton1Click()
{
    // Both checks must pass before SetModalResult closes the dialog; otherwise it stays open with
    // the focus on the first field at fault. The comparison is by number, not by text, so 99 to
    // 100 is accepted, and so are equal ends such as 150 to 150.
    if (!SerieValida(dela->text().trimmed()) || !SerieValida(panala->text().trimmed())) {
        ShowMessage(QStringLiteral("Seriile de tichete se introduc doar cu cifre !"));
        (SerieValida(dela->text().trimmed()) ? panala : dela)->setFocus();
        return;
    }
    // A range runs upwards: a start past its end would number nobody.
    if (dela->text().trimmed().toLongLong() > panala->text().trimmed().toLongLong()) {
        ShowMessage(QStringLiteral("Seria de inceput este mai mare decat seria de sfarsit !"));
        panala->setFocus();
        return;
    }
    SetModalResult(mrOk);
}

// ---- the hub ----

QString TextListaTichete(bool avans)
{
    // Builds one base statement and derives both lists from it by text replacement. nullif turns
    // zero orepezi into null, so luc becomes null instead of raising a division error; 160 hours
    // at 8 a day give 20. The caller still has to bind idsectie, luna and anul.
    const QString s = dm->PrefixSchema;
    QString text = QStringLiteral(
                       "select nume,(select zilelucratoare from %1parametri where luna=:luna and anul=:anul) as lucr,"
                       " cast((orelucrate/nullif(orepezi, 0))  as integer)as luc,prenume,numartichete ,nrtichete_avans,"
                       "functia,sal.id as idsal from %1personal as pers, %1salarizare as sal"
                       " where (pers.idsectie = :idsectie and sal.idpers = pers.id and sal.luna = :luna and sal.anul = "
                       ":anul and :caretichete > 0) order by\n")
                       .arg(s);
    // The order number goes before the names, which then only separate people with the same
    // number.
    if (dm->SortareListe == 1)
        text += QStringLiteral("pers.ordine,\n");
    text += QStringLiteral("pers.nume,pers.prenume");
    if (!avans)
        return QString(text).replace(QStringLiteral(":caretichete"), QStringLiteral("numartichete"));
    // The order of the three replacements matters. The real nrtichete_avans column is turned into
    // a constant 0 first, while it is the only match; done later, it would also hit the filter and
    // the new column. The result selects "nrtichete_avans as numartichete ,0 as nrtichete_avans"
    // and filters on nrtichete_avans > 0, so the report finds the advance count under the usual
    // name.
    text = InlocuiesteText(text, QStringLiteral("nrtichete_avans"), QStringLiteral("0 as nrtichete_avans"), true);
    text = InlocuiesteText(text, QStringLiteral(":caretichete"), QStringLiteral("nrtichete_avans"), true);
    return InlocuiesteText(text, QStringLiteral("numartichete"), QStringLiteral("nrtichete_avans as numartichete"), true);
}

TfTicheteEcran::TfTicheteEcran(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fTicheteEcran"), QStringLiteral("Tichete de masa"),
                     {
                         // The ticket screen writes the month rows and their series.
                         {"1", "Serii tichete", 0, 0, Operatie::Prime, [] { ArataPeSectie(fSelSectie, fTichete); }},
                         {"2", "Tichete avans", 0, 1, {},
                          [this] {
                              // ListeazaTichete takes no argument and reads this flag from the
                              // report, so it has to be set before the call, here and in the
                              // settlement tile.
                              qrListaTichete->TicheteAvans = true;
                              ListeazaTichete();
                          }},
                         {"3", "Tichete lichidare", 0, 2, {},
                          [this] {
                              qrListaTichete->TicheteAvans = false;
                              ListeazaTichete();
                          }},
                         {"4", "Generare serii tichete lichidare", 1, 0, {}, [this] { Genereaza(false); }},
                         {"5", "Generare serii tichete avans", 1, 1, {}, [this] { Genereaza(true); }},
                         {"6", "Anulare serii tichete lichidare", 1, 2, {}, [this] { Anuleaza(false); }},
                         {"7", "Anulare serii tichete avans", 2, 0, {}, [this] { Anuleaza(true); }},
                         {"8", "Borderou sume compensate", 2, 1, {}, [this] { BorderouSumeCompensate(); }},
                         {"9", "Borderou numar tichete", 2, 2, {}, [this] { BorderouNumarTichete(); }},
                         {"0", "Centralizator tichete", 3, 1, {}, [this] { CentralizatorTichete(); }},
                     },
                     3, 4)
    , instanta_(fTicheteEcran, this)
{
    // The tile actions use the report pointers without testing them, so the reports must exist
    // before the first click.
    CreeazaRapoarteleTichete();
}

void TfTicheteEcran::QuenorButtonClick(int i)
{
    // When the right is refused the base class is never called and the tile does nothing.
    // Genereaza and Anuleaza ask for Operatie::Prime on top of this.
    if (VerificaDrept(Operatie::MeniuAvans))
        TFereastraDale::QuenorButtonClick(i);
}

void TfTicheteEcran::ListeazaTichete()
{
    // Read once and captured by value, so every ticked section is listed with the same kind of
    // tickets.
    const bool avans = qrListaTichete->TicheteAvans;
    PentruSectiileBifate([avans](int id, const QString&) {
        qrListaTichete->Datal->Enabled = dm->DataPeListe;
        qrListaTichete->QRLabel2->Caption = LunaAnului(QStringLiteral(" - "));
        TZQuery* q = extra_dm->qListaTichete;
        // The parameters below belong to this text, so it must be in place before they are bound.
        // The object lives to the end of the lambda and thus covers the preview as well.
        TextTemporar text(q, TextListaTichete(avans));
        q->ParamByName(QStringLiteral("idsectie")).SetValue(id);
        q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
        q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
        q->Open();
        Previzualizeaza(qrListaTichete);
    });
}

bool TfTicheteEcran::SelecteazaPersoane()
{
    // Emptied first, so that a cancelled picker cannot leave the previous operation's choice
    // behind.
    SectiiAlese.clear();
    PersoaneAlese.clear();
    const std::optional<QList<int>> sectii = AlegeSectiile();
    if (!sectii)
        return false;
    // Two or more sections are taken whole, without asking for employees; only a single section
    // leads on to the employee picker.
    if (sectii->size() >= 2) {
        SectiiAlese = *sectii;
        return true;
    }
    // One section: its ticked employees. None ticked offers nobody.
    if (sectii->isEmpty() || !fCereSalariat)
        return true;
    // Limits the personnel table to the chosen section, for example idsectie = '7', and stays in
    // force while the picker is open because it lasts to the end of the function.
    const FiltruTemporar angajatiiSectiei(dm->tPersonal, QStringLiteral("idsectie = '%1'").arg(sectii->first()));
    fCereSalariat->ModDeclaratie112 = false;
    if (fCereSalariat->ShowModal() == mrOk)
        PersoaneAlese = fCereSalariat->PersoaneSelectate();
    return true;
}

void TfTicheteEcran::Genereaza(bool avans)
{
    if (!VerificaDrept(Operatie::Prime) || !fSerii)
        return;
    // The result can be ignored: a cancelled picker leaves both lists empty, which the next test
    // catches together with an empty choice.
    SelecteazaPersoane();
    if (SectiiAlese.isEmpty() && PersoaneAlese.isEmpty())
        return;
    fSerii->dela->clear();
    fSerii->panala->clear();
    for (;;) {
        // The end of the last range is offered as the start of the next. If 100 to 150 did not
        // finish the job, the dialog reopens with 150 in "De la" and an empty "Pana la"; on the
        // first pass both are empty. Cancelling the dialog leaves the loop.
        fSerii->dela->setText(fSerii->panala->text());
        fSerii->panala->clear();
        if (fSerii->ShowModal() != mrOk)
            return;
        bool gata = false;
        {
            // The inner block destroys the waiting object before the loop can open the dialog
            // again.
            AsteptatiPeDurata asteptati;
            gata = GenerareSeriiTichete(fSerii->dela->text(), fSerii->panala->text(), avans, SectiiAlese, PersoaneAlese,
                                        dm->SortareListe == 1);
        }
        if (gata)
            return;
    }
}

void TfTicheteEcran::Anuleaza(bool avans)
{
    // The right and the confirmation come before the picker, so nothing is asked about sections
    // unless the user has accepted the cancellation.
    if (!VerificaDrept(Operatie::Prime))
        return;
    const QString intrebare = avans ? QStringLiteral("Doriti anulare serii tichete avans?")
                                    : QStringLiteral("Doriti anulare serii tichete lichidare?");
    if (MessageBox(intrebare, QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    if (!SelecteazaPersoane())
        return;
    AnuleazaSeriiTichete(avans, SectiiAlese, PersoaneAlese);
}

void TfTicheteEcran::BorderouNumarTichete()
{
    // The caption is set first because arataPeSectii does not return until it has called the
    // preview.
    qrNumarTichete->QRLabel2->Caption = LunaAnului(QStringLiteral(" - "));
    arataPeSectii(qrNumarTichete,
                  QStringLiteral("select * from %1personal as p, %1salarizare as s, %1sectii as sc where s.idpers = p.id "
                                 "and sc.id = p.idsectie and s.anul = :anul and s.luna = :luna and s.numartichete > 0 "
                                 "and sc.id = any(cast(:sectii as integer[])) order by sc.id, p.nume, p.prenume"));
}

void TfTicheteEcran::BorderouSumeCompensate()
{
    qrTicheteCompensate->QRLabel11->Caption = LunaAnului(QStringLiteral(" - "));
    // A row qualifies through either amount, withheld tickets or compensation. The ticked sections
    // travel as one integer array, so the text stays the same for any number of them.
    arataPeSectii(qrTicheteCompensate,
                  QStringLiteral("select * from %1personal as p, %1salarizare as s, %1sectii as sc where s.idpers = p.id "
                                 "and sc.id = p.idsectie and s.anul = :anul and s.luna = :luna and "
                                 "(s.tichete_retinute > 0 or s.suma_compensare_n > 0) and "
                                 "sc.id = any(cast(:sectii as integer[])) order by sc.id, p.nume"));
}

void TfTicheteEcran::CentralizatorTichete()
{
    TZQuery* q = dm->qManevra;
    // There is no section picker here. Grouping by id as well as name keeps two sections with the
    // same name apart, and coalesce counts a missing ticket number as 0. The inner joins leave out
    // sections without payroll rows in the month.
    DeschideLunar(q, QStringLiteral("select denumire, sum(coalesce(sal.numartichete, 0)) as nrtichete from %1sectii as se, "
                                  "%1salarizare as sal, %1personal as pe where sal.luna = :luna and sal.anul = :anul and "
                                  "sal.idpers = pe.id and pe.idsectie = se.id and se.tip > 0 group by se.id, se.denumire "
                                  "order by se.denumire, se.id")
                           .arg(dm->PrefixSchema));
    qrCentralizatorTichete->QRLabel2->Caption = LunaAnului(QStringLiteral(" - "));
    Previzualizeaza(qrCentralizatorTichete);
    q->Close();
}
