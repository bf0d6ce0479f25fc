/*
 * Builds the screen on which the month's chapter-2 amounts are typed, and prints the two chapters.
 * Showing the form puts the month's cap2 row in edit. The print buttons run the calculation, print
 * from the work tables and then take up the editing again; the save button hands calculation and
 * file writing to Salveaza. The two print functions are free functions that read the tables and
 * not the edits, so they work without the form, but they need the reports qCap1 and qCap2, which
 * the constructor creates when they are missing.
 */
#include "declarations/uSomaj.h"

#include "components/uQuenorPreview.h"
#include "declarations/CalculSomaj.h"
#include "declarations/Comune.h"
#include "declarations/FisiereDeclaratii.h"
#include "declarations/quCap1.h"
#include "declarations/quCap2.h"
#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "shell/Declaratii.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace declarations;

TfSomaj* fSomaj = nullptr;

namespace {

// The rows of the left box: the caption and its pair of amounts.
const char* const kSubventii[][2] = {{"Art. 80", "sub80"},     {"Art. 85", "sub85"},   {"Art. 58", "sub58"},
                                  {"Art. 116", "sub116"},   {"Art.. 93, 94", "red9394"}, {"Art. 17a", "sub17a"},
                                  {"Art. 17b", "sub17b"},   {"L.72/2007", "sub172"}};
// The right box's pairs stand on the lines of "Art. 80" and "Art. 85".
const char* const kScutiri[] = {"sc80144", "sc85144"};

// Reads the cap2 row of the current month and year as column-to-text pairs. When several rows
// match, the one with the lowest id is taken; when none does, the result is an empty hash.
QHash<QString, QString> RandulCap2()
{
    const auto r = Randuri(F("select * from :s.cap2 where ld = :luna and ad = :anul order by id limit 1"),
                           {{F("luna"), dm->LunaCurenta}, {F("anul"), dm->AnulCurent}});
    return r.empty() ? QHash<QString, QString>{} : r.front();
}

}  // namespace

TfSomaj::TfSomaj(TComponent* owner)
    : TEcranDeclaratie(owner, QStringLiteral("fSomaj"), QStringLiteral("Declaratie A.J.O.F.M."),
                       QStringLiteral("Raportare agentia de ocupare a fortei de munca (somaj)"))
{
    fSomaj = this;
    auto* cutii = new QHBoxLayout;
    // Rows 0 and 1 of the grid hold the title and the two headings, so amounts start at row 2. The
    // title comes back through the reference, which is how Label1 and Label2 are set.
    auto cutie = [&](QLabel*& titlu, const char* text) {
        auto* g = new QGroupBox(this);
        auto* l = new QGridLayout(g);
        titlu = new QLabel(F(text), g);
        l->addWidget(titlu, 0, 0, 1, 3);
        auto* c1 = new QLabel(QStringLiteral("recuperate din CAD"), g);
        auto* c2 = new QLabel(QStringLiteral("de restituit"), g);
        l->addWidget(c1, 1, 1);
        l->addWidget(c2, 1, 2);
        cutii->addWidget(g);
        return l;
    };
    // The column name serves as the edit's name and as its data field; Suma finds the edit by that
    // name.
    auto edit = [&](QGridLayout* l, const QString& coloana, int rand, int col) {
        auto* e = new TDBEdit(l->parentWidget(), this, coloana);
        e->SetDataSource(extra_dm->sCap2);
        e->SetDataField(coloana);
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(90);
        l->addWidget(e, rand, col);
        return e;
    };
    QGridLayout* st = cutie(Label1, " Subventii si reduceri ");
    std::vector<TDBEdit*> stanga, dreapta;
    int rand = 2;
    for (const auto& r : kSubventii) {
        st->addWidget(new QLabel(F(r[0]), st->parentWidget()), rand, 0);
        // The suffixes make the two columns of a pair: "sub80" gives sub80rec and sub80res.
        stanga.push_back(edit(st, F(r[1]) + F("rec"), rand, 1));
        stanga.push_back(edit(st, F(r[1]) + F("res"), rand, 2));
        ++rand;
    }
    QGridLayout* dr = cutie(Label2, " Scutire de la plata ");
    rand = 2;
    for (const char* c : kScutiri) {
        dreapta.push_back(edit(dr, F(c) + F("rec"), rand, 1));
        dreapta.push_back(edit(dr, F(c) + F("res"), rand, 2));
        ++rand;
    }
    // The empty row below the last pair takes the spare height, so the two pairs stay at the top
    // of the box.
    dr->setRowStretch(rand, 1);
    Continut()->insertLayout(0, cutii);
    // Sixteen edits of the left box come first, then the four of the right one; the tab order and
    // the first focus follow this order.
    Sume = stanga;
    Sume.insert(Sume.end(), dreapta.begin(), dreapta.end());

    auto* jos = new QGridLayout;
    cb = new QCheckBox(QStringLiteral("Declaratie rectificativa"), this);
    cbsomajtehnic = new QCheckBox(QStringLiteral("Rectific automat salariatii cu somaj tehnic"), this);
    jos->addWidget(cb, 0, 0);
    jos->addWidget(cbsomajtehnic, 1, 0);
    auto buton = [&](const char* text, int col) {
        auto* b = new QPushButton(F(text), this);
        b->setAutoDefault(false);
        jos->addWidget(b, 0, col, 2, 1);
        return b;
    };
    JvXPButton1 = buton("Listare anexa &1", 1);
    JvXPButton2 = buton("Listare anexa &2", 2);
    JvXPButton3 = buton("&Salvare declaratie", 3);
    Continut()->insertLayout(1, jos);
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(JvXPButton2, &QPushButton::clicked, this, Guarded([this] { JvXPButton2Click(); }));
    connect(JvXPButton3, &QPushButton::clicked, this, Guarded([this] { JvXPButton3Click(); }));

    std::vector<QWidget*> ordine(Sume.begin(), Sume.end());
    for (QWidget* w : std::initializer_list<QWidget*>{cb, JvXPButton1, JvXPButton2, JvXPButton3, cbsomajtehnic})
        ordine.push_back(w);
    for (size_t i = 1; i < ordine.size(); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);
    Navigare(ordine);
    // ListeazaCap1 and ListeazaCap2 use these globals without a null test, so both reports must
    // exist before a print.
    if (!qCap1)
        new TqCap1();
    if (!qCap2)
        new TqCap2();
}

