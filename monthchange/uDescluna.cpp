/*
 * Leads the clerk through closing one month and opening the next. j1Click is the whole run: it
 * checks the right, calls Salvare for the backup, fills the request from dm and lets
 * DeschidereLuna work, which reports back through Pas and Avans. Those two process window
 * messages, so input can arrive in the middle of the run; ruleaza_ and the disabled buttons keep
 * it from starting a second run or closing the window. Success and failure both end by showing the
 * company's month again through Curatenie.
 */
#include "monthchange/uDescluna.h"

#include "components/uAsteptati.h"
#include "monthchange/FerestreLuna.h"
#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/Legare.h"
#include "shell/Setari.h"
#include "shell/udm.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TfDescluna::TfDescluna(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fDescluna")), instanta_(fDescluna, this)
{
    SetCaption(QStringLiteral("Deschidere luna"));
    setFixedSize(330, 143);
    // Lets FormKeyDown see Enter and Escape before the button that has the focus.
    KeyPreview = true;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setBold(true);
    font.setPixelSize(11);
    setFont(font);

    Label1 = new QLabel(this);
    Label1->setGeometry(16, 10, 300, 16);
    Label2 = new QLabel(this);
    Label2->setGeometry(16, 30, 300, 16);
    Label3 = new QLabel(this);
    Label3->setGeometry(0, 56, 330, 16);
    Label3->setAlignment(Qt::AlignCenter);
    label_salvare = new QLabel(QStringLiteral("Se salveaza datele !"), this);
    // Covers heights 6 to 50, the place of Label1 and Label2 (10 to 46), so Salvare shows either
    // this text or those two.
    label_salvare->setGeometry(0, 6, 330, 44);
    label_salvare->setAlignment(Qt::AlignCenter);
    QFont mare(QStringLiteral("Arial"));
    mare.setBold(true);
    mare.setPixelSize(27);
    label_salvare->setFont(mare);
    QPalette rosu = label_salvare->palette();
    rosu.setColor(QPalette::WindowText, Qt::red);
    label_salvare->setPalette(rosu);
    label_salvare->hide();

    j1 = new QPushButton(QStringLiteral("&De acord"), this);
    j1->setGeometry(60, 82, 95, 26);
    j2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    j2->setGeometry(175, 82, 95, 26);
    setTabOrder(j1, j2);
    pb = new QProgressBar(this);
    pb->setGeometry(0, 143 - 23, 330, 23);
    pb->setTextVisible(false);
    pb->setValue(0);

    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { j2Click(); }));
}

// The window can be shown again after a run, so everything a run changes is reset here and both
// months are taken afresh from dm.
void TfDescluna::FormShow()
{
    TDialogKelbo::FormShow();
    label_salvare->hide();
    Label1->show();
    Label2->show();
    Label1->setText(QStringLiteral("Se inchide luna %1 %2").arg(dm->NumeLuna[size_t(dm->LunaCurenta)]).arg(dm->AnulCurent));
    // Fills LunaNoua and AnulNou, which the next caption needs. They serve the display: the
    // request in j1Click carries only the closing month.
    monthchange::LunaUrmatoare(dm->LunaCurenta, dm->AnulCurent, LunaNoua, AnulNou);
    Label2->setText(QStringLiteral("Se deschide luna %1 %2").arg(dm->NumeLuna[size_t(LunaNoua)]).arg(AnulNou));
    Label3->clear();
    pb->setValue(0);
    j1->setEnabled(true);
    j1->setFocus();
}

void TfDescluna::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A zero key counts as handled, so the focused button does not react to the same press as
        // well.
        key = 0;
        // Pressed during the run it starts nothing.
        if (j1->isEnabled())
            j1Click();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        j2Click();
    }
}

void TfDescluna::j2Click()
{
    // The run cannot be stopped half way: the window stays until it ends.
    if (!ruleaza_)
        SetModalResult(mrCancel);
}

void TfDescluna::Pas(const QString& eticheta, int unitati)
{
    Label3->setText(eticheta);
    pb->reset();
    // At least one unit, because a range of 0 to 0 would turn the bar into Qt's endless busy
    // display.
    pb->setRange(0, std::max(unitati, 1));
    pb->setValue(0);
    TApplication::ProcessMessages();
}

void TfDescluna::Avans()
{
    // More calls than announced leave the bar full: after Pas with 3 units, a fourth Avans keeps
    // it at 3.
    pb->setValue(std::min(pb->value() + 1, pb->maximum()));
    TApplication::ProcessMessages();
}

