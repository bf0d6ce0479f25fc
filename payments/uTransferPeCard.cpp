/*
 * Edits the thirteen amounts kept on each bank account of a person for the open month. The choice
 * runs down a chain: the section fills the persons (ArataPersoane), the person fills the accounts
 * (ArataConturi), the account loads its amounts (EditeazaContul). Six amounts are edited here and
 * seven in TfCeTransferaAlteSume, a window this one creates and deletes; Sume joins them into one
 * array. j1Click saves all thirteen together, comparing the row with vechi_, the values last read,
 * so that a change made elsewhere is not overwritten.
 */
#include "payments/uTransferPeCard.h"

#include "payments/Comune.h"
#include "platform/core/Application.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/TasteEditare.h"
#include "shell/udm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace payments;

TfCeTransferaAlteSume* fCeTransferaAlteSume = nullptr;

namespace {

// The position in this list is the key to everything: vechi_, the array from Sume and the
// parameter numbers in j1Click use the same index. The first six match the fields of
// TfTransferPeCard, the last seven those of TfCeTransferaAlteSume, so a column must be moved
// together with its label.
const char* const kColoane[13] = {"sumalichidare", "sumaavans", "sumaprima", "sumasal13", "sumastimulent", "avansco",
                                  "suma_pl", "suma_master", "suma_cercetare", "suma_modul", "suma_cursuri",
                                  "suma_cumul", "suma_venituri"};

}  // namespace

// Holds only the fields; loading, checking and saving them is done by TfTransferPeCard, through
// Sume. Closing this window therefore saves nothing by itself.
TfCeTransferaAlteSume::TfCeTransferaAlteSume(TComponent* owner) : TForm(owner, QStringLiteral("fCeTransferaAlteSume"))
{
    fCeTransferaAlteSume = this;
    SetCaption(QStringLiteral("AlteSume"));
    auto* l = new QFormLayout(this);
    const char* const etichete[7] = {"Suma pl. ora", "Suma master", "Sume cercetare", "Suma modul psiho.",
                                     "Suma cursuri postuniv.", "suma cumul", "Suma venituri"};
    for (int i = 0; i < 7; ++i) {
        Sume[size_t(i)] = new QLineEdit(this);
        l->addRow(QString::fromLatin1(etichete[i]), Sume[size_t(i)]);
    }
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    WayOut(j4);
    l->addRow(j4);
    connect(j4, &QPushButton::clicked, this, Guarded([this] { Close(); }));
}

TfCeTransferaAlteSume::~TfCeTransferaAlteSume()
{
    if (fCeTransferaAlteSume == this)
        fCeTransferaAlteSume = nullptr;
}

TfTransferPeCard::TfTransferPeCard(TComponent* owner) : TForm(owner, QStringLiteral("fTransferPeCard"))
{
    fTransferPeCard = this;
    SetCaption(QStringLiteral("Transfer pe card"));
    KeyPreview = true;
    resize(560, 520);
    auto* l = new QVBoxLayout(this);
    sectia = new QComboBox(this);
    l->addWidget(sectia);
    dbg = new QListWidget(this);
    l->addWidget(dbg, 1);
    conturi = new QTableWidget(0, 2, this);
    conturi->setHorizontalHeaderLabels({QStringLiteral("Banca"), QStringLiteral("simbol")});
    conturi->horizontalHeader()->setStretchLastSection(true);
    conturi->setSelectionBehavior(QAbstractItemView::SelectRows);
    conturi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(conturi);
    // Kept in panou_ so that ArataConturi can hide the rows by number, 0 to 5.
    auto* f = panou_ = new QFormLayout;
    const char* const etichete[6] = {"Suma lichidare", "Suma avans", "Suma prima", "Suma sal13", "Suma stimulent",
                                     "Avans CO"};
    for (int i = 0; i < 6; ++i) {
        DBEdit[size_t(i)] = new QLineEdit(this);
        f->addRow(QString::fromLatin1(etichete[i]), DBEdit[size_t(i)]);
    }
    l->addLayout(f);
    auto* h = new QHBoxLayout;
    j1 = new QPushButton(QStringLiteral("&De acord (F12)"), this);
    j2 = new QPushButton(QStringLiteral("A&nuleaza (Esc)"), this);
    alte = new QPushButton(QStringLiteral("alte sume"), this);
    for (QPushButton* b : {j1, j2, alte}) {
        b->setAutoDefault(false);
        // Off until EditeazaContul finds an account to work on.
        b->setEnabled(false);
        h->addWidget(b);
    }
    // The way out, with an account chosen or none at all.
    h->addStretch();
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    WayOut(j4);
    j4->setAutoDefault(false);
    h->addWidget(j4);
    l->addLayout(h);
    connect(sectia, &QComboBox::currentIndexChanged, this, Guarded([this] { ArataPersoane(); }));
    connect(dbg, &QListWidget::currentRowChanged, this, Guarded([this] { ArataConturi(); }));
    connect(conturi, &QTableWidget::currentCellChanged, this, Guarded([this] { EditeazaContul(); }));
    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { j2Click(); }));
    connect(j4, &QPushButton::clicked, this, Guarded([this] { Close(); }));
    connect(alte, &QPushButton::clicked, this, Guarded([] {
        if (fCeTransferaAlteSume)
            fCeTransferaAlteSume->ShowModal();
    }));
    // The shortcut does not pass through the button, so it has to test for itself that saving is
    // allowed now.
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, Guarded([this] {
        if (j1->isEnabled())
            j1Click();
    }));
    // Must come before the loop below: without this window Sume returns null for the last seven
    // fields.
    if (!fCeTransferaAlteSume)
        new TfCeTransferaAlteSume(nullptr);
    // The account's amounts, the other ones included, are the clerk's
    // typing until "De acord".
    for (QLineEdit* e : Sume())
        HoldsTyping({e});
}

