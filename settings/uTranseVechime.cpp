/*
 * Edits the seniority bands in a catalogue window and, in a panel under them, the seniority and
 * stability bonuses of the current month. Two data sets are at work: the bands, run through
 * TfEditorCatalog, and the month's row of dm->tParametrii, which DeschidereProprie finds or
 * appends and holds in edit state unless the user may only look. FormCloseQuery has that row saved
 * before the window goes, and InchidereProprie then drops what is still pending and rereads the
 * shared table.
 */
#include "settings/uTranseVechime.h"

#include "components/TasteFerestre.h"
#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "shell/Functii.h"
#include "shell/udm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfTranseVechime* fTranseVechime = nullptr;

namespace settings::transe_vechime {

// Evaluated for the base constructor, before this window has controls of its own; dm must already
// exist, since the table and its source are taken from it.
DeclaratieCatalog declaratie()
{
    DeclaratieCatalog d;
    d.nume = QStringLiteral("fTranseVechime");
    d.caption = QStringLiteral("Actualizare transe vechime");
    d.tabel = dm->tVechime;
    d.sursa = dm->sVechime;
    d.coloanaNume = QStringLiteral("dela");
    d.marime = QSize(520, 480);
    // The bands and the month's bonuses are the payroll's; whoever else
    // opens the window only looks.
    d.drept = Operatie::CalculSalarii;
    return d;
}

TZTable* parametri() { return dm->tParametrii; }

// The current month's parameters row, appended with its month and year when
// missing, in edit state.
void editeazaLuna()
{
    TZTable* p = parametri();
    if (!p->Active())
        p->Open();
    if (!p->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent})) {
        p->Append();
        p->FieldByName(QStringLiteral("luna")).SetAsInteger(dm->LunaCurenta);
        p->FieldByName(QStringLiteral("anul")).SetAsInteger(dm->AnulCurent);
        // Append has already put the row in insert state, which accepts values as edit state does,
        // so Edit is left to rows that were found. Nothing is posted here.
        return;
    }
    p->Edit();
}

}  // namespace settings::transe_vechime

using namespace settings;

TfTranseVechime::TfTranseVechime(TComponent* owner)
    : TfEditorCatalog(owner, transe_vechime::declaratie()), instanta_(fTranseVechime, this)
{
    dbg->SetColumns({TColumn{QStringLiteral("dela"), QStringLiteral("De la"), 90},
                     TColumn{QStringLiteral("panala"), QStringLiteral("Pana la"), 90},
                     TColumn{QStringLiteral("procvech"), QStringLiteral("procent vechime"), 120},
                     TColumn{QStringLiteral("zileco"), QStringLiteral("zile odihna"), 110}});
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("De la"), QStringLiteral("dela"), false);
    panala = Edit(QStringLiteral("panala"), QStringLiteral("pana la"), QStringLiteral("panala"), false);
    procvech = Edit(QStringLiteral("procvech"), QStringLiteral("procent vechime"), QStringLiteral("procvech"), false);
    zileco = Edit(QStringLiteral("zileco"), QStringLiteral("zile concediu odihna"), QStringLiteral("zileco"), false);
    zileco->OnKeyDown = [this](int& key, int shift) { zilecoKeyDown(key, shift); };

    panelSporuri = new QWidget(this);
    panelSporuri->setObjectName(QStringLiteral("panelSporuri"));
    auto* g = new QGridLayout(panelSporuri);
    // Builds one row of the panel: the list shows the bonus types by denumire, and the id of the
    // chosen one goes into the given column of the month's row.
    auto lista = [this, g](const char* nume, const char* eticheta, const char* coloana, int rand) {
        auto* e = new QLabel(QString::fromLatin1(eticheta), panelSporuri);
        g->addWidget(e, rand, 0);
        auto* l = new TDBLookupComboBox(panelSporuri, this, QString::fromLatin1(nume));
        l->SetListSource(dm->sSporuri);
        l->SetKeyField(QStringLiteral("id"));
        l->SetListField(QStringLiteral("denumire"));
        l->SetDataSource(dm->sParametrii);
        l->SetDataField(QString::fromLatin1(coloana));
        g->addWidget(l, rand, 1);
        return std::pair{e, l};
    };
    sporVechime = lista("sporVechime", "Spor pentru vechime:", "idsporvechime", 0).second;
    // The label is kept here, unlike for the seniority list, because DeschidereProprie hides the
    // whole stability row and not just its list.
    auto [eticheta, stabilitate] = lista("sporStabilitate", "Spor pentru stabilitate:", "idsporfidelitate", 1);
    etichetaStabilitate = eticheta;
    sporStabilitate = stabilitate;
    faraStabilitate = ButonSetari(panelSporuri, QStringLiteral("faraStabilitate"), QStringLiteral("..."));
    g->addWidget(faraStabilitate, 1, 2);
    Close1 = ButonSetari(panelSporuri, QStringLiteral("Close1"), QStringLiteral("&Inchide"));
    WayOut(Close1);
    g->addWidget(Close1, 2, 1);
    // The cast is not checked at run time: TfEditorCatalog has to keep a QVBoxLayout as the
    // window's top layout.
    static_cast<QVBoxLayout*>(layout())->addWidget(panelSporuri);
    connect(faraStabilitate, &QPushButton::clicked, this, Guarded([this] { faraStabilitateClick(); }));
    connect(Close1, &QPushButton::clicked, this, Guarded([this] { Close1Click(); }));
    FormCreate();
}

