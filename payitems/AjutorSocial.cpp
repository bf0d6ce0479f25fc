/*
 * Keeps the beneficiaries of social aid, their co-insured persons and their monthly amounts, and
 * prints the month's payroll. TfModulAjutorSocial opens the screens and runs the query of the
 * report. TfAjutorSocial edits beneficiaries and sends co-insured rows through
 * TfCoasigurati_sociali, while TfStatSocial recalculates the amounts and lets them be corrected.
 * All of them work on the shared datasets of dm, with the current row of tAjutor as the person in
 * hand. qManevra serves both as the list of co-insured persons and as the source of TqStatSocial,
 * so each use has to fill it anew.
 */
#include "payitems/AjutorSocial.h"

#include "components/Unav.h"
#include "components/uAsteptati.h"
#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorGrid.h"
#include "components/uQuenorPreview.h"
#include "payitems/Comune.h"
#include "platform/core/Application.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/BandaSemnaturi.h"
#include "shell/Ecrane.h"
#include "shell/Functii.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace payitems;

TfCoasigurati_sociali* fCoasigurati_sociali = nullptr;
TqStatSocial* qStatSocial = nullptr;

// The result is in whole units: 125 at 50 percent is 62.5, plus 0.5 is 63.0, which gives 63, while
// 62.4 would give 62. RecalculeazaAjutoare applies the same rounding in SQL for amounts that are
// not negative, so the two must be changed together.
qint64 SumaRecalculata(Currency suma, Currency procent)
{
    // suma × procent / 100 in ten-thousandths, halves up.
    const Currency v = suma * procent / Currency(100);
    return (v + Currency::FromRaw(5000)).Trunc().Raw() / Currency::Scale;
}

// Writes suma_calc for each beneficiary in the current month and returns the number of rows
// updated. The insert comes first because the update reaches only rows that exist. Both share one
// transaction, so the month is not saved with rows added but not calculated.
int RecalculeazaAjutoare(Currency procent)
{
    const QString p = dm->PrefixSchema;
    TransactionGuard tranzactie(*dm->db);
    TZTable* par = dm->tParametrii;
    // A percent still being edited is posted along with the amounts calculated from it.
    if (par->State() == dsEdit)
        par->Post();
    // The "not exists" makes the step repeatable: a person who already has a row for this month
    // and year gets no second one.
    dm->db->Exec(QStringLiteral("insert into %1stat_social (idpers, luna, anul) select a.id, $1, $2 from %1ajutor_social a "
                                "where not exists (select 1 from %1stat_social s where s.idpers = a.id and s.luna = $1 "
                                "and s.anul = $2)")
                     .arg(p),
                 {dm->LunaCurenta, dm->AnulCurent});
    // A missing suma counts as 0. The percent travels as text and is cast to numeric, so the sum
    // is done in exact decimals. Any suma_calc corrected by hand is overwritten, while incalzire
    // and diferente are left alone.
    const int scrise = dm->db->Exec(
        QStringLiteral("update %1stat_social s set suma_calc = floor(coalesce(a.suma, 0) * $3::numeric / 100 + 0.5) "
                       "from %1ajutor_social a where a.id = s.idpers and s.luna = $1 and s.anul = $2")
            .arg(p),
        {dm->LunaCurenta, dm->AnulCurent, procent.ToString()});
    tranzactie.Commit();
    return scrise;
}

// ---- the hub ----

TfModulAjutorSocial::TfModulAjutorSocial(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fModulAjutorSocial"), QStringLiteral("fModulAjutorSocial"),
                     {
                         {"1", "Beneficiari ajutor social", 0, 0, Operatie::Prime,
                          [] { ArataFereastra(fAjutorSocial); }},
                         {"2", "Sume ajutor social", 0, 1, Operatie::Prime, [] { ArataFereastra(fStatSocial); }},
                         {"3", "Borderou ajutor social", 0, 2, {}, [this] { QuenorButton2Click(); }},
                     },
                     3, 1)
    , instanta_(fModulAjutorSocial, this)
{
    pb = new QProgressBar(this);
    pb->hide();
    // The report is made with the first hub and reused by later ones. dm must exist by then,
    // because the report takes dm->qManevra in its constructor.
    if (!qStatSocial)
        qStatSocial = new TqStatSocial;
}

