/*
 * Lets the user enter leave days, a gross sum and an advance for the month after the current one
 * and stores them in that month's salary row. FormShow picks the employee and loads the fields,
 * Enter on the days prices them from SumaPeZi, and DeAcordClick saves what the fields then hold.
 * The employee is remembered from FormShow, so the dialog has to be shown before it is accepted.
 */
#include "timesheet/uEsalonareCo.h"

#include "platform/core/Application.h"
#include "shell/Ecrane.h"
#include "shell/Functii.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"
#include "timesheet/ConcediuOdihna.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace timesheet;

namespace {

const QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Asked both on loading and on saving, so the two address the same row as long as dm's month does
// not change while the dialog is open.
Perioada lunaUrmatoare() { return LunaUrmatoare(dm->LunaCurenta, dm->AnulCurent); }

}  // namespace

TfEsalonareCo::TfEsalonareCo(TComponent* owner) : TDialogKelbo(owner, Utf8("fEsalonareCo")), instanta_(fEsalonareCo, this)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(300, 170);
    auto* layout = new QVBoxLayout(this);
    auto* titlu = new QLabel(Utf8("Sume pentru luna urmatoare"), this);
    titlu->setStyleSheet(Utf8("font-weight: bold"));
    layout->addWidget(titlu);
    auto* campuri = new QFormLayout;
    layout->addLayout(campuri);
    // The pointer comes in by reference because the edit is created here and stored in the member;
    // the key handler keeps its own copy of it.
    auto camp = [&](QLineEdit*& e, const char* nume, const char* eticheta) {
        e = new QLineEdit(this);
        e->setObjectName(Utf8(nume));
        campuri->addRow(Utf8(eticheta), e);
        LegaTaste(e, [this, e](int& key, int shift) { TastaCamp(e, key, shift); });
    };
    camp(ZileCo, "ZileCo", "Zile CO");
    camp(SumaBruta, "SumaBruta", "Suma bruta");
    camp(Avans, "Avans", "Avans");
    HoldsTyping({ZileCo, SumaBruta, Avans});
    auto* butoane = new QHBoxLayout;
    layout->addLayout(butoane);
    DeAcord = new QPushButton(Utf8("De &acord"), this);
    Anuleaza = new QPushButton(Utf8("A&nuleaza"), this);
    for (QPushButton* b : {DeAcord, Anuleaza}) {
        // Qt makes a dialog's buttons auto-default, and Enter in a field would then press one
        // instead of moving on through TastaCamp.
        b->setAutoDefault(false);
        butoane->addWidget(b);
        LegaTaste(b, [this, b](int& key, int shift) { TastaCamp(b, key, shift); });
    }
    connect(DeAcord, &QPushButton::clicked, this, Guarded([this] { DeAcordClick(); }));
    connect(Anuleaza, &QPushButton::clicked, this, Guarded([this] { AnuleazaClick(); }));
}

void TfEsalonareCo::FormShow()
{
    TDialogKelbo::FormShow();
    idpers_ = dm->qSalarizare->FieldByName(Utf8("idpers")).AsInteger();
    const Perioada p = lunaUrmatoare();
    // What the next month's row holds already, when it exists.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select zileco, sumaco, avansco from %1salarizare where idpers = $1 and luna = $2 and anul = $3")
            .arg(dm->PrefixSchema),
        {QByteArray::number(idpers_), QByteArray::number(p.luna), QByteArray::number(p.anul)});
    const bool exista = PQntuples(r.get()) > 0;
    QLineEdit* const campuri[] = {ZileCo, SumaBruta, Avans};
    // The array follows the column order of the select; a missing row or a null column shows as 0.
    for (int i = 0; i < 3; ++i)
        campuri[i]->setText(exista && !PQgetisnull(r.get(), 0, i) ? QString::fromUtf8(PQgetvalue(r.get(), 0, i))
                                                                 : Utf8("0"));
    ZileCo->setFocus();
}

void TfEsalonareCo::TastaCamp(QWidget* camp, int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        AnuleazaClick();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        if (camp == SumaBruta || camp == Avans)
            focusNextChild();
        else
            TApplication::Guard([this] { ZileCoEnter(); });
    }
}

void TfEsalonareCo::ZileCoEnter()
{
    // No value leaves the sum and the focus as they are; otherwise the result replaces a sum typed
    // earlier.
    const std::optional<int64_t> suma = SumaCoLunaUrmatoare(TextLaInt(ZileCo->text().trimmed()), SumaPeZi);
    if (!suma)
        return;
    SumaBruta->setText(QString::number(*suma));
    SumaBruta->setFocus();
}

void TfEsalonareCo::DeAcordClick()
{
    // The sum is taken as shown and not priced again, so one corrected by hand is kept.
    const int zile = TextLaInt(ZileCo->text().trimmed());
    const int suma = TextLaInt(SumaBruta->text().trimmed());
    const int avans = TextLaInt(Avans->text().trimmed());
    const Perioada p = lunaUrmatoare();
    TZQuery* q = dm->qSalarizare;
    {
        // The next month's row (made once, its amounts 0) and the current
        // month's save stand or fall together.
        TransactionGuard tranzactie(*dm->db);
        // Has to come before the update, which would change nothing if the row did not exist.
        dm->AdaugaRandSalarizare(idpers_, p.luna, p.anul);
        dm->db->Exec(QStringLiteral("update %1salarizare set zileco = $1, sumaco = $2, avansco = $3 "
                                    "where idpers = $4 and luna = $5 and anul = $6")
                         .arg(dm->PrefixSchema),
                     {zile, suma, avans, idpers_, p.luna, p.anul});
        // In browse state there is nothing pending to post. UpdateRecord first brings text still
        // being typed in the bound controls into the record.
        if (q->State() == dsEdit || q->State() == dsInsert) {
            q->UpdateRecord();
            q->Post();
        }
        tranzactie.Commit();
    }
    // Refreshed in browse state alone, so that an open edit is not disturbed.
    if (dm->tSalarizare->Active() && dm->tSalarizare->State() == dsBrowse)
        dm->tSalarizare->Refresh();
    SetModalResult(mrOk);
}

void TfEsalonareCo::AnuleazaClick() { SetModalResult(mrCancel); }
