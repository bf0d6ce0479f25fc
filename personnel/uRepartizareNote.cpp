/*
 * Edits the share of an employee's costs that goes to one kind of accounting note and keeps his
 * shares within 100 percent. FormShow works out the limit for a change, or trims a new share to
 * the limit its caller set. BitBtn1Click asks the database again before it lets the base dialog
 * close with OK.
 */
#include "personnel/uRepartizareNote.h"

#include "personnel/Campuri.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/udm.h"

#include <QPushButton>
#include <algorithm>

using namespace personnel;

TfRepartizareNote* fRepartizareNote = nullptr;

TfRepartizareNote::TfRepartizareNote(TComponent* owner)
    : TDialogRand(owner, QStringLiteral("fRepartizareNote"), new QWidget, dm->sPersoaneNote, 1),
      instanta_(fRepartizareNote, this)
{
    SetCaption(QStringLiteral("Note contabile"));
    PanouCampuri& c = Campuri();
    DBLookupComboBox1 = c.Lookup(QStringLiteral("DBLookupComboBox1"), QStringLiteral("Tip nota contabile (activitate)"),
                                 QStringLiteral("idnota"), dm->sNoteVetan, QStringLiteral("denumire"));
    DBEdit1 = c.Edit(QStringLiteral("SpinEdit1"), QStringLiteral("Procent"), QStringLiteral("procent"));
    BitBtn1->setText(QStringLiteral("De acord"));
    BitBtn2->setText(QStringLiteral("Anuleaza"));
    Termina(nullptr);
    resize(440, 140);
}

// Sums stored rows only: with other shares of 60 and 25 it gives 15, with none it gives 100, and
// with a total of 110 it gives 0.
Currency TfRepartizareNote::RamasDin100(int idpers, int idExceptat)
{
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select coalesce(sum(procent), 0) from %1persoane_note where idpers = $1 and id <> $2")
            .arg(dm->PrefixSchema),
        {QByteArray::number(idpers), QByteArray::number(idExceptat)});
    return std::max(Currency(100) - Currency::FromString(QString::fromUtf8(PQgetvalue(r.get(), 0, 0))), Currency(0));
}

void TfRepartizareNote::FormShow()
{
    TDialogRand::FormShow();
    TZTable* t = dm->tPersoaneNote;
    if (ModificareCota)
        maxim_ = RamasDin100(t->FieldByName(QStringLiteral("idpers")).AsInteger(),
                             t->FieldByName(QStringLiteral("id")).AsInteger());
    else if (InEditare(t) && t->FieldByName(QStringLiteral("procent")).AsCurrency() > maxim_)
        t->FieldByName(QStringLiteral("procent")).SetAsCurrency(maxim_);
    DBLookupComboBox1->setFocus();
}

void TfRepartizareNote::CampKeyDown(QWidget* camp, int& key, int shift)
{
    // Handled before the base dialog sees the key; other keys and fields go on to it.
    if (camp == DBEdit1 && EsteEnter(key)) {
        key = 0;
        BitBtn1Click();
        return;
    }
    TDialogRand::CampKeyDown(camp, key, shift);
}

void TfRepartizareNote::BitBtn1Click()
{
    TZTable* t = dm->tPersoaneNote;
    t->UpdateRecord();
    if (t->FieldByName(QStringLiteral("idnota")).IsNull()) {
        ShowMessage(QStringLiteral("Alegeti tipul notei contabile !"));
        DBLookupComboBox1->setFocus();
        return;
    }
    const TField& id = t->FieldByName(QStringLiteral("id"));
    // What the other shares leave now, another workstation's included.
    const Currency ramas = RamasDin100(t->FieldByName(QStringLiteral("idpers")).AsInteger(),
                                       id.IsNull() ? 0 : id.AsInteger());
    const Currency procent = t->FieldByName(QStringLiteral("procent")).AsCurrency();
    // The stricter of two limits holds. If 40 was left at showing and another workstation has
    // since taken 15, then 25 passes and 30 is refused; if shares were freed meanwhile, the limit
    // stays 40.
    if (procent <= Currency(0) || procent > std::min(ramas, maxim_)) {
        ShowMessage(QStringLiteral("Procentul trebuie sa fie intre 0 si %1 (totalul defalcarii nu poate depasi 100%) !")
                        .arg(std::min(ramas, maxim_).ToString()));
        DBEdit1->setFocus();
        return;
    }
    // Reached only with a valid share; the base class does the accepting.
    TDialogRand::BitBtn1Click();
}