// This right is asked for on top of the one in the entry itself: the first two entries carry
// Operatie::Prime, the third carries none.
void TfModulAjutorSocial::QuenorButtonClick(int i)
{
    // The social-aid screens read the payroll's beneficiaries.
    if (VerificaDrept(Operatie::MeniuAvans))
        TFereastraDale::QuenorButtonClick(i);
}

// Fills qManevra with the month's payroll, previews it and empties it again. The parameters are
// brought to the month first, because the report prints procent_social from tParametrii.
void TfModulAjutorSocial::QuenorButton2Click()
{
    LaParametriiLunii();
    TZQuery* q = dm->qManevra;
    // Whatever query qManevra still holds is closed before its text is replaced.
    q->Close();
    q->SQL.SetText(QStringLiteral("select * from %1calcul_stat_ajutor_social(:luna, :anul)").arg(dm->PrefixSchema));
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    {
        // The inner block ends the wait notice as soon as the query has run, before the preview
        // opens.
        AsteptatiPeDurata asteptati;
        q->Open();
    }
    // NumeLuna is indexed from 1, and the clamp keeps a month outside 1 to 12 from reading past
    // the names.
    qStatSocial->text->Caption = QStringLiteral("PENTRU LUNA ") + dm->NumeLuna[size_t(std::clamp(dm->LunaCurenta, 1, 12))].toUpper() +
                                 QStringLiteral("  ") + QString::number(dm->AnulCurent);
    Previzualizeaza(qStatSocial);
    // The report needs the rows until the preview returns. After that they are dropped, since the
    // same query also serves the co-insured list.
    q->Close();
}

// ---- the co-insured dialog ----

TfCoasigurati_sociali::TfCoasigurati_sociali(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fCoasigurati_sociali"))
{
    fCoasigurati_sociali = this;
    SetCaption(QStringLiteral("Coasigurati ajutor social"));
    KeyPreview = true;
    auto* f = new QFormLayout(this);
    // Makes one bound field and its row in the form; the column's name also becomes the name of
    // the control.
    auto edit = [this, f](const char* eticheta, const char* camp) {
        auto* e = new TDBEdit(this, this, QString::fromLatin1(camp));
        e->SetDataSource(dm->sCoasigurari_sociali);
        e->SetDataField(QString::fromLatin1(camp));
        f->addRow(QString::fromUtf8(eticheta), e);
        return e;
    };
    Nume = edit("Nume", "nume");
    Prenume = edit("Prenume", "prenume");
    CNP = edit("CNP", "cnp");
    Adresa = edit("Adresa", "adresa");
    // Not bound to the table: FormShow reads the field tip into it and BitBtn1Click writes it
    // back. The number beside each text is the stored value, so the items may be reordered but not
    // renumbered.
    Tip = new QComboBox(this);
    Tip->addItem(QStringLiteral("Sot/Sotie"), 1);
    Tip->addItem(QStringLiteral("Copii"), 2);
    Tip->addItem(QStringLiteral("Alti intretinuti"), 0);
    f->addRow(QStringLiteral("Tip coasigurat"), Tip);
    // Written into the row by "OK".
    HoldsTyping({Tip});
    RandButoaneDialog(this, f, BitBtn1, BitBtn2, QStringLiteral("A&nuleaza"), [this] { BitBtn1Click(); });
}

TfCoasigurati_sociali::~TfCoasigurati_sociali()
{
    if (fCoasigurati_sociali == this)
        fCoasigurati_sociali = nullptr;
}

void TfCoasigurati_sociali::FormShow()
{
    TDialogKelbo::FormShow();
    const int tip = dm->tCoasigurati_sociali->FieldByName(QStringLiteral("tip")).AsInteger();
    // findData gives -1 for a value outside the list, and max turns that into the first item; "OK"
    // would then store 1.
    Tip->setCurrentIndex(std::max(0, Tip->findData(tip)));
    Nume->setFocus();
}

// Enter moves on to the next field, except on the two buttons, where it is left to press them.
void TfCoasigurati_sociali::FormKeyDown(int& key, int)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focusWidget() != BitBtn1 && focusWidget() != BitBtn2) {
        // The check runs when the field is left with Enter. It only warns: the focus moves on and
        // the number stays as typed.
        if (focusWidget() == CNP) {
            CNP->UpdateRecord();
            if (!CodFiscalValid(CNP->text().trimmed()))
                ShowMessage(QStringLiteral("CNP eronat !!!"));
        }
        key = 0;
        focusNextChild();
    }
}

