/*
 * Drives the declaration from one dialog: it edits the month's amounts and the obligation list,
 * runs the generator, shows the validation outcome and opens the annex listings. The period rows
 * stay in edit while the dialog is shown, so generation posts them first and puts them back in
 * edit afterwards. The obligation row is edited in a separate mode that locks the rest. Both annex
 * listings read the XML file back from the chosen folder, so it has to be there first. Small scope
 * objects restore filters, tables and enabled states on whatever path a method leaves.
 */
#include "d112/uDeclUnica.h"

#include "components/TasteFerestre.h"
#include "components/uAsteptati.h"
#include "components/uQuenorGrid.h"
#include "components/uQuenorPreview.h"
#include "d112/Anexa11.h"
#include "d112/IncarcareAnexa12.h"
#include "d112/InscriptionareCD.h"
#include "d112/ObligatiiD100.h"
#include "d112/RulareD112.h"
#include "d112/quPagina1.h"
#include "d112/quPagina2.h"
#include "d112/quPagina3.h"
#include "d112/uAnexa12.h"
#include "d112/uErori.h"
#include "platform/core/Application.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Declaratii.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/Functii.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <array>

namespace {

// Shared by the two annex buttons, which both need the XML file on disk.
const char* const kGenerati = "Generati mai intai fisierul XML!!!";

// Checked before Post and Edit, so that neither is called on a row in the wrong state.
bool InEditareSet(const TDataSet* t) { return t->State() == dsEdit || t->State() == dsInsert; }

// The period's row of a table (month and year in `luna`, `an`), made when
// it is missing (one workstation at a time, so two never make two), in edit.
void AsiguraRandPerioada(TZTable* t, const char* luna, const char* an,
                         int (*rand)(TZConnection&, const QString&, int, int))
{
    // The values stand in the same order as the field names joined below, month then year;
    // swapping one list alone would look for the wrong period.
    const QVariantList cheie{dm->LunaCurenta, dm->AnulCurent};
    const QString campuri = QStringLiteral("%1;%2").arg(QString::fromLatin1(luna), QString::fromLatin1(an));
    if (!t->Active())
        t->Open();
    // Rows another workstation has added since the table was opened become visible here, before
    // the search decides that one is missing.
    t->Refresh();
    if (!t->Locate(campuri, cheie)) {
        // Without the month's row (a user who may not add it) nothing is
        // edited: never another month's row.
        if (rand(*dm->db, dm->PrefixSchema, dm->LunaCurenta, dm->AnulCurent) == 0)
            return;
        // The new row was inserted over the connection, not through this table, so Locate cannot
        // find it until the table is read again.
        t->Refresh();
        if (!t->Locate(campuri, cheie))
            return;
    }
    // Edited only by whoever writes the declarations; the others read it.
    if (!InEditareSet(t) && Permis(Operatie::Declaratii))
        t->Edit();
}

// A column's heading, wrapped to the width of its edits.
QLabel* Antet(const QString& text, QWidget* parinte, int latime)
{
    auto* l = new QLabel(text, parinte);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    l->setWordWrap(true);
    // Word wrap needs a fixed width to break against; without it a long heading could widen its
    // whole column.
    l->setFixedWidth(latime);
    return l;
}

// Headings above these edits take twice this width, 128, since their text is longer than the
// amounts.
constexpr int kLatimeSuma = 64;
// Four amounts a row leave their captions room for two lines.
constexpr int kLatimePensii = 54;

// The work points restricted to the secondary seats, in the order they
// were made, for as long as it lives: those with a fiscal code that is not
// the company's. A predicate, so any character of the code is only
// compared.
class DoarSediiSecundare {
public:
    // The order in force is read into ordine_ before the body changes it. This works because t_ is
    // declared before ordine_ and is therefore initialised first.
    explicit DoarSediiSecundare(const QString& cui) : t_(dm->tPuncteLucru), ordine_(t_->SortedFields())
    {
        t_->SetSortedFields(QStringLiteral("id"));
        // cui is captured by copy: the filter runs long after the constructor's argument, a
        // temporary at the call, has gone.
        t_->OnFilterRecord = [cui](TDataSet& ds, bool& accept) {
            const TField& f = ds.FieldByName(QStringLiteral("codfiscal"));
            // With a company code of 123, rows holding null and 123 are dropped and a row holding
            // 456 is kept. The caller passes the company code already trimmed.
            accept = !f.IsNull() && f.AsString() != cui;
        };
        t_->SetFiltered(true);
    }
    ~DoarSediiSecundare()
    {
        // The filter is switched off before its predicate is removed, so the table is not left
        // filtering with no predicate. The saved order goes back last.
        t_->SetFiltered(false);
        t_->OnFilterRecord = nullptr;
        t_->SetFilter(QString());
        t_->SetSortedFields(ordine_);
    }
    // A copy would undo the filter and the order a second time, and earlier than intended.
    DoarSediiSecundare(const DoarSediiSecundare&) = delete;
    DoarSediiSecundare& operator=(const DoarSediiSecundare&) = delete;

private:
    TZTable* t_;
    QString ordine_;
};

// The four annex tables open, in file order, for as long as it lives.
class TabeleAnexa12Deschise {
public:
    TabeleAnexa12Deschise()
    {
        // Closing first makes Open read the rows just loaded and lets the order be set on a closed
        // table.
        for (TZTable* t : Tabele()) {
            t->Close();
            t->SetSortedFields(QStringLiteral("id"));
            t->Open();
        }
    }
    ~TabeleAnexa12Deschise()
    {
        for (TZTable* t : Tabele())
            t->Close();
    }
    TabeleAnexa12Deschise(const TabeleAnexa12Deschise&) = delete;
    TabeleAnexa12Deschise& operator=(const TabeleAnexa12Deschise&) = delete;

