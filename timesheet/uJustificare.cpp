/*
 * Lets the user split one day's hours over eight edits bound through dm->sJustificari to the
 * current row of justificari. The constructor builds the form from kParti, and FormShow fills the
 * headings from NumeAngajat, ZiuaCurenta and dm's current employee and section, so all of these
 * must be in place before the dialog is shown. Nothing is posted here: the edits write into the
 * record and the modal result tells the caller how the dialog ended.
 */
#include "timesheet/uJustificare.h"

#include "platform/core/Application.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbControls.h"
#include "shell/udm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {


// Field name and row label. The order of the pairs sets the order of the rows and of Campuri, so
// moving the first pair also changes which edit FormShow focuses.
const char* const kParti[][2] = {
    {"lucr", "Lucrate (cf. normei)"},
    {"suplim1", "Ore suplimentare 1"},
    {"suplim2", "Ore suplimentare 2"},
    {"nem", "Ore nemotivate / invoiri neretribuite"},
    {"noapte", "Ore noapte"},
    {"ivr", "Invoiri retribuite"},
    {"stp", "Ore stop productie"},
    {"intarzieri", "Ore intarziere"},
};

}  // namespace

TForm* fJustificare = nullptr;

TfJustificare* Justificare() { return dynamic_cast<TfJustificare*>(fJustificare); }

TfJustificare::TfJustificare(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fJustificare"))
{
    fJustificare = this;
    auto* layout = new QVBoxLayout(this);
    Ziua = new QLabel(this);
    Marca = new QLabel(this);
    Sectia = new QLabel(this);
    Functia = new QLabel(this);
    for (QLabel* l : {Ziua, Marca, Sectia, Functia})
        layout->addWidget(l);
    auto* campuri = new QFormLayout;
    for (const auto& p : kParti) {
        auto* e = new TDBEdit(this, this, QString::fromUtf8(p[0]));
        e->SetDataSource(dm->sJustificari);
        e->SetDataField(QString::fromUtf8(p[0]));
        e->OnKeyDown = [this, e](int& key, int shift) { CampKeyDown(e, key, shift); };
        campuri->addRow(QString::fromUtf8(p[1]), e);
        Campuri.push_back(e);
    }
    layout->addLayout(campuri);
    auto* butoane = new QHBoxLayout;
    DeAcord = new QPushButton(QStringLiteral("&De acord"), this);
    Renunta = new QPushButton(QStringLiteral("R&enunta"), this);
    // Every edit hands its text to the record before the result is set, because the caller acts on
    // the record as soon as the modal loop ends.
    connect(DeAcord, &QPushButton::clicked, this, Guarded([this] {
        for (TDBEdit* e : Campuri)
            e->UpdateRecord();
        SetModalResult(mrOk);
    }));
    connect(Renunta, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
    butoane->addStretch();
    butoane->addWidget(DeAcord);
    butoane->addWidget(Renunta);
    layout->addLayout(butoane);
}

TfJustificare::~TfJustificare()
{
    // The pointer is cleared only if it still names this dialog, so destroying an older one leaves
    // a newer one registered.
    if (fJustificare == this)
        fJustificare = nullptr;
}

void TfJustificare::FormShow()
{
    TDialogKelbo::FormShow();
    SetCaption(NumeAngajat);
    Ziua->setText(QStringLiteral("Ziua: %1").arg(ZiuaCurenta));
    Marca->setText(QStringLiteral("Marca: ") + dm->tPersonal->FieldByName(QStringLiteral("marca")).AsString());
    // The section name stays blank when tSectii is closed or empty. The employee's fields are read
    // without such a test, so tPersonal must be open on the right person.
    Sectia->setText(QStringLiteral("Sectia: ") + (dm->tSectii->Active() && !dm->tSectii->IsEmpty()
                                         ? dm->tSectii->FieldByName(QStringLiteral("denumire")).AsString()
                                         : QString()));
    Functia->setText(QStringLiteral("Functia: ") + dm->tPersonal->FieldByName(QStringLiteral("functia")).AsString());
    Campuri.front()->setFocus();
}

void TfJustificare::CampKeyDown(TDBEdit* camp, int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // The text goes into the record before the focus moves, so the value is kept whichever
        // control comes next.
        camp->UpdateRecord();
        focusNextChild();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}