// The fields are written into the row first, because the upper-casing below reads from the row and
// a field that still has the focus might not have been written yet. The row is not posted here;
// saving is left to SalveazaDinDialog, which opened the dialog.
void TfCoasigurati_sociali::BitBtn1Click()
{
    for (TDBEdit* e : {Nume, Prenume, CNP, Adresa})
        e->UpdateRecord();
    TField& n = dm->tCoasigurati_sociali->FieldByName(QStringLiteral("nume"));
    n.SetAsString(n.AsString().toUpper());
    TField& pn = dm->tCoasigurati_sociali->FieldByName(QStringLiteral("prenume"));
    pn.SetAsString(pn.AsString().toUpper());
    dm->tCoasigurati_sociali->FieldByName(QStringLiteral("tip")).SetAsInteger(Tip->currentData().toInt());
    SetModalResult(mrOk);
}

// ---- the beneficiaries ----

TfAjutorSocial::TfAjutorSocial(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fAjutorSocial")), instanta_(fAjutorSocial, this)
{
    SetCaption(QStringLiteral("AjutorSocial"));
    resize(900, 560);
    auto* v = new QVBoxLayout(this);
    nav = new TNav(this, 50, alTop, dm->tAjutor, this);
    v->addWidget(nav->Panel());
    auto* h = new QHBoxLayout;
    v->addLayout(h, 1);
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sAjutor);
    dbg->SetColumns({TColumn(QStringLiteral("nume"), QString(), 120), TColumn(QStringLiteral("prenume"), QString(), 120)});
    h->addWidget(dbg);
    panel = new QWidget(this);
    auto* f = new QFormLayout(panel);
    // The fields are children of panel, so switching the panel on or off does the same for them.
    auto edit = [this, f](const char* eticheta, const char* camp) {
        auto* e = new TDBEdit(panel, this, QString::fromLatin1(camp));
        e->SetDataSource(dm->sAjutor);
        e->SetDataField(QString::fromLatin1(camp));
        f->addRow(QString::fromUtf8(eticheta), e);
        return e;
    };
    Nume = edit("Nume", "nume");
    Prenume = edit("Prenume", "prenume");
    Cnp = edit("C.N.P.", "cnp");
    Serie = edit("Serie B.I. (C.I.)", "serie");
    Numar = edit("Numar B.I. (C.I.)", "numar");
    Adresa = edit("Adresa", "adresa");
    PlatesteSanatate = new TDBCheckBox(panel, this, QStringLiteral("plateste_sanatate"));
    PlatesteSanatate->setText(QStringLiteral("plateste sanatate"));
    PlatesteSanatate->SetDataSource(dm->sAjutor);
    PlatesteSanatate->SetDataField(QStringLiteral("plateste_sanatate"));
    f->addRow(QString(), PlatesteSanatate);
    PelornAutoCompletitionEdit3 = new TPelornAutoCompletitionEdit(panel, this, QStringLiteral("PelornAutoCompletitionEdit3"));
    PelornAutoCompletitionEdit3->SetListSource(dm->sCaseAsigurari);
    PelornAutoCompletitionEdit3->SetListField(QStringLiteral("denumire"));
    PelornAutoCompletitionEdit3->SetKeyField(QStringLiteral("id"));
    PelornAutoCompletitionEdit3->SetDataSource(dm->sAjutor);
    PelornAutoCompletitionEdit3->SetDataField(QStringLiteral("idcasaasigurari"));
    // A house the list lacks is added through its editor, once asked.
    PelornAutoCompletitionEdit3->Necunoscut = QStringLiteral("Nici o casa de asigurari de sanatate nu se numeste \"%1\".");
    PelornAutoCompletitionEdit3->AdaugaNou = [](const QString& typed) {
        return AdaugaPrinEditor(AdaugaInCatalog.CaseSanatate, typed);
    };
    f->addRow(QStringLiteral("Casa asigurari"), PelornAutoCompletitionEdit3);
    // The data of each item is the percent stored in procent_impozit.
    Impozit = new QComboBox(panel);
    Impozit->addItem(QStringLiteral("Impozit 10%"), 10);
    Impozit->addItem(QStringLiteral("Impozit 16%"), 16);
    Impozit->addItem(QStringLiteral("Nu plateste impozit"), 0);
    f->addRow(QString(), Impozit);
    // The tax chosen goes into the beneficiary's row as the clerk's typing,
    // as a field over the row would write it.
    auto* impozitInRand = new TFieldDataLink(Impozit);
    impozitInRand->SetDataSource(dm->sAjutor);
    impozitInRand->SetFieldName(QStringLiteral("procent_impozit"));
    // activated fires for the user's choice and not for setCurrentIndex, so showing another
    // beneficiary does not write the tax back. Outside an edit or an insert the choice is not
    // stored.
    connect(Impozit, &QComboBox::activated, this, Guarded([this, impozitInRand] {
        if (dm->tAjutor->State() == dsEdit || dm->tAjutor->State() == dsInsert) {
            dm->tAjutor->FieldByName(QStringLiteral("procent_impozit")).SetAsInteger(Impozit->currentData().toInt());
            impozitInRand->MarkTyped();
        }
    }));
    QuenorGrid1 = new QuenorGrid(panel, this, QStringLiteral("QuenorGrid1"));
    QuenorGrid1->SetDataSource(dm->sqManevra);
    QuenorGrid1->SetColumns({TColumn(QStringLiteral("nume"), QString(), 100), TColumn(QStringLiteral("prenume"), QString(), 100)});
    f->addRow(QStringLiteral("Persoane coasigurate"), QuenorGrid1);
    auto* b = new QHBoxLayout;
    Adauga = new QPushButton(QStringLiteral("Adauga "), panel);
    Modifica = new QPushButton(QStringLiteral("Modifica"), panel);
    Sterge = new QPushButton(QStringLiteral("Sterge"), panel);
    for (QPushButton* x : {Adauga, Modifica, Sterge}) {
        // Without Tab focus these buttons are skipped by focusNextChild, so Enter in CampKeyDown
        // does not stop on them.
        x->setFocusPolicy(Qt::ClickFocus);
        b->addWidget(x);
    }
    f->addRow(b);
    Data = edit("Data luarii in evidenta", "date_angajarii");
    Suma = edit("Suma cuvenita", "suma");
    h->addWidget(panel, 1);
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    QuenorGrid1->OnKeyDown = [this](int& key, int shift) { QuenorGrid1KeyDown(key, shift); };
    for (TDBEdit* e : {Nume, Prenume, Cnp, Serie, Numar, Adresa, Data, Suma})
        LegaTaste(e, [this](int& key, int shift) { CampKeyDown(key, shift); });
    connect(Adauga, &QPushButton::clicked, this, Guarded([this] { AdaugaClick(); }));
    connect(Modifica, &QPushButton::clicked, this, Guarded([this] { ModificaClick(); }));
    connect(Sterge, &QPushButton::clicked, this, Guarded([this] { StergeClick(); }));
    // List and panel are enabled in turn, so the current row cannot be changed from the list
    // during an edit. The focus is set last, because a disabled control cannot take it.
    nav->OnInainteActiune = [this](QObject*) {
        panel->setEnabled(true);
        dbg->setEnabled(false);
        Nume->setFocus();
    };
    nav->OnDupaActiune = [this](QObject*) {
        panel->setEnabled(false);
        dbg->setEnabled(true);
        dbg->setFocus();
    };
}

