/*
 * Edits the mark and the kind of change of each certificate through two bound controls that share
 * the grid's data source, then writes them with SQL updates when the user confirms. Confirming
 * ends a pending edit, walks the certificates, checks each kind and collects the statements. They
 * run only once the walk has met no refusal, so a refused kind leaves the dialog open with none of
 * them executed.
 */
#include "declarations/uConcediiRectificate.h"

#include "components/uQuenorGrid.h"
#include "declarations/Comune.h"
#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace declarations;

TfConcediiRectificate* fConcediiRectificate = nullptr;

namespace {

// The kinds of change a certificate may have.
const QStringList kTipuri = {QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("S")};

}  // namespace

TfConcediiRectificate::TfConcediiRectificate(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fConcediiRectificate"))
{
    fConcediiRectificate = this;
    SetCaption(QStringLiteral("Selectare concedii de rectificat"));
    resize(460, 360);
    auto* l = new QVBoxLayout(this);
    dbg = new QuenorGrid(this, this, F("dbg"));
    dbg->SetOptions(dgTitles | dgColLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(extra_dm->sqConcediiMedicae);
    dbg->SetColumns({TColumn{F("serie"), F("Serie"), 80}, TColumn{F("numar"), F("Numar"), 100},
                     TColumn{F("rectificare"), F("Se rectifica"), 90}, TColumn{F("tipm"), F("Tip modificare"), 100}});
    l->addWidget(dbg);
    auto* form = new QFormLayout;
    rectificare = new TDBCheckBox(this, this, F("rectificare"));
    rectificare->SetDataSource(extra_dm->sqConcediiMedicae);
    rectificare->SetDataField(F("rectificare"));
    form->addRow(QStringLiteral("Se rectifica"), rectificare);
    tipm = new TDBComboBox(this, this, F("tipm"));
    tipm->SetDataSource(extra_dm->sqConcediiMedicae);
    tipm->SetDataField(F("tipm"));
    tipm->SetItems(kTipuri);
    form->addRow(QStringLiteral("Tip modificare"), tipm);
    l->addLayout(form);
    JvXPButton1 = new QPushButton(QStringLiteral("De &acord"), this);
    // An auto-default button in a Qt dialog answers to Enter; switching that off keeps Enter in a
    // field from confirming the whole dialog.
    JvXPButton1->setAutoDefault(false);
    l->addWidget(JvXPButton1, 0, Qt::AlignRight);
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
}

TfConcediiRectificate::~TfConcediiRectificate()
{
    // Cleared only while it still points here, since a later dialog may have taken the pointer
    // over.
    if (fConcediiRectificate == this)
        fConcediiRectificate = nullptr;
}

void TfConcediiRectificate::FormShow()
{
    TDialogKelbo::FormShow();
    dbg->setFocus();
}

void TfConcediiRectificate::JvXPButton1Click()
{
    TZQuery* q = extra_dm->qConcediiMedicale;
    // A change still being typed is posted first, so that the loop reads it as part of the row.
    if (q->State() == dsEdit || q->State() == dsInsert)
        q->Post();
    // From the current certificate to the last, each as the grid shows it;
    // the kind of change only as the list offers it.
    std::vector<Instructiune> s;
    if (q->Active() && !q->IsEmpty()) {
        // The walk moves the cursor that the grid shows, so the position is kept and restored both
        // on refusal and at the end.
        const int loc = q->RecNo();
        for (; !q->Eof(); q->Next()) {
            const QString tip = q->FieldByName(F("tipm")).AsString().trimmed();
            // An empty kind is accepted. The comparison is case-sensitive and follows trimming: "
            // A " passes as A, while "a" is refused.
            if (!tip.isEmpty() && !kTipuri.contains(tip)) {
                ShowMessage(QStringLiteral("Tipul modificarii certificatului %1 %2 trebuie sa fie M, A sau S !")
                                .arg(q->FieldByName(F("serie")).AsString(), q->FieldByName(F("numar")).AsString()));
                q->SetRecNo(loc);
                return;
            }
            // Both statements of a certificate use this id, so three certificates walked give six
            // statements.
            const QVariant id = q->FieldByName(F("id")).AsInteger();
            s.push_back({F("update :s.concediimedicale set rectificare = $1 where id = $2"),
                         {q->FieldByName(F("rectificare")).AsBoolean(), id}});
            // A blank kind is stored as null and not as an empty text.
            s.push_back({F("update :s.concediimedicale set tipm = $1 where id = $2"),
                         {tip.isEmpty() ? QVariant() : QVariant(tip), id}});
        }
        q->SetRecNo(loc);
    }
    RuleazaInTranzactie(s);
    TZTable* t = dm->tConcediiMedicale;
    // The updates went past this table, so it is reopened to read the new values; doing it before
    // they ran would load the old ones.
    t->Close();
    t->Open();
    SetModalResult(mrOk);
}