    // Static, so that the annex click can close the same four tables before the load, when no
    // object of this class exists yet.
    static std::array<TZTable*, 4> Tabele()
    {
        return {extra_dm->tAsigurata, extra_dm->tAsiguratb, extra_dm->tAsiguratc, extra_dm->tAsiguratd};
    }
};

}  // namespace

// Builds the widgets first and connects the clicks last, as Button2 comes into being inside
// CreeazaObligatii. No data is touched here; the rows are opened in FormShow.
TfDeclUnica::TfDeclUnica(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fDeclUnica")), instanta_(fDeclUnica, this)
{
    SetCaption(QStringLiteral("Declaratia 112"));
    setFixedSize(983, 624);
    bffd1 = new TBrowseForFolderDialog(this, QStringLiteral("bffd1"));
    bffd1->Title = QStringLiteral("Alegeti folderul declaratiei 112");

    auto* v = new QVBoxLayout(this);
    auto* sus = new QHBoxLayout;
    v->addLayout(sus, 1);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    CreeazaPerioada(Panel2);
    // The rest of the width is the obligation list's: its two columns whole.
    Panel2->setFixedWidth(440);
    sus->addWidget(Panel2);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    CreeazaObligatii(Panel1);
    sus->addWidget(Panel1, 1);

    auto* jos = new QHBoxLayout;
    v->addLayout(jos);
    cb = new QCheckBox(QStringLiteral("Declaratie rectificativa"), this);
    cb->setObjectName(QStringLiteral("cb"));
    jos->addWidget(cb);
    jos->addStretch(1);
    auto buton = [this, jos](const char* nume, const char* text) {
        QPushButton* b = ButonSetari(this, QString::fromLatin1(nume), QString::fromLatin1(text));
        b->setMinimumHeight(30);
        // The bottom buttons share one key handler, so Escape closes the dialog from whichever of
        // them has the focus.
        LegaTaste(b, [this](int& key, int shift) { JvXPButton1KeyDown(key, shift); });
        jos->addWidget(b);
        return b;
    };
    JvXPButton1 = buton("JvXPButton1", "Genereaza Declaratie 112");
    cd = buton("cd", "Inscriptioneaza CD");
    JvXPButton2 = buton("JvXPButton2", "Listeaza Anexa 1.1");
    JvXPButton3 = buton("JvXPButton3", "Listeaza Anexa 1.2");
    j4 = ButonSetari(this, QStringLiteral("j4"), QString());
    j4->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton));
    j4->setToolTip(QStringLiteral("Iesire"));
    WayOut(j4);
    j4->setMinimumHeight(30);
    jos->addWidget(j4);

    // Takes a member function pointer so that the clicks listed below pass through the same
    // Guarded wrapper.
    const auto leaga = [this](QPushButton* b, void (TfDeclUnica::*f)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, f] { (this->*f)(); }));
    };
    leaga(JvXPButton1, &TfDeclUnica::JvXPButton1Click);
    leaga(cd, &TfDeclUnica::cdClick);
    leaga(JvXPButton2, &TfDeclUnica::JvXPButton2Click);
    leaga(JvXPButton3, &TfDeclUnica::JvXPButton3Click);
    leaga(Button2, &TfDeclUnica::Button2Click);
    connect(j4, &QPushButton::clicked, this, Guarded([this] { j4Click(); }));
}

