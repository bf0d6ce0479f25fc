/*
 * Drives one modal window over a single table, in which a list picks the row and a panel edits it.
 * The constructor builds the list and an empty panel, the builders fill the panel, and FormCreate
 * then adds the navigator, which must exist before the window is shown or a key is handled. List
 * and panel take turns: NavInainteActiune disables the list and opens the panel, and
 * NavDupaActiune reverses that. AdaugaNou runs the same window for one new row, with ModAdaugare
 * telling the handlers about it and DenumireNoua carrying the name in and out. One of the builder
 * calls has to create the edit named DBEdit1, since focus, add mode and the duplicate test go
 * through it.
 */
#include "shell/uEditorCatalog.h"

#include "components/ControaleSetari.h"
#include "components/TasteFerestre.h"
#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorGrid.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DbControls.h"
#include "shell/Functii.h"
#include "shell/udm.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Typed letters become capitals; a value read from the record is shown as
// it is.
void scrieCuMajuscule(QLineEdit* e)
{
    // textEdited comes only from the user's typing, not from setText, so the setText below does
    // not call this handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, Guarded([e](const QString& text) {
        const QString mari = text.toUpper();
        if (mari == text)
            return;
        // setText sends the caret to the end, so its place is kept. Typing b between A and C gives
        // "AbC" with the caret at 2; without the restore it would jump to 3 and the next letter
        // would land after the C.
        const int pozitie = e->cursorPosition();
        e->setText(mari);
        e->setCursorPosition(pozitie);
    }));
}

bool tastaEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

int TipSalarizare()
{
    TZTable* p = dm->tParametrii;
    // A parameters table that is not open yet counts the same as an empty one, so callers may ask
    // at any time once dm exists.
    if (!p->Active() || p->IsEmpty())
        return 0;
    return p->FieldByName(QStringLiteral("tipsalarizare")).AsInteger();
}

// The base class is initialised before declaratie_, so declaratie.nume is read while the parameter
// is still whole. After the move only declaratie_ may be used, as the body does.
TfEditorCatalog::TfEditorCatalog(TComponent* owner, DeclaratieCatalog declaratie)
    : TDialogKelbo(owner, declaratie.nume), declaratie_(std::move(declaratie))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    SetCaption(declaratie_.caption);
    resize(declaratie_.marime);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    if (declaratie_.lista == DeclaratieCatalog::Grila) {
        auto* grila = new QuenorGrid(this, this, QStringLiteral("dbg"));
        grila->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
        grila->SetDataSource(declaratie_.sursa);
        // The only column follows the declared window width: with the default 420 it is 380 wide.
        grila->SetColumns({TColumn{declaratie_.coloanaNume, declaratie_.titluLista, declaratie_.marime.width() - 40}});
        dbg = grila;
    } else {
        // The lookup form of the list shows the same name column but identifies its rows by id, so
        // the catalogue's table needs a column of that name.
        auto* lista = new TDBLookupListBox(this, this, QStringLiteral("dbg"));
        lista->SetListSource(declaratie_.sursa);
        lista->SetListField(declaratie_.coloanaNume);
        lista->KeyField = QStringLiteral("id");
        dbg = lista;
    }
    dbg->OnKeyDown = [this](int& key, int shift) { QuenorGrid1KeyDown(key, shift); };
    layout->addWidget(dbg, 1);
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    panouLayout = new QVBoxLayout(panel);
    panouLayout->setContentsMargins(4, 4, 4, 4);
    panouLayout->setSpacing(2);
    layout->addWidget(panel);
    panel->setEnabled(declaratie_.panouActiv);
}

void TfEditorCatalog::FormCreate()
{
    navigator = new TNav(this, 50, alTop, declaratie_.tabel, nullptr);
    navigator->OnInainteActiune = [this](QObject* s) { NavInainteActiune(s); };
    navigator->OnDupaActiune = [this](QObject* s) { NavDupaActiune(s); };
    navigator->OnInainteSalvare = [this](QObject* s) { NavInainteSalvare(s); };
    navigator->OnPermiteStergere = [this] { return NavPermiteStergere(); };
    // Refused before anything is typed, not at the save.
    navigator->OnPermiteModificare = [this] { return !declaratie_.drept || VerificaDrept(*declaratie_.drept); };
}

// ---- the panel's controls ----------------------------------------------------

