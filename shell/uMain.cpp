#include "shell/uMain.h"

#include "components/uQuenorButton.h"
#include "platform/core/Application.h"
#include "platform/core/SysUtils.h"
#include "platform/sys/Semnatura.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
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

struct Dala {
    const char* caption;
    int rand, coloana;
    TForm** fereastra;
};
// The tiles in their rows and columns and the hubs they open.
const Dala kDale[10] = {
    {nullptr, 0, 0, nullptr},
    {"Avans", 0, 0, &fAvans},
    {"Lichidare", 0, 1, &fLichidare},
    {"Personal", 0, 2, &fEPersonal},
    {"Raportari", 1, 0, &fRaportari},
    {"Operatii banca date", 1, 1, &fOperatiiBancaDate},
    {"Liste", 1, 2, &fListe},
    {"Operatii speciale", 2, 0, &fOperatiiSpeciale},
    {"Deschidere luna", 2, 1, &fDescluna},
    {"Module", 2, 2, &fModule},
};

// Tall enough for the digit at the top and the centred caption to stand
// apart (at 50 pixels the two fonts of 16 pixels overlap).
constexpr int kInaltimeDala = 64;

}  // namespace

bool DalaRefuzata(int dala)
{
    switch (dala) {
    case 1: return !Permis(Operatie::MeniuAvans);
    case 2: return !Permis(Operatie::MeniuLichidare);
    case 3: return !Permis(Operatie::MeniuPersonal);
    case 4: return !Permis(Operatie::MeniuRaportari);
    case 6: return !Permis(Operatie::MeniuListe);
    case 8: return !Permis(Operatie::DeschidereLuna);
    default: return false;
    }
}

TfMain::TfMain(TComponent* owner) : TForm(owner, QStringLiteral("fMain"))
{
    fMain = this;
    // The program's formats, whatever the regional settings say.
    SetProgramFormats();
    SetCaption(QStringLiteral("Zidizur"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(1202, 605);
    SetColor(QColor(255, 251, 240));
    KeyPreview = true;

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

    ActionList1 = new TActionList(this, this, QStringLiteral("ActionList1"));
    Action2 = ActionList1->Add(QStringLiteral("Action2"), QStringLiteral("Cauta Salariat"), QKeySequence(Qt::Key_F11),
                               [this] { Action2Execute(); });
    QFont mare(QStringLiteral("Arial"));
    mare.setBold(true);
    mare.setPixelSize(16);
    QFont mic(QStringLiteral("Arial"));
    mic.setPixelSize(16);
    for (int i = 1; i <= 9; ++i) {
        auto* b = new TQuenorButton(this, this, QStringLiteral("QuenorButton%1").arg(i));
        b->resize(209, kInaltimeDala);
        b->SetCaption(QString::fromLatin1(kDale[i].caption));
        b->SetFirstCaption(QString::number(i));
        b->SetFromColor(QColor(54, 54, 54));
        b->SetToColor(QColor(192, 192, 192));
        b->SetBorderColor(QColor(168, 183, 242));
        b->SetBorderSize(2);
        b->SetXShadowDepth(5);
        b->SetYShadowDepth(5);
        b->SetTrueShadow(true);
        b->SetTubeEfect(true);
        b->SetDecoration(false);
        b->SetCaptionFont(mare);
        b->SetFirstCaptionFont(mic);
        b->SetCaptionColor(Qt::white);
        b->SetFirstCaptionColor(Qt::white);
        b->SetActionList(ActionList1);
        b->OnClick = [this, i] { QuenorButtonClick(i); };
        QuenorButton[size_t(i)] = b;
    }
    // "Liste" keeps the plain shadow and the default border.
    QuenorButton[6]->SetTrueShadow(false);
    QuenorButton[6]->SetBorderColor(Qt::white);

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

void TfMain::AsazaButoanele()
{
    // Columns and rows of the design, the outer tiles kept at the edges and
    // the inner ones in proportion.
    const int w = width(), h = height();
    const int stanga = 33, dreapta = w - (1202 - 953 - 209) - 209, mijlocX = (w - 209) / 2;
    const int sus = 69, jos = h - (605 - 480 - 50) - kInaltimeDala, mijlocY = (h - kInaltimeDala) / 2;
    const int xs[3] = {stanga, mijlocX, dreapta};
    const int ys[3] = {sus, mijlocY, jos};
    for (int i = 1; i <= 9; ++i)
        QuenorButton[size_t(i)]->move(xs[kDale[i].coloana], ys[kDale[i].rand]);
    Panel1->setGeometry(0, 0, w, 23);
    Label1->setGeometry(4, 0, 300, 23);
    Panel2->setGeometry(w - 133, 0, 133, 23);
}

void TfMain::resizeEvent(QResizeEvent* e)
{
    TForm::resizeEvent(e);
    AsazaButoanele();
    FormResize();
}

void TfMain::paintEvent(QPaintEvent* e)
{
    // The picture is the form's own background, so the tiles see it.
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
        Panel1->setText(dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString());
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
    if (DalaRefuzata(i)) {
        ShowMessage(QString::fromLatin1(kFaraDrepturi));
        return;
    }
    if (i == 2) {
        int zile = 0;
        if (dm->tParametrii->Active() &&
            dm->tParametrii->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent}))
            zile = dm->tParametrii->FieldByName(QStringLiteral("zilelucratoare")).AsInteger();
        if (zile == 0) {
            ShowMessage(QStringLiteral("Atentie numarul de ZILE LUCRATOARE nu este completat! Completati acesta valoare "
                                       "folosind <<PARAMETRII APLICATIE>> (7-2)!"));
            return;
        }
    }
    ArataFereastra(*kDale[i].fereastra);
}

void TfMain::Action2Execute()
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
        Panel1->setText(dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString());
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

void TfMain::ArataFirmaSiLuna(const QString& firma, const QString& luna)
{
    Panel1->setText(firma);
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