bool TfDescluna::Salvare()
{
    // No hub has registered a backup, so there is nothing to run and the change goes on.
    if (!SalvareLaDeschidereLuna)
        return true;
    label_salvare->show();
    Label1->hide();
    Label2->hide();
    TApplication::ProcessMessages();
    SalvareAutomata::Rezultat rezultat = SalvareAutomata::Esuata;
    try {
        rezultat = SalvareLaDeschidereLuna->SalvareBancaDate(true);
    } catch (...) {
        // The captions are put back before the exception goes on to end j1Click, since the window
        // stays open after it.
        label_salvare->hide();
        Label1->show();
        Label2->show();
        throw;
    }
    label_salvare->hide();
    Label1->show();
    Label2->show();
    // Renuntata passes too: a clerk who declined the backup is not asked again. Only a failed one
    // leads to the question below.
    if (rezultat != SalvareAutomata::Esuata)
        return true;
    // At the end of the backup's run: an Enter typed meanwhile does not
    // close the month without its copy.
    return MessageDlg(QStringLiteral("Salvarea datelor nu a reusit.\nDaca deschideti luna fara salvare, nu veti avea o "
                                     "copie a datelor lunii care se inchide.\nContinuati deschiderea lunii?"),
                      mtConfirmation, mbYes | mbNo, 0, mbNo) == mrYes;
}

void TfDescluna::j1Click()
{
    // The right is checked last, so a click that arrives during a run ends here without reaching
    // that check.
    if (ruleaza_ || !j1->isEnabled() || !VerificaDrept(Operatie::DeschidereLuna))
        return;
    ruleaza_ = true;
    j1->setEnabled(false);
    j2->setEnabled(false);
    // The buttons are usable again whatever way the run ends.
    struct Capat {
        TfDescluna* f;
        ~Capat()
        {
            f->ruleaza_ = false;
            f->j1->setEnabled(true);
            f->j2->setEnabled(true);
        }
    } capat{this};

    // Declining ends the run before anything in the database was changed; capat makes the buttons
    // usable again.
    if (!Salvare())
        return;
    monthchange::CerereDeschidere cerere;
    cerere.schema = dm->PrefixSchema.chopped(1);
    cerere.idFirma = dm->IdFirma.toInt();
    cerere.lunaInchisa = dm->LunaCurenta;
    cerere.anulInchis = dm->AnulCurent;
    cerere.initializarePontaj = dm->InitializarePontaj;
    cerere.trelmax = dm->Trelmax;
    monthchange::RezultatDeschidere rezultat;
    try {
        // Read inside the try, so that an Exception raised here is reported like a failed step and
        // the month stays as it was.
        cerere.scriptParametri = CitesteScriptParametri();
        rezultat = monthchange::DeschidereLuna(*dm->db, cerere, this).Ruleaza();
    } catch (const Exception& e) {
        Label3->clear();
        pb->setValue(0);
        // The company's month as the server holds it now: moved meanwhile
        // (by another workstation), the workstation follows it, and this
        // window, whose months are no longer the company's, goes.
        const bool mutata = UrmeazaLunaFirmei();
        // Comes after UrmeazaLunaFirmei, which may have moved dm to another month; the text in
        // luna below depends on that order too.
        Curatenie();
        // The pointer form of the cast gives null for other exceptions, so three texts are
        // possible: the failed step with its reason, the reason alone, or the plain message of e.
        const auto* eroare = dynamic_cast<const monthchange::EroareDeschidere*>(&e);
        const QString luna = QStringLiteral("%1 %2").arg(dm->NumeLuna[size_t(dm->LunaCurenta)]).arg(dm->AnulCurent);
        QString motiv;
        if (eroare && !eroare->pas.isEmpty())
            motiv = QStringLiteral("A esuat: %1.\n%2").arg(eroare->pas, eroare->motiv);
        else if (eroare)
            motiv = eroare->motiv;
        else
            motiv = e.Message;
        ShowMessage(mutata ? motiv + QStringLiteral("\nAcest calculator lucreaza de acum in luna %1.").arg(luna)
                           : QStringLiteral("Luna nu a fost deschisa: firma a ramas in luna %1.\n").arg(luna) + motiv);
        // If the month did not move, the window stays open and the clerk can try again. j2Click
        // would not close it here, because ruleaza_ is still true until capat is destroyed.
        if (mutata)
            SetModalResult(mrCancel);
        return;
    }
    {
        // The workstation follows the company into the new month.
        const AsteptatiPeDurata asteptati;
        // The datasets are bound to the new month first; the captions drawn by Curatenie follow
        // them.
        RelegaFirma();
        Curatenie();
    }
    // The month is already open at this point: this list and the parameter message below are
    // notices, not failures.
    if (!rezultat.faraNorma.isEmpty())
        ShowMessage(QStringLiteral("Persoanele de mai jos nu au numarul de ore pe zi completat in luna inchisa: orele lor "
                                   "lucrate nu au fost trecute in zilele bazei de calcul.\n") +
                    rezultat.faraNorma.join(u'\n'));
    if (rezultat.parametriEsuati)
        ShowMessage(QStringLiteral("A intervenit o eroare in modificarea procentelor de calcul!"));
    // A successful run closes with mrCancel as well, so the modal result does not tell whether the
    // month was opened.
    SetModalResult(mrCancel);
}

void TfDescluna::Curatenie() { ArataPerioadaFirmei(); }
