/*
 * Runs two windows: one moves or cancels the month's card amounts by kind, the other is a
 * four-button hub that opens this window and three more. Both actions start from the tick boxes,
 * read once into a FeluriCard, and hand the database work to TransferaPeCard or AnuleazaSumeCard.
 * A transfer also needs a list of sections from the shared picker. After either action the
 * accounts table is refreshed if it is open. Each window publishes itself in a global pointer,
 * through which the hub finds the one to show.
 */
#include "payments/uCarduri.h"

#include "payments/Comune.h"
#include "payments/TransferCard.h"
#include "platform/core/Application.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/udm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace payments;

// Set by the constructor and cleared by the destructor, so it is null while no such window exists.
// The hub reads it in QuenorButton2Click.
TfCeTransfera* fCeTransfera = nullptr;

namespace {

// Copies the ticks at one moment, so the checks, the questions and the work that follow all use
// the same choice. Both the transfer and the cancelling begin here; a new kind of amount needs a
// box in the window and a line here.
FeluriCard Bifate(const TfCeTransfera* f)
{
    FeluriCard c;
    c.lichidare = f->lichidare->isChecked();
    c.sal13 = f->sal13->isChecked();
    c.avans = f->avans->isChecked();
    c.prima = f->prima->isChecked();
    c.stimulente = f->stimulente->isChecked();
    c.avansco = f->avansco->isChecked();
    return c;
}

// The sections ticked in the picker, in table order (types other than 0).
std::optional<QList<int>> AlegeSectii()
{
    // A picker that does not exist and one that is cancelled both give nullopt, on which b1Click
    // stops without a word. A confirmed choice with no usable section gives an empty list instead,
    // and b1Click answers that with a message.
    if (!fCereSectii)
        return std::nullopt;
    fCereSectii->ToateSectiile = false;
    if (fCereSectii->ShowModal() != mrOk)
        return std::nullopt;
    const QList<int> alese = fCereSectii->jclb->IdBifate();
    QList<int> ordine;
    // Walking the table, not the ticked ids, gives the table's order and drops sections of type 0.
    // With 7, 3 and 5 ticked, and the table holding 3 (type 1), 5 (type 0) and 7 (type 2), the
    // result is 3, 7. The walk leaves the cursor of the shared tSectii at its end.
    TZTable* t = dm->tSectii;
    for (t->First(); !t->Eof(); t->Next()) {
        const int id = t->FieldByName(QStringLiteral("id")).AsInteger();
        if (t->FieldByName(QStringLiteral("tip")).AsInteger() != 0 && alese.contains(id))
            ordine << id;
    }
    return ordine;
}

}  // namespace

