/*
 * Edits one employee's fiscal figures for the twelve months, in two window layouts over one shared
 * base, and offers the employee list that opens them. The base window creates an EditorFisa each
 * time it is shown, copies its figures into the edits, reads them back before a calculation or a
 * save, and drops it on closing. The derived constructors only lay out edits and say which of them
 * start a recalculation. The employee is the current row of dm->tPersonal, which the list moves
 * and the editors read, so that row must be set before an editor is shown.
 */
#include "fiscal/uActualizareFisaFiscala.h"

#include "components/uQuenorGrid.h"
#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Each is passed with the window itself to that window's Instanta member. The employee list opens
// the editors through the first two and does nothing when the one it needs is null.
TfActualizareFisaFiscala* fActualizareFisaFiscala = nullptr;
TfActualizareFisaFiscala2* fActualizareFisaFiscala2 = nullptr;
TfSelPersoane* fSelPersoane = nullptr;

using namespace fiscal;

namespace {

QLabel* antet(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("Panel1"));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(14);
    l->setFont(f);
    return l;
}

}  // namespace

namespace fiscal {

// Creates the shared controls but places none of them; the derived constructor adds the months'
// edits and then calls Incheie, which puts the buttons in the layout. altVenit goes on to the
// EditorFisa and also decides whether j1Click refreshes the employee table.
FereastraFisa::FereastraFisa(TComponent* owner, const QString& nume, bool altVenit)
    : TDialogKelbo(owner, nume), altVenit_(altVenit)
{
    SetCaption(QStringLiteral("Date fisa fiscala"));
    KeyPreview = true;
    calcimp = new QCheckBox(this);
    calcimp->setObjectName(QStringLiteral("calcimp"));
    calcimp->setChecked(true);
    j1 = new QPushButton(QStringLiteral("&De acord"), this);
    j1->setObjectName(QStringLiteral("j1"));
    j2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    j2->setObjectName(QStringLiteral("j2"));
    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { j2Click(); }));
}

QLineEdit* FereastraFisa::EditNou(const QString& nume, int luna, ColoanaFisa c)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(nume);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(70);
    // This table is the only link between an edit and its figure. A column the window does not
    // show keeps its null pointer, so the loops over all the columns have to test for it.
    edituri_[size_t(luna)][size_t(c)] = e;
    return e;
}

void FereastraFisa::Incheie(QVBoxLayout* layout, std::initializer_list<QWidget*> bife)
{
    auto* jos = new QHBoxLayout;
    for (QWidget* b : bife)
        jos->addWidget(b);
    jos->addStretch();
    jos->addWidget(j1);
    jos->addWidget(j2);
    layout->addLayout(jos);
    // Only edits already registered by EditNou are reached, so Incheie has to be the last step of
    // a derived constructor. An edit added after it would miss both the Enter handling and the
    // typing hold.
    for (auto& luna : edituri_)
        for (QLineEdit* e : luna)
            if (e) {
                LegaTaste(e, [this](int& k, int s) { DBEdit1KeyDown(k, s); });
                // The figures are the clerk's typing until "De acord".
                HoldsTyping({e});
            }
}

void FereastraFisa::FormShow()
{
    TDialogKelbo::FormShow();
    // The editor exists from here until FormClose, and Editor() is null outside that span. That is
    // why the handlers that run on leaving an edit test it first.
    editor_ = std::make_unique<EditorFisa>(*dm->db, dm->PrefixSchema, dm->AnulCurent, altVenit_);
    editor_->Incarca(dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger());
    // Rows added for the open months are in the month's pay table too.
    dm->tSalarizare->Refresh();
    // Runs after Incarca because the override for FF2 reads the loaded type of income from the
    // editor.
    PregatesteAfisarea();
    Arata();
    SetCaption(QStringLiteral("Date fisa fiscala pentru ") + editor_->Persoana);
    for (int m = 0; m < 12; ++m) {
        // A closed month is shown but cannot be typed in, and Citeste skips it by the same flag,
        // so its figures are not written back from the edits.
        const bool deschis = editor_->Deschise[size_t(m)];
        for (QLineEdit* e : edituri_[size_t(m)])
            if (e) {
                e->setEnabled(deschis);
                e->setStyleSheet(deschis ? QStringLiteral("background: white")
                                         : QStringLiteral("background: palette(button)"));
            }
    }
    // Starts in the first open month. Both windows create the cTb edit for each month, so the
    // pointer needs no test here; with no open month the focus is left as it was.
    for (int m = 0; m < 12; ++m)
        if (editor_->Deschise[size_t(m)]) {
            edituri_[size_t(m)][cTb]->setFocus();
            break;
        }
}