// Builds the two groups of period amounts. The edits all come from one local factory, which binds
// them to a column, gives them the common key handler and records them in EditariPerioada; the
// order of creation is therefore the tab order.
void TfDeclUnica::CreeazaPerioada(QWidget* parinte)
{
    auto* v = new QVBoxLayout(parinte);
    v->setContentsMargins(0, 0, 0, 0);
    const auto edit = [this](QWidget* p, TDataSource* sursa, const char* coloana, int latime = kLatimeSuma) {
        auto* e = new TDBEdit(p, this, QStringLiteral("DBEdit_") + QString::fromLatin1(coloana));
        e->SetDataSource(sursa);
        e->SetDataField(QString::fromLatin1(coloana));
        e->setAlignment(Qt::AlignRight);
        e->setFixedSize(latime, 22);
        e->OnKeyDown = [this](int& key, int shift) { DBEdit17KeyDown(key, shift); };
        EditariPerioada << e;
        return e;
    };

    Somaj = new QGroupBox(QStringLiteral("Somaj"), parinte);
    Somaj->setObjectName(QStringLiteral("Somaj"));
    auto* vs = new QVBoxLayout(Somaj);
    vs->setContentsMargins(6, 2, 6, 4);
    vs->setSpacing(2);
    // A row is a caption followed by two columns of sCap2, the recovered amount and the one to be
    // returned, placed in grid columns 1 and 2.
    const auto subCaseta = [&](const char* titlu,
                               std::initializer_list<std::tuple<const char*, const char*, const char*>> randuri) {
        auto* g = new QGroupBox(QString::fromLatin1(titlu), Somaj);
        auto* grila = new QGridLayout(g);
        grila->setContentsMargins(8, 2, 8, 4);
        grila->setVerticalSpacing(1);
        grila->addWidget(Antet(QStringLiteral("recuperate din CAD"), g, 2 * kLatimeSuma), 0, 1);
        grila->addWidget(Antet(QStringLiteral("de restituit"), g, 2 * kLatimeSuma), 0, 2);
        // Row 0 holds the headings, so the amounts start at 1.
        int r = 1;
        for (const auto& [text, rec, res] : randuri) {
            grila->addWidget(new QLabel(QString::fromLatin1(text), g), r, 0);
            grila->addWidget(edit(g, extra_dm->sCap2, rec), r, 1, Qt::AlignHCenter);
            grila->addWidget(edit(g, extra_dm->sCap2, res), r, 2, Qt::AlignHCenter);
            ++r;
        }
        grila->setColumnStretch(0, 1);
        vs->addWidget(g);
    };
    subCaseta(" Subventii si reduceri ", {{"Art. 80", "sub80rec", "sub80res"},
                                          {"Art. 85", "sub85rec", "sub85res"},
                                          {"Art. 58", "sub58rec", "sub58res"},
                                          {"Art. 116", "sub116rec", "sub116res"},
                                          {"Art.. 93, 94", "red9394rec", "red9394res"},
                                          {"Art. 17a", "sub17arec", "sub17ares"},
                                          {"Art. 17b", "sub17brec", "sub17bres"},
                                          {"L.72/2007", "sub172rec", "sub172res"}});
    subCaseta(" Scutire de la plata ",
              {{"Art. 80", "sc80144rec", "sc80144res"}, {"Art. 85", "sc85144rec", "sc85144res"}});
    v->addWidget(Somaj);

    Pensii = new QGroupBox(QStringLiteral("Pensii"), parinte);
    Pensii->setObjectName(QStringLiteral("Pensii"));
    auto* gp = new QGridLayout(Pensii);
    gp->setContentsMargins(8, 2, 8, 4);
    gp->setVerticalSpacing(1);
    // Headings start at column 1 because column 0 belongs to the captions.
    int c = 1;
    for (const char* antet : {"Numar de cazuri", "Numar total de zile", "Suma din  F.A.M.B.P.", "Suma totala"})
        gp->addWidget(Antet(QString::fromLatin1(antet), Pensii, kLatimePensii + 10), 0, c++);
    const std::tuple<const char*, const char*, const char*, const char*, const char*> pensii[] = {
        {"Incap. temp. dat. acc. de munca", "nrcazit", "nrppit", "sumait", "tsumait"},
        {"Trecere temp. in alt loc de munca", "nrcaztt", "nrpptt", "sumatt", "tsumatt"},
        {"Reducerea timpului de munca", "nrcazrt", "nrpprt", "sumart", "tsumart"},
        {"Cursuri de recalificare profesionala", "nrcazcc", "nrppcc", "sumacc", "tsumacc"}};
    int r = 1;
    for (const auto& [text, a, b, s, t] : pensii) {
        // The captions wrap, so the four amounts keep their width.
        auto* eticheta = new QLabel(QString::fromLatin1(text), Pensii);
        eticheta->setWordWrap(true);
        gp->addWidget(eticheta, r, 0);
        int k = 1;
        // The tuple order has to match the headings: cases, days, amount from the fund, total
        // amount. Swapping two names would put an amount under the wrong heading without an error.
        for (const char* coloana : {a, b, s, t})
            gp->addWidget(edit(Pensii, extra_dm->sa12, coloana, kLatimePensii), r, k++, Qt::AlignHCenter);
        ++r;
    }
    // r is 5 here, after the four rows above. The caption spans columns 0 to 2 and the edit sits
    // in column 4, under the total amounts.
    gp->addWidget(new QLabel(QStringLiteral("Impozit total aferet zilierilor"), Pensii), r, 0, 1, 3);
    gp->addWidget(edit(Pensii, extra_dm->sa12, "impozitzilieri", kLatimePensii), r, 4, Qt::AlignHCenter);
    gp->setColumnStretch(0, 1);
    v->addWidget(Pensii);
    v->addStretch(1);

    // Links neighbouring edits pair by pair, starting at 1 because the first edit has no
    // predecessor. The 20 edits of Somaj and the 17 of Pensii make 37 edits and 36 links, and
    // Enter follows this same chain.
    for (int i = 1; i < EditariPerioada.size(); ++i)
        setTabOrder(EditariPerioada[i - 1], EditariPerioada[i]);
}