QLabel* TfEditorCatalog::Aseaza(QWidget* control, const QString& eticheta)
{
    // Stays null for a control without a caption, and nothing is then recorded in etichete_.
    // VerificaObligatorii looks there for the name to show the clerk.
    QLabel* l = nullptr;
    if (!eticheta.isEmpty()) {
        l = new QLabel(eticheta, panel);
        panouLayout->addWidget(l);
        etichete_.insert(control, l);
    }
    panouLayout->addWidget(control);
    return l;
}

void TfEditorCatalog::LegaTaste(QWidget* control)
{
    // OnKeyDown is set through each concrete class, hence the chain of casts. A control of a type
    // not listed here is placed without complaint but gets no Enter or Esc handling, so a new kind
    // of control needs its own branch.
    const TKeyEvent taste = [this](int& key, int shift) { DBEdit1KeyDown(key, shift); };
    if (auto* e = dynamic_cast<TDBEdit*>(control))
        e->OnKeyDown = taste;
    else if (auto* c = dynamic_cast<TDBCheckBox*>(control))
        c->OnKeyDown = taste;
    else if (auto* l = dynamic_cast<TDBComboBox*>(control))
        l->OnKeyDown = taste;
    else if (auto* k = dynamic_cast<TDBLookupComboBox*>(control))
        k->OnKeyDown = taste;
    else if (auto* a = dynamic_cast<TPelornAutoCompletitionEdit*>(control))
        a->OnKeyDown = taste;
    else if (auto* r = dynamic_cast<TDBRadioGroup*>(control))
        r->OnKeyDown = taste;
}

TDBEdit* TfEditorCatalog::Edit(const QString& nume, const QString& eticheta, const QString& camp, bool majuscule)
{
    auto* e = new TDBEdit(panel, this, nume);
    e->SetDataSource(declaratie_.sursa);
    e->SetDataField(camp);
    if (majuscule)
        scrieCuMajuscule(e);
    LegaTaste(e);
    Aseaza(e, eticheta);
    LegaCamp(e, camp);
    // The name alone decides which edit becomes DBEdit1: the one that takes the focus when an
    // action starts, receives the proposed name and is tested for duplicates.
    if (nume == QLatin1String("DBEdit1")) {
        DBEdit1 = e;
        // A dialog coming up enters its focused edit as Tab does, selecting
        // the text: the name proposed by AdaugaNou is written on instead.
        e->OnEnter = [this, e] {
            // The flag works once: the first entry after an add-mode opening puts the caret behind
            // the proposed name, and later entries keep the usual selection.
            if (!caretDupaNume_)
                return;
            caretDupaNume_ = false;
            e->deselect();
            e->setCursorPosition(int(e->text().length()));
        };
    }
    return e;
}

TDBCheckBox* TfEditorCatalog::Bifa(const QString& nume, const QString& text, const QString& camp)
{
    auto* c = new TDBCheckBox(panel, this, nume);
    c->setText(text);
    c->SetDataSource(declaratie_.sursa);
    c->SetDataField(camp);
    LegaTaste(c);
    // A check box carries its own text, so it gets no label, and it is not registered with
    // LegaCamp either. If its column were required and empty, the message would show the column's
    // name and the focus would go to DBEdit1.
    Aseaza(c);
    return c;
}

void TfEditorCatalog::Edituri(std::initializer_list<CampPanou> campuri, bool majuscule)
{
    // The controls appear from top to bottom in the order given. The texts are read as Latin-1, so
    // a label with letters outside that set cannot be passed this way.
    for (const CampPanou& c : campuri)
        Edit(QString::fromLatin1(c.nume), QString::fromLatin1(c.eticheta), QString::fromLatin1(c.camp), majuscule);
}

void TfEditorCatalog::Bife(std::initializer_list<CampPanou> bife)
{
    for (const CampPanou& b : bife)
        Bifa(QString::fromLatin1(b.nume), QString::fromLatin1(b.eticheta), QString::fromLatin1(b.camp));
}

TDBComboBox* TfEditorCatalog::ListaValori(const QString& nume, const QString& eticheta, const QString& camp,
                                          const QStringList& elemente, const QStringList& valori)
{
    auto* l = new TDBComboBox(panel, this, nume);
    l->SetItems(elemente);
    l->SetValues(valori);
    l->SetDataSource(declaratie_.sursa);
    l->SetDataField(camp);
    LegaTaste(l);
    Aseaza(l, eticheta);
    LegaCamp(l, camp);
    return l;
}

