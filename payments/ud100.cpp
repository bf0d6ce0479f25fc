/*
 * Runs the window where a month's declarations 100 and 102 are filled in, saved as text or printed
 * through an outside program, and where payment orders and deposit slips are generated, edited and
 * printed. Both grids share one set of amount fields: ArataTab binds them to the current tab's
 * table, Tabel returns that table, and ModEditare switches between browsing and editing. The
 * tables belong to the data module dm and outlast the window, so FormShow opens and filters them
 * and FormClose posts and unfilters. Saving and printing first post open edits, then build every
 * line before writing.
 */
#include "payments/ud100.h"

#include "components/uQuenorGrid.h"
#include "components/uQuenorPreview.h"
#include "payments/Comune.h"
#include "payments/uOpeuri.h"
#include "platform/core/Application.h"
#include "platform/core/TextCodec.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/sys/Process.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FolderDialog.h"
#include "shell/DenumireFirma.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/Functii.h"
#include "rules/FisiereIesire.h"
#include "shell/Setari.h"
#include "shell/TiparirePlati.h"
#include "rules/ValoriFisiere.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QCheckBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace payments;

namespace {

QString Fd(const char* s) { return QString::fromLatin1(s); }

// Reads from whatever record tMonitor stands on, so the company must already be selected there
// before any caller runs.
QString campFirmaD100(const char* c) { return dm->tMonitor->FieldByName(Fd(c)).AsString(); }

const QColor kArgintiu(192, 192, 192);

// Enabling and colour change together here, so a field that cannot be typed in also looks grey;
// ArataTab and RandMinim both go through this.
void CuloareEdit(TDBEdit* e, bool activ)
{
    e->setEnabled(activ);
    e->SetColor(activ ? QColor(Qt::white) : kArgintiu);
}

// True only when the whole trimmed text is an integer: " 12 " gives 12, while "12a" and an empty
// text give false. On failure n is overwritten with 0, so callers must test the result before
// using it.
bool IntregTastat(const QString& text, int& n)
{
    bool ok = false;
    n = text.trimmed().toInt(&ok);
    return ok;
}

}  // namespace

namespace payments {

// Collects the company's data for the printed payment documents by copying the fields of the
// current tMonitor record. The result is a plain snapshot, so a later move of that record does not
// alter a document already being prepared.
FirmaPredare FirmaCurenta()
{
    FirmaPredare f;
    f.numefirma = campFirmaD100("numefirma");
    f.denumireCompleta = DenumireFirmaCompleta();
    f.cui = campFirmaD100("cui");
    f.localitate = campFirmaD100("localitate");
    f.strada = campFirmaD100("strada");
    f.nr = campFirmaD100("nr");
    f.bloc = campFirmaD100("bloc");
    f.scara = campFirmaD100("scara");
    f.apartament = campFirmaD100("apartament");
    f.judet = campFirmaD100("judet");
    f.sector = dm->tMonitor->FieldByName(Fd("sector")).AsInteger();
    f.b1 = campFirmaD100("b1");
    f.f1 = campFirmaD100("f1");
    f.c1 = campFirmaD100("c1");
    f.lichidareInLuna = dm->tMonitor->FieldByName(Fd("lichidareainluna")).AsBoolean();
    return f;
}

// Builds the heading of a printed declaration from three sources: the company record, the month's
// parameters row and the person marked to sign declarations.
AntetDeclaratie AntetFirma()
{
    AntetDeclaratie a;
    a.denumireCompleta = DenumireFirmaCompleta();
    // The field is read only if LaParametriiLunii finds the month's row; the short circuit keeps a
    // month without parameters from reading another row, and the flag is then false.
    a.neplatitorTva = LaParametriiLunii() && dm->tParametrii->FieldByName(Fd("neplatitor_tva")).AsBoolean();
    a.sector = dm->tMonitor->FieldByName(Fd("sector")).AsInteger();
    a.judet = campFirmaD100("judet");
    a.localitate = campFirmaD100("localitate");
    a.strada = campFirmaD100("strada");
    a.nr = campFirmaD100("nr");
    a.bloc = campFirmaD100("bloc");
    a.scara = campFirmaD100("scara");
    a.apartament = campFirmaD100("apartament");
    a.codpostal = campFirmaD100("codpostal");
    a.telefon = campFirmaD100("telefon");
    a.email = campFirmaD100("email");
    a.b1 = campFirmaD100("b1");
    a.c1 = campFirmaD100("c1");
    // The signing person of the declarations.
    const TPgResult r = dm->db->Execute(CuSchema(QStringLiteral(
        "select p.nume, p.prenume, p.functia from :s.responsabili r join :s.personal p on p.id = r.idpers "
        "where r.declaratie = 1 order by r.id limit 1")));
    // The query returns at most one row: with several people marked, the lowest r.id wins, and the
    // inner join drops anyone lacking a personnel record. With no row, cuSemnatar is not set here
    // and the name stays blank.
    if (PQntuples(r.get()) == 1) {
        a.cuSemnatar = true;
        a.semnatar = NumeScris(QString::fromUtf8(PQgetvalue(r.get(), 0, 0)), QString::fromUtf8(PQgetvalue(r.get(), 0, 1)));
        a.functie = QString::fromUtf8(PQgetvalue(r.get(), 0, 2));
    }
    return a;
}

}  // namespace payments