void TfAjutorSocial::FormShow()
{
    TDialogKelbo::FormShow();
    nav->ActualizeazaButoane();
    panel->setEnabled(false);
    dbg->setFocus();
    if (!dm->tAjutor->Active())
        dm->tAjutor->Open();
    dm->tAjutor->First();
    // qManevra may still be closed or filled by another screen, so the list is built for the first
    // row explicitly.
    ArataCoasigurati();
}

void TfAjutorSocial::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    // Reopening leaves tAjutor active with freshly read rows for the other screen that uses it.
    dm->tAjutor->Close();
    dm->tAjutor->Open();
    dm->qManevra->Close();
}

void TfAjutorSocial::ArataCoasigurati()
{
    if (dm->tAjutor->IsEmpty()) {
        dm->qManevra->Close();
        return;
    }
    // The scroll handler is called by hand so that the list follows a change to the co-insured
    // persons even though tAjutor has not moved.
    dm->tAjutorAfterScroll(*dm->tAjutor);
    // A percent other than 10, 16 or 0 shows as the first item, 10.
    Impozit->setCurrentIndex(std::max(0, Impozit->findData(dm->tAjutor->FieldByName(QStringLiteral("procent_impozit")).AsInteger())));
}

void TfAjutorSocial::dbgKeyDown(int& key, int)
{
    // Turns the keys into button numbers of nav; -1 lets the key through untouched.
    const int buton = key == Qt::Key_Return || key == Qt::Key_Enter ? 2
                      : key == Qt::Key_Escape                        ? 5
                      : key == Qt::Key_Insert                        ? 0
                      : key == Qt::Key_Delete                        ? 1
                                                                     : -1;
    if (buton < 0)
        return;
    // Cleared before the button acts, so that the grid does not handle the same key as well.
    key = 0;
    nav->ApasaButon(buton);
}