TDBLookupComboBox* TfEditorCatalog::ListaLookup(const QString& nume, const QString& eticheta, const QString& camp,
                                                TDataSource* sursa, const QString& campLista)
{
    auto* l = new TDBLookupComboBox(panel, this, nume);
    // Two sources meet here: sursa supplies the rows to choose from, while declaratie_.sursa is
    // the record being edited, whose column camp holds the id of the chosen row.
    l->SetListSource(sursa);
    l->SetKeyField(QStringLiteral("id"));
    l->SetListField(campLista);
    l->SetDataSource(declaratie_.sursa);
    l->SetDataField(camp);
    LegaTaste(l);
    Aseaza(l, eticheta);
    LegaCamp(l, camp);
    return l;
}

TPelornAutoCompletitionEdit* TfEditorCatalog::AutoCompletare(const QString& nume, const QString& eticheta,
                                                             const QString& camp, TDataSource* sursa,
                                                             const QString& campLista, bool majuscule,
                                                             std::function<QString(const QString&)> adaugaNou)
{
    auto* a = new TPelornAutoCompletitionEdit(panel, this, nume);
    a->CharCase = majuscule ? ecUpperCase : ecNormal;
    a->SetListSource(sursa);
    a->SetListField(campLista);
    a->SetKeyField(QStringLiteral("id"));
    a->SetDataSource(declaratie_.sursa);
    a->SetDataField(camp);
    // Tested before the move below, which leaves adaugaNou unfit for testing. Without an add
    // routine, Necunoscut keeps its default.
    if (adaugaNou)
        a->Necunoscut = TPelornAutoCompletitionEdit::NecunoscutInLista(eticheta);
    a->AdaugaNou = std::move(adaugaNou);
    a->OnNotInListSource = [this](TPelornAutoCompletitionEdit& s) { PelornAutoCompletitionEdit1NotInListSource(s); };
    LegaTaste(a);
    Aseaza(a, eticheta);
    LegaCamp(a, camp);
    return a;
}

void TfEditorCatalog::PelornAutoCompletitionEdit1NotInListSource(TPelornAutoCompletitionEdit& sender)
{
    sender.AdaugaValoareNoua();
    // The other editor wrote its own caption there.
    ScrieBaner(Caption());
}

// ---- showing and closing --------------------------------------------------------

void TfEditorCatalog::FormShow()
{
    TDialogKelbo::FormShow();
    navigator->ActualizeazaButoane();
    TZTable* t = declaratie_.tabel;
    if (declaratie_.laDeschidere != DeclaratieCatalog::FaraReimprospatare) {
        t->Refresh();
        if (declaratie_.laDeschidere == DeclaratieCatalog::ReimprospatarePrimul)
            t->First();
    }
    DeschidereProprie();
    // Whoever only looks types nowhere.
    if (DoarCitire())
        panel->setEnabled(false);
    // The table has been refreshed and DeschidereProprie has run by now, so neither can disturb
    // the new row. Button 0 is the add button, the same one the Insert key presses in the list.
    if (ModAdaugare) {
        navigator->ApasaButon(0);
        navigator->ActualizeazaButoane();
        if (t->State() != dsInsert) {  // refused: the caller keeps the name he proposed
            // This early way out also skips DupaDeschidere, so an editor cannot count on that hook
            // after a refused add.
            SetModalResult(mrCancel);
            return;
        }
        // The name goes into both the record and the edit, so the row holds it even if the clerk
        // leaves the edit untouched.
        t->FieldByName(declaratie_.coloanaNume).SetAsString(DenumireNoua);
        DBEdit1->setText(DenumireNoua);
        DBEdit1->setCursorPosition(int(DenumireNoua.length()));
        caretDupaNume_ = true;
    } else {
        dbg->setFocus();
    }
    DupaDeschidere();
}


