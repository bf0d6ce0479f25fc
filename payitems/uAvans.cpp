/*
 * Prints the advance statements, payslips and summaries for the current month and opens the
 * advance entry. Each print follows one path: the shared dataset is closed, its text and
 * parameters are set, it is opened, the captions of the global report are filled in and the
 * preview reads the open dataset. The section prints go through DeschideAvansuriSectie, which
 * leaves qrAvans open for the report. Datasets and reports outlive a click, so whatever one print
 * sets stays until another overwrites it.
 */
#include "payitems/uAvans.h"

#include "components/uQuenorPreview.h"
#include "payitems/Avans.h"
#include "payitems/Comune.h"
#include "payitems/RapoarteAvans.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/Functii.h"
#include "shell/Setari.h"
#include "shell/dialogs/uCereValoare.h"
#include "shell/uSelSectie.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QLabel>

using namespace payitems;

namespace {

bool avansurileDeZero()
{
    // LaParametriiLunii comes first: the field is read only when it returned true. Otherwise the
    // answer is no and the advances of 0 stay out.
    return LaParametriiLunii() && dm->tParametrii->FieldByName(QStringLiteral("statavansinzero")).AsBoolean();
}

}  // namespace

bool TarifarPeAvans() { return CitesteConfigurare(QStringLiteral("tarifar_pe_avans"), QStringLiteral("1")) == u"1"; }

void DeschideAvansuriSectie(int idsectie)
{
    TZQuery* q = extra_dm->qrAvans;
    q->Close();
    OrdonareAvans(q);
    q->ParamByName(QStringLiteral("idsectie")).SetValue(idsectie);
    // -1 lets the advances of 0 through, while a limit of 0 leaves them out.
    q->ParamByName(QStringLiteral("cat")).SetValue(avansurileDeZero() ? -1 : 0);
    q->Open();
}

void ArataStatAvans(int idsectie, const QString& denumire)
{
    DeschideAvansuriSectie(idsectie);
    qrStatAvans->QRLabel2->Caption = QStringLiteral("Sectia  ") + denumire;
    qrStatAvans->QRLabel9->Caption = QStringLiteral("pentru luna  ") + LunaAnului(QStringLiteral(" "));
    qrStatAvans->Datal->Enabled = dm->DataPeListe;
    qrStatAvans->ArataTarifar(TarifarPeAvans());
    TZQuery* q = extra_dm->qrAvans;
    // Looks at the first row alone, where Open leaves the cursor. The warning does not stop the
    // preview.
    if (!q->IsEmpty() && q->FieldByName(QStringLiteral("nr")).AsInteger() > 0)
        ShowMessage(QStringLiteral("Atentie!!!Sume avans pe minus"));
    Previzualizeaza(qrStatAvans);
}

void ArataFluturasiAvans(int idsectie)
{
    DeschideAvansuriSectie(idsectie);
    qrFluturasAvans->QRLabel7->Caption = LunaAnului(QStringLiteral(" "));
    Previzualizeaza(qrFluturasAvans);
}

TfAvans::TfAvans(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fAvans"), QStringLiteral("Avans"),
                     {
                         {"1", "Introducere avans", 0, 0, {}, [this] { QuenorButton1Click(); }},
                         {"2", "Stat avans", 0, 1, {}, [this] { QuenorButton2Click(); }},
                         {"3", "Fluturasi avans", 0, 2, {}, [this] { QuenorButton3Click(); }},
                         {"4", "Centralizator avans", 1, 0, {}, [this] { QuenorButton4Click(); }},
                         {"5", "Stat avans odihna", 1, 1, {}, [this] { QuenorButton5Click(); }},
                     },
                     3, 2)
    , instanta_(fAvans, this)
{
    CreeazaRapoarteleAvans();
}

void TfAvans::QuenorButton1Click()
{
    // Entering advances writes pay rows: a guest or a user without the
    // payroll right only prints.
    if (!VerificaDrept(Operatie::Avans))
        return;
    ArataPeSectie(fSelSectie, fActualizareAvans);
}

void TfAvans::QuenorButton2Click()
{
    PentruSectiileBifate([](int id, const QString& denumire) { ArataStatAvans(id, denumire); });
}

void TfAvans::QuenorButton3Click()
{
    PentruSectiileBifate([](int id, const QString&) { ArataFluturasiAvans(id); });
}

void TfAvans::QuenorButton4Click()
{
    TZQuery* q = extra_dm->qrCentralizatorAvans;
    q->Close();
    q->Open();
    // The counter belongs to the report object, so a second preview would go on from the first
    // one's value.
    qrCentralizatorAvans->Contor = 0;
    qrCentralizatorAvans->QRLabel3->Caption = LunaAnului(QStringLiteral(" "));
    qrCentralizatorAvans->Datal->Enabled = dm->DataPeListe;
    Previzualizeaza(qrCentralizatorAvans);
}

void TfAvans::QuenorButton5Click()
{
    if (!fCereValoare)
        return;
    fCereValoare->ZileConcediu = 0;
    fCereValoare->ZileLucrate = false;
    fCereValoare->LunaPreluare = 0;
    fCereValoare->Label1->setText(QStringLiteral("Ziua acordarii avans odihna"));
    // Cleared first because it is filled in again only for a day other than 0.
    qrAvansCo->QRLabel222->Caption = QString();
    TZQuery* q = extra_dm->qrAvansCo;
    q->Close();
    QString text = q->SQL.Text();
    TextTemporar pastrat(q, text);
    // The day is bound; a cancelled dialog lists every holiday-pay advance.
    const bool cuZi = fCereValoare->ShowModal() == mrOk && fCereValoare->ValoareIntrodusa >= 0;
    const int zi = fCereValoare->ValoareIntrodusa;
    // Day 0 is a valid answer: it filters on 0 but prints no day label.
    if (cuZi) {
        text += QStringLiteral("and sal.ziuaacordariiavansco = :ziua\n");
        if (zi != 0)
            qrAvansCo->QRLabel222->Caption = QStringLiteral("Ziua:") + QString::number(zi);
    }
    // The dataset's text ends inside an open parenthesis, so the day condition has to be added
    // before this closing one.
    text += QStringLiteral(") order by p.ordine");
    if (dm->SortareListe == 0)
        text = InlocuiesteText(text, QStringLiteral("p.ordine"), QStringLiteral("p.nume,p.prenume"), true);
    q->SQL.SetText(text);
    if (cuZi)
        q->ParamByName(QStringLiteral("ziua")).SetValue(zi);
    // The rows are looked up under the following month: March binds 4 and the same year, December
    // 2024 binds 1 and 2025. The title keeps the current month.
    const bool decembrie = dm->LunaCurenta == 12;
    q->ParamByName(QStringLiteral("luna")).SetValue(decembrie ? 1 : dm->LunaCurenta + 1);
    q->ParamByName(QStringLiteral("anul")).SetValue(decembrie ? dm->AnulCurent + 1 : dm->AnulCurent);
    q->Open();
    qrAvansCo->QRLabel9->Caption = QStringLiteral("pentru luna  ") + LunaAnului(QStringLiteral(" "));
    qrAvansCo->Datal->Enabled = dm->DataPeListe;
    Previzualizeaza(qrAvansCo);
}
