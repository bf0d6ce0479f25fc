#include "shell/uMain.h"

#include "components/uQuenorButton.h"
#include "platform/core/Application.h"
#include "platform/core/SysUtils.h"
#include "platform/sys/Semnatura.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/Indicii.h"
#include "shell/Legare.h"
#include "shell/Pornire.h"
#include "shell/Setari.h"
#include "shell/uAspect.h"
#include "shell/uMonitor.h"
#include "shell/udm.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <cstdio>

TfMain* fMain = nullptr;

TForm* FereastraPrincipala() { return fMain; }

namespace {

// The working days of the month must be there before the settlement menu.
bool ZileLucratoareCompletate()
{
    int zile = 0;
    if (dm->tParametrii->Active() &&
        dm->tParametrii->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent}))
        zile = dm->tParametrii->FieldByName(QStringLiteral("zilelucratoare")).AsInteger();
    if (zile == 0)
        ShowMessage(Indiciu(DrumFereastra::ParametriiAplicatie,
                            QStringLiteral("Atentie numarul de ZILE LUCRATOARE nu este completat! Completati acesta "
                                           "valoare folosind %1!"),
                            QStringLiteral("Atentie numarul de ZILE LUCRATOARE nu este completat! Il completeaza %2, "
                                           "folosind %1.")));
    return zile != 0;
}

}  // namespace

TfMain::TfMain(TComponent* owner)
    // The tiles in their rows and columns and the hubs they open ("Liste"
    // drawn plain); the outer tiles at the edges of the design (1202 by
    // 605), the inner ones in proportion.
    : TFereastraDale(owner, QStringLiteral("fMain"), QStringLiteral("Zidizur"),
                     {
                         {"1", "Avans", 0, 0, Operatie::MeniuAvans, [] { ArataFereastra(fAvans); }},
                         {"2", "Lichidare", 0, 1, Operatie::MeniuLichidare,
                          [] {
                              if (ZileLucratoareCompletate())
                                  ArataFereastra(fLichidare);
                          }},
                         {"3", "Personal", 0, 2, Operatie::MeniuPersonal, [] { ArataFereastra(fEPersonal); }},
                         {"4", "Raportari", 1, 0, Operatie::MeniuRaportari, [] { ArataFereastra(fRaportari); }},
                         {"5", "Operatii banca date", 1, 1, {}, [] { ArataFereastra(fOperatiiBancaDate); }},
                         {"6", "Liste", 1, 2, Operatie::MeniuListe, [] { ArataFereastra(fListe); }, {},
                          AspectDala::Simplu},
                         {"7", "Operatii speciale", 2, 0, {}, [] { ArataFereastra(fOperatiiSpeciale); }},
                         {"8", "Deschidere luna", 2, 1, Operatie::DeschidereLuna, [] { ArataFereastra(fDescluna); }},
                         {"9", "Module", 2, 2, {}, [] { ArataFereastra(fModule); }},
                     },
                     GrilaDale{3, 3, 33, 69, 1202 - 953 - 209, 605 - 480 - 50})
{
    fMain = this;
    // The program's formats, whatever the regional settings say.
    SetProgramFormats();
    // The design's size, shown maximised by the start-up; on a smaller
    // screen the tiles narrow.
    setMinimumWidth(0);
    setWindowState(Qt::WindowNoState);
    resize(1202, 605);
    SetColor(QColor(255, 251, 240));

    Panel1 = new QLabel(this);
    Panel1->setAutoFillBackground(true);
    Panel1->setAlignment(Qt::AlignCenter);
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, QColor(216, 216, 243));
    Panel1->setPalette(p);
    Panel1->installEventFilter(this);
    Label1 = new QLabel(Panel1);
    Panel2 = new QLabel(Panel1);
    Panel2->setAutoFillBackground(true);
    Panel2->setAlignment(Qt::AlignCenter);
    p = Panel2->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    Panel2->setPalette(p);

    Action2 = Action1;
    Action2->Caption = QStringLiteral("Cauta Salariat");
    DaleMari();

    matrix = new TLedMatrix(this, this, QStringLiteral("matrix"));
    matrix->OnClick = [this] { matrixClick(); };
    BanerPrincipal = matrix;

    liveupdatetm = new TTimer(this, QStringLiteral("liveupdatetm"));
    liveupdatetm->SetInterval(1000);
    liveupdatetm->OnTimer = [this] { liveupdatetmTimer(); };
}

