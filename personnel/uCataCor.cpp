/*
 * Offers the occupation codes in a grid and copies the chosen one into the tPersonal record that
 * is being edited. Both choosing buttons pass the same guard, fill fields and answer mrOk; they do
 * not post tPersonal, so the record stays open for whoever started the edit. Enter in the grid
 * takes the path of the first button. Loading the classification is a separate path, which ends by
 * reopening tCor.
 */
#include "personnel/uCataCor.h"

#include "components/uAsteptati.h"
#include "components/uQuenorGrid.h"
#include "personnel/Campuri.h"
#include "personnel/NomenclatorCor.h"
#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/udm.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace personnel;

TfCataCor* fCataCor = nullptr;

TfCataCor::TfCataCor(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fCataCor")), instanta_(fCataCor, this)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    SetCaption(QStringLiteral("Clasificarea ocupatiilor (COR)"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sCor);
    dbg->SetColumns({TColumn(QStringLiteral("cod"), QStringLiteral("Cod"), 80),
                     TColumn(QStringLiteral("denumire"), QStringLiteral("Denumire"), 500)});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    layout->addWidget(dbg, 1);
    auto* butoane = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&Adauga cor"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Adauga cor si &functie"), this);
    BitBtn3 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    BitBtn4 = new QPushButton(QStringLiteral("Actualizeaza nomenclator COR"), this);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) {
        // An auto-default button in a Qt dialog can answer Enter, a key that dbgKeyDown handles
        // for the grid.
        b->setAutoDefault(false);
        butoane->addWidget(b);
    }
    layout->addLayout(butoane);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));
}

void TfCataCor::FormShow()
{
    TDialogKelbo::FormShow();
    dbg->setFocus();
}

// The fields can be written only in edit or insert, and the code is read from tCor's current row,
// so both tables are checked. When this is false the choosing buttons do nothing and the dialog
// stays open.
bool TfCataCor::persoanaInEditare() const
{
    const TDataSetState s = dm->tPersonal->State();
    return (s == dsEdit || s == dsInsert) && dm->tCor->Active() && !dm->tCor->IsEmpty();
}

void TfCataCor::BitBtn1Click()
{
    if (!persoanaInEditare())
        return;
    dm->tPersonal->FieldByName(QStringLiteral("cor")).SetAsString(dm->tCor->FieldByName(QStringLiteral("cod")).AsString());
    SetModalResult(mrOk);
}

void TfCataCor::BitBtn2Click()
{
    if (!persoanaInEditare())
        return;
    TZTable* p = dm->tPersonal;
    TZTable* f = dm->tFunctii;
    // The cut name is used both for the employee and for the search. A 40-letter occupation is
    // stored and looked up by its first 29 letters, so a second choice finds the function added by
    // the first.
    const QString functia = dm->tCor->FieldByName(QStringLiteral("denumire")).AsString().left(29);
    p->FieldByName(QStringLiteral("cor")).SetAsString(dm->tCor->FieldByName(QStringLiteral("cod")).AsString());
    p->FieldByName(QStringLiteral("functia")).SetAsString(functia);
    // Found or just posted, the wanted function is now the current row of f, and its id is read
    // from there below.
    if (!f->Locate(QStringLiteral("denumire"), {functia})) {
        f->Append();
        f->FieldByName(QStringLiteral("denumire")).SetAsString(functia);
        f->Post();
    }
    // The new row holds the id the server gave it.
    p->FieldByName(QStringLiteral("id_functie")).SetAsInteger(f->FieldByName(QStringLiteral("id")).AsInteger());
    SetModalResult(mrOk);
}

void TfCataCor::BitBtn4Click()
{
    if (!VerificaDrept(Operatie::ListeNationale))
        return;
    if (MessageDlg(QStringLiteral("Doriti sa incarcati nomenclatorul COR?"), mtWarning, mbYes | mbNo) != mrYes)
        return;
    IncarcareCor rezultat;
    {
        // Lives only inside this block, so it is gone before ShowMessage can wait for the clerk.
        const AsteptatiPeDurata asteptati;
        rezultat = IncarcaNomenclatorCor(*dm->db, FisierNomenclatorCor());
        // A QProgressBar whose range is 0 to 0 turns into a busy indicator; with no rows loaded
        // the range becomes 0 to 1 instead.
        ProgressBar1->setMaximum(std::max(rezultat.randuri, 1));
        ProgressBar1->setValue(rezultat.randuri);
    }
    if (!rezultat.reusita)
        ShowMessage(rezultat.mesaj);
    ProgressBar1->setValue(0);
    // Done after a failed load too, so the list shows what the table holds now.
    dm->tCor->Close();
    dm->tCor->Open();
}

void TfCataCor::dbgKeyDown(int& key, int)
{
    if (EsteEnter(key)) {
        key = 0;
        BitBtn1Click();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}