void FereastraFisa::Arata()
{
    for (int m = 0; m < 12; ++m)
        for (int c = 0; c < kColoaneFisa; ++c)
            if (QLineEdit* e = edituri_[size_t(m)][size_t(c)]) {
                // A figure without a value shows as an empty edit, which keeps it apart from a
                // stored 0, shown as "0".
                const auto& v = editor_->Valori[size_t(m)][size_t(c)];
                e->setText(v ? QString::number(*v) : QString());
            }
}

// Reads the open months in order and stops at the first bad number. The figures before it have
// then already gone to the editor, so a caller must not save or calculate after a false result.
bool FereastraFisa::Citeste()
{
    for (int m = 0; m < 12; ++m)
        for (int c = 0; c < kColoaneFisa; ++c) {
            QLineEdit* e = edituri_[size_t(m)][size_t(c)];
            if (!e || !editor_->Deschise[size_t(m)])
                continue;
            const QString t = e->text().trimmed();
            if (t.isEmpty()) {
                // An edit left empty in an open month counts as 0 and is not an error.
                editor_->Seteaza(m, ColoanaFisa(c), 0);
                continue;
            }
            bool ok = false;
            // Accepts whole numbers only, with a sign if typed: "-5" passes, while "12.5" and "1
            // 200" set ok to false.
            const qint64 v = t.toLongLong(&ok);
            if (!ok) {
                ShowMessage(QStringLiteral("Valoare incorecta in luna %1: \"%2\" (se accepta numai numere intregi)!")
                                .arg(NumeLuna(m + 1), t));
                e->setFocus();
                return false;
            }
            editor_->Seteaza(m, ColoanaFisa(c), v);
        }
    return true;
}

void FereastraFisa::CalculeazaImpozit()
{
    // The order of the tests matters: with the box unticked or no sheet loaded, the edits are not
    // even read, so no message about a bad number appears.
    if (!calcimp->isChecked() || !editor_ || !Citeste())
        return;
    // Returns the months whose tax rate is missing. The edits are refilled afterwards in either
    // case, so they show what the editor holds.
    const QStringList lipsa = editor_->RecalculeazaImpozit();
    if (!lipsa.isEmpty())
        ShowMessage(QStringLiteral("Nu exista procentul de impozit in parametrii lunii %1 %2! Impozitul nu a fost "
                                   "recalculat.")
                        .arg(lipsa.join(QStringLiteral(", ")))
                        .arg(dm->AnulCurent));
    Arata();
}

void FereastraFisa::j1Click()
{
    // On a bad number the window stays open with nothing saved, and the focus is on the edit to
    // correct.
    if (!Citeste())
        return;
    // The type of income must reach the editor before Salveaza, or the old one would be saved.
    CitesteAlte();
    editor_->Salveaza();
    dm->tSalarizare->Refresh();
    if (altVenit_) {
        // The card on screen reads the saved type of income, so that its
        // next save is not taken for another workstation's change.
        TZTable* p = dm->tPersonal;
        // The id comes from the editor and not from the table's current row, so the row looked up
        // after the refresh is the employee just saved.
        const int id = editor_->IdPers();
        p->Refresh();
        p->Locate(QStringLiteral("id"), {id});
    }
    SetModalResult(mrOk);
}

void FereastraFisa::j2Click() { SetModalResult(mrCancel); }

void FereastraFisa::FormClose(TCloseAction& action)
{
    // From here on Editor() is null, so an edit that loses the focus while the window closes
    // starts no calculation.
    editor_.reset();
    TDialogKelbo::FormClose(action);
}

void FereastraFisa::FormKeyDown(int& key, int shift)
{
    if (key == Qt::Key_Escape) {
        // Setting the key to 0 marks it as handled, so it is not processed a second time.
        key = 0;
        j2Click();
    }
}

void FereastraFisa::DBEdit1KeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // Enter also brings the calculations about: when the focus leaves a changed edit,
        // QLineEdit emits editingFinished, to which the handlers are connected.
        focusNextChild();
    }
}

}  // namespace fiscal

// ---- FF1 ------------------------------------------------------------------------