void TfAjutorSocial::CampKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        focusNextChild();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        // Escape gives up the whole edit of the beneficiary, not just the field.
        nav->Renunta();
    }
}

void TfAjutorSocial::QuenorGrid1KeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        ModificaClick();
    } else if (key == Qt::Key_Insert) {
        key = 0;
        AdaugaClick();
    } else if (key == Qt::Key_Delete) {
        key = 0;
        StergeClick();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        nav->Renunta();
    }
}

// Expects tCoasigurati_sociali to be in append or edit already, on the row to be changed. Without
// a dialog object the answer is mrCancel, the same as the clerk giving up. The list is rebuilt
// only after a save.
void TfAjutorSocial::editeazaCoasigurat()
{
    if (SalveazaDinDialog(dm->tCoasigurati_sociali,
                          [] { return fCoasigurati_sociali ? fCoasigurati_sociali->ShowModal() : mrCancel; },
                          {QStringLiteral("Coasiguratul"), false}))
        ArataCoasigurati();
    Suma->setFocus();
}

// A co-insured row points to its beneficiary by id, and a new beneficiary has none to give until
// posted.
void TfAjutorSocial::AdaugaClick()
{
    TZTable* a = dm->tAjutor;
    if (nav->Adaugare && a->State() == dsInsert) {
        // A new beneficiary is saved first; its id comes back with its row.
        a->Post();
        const int id = a->FieldByName(QStringLiteral("id")).AsInteger();
        a->Refresh();
        // The refresh may leave the table on another row, so the new beneficiary is found by id
        // and put back into edit for the clerk to continue. The state is then dsEdit, and a second
        // "Adauga" does not post again.
        a->Locate(QStringLiteral("id"), {id});
        a->Edit();
    }
    TZTable* c = dm->tCoasigurati_sociali;
    if (!c->Active())
        c->Open();
    c->Append();
    c->FieldByName(QStringLiteral("idpers")).SetAsInteger(a->FieldByName(QStringLiteral("id")).AsInteger());
    editeazaCoasigurat();
}

void TfAjutorSocial::ModificaClick()
{
    TZTable* c = dm->tCoasigurati_sociali;
    if (!c->Active())
        c->Open();
    // The list shown is qManevra, while the edit happens in the table, so the row is matched by
    // id. The empty list is tested first, so that no id is read from it; a row not found ends the
    // call.
    if (dm->qManevra->IsEmpty() || !c->Locate(QStringLiteral("id"), {dm->qManevra->FieldByName(QStringLiteral("id")).AsInteger()}))
        return;
    c->Edit();
    editeazaCoasigurat();
}