// Builds the whole window in code and wires keys and buttons. No month's data is loaded here:
// FormShow fills the controls, and ArataTab gives the amount fields their data source. Handlers
// that run during construction would find controls not yet created, so the order of the steps
// matters.
Tfd100::Tfd100(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fd100")), instanta_(fd100, this)
{
    SetCaption(QStringLiteral("Declaratia la bugetul consolidat"));
    // The rows typed are saved as the window closes.
    SavesTypingOnClose = true;
    resize(1200, 720);
    auto* l = new QVBoxLayout(this);
    auto buton = [this](QWidget* parinte, const char* nume, const char* text, std::function<void()> h) {
        auto* b = new QPushButton(QString::fromLatin1(text), parinte);
        b->setObjectName(QString::fromLatin1(nume));
        // In a Qt dialog an auto-default button is pressed by Enter, which this window uses to
        // move between fields and to open rows.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, Guarded(h));
        return b;
    };
    pc1 = new QTabWidget(this);
    // Makes one declaration page; the references let the same code fill the members of either tab.
    // It is called only inside the constructor, so capturing locals by reference is sound here.
    auto tab = [&](QWidget*& pagina, QuenorGrid*& grila, QPushButton*& init, const char* numeGrila, const char* numeButon,
                   const char* subtitlu, TDataSource* sursa, FelDeclaratie fel) {
        pagina = new QWidget(pc1);
        auto* v = new QVBoxLayout(pagina);
        auto* titlu = new QLabel(QStringLiteral("DECLARATIE"), pagina);
        titlu->setAlignment(Qt::AlignCenter);
        QFont fnt = titlu->font();
        fnt.setBold(true);
        titlu->setFont(fnt);
        auto* sub = new QLabel(QString::fromLatin1(subtitlu), pagina);
        sub->setAlignment(Qt::AlignCenter);
        v->addWidget(titlu);
        v->addWidget(sub);
        grila = new QuenorGrid(pagina, this, QString::fromLatin1(numeGrila));
        grila->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
        grila->SetDataSource(sursa);
        grila->SetColumns({TColumn(QStringLiteral("rand"), QStringLiteral("rand"), 46),
                           TColumn(QStringLiteral("denumire"), QStringLiteral("denumire"), 707)});
        v->addWidget(grila, 1);
        // fel is captured by value because the click comes long after this helper and its
        // parameters are gone.
        init = buton(pagina, numeButon, "&Initializare", [this, fel] { Initializeaza(fel); });
        v->addWidget(init, 0, Qt::AlignLeft);
        // Enter puts the current row in edit state first and only then opens the fields, since the
        // amount controls write into that row. Setting key to 0 marks it as handled, so it is not
        // processed further.
        grila->OnKeyDown = [this](int& key, int) {
            if (key == Qt::Key_Escape) {
                key = 0;
                Close();
            } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                key = 0;
                TApplication::Guard([this] {
                    // With no rows there is nothing to edit, and Edit on an empty table would
                    // start a new row instead.
                    if (Tabel()->IsEmpty())
                        return;
                    Tabel()->Edit();
                    ModEditare(true);
                });
            }
        };
    };
    tab(TabSheet1, dbg, Button2, "dbg", "Button2", "privind obligatiile de plata la bugetul de stat", dm->sd100,
        DeclaratieD100);
    tab(TabSheet2, dbg2, Button1, "dbg2", "Button1",
        "privind obligatiile de plata la bugetul asigurarilor sociale si fondurilor speciale", dm->sd102, DeclaratieD102);
    pc1->addTab(TabSheet1, QStringLiteral("Declaratia 100"));
    pc1->addTab(TabSheet2, QStringLiteral("Declaratia 102"));
    // Connected after both addTab calls: adding the first tab to a QTabWidget already emits
    // currentChanged, and ArataTab would then use amount fields that are created further down.
    connect(pc1, &QTabWidget::currentChanged, this, Guarded([this](int t) { ArataTab(t); }));

    auto* mijloc = new QHBoxLayout;
    l->addLayout(mijloc, 1);
    mijloc->addWidget(pc1, 1);

    auto* dreapta = new QVBoxLayout;
    mijloc->addLayout(dreapta);
    panel = new QGroupBox(this);
    auto* f = new QFormLayout(panel);
    // The field name is fixed here but the data source is not: both declarations use the same
    // column names, so ArataTab can later switch one set of edits between the two tables. The
    // optional lbl returns the label when its text must change with the tab, as for DBEdit2.
    auto edit = [this, f](const char* nume, const char* camp, const QString& eticheta, QLabel** lbl = nullptr) {
        auto* e = new TDBEdit(panel, this, QString::fromLatin1(nume));
        e->SetDataField(QString::fromLatin1(camp));
        e->setMaximumWidth(130);
        auto* et = new QLabel(eticheta, panel);
        if (lbl)
            *lbl = et;
        f->addRow(et, e);
        return e;
    };
    DBEdit1 = edit("DBEdit1", "suma_datorata", QStringLiteral("Suma datorata"));
    DBEdit2 = edit("DBEdit2", "suma_deductibila", QStringLiteral("Impozit minim"), &Label2);
    DBEdit3 = edit("DBEdit3", "suma_plata", QStringLiteral("Suma de plata"));
    DBEdit16 = edit("DBEdit16", "suma_recuperat", QStringLiteral("Suma de recuperat"));
    DBCheckBox4 = new TDBCheckBox(panel, this, QStringLiteral("DBCheckBox4"));
    DBCheckBox4->setText(QStringLiteral("Se raporteaza "));
    DBCheckBox4->SetDataField(QStringLiteral("val_nul"));
    f->addRow(DBCheckBox4, new QLabel(QStringLiteral("cand are valori nule"), panel));
    dreapta->addWidget(panel);
    // Enter stores the amount in the row and goes to the next control. Escape stores it too and
    // then ends the editing, which posts the row, so leaving an amount by Escape keeps what was
    // typed; the check box below is where Escape abandons the row.
    for (TDBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit16})
        LegaTaste(e, [this, e](int& key, int) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                key = 0;
                e->UpdateRecord();
                focusNextChild();
            } else if (key == Qt::Key_Escape) {
                key = 0;
                e->UpdateRecord();
                TApplication::Guard([this] { ModEditare(false); });
            }
        });
    DBEdit2->OnExit = [this] { TApplication::Guard([this] { LasaMinim(); }); };
    // The check box ends the chain of fields: Enter posts the row, Escape cancels it. Both happen
    // before ModEditare(false), which posts a row still in edit state; without the earlier Cancel,
    // Escape would save the changes.
    LegaTaste(DBCheckBox4, [this](int& key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            TApplication::Guard([this] {
                if (Tabel()->State() == dsEdit || Tabel()->State() == dsInsert)
                    Tabel()->Post();
                ModEditare(false);
            });
        } else if (key == Qt::Key_Escape) {
            key = 0;
            TApplication::Guard([this] {
                Tabel()->Cancel();
                ModEditare(false);
            });
        }
    });

    auto* dim = new QGroupBox(this);
    auto* fd = new QFormLayout(dim);
    ve1 = new QLineEdit(dim);
    ve1->setObjectName(QStringLiteral("ve1"));
    // Up to 12 digits, no sign or separator, which fits easily in the 64-bit value TotalDiminuari
    // returns. An empty text is accepted and counts as 0.
    ve1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,12}")), ve1));
    ve1->setMaximumWidth(130);
    fd->addRow(new QLabel(QStringLiteral("Total varsaminte prin reducerea\ndrepturilor salariale"), dim), ve1);
    dreapta->addWidget(dim);
    JvXPButton1 = buton(this, "JvXPButton1", "&Salvare declaratie 100", [this] { SalvareDeclaratie(1); });
    JvXPButton2 = buton(this, "JvXPButton2", "&Listare declaratie 100", [this] { ListareDeclaratie(1); });
    JvXPButton6 = buton(this, "JvXPButton6", "&Salvare declaratie 102", [this] { SalvareDeclaratie(0); });
    JvXPButton5 = buton(this, "JvXPButton5", "&Listare declaratie 102", [this] { ListareDeclaratie(0); });
    JvXPButton7 = buton(this, "JvXPButton7", "&Listare 100 diminuari", [this] { ListareDeclaratie(2); });
    for (QPushButton* b : {JvXPButton1, JvXPButton2, JvXPButton6, JvXPButton5, JvXPButton7})
        dreapta->addWidget(b);
    dreapta->addStretch(1);
    j4 = buton(this, "j4", "&Inchide", [this] { Close(); });
    WayOut(j4);
    dreapta->addWidget(j4);
    bffd1 = new TBrowseForFolderDialog(this, QStringLiteral("bffd1"));
    bffd1->Title = QStringLiteral("Alegeti folderul declaratiei");

    Panel1 = new QGroupBox(QStringLiteral("Ordine de plata / Foi de varsamant"), this);
    auto* jos = new QHBoxLayout(Panel1);
    auto* lista = new QVBoxLayout;
    lista->addWidget(new QLabel(QStringLiteral("numar/zi/explicatie"), Panel1));
    DBLookupListBox1 = new QuenorGrid(Panel1, this, QStringLiteral("DBLookupListBox1"));
    DBLookupListBox1->SetOptions(dgColLines | dgRowSelect | dgAlwaysShowSelection);
    DBLookupListBox1->SetDataSource(dm->sopeuri);
    DBLookupListBox1->SetColumns({TColumn(QStringLiteral("numar"), QString(), 50), TColumn(QStringLiteral("zi"), QString(), 30),
                                  TColumn(QStringLiteral("explicatie"), QString(), 330)});
    DBLookupListBox1->setMinimumWidth(440);
    lista->addWidget(DBLookupListBox1);
    jos->addLayout(lista, 1);
    auto* campuri = new QFormLayout;
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(Panel1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    for (QLineEdit* e : {Edit1, Edit2})
        e->setMaximumWidth(80);
    campuri->addRow(QStringLiteral("Ultimul OP"), Edit1);
    campuri->addRow(QStringLiteral("Ziua generarii"), Edit2);
    DBLookupComboBox1 = new QComboBox(Panel1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(220);
    campuri->addRow(new QLabel(QStringLiteral("Selectati trezoreria:"), Panel1));
    campuri->addRow(DBLookupComboBox1);
    jos->addLayout(campuri);
    auto* butoane = new QGridLayout;
    generare = buton(Panel1, "generare", "Generare OP/FV", [this] { generareClick(); });
    j7 = buton(Panel1, "j7", "Adaugare OP/FV", [this] { j7Click(); });
    j6 = buton(Panel1, "j6", "Editare OP/FV", [this] { j6Click(); });
    j8 = buton(Panel1, "j8", "Stergere OP/FV", [this] { j8Click(); });
    JvXPButton3 = buton(Panel1, "JvXPButton3", "Listare ordin de plata", [this] { JvXPButton3Click(); });
    JvXPButton4 = buton(Panel1, "JvXPButton4", "Listare foaie de varsamant", [this] { JvXPButton4Click(); });
    JvXPButton9 = buton(Panel1, "JvXPButton9", "Listare borderou OP/FV", [this] { JvXPButton9Click(); });
    exop = new QCheckBox(QStringLiteral("un singur ordin"), Panel1);
    exop->setObjectName(QStringLiteral("exop"));
    exfv = new QCheckBox(QStringLiteral("o singura foaie"), Panel1);
    exfv->setObjectName(QStringLiteral("exfv"));
    butoane->addWidget(generare, 0, 0);
    butoane->addWidget(j7, 1, 0);
    butoane->addWidget(j6, 2, 0);
    butoane->addWidget(j8, 3, 0);
    butoane->addWidget(JvXPButton3, 0, 1);
    butoane->addWidget(exop, 1, 1);
    butoane->addWidget(JvXPButton4, 2, 1);
    butoane->addWidget(exfv, 3, 1);
    butoane->addWidget(JvXPButton9, 4, 0, 1, 2);
    jos->addLayout(butoane);
    l->addWidget(Panel1);

    // Escape is bound on these buttons one by one, so that it closes the window while the focus is
    // on any of them.
    for (QWidget* b : std::initializer_list<QWidget*>{JvXPButton1, JvXPButton2, JvXPButton6, JvXPButton5, JvXPButton7,
                                                      generare, j7, j6, j8, JvXPButton3, JvXPButton4, JvXPButton9, j4})
        LegaTaste(b, [this](int& key, int) {
            if (key == Qt::Key_Escape) {
                key = 0;
                Close();
            }
        });
    LegaTaste(Edit1, [this](int& key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            Edit2->setFocus();
        } else if (key == Qt::Key_Escape) {
            key = 0;
            Close();
        }
    });
    LegaTaste(Edit2, [this](int& key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            generare->setFocus();
        } else if (key == Qt::Key_Escape) {
            key = 0;
            Close();
        }
    });
    // Checks the day as soon as the edit is left, and puts the focus back on a bad value.
    // CitesteNumerele repeats the test before the number is used, since a handler can be reached
    // without this one having corrected it.
    connect(Edit2, &QLineEdit::editingFinished, this, Guarded([this] {
        int zi = 0;
        // deschis_ limits the message to the time between FormShow and FormClose, so a focus
        // change outside that time does not raise it.
        if (deschis_ && !IntregTastat(Edit2->text(), zi)) {
            ShowMessage(QStringLiteral("Indroduceti doar valori intregi!"));
            Edit2->setFocus();
        }
    }));
    DBLookupListBox1->OnKeyDown = [this](int& key, int) {
        // The original key is copied because key is zeroed before the branches below choose the
        // action. Zeroing comes first so that the handled key is already consumed when a handler
        // opens a modal window.
        const int k = key;
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Insert || k == Qt::Key_Delete ||
            k == Qt::Key_Escape)
            key = 0;
        if (k == Qt::Key_Return || k == Qt::Key_Enter)
            TApplication::Guard([this] { j6Click(); });
        else if (k == Qt::Key_Insert)
            TApplication::Guard([this] { j7Click(); });
        else if (k == Qt::Key_Delete)
            TApplication::Guard([this] { j8Click(); });
        else if (k == Qt::Key_Escape)
            Close();
    };
    // The minimum tax is typed only on rows 02, 04 and 06 of D100.
    dm->sd100->OnDataChange = [this](TDataSource&, TField* camp) {
        // A null field stands for a change of the record rather than of one column, so the minimum
        // is re-enabled or greyed as the clerk moves through the rows. The check on deschis_
        // leaves the fields alone while the window is closed but the table is still used.
        if (!camp && deschis_ && pc1->currentIndex() == 0)
            RandMinim();
    };
}