TfActualizareFisaFiscala::TfActualizareFisaFiscala(TComponent* owner)
    : FereastraFisa(owner, QStringLiteral("fActualizareFisaFiscala"), false), instanta_(fActualizareFisaFiscala, this)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(antet(this, QStringLiteral("FF1")));
    auto* grila = new QGridLayout;
    const char* const capete[6] = {"Venit brut impozabil", "Venit net", "Deducere", "Alte deduceri", "Baza de calcul",
                                   "Impozit"};
    // Row 0 holds the headings and column 0 the month names, so the figures start at row 1, column
    // 1.
    for (int c = 0; c < 6; ++c)
        grila->addWidget(new QLabel(QString::fromLatin1(capete[c]), this), 0, c + 1);
    // The edits in the order of the layout: tb_m is DBEdit(60 + m); the
    // other five of month m are DBEdit(5m - 4) to DBEdit(5m).
    const ColoanaFisa cinci[5] = {cVenitNet, cDeducere, cSindicat, cVenitDeBaza, cImpozit};
    for (int m = 0; m < 12; ++m) {
        grila->addWidget(new QLabel(NumeLuna(m + 1), this), m + 1, 0);
        QLineEdit* tb = EditNou(QStringLiteral("DBEdit%1").arg(61 + m), m, cTb);
        grila->addWidget(tb, m + 1, 1);
        for (int i = 0; i < 5; ++i) {
            // For March, m is 2: the gross edit is DBEdit63 and the other five are DBEdit11 to
            // DBEdit15. The two runs, 1 to 60 and 61 to 72, do not meet. The grid column is i + 2
            // because the gross edit takes column 1.
            QLineEdit* e = EditNou(QStringLiteral("DBEdit%1").arg(5 * m + i + 1), m, cinci[i]);
            grila->addWidget(e, m + 1, i + 2);
            if (cinci[i] == cSindicat)
                connect(e, &QLineEdit::editingFinished, this, Guarded([this] { DBEdit3Exit(); }));
            if (cinci[i] == cVenitDeBaza)
                connect(e, &QLineEdit::editingFinished, this, Guarded([this] { DBEdit4Exit(); }));
        }
    }
    layout->addLayout(grila);
    calcbaza = new QCheckBox(QStringLiteral("determina automat baza de calcul"), this);
    calcbaza->setObjectName(QStringLiteral("calcbaza"));
    calcbaza->setChecked(true);
    calcimp->setText(QStringLiteral("calculeaza automat impozitul"));
    Incheie(layout, {calcbaza, calcimp});
}

// Refilling the edits with setText does not emit editingFinished, so the new bases do not start
// the tax calculation by themselves; that waits for DBEdit4Exit.
void TfActualizareFisaFiscala::DBEdit3Exit()
{
    if (!calcbaza->isChecked() || !Editor() || !Citeste())
        return;
    Editor()->RecalculeazaBaza();
    Arata();
}

void TfActualizareFisaFiscala::DBEdit4Exit() { CalculeazaImpozit(); }

// ---- FF2 ------------------------------------------------------------------------

TfActualizareFisaFiscala2::TfActualizareFisaFiscala2(TComponent* owner)
    : FereastraFisa(owner, QStringLiteral("fActualizareFisaFiscala2"), true), instanta_(fActualizareFisaFiscala2, this)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(antet(this, QStringLiteral("FF2")));
    auto* grila = new QGridLayout;
    grila->addWidget(new QLabel(QStringLiteral("Venit brut"), this), 1, 0);
    grila->addWidget(new QLabel(QStringLiteral("Venit de baza"), this), 2, 0);
    grila->addWidget(new QLabel(QStringLiteral("Impozit"), this), 3, 0);
    // The grid is turned round compared with FF1, with months across and figures down. March has
    // DBEditBrut3, DBEdit5 and DBEdit6. The row captioned "Venit de baza" is bound to cVenitNet,
    // not to cVenitDeBaza, so the caption is no guide to the column.
    for (int m = 0; m < 12; ++m) {
        grila->addWidget(new QLabel(NumeLuna(m + 1), this), 0, m + 1);
        QLineEdit* brut = EditNou(QStringLiteral("DBEditBrut%1").arg(m + 1), m, cTb);
        QLineEdit* baza = EditNou(QStringLiteral("DBEdit%1").arg(2 * m + 1), m, cVenitNet);
        QLineEdit* imp = EditNou(QStringLiteral("DBEdit%1").arg(2 * m + 2), m, cImpozit);
        grila->addWidget(brut, 1, m + 1);
        grila->addWidget(baza, 2, m + 1);
        grila->addWidget(imp, 3, m + 1);
        // Leaving the tax edit starts no calculation, so a tax typed by hand stays until one of
        // these two edits sets off the next one.
        for (QLineEdit* e : {brut, baza})
            connect(e, &QLineEdit::editingFinished, this, Guarded([this] { DBEdit1Exit(); }));
    }
    layout->addLayout(grila);
    auto* grup = new QGroupBox(QStringLiteral(" Tip venit "), this);
    grup->setObjectName(QStringLiteral("tipvenit"));
    auto* tipuri = new QVBoxLayout(grup);
    // The position in this list is the stored value: the first text is type 1, the seventh is type
    // 7. Reordering or inserting a text would change the meaning of types already saved.
    const char* const texte[7] = {
        "venituri din salarii realizate in baza unui contract individual de munca sau a unui statut special prevazut "
        "de lege, in afara functiei de baza",
        "indem. lunara bruta, suma din prof. net si alte dr. cuvenite admin. la companii/societati nationale, soc. "
        "comerciale, regii autonome, in baza contr. de administrare",
        "sume primite de membrii fondatori ai societatilor comerciale constituite prin subscriptie publica",
        "sume primite de reprezentantii in organisme tripartite, potrivit legii",
        "sume platite reprezentantilor in adunarea generala a actionarilor, in consiliul de administratie, in "
        "comitetul de directie si in comisia de cenzori",
        "indemnizatia lunara a asociatului unic",
        "alte drepturi de natura salariala"};
    for (const char* t : texte) {
        auto* r = new QRadioButton(QString::fromLatin1(t), grup);
        tipuri->addWidget(r);
        tipvenit.push_back(r);
        LegaTaste(r, [this](int& k, int s) { DBEdit1KeyDown(k, s); });
    }
    layout->addWidget(grup);
    HoldsTyping({grup});
    calcimp->setText(QStringLiteral("culaculeaza automat impozitul"));
    Incheie(layout, {calcimp});
}