// Both questions must be answered with OK. The row is then found in the table by the id from the
// list, and one that cannot be found is left alone without a message.
void TfAjutorSocial::StergeClick()
{
    TZTable* c = dm->tCoasigurati_sociali;
    if (dm->qManevra->IsEmpty())
        return;
    if (MessageBox(QStringLiteral("Doriti stergerea inregistrarii curente?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK &&
        MessageBox(QStringLiteral("SIGUR ?"), QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK) {
        if (!c->Active())
            c->Open();
        if (c->Locate(QStringLiteral("id"), {dm->qManevra->FieldByName(QStringLiteral("id")).AsInteger()})) {
            c->Delete();
            ArataCoasigurati();
        }
    }
    Suma->setFocus();
}

// ---- the amounts ----

TfStatSocial::TfStatSocial(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fStatSocial")), instanta_(fStatSocial, this)
{
    SetCaption(QStringLiteral("StatSocial"));
    resize(700, 480);
    auto* v = new QVBoxLayout(this);
    auto* sus = new QHBoxLayout;
    // The percent belongs to the month's parameters and not to a beneficiary, hence the different
    // source from the fields in panel.
    Procent = new TDBEdit(this, this, QStringLiteral("Procent"));
    Procent->SetDataSource(dm->sParametrii);
    Procent->SetDataField(QStringLiteral("procent_social"));
    sus->addWidget(new QLabel(QStringLiteral("Procent de plata"), this));
    sus->addWidget(Procent);
    rec = new QPushButton(QStringLiteral("&Recalculeaza"), this);
    sus->addWidget(rec);
    v->addLayout(sus);
    auto* h = new QHBoxLayout;
    dbg = new QuenorGrid(this, this, QStringLiteral("dbg"));
    dbg->SetOptions(dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    dbg->SetDataSource(dm->sAjutor);
    dbg->SetColumns({TColumn(QStringLiteral("nume"), QString(), 120), TColumn(QStringLiteral("prenume"), QString(), 120)});
    dbg->OnKeyDown = [this](int& key, int shift) { dbgKeyDown(key, shift); };
    h->addWidget(dbg);
    panel = new QWidget(this);
    auto* f = new QFormLayout(panel);
    auto edit = [this, f](const char* eticheta, const char* camp) {
        auto* e = new TDBEdit(panel, this, QString::fromLatin1(camp));
        e->SetDataSource(dm->sStat);
        e->SetDataField(QString::fromLatin1(camp));
        f->addRow(QString::fromUtf8(eticheta), e);
        return e;
    };
    SumaCalc = edit("Suma recalculata", "suma_calc");
    Incalzire = edit("Ajutor incalzire", "incalzire");
    Diferente = edit("Alte diferente", "diferente");
    j1 = new QPushButton(QStringLiteral("&De acord"), panel);
    j2 = new QPushButton(QStringLiteral("Re&nunta"), panel);
    f->addRow(j1, j2);
    h->addWidget(panel, 1);
    v->addLayout(h, 1);
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    WayOut(j4);
    v->addWidget(j4);
    connect(rec, &QPushButton::clicked, this, Guarded([this] { recClick(); }));
    connect(j1, &QPushButton::clicked, this, Guarded([this] { j1Click(); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { j2Click(); }));
    connect(j4, &QPushButton::clicked, this, Guarded([this] { Close(); }));
    // Enter saves the percent and moves on to the button; it does not recalculate. Escape drops
    // the typed percent and closes the window.
    LegaTaste(Procent, [this](int& key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            Procent->UpdateRecord();
            if (dm->tParametrii->State() == dsEdit)
                dm->tParametrii->Post();
            rec->setFocus();
        } else if (key == Qt::Key_Escape) {
            key = 0;
            dm->tParametrii->Cancel();
            Close();
        }
    });
}

// Switches between choosing a person in the list and editing that person's amounts.
void TfStatSocial::modLista(bool editare)
{
    dbg->setEnabled(!editare);
    panel->setEnabled(editare);
    j1->setVisible(editare);
    j2->setVisible(editare);
}

// The window works in two stages: the percent first, then the list, which stays disabled until
// recClick has run.
void TfStatSocial::FormShow()
{
    TDialogKelbo::FormShow();
    // The parameters go into edit only when the row of the month was found.
    if (LaParametriiLunii())
        dm->tParametrii->Edit();
    Procent->setEnabled(true);
    rec->setEnabled(true);
    Procent->setFocus();
    modLista(false);
    // Must follow modLista(false), which has just enabled the list.
    dbg->setEnabled(false);
    if (!dm->tAjutor->Active())
        dm->tAjutor->Open();
    dm->tStat->Close();
    dm->tStat->Open();
}

// Edits not confirmed by the time of closing, of the percent or of the amounts, are dropped.
void TfStatSocial::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    if (dm->tParametrii->State() == dsEdit)
        dm->tParametrii->Cancel();
    if (dm->tStat->State() == dsEdit)
        dm->tStat->Cancel();
}

// Ends the first stage. An empty percent counts as 0 and therefore sets the calculated amounts to
// 0.
void TfStatSocial::recClick()
{
    Procent->UpdateRecord();
    const QString text = dm->tParametrii->FieldByName(QStringLiteral("procent_social")).AsString();
    const Currency procent = text.isEmpty() ? Currency() : Currency::FromString(text);
    RecalculeazaAjutoare(procent);
    // The amounts were changed by SQL behind tStat, so it is reopened to show them.
    dm->tStat->Close();
    dm->tStat->Open();
    dbg->setEnabled(true);
    Procent->setEnabled(false);
    rec->setEnabled(false);
    dbg->setFocus();
}

void TfStatSocial::dbgKeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        if (dm->tAjutor->IsEmpty())
            return;
        const int id = dm->tAjutor->FieldByName(QStringLiteral("id")).AsInteger();
        // Looked up by person, month and year together, because one person has a row for each
        // month. Without a match, Enter does nothing; the recalculation before this stage adds the
        // missing rows.
        if (!dm->tStat->Locate(QStringLiteral("idpers;luna;anul"), {id, dm->LunaCurenta, dm->AnulCurent}))
            return;
        dm->tStat->Edit();
        modLista(true);
        SumaCalc->setFocus();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        // Back to the first stage. RecalculeazaAjutoare posted the parameters, so they are put
        // into edit again for a new percent.
        if (LaParametriiLunii() && dm->tParametrii->State() != dsEdit)
            dm->tParametrii->Edit();
        Procent->setEnabled(true);
        rec->setEnabled(true);
        dbg->setEnabled(false);
        Procent->setFocus();
    }
}

void TfStatSocial::j1Click()
{
    for (TDBEdit* e : {SumaCalc, Incalzire, Diferente})
        e->UpdateRecord();
    // If the post fails, the lines below are not reached and the panel stays open with the typed
    // amounts.
    dm->tStat->Post();
    modLista(false);
    dbg->setFocus();
}

void TfStatSocial::j2Click()
{
    dm->tStat->Cancel();
    modLista(false);
    dbg->setFocus();
}

// ---- the payroll ----

TqStatSocial::TqStatSocial()
    : TqrLista(QStringLiteral("qStatSocial"), QStringLiteral("STAT DE PLATA AJUTOARE SOCIALE"), dm->qManevra, poLandscape,
               {ColoanaText("Nume si prenume", "nume + ' ' + prenume", 42, "nume"),
                ColoanaText("Act de identitate", "serie + ' ' + numar", 24, "act"), ColoanaText("CNP", "cnp", 27, "cnp"),
                ColoanaSuma("Suma cuvenita", QStringLiteral("suma"), 17), ColoanaSuma("Recalculat", QStringLiteral("suma_calc"), 17),
                ColoanaSuma("Ajutor de incalzire", QStringLiteral("incalzire"), 17),
                ColoanaSuma("Alte diferente", QStringLiteral("diferente"), 17),
                ColoanaSuma("Suma totala", QStringLiteral("suma_calc + incalzire + diferente"), 17, QStringLiteral("sumatotala")),
                ColoanaSuma("CASS", QStringLiteral("sanatate"), 15), ColoanaSuma("Impozit", QStringLiteral("impozit"), 15),
                ColoanaSuma("Rest de plata", QStringLiteral("restplata"), 18),
                ColoanaText("Semnatura", "'..............'", 25, "semnatura")})
{
    // The second title line, under a name of its own: the hub writes the month and the year into
    // it before each preview.
    text = QRLabel2;
    procent = Eticheta(Titlu, QStringLiteral("procent"), QString(), 0, 14, 9);
    BlocSemnaturi(Rezumat, 10, certifica, QRLabel12, QRLabel13, QRLabel14);
    certifica->Caption = QString();
    Datal->Enabled = true;
    // The percent is read when printing starts and not when the report is built, because one
    // report object serves all the previews.
    BeforePrint = [this](TQuickRep&, bool&) {
        PuneFirma();
        procent->Caption = QStringLiteral("Procent de plata: ") +
                           dm->tParametrii->FieldByName(QStringLiteral("procent_social")).AsString() + QStringLiteral(" %");
    };
    // The signatures are filled in just before the summary band is printed, so they follow the
    // settings in force at that moment.
    Rezumat->BeforePrint = [this](TQRBand&, bool&) {
        FillSignatureBand(QRLabel12, QRLabel13, QRLabel14, certifica, 90, SursaCertificare::TextParametri,
                          TestCertificare::NeGol);
    };
}
