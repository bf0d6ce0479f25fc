/*
 * Gives the pay-item screens their common steps: choosing sections, opening a query on the current
 * month and building the closing buttons of a dialog. The section helpers share the cursor of
 * tSectii, which each of them may move, so the chosen ids are gathered in a list first and the
 * table is placed on each section afterwards.
 */
#include "payitems/Comune.h"

#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/udm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace payitems {

QList<int> SectiiBifateInOrdine()
{
    const QList<int> alese = fCereSectii ? fCereSectii->SectiiSelectate() : QList<int>();
    QList<int> ordine;
    TZTable* t = dm->tSectii;
    if (!t->Active())
        t->Open();
    // The result takes its order from the table, not from the ticks: with 7 and 3 ticked and rows
    // 3, 5, 7 it is 3, 7. The cursor ends past the last row.
    for (t->First(); !t->Eof(); t->Next()) {
        if (t->FieldByName(QStringLiteral("tip")).AsInteger() == 0)
            continue;
        const int id = t->FieldByName(QStringLiteral("id")).AsInteger();
        if (alese.contains(id))
            ordine << id;
    }
    return ordine;
}

QString PuneSectia(int id)
{
    TZTable* t = dm->tSectii;
    if (!t->Active())
        t->Open();
    return t->Locate(QStringLiteral("id"), {id}) ? t->FieldByName(QStringLiteral("denumire")).AsString() : QString();
}

std::optional<QList<int>> AlegeSectiile()
{
    if (!fCereSectii)
        return std::nullopt;
    fCereSectii->ToateSectiile = false;
    // Cancel gives no value at all, while OK with nothing ticked gives an empty list; callers can
    // tell the two apart.
    if (fCereSectii->ShowModal() != mrOk)
        return std::nullopt;
    return SectiiBifateInOrdine();
}

bool PentruSectiileBifate(const std::function<void(int, const QString&)>& fa)
{
    const std::optional<QList<int>> sectii = AlegeSectiile();
    if (!sectii)
        return false;
    // The ids are already collected, so `fa` may move tSectii; PuneSectia places it again before
    // the next call. With an empty list nothing runs and the result is still true.
    for (int id : *sectii)
        fa(id, PuneSectia(id));
    return true;
}






void DeschideLunar(TZQuery* q, const QString& text, const QList<QPair<QString, QVariant>>& alti)
{
    q->Close();
    // The text goes in before the values, because the parameters being set are those named in it.
    q->SQL.SetText(text);
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    for (const auto& [nume, valoare] : alti)
        q->ParamByName(nume).SetValue(valoare);
    q->Open();
}

void RandButoaneDialog(TForm* f, QFormLayout* l, QPushButton*& ok, QPushButton*& renunta, const QString& textRenunta,
                       const std::function<void()>& laOk)
{
    auto* h = new QHBoxLayout;
    ok = new QPushButton(QStringLiteral("&De acord"), f);
    renunta = new QPushButton(textRenunta, f);
    for (QPushButton* b : {ok, renunta}) {
        // An auto-default button in a Qt dialog is pressed by Enter from a field; this keeps Enter
        // free for the form's own handling.
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    l->addRow(h);
    // OK only runs `laOk`; closing the dialog is left to that function, so it can keep the form
    // open.
    QObject::connect(ok, &QPushButton::clicked, f, Guarded(laOk));
    QObject::connect(renunta, &QPushButton::clicked, f, Guarded([f] { f->SetModalResult(mrCancel); }));
}

}  // namespace payitems