TfSomaj::~TfSomaj()
{
    // Cleared only when it still points here, since a form built later has put itself in the
    // global.
    if (fSomaj == this)
        fSomaj = nullptr;
}

// Gives nullptr when no edit bears the name, for example for "sub80" without its suffix.
TDBEdit* TfSomaj::Suma(const QString& coloana) const
{
    for (TDBEdit* e : Sume)
        if (e->Name == coloana)
            return e;
    return nullptr;
}

void TfSomaj::FormShow()
{
    TEcranDeclaratie::FormShow();
    EditeazaRandul(extra_dm->tCap2, RandCap2Lunii(*dm->db, dm->PrefixSchema, dm->LunaCurenta, dm->AnulCurent));
    // Shown from March to July 2009 only: 7/2009 shows the box, 8/2009 hides it.
    cbsomajtehnic->setVisible(dm->AnulCurent == 2009 && dm->LunaCurenta >= 3 && dm->LunaCurenta <= 7);
    Sume.front()->setFocus();
}

void TfSomaj::CalculDeclaratieSomaj()
{
    // The namespace must be written out, because the method of the same name hides the function.
    // Names reported during the calculation are shown in the left box's title.
    declarations::CalculDeclaratieSomaj(OptiuniSomajProgram(cb->isChecked()),
                                        [this](const QString& nume) { Label1->setText(nume); });
}

void declarations::ListeazaCap1()
{
    TZQuery linii(nullptr, QStringLiteral("qCap1Linii"));
    linii.Connection = dm->db;
    linii.SQL.SetText(CuSchema(F("select * from :s.cap1 order by id")));
    linii.Open();
    // The report only borrows this local query, so the pointer is taken back after the preview,
    // before the query is destroyed.
    qCap1->DataSet = &linii;
    qCap1->Antet.Umple(RandulCap2());
    Previzualizeaza(qCap1);
    qCap1->DataSet = nullptr;
}

void declarations::ListeazaCap2()
{
    const QHash<QString, QString> r = RandulCap2();
    // Without a row for the month nothing is printed, whereas ListeazaCap1 goes on to its preview.
    if (r.isEmpty())
        return;
    qCap2->Valori.Umple(r);
    // The total is worked out here from two columns: cad1 = 120 and cad2 = 30 print 150. A missing
    // amount counts as 0.
    qCap2->Valori[F("tcad")]->Caption = QString::number(r.value(F("cad1")).toLongLong() + r.value(F("cad2")).toLongLong());
    qCap2->Valori[F("iban")]->Caption = dm->tMonitor->FieldByName(F("c1")).AsString();
    qCap2->Valori[F("banca")]->Caption = dm->tMonitor->FieldByName(F("b1")).AsString();
    Previzualizeaza(qCap2);
}

void TfSomaj::JvXPButton1Click()
{
    // When the calculation does not succeed, the print is skipped, and so is ReiaEditarea.
    if (!Calculeaza([this] { CalculDeclaratieSomaj(); }))
        return;
    ListeazaCap1();
    ReiaEditarea();
}

void TfSomaj::JvXPButton2Click()
{
    if (!Calculeaza([this] { CalculDeclaratieSomaj(); }))
        return;
    ListeazaCap2();
    ReiaEditarea();
}

void TfSomaj::JvXPButton3Click()
{
    Salveaza([this] { CalculDeclaratieSomaj(); }, [](const QString& folder) {
        ScrieFisiereSomaj(folder);
        return QString();
    });
}
