/*
 * Shows sixteen figures of the month's a12 row for editing and produces the two annexes or the
 * declaration files from them. Each button first runs the calculation, with the chosen kind of
 * declaration and the rectification mark, through the base screen. The annexes then read a11 and
 * a12 back from the database, so they print what was stored and not what the controls hold. After
 * printing, the edit of the row is resumed. The annex functions stand outside the class and need
 * only the report objects and the data modules.
 */
#include "declarations/uPensii.h"

#include "components/uQuenorPreview.h"
#include "declarations/Comune.h"
#include "declarations/FisiereDeclaratii.h"
#include "declarations/uqrAnexa11.h"
#include "declarations/uqrAnexa12.h"
#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "shell/Declaratii.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace declarations;

TfPensii* fPensii = nullptr;

namespace {

// The second text of each entry is half of a column name: the figure's part comes first and the
// row's part second, so "nrcaz" and "it" give nrcazit. Changing either breaks the binding of a
// whole row or column of edits.
const char* const kRanduriPensii[][2] = {{"Incap. temporara dat. acc. de munca", "it"},
                                   {"Trecere temporara in alt loc de munca", "tt"},
                                   {"Reducerea timpului de munca", "rt"},
                                   {"Cursuri de recalificare profesionala", "cc"}};
const char* const kCifrePensii[][2] = {{"Numar de cazuri", "nrcaz"},
                                   {"Numar total de zile", "nrpp"},
                                   {"Suma din  F.A.M.B.P.", "suma"},
                                   {"Suma totala", "tsuma"}};

// Takes the row with the lowest id if the month has several, and gives an empty hash if it has
// none.
QHash<QString, QString> RandulA12()
{
    const auto r = Randuri(F("select * from :s.a12 where ln = :luna and an = :anul order by id limit 1"),
                           {{F("luna"), dm->LunaCurenta}, {F("anul"), dm->AnulCurent}});
    return r.empty() ? QHash<QString, QString>{} : r.front();
}

}  // namespace

TfPensii::TfPensii(TComponent* owner)
    : TEcranDeclaratie(owner, QStringLiteral("fPensii"), QStringLiteral("Declaratie C.N.P.A.S."),
                       QStringLiteral("Raportare casa de pensii"))
{
    fPensii = this;
    auto* sus = new QHBoxLayout;
    auto* grup = new QGroupBox(QStringLiteral("Tip declaratie"), this);
    auto* lg = new QVBoxLayout(grup);
    const char* const feluri[] = {"Declaratie normala", "Declaratie pentru somaj tehnic",
                                  "Declaratie conventii cod civil, drepturi de autor"};
    auto* butoane = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        rg1[i] = new QRadioButton(F(feluri[i]), grup);
        butoane->addButton(rg1[i], i);
        lg->addWidget(rg1[i]);
    }
    rg1[0]->setChecked(true);
    sus->addWidget(grup);
    cb = new QCheckBox(QStringLiteral("Declaratie rectificativa"), this);
    sus->addWidget(cb, 0, Qt::AlignTop);
    sus->addStretch();
    Continut()->insertLayout(0, sus);

    auto* cifre = new QGroupBox(this);
    auto* g = new QGridLayout(cifre);
    for (int c = 0; c < 4; ++c) {
        auto* l = new QLabel(F(kCifrePensii[c][0]), cifre);
        l->setAlignment(Qt::AlignCenter);
        g->addWidget(l, 0, c + 1);
    }
    // Row 0 of the grid holds the headings and column 0 the row captions, hence the + 1. Edits are
    // stored row by row, so the edit at r, c has index 4 * r + c: Cifre[5] is nrpptt.
    for (int r = 0; r < 4; ++r) {
        g->addWidget(new QLabel(F(kRanduriPensii[r][0]), cifre), r + 1, 0);
        for (int c = 0; c < 4; ++c) {
            const QString coloana = F(kCifrePensii[c][1]) + F(kRanduriPensii[r][1]);
            auto* e = new TDBEdit(cifre, this, coloana);
            e->SetDataSource(extra_dm->sa12);
            e->SetDataField(coloana);
            e->setAlignment(Qt::AlignRight);
            e->setMinimumWidth(90);
            g->addWidget(e, r + 1, c + 1);
            Cifre.push_back(e);
        }
    }
    Continut()->insertWidget(1, cifre);

    auto* jos = new QHBoxLayout;
    auto buton = [&](const char* text) {
        auto* b = new QPushButton(F(text), this);
        b->setAutoDefault(false);
        jos->addWidget(b);
        return b;
    };
    JvXPButton1 = buton("Listare anexa &1");
    JvXPButton2 = buton("Listare anexa &2");
    JvXPButton3 = buton("&Salvare declaratie");
    jos->addStretch();
    Continut()->insertLayout(2, jos);
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(JvXPButton2, &QPushButton::clicked, this, Guarded([this] { JvXPButton2Click(); }));
    connect(JvXPButton3, &QPushButton::clicked, this, Guarded([this] { JvXPButton3Click(); }));

    // The keyboard path covers the sixteen edits and then the three buttons; the kind of
    // declaration and the check box are left out of it.
    std::vector<QWidget*> ordine(Cifre.begin(), Cifre.end());
    for (QWidget* w : std::initializer_list<QWidget*>{JvXPButton1, JvXPButton2, JvXPButton3})
        ordine.push_back(w);
    for (size_t i = 1; i < ordine.size(); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);
    Navigare(ordine);
    // Both reports are created once and later reached through their global pointers, which is why
    // the results of new are not kept.
    if (!qrAnexa11)
        new TqrAnexa11();
    if (!qrAnexa12)
        new TqrAnexa12();
}