// Builds the obligation list and, under it, the panel that edits the selected row. Both are bound
// to sd100, so the panel follows the selection without any code; ModEditare decides which of the
// two can be used.
void TfDeclUnica::CreeazaObligatii(QWidget* parinte)
{
    auto* v = new QVBoxLayout(parinte);
    v->setContentsMargins(0, 0, 0, 0);
    Button2 = ButonSetari(parinte, QStringLiteral("Button2"), QStringLiteral("&Initializare"));
    v->addWidget(Button2, 0, Qt::AlignLeft);

    dbg2 = new QuenorGrid(parinte, this, QStringLiteral("dbg2"));
    // The grid selects whole rows and has no edit option set; changes are made in the panel below
    // it.
    dbg2->SetOptions(dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg2->SetDataSource(dm->sd100);
    dbg2->SetColumns(
        {TColumn(QStringLiteral("rand"), QString(), 44), TColumn(QStringLiteral("denumire"), QString(), 441)});
    dbg2->OnKeyDown = [this](int& key, int shift) { dbg2KeyDown(key, shift); };
    v->addWidget(dbg2, 1);

    panel = new QWidget(parinte);
    panel->setObjectName(QStringLiteral("panel"));
    auto* f = new QGridLayout(panel);
    DBCheckBox4 = new TDBCheckBox(panel, this, QStringLiteral("DBCheckBox4"));
    DBCheckBox4->setText(QStringLiteral("Se raporteaza cind e nul?"));
    DBCheckBox4->SetDataSource(dm->sd100);
    DBCheckBox4->SetDataField(QStringLiteral("val_nul"));
    f->addWidget(DBCheckBox4, 0, 0, 1, 4);
    DBEdit37 = new TDBEdit(panel, this, QStringLiteral("DBEdit37"));
    DBEdit37->SetDataSource(dm->sd100);
    DBEdit37->SetDataField(QStringLiteral("suma_datorata"));
    DBEdit37->setAlignment(Qt::AlignRight);
    DBEdit37->OnKeyDown = [this](int& key, int shift) { DBEdit37KeyDown(key, shift); };
    DBEdit38 = new TDBEdit(panel, this, QStringLiteral("DBEdit38"));
    DBEdit38->SetDataSource(dm->sd100);
    DBEdit38->SetDataField(QStringLiteral("suma_deductibila"));
    DBEdit38->setAlignment(Qt::AlignRight);
    DBEdit38->OnKeyDown = [this](int& key, int shift) { DBEdit38KeyDown(key, shift); };
    f->addWidget(new QLabel(QStringLiteral("Suma datorata"), panel), 1, 0);
    f->addWidget(DBEdit37, 1, 1);
    f->addWidget(new QLabel(QStringLiteral("Deductibil"), panel), 1, 2);
    f->addWidget(DBEdit38, 1, 3);
    setTabOrder(DBCheckBox4, DBEdit37);
    setTabOrder(DBEdit37, DBEdit38);
    v->addWidget(panel);
}

// The default folder is filled in on first use and then kept, so later calls return the folder
// last chosen in the dialog.
QString TfDeclUnica::FolderDeclaratie()
{
    if (bffd1->Directory.isEmpty())
        bffd1->Directory = d112::FolderImplicit();
    return bffd1->Directory;
}

// The name is built from the fiscal code and the current month and year. The annex and CD buttons
// therefore look for the file of the month now current, in the folder now chosen, whichever run
// wrote it.
QString TfDeclUnica::CaleDeclaratie(const QString& extensie)
{
    const QString cui = dm->tMonitor->FieldByName(QStringLiteral("cui")).AsString().trimmed();
    return QDir(FolderDeclaratie()).filePath(d112::NumeDeclaratie(cui, dm->LunaCurenta, dm->AnulCurent, extensie));
}

// Called when the dialog is shown and again after a generation, since posting takes both rows out
// of edit. A row already in edit is left in that state.
void TfDeclUnica::EditeazaPerioada()
{
    AsiguraRandPerioada(extra_dm->ta12, "ln", "an", RandA12Lunii);
    AsiguraRandPerioada(extra_dm->tCap2, "ld", "ad", RandCap2Lunii);
}

bool TfDeclUnica::SalveazaPerioada()
{
    // Set to true after both posts, so a refused post leaves it false and the caller stops. The
    // tables are posted one after the other: if the second fails, the first is already saved.
    bool salvat = false;
    TApplication::Guard([&] {
        for (TZTable* t : {extra_dm->ta12, extra_dm->tCap2})
            if (InEditareSet(t))
                t->Post();
        salvat = true;
    });
    return salvat;
}

void TfDeclUnica::FormShow()
{
    TDialogKelbo::FormShow();
    // Comes before the rows are put in edit, so a user without the right never gets a writable
    // control, even for a moment.
    SetDataControlsReadOnly(this, !Permis(Operatie::Declaratii));
    EditeazaPerioada();
    // Burning stays unavailable until a run in this showing yields a valid declaration with its
    // PDF.
    cd->setEnabled(false);
    ModEditare(false);
}

// The second table is asked about after the first agrees; if the user chooses to stay because of
// the first, the question is not repeated for the second.
void TfDeclUnica::FormCloseQuery(bool& canClose)
{
    // What was typed is saved at the close; a row the server refuses asks
    // whether to leave without it or stay with what was typed.
    canClose = SalveazaLaIesire(extra_dm->ta12) && SalveazaLaIesire(extra_dm->tCap2);
}

void TfDeclUnica::FormClose(TCloseAction& action)
{
    // Ends a pending edit of an obligation. The guard keeps a refused save from stopping the base
    // class's close below.
    TApplication::Guard([this] { ModEditare(false); });
    TDialogKelbo::FormClose(action);
}

// Switches between browsing the list and editing one obligation. Leaving edit mode settles the row
// before the widgets change, so if the save throws, the switches below are not reached and the
// panel keeps its state.
void TfDeclUnica::ModEditare(bool editare)
{
    editare_ = editare;
    if (!editare) {
        // The row edited is saved when it changed, left as it was otherwise.
        TZTable* t = dm->td100;
        if (t->Active()) {
            t->CheckBrowseMode();
            t->Refresh();
        }
    }
    Panel2->setEnabled(!editare);
    JvXPButton1->setEnabled(!editare);
    // The rebuild would drop the row being edited.
    Button2->setEnabled(!editare);
    panel->setEnabled(editare);
    // Disabled during the edit so the selection cannot move to another row, which would take the
    // bound panel with it.
    dbg2->setEnabled(!editare);
    // Focus is given after the enabling above, because Qt does not give focus to a disabled
    // widget.
    if (editare)
        DBCheckBox4->setFocus();
    else
        dbg2->setFocus();
}

void TfDeclUnica::dbg2KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Zero marks the key as used up, so it gets no further handling.
        key = 0;
        TZTable* t = dm->td100;
        // An empty list or a missing right ends here, before the table enters edit. The right is
        // checked last, so an empty list raises no question about it.
        if (!t->Active() || t->IsEmpty() || !VerificaDrept(Operatie::Declaratii))
            return;
        TApplication::Guard([&] {
            // Edit comes first: if it throws, the mode is not switched and the grid stays usable.
            t->Edit();
            ModEditare(true);
        });
    }
}

