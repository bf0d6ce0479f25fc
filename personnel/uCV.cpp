/*
 * Edits the personal data, studies and photo of an employee in a window with two modes: either the
 * list is active or the panel of fields is. ModEditare switches between them, while the callers
 * put tPersonal into edit, save it or cancel it, and the two must stay in step. The photo is a
 * field of the personal record and waits for its save; studies are rows of tStudii, changed one at
 * a time through their own dialog. The studies list reads a separate query, so it is reopened
 * after each change.
 */
#include "personnel/uCV.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorGrid.h"
#include "personnel/Campuri.h"
#include "personnel/uStudii.h"
#include "platform/core/Application.h"
#include "platform/ui/Actions.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/Indicii.h"
#include "shell/IndiciuListaGoala.h"
#include "shell/udm.h"
#include "platform/files/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace personnel;

// Gives a null pixmap whenever there is nothing to draw, and ArataPoza relies on that to clear the
// picture. It is the reverse of what PozaClick stores: the file bytes as base64 text.
QPixmap PozaDinText(const QString& base64)
{
    // Ten characters or fewer are no photo (older records hold a blank or two).
    if (base64.trimmed().length() <= 10)
        return QPixmap();
    // The strict option makes damaged base64 fail as a whole instead of skipping the bad
    // characters. Bytes that decode but are not a JPG leave the pixmap null as well.
    const auto octeti = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QPixmap p;
    if (octeti)
        p.loadFromData(*octeti, "JPG");
    return p;
}