// The handler set in the constructor captures this, while the data source belongs to dm and can
// outlive the window; left in place, the next row change would call into a destroyed object. dm is
// tested because it may already be gone at shutdown.
Tfd100::~Tfd100()
{
    if (dm && dm->sd100)
        dm->sd100->OnDataChange = nullptr;
}

// The current tab alone decides the table, so the tab must not change between Edit and Post;
// ModEditare ensures this by disabling pc1 during editing.
TZTable* Tfd100::Tabel() const { return pc1->currentIndex() == 1 ? dm->td102 : dm->td100; }

// Loads the month into the controls. The order counts: the orders are filtered before UltimulNumar
// scans them, and the combo is filled before the kept treasury is looked up in it.
void Tfd100::FormShow()
{
    TDialogKelbo::FormShow();
    deschis_ = true;
    Edit2->setText(QString::number(QDate::currentDate().day()));
    // A table left open from an earlier showing is refreshed, so the grids show changes made in
    // the meantime.
    for (TZTable* t : {dm->td100, dm->td102}) {
        if (!t->Active())
            t->Open();
        else
            t->Refresh();
    }
    // The list is narrowed to the current month, for example "luna = 3 and an = 2024" for March
    // 2024; j7Click writes the same two fields so that its new rows pass this filter.
    TZTable* o = dm->topeuri;
    o->SetFilter(QStringLiteral("luna = %1 and an = %2").arg(dm->LunaCurenta).arg(dm->AnulCurent));
    o->SetFiltered(true);
    if (!o->Active())
        o->Open();
    else
        o->Refresh();
    Edit1->setText(QString::number(UltimulNumar()));
    UmpleCombo(DBLookupComboBox1, QStringLiteral("select id, denumire from public.trezorerii order by denumire, id"));
    const bool parametri = LaParametriiLunii();
    const int idtrez = parametri ? dm->tParametrii->FieldByName(Fd("idtrez")).AsInteger() : 0;
    // findData returns -1 when the kept treasury is not in the list, or when no parameters row
    // gave one. The combo then shows no choice, and generareClick refuses to run until one is
    // made.
    DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(idtrez));
    ve1->setText(parametri ? dm->tParametrii->FieldByName(Fd("totaldiminuari")).AsString() : QString());
    // Kept for the month on the way out only by whoever writes the
    // declarations: the others see them, and cannot type what would be lost.
    const bool scrie = Permis(Operatie::Declaratii);
    ve1->setReadOnly(!scrie);
    // The order numbers and the day are the generation's, which only he
    // runs: read-only (and grey) for the others.
    for (QLineEdit* e : {Edit1, Edit2})
        e->setReadOnly(!scrie);
    DBLookupComboBox1->setEnabled(scrie);
    // ArataTab must come before ModEditare: it ties the fields to the table of the current tab,
    // the same table that ModEditare posts, refreshes and focuses.
    ArataTab(pc1->currentIndex());
    ModEditare(false);
}

