/*
 * Builds the holiday-pay editor over the leave bases: three rows, each with a month name, its days
 * and its base, bound to the numbered columns zco1 to zco3 and bazaco1 to bazaco3. Showing it
 * names the rows from dm's current month, goes to the first employee and starts outside editing.
 * The automatic takeover then fills the same columns from the earlier months, so row numbers and
 * column numbers must stay in step.
 */
#include "timesheet/uBazaCo.h"

#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/BazaCalcul.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace timesheet;

TfBazaCo::TfBazaCo(TComponent* owner)
    : TEditorBaza(owner, QStringLiteral("fBazaCo"), QStringLiteral("Baza calcul concedii de odihna"),
                  QStringLiteral("Baza concediu de odihna pentru : "),
                  QStringLiteral(" Preluare automata   din lunile anterioare")),
      instanta_(fBazaCo, this)
{
    auto* g = new QGridLayout(panel);
    auto* titlu = new QLabel(QStringLiteral("Venituri in ultimele 3 luni"), panel);
    titlu->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    g->addWidget(titlu, 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Zile       Suma"), panel), 1, 1, 1, 2);
    for (int k = 0; k < 3; ++k) {
        const QString n = QString::number(k + 1);
        NumeLuna[size_t(k)] = new QLabel(panel);
        NumeLuna[size_t(k)]->setObjectName(QStringLiteral("NumeLuna") + n);
        Zile[size_t(k)] = Camp(panel, QStringLiteral("zco") + n, 50);
        Suma[size_t(k)] = Camp(panel, QStringLiteral("bazaco") + n, 90);
        g->addWidget(NumeLuna[size_t(k)], k + 2, 0);
        g->addWidget(Zile[size_t(k)], k + 2, 1);
        g->addWidget(Suma[size_t(k)], k + 2, 2);
    }
    dreapta_->addLayout(butoane_);
    dreapta_->addStretch();
    resize(720, 300);
}

TfBazaCo::~TfBazaCo() = default;

void TfBazaCo::FormShow()
{
    TDialogKelbo::FormShow();
    // Counting starts from day 1, so a step back is not cut short by a shorter month, and the year
    // turns by itself: in January the rows read December, November and October.
    const QDate curenta(dm->AnulCurent, dm->LunaCurenta, 1);
    for (int k = 0; k < 3; ++k)
        NumeLuna[size_t(k)]->setText(dm->NumeLuna[size_t(curenta.addMonths(-(k + 1)).month())]);
    dm->tPersonal->First();
    // The row shown from the first moment is the first employee's.
    AsiguraRandul();
    ModEditare(false);
}

void TfBazaCo::PreluareClick()
{
    const int id = IncepePreluarea(QStringLiteral("Doriti preluarea automata a bazei de calcul CO?"));
    if (id == 0)
        return;
    // A month without a row is passed over and its columns keep what they hold. l.n is the column
    // number: with 2, l.bazaco goes to bazaco2 and l.zl to zco2.
    for (const LunaBaza& l : LuniBaza(id, dm->LunaCurenta, dm->AnulCurent, 3)) {
        if (!l.areRand)
            continue;
        Scrie(QStringLiteral("bazaco") + QString::number(l.n), l.bazaco);
        Scrie(QStringLiteral("zco") + QString::number(l.n), l.zl);
    }
}
