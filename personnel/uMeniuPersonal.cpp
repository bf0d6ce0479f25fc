#include "personnel/uMeniuPersonal.h"

#include "components/Alegere.h"
#include "components/uQuenorGrid.h"
#include "personnel/Campuri.h"
#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/uEditorCatalog.h"
#include "shell/udm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace personnel;

namespace {

// What an item prepares on the shared datasets before its screen shows.
enum class Pregatire {
    Fisa,           // the card: its code, dependants, section and list of functions
    DatePersonale,  // the employees of his section
    RandLuna,       // his month row among those of his section, in edit
    Avans,          // the employees of his section, his month row in edit
    Transfer,       // the employee in edit; his section followed afterwards
};

// The items of the bar, in the order shown: the work whose right each
// needs, as the hubs that open the same screens ask it (the screens open
// here ready to write), the screen each opens (nothing while that screen
// does not exist) and how it is prepared.
struct Element {
    const char* caption;
    Operatie drept;
    TForm** ecran;
    Pregatire pregatire;
};
const Element kOperatii[] = {
    {"Date &salarizare", Operatie::DatePersonal, &fPersonal, Pregatire::Fisa},
    {"Date &personale", Operatie::DatePersonal, &fCV, Pregatire::DatePersonale},
    {"Drepturi &banesti", Operatie::DatePersonal, &fPersonalDrepturiBanesti, Pregatire::RandLuna},
    {"&Pontaj", Operatie::Pontaj, &fPontajSalarizare, Pregatire::RandLuna},
    {"&Avans", Operatie::Avans, &fActualizareAvans, Pregatire::Avans},
    {"Pri&me", Operatie::Prime, &fPrime, Pregatire::RandLuna},
    {"Alte &drepturi salariale", Operatie::Pontaj, &fAlteDrepturi, Pregatire::RandLuna},
    {"&Transfer", Operatie::DatePersonal, &fSchimbaSectia, Pregatire::Transfer},
};

int campPersoana(const char* camp) { return dm->tPersonal->FieldByName(QString::fromLatin1(camp)).AsInteger(); }

// tPersonal shows the employee's section, on him, while the guard lives.
class PeSectiaLui {
public:
    PeSectiaLui(int id, int idsectie)
        : filtru_(dm->tPersonal, QStringLiteral("idsectie = '%1'").arg(idsectie))
    {
        dm->tPersonal->Locate(QStringLiteral("id"), {id});
    }

private:
    FiltruTemporar filtru_;
};

// His row of the month among those of his section, in edit; it is made
// when he has none yet.
void randulLunii(int id, int idsectie)
{
    dm->AdaugaRandSalarizare(id);
    TZQuery* q = dm->qSalarizare;
    q->Close();
    q->ParamByName(QStringLiteral("idsectie")).SetAsInteger(idsectie);
    q->Open();
    if (q->Locate(QStringLiteral("idpers"), {id}))
        q->Edit();
}

void alegeListaFisei(TDataSource* sursa, const QString& coloana)
{
    if (auto* fisa = Ofera<EcranPersonal>(fPersonal))
        fisa->AlegeListaFunctii(sursa, coloana);
}

}  // namespace

TfMeniuPersonal::TfMeniuPersonal(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fMeniuPersonal")), instanta_(fMeniuPersonal, this)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    SetCaption(QStringLiteral("Cautare salariat"));
    resize(760, 560);
    KeyPreview = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* sus = new QHBoxLayout;
    sus->addStretch();
    Inchide = new QPushButton(QStringLiteral("X"), this);
    Inchide->setObjectName(QStringLiteral("Inchide"));
    WayOut(Inchide);
    Inchide->setFixedSize(24, 24);
    Inchide->setAutoDefault(false);
    Inchide->setFocusPolicy(Qt::NoFocus);
    sus->addWidget(Inchide);
    layout->addLayout(sus);

    auto* corp = new QHBoxLayout;
    layout->addLayout(corp, 1);
    dbg = ListaAngajati(this, this, QStringLiteral("dbg"), [this](int& key, int shift) { dbgKeyDown(key, shift); });
    dbg->OnCellClick = [this](int) { DeschideBara(false); };
    dbg->OnEnter = [this] { JvXPBar1->setEnabled(true); };
    corp->addWidget(dbg, 1);

    auto* dreapta = new QVBoxLayout;
    corp->addLayout(dreapta);
    auto* marca = new QHBoxLayout;
    marca->addWidget(new QLabel(QStringLiteral("Marca"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    marca->addWidget(Edit1, 1);
    SpeedButton1 = new QPushButton(QStringLiteral("Cauta"), this);
    SpeedButton1->setAutoDefault(false);
    marca->addWidget(SpeedButton1);
    dreapta->addLayout(marca);

    JvXPBar1 = new QFrame(this);
    JvXPBar1->setObjectName(QStringLiteral("JvXPBar1"));
    static_cast<QFrame*>(JvXPBar1)->setFrameShape(QFrame::StyledPanel);
    auto* bara = new QVBoxLayout(JvXPBar1);
    bara->setSpacing(1);
    Titlu = new QToolButton(JvXPBar1);
    Titlu->setText(QStringLiteral("Operatiuni"));
    Titlu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Titlu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bara->addWidget(Titlu);
    for (int i = 0; i < int(std::size(kOperatii)); ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kOperatii[i].caption), JvXPBar1);
        b->setFlat(true);
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px"));
        b->installEventFilter(this);
        bara->addWidget(b);
        connect(b, &QPushButton::clicked, this, Guarded([this, i] { OperatieClick(i); }));
        Operatii << b;
    }
    Titlu->installEventFilter(this);
    dreapta->addWidget(JvXPBar1);
    dreapta->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Detalii salariat"), this);
    BitBtn1->setAutoDefault(false);
    dreapta->addWidget(BitBtn1);

    connect(Inchide, &QPushButton::clicked, this, Guarded([this] { Close(); }));
    connect(Titlu, &QToolButton::clicked, this, Guarded([this] { DeschideBara(!BaraDeschisa()); }));
    connect(Edit1, &QLineEdit::returnPressed, this, Guarded([this] { CautaMarca(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, Guarded([this] { CautaMarca(); }));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { DetaliiSalariatClick(); }));
    DeschideBara(false);
}

bool TfMeniuPersonal::BaraDeschisa() const { return !Operatii.isEmpty() && !Operatii.first()->isHidden(); }

void TfMeniuPersonal::DeschideBara(bool deschisa)
{
    for (QPushButton* b : Operatii)
        b->setVisible(deschisa);
    Titlu->setArrowType(deschisa ? Qt::UpArrow : Qt::DownArrow);
}

void TfMeniuPersonal::ScrieMarca(const QString& marca) { Edit1->setText(marca); }

void TfMeniuPersonal::FormShow()
{
    TDialogKelbo::FormShow();
    JvXPBar1->setEnabled(true);
    DeschideBara(false);
    PersoanaAleasa = false;
    TZTable* p = dm->tPersonal;
    Edit1->setText(p->Active() && !p->IsEmpty() ? p->FieldByName(QStringLiteral("marca")).AsString() : QString());
    dbg->setFocus();
}

void TfMeniuPersonal::FormKeyDown(int& key, int)
{
    // Esc closes the hub from the list, the bar and the details alike.
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
}

bool TfMeniuPersonal::eventFilter(QObject* o, QEvent* e)
{
    // Enter on the bar closes it.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (EsteEnter(key)) {
            DeschideBara(false);
            return true;
        }
    }
    return TDialogKelbo::eventFilter(o, e);
}