TfPensii::~TfPensii()
{
    if (fPensii == this)
        fPensii = nullptr;
}

// Normala is also the answer when no button is checked.
FelPensii TfPensii::Fel() const
{
    return rg1[2]->isChecked() ? FelPensii::Conventii : rg1[1]->isChecked() ? FelPensii::SomajTehnic : FelPensii::Normala;
}

// Finds an edit by its full column name, case included; an unknown name gives null, which the
// caller has to test.
TDBEdit* TfPensii::Cifra(const QString& coloana) const
{
    for (TDBEdit* e : Cifre)
        if (e->Name == coloana)
            return e;
    return nullptr;
}

void TfPensii::FormShow()
{
    TEcranDeclaratie::FormShow();
    // The base screen is shown first, then the month's row is opened for editing, so that the
    // bound edits have a row to work on before one gets the focus.
    EditeazaRandul(extra_dm->ta12, RandA12Lunii(*dm->db, dm->PrefixSchema, dm->LunaCurenta, dm->AnulCurent));
    Cifre.front()->setFocus();
}

void TfPensii::Calculeaza() { CalculeazaPensii(OptiuniPensiiProgram(Fel(), cb->isChecked())); }

// The rows come from the whole of a11 without a month filter, so the table must already hold the
// wanted month's calculation. A missing a12 row does not stop this annex: its heading values are
// then empty.
void declarations::ListeazaAnexa11(bool rectificativa)
{
    TZQuery randuri(nullptr, QStringLiteral("qA11Randuri"));
    randuri.Connection = dm->db;
    randuri.SQL.SetText(CuSchema(F("select * from :s.a11 order by id")));
    randuri.Open();
    // The two marks exclude each other, and both are set on each call because the report is
    // reused.
    qrAnexa11->bifainit->Visible = !rectificativa;
    qrAnexa11->bifa->Visible = rectificativa;
    QHash<QString, QString> a12 = RandulA12();
    // An employer that is a person prints its personal code as its tax code.
    a12.insert(F("cod"), Coduri(dm->tMonitor->FieldByName(F("cui")).AsString()).persoana ? a12.value(F("cnpa"))
                                                                                           : a12.value(F("cf")));
    qrAnexa11->Antet.Umple(a12);
    // The query lives only in this function while the report outlives it, so the pointer is taken
    // back after the preview.
    qrAnexa11->DataSet = &randuri;
    Previzualizeaza(qrAnexa11);
    qrAnexa11->DataSet = nullptr;
}

// Unlike the other annex, this one shows nothing when the month has no a12 row.
void declarations::ListeazaAnexa12(bool rectificativa)
{
    if (const auto s = SemnatarDeclaratii()) {
        qrAnexa12->numesemn->Caption = s->nume;
        qrAnexa12->prenumesemn->Caption = s->prenume;
        qrAnexa12->functiesemn->Caption = s->functia;
    }
    const QHash<QString, QString> a12 = RandulA12();
    if (a12.isEmpty())
        return;
    qrAnexa12->bifinit->Visible = !rectificativa;
    qrAnexa12->bifrec->Visible = rectificativa;
    // Only an amount above 0 ticks bifda; 0, a negative number or an empty text ticks bifnu.
    const bool datorat = a12.value(F("datorat")).toInt() > 0;
    qrAnexa12->bifda->Visible = datorat;
    qrAnexa12->bifnu->Visible = !datorat;
    qrAnexa12->Valori.Umple(a12);
    Previzualizeaza(qrAnexa12);
}

void TfPensii::JvXPButton1Click()
{
    // The base version is named explicitly because the class's own Calculeaza hides it. A false
    // result stops the printing before the tables are read.
    if (!TEcranDeclaratie::Calculeaza([this] { Calculeaza(); }))
        return;
    // The conventions declaration is printed as an initial one even with the box checked, although
    // the calculation still receives the box as it stands.
    ListeazaAnexa11(cb->isChecked() && Fel() != FelPensii::Conventii);
    ReiaEditarea();
}

void TfPensii::JvXPButton2Click()
{
    if (!TEcranDeclaratie::Calculeaza([this] { Calculeaza(); }))
        return;
    ListeazaAnexa12(cb->isChecked() && Fel() != FelPensii::Conventii);
    ReiaEditarea();
}

void TfPensii::JvXPButton3Click()
{
    // The base screen receives the calculation and the writing as two functions, and the writer's
    // result is passed back to it.
    Salveaza([this] { Calculeaza(); }, [](const QString& folder) { return ScrieFisierePensii(folder); });
}