TfTransferPeCard::~TfTransferPeCard()
{
    if (fTransferPeCard == this)
        fTransferPeCard = nullptr;
    // Its destructor clears the global pointer, and deleting a null one does nothing.
    delete fCeTransferaAlteSume;
}

void TfTransferPeCard::FormShow()
{
    // Filling the combo would start the chain through currentIndexChanged. The signal is held back
    // and ArataPersoane called once by hand, which also covers a list of sections that comes out
    // empty.
    const QSignalBlocker b(sectia);
    UmpleCombo(sectia, QStringLiteral("select id, denumire from %1sectii where tip <> 0 order by denumire, id"));
    ArataPersoane();
}

void TfTransferPeCard::ArataPersoane()
{
    const QSignalBlocker b(dbg);
    dbg->clear();
    TZQuery* q = dm->qManevra;
    TextTemporar t(q, CuSchema(QStringLiteral("select id, nume, prenume, cnp from :s.personal where idsectie = :sectie "
                                              "order by nume, prenume, id")));
    // With no section chosen currentData is empty and toInt gives 0.
    q->ParamByName(QStringLiteral("sectie")).SetValue(sectia->currentData().toInt());
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        auto* it = new QListWidgetItem(q->FieldByName(QStringLiteral("nume")).AsString() + u' ' +
                                       q->FieldByName(QStringLiteral("prenume")).AsString() + QStringLiteral("  ") +
                                       q->FieldByName(QStringLiteral("cnp")).AsString());
        it->setData(Qt::UserRole, q->FieldByName(QStringLiteral("id")).AsInteger());
        dbg->addItem(it);
    }
    if (dbg->count() > 0)
        dbg->setCurrentRow(0);
    // Called by hand because dbg's signals are blocked, and only after the loop: ArataConturi puts
    // its own text into the same qManevra, so the persons must all have been copied by then.
    ArataConturi();
}

// Accounts are rows per person, month and year, so the same person may show different ones in
// another period. idCont_ is cleared first, so that no earlier account stays the target of a save.
void TfTransferPeCard::ArataConturi()
{
    const QSignalBlocker b(conturi);
    conturi->setRowCount(0);
    idCont_ = 0;
    QListWidgetItem* p = dbg->currentItem();
    if (p) {
        // The query is used inside this block only, and t is gone before EditeazaContul takes
        // qManevra for itself.
        TZQuery* q = dm->qManevra;
        TextTemporar t(q, CuSchema(QStringLiteral("select cb.id, bc.denumire, cb.simbol from :s.conturilabanci as cb, "
                                                  ":s.banci as bc where cb.idbanca = bc.id and cb.idpers = :idpers and "
                                                  "cb.luna = :luna and cb.anul = :anul order by cb.id, bc.denumire")));
        q->ParamByName(QStringLiteral("idpers")).SetValue(p->data(Qt::UserRole).toInt());
        q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
        q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const int r = conturi->rowCount();
            conturi->insertRow(r);
            auto* banca = new QTableWidgetItem(q->FieldByName(QStringLiteral("denumire")).AsString());
            banca->setData(Qt::UserRole, q->FieldByName(QStringLiteral("id")).AsInteger());
            conturi->setItem(r, 0, banca);
            conturi->setItem(r, 1, new QTableWidgetItem(q->FieldByName(QStringLiteral("simbol")).AsString()));
        }
    }
    // A person without accounts has no amounts to show.
    for (int i = 0; i < 6; ++i)
        panou_->setRowVisible(i, conturi->rowCount() > 0);
    if (conturi->rowCount() > 0)
        conturi->setCurrentCell(0, 0);
    // Runs with or without accounts; with none, the current row is -1 and the buttons go off.
    EditeazaContul();
}