// Builds the list on the left and the panel on the right, and ends in list mode. The controls are
// tied to dm's data sources, so dm must exist before this window.
TfCV::TfCV(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fCV")), instanta_(fCV, this)
{
    SetCaption(QStringLiteral("Date personale"));
    resize(1180, 700);
    const auto S = [](const char* t) { return QString::fromUtf8(t); };
    auto* layout = new QHBoxLayout(this);
    auto* stanga = new QVBoxLayout;
    layout->addLayout(stanga);
    QuenorGrid1 = ListaAngajati(this, this, S("QuenorGrid1"), [this](int& key, int shift) { QuenorGrid1KeyDown(key, shift); });
    stanga->addWidget(QuenorGrid1, 1);
    Gol = IndiciuListaGoala(this, QString());
    Gol->setMaximumWidth(QuenorGrid1->maximumWidth());
    stanga->addWidget(Gol);
    panel = new QWidget(this);
    panel->setObjectName(S("panel"));
    layout->addWidget(panel, 1);
    campuri_ = CampuriPersoana(panel, this, 3, [this](QWidget* camp, int& key, int shift) { CampKeyDown(camp, key, shift); });
    // Relies on CampuriPersoana having given the panel a QVBoxLayout. The cast is not checked, so
    // another kind of layout there would break the lines that add to it below.
    auto* vertical = static_cast<QVBoxLayout*>(panel->layout());
    QWidget* campuri = campuri_->Panou();
    PanouCampuri& c = *campuri_;

    DBEditSerie = c.Edit(S("DBEdit1"), S("Serie act id."), S("seriabi"), true);
    c.Edit(S("DBEdit2"), S("Numar act id."), S("numarulbi"));
    c.Lookup(S("DBLookupComboBox1"), S("Tip act identitate"), S("id_tip_act_identitate"), dm->sTipAct,
             S("tip_act_identitate_denumire"));
    c.Edit(S("DBEdit3"), S("Elib. de"), S("elibde"));
    c.Edit(S("DBEdit4"), S("la data de"), S("elibla"));
    Localitate = c.AutoCompletare(S("PelornAutoCompletitionEdit1"), S("Localitate resedinta"), S("idlocalitate"),
                                  dm->sLocalitati, S("nume"), true,
                                  [](const QString& t) { return AdaugaPrinEditor(AdaugaInCatalog.Localitati, t); });
    Localitate->Necunoscut = QStringLiteral("Nici o localitate nu se numeste \"%1\".");
    Localitate->OnNotInListSource = [this](TPelornAutoCompletitionEdit& e) {
        e.AdaugaValoareNoua();
        ScrieBaner(Caption());
    };
    const char* const adresa[][2] = {{"Strada", "strada"}, {"Nr.", "nr"},   {"Bloc", "bloc"},     {"Scara", "scara"},
                                     {"Etaj", "etaj"},     {"Ap.", "ap"},   {"Sector", "sector"}, {"Cod postal", "codpostal"},
                                     {"Telefon", "telefon"}, {"E-mail", "email"}, {"Nr. copii", "nrcopii"}};
    // The counter goes on across two loops: the eleven address fields become DBEdit5 to DBEdit15,
    // and the eight document fields further down DBEdit16 to DBEdit23. A field inserted in between
    // renames those after it.
    int n = 5;
    for (const auto& a : adresa)
        c.Edit(QStringLiteral("DBEdit%1").arg(n++), S(a[0]), S(a[1]));
    const char* const bife[][2] = {{"Casatorit", "starecivila"}, {"Are handicap", "handicapat"}};
    // Shared with randBife in the same way: the first two boxes are DBCheckBox1 and DBCheckBox2,
    // the licences 3 to 7 and the languages 8 to 12.
    int b = 1;
    for (const auto& f : bife)
        c.Bifa(QStringLiteral("DBCheckBox%1").arg(b++), S(f[0]), S(f[1]));

    // Driving licences and languages, each a row of boxes.
    auto randBife = [&](const QString& titlu, std::initializer_list<std::pair<const char*, const char*>> l) {
        auto* grup = new QGroupBox(titlu, campuri);
        auto* h = new QHBoxLayout(grup);
        for (const auto& [text, camp] : l) {
            auto* bifa = new TDBCheckBox(grup, this, QStringLiteral("DBCheckBox%1").arg(b++));
            bifa->setText(S(text));
            bifa->SetDataSource(dm->sPersonal);
            bifa->SetDataField(S(camp));
            h->addWidget(bifa);
            c.LegaTaste(bifa);
        }
        // The group starts on a new row and takes the span 3, the same number that was given to
        // CampuriPersoana above.
        c.RandNou();
        c.Aseaza(grup, QString(), 3);
    };
    randBife(S("Permis auto"), {{"A", "permisa"}, {"B", "permisb"}, {"C", "permisc"}, {"D", "permisd"}, {"E", "permise"}});
    randBife(S("Limbi straine"), {{"Engleza", "engleza"},
                                  {"Franceza", "franceza"},
                                  {"Germana", "germana"},
                                  {"Italiana", "italiana"},
                                  {"Rusa", "rusa"}});
    c.RandNou();
    const char* const acte[][2] = {{"Carte de munca: Serie", "serie_carte"}, {"Carte de munca: Numar", "nr_carte"},
                                   {"Contract de munca: Data", "serie_contract"}, {"Contract de munca: Numar", "nr_contract"},
                                   {"ITM: Numar", "nr_itm"}, {"ITM: Data", "data_itm"},
                                   {"Nr. cartela prezenta", "numar_cartela"}, {"Nr. vestiar", "numar_vestiar"}};
    for (const auto& a : acte)
        c.Edit(QStringLiteral("DBEdit%1").arg(n++), S(a[0]), S(a[1]));

    // Studies and photo side by side.
    auto* jos = new QHBoxLayout;
    vertical->addLayout(jos, 1);
    auto* studii = new QGroupBox(S("Studii"), panel);
    jos->addWidget(studii, 2);
    auto* hs = new QHBoxLayout(studii);
    ListaStudii = new TDBGrid(studii, this, S("DBGrid1"));
    ListaStudii->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    ListaStudii->SetDataSource(dm->sqry);
    ListaStudii->SetColumns({TColumn(S("nume"), S("Denumire"), 220), TColumn(S("specializare"), S("Specializare"), 200)});
    ListaStudii->OnKeyDown = [this](int& key, int shift) { ListaStudiiKeyDown(key, shift); };
    hs->addWidget(ListaStudii, 1);
    auto* bs = new QVBoxLayout;
    AdaugaStudii = new QPushButton(S("&Adauga"), studii);
    ModificaStudii = new QPushButton(S("&Modifica"), studii);
    StergeStudii = new QPushButton(S("&Sterge"), studii);
    bs->addWidget(AdaugaStudii);
    bs->addWidget(ModificaStudii);
    bs->addWidget(StergeStudii);
    bs->addStretch();
    hs->addLayout(bs);
    auto* grupPoza = new QGroupBox(S("Poza"), panel);
    jos->addWidget(grupPoza, 1);
    auto* hp = new QVBoxLayout(grupPoza);
    poza = new QLabel(grupPoza);
    poza->setObjectName(S("poza"));
    poza->setAlignment(Qt::AlignCenter);
    poza->setMinimumSize(150, 150);
    hp->addWidget(poza, 1);
    auto* bp = new QHBoxLayout;
    BtnPoza = new QPushButton(S("P&oza ..."), grupPoza);
    BtnStergePoza = new QPushButton(S("Sterge poza"), grupPoza);
    bp->addWidget(BtnPoza);
    bp->addWidget(BtnStergePoza);
    hp->addLayout(bp);

    auto* inchidere = new QHBoxLayout;
    BtnDeAcord = new QPushButton(S("&De acord (F12)"), panel);
    BtnRenunta = new QPushButton(S("Re&nunta (Esc)"), panel);
    inchidere->addStretch();
    inchidere->addWidget(BtnDeAcord);
    inchidere->addWidget(BtnRenunta);
    vertical->addLayout(inchidere);
    for (QPushButton* btn :
         {AdaugaStudii, ModificaStudii, StergeStudii, BtnPoza, BtnStergePoza, BtnDeAcord, BtnRenunta}) {
        // An auto-default button in a Qt dialog is pressed by Enter from another control, while
        // here Enter in a field moves to the next one.
        btn->setAutoDefault(false);
        c.LegaTaste(btn);
    }
    connect(AdaugaStudii, &QPushButton::clicked, this, Guarded([this] { AdaugaStudiiClick(); }));
    connect(ModificaStudii, &QPushButton::clicked, this, Guarded([this] { ModificaStudiiClick(); }));
    connect(StergeStudii, &QPushButton::clicked, this, Guarded([this] { StergeStudiiClick(); }));
    connect(BtnPoza, &QPushButton::clicked, this, Guarded([this] { PozaClick(); }));
    connect(BtnStergePoza, &QPushButton::clicked, this, Guarded([this] { StergePozaClick(); }));
    connect(BtnDeAcord, &QPushButton::clicked, this, Guarded([this] { DeAcordClick(); }));
    connect(BtnRenunta, &QPushButton::clicked, this, Guarded([this] { RenuntaClick(); }));

    ActionList1 = new TActionList(this, this, S("ActionList1"));
    // The shortcut belongs to the whole window, so the state of the button is tested first: in
    // list mode ModEditare has hidden it and F12 does nothing.
    ActionList1->Add(S("Action1"), S("&De acord (F12)"), QKeySequence(Qt::Key_F12), [this] {
        if (BtnDeAcord->isEnabled() && !BtnDeAcord->isHidden())
            DeAcordClick();
    });
    ModEditare(false);
}

TfCV::~TfCV() = default;

// ---- modes, studies, photo ----------------------------------------------------------

void TfCV::ModEditare(bool editare)
{
    // Changes only the window, not the record: tPersonal has to be in edit before a call with
    // true, and saved or cancelled before a call with false. The list is disabled while the panel
    // is open, so the user cannot pick another employee in the middle of an edit. The focus is set
    // last because a disabled control cannot take it.
    editare_ = editare;
    panel->setEnabled(editare);
    QuenorGrid1->setEnabled(!editare);
    for (QPushButton* b : {AdaugaStudii, ModificaStudii, StergeStudii, BtnPoza, BtnStergePoza})
        b->setEnabled(editare);
    BtnDeAcord->setVisible(editare);
    BtnRenunta->setVisible(editare);
    TZTable* p = dm->tPersonal;
    if (editare) {
        SetCaption(QStringLiteral("Date personale pentru : ") + p->FieldByName(QStringLiteral("nume")).AsString() +
                   u' ' + p->FieldByName(QStringLiteral("prenume")).AsString());
        DBEditSerie->setFocus();
    } else {
        SetCaption(QStringLiteral("Date personale"));
        QuenorGrid1->setFocus();
    }
}

// The query takes the person's id as a parameter and has to be closed and opened again to follow
// another employee. Without a current person it is opened with id 0.
void TfCV::DeschideStudii()
{
    TZQuery* q = dm->studii;
    q->Close();
    TZTable* p = dm->tPersonal;
    q->ParamByName(QStringLiteral("id")).SetAsInteger(p->Active() && !p->IsEmpty() ? p->FieldByName(QStringLiteral("id")).AsInteger() : 0);
    q->Open();
}

// Draws from the field and not from the file, so a photo picked but not yet saved is shown too.
// The picture is scaled to the label as it is sized now, keeping its proportions.
void TfCV::ArataPoza()
{
    TZTable* p = dm->tPersonal;
    const QPixmap imagine =
        p->Active() && !p->IsEmpty() ? PozaDinText(p->FieldByName(QStringLiteral("poza")).AsString()) : QPixmap();
    if (imagine.isNull())
        poza->clear();
    else
        poza->setPixmap(imagine.scaled(poza->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---- showing and closing --------------------------------------------------------------

void TfCV::FormShow()
{
    TDialogKelbo::FormShow();
    // With the personnel menu on screen the employee is already chosen there, so the window goes
    // straight to editing that record. Otherwise it starts in the list, on the first employee.
    if (EsteAfisata(fMeniuPersonal)) {
        // The record may already be in edit when the window comes up; Edit is called only from
        // browse.
        if (dm->tPersonal->State() == dsBrowse)
            dm->tPersonal->Edit();
        ModEditare(true);
    } else {
        poza->clear();
        dm->tPersonal->First();
        ModEditare(false);
    }
    // Studies and photo are read only after the branch above has settled which employee is
    // current.
    DeschideStudii();
    ArataPoza();
    Gol->setText(TextGol());
    Gol->setVisible(dm->tPersonal->IsEmpty());
}

void TfCV::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    // Nothing half typed is left for another window to save.
    TZTable* p = dm->tPersonal;
    if (p->Active() && InEditare(p))
        p->Cancel();
    if (dm->tStudii->Active() && InEditare(dm->tStudii))
        dm->tStudii->Cancel();
    // Once the pending changes are dropped, closing and reopening the table reads its rows afresh
    // for whoever uses it next.
    editare_ = false;
    p->Close();
    p->Open();
}

// ---- keys ----------------------------------------------------------------------------

QString TfCV::TextGol() const
{
    // Serves both as the line under an empty list and as the answer to Insert, so the two say the
    // same thing.
    return Indiciu(DrumFereastra::Salariati,
                   QStringLiteral("Nu exista salariati in sectia aleasa: angajarile se fac din %1; aici se completeaza "
                                  "datele personale ale celor angajati."),
                   QStringLiteral("Nu exista salariati in sectia aleasa: ii angajeaza %2, din %1; aici se completeaza "
                                  "datele personale ale celor angajati."));
}

// Esc leaves the window and Enter starts editing, if there is an employee. Edit comes before
// ModEditare, so if it throws, the window stays in list mode. Each handled key is set to zero so
// the grid does not act on it as well.
void TfCV::QuenorGrid1KeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
    } else if (key == Qt::Key_Insert) {
        // Nobody is hired here: the clerk is told where.
        key = 0;
        ShowMessage(TextGol());
    } else if (EsteEnter(key) && !dm->tPersonal->IsEmpty()) {
        key = 0;
        dm->tPersonal->Edit();
        ModEditare(true);
    }
}

// Enter works like Tab in the fields, but on a button it is left alone, since there it has to
// press the button.
void TfCV::CampKeyDown(QWidget* camp, int& key, int)
{
    // Esc drops what was typed: the record is never left in modify for the
    // next move to save unasked.
    if (key == Qt::Key_Escape) {
        key = 0;
        RenuntaClick();
    } else if (EsteEnter(key) && !qobject_cast<QPushButton*>(camp)) {
        key = 0;
        focusNextChild();
    }
}

// The temporary object receives a test for "there is a row" and five actions, and is called at
// once with the key. The actions are the same methods the buttons call, so keys and clicks behave
// alike.
void TfCV::ListaStudiiKeyDown(int& key, int shift)
{
    TasteListaRanduri{[] { return dm->studii->Active() && !dm->studii->IsEmpty(); },
                      [this] { AdaugaStudiiClick(); },
                      [this] { ModificaStudiiClick(); },
                      [this] { StergeStudiiClick(); },
                      [this] { DeAcordClick(); },
                      [this] { RenuntaClick(); }}(key, shift);
    // Refreshed only outside an edit, so that a study row still being typed is not disturbed.
    if (dm->tStudii->Active() && !InEditare(dm->tStudii))
        dm->tStudii->Refresh();
}

// ---- buttons ----------------------------------------------------------------------------

void TfCV::DeAcordClick()
{
    // If the record is not in edit there is nothing to save, and only the mode changes.
    TZTable* p = dm->tPersonal;
    // A failed save is shown and the panel stays open on what was typed.
    TApplication::Guard([&] {
        if (InEditare(p)) {
            // F12 does not move the focus, so the text of the field being typed may not be in the
            // record yet; UpdateRecord has the controls write it before the save.
            p->UpdateRecord();
            dm->SalveazaPersoana();
        }
        ModEditare(false);
    });
}

// Cancels the personal record only; tStudii is not touched here. The photo is drawn again because
// the field has gone back to its old value while the label may still show the one just picked.
void TfCV::RenuntaClick()
{
    TZTable* p = dm->tPersonal;
    if (InEditare(p))
        p->Cancel();
    ModEditare(false);
    ArataPoza();
}

// Works only while the record is in edit, since the photo goes into one of its fields. From there
// it is saved by DeAcordClick or dropped by RenuntaClick along with the rest.
void TfCV::PozaClick()
{
    TZTable* p = dm->tPersonal;
    if (!InEditare(p))
        return;
    QString fisier;
    // When DialogDeschidere is set it supplies the file name and no dialog is opened; an empty
    // name from either source means nothing was chosen.
    if (DialogDeschidere) {
        fisier = DialogDeschidere();
    } else {
        // The dialog may change the working folder, where the settings live.
        const QString folder = QDir::currentPath();
        fisier = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("*.jpg"));
        QDir::setCurrent(folder);
    }
    if (fisier.isEmpty())
        return;
    QByteArray octeti;
    // The size limit is passed to the reader, so an oversized file ends here and the field keeps
    // its old value. A file that cannot be opened ends quietly, while the other errors show a
    // message.
    if (const OutsideFileError e = ReadOutsideFile(fisier, MarimeMaximaPoza, octeti)) {
        if (e.kind == OutsideFileError::TooLarge)
            ShowMessage(QStringLiteral("Fisierele trebuie sa aiba dimensiunea mai mica de 10k!"));
        else if (e.kind != OutsideFileError::CannotOpen)
            ShowMessage(e.message);
        return;
    }
    // Decoded in memory for the picture; no file is written anywhere.
    p->FieldByName(QStringLiteral("poza")).SetAsString(QString::fromLatin1(octeti.toBase64()));
    ArataPoza();
}

