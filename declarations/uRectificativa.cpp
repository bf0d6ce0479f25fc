/*
 * Edits the row that the caller has already put in edit or insert on dm->tRec; the controls reach
 * it through dm->sRec. Agreeing checks the ticks and posts the row, giving up cancels it, and the
 * modal result closes the dialog. The certificates button opens a further dialog over
 * extra_dm->qConcediiMedicale and is enabled only while the medical-leave box is ticked.
 */
#include "declarations/uRectificativa.h"

#include "declarations/Comune.h"
#include "declarations/uConcediiRectificate.h"
#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/FormeMici.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using declarations::F;

TfRectificativa* fRectificativa = nullptr;

namespace {

// What is typed goes in upper case.
void MajusculeLaTastare(TDBEdit* e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, Guarded([e](const QString& t) {
        const QString m = t.toUpper();
        if (m != t) {
            // setText moves the cursor to the end, so its place is kept: an "o" typed inside "PP"
            // gives "PoP" with the cursor at 2, then "POP" with the cursor at 2 again. textEdited
            // is not emitted for setText, so the handler does not call itself.
            const int poz = e->cursorPosition();
            e->setText(m);
            e->setCursorPosition(poz);
        }
    }));
}

}  // namespace

TfRectificativa::TfRectificativa(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fRectificativa"))
{
    fRectificativa = this;
    SetCaption(QStringLiteral("Rectificare"));
    auto* l = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto edit = [&](const char* coloana, const char* eticheta) {
        auto* e = new TDBEdit(this, this, F(coloana));
        e->SetDataSource(dm->sRec);
        e->SetDataField(F(coloana));
        form->addRow(F(eticheta), e);
        return e;
    };
    numevechi = edit("numevechi", "NumeVechi");
    prenumevechi = edit("prenumevechi", "PrenumeVechi");
    cnpvechi = edit("cnpvechi", "CNP vechi");
    MajusculeLaTastare(numevechi);
    MajusculeLaTastare(prenumevechi);
    tipm = new TDBComboBox(this, this, F("tipm"));
    tipm->SetDataSource(dm->sRec);
    tipm->SetDataField(F("tipm"));
    // Items and values are paired by position: choosing "A - adaugare" stores "A". A kind added to
    // one list needs its value at the same place in the other.
    tipm->SetItems({F("M - modificare"), F("A - adaugare"), F("S - stergere"), F("C - modificare CNP (pentru somaj)")});
    tipm->SetValues({F("M"), F("A"), F("S"), F("C")});
    form->addRow(QStringLiteral("Tip modificare"), tipm);
    l->addLayout(form);
    auto bifa = [&](const char* coloana, const char* text) {
        auto* c = new TDBCheckBox(this, this, F(coloana));
        c->setText(F(text));
        c->SetDataSource(dm->sRec);
        c->SetDataField(F(coloana));
        l->addWidget(c);
        return c;
    };
    rectsomaj = bifa("rectsomaj", "rectificare declaratie somaj");
    rectpensii = bifa("rectpensii", "rectificare declaratie pensii");
    rectsanatate = bifa("rectsanatate", "rectificare declaratie sanatate");
    rectconcedii = bifa("rectconcedii", "rectificare declaratie concedii medicale");
    rectfiscala = bifa("rectfiscala", "rectificare fisa fiscala");
    // JvXPButton1 is created further down; the lambda reads the member only when the box is
    // clicked, by which time it is set.
    rectconcedii->OnClick = [this] { JvXPButton1->setEnabled(rectconcedii->isChecked()); };
    auto* b = new QHBoxLayout;
    JvXPButton1 = new QPushButton(QStringLiteral("Alege &concedii"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("De &acord"), this);
    JvXPButton3 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    for (QPushButton* p : {JvXPButton1, JvXPButton2, JvXPButton3}) {
        p->setAutoDefault(false);
        b->addWidget(p);
    }
    l->addLayout(b);
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(JvXPButton2, &QPushButton::clicked, this, Guarded([this] { JvXPButton2Click(); }));
    connect(JvXPButton3, &QPushButton::clicked, this, Guarded([this] { JvXPButton3Click(); }));
    std::vector<QWidget*> ordine = {numevechi,  prenumevechi, cnpvechi,     tipm,        rectsomaj,  rectpensii,
                                    rectsanatate, rectconcedii, rectfiscala, JvXPButton1, JvXPButton2, JvXPButton3};
    new NavigareCampuri(this, ordine, [this] { numevechi->setFocus(); }, [this] { JvXPButton3Click(); });
}

TfRectificativa::~TfRectificativa()
{
    if (fRectificativa == this)
        fRectificativa = nullptr;
}

void TfRectificativa::FormShow()
{
    TDialogKelbo::FormShow();
    // Another person's row may be loaded since the last showing without any click on the box, so
    // the button is set from the row each time.
    JvXPButton1->setEnabled(rectconcedii->isChecked());
    numevechi->setFocus();
}

void TfRectificativa::JvXPButton1Click()
{
    TZQuery* q = extra_dm->qConcediiMedicale;
    q->Close();
    // The employee comes from dm->tPersonal, not from the entry being edited, so that table must
    // still stand on the person the entry is for.
    q->ParamByName(F("idpers")).SetAsInteger(dm->tPersonal->FieldByName(F("id")).AsInteger());
    q->Open();
    if (fConcediiRectificate)
        fConcediiRectificate->ShowModal();
    q->Close();
}

void TfRectificativa::JvXPButton2Click()
{
    // Text still sitting in an edit is pushed into the record here, so that Post includes it.
    for (TDBEdit* e : {numevechi, prenumevechi, cnpvechi})
        e->UpdateRecord();
    bool oBifa = false;
    for (TDBCheckBox* c : {rectsomaj, rectpensii, rectsanatate, rectconcedii, rectfiscala})
        oBifa = oBifa || c->isChecked();
    // With nothing ticked the row stays in edit and the dialog stays open, so the clerk can tick a
    // box and agree again.
    if (!oBifa) {
        ShowMessage(QStringLiteral("Bifati cel putin o declaratie pentru rectificare!"));
        return;
    }
    // Post comes before the modal result: if it throws, the dialog is not closed and the typing is
    // still there.
    dm->tRec->Post();
    SetModalResult(mrOk);
}

void TfRectificativa::JvXPButton3Click()
{
    TZTable* r = dm->tRec;
    if (r->State() == dsEdit || r->State() == dsInsert)
        r->Cancel();
    SetModalResult(mrCancel);
}