void TfActualizareFisaFiscala2::PregatesteAfisarea()
{
    const std::optional<int> t = Editor()->TipVenit;
    for (size_t i = 0; i < tipvenit.size(); ++i) {
        // Qt does not let the checked button of an exclusive group be cleared, so exclusiveness is
        // lifted for the moment of setting. Otherwise the previous employee's choice would stay
        // when the next one has no type. Type 3 checks the button at index 2; a type outside 1 to
        // 7 checks none.
        tipvenit[i]->setAutoExclusive(false);
        tipvenit[i]->setChecked(t && *t == int(i) + 1);
        tipvenit[i]->setAutoExclusive(true);
    }
}

void TfActualizareFisaFiscala2::CitesteAlte()
{
    // With no button checked, the editor keeps the type it loaded.
    for (size_t i = 0; i < tipvenit.size(); ++i)
        if (tipvenit[i]->isChecked())
            Editor()->TipVenit = int(i) + 1;
}

void TfActualizareFisaFiscala2::DBEdit1Exit() { CalculeazaImpozit(); }

// ---- the employee list ------------------------------------------------------------

TfSelPersoane::TfSelPersoane(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fSelPersoane")), instanta_(fSelPersoane, this)
{
    SetCaption(QStringLiteral("Selectie persoane"));
    resize(420, 460);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QuenorGrid1 = new QuenorGrid(this, this, QStringLiteral("QuenorGrid1"));
    QuenorGrid1->SetOptions(dgTitles | dgColLines | dgRowSelect | dgAlwaysShowSelection);
    // The grid works on the shared employee table, so moving in it moves the row that
    // FereastraFisa::FormShow takes the employee from.
    QuenorGrid1->SetDataSource(dm->sPersonal);
    QuenorGrid1->SetColumns({TColumn{QStringLiteral("nume"), QString(), 180}, TColumn{QStringLiteral("prenume"), QString(), 180}});
    QuenorGrid1->OnKeyDown = [this](int& key, int shift) { QuenorGrid1KeyDown(key, shift); };
    layout->addWidget(QuenorGrid1);
}

void TfSelPersoane::FormShow()
{
    TDialogKelbo::FormShow();
    // Each showing starts at the first employee; the caption takes the section's name from the
    // current row of tSectii.
    dm->tPersonal->First();
    SetCaption(QStringLiteral("Selectie pesoane sectia ") + dm->tSectii->FieldByName(QStringLiteral("denumire")).AsString());
    QuenorGrid1->setFocus();
}

void TfSelPersoane::QuenorGrid1KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // An empty list has no current row to read the kind of job from, so Enter does nothing
        // there.
        if (dm->tPersonal->IsEmpty())
            return;
        // The casts give both branches the one type that the conditional operator needs.
        TForm* editor = dm->tPersonal->FieldByName(QStringLiteral("arefunctiedebaza")).AsBoolean()
                            ? static_cast<TForm*>(fActualizareFisaFiscala)
                            : static_cast<TForm*>(fActualizareFisaFiscala2);
        if (editor)
            editor->ShowModal();
    }
}