// Saves the treasury and the reductions into the month's parameters before the window may close.
// If the base class has already refused, nothing is written.
void Tfd100::FormCloseQuery(bool& canClose)
{
    TDialogKelbo::FormCloseQuery(canClose);
    // The treasury and the reductions are kept for the month by whoever may
    // write the declarations (a guest only looked), and only when the clerk
    // changed them; a refused save asks before the window closes.
    if (!canClose || !Permis(Operatie::Declaratii) || !LaParametriiLunii())
        return;
    TZTable* p = dm->tParametrii;
    TField& idtrez = p->FieldByName(Fd("idtrez"));
    TField& diminuari = p->FieldByName(Fd("totaldiminuari"));
    const QVariant trez = DBLookupComboBox1->currentData();
    // A combo without selection gives an invalid QVariant, so it does not overwrite the kept
    // treasury. The null test is separate so that an unset field is not taken for a kept id: kept
    // 3 and chosen 3 writes nothing, while null and chosen 3 writes 3.
    const bool trezNoua = trez.isValid() && (idtrez.IsNull() || idtrez.AsInteger() != trez.toInt());
    // The values are compared as numbers, not as text, so "0500" against a kept 500 counts as
    // unchanged.
    const bool diminuariNoi = diminuari.AsLargeInt() != TotalDiminuari();
    if (!trezNoua && !diminuariNoi)
        return;
    p->Edit();
    if (trezNoua)
        idtrez.SetAsInteger(trez.toInt());
    if (diminuariNoi)
        diminuari.SetAsLargeInt(TotalDiminuari());
    // The result of the save becomes the answer to the close request, so a false one keeps the
    // window open with the typed values still in it.
    canClose = SalveazaLaIesire(p);
}

