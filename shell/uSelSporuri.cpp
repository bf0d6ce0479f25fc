/*
 * Offers the bonuses of the shared table tSporuri in a frameless modal list. Accepting only sets
 * mrOk: the choice travels as the table's current row, and no query is read here. Insertion goes
 * through the catalogue editor and needs the personnel right.
 */
#include "shell/uSelSporuri.h"

#include "components/Alegere.h"
#include "components/ControaleSetari.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/Indicii.h"
#include "shell/IndiciuListaGoala.h"
#include "shell/udm.h"

#include <QVBoxLayout>

TfSelSporuri* fSelSporuri = nullptr;

TfSelSporuri::TfSelSporuri(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fSelSporuri")), instanta_(fSelSporuri, this)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(320, 400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The list shows denumire but identifies its rows by id.
    DBLookupListBox1 = new TDBLookupListBox(this, this, QStringLiteral("DBLookupListBox1"));
    DBLookupListBox1->SetListSource(dm->sSporuri);
    DBLookupListBox1->SetListField(QStringLiteral("denumire"));
    DBLookupListBox1->KeyField = QStringLiteral("id");
    DBLookupListBox1->OnKeyDown = [this](int& key, int shift) { DBLookupListBox1KeyDown(key, shift); };
    layout->addWidget(DBLookupListBox1);
    Gol = IndiciuListaGoala(this, QString());
    layout->addWidget(Gol);
}

void TfSelSporuri::ArataGol()
{
    Gol->setText(Indiciu(DrumFereastra::Sporuri,
                         QStringLiteral("Nu exista sporuri: apasati INS pentru a adauga unul (sau %1)."),
                         QStringLiteral("Nu exista sporuri: le adauga %2, din %1.")));
    // A closed table tells nothing about whether bonuses exist, so the hint needs it both open and
    // empty.
    Gol->setVisible(dm->tSporuri->Active() && dm->tSporuri->IsEmpty());
}

void TfSelSporuri::FormShow()
{
    TDialogKelbo::FormShow();
    ArataGol();
    DBLookupListBox1->setFocus();
}

void TfSelSporuri::DBLookupListBox1KeyDown(int& key, int)
{
    // The first action adds a bonus, the second accepts the current one.
    TastaListaAlegere(
        *this, key,
        [this] {
            // The allowances are the personnel catalogues' work.
            if (!VerificaDrept(Operatie::DatePersonal))
                return;
            AdaugaPrinEditor(AdaugaInCatalog.Sporuri, QString());
            // The hint is worked out again because the editor may have added the first bonus;
            // focus then returns to the list for further keys.
            ArataGol();
            DBLookupListBox1->setFocus();
        },
        [this] { SetModalResult(mrOk); });
}