TfCeTransfera::TfCeTransfera(TComponent* owner) : TForm(owner, QStringLiteral("fCeTransfera"))
{
    fCeTransfera = this;
    SetCaption(QStringLiteral("Se transfera pe card"));
    auto* l = new QVBoxLayout(this);
    auto bifa = [&](const char* nume, const char* text) {
        auto* c = new QCheckBox(QString::fromLatin1(text), this);
        c->setObjectName(QString::fromLatin1(nume));
        l->addWidget(c);
        return c;
    };
    lichidare = bifa("lichidare", "suma lichidare");
    sal13 = bifa("sal13", "salariul 13");
    avans = bifa("avans", "suma avans");
    prima = bifa("prima", "suma prima");
    stimulente = bifa("stimulente", "stimulente");
    avansco = bifa("avansco", "avansco");
    pb = new QProgressBar(this);
    pb->setVisible(false);
    l->addWidget(pb);
    auto* h = new QHBoxLayout;
    b1 = new QPushButton(QStringLiteral("Transfer(F12)"), this);
    b2 = new QPushButton(QStringLiteral("Terminare"), this);
    WayOut(b2);
    JvXPButton1 = new QPushButton(QStringLiteral("Anulare sume"), this);
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    WayOut(j4);
    for (QPushButton* b : {b1, b2, JvXPButton1, j4}) {
        // In a Qt dialog Enter presses an auto-default button; with this off, Enter in a tick box
        // does not start a transfer.
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    l->addLayout(h);
    connect(b1, &QPushButton::clicked, this, Guarded([this] { b1Click(); }));
    connect(b2, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(j4, &QPushButton::clicked, this, Guarded([this] { Close(); }));
    // F12 goes through the same b1Click as the button, so it meets the same right check and
    // questions.
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, Guarded([this] { b1Click(); }));
}

TfCeTransfera::~TfCeTransfera()
{
    // The pointer is cleared only if it still names this window; a second one built meanwhile has
    // put itself there and must stay reachable.
    if (fCeTransfera == this)
        fCeTransfera = nullptr;
}

void TfCeTransfera::FormShow()
{
    for (QCheckBox* c : {lichidare, sal13, prima, avans, stimulente})
        c->setChecked(false);
    lichidare->setFocus();
}

// Right, ticks, the 13th salary and the sections are checked in that order before anything is
// written. Each refusal returns with the window still open, so the clerk can correct the choice
// and try again.
void TfCeTransfera::b1Click()
{
    if (!VerificaDrept(Operatie::FisiereBanca))
        return;
    const FeluriCard f = Bifate(this);
    if (!f.Vreunul()) {
        ShowMessage(QStringLiteral("Nu este bifata nicio suma: bifati sumele care se trec pe card."));
        return;
    }
    // A ticked 13th salary that is not available stops the whole transfer, the other ticked kinds
    // included.
    if (f.sal13 && !AreSalariul13()) {
        ShowMessage(QStringLiteral("Transferul salariului 13 nu este inca disponibil."));
        return;
    }
    const std::optional<QList<int>> sectii = AlegeSectii();
    if (!sectii || sectii->isEmpty()) {
        if (sectii)
            ShowMessage(QStringLiteral("Selecteaza sectiile !"));
        return;
    }
    // The answer does not decide whether the transfer runs: it goes on as sterge, and
    // TransferaPeCard is called after No as well as after Yes.
    const bool sterge = MessageDlg(QStringLiteral("Conturile din luna curenta care nu au banca se sterg. Continuati ?"),
                                   mtConfirmation, mbYes | mbNo) == mrYes;
    const RezultatTransferCard r = TransferaPeCard(f, *sectii, sterge);
    if (dm->tConturiLaBanci->Active())
        dm->tConturiLaBanci->Refresh();
    // What was done, who is left without a card this month, and by name
    // those whose accounts of the month have no bank.
    QString text = QStringLiteral("Sumele au fost trecute pe card. Persoane cu cont la banca: %1.").arg(r.cuCont);
    if (r.faraCont > 0)
        text += QStringLiteral("\nPersoane fara cont la banca in luna curenta (nu au primit sume): %1.").arg(r.faraCont);
    if (!r.faraBanca.isEmpty())
        text += QStringLiteral("\nNu s-a transferat nimic pe card pentru persoanele ale caror conturi din luna curenta "
                               "nu au banca:\n") +
                r.faraBanca.join(u'\n');
    if (!r.negative.isEmpty())
        text += QStringLiteral("\nSume negative, care nu se platesc: pe card s-a trecut 0 pentru:\n") +
                r.negative.join(u'\n');
    ShowMessage(text);
    SetModalResult(mrOk);
}

// Unlike the transfer, this asks for no sections: AnuleazaSumeCard gets only the ticked kinds, and
// the question names the month. The window stays open afterwards.
void TfCeTransfera::JvXPButton1Click()
{
    if (!VerificaDrept(Operatie::FisiereBanca))
        return;
    const FeluriCard f = Bifate(this);
    if (!f.Vreunul()) {
        ShowMessage(QStringLiteral("Nu este bifata nicio suma: bifati sumele care se anuleaza de pe card."));
        return;
    }
    if (MessageDlg(QStringLiteral("Anulati sumele bifate de pe carduri pentru luna ") + LunaAnului(QStringLiteral(" ")) +
                       QStringLiteral(" ?"),
                   mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    AnuleazaSumeCard(f);
    if (dm->tConturiLaBanci->Active())
        dm->tConturiLaBanci->Refresh();
}

// The two numbers after each caption are its row and column in the 2 by 2 grid, so "3" at 1, 0
// stands below "1". The handlers capture this while the base is still being built, so they may run
// only once construction is over.
TfCarduri::TfCarduri(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fCarduri"), QStringLiteral("Carduri"),
                     {
                         {"1", "Banci", 0, 0, Operatie::FisiereBanca, [this] { QuenorButton1Click(); }},
                         {"2", "Transfer/Anulare sume", 0, 1, Operatie::FisiereBanca, [this] { QuenorButton2Click(); }},
                         {"3", "Modificare sume card", 1, 0, Operatie::FisiereBanca, [this] { QuenorButton3Click(); }},
                         {"4", "Raportari banca", 1, 1, Operatie::FisiereBanca, [this] { QuenorButton4Click(); }},
                     },
                     2, 2)
{
    fCarduri = this;
}

TfCarduri::~TfCarduri()
{
    if (fCarduri == this)
        fCarduri = nullptr;
}

// The handlers read the target pointer at the click, not when the hub is built, so a window
// created later is still found.
void TfCarduri::QuenorButton1Click() { ArataFereastra(FerestreDeSetari.Banci); }

void TfCarduri::QuenorButton2Click() { ArataFereastra(fCeTransfera); }

void TfCarduri::QuenorButton3Click() { ArataFereastra(fTransferPeCard); }

void TfCarduri::QuenorButton4Click() { ArataFereastra(fCareLaBanca); }