// Disabling the panel leaves the lists' own enabled flags alone, so once DupaActiuneProprie
// enables it again, a list that DeschidereProprie disabled for a read-only user stays disabled.
void TfTranseVechime::InainteActiuneProprie() { panelSporuri->setEnabled(false); }

void TfTranseVechime::DupaActiuneProprie() { panelSporuri->setEnabled(true); }

void TfTranseVechime::DeschidereProprie()
{
    Tabel()->SetSortedFields(QStringLiteral("dela"));
    TZTable* p = transe_vechime::parametri();
    // A read-only user gets the month's row by position only: it is neither appended nor put in
    // edit state.
    if (DoarCitire()) {
        if (!p->Active())
            p->Open();
        p->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent});
    } else {
        transe_vechime::editeazaLuna();
    }
    const int tip = p->FieldByName(QStringLiteral("tipsalarizare")).AsInteger();
    // The stability row shows for tipsalarizare 1 and 3 only; with 2, for instance, the label, the
    // list and the "..." button are all hidden.
    const bool stabilitate = tip == 1 || tip == 3;
    for (QWidget* w : std::initializer_list<QWidget*>{etichetaStabilitate, sporStabilitate, faraStabilitate})
        w->setVisible(stabilitate);
    // The bonus lists stay, disabled, for whoever only looks; the close
    // button with them.
    for (QWidget* w : std::initializer_list<QWidget*>{sporVechime, sporStabilitate, faraStabilitate})
        w->setEnabled(!DoarCitire());
    panelSporuri->setEnabled(true);
    panel->setEnabled(false);
}

// Keys other than Enter go to the base handler. Enter on a new band compares the typed limits with
// m from dm->qmax before moving on.
void TfTranseVechime::zilecoKeyDown(int& key, int shift)
{
    if (!EsteEnter(key)) {
        DBEdit1KeyDown(key, shift);
        return;
    }
    // Cleared before the check, so Enter counts as handled on the warning path too.
    key = 0;
    TZTable* t = Tabel();
    if (t->State() == dsInsert) {
        TZQuery* q = dm->qmax;
        q->Close();
        q->Open();
        const TField& m = q->FieldByName(QStringLiteral("m"));
        // A query can return a row whose m is null, so an empty result and a null value both mean
        // there is nothing to compare with.
        const bool areTranse = !q->IsEmpty() && !m.IsNull();
        const int maxim = areTranse ? m.AsInteger() : 0;
        // The query is closed only after m has been copied into maxim, because m is a reference to
        // one of its fields.
        q->Close();
        if (areTranse) {
            // With m = 10, typing 5 to 15 warns because 5 < 10, and 12 to 11 warns because 11 <
            // 12, while 10 to 15 passes: a band may start exactly at m.
            const int d = TextLaInt(DBEdit1->text().trimmed());
            const int p = TextLaInt(panala->text().trimmed());
            // Warned only: the save is not blocked.
            if (d < maxim || p < d || d < 0) {
                ShowMessage(QStringLiteral("Atentie la intervale"));
                DBEdit1->setFocus();
                return;
            }
        }
    }
    Urmatorul();
}

void TfTranseVechime::faraStabilitateClick()
{
    TZTable* p = transe_vechime::parametri();
    if (DoarCitire())
        return;
    // A row already in edit or insert state is used as it is; only a browsed one needs Edit before
    // a field can be set. The column then gets 0, not null.
    if (p->State() == dsBrowse)
        p->Edit();
    p->FieldByName(QStringLiteral("idsporfidelitate")).SetAsInteger(0);
}

void TfTranseVechime::Close1Click()
{
    TZTable* p = transe_vechime::parametri();
    // Moves what the lists still hold into the record, so that the null test below sees the latest
    // choice.
    if (p->State() == dsEdit || p->State() == dsInsert)
        p->UpdateRecord();
    // The seniority bonus is demanded only from a user who can set it, and only when there are
    // bands for it to apply to.
    if (!DoarCitire() && p->FieldByName(QStringLiteral("idsporvechime")).IsNull() && !Tabel()->IsEmpty()) {
        ShowMessage(QStringLiteral("Trebuie sa selectati sporul de vechime!!!"));
        sporVechime->setFocus();
        return;
    }
    Close();
}

// The month's row is saved before the window goes; a save the server
// refuses asks whether to leave without it.
void TfTranseVechime::FormCloseQuery(bool& canClose)
{
    TfEditorCatalog::FormCloseQuery(canClose);
    // The base class answers first: if it refuses the closing, && skips the save and the month's
    // row stays as it is.
    canClose = canClose && SalveazaLaIesire(transe_vechime::parametri());
}

void TfTranseVechime::InchidereProprie()
{
    TZTable* p = transe_vechime::parametri();
    // The saving has had its turn in FormCloseQuery, so a change still pending is discarded here.
    p->Cancel();
    p->Close();
    p->Open();
    // Reopening loses the position, and dm->tParametrii is shared, so it is put back on the
    // current month.
    p->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent});
}