// Serves the period edits of both groups, not a single one. Enter moves along the tab chain and
// Escape takes the same way out as the exit button, so the close query still saves what was typed.
void TfDeclUnica::DBEdit17KeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        focusNextPrevChild(true);
    } else if (key == Qt::Key_Escape) {
        key = 0;
        j4Click();
    }
}

// Enter moves on without posting, since the deductible amount belongs to the same row. Escape
// returns to the list through ModEditare, which saves the row if it was changed.
void TfDeclUnica::DBEdit37KeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        DBEdit38->setFocus();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        TApplication::Guard([this] { ModEditare(false); });
    }
}

void TfDeclUnica::DBEdit38KeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        TApplication::Guard([this] {
            TZTable* t = dm->td100;
            // The post comes before the mode switch: a refused row throws here, ModEditare is
            // skipped and the clerk stays in the panel with the values typed.
            if (InEditareSet(t))
                t->Post();
            ModEditare(false);
        });
    } else if (key == Qt::Key_Escape) {
        key = 0;
        TApplication::Guard([this] { ModEditare(false); });
    }
}

void TfDeclUnica::JvXPButton1KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    }
}

void TfDeclUnica::j4Click() { Close(); }

// Runs in a fixed order: save the period rows, make sure obligations exist, choose the folder,
// generate with the dialog disabled, re-read what the run wrote, then report warnings and the
// validation result. A refusal or cancel before the run ends the method without generating.
void TfDeclUnica::JvXPButton1Click()
{
    // Progress reporting pumps messages during a run, so a second click could arrive before the
    // first has finished; it is turned away here.
    if (d112::RulareInCurs() || !VerificaDrept(Operatie::Declaratii))
        return;
    // The generator reads the saved rows; they go back into edit whatever
    // the run comes to.
    if (!SalveazaPerioada())
        return;
    struct InapoiInEditare {
        TfDeclUnica* f;
        ~InapoiInEditare()
        {
            // The error is handled inside the destructor because an exception leaving it, above
            // all during another one, would end the program.
            TApplication::Guard([this] { f->EditeazaPerioada(); });
        }
    } inapoi{this};

    // The obligations are listed from the rows "Initializare" makes: a
    // company without them is offered the rebuild first.
    if (!AreObligatii()) {
        // Cancel stops the generation. OK rebuilds without the double confirmation of the button,
        // as the table is empty and no amounts can be lost.
        if (MessageBox(QStringLiteral("Lista obligatiilor de plata este goala; declaratia se genereaza dupa ea. "
                                      "O initializati acum (Initializare)?"),
                       QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
            return;
        InitializeazaObligatii();
    }
    const QString implicit = d112::FolderImplicit();
    // The default folder may not exist yet, so it is created before the dialog opens on it. A
    // folder the user picked is not created here.
    if (FolderDeclaratie() == implicit)
        QDir().mkpath(implicit);
    if (!bffd1->Execute(this))
        return;

    d112::OptiuniRulare optiuni;
    optiuni.rectificativa = cb->isChecked();
    // Read after the folder dialog has returned, so it holds the choice just confirmed.
    optiuni.folder = bffd1->Directory;
    d112::RezultatRulare rez;
    {
        // Declared before the object that re-enables the dialog and so destroyed after it: the
        // dialog answers again first, then the wait window goes.
        AsteptatiPeDurata asteptati;
        // Nothing of the screen answers while the run reads; the clerk sees
        // how far it went.
        setEnabled(false);
        // Its destructor also runs when the generator throws, which would otherwise leave the
        // dialog disabled for good.
        struct Reactiveaza {
            QWidget* w;
            ~Reactiveaza() { w->setEnabled(true); }
        } reactiveaza{this};
        QElapsedTimer ceas;
        ceas.start();
        // Updates are spaced at least 150 ms apart, so a run of many small steps does not spend
        // its time repainting. A call at 100 ms is dropped, one at 160 ms is shown and restarts
        // the clock, and the next one shown comes at 310 ms or later.
        const auto progres = [&ceas](int facut, int total) {
            if (ceas.elapsed() < 150 || !fAsteptati)
                return;
            ceas.restart();
            fAsteptati->Label2->setText(QStringLiteral("Se proceseaza datele ... %1 / %2").arg(facut).arg(total));
            // The run holds the event loop, so without this call the new text would not be painted
            // until the end.
            TApplication::ProcessMessages();
        };
        rez = d112::RuleazaD112(optiuni, progres, [](const QString& m) { ShowMessage(m); });
        if (fAsteptati)
            fAsteptati->Label2->setText(QStringLiteral("Se proceseaza datele ..."));
    }
    // The amounts and the work points' tax the run wrote.
    dm->td100->Refresh();
    // The refresh comes before the test of rulat, so the screen shows the stored values after a
    // run that stopped early too.
    if (dm->tPuncteLucru->Active())
        dm->tPuncteLucru->Refresh();
    if (!rez.rulat)
        return;
    // Warnings do not end the method; the validation result is still handled after them.
    if (!rez.avertismente.isEmpty())
        ShowMessage(QStringLiteral("Declaratia a fost generata, dar:\n") + rez.avertismente.join(u'\n'));
    const d112::RezultatValidare& v = rez.validare;
    // Validation errors are listed in their own dialog, cleared first so that those of an earlier
    // run do not remain.
    if (v.stare == d112::RezultatValidare::Erori) {
        if (fErori) {
            fErori->erori->clear();
            fErori->erori->addItems(v.erori);
            fErori->ShowModal();
        }
        return;
    }
    // Both conditions are needed: a valid result without a PDF falls through to the message below,
    // as do the remaining states.
    if (v.stare == d112::RezultatValidare::Valid && v.pdf) {
        cd->setEnabled(true);
        return;
    }
    ShowMessage(v.mesaj);
}

void TfDeclUnica::Button2Click()
{
    if (!VerificaDrept(Operatie::Declaratii))
        return;
    const QString atentie = QStringLiteral("ATENTIE!");
    const QString intrebare = QStringLiteral("Initializarea sterge toate obligatiile declaratiei, cu sumele lor, si le "
                                             "reface dupa lista lunii curente. Continuati?");
    // The second question is asked only if the first was answered with OK, because && stops at the
    // first refusal. The rebuild needs both.
    const bool sigur = MessageBox(intrebare, atentie, MB_OKCANCEL) == IDOK
                       && MessageBox(QStringLiteral("SIGUR ?"), atentie, MB_OKCANCEL) == IDOK;
    if (!sigur)
        return;
    InitializeazaObligatii();
}

// The query returns one row with a boolean, which libpq hands over as text: t for a table with
// rows, f for an empty one. The test has no month condition, so a row of whatever period counts.
bool TfDeclUnica::AreObligatii() const
{
    const TPgResult r = dm->db->ExecuteParams(QStringLiteral("select exists (select 1 from %1d100)").arg(dm->PrefixSchema), {});
    return PQntuples(r.get()) > 0 && PQgetvalue(r.get(), 0, 0)[0] == 't';
}

// Closes the list, rebuilds its table over the connection and opens it again. If the rebuild
// throws, the error still reaches the caller after the reopening, so a generation that asked for
// the rebuild does not go on.
void TfDeclUnica::InitializeazaObligatii()
{
    TZTable* t = dm->td100;
    t->Close();
    // The list is shown again whatever the rebuild came to: the new rows,
    // or the old ones when it failed.
    struct Redeschide {
        TZTable* t;
        ~Redeschide()
        {
            // Guarded because this can run while a failed rebuild is unwinding, when a second
            // exception would end the program.
            TApplication::Guard([this] { t->Open(); });
        }
    } redeschide{t};
    d112::InitializeazaD100(*dm->db, dm->PrefixSchema, dm->LunaCurenta, dm->AnulCurent);
}

void TfDeclUnica::cdClick()
{
    // The path is built once and then split, as the burning routine takes the folder and the file
    // name separately.
    const QString pdf = CaleDeclaratie(QStringLiteral("pdf"));
    d112::RezultatCD r;
    {
        // The inner block closes the wait window before the result is shown.
        AsteptatiPeDurata asteptati;
        r = d112::InscriptioneazaCD(d112::SetariInscriptionare(), QFileInfo(pdf).absolutePath(),
                                    QFileInfo(pdf).fileName());
    }
    ShowMessage(r.mesaj);
}

void TfDeclUnica::JvXPButton2Click()
{
    if (!qPagina1 || !qPagina2 || !qPagina3)
        return;
    const QString cale = CaleDeclaratie(QStringLiteral("xml"));
    if (!QFile::exists(cale)) {
        ShowMessage(QString::fromLatin1(kGenerati));
        return;
    }
    // The pages live on between listings, so they are reset before they are filled; in the reverse
    // order the new values would be wiped.
    qPagina1->Reseteaza();
    qPagina2->Reseteaza();
    const d112::ValoriAnexa11 v = d112::CitesteAnexa11(cale);
    qPagina1->Completeaza(v.pagina1);
    qPagina2->Completeaza(v.pagina2);
    qPagina3->lF1->Enabled = v.areF1;
    // A label without an amount gets a single space, so f1Suma is used only when the file supplied
    // it.
    qPagina3->lF1->Caption = v.areF1Suma ? v.f1Suma : QStringLiteral(" ");
    // The two flags are separate: with areF1 true and areF1Suma false, the label is enabled but
    // blank and the band stays off.
    qPagina3->QRBand2->Enabled = v.areF1Suma;

    // The tax the last generation wrote, of the secondary seats only.
    TZTable* puncte = dm->tPuncteLucru;
    if (!puncte->Active())
        puncte->Open();
    puncte->Refresh();
    // A named local, so the filter holds through the three previews and is lifted when the method
    // ends. An unnamed temporary would lift it at once and page 3 would list the main seat too.
    DoarSediiSecundare secundare(dm->tMonitor->FieldByName(QStringLiteral("cui")).AsString().trimmed());
    Previzualizeaza(qPagina1);
    Previzualizeaza(qPagina2);
    Previzualizeaza(qPagina3);
}

void TfDeclUnica::JvXPButton3Click()
{
    const QString cale = CaleDeclaratie(QStringLiteral("xml"));
    if (!QFile::exists(cale)) {
        ShowMessage(QString::fromLatin1(kGenerati));
        return;
    }
    // The four tables are closed before the load replaces their contents, so none of them goes on
    // showing rows of the previous declaration.
    for (TZTable* t : TabeleAnexa12Deschise::Tabele())
        t->Close();
    {
        // The wait window covers the load alone and has gone before the menu opens.
        AsteptatiPeDurata asteptati;
        d112::IncarcaAnexa12(*dm->db, dm->PrefixSchema, cale);
    }
    // Created after the load, so the tables open on the new rows. ShowModal returns when the menu
    // closes, which keeps them open for the listings and closes them afterwards.
    TabeleAnexa12Deschise deschise;
    if (fAnexa12)
        fAnexa12->ShowModal();
}