void TfEditorCatalog::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    TZTable* t = declaratie_.tabel;
    // A window closed in the middle of an edit leaves no half-made row in
    // the shared table.
    if (t->Active() && (t->State() == dsEdit || t->State() == dsInsert)) {
        // The edit is cancelled on the table and not through the navigator, so the list and the
        // panel are put back by hand for the next opening.
        t->Cancel();
        dbg->setEnabled(true);
        panel->setEnabled(false);
    }
    if (declaratie_.laInchidere == DeclaratieCatalog::Reciteste) {
        t->Refresh();
    } else if (declaratie_.laInchidere == DeclaratieCatalog::Redeschide) {
        // Read anew, still on the row the window left current.
        const QVariant id = t->IsEmpty() ? QVariant() : t->FieldByName(QStringLiteral("id")).Value();
        // The id had to be read before this, while the row was still there. An empty table gives
        // an invalid id, and then no row is looked for after the reopening.
        t->Close();
        t->Open();
        if (id.isValid())
            t->Locate(QStringLiteral("id"), {id});
    }
    // Cleared in case the window closed before DBEdit1 was entered; otherwise the next ordinary
    // opening would treat its first entry as a proposed name.
    caretDupaNume_ = false;
    InchidereProprie();
}

QString TfEditorCatalog::AdaugaNou(const QString& propus)
{
    // Panel and list are switched before the window shows, because a disabled control cannot take
    // the focus.
    panel->setEnabled(true);
    dbg->setEnabled(false);
    ModAdaugare = true;
    DenumireNoua = propus;
    // Puts ModAdaugare back even when ShowModal is left by an exception. Left true, the next
    // ordinary opening would start an add by itself and close after its first action.
    struct Sfarsit {
        bool& mod;
        ~Sfarsit() { mod = false; }
    } sfarsit{ModAdaugare};
    ShowModal();
    // NavInainteSalvare replaces the proposal with the name in the record, so "CONTABIL" proposed
    // and saved as "CONTABIL SEF" comes back as the latter. The modal result is not consulted.
    return DenumireNoua;
}

// ---- the navigator's events -------------------------------------------------------

void TfEditorCatalog::NavInainteActiune(QObject*)
{
    // Enabled before setFocus below, which has no effect on a disabled control.
    panel->setEnabled(true);
    dbg->setEnabled(false);
    // After a save refused by VerificaObligatorii the focus goes to the empty column's control.
    // The pointer is used once, so the next action starts at DBEdit1 again.
    QWidget* spre = campLipsa_ ? campLipsa_ : DBEdit1;
    campLipsa_ = nullptr;
    spre->setFocus();
    InainteActiuneProprie();
}

void TfEditorCatalog::NavDupaActiune(QObject* Sender)
{
    // The list takes the focus before the panel goes, so that the focus
    // never falls on the navigator's buttons on its way out.
    dbg->setEnabled(true);
    dbg->setFocus();
    panel->setEnabled(false);
    const bool dupaAdaugare = declaratie_.dupaActiune == DeclaratieCatalog::UltimulMereu ||
                              (declaratie_.dupaActiune == DeclaratieCatalog::UltimulInAdaugare && ModAdaugare);
    if (dupaAdaugare) {
        // The caller finds the saved row, with the id the server gave it, as
        // the current one, however the table is sorted.
        TZTable* t = declaratie_.tabel;
        // Only a sender whose Tag is 3 counts as a save; after other actions, or with no sender,
        // the last row stays current. The id is taken before Refresh and Last move the table off
        // the saved row.
        const bool salvat = Sender && Sender->property("Tag").toInt() == 3 && !t->IsEmpty();
        const QVariant id = salvat ? t->FieldByName(QStringLiteral("id")).Value() : QVariant();
        t->Refresh();
        t->Last();
        // In a table sorted by name a new "ALFA" may stand first while Last has gone to the end;
        // the search by id brings the table back to it.
        if (salvat)
            t->Locate(QStringLiteral("id"), {id});
    }
    DupaActiuneProprie();
    // Any action that ends here closes an add-mode window with mrOk, so that result does not prove
    // that a row was saved.
    if (ModAdaugare)
        SetModalResult(mrOk);
}

void TfEditorCatalog::NavInainteSalvare(QObject*)
{
    TZTable* t = declaratie_.tabel;
    if (t->State() != dsEdit && t->State() != dsInsert)
        return;
    // What is still in the edits goes into the record first.
    t->UpdateRecord();
    // Has to follow UpdateRecord, or it would judge the old values. It leaves by Abort when a
    // column is empty, so DenumireNoua and the editor's own step are reached only with a complete
    // row.
    VerificaObligatorii();
    DenumireNoua = t->FieldByName(declaratie_.coloanaNume).AsString();
    InainteSalvareProprie();
}

QStringList TfEditorCatalog::CampuriObligatorii() const
{
    QStringList campuri = QStringList{declaratie_.coloanaNume} + declaratie_.obligatorii;
    // Asked again at each check, so a changed setting counts from the next save without the window
    // being rebuilt.
    if (declaratie_.obligatoriiDupaSetari)
        campuri += declaratie_.obligatoriiDupaSetari();
    return campuri;
}