// Posts rows left in edit on either declaration, not just the one on the visible tab, then
// releases the shared tables.
void Tfd100::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    deschis_ = false;
    for (TZTable* t : {dm->td100, dm->td102})
        if (t->State() == dsEdit || t->State() == dsInsert)
            t->Post();
    // The filter is removed because topeuri belongs to dm: left on, it would keep limiting the
    // table to this month for other users of it.
    dm->topeuri->SetFilter(QString());
    dm->topeuri->SetFiltered(false);
}

// Reads the edit itself, not the parameters row, so a figure just typed already counts in a
// declaration saved or printed before the window closes. Text that is not a number, including an
// empty one, gives 0.
int64_t Tfd100::TotalDiminuari() const { return ve1->text().trimmed().toLongLong(); }

// Finds the highest order number in the filtered list, scanning every row because numar is text
// and its order in the table proves nothing. Numbers "7", "12" and "A3" give 12; an empty list
// gives 1. The scan moves the shared cursor and leaves it on the first row, so a selection made
// earlier is lost.
int Tfd100::UltimulNumar() const
{
    int ultim = 1;
    TZTable* o = dm->topeuri;
    for (o->First(); !o->Eof(); o->Next()) {
        bool ok = false;
        const int n = o->FieldByName(Fd("numar")).AsString().trimmed().toInt(&ok);
        // A number that is not an integer counts as 1, the starting value, so it cannot raise the
        // result.
        ultim = std::max(ultim, ok ? n : 1);
    }
    o->First();
    return ultim;
}