void TfMeniuPersonal::dbgKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape)
        return;  // the window's
    TZTable* p = dm->tPersonal;
    // Any key closes the bar; Enter chooses the employee and opens it, or,
    // once he is chosen, shows his details.
    DeschideBara(false);
    if (!EsteEnter(key) || !p->Active() || p->IsEmpty())
        return;
    key = 0;
    if (PersoanaAleasa) {
        DetaliiSalariatClick();
        PersoanaAleasa = false;
        return;
    }
    IdPersoana = campPersoana("id");
    JvXPBar1->setEnabled(true);
    dm->tSectii->Locate(QStringLiteral("id"), {campPersoana("idsectie")});
    DeschideBara(true);
    PersoanaAleasa = true;
}

void TfMeniuPersonal::CautaMarca()
{
    if (!dm->tPersonal->Locate(QStringLiteral("marca"), {Edit1->text()}))
        ShowMessage(QStringLiteral("Marca inexistenta!!!"));
}

void TfMeniuPersonal::DetaliiSalariatClick()
{
    if (fArataPersoana)
        fArataPersoana->ShowModal();
}

void TfMeniuPersonal::OperatieClick(int i)
{
    const Element& o = kOperatii[i];
    TForm* ecran = *o.ecran;
    TZTable* p = dm->tPersonal;
    if (!ecran || !p->Active() || p->IsEmpty())
        return;
    if (!VerificaDrept(o.drept))
        return;
    // The item works on the employee under the cursor, and comes back to
    // the one chosen with Enter.
    const int id = campPersoana("id");
    const int idsectie = campPersoana("idsectie");
    dm->tSectii->Locate(QStringLiteral("id"), {idsectie});
    switch (o.pregatire) {
    case Pregatire::Fisa: {
        dm->tCor->Locate(QStringLiteral("cod"), {p->FieldByName(QStringLiteral("cor")).AsString()});
        const FiltruTemporar intretinuti(dm->tCoasigurati, QStringLiteral("idpers = '%1'").arg(id));
        const PeSectiaLui sectia(id, idsectie);
        ListaFunctiiFisei(TipSalarizare(), alegeListaFisei);
        ecran->ShowModal();
        ListaFunctiiFisei(0, alegeListaFisei);
        break;
    }
    case Pregatire::DatePersonale: {
        const PeSectiaLui sectia(id, idsectie);
        ecran->ShowModal();
        break;
    }
    case Pregatire::RandLuna:
        randulLunii(id, idsectie);
        if (auto* pontaj = Ofera<EcranPontaj>(ecran))
            pontaj->AfiseazaConcediiMedicale();
        ecran->ShowModal();
        break;
    case Pregatire::Avans: {
        const PeSectiaLui sectia(id, idsectie);
        dm->AsiguraRandSalarizare(id);
        dm->tSalarizare->Edit();
        ecran->ShowModal();
        break;
    }
    case Pregatire::Transfer:
        p->Edit();
        ecran->ShowModal();
        break;
    }
    // What a refused save left typed went with the item's window.
    RenuntaLaSalvarileRefuzate(this);
    p->Locate(QStringLiteral("id"), {IdPersoana});
    if (o.pregatire == Pregatire::Transfer && !p->IsEmpty())
        dm->tSectii->Locate(QStringLiteral("id"), {campPersoana("idsectie")});
}