void TfTransferPeCard::EditeazaContul()
{
    const int r = conturi->currentRow();
    // The item is tested as well as the row, because a current row may have no item in its first
    // cell. 0 stands for no account.
    idCont_ = r >= 0 && conturi->item(r, 0) ? conturi->item(r, 0)->data(Qt::UserRole).toInt() : 0;
    for (QPushButton* b : {j1, j2, alte})
        b->setEnabled(idCont_ != 0);
    if (idCont_ == 0)
        return;
    TZQuery* q = dm->qManevra;
    TextTemporar t(q, CuSchema(QStringLiteral("select * from :s.conturilabanci where id = :id")));
    q->ParamByName(QStringLiteral("id")).SetValue(idCont_);
    q->Open();
    const auto sume = Sume();
    for (int i = 0; i < 13; ++i) {
        vechi_[size_t(i)] = q->FieldByName(QString::fromLatin1(kColoane[i])).AsInteger();
        // setText also clears the field's modified mark, so SumeTastate reports nothing typed
        // right after a load.
        if (QLineEdit* e = sume[size_t(i)])
            e->setText(QString::number(vechi_[size_t(i)]));
    }
    TypingSaved();
}

std::array<QLineEdit*, 13> TfTransferPeCard::Sume() const
{
    std::array<QLineEdit*, 13> sume{};
    // Index 0 to 5 is DBEdit, 6 to 12 the other window's Sume[0] to Sume[6]. Callers must expect
    // null in the last seven.
    for (int i = 0; i < 13; ++i)
        sume[size_t(i)] = i < 6 ? DBEdit[size_t(i)] : (fCeTransferaAlteSume ? fCeTransferaAlteSume->Sume[size_t(i - 6)] : nullptr);
    return sume;
}

bool TfTransferPeCard::SumeTastate() const
{
    if (idCont_ == 0)
        return false;
    const auto sume = Sume();
    // isModified follows typing, not values: a number typed over with the same number still
    // counts.
    return std::any_of(sume.begin(), sume.end(), [](const QLineEdit* e) { return e && e->isModified(); });
}

void TfTransferPeCard::FormKeyDown(int& key, int)
{
    EscapeRenuntaSauInchide(*this, key, SumeTastate(), [this] { j2Click(); });
}

// Builds one update with 27 parameters: $1 to $13 the new amounts, $14 the id, $15 to $27 the
// amounts last read. For the first column that gives "sumalichidare = $1" in the set part and
// "sumalichidare = $15" in the condition. Returns true only when the row was written.
bool TfTransferPeCard::j1Click()
{
    if (idCont_ == 0 || !VerificaDrept(Operatie::FisiereBanca))
        return false;
    QVariantList valori;
    QStringList set, unde;
    const auto sume = Sume();
    for (int i = 0; i < 13; ++i) {
        QLineEdit* e = sume[size_t(i)];
        bool ok = true;
        // A field that does not exist sends back the old value, leaving its column as it was. An
        // empty text or "12.5" is no whole number and stops the save before anything is written; a
        // cleared amount has to be typed as 0.
        const long long v = e ? e->text().trimmed().toLongLong(&ok) : vechi_[size_t(i)];
        if (!ok) {
            ShowMessage(QStringLiteral("Suma introdusa nu este un numar intreg: ") + e->text());
            return false;
        }
        valori << QVariant::fromValue(v);
        set << QStringLiteral("%1 = $%2").arg(QLatin1String(kColoane[i])).arg(i + 1);
        unde << QStringLiteral("%1 = $%2").arg(QLatin1String(kColoane[i])).arg(i + 15);
    }
    // The order of appending is the numbering: the id must come right after the thirteen new
    // amounts and before the old ones.
    valori << idCont_;
    for (long long v : vechi_)
        valori << QVariant::fromValue(v);
    // Saved only if the row still holds what was read.
    const int n = dm->db->Exec(CuSchema(QStringLiteral("update :s.conturilabanci set %1 where id = $14 and %2"))
                                   .arg(set.join(QStringLiteral(", ")), unde.join(QStringLiteral(" and "))),
                               valori);
    // No row matched, because an amount changed or the account is gone. If 100 was read and
    // another clerk has since saved 150, the condition on 100 fails; the row is then read anew,
    // replacing what was typed.
    if (n != 1) {
        ShowMessage(QStringLiteral("Record was changed by another user"));
        EditeazaContul();
        return false;
    }
    // The saved amounts become the ones to compare with next time; without this, a second "De
    // acord" on the same account would be refused as another user's change.
    for (int i = 0; i < 13; ++i) {
        vechi_[size_t(i)] = valori[i].toLongLong();
        if (sume[size_t(i)])
            sume[size_t(i)]->setModified(false);
    }
    TypingSaved();
    return true;
}

void TfTransferPeCard::j2Click()
{
    // Giving up reads the row again instead of restoring vechi_, so amounts saved meanwhile by
    // others appear too.
    if (DropTyping())
        EditeazaContul();
}