// The photo leaves the record only when it is saved; RenuntaClick brings it back.
void TfCV::StergePozaClick()
{
    TZTable* p = dm->tPersonal;
    if (!InEditare(p))
        return;
    p->FieldByName(QStringLiteral("poza")).SetAsString(QString());
    poza->clear();
}

// The list shows rows of the query studii, but changes are made in the table tStudii. This moves
// the table to the row selected in the list, by person and id. False means that no row is selected
// or that the table no longer has it, and the callers then stop before touching another row.
bool TfCV::locateStudiu()
{
    TZQuery* q = dm->studii;
    if (!q->Active() || q->IsEmpty())
        return false;
    return dm->tStudii->Locate(QStringLiteral("idpers;id"), {q->FieldByName(QStringLiteral("idpers")).Value(),
                                                             q->FieldByName(QStringLiteral("id")).Value()});
}

// The open query does not see what was changed through tStudii, so it is run again before the row
// test. Modify and delete need both edit mode and at least one row.
void TfCV::dupaStudii()
{
    DeschideStudii();
    const bool are = !dm->studii->IsEmpty();
    ModificaStudii->setEnabled(editare_ && are);
    StergeStudii->setEnabled(editare_ && are);
}

// Expects tStudii already in append or edit, with the row set. A missing fStudii counts as a
// cancel. The list is read again whatever the answer was.
void TfCV::editeazaStudiu()
{
    SalveazaDinDialog(dm->tStudii, [] { return fStudii ? fStudii->ShowModal() : mrCancel; },
                      {QStringLiteral("Randul de studii"), false});
    dupaStudii();
}

void TfCV::AdaugaStudiiClick()
{
    TZTable* s = dm->tStudii;
    s->Append();
    // Ties the new row to the current employee before the dialog opens; the list looks studies up
    // by that id.
    s->FieldByName(QStringLiteral("idpers")).SetAsInteger(dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger());
    editeazaStudiu();
}

// The table is put in edit only after it stands on the selected row; otherwise the dialog would
// change whichever row was current.
void TfCV::ModificaStudiiClick()
{
    if (!locateStudiu())
        return;
    dm->tStudii->Edit();
    editeazaStudiu();
}

// Asks first and locates afterwards, so the row deleted is the one selected once the question has
// been answered.
void TfCV::StergeStudiiClick()
{
    if (MessageBox(QStringLiteral("Doriti stergerea inregistrarii?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    if (!locateStudiu())
        return;
    dm->tStudii->Delete();
    dupaStudii();
}