// Moves the shared amount fields to the table of the given tab. On 102 the second amount is a
// deductible, open on any row, and the amount to recover is greyed; on 100 the latter is open, and
// the second becomes the minimum tax, which RandMinim opens or greys by row.
void Tfd100::ArataTab(int tab)
{
    TDataSource* s = tab == 1 ? dm->sd102 : dm->sd100;
    for (TDBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit16})
        e->SetDataSource(s);
    DBCheckBox4->SetDataSource(s);
    if (tab == 1) {
        CuloareEdit(DBEdit2, true);
        CuloareEdit(DBEdit16, false);
        Label2->setText(QStringLiteral("Suma deductibila"));
    } else {
        CuloareEdit(DBEdit16, true);
        Label2->setText(QStringLiteral("Impozit minim"));
        RandMinim();
    }
}

void Tfd100::RandMinim()
{
    if (pc1->currentIndex() != 0)
        return;
    TZTable* t = dm->td100;
    // A closed or empty table gives an empty row code, which matches none of the three codes and
    // leaves the minimum greyed.
    const QString rand = t->Active() && !t->IsEmpty() ? t->FieldByName(Fd("rand")).AsString() : QString();
    const bool minim = rand == u"02" || rand == u"04" || rand == u"06";
    CuloareEdit(DBEdit2, minim);
}

// Runs when the focus leaves DBEdit2 and raises the amount to pay to the minimum. With 300 due and
// a minimum of 500, suma_plata becomes 500; with 700 due, it is left as it was.
void Tfd100::LasaMinim()
{
    TZTable* t = dm->td100;
    // Leaving the minimum tax of row 06: a tax due below it pays the minimum.
    if (pc1->currentIndex() == 0 && t->State() == dsEdit && t->FieldByName(Fd("rand")).AsString() == u"06") {
        // The edit's text goes into the field first, otherwise the comparison below would use the
        // minimum from before the typing.
        DBEdit2->UpdateRecord();
        const Currency datorat = t->FieldByName(Fd("suma_datorata")).AsCurrency();
        const Currency minimTaxa = t->FieldByName(Fd("suma_deductibila")).AsCurrency();
        if (datorat < minimTaxa)
            t->FieldByName(Fd("suma_plata")).SetAsCurrency(minimTaxa);
    }
}

// Panel and tabs are enabled in turn, never together, so neither the row nor the table can be
// changed from the grids while the fields are being typed. Callers put the row in edit state
// before passing true; passing false also posts whatever is still open.
void Tfd100::ModEditare(bool editare)
{
    panel->setEnabled(editare);
    pc1->setEnabled(!editare);
    if (editare) {
        RandMinim();
        DBEdit1->setFocus();
        return;
    }
    TZTable* t = Tabel();
    (pc1->currentIndex() == 1 ? dbg2 : dbg)->setFocus();
    // Posted only after the focus has left the fields, since LasaMinim acts only while the row is
    // still in edit state. After a Cancel the state is no longer edit or insert, so nothing is
    // posted.
    if (t->State() == dsEdit || t->State() == dsInsert)
        t->Post();
    if (t->Active())
        t->Refresh();
}