void TfEditorCatalog::VerificaObligatorii()
{
    // The name column is checked first, then the others in their declared order. Abort ends the
    // loop, so the clerk hears of one empty column at a time.
    for (const QString& camp : CampuriObligatorii()) {
        const TField& f = declaratie_.tabel->FieldByName(camp);
        // A value made only of spaces counts as empty, just like a null.
        if (!f.IsNull() && !f.AsString().trimmed().isEmpty())
            continue;
        QWidget* control = controaleCamp_.value(camp);
        const QLabel* eticheta = control ? etichete_.value(control) : nullptr;
        QString nume = eticheta ? eticheta->text().trimmed() : QString();
        // Without a usable label the column's own name is shown with a capital, "localitate"
        // becoming "Localitate".
        if (nume.isEmpty())
            nume = camp.left(1).toUpper() + camp.mid(1);
        ShowMessage(QStringLiteral("Atentie! Campul \"%1\" nu este completat!").arg(nume));
        // A hidden control cannot take the focus, so it is not remembered and NavInainteActiune
        // falls back on DBEdit1.
        campLipsa_ = control && !control->isHidden() ? control : nullptr;
        Abort();
    }
}

bool TfEditorCatalog::NavPermiteStergere()
{
    TZTable* t = declaratie_.tabel;
    // With no declared references, or no row to delete, the server is not asked.
    if (declaratie_.referinte.empty() || t->IsEmpty())
        return true;
    QStringList cautari;
    // Two references give "select exists (...) or exists (...)", one query with the same $1 in
    // both. Table and column names are written into the text because a PostgreSQL parameter can
    // stand only for a value.
    for (const Referinta& r : declaratie_.referinte)
        cautari << QStringLiteral("exists (select 1 from %1%2 where %3 = $1)")
                       .arg(dm->PrefixSchema, QLatin1String(r.tabel), QLatin1String(r.coloana));
    const TPgResult rezultat = dm->db->ExecuteParams(QStringLiteral("select ") + cautari.join(QStringLiteral(" or ")),
                                                      {t->FieldByName(QStringLiteral("id")).AsString().toUtf8()});
    // PostgreSQL sends a boolean as the text "t" or "f", and this query returns exactly one row.
    if (QByteArray(PQgetvalue(rezultat.get(), 0, 0)) != "t")
        return true;
    ShowMessage(declaratie_.mesajFolosit);
    return false;
}

// ---- keys ---------------------------------------------------------------------------

void TfEditorCatalog::QuenorGrid1KeyDown(int& key, int)
{
    const int buton = key == Qt::Key_Escape ? 5
                      : key == Qt::Key_Insert ? 0
                      : key == Qt::Key_Delete ? 1
                      : tastaEnter(key)        ? 2
                                              : -1;
    // Other keys, such as the arrows, keep their value and remain the list's own.
    if (buton < 0)
        return;
    // Cleared before the button is pressed, so the key stays consumed even if the action ends in
    // an exception.
    key = 0;
    navigator->ApasaButon(buton);
}

bool TfEditorCatalog::NumeDuplicat()
{
    // Only a new row is tested; renaming an existing one passes, as its own stored name would
    // otherwise be found.
    if (declaratie_.mesajDuplicat.isEmpty() || declaratie_.tabel->State() != dsInsert)
        return false;
    // The edit's text is searched, not the field, because the record receives the text for certain
    // only at UpdateRecord.
    if (!ExistaValoare(declaratie_.numeTabel, declaratie_.coloanaNume, DBEdit1->text()))
        return false;
    ShowMessage(declaratie_.mesajDuplicat);
    return true;
}

void TfEditorCatalog::DBEdit1KeyDown(int& key, int)
{
    if (tastaEnter(key)) {
        key = 0;
        // This runs for Enter in every routed control, so a duplicate name holds the focus where
        // it is even when Enter is pressed further down the panel.
        if (!NumeDuplicat())
            Urmatorul();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        navigator->Renunta();
    }
}

void TfEditorCatalog::Urmatorul()
{
    MarcheazaMutareaDeLaTastatura(this);
    // Goes where Tab would. The disabled list is passed over, and after the panel's last control
    // come the navigator's buttons.
    focusNextChild();
}
