/*
 * Builds a small dialog with two radio buttons and an accept and a cancel button, and gives the
 * answer back as a modal result plus an index. Enter and Escape go through the same two handlers
 * as the buttons, so keyboard and mouse end the dialog alike.
 */
#include "payroll/uIntrebareStat.h"

#include "platform/core/Application.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfIntrebareStat* fIntrebareStat = nullptr;

TfIntrebareStat::TfIntrebareStat(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fIntrebareStat")), instanta_(fIntrebareStat, this)
{
    SetCaption(QStringLiteral("Stat lichidare"));
    KeyPreview = true;
    auto* v = new QVBoxLayout(this);
    rg1 = new QGroupBox(this);
    rg1->setObjectName(QStringLiteral("rg1"));
    auto* r = new QVBoxLayout(rg1);
    stat = new QRadioButton(QStringLiteral("&Stat plata lichidare"), rg1);
    lista = new QRadioButton(QStringLiteral("&Lista lichidare"), rg1);
    r->addWidget(stat);
    r->addWidget(lista);
    // One choice is checked from the start, so ItemIndex has a real choice to report before the
    // first click.
    stat->setChecked(true);
    v->addWidget(rg1);
    auto* b = new QHBoxLayout;
    j1 = new QPushButton(QStringLiteral("&De acord"), this);
    j2 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    b->addWidget(j1);
    b->addWidget(j2);
    v->addLayout(b);
    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { j2Click(); }));
    resize(300, 140);
}

// Only the second button is looked at: anything else reads as 0, never as -1.
int TfIntrebareStat::ItemIndex() const { return lista->isChecked() ? 1 : 0; }

// An index other than 1 falls back to the first choice.
void TfIntrebareStat::SetItemIndex(int i) { (i == 1 ? lista : stat)->setChecked(true); }

void TfIntrebareStat::j1Click() { SetModalResult(mrOk); }

void TfIntrebareStat::j2Click() { SetModalResult(mrCancel); }

void TfIntrebareStat::FormKeyDown(int& key, int)
{
    // Enter accepts and Escape cancels from the buttons and the choices alike.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        j1Click();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        j2Click();
    }
}
