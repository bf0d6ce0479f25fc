/*
 * Offers three listings from one small menu. Two buttons preview a ready-made report directly; the
 * third lends its printing routine to the shared person picker as callbacks, and that routine
 * walks tAsiguratb, fills the first page from the row, queries the certificates into qManevra for
 * the second and sends both out. The annex tables have to be open before the menu is shown, since
 * nothing here opens them.
 */
#include "d112/uAnexa12.h"

#include "components/TasteFerestre.h"
#include "components/uQuenorPreview.h"
#include "d112/PaginiAnexa12.h"
#include "d112/quPagina4.h"
#include "d112/quPagina5.h"
#include "d112/quPagina6.h"
#include "d112/quPagina7.h"
#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TForm* fAnexa12 = nullptr;

namespace {

void Trimite(TQuickRep* r, bool laImprimanta)
{
    if (laImprimanta)
        r->Print();
    else
        Previzualizeaza(r);
}

}  // namespace

TfAnexa12::TfAnexa12(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fAnexa12")), instanta_(fAnexa12, this)
{
    SetCaption(QStringLiteral("Listare anexa 1.2."));
    setFixedSize(420, 260);
    auto* v = new QVBoxLayout(this);
    auto buton = [this, v](const char* nume, const char* text) {
        QPushButton* b = ButonSetari(this, QString::fromLatin1(nume), QString::fromLatin1(text));
        b->setMinimumHeight(50);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        LegaTaste(b, [this](int& key, int shift) { JvXPButtonKeyDown(key, shift); });
        v->addWidget(b);
        return b;
    };
    JvXPButton1 = buton("JvXPButton1", "&Listare anexa cu salariati cu sectiunea A");
    JvXPButton2 = buton("JvXPButton2", "Listare anexa cu salariati cu sectiunea B");
    JvXPButton3 = buton("JvXPButton3", "Listare anexa cu salariati sectiunea C");
    j2 = ButonSetari(this, QStringLiteral("j2"), QString());
    j2->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton));
    j2->setToolTip(QStringLiteral("Iesire"));
    WayOut(j2);
    v->addWidget(j2, 0, Qt::AlignRight);
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(JvXPButton2, &QPushButton::clicked, this, Guarded([this] { JvXPButton2Click(); }));
    connect(JvXPButton3, &QPushButton::clicked, this, Guarded([this] { JvXPButton3Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { Close(); }));
}

void TfAnexa12::JvXPButtonKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
}

void TfAnexa12::JvXPButton1Click()
{
    // The pointer is null until the report has been constructed; the click then does nothing.
    if (qPagina4)
        Previzualizeaza(qPagina4);
}

void TfAnexa12::JvXPButton2Click()
{
    if (!fCereSalariat)
        return;
    // The picker is a shared dialog, so its mode and callbacks are set just before ShowModal and
    // cleared once it returns; left in place, they would still be in force at its next showing.
    fCereSalariat->ModDeclaratie112 = true;
    // The lambdas capture nothing, because the routine is static, so the picker holds no pointer
    // to this menu.
    fCereSalariat->ListeazaSectiuneaBC = [] { ListeazaSectiuneaB(false); };
    fCereSalariat->ListeazaDirect = [] { ListeazaSectiuneaB(true); };
    fCereSalariat->ShowModal();
    fCereSalariat->ListeazaSectiuneaBC = nullptr;
    fCereSalariat->ListeazaDirect = nullptr;
    fCereSalariat->ModDeclaratie112 = false;
}

void TfAnexa12::JvXPButton3Click()
{
    if (qPagina7)
        Previzualizeaza(qPagina7);
}

void TfAnexa12::ListeazaSectiuneaB(bool laImprimanta)
{
    if (!fCereSalariat || !qPagina5 || !qPagina6)
        return;
    TZTable* t = extra_dm->tAsiguratb;
    TZQuery* q = dm->qManevra;
    int linie = 0;
    // linie counts table rows from 0 and is raised in the loop header, so a row passed over by
    // continue counts too. With ticks at 0 and 2, row 1 is skipped and the third row is still
    // asked about as 2. The picker has to list the persons in this same order.
    for (t->First(); !t->Eof(); t->Next(), ++linie) {
        if (!fCereSalariat->Bifat(linie))
            continue;
        d112::CompleteazaDupaColoane(qPagina5, *t);
        Trimite(qPagina5, laImprimanta);
        // The person's certificates, by the idasig of the row as a bound text.
        q->Close();
        // The schema prefix goes in as text because an identifier cannot be a bound parameter.
        q->SQL.SetText(
            QStringLiteral("select * from %1asiguratd where idasig = :idasig order by id").arg(dm->PrefixSchema));
        q->ParamByName(QStringLiteral("idasig")).SetAsString(t->FieldByName(QStringLiteral("idasig")).AsString());
        q->Open();
        // Decided again for each ticked person, after Open has made the count known, so a person
        // without certificates does not leave the band off for the next one.
        qPagina6->QRBand2->Enabled = q->RecordCount() > 0;
        try {
            Trimite(qPagina6, laImprimanta);
        } catch (...) {
            // qManevra is shared through dm, so it is closed on failure too. The rethrow ends the
            // whole listing, leaving the persons after this one unprinted.
            q->Close();
            throw;
        }
        q->Close();
    }
}