TfMain::~TfMain()
{
    if (BanerPrincipal == matrix)
        BanerPrincipal = nullptr;
    // A program left to run when the program ends, started by its path with
    // its arguments, no shell; a downloaded one only when its signature still
    // verifies (nobody changed it since it was downloaded).
    const QString program = ProgramLaIesire.trimmed();
    if (!program.isEmpty()) {
        if (!ProgramDescarcat || FisierSemnatValid(program, CheieActualizari())) {
            QThread::msleep(100);
            LansareLaIesire(program, QProcess::splitCommand(ParametriLaIesire));
        } else {
            std::fprintf(stderr, "%s\n",
                         qPrintable(QStringLiteral("Actualizarea din \"%1\" nu a fost pornita: semnatura ei nu se "
                                                   "verifica.").arg(program)));
        }
    }
    if (fMain == this)
        fMain = nullptr;
}

void TfMain::resizeEvent(QResizeEvent* e)
{
    TFereastraDale::resizeEvent(e);
    const int w = width();
    Panel1->setGeometry(0, 0, w, 23);
    Label1->setGeometry(4, 0, 300, 23);
    Panel2->setGeometry(w - 133, 0, 133, 23);
}

void TfMain::paintEvent(QPaintEvent* e)
{
    // The picture is the form's own background, so the tiles see it; the
    // settings say whether it is stretched over the window or centred.
    TForm::paintEvent(e);
    if (fundal_.isNull())
        return;
    QPainter p(this);
    if (dm && dm->Strech)
        p.drawPixmap(rect(), fundal_);
    else
        p.drawPixmap((width() - fundal_.width()) / 2, (height() - fundal_.height()) / 2, fundal_);
}

void TfMain::FormResize()
{
    if (PornireEsuata || !dm)
        return;
    if (!fundal_.load(dm->CaleFundal))
        fundal_.load(QStringLiteral("fundal.jpg"));
    update();
    if (FirmaLegata() && dm->tMonitor->Active() && !dm->tMonitor->IsEmpty())
        ArataFirma(dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString());
    Panel2->setText(dm->NumeLuna[size_t(std::clamp(dm->LunaCurenta, 1, 12))] + u' ' + QString::number(dm->AnulCurent));
    Label1->setText(QStringLiteral("Versiunea: %1.%2").arg(dm->VersiuneMajora).arg(dm->VersiuneMinora));
    // The banner centred at the bottom; the division truncates towards zero.
    matrix->move((width() - matrix->width()) / 2, height() - matrix->height());
}

void TfMain::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        if (MessageDlg(QStringLiteral("Parasiti aplicatia ?"), mtConfirmation, mbYes | mbNo) == mrYes)
            Inchide();
    }
    ScrieBaner(Caption());
}

void TfMain::QuenorButtonClick(int i)
{
    CreeazaFerestreleAmanate();
    TFereastraDale::QuenorButtonClick(i);
}

void TfMain::Action1Execute()
{
    CreeazaFerestreleAmanate();
    ArataFereastra(fMeniuPersonal);
}

void TfMain::matrixClick()
{
    QDesktopServices::openUrl(QUrl(CitesteConfigurare(QStringLiteral("PaginaProiect"),
                                                      QStringLiteral("http://localhost/salarii"))));
}

void TfMain::liveupdatetmTimer()
{
    liveupdatetm->SetEnabled(false);
    CreeazaFerestreleAmanate();
    if (ActualizareLive)
        ActualizareLive->PornesteVerificarea();
}

void TfMain::Panel1DblClick()
{
    CreeazaFerestreleAmanate();
    if (SchimbaFirma([] { return fMonitor->ShowModal(); })) {
        ArataFirma(dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString());
        Panel2->setText(dm->NumeLuna[size_t(dm->LunaCurenta)] + u' ' + QString::number(dm->AnulCurent));
    } else if (!FirmaLegata()) {
        // The company in use was deleted and no other was chosen: as when
        // the choice is refused at start-up, the program ends.
        Inchide();
    }
}

bool TfMain::eventFilter(QObject* o, QEvent* e)
{
    if (o == Panel1 && e->type() == QEvent::MouseButtonDblClick) {
        TApplication::Guard([this] { Panel1DblClick(); });
        return true;
    }
    return TForm::eventFilter(o, e);
}

void TfMain::Inchide()
{
    close();
    QCoreApplication::quit();
}

void TfMain::ArataFirma(const QString& firma)
{
    // A company without a name yet still shows in the bar, where the
    // messages send the clerk to choose it again (a double click).
    Panel1->setText(firma.trimmed().isEmpty() && FirmaLegata()
                        ? QStringLiteral("(firma fara denumire, %1)").arg(dm->NumeSchema())
                        : firma);
}

void TfMain::ArataFirmaSiLuna(const QString& firma, const QString& luna)
{
    ArataFirma(firma);
    Panel2->setText(luna);
}

void TfMain::InchideSiPorneste(const QString& program, const QString& parametri)
{
    LasaLaIesire(program, parametri, false);
    Inchide();
}

void TfMain::LasaLaIesire(const QString& program, const QString& parametri, bool descarcat)
{
    ProgramLaIesire = program;
    ParametriLaIesire = parametri;
    ProgramDescarcat = descarcat;
}