// Resets the amounts of one declaration, after the right is checked and the clerk confirms.
void Tfd100::Initializeaza(FelDeclaratie fel)
{
    if (!VerificaDrept(Operatie::Declaratii))
        return;
    if (MessageBox(QStringLiteral("Toate sumele declaratiei %1 se vor sterge. Continuati?")
                       .arg(fel == DeclaratieD100 ? QStringLiteral("100") : QStringLiteral("102")),
                   QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    TZTable* t = fel == DeclaratieD100 ? dm->td100 : dm->td102;
    // A row still in edit is dropped rather than posted, because its old amounts would otherwise
    // be written over the freshly reset ones.
    if (t->State() == dsEdit || t->State() == dsInsert)
        t->Cancel();
    InitializeazaObligatii(fel);
    // The reset is done outside this table object, so it is closed and reopened to read the new
    // rows.
    t->Close();
    t->Open();
}

namespace {

// Gathers the company code, the month and the reductions total in one place, so that saving and
// printing work from the same figures.
DateDeclaratie dateLunii(const Tfd100& w)
{
    DateDeclaratie d;
    d.cui = campFirmaD100("cui");
    d.luna = dm->LunaCurenta;
    d.an = dm->AnulCurent;
    d.totalDiminuari = w.TotalDiminuari();
    return d;
}

}  // namespace

// Saves a declaration as a text file in a folder the clerk picks: 1 means declaration 100, any
// other value 102. A refused value, a cancelled folder dialog and a failed write each end the
// method without the success message.
void Tfd100::SalvareDeclaratie(int fel)
{
    const FelDeclaratie f = fel == 1 ? DeclaratieD100 : DeclaratieD102;
    // Both tables are posted, so the amounts read back below include a row still being edited.
    for (TZTable* t : {dm->td100, dm->td102})
        if (t->State() == dsEdit || t->State() == dsInsert)
            t->Post();
    const DateDeclaratie d = dateLunii(*this);
    // Built whole before anything is asked: a value that does not fit its
    // field writes nothing and is named.
    QStringList linii;
    try {
        linii = LiniiDeclaratie(f, CitesteObligatii(f), d);
    } catch (const ValoriRefuzate& e) {
        ShowMessage(e.Message);
        return;
    }
    if (!bffd1->Execute(this))
        return;
    // The name is computed from the same f and d as the contents, so file name and lines refer to
    // the same declaration and month.
    const QString cale = QDir(bffd1->Directory).filePath(NumeFisierDeclaratie(f, d));
    try {
        ScrieFisiereText({FisierText::DinLinii(NumeFisierDeclaratie(f, d), cale, linii, QStringLiteral("firma"))});
    } catch (const Exception& e) {
        MessageBox(QStringLiteral("Eroare la salvarea declaratiei !!!\n%1").arg(e.Message), QStringLiteral("Eroare"),
                   MB_OK | MB_ICONERROR);
        return;
    }
    ShowMessage(QStringLiteral("Declaratia a fost salvata in %1").arg(QDir::toNativeSeparators(cale)));
}

// Prints a declaration by writing decl100.txt and starting the configured program: 1 is
// declaration 100, 0 is 102, any other value the reductions form. The file name is the same for
// all three.
void Tfd100::ListareDeclaratie(int fel)
{
    const FelDeclaratie f = fel == 1 ? DeclaratieD100 : fel == 0 ? DeclaratieD102 : DeclaratieDiminuari;
    for (TZTable* t : {dm->td100, dm->td102})
        if (t->State() == dsEdit || t->State() == dsInsert)
            t->Post();
    QStringList linii;
    // The reductions form takes no obligation rows; its amount comes from totalDiminuari in
    // dateLunii. The lines are built before the file is touched, so a refused value leaves it as
    // it was.
    try {
        linii = LiniiDecl100(f, f == DeclaratieDiminuari ? std::vector<RandObligatie>{} : CitesteObligatii(f),
                             dateLunii(*this), AntetFirma());
    } catch (const ValoriRefuzate& e) {
        ShowMessage(e.Message);
        return;
    }
    const QString dosar = QDir::currentPath();
    const QString fisier = QDir(dosar).filePath(QStringLiteral("decl100.txt"));
    try {
        ScrieFisiereText({FisierText::DinLinii(QStringLiteral("decl100.txt"), fisier, linii, QStringLiteral("firma"))});
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fisierul decl100.txt nu poate fi scris in %1: %2")
                       .arg(QDir::toNativeSeparators(dosar), e.Message),
                   mtError, mbOK);
        return;
    }
    // The form printer is an outside program named by its full path.
    const QString program = CitesteConfigurare(QStringLiteral("ulvadrem"), QString());
    // The program gets no arguments, only the folder decl100.txt was just written in. An empty or
    // relative setting starts nothing: the default result goes to the message below, which tells
    // the clerk which key to set.
    const ProcessResult r = QFileInfo(program).isAbsolute() ? RunProcess(program, {}, dosar) : ProcessResult{};
    if (!r.started) {
        MessageDlg(QStringLiteral("Nu gasesc executabilul pentru tiparire!\n"
                                  "Programul de listare a declaratiilor se da cu calea completa in app.ini, "
                                  "sectiunea [Configurari], cheia ulvadrem.\nFisierul decl100.txt a fost scris in %1.")
                       .arg(QDir::toNativeSeparators(dosar)),
                   mtError, mbOK);
        return;
    }
    // Started but failed is reported apart from not started, because the remedy differs. In both
    // cases the text file stays on disk; success shows no message.
    if (!r.Succeeded())
        MessageDlg(QStringLiteral("Programul de listare a declaratiilor s-a oprit cu o eroare: declaratia nu a fost "
                                  "tiparita.\nFisierul decl100.txt a fost scris in %1.")
                       .arg(QDir::toNativeSeparators(dosar)),
                   mtError, mbOK);
}

// Reads the last order number and the day for generareClick and j7Click. If the first text is bad
// the second is not read, so on false neither output may be used.
bool Tfd100::CitesteNumerele(int& ultim, int& zi)
{
    if (!IntregTastat(Edit1->text(), ultim) || !IntregTastat(Edit2->text(), zi)) {
        ShowMessage(QStringLiteral("Indroduceti doar valori intregi!"));
        return false;
    }
    return true;
}

// Generates the month's orders for the chosen treasury, numbering on from the value in Edit1.
void Tfd100::generareClick()
{
    if (!VerificaDrept(Operatie::Declaratii))
        return;
    int ultim = 0, zi = 0;
    if (!CitesteNumerele(ultim, zi))
        return;
    const QVariant idTrez = DBLookupComboBox1->currentData();
    if (!idTrez.isValid()) {
        ShowMessage(QStringLiteral("Selectati trezoreria!"));
        return;
    }
    const TPgResult trez = dm->db->ExecuteParams(QStringLiteral("select cod, denumire from public.trezorerii where id = $1"),
                                                 {QByteArray::number(idTrez.toInt())});
    // The combo carries only the id, so code and name are read fresh; a treasury deleted since the
    // list was filled gives no row and is treated like a missing choice.
    if (PQntuples(trez.get()) != 1) {
        ShowMessage(QStringLiteral("Selectati trezoreria!"));
        return;
    }
    Trezorerie t;
    t.cod = QByteArray(PQgetvalue(trez.get(), 0, 0)).toInt();
    t.denumire = QString::fromUtf8(PQgetvalue(trez.get(), 0, 1));
    // ultim goes in as the last number used and comes back as the new last one; putting it in
    // Edit1 lets the next generation continue from there.
    ultim = GenereazaOrdineTrezorerie(ultim, zi, t);
    dm->topeuri->Refresh();
    Edit1->setText(QString::number(ultim));
}

// Adds one order by hand, prefilled from the typed numbers: a last number of 14 proposes 15. The
// row is still in insert state when fOpeuri opens, so the clerk completes it there.
void Tfd100::j7Click()
{
    if (!VerificaDrept(Operatie::Declaratii))
        return;
    int ultim = 0, zi = 0;
    if (!CitesteNumerele(ultim, zi))
        return;
    TZTable* o = dm->topeuri;
    o->Append();
    o->FieldByName(Fd("numar")).SetAsString(QString::number(ultim + 1));
    o->FieldByName(Fd("zi")).SetAsInteger(zi);
    o->FieldByName(Fd("luna")).SetAsInteger(dm->LunaCurenta);
    o->FieldByName(Fd("an")).SetAsInteger(dm->AnulCurent);
    o->FieldByName(Fd("fv")).SetAsBoolean(false);
    fOpeuri->ShowModal();
}

// Opens the current order in fOpeuri with the row already in edit state. An empty list is ignored,
// since an edit there would begin a new row.
void Tfd100::j6Click()
{
    if (!VerificaDrept(Operatie::Declaratii) || dm->topeuri->IsEmpty())
        return;
    dm->topeuri->Edit();
    fOpeuri->ShowModal();
}

// Deletes the current order after two separate confirmations; refusing either one leaves the row
// untouched.
void Tfd100::j8Click()
{
    if (!VerificaDrept(Operatie::Declaratii) || dm->topeuri->IsEmpty())
        return;
    if (MessageBox(QStringLiteral("Doriti stergerea inregistrarii curente?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) !=
        IDOK)
        return;
    if (MessageBox(QStringLiteral("SIGUR ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    dm->topeuri->Delete();
    dm->topeuri->Refresh();
}

// Prints the current order as a deposit slip when foaie is true, otherwise as a payment order, and
// marks the row accordingly.
void Tfd100::TiparesteDocument(bool foaie)
{
    TZTable* o = dm->topeuri;
    // An empty list prints nothing (an edit there would add an empty row).
    if (!o->Active() || o->IsEmpty())
        return;
    // The kind is posted before printing, so fv stays changed even if the printing then fails or
    // is given up.
    o->Edit();
    o->FieldByName(Fd("fv")).SetAsBoolean(foaie);
    o->Post();
    DocumentPlata d;
    d.numar = o->FieldByName(Fd("numar")).AsString();
    d.suma = o->FieldByName(Fd("suma")).AsCurrency();
    // The words are derived from the same value as the figures, so the two amounts on the document
    // come from one source.
    d.sumaInLitere = SumaInLitere(d.suma);
    d.beneficiar = o->FieldByName(Fd("beneficiar")).AsString();
    d.iban = o->FieldByName(Fd("iban")).AsString();
    d.bic = o->FieldByName(Fd("bic")).AsString();
    d.banca = o->FieldByName(Fd("banca")).AsString();
    d.explicatie = o->FieldByName(Fd("explicatie")).AsString();
    d.zi = o->FieldByName(Fd("zi")).AsInteger();
    d.luna = o->FieldByName(Fd("luna")).AsInteger();
    d.an = o->FieldByName(Fd("an")).AsInteger();
    // Each kind has its own check box for a single copy: exfv for the slip, exop for the order.
    if (foaie)
        TiparesteFoaieVarsamant(d, FirmaCurenta(), exfv->isChecked());
    else
        TiparesteOrdinPlata(d, FirmaCurenta(), exop->isChecked());
}

void Tfd100::JvXPButton3Click() { TiparesteDocument(false); }

void Tfd100::JvXPButton4Click() { TiparesteDocument(true); }

// Asks for a date and previews the list of orders and slips for it; closing the date window
// without OK prepares nothing.
void Tfd100::JvXPButton9Click()
{
    if (fSelData->ShowModal() != mrOk)
        return;
    // The result of new is not stored here: the code relies on the constructor to set
    // qrBorderouOPFV, which is dereferenced right after. The report is made on first use and
    // reused later, so Pregateste must run each time to give it the chosen date.
    if (!qrBorderouOPFV)
        new TqrBorderouOPFV;
    qrBorderouOPFV->Pregateste(fSelData->mc1->selectedDate());
    Previzualizeaza(qrBorderouOPFV);
}
