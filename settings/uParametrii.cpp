/*
 * Builds a data-bound window from tables of column names and moves one shared dataset,
 * dm->tParametrii, through its states. Showing the window puts the month's row in edit, or appends
 * one when there is none; the controls then write into that row until the accept button posts it
 * or closing cancels it. The default values take a path of their own: they are read first, posted
 * with the row, and followed by a script while the table is closed. The signatory buttons choose a
 * section, narrow the employees to it and hand over to fTextStat.
 */
#include "settings/uParametrii.h"

#include "components/Alegere.h"
#include "components/TasteFerestre.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbControls.h"
#include "settings/uTextStat.h"
#include "shell/Actualizari.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/ListeNationale.h"
#include "shell/PreluareInCurs.h"
#include "shell/Setari.h"
#include "shell/ValoriImplicite.h"
#include "shell/uSelSectie.h"
#include "shell/udm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TfParametrii* fParametrii = nullptr;

namespace settings::parametrii_fereastra {

// coloana is both the field bound to the control and its key in controale_, so it must match a
// column of the parameters table.
struct Camp {
    const char* coloana;
    const char* eticheta;
    bool citire;  // statutory: changed only by the defaults and the params script
};

// In the order Enter walks through them.
const Camp kCampuri[] = {
    {"zilelucratoare", "Zile lucratoare", false},
    {"zileavans", "Numar zile pentru avans", false},
    {"salminim", "Salariul minim", true},
    {"salmediu", "Salariul mediu", true},
    {"procentsomajangajator", "Procent pentru angajator", true},
    {"procentsomajangajat", "Procent pentru angajat", true},
    {"procentcasangajator", "conditii normale", true},
    {"procentcasgrupa2", "conditii deosebite", true},
    {"procentcasgrupa1", "conditii speciale", true},
    {"procentcasangajat", "CAS angajat", true},
    {"procentcassangajator", "CASS angajator", true},
    {"procentcassangajat", "CASS angajat", true},
    {"procentfambp", "Procent calcul contributie la Fondul de Accidente de Munca si Boli Profesionale (F.A.M.B.P)",
     false},
    {"procentcci", "Procent calcul contributie pentru Concedii si Indemnizatii (C.C.I.)", true},
    {"procentgarantare", "Procent calcul Fond Garantare", false},
    {"procentcomisionitm", "Procent calcul contributie I.T.M.", false},
    {"deducerepersonala", "Cuantum deducere personala de baza", true},
    {"procentimpozit", "Procent calcul impozit pe salarii", true},
    {"procentoranoapte", "Procent pentru calculul orelor de noapte", false},
    {"procentoresup1", "Procent calcul ore suplimentare 1", false},
    {"procentoresup2", "Procent calcul ore suplimentare 2", false},
    {"procentoresd", "Procent calcul ore lucrate sambata/dumnica", false},
    {"procentorastop", "Procent pentru calculul orelor stop de productie", false},
    {"valoareorastop", "Valoarea orei stop de productie", false},
    {"normamedie", "Norma medie a lunii in ore", false},
    {"oreminimtichet", "Numar ore/zi minim lucrate pentru un tichet", false},
    {"tichetnet", "Valoare tichet net", false},
    {"tichetbrut", "Valoare tichet brut", false},
    {"salminimc", "Salariul minim pentru compensare unitati bugetare", false},
};

const std::pair<const char*, const char*> kBife[] = {
    {"farahandicapati", "NU platesc fond suplimentar pentru pers. cu handicap"},
    {"CCIfaracolaboratori", "NU platesc CCI pentru colaboratori"},
    {"sanatatefaracodcivil", "NU platesc contrib. unitatii la sanatate pentru colaboratori"},
    {"sanatate_sase_virgula_cinci", "Cota de santate pentru ajutor social 6,5%"},
};

TZTable* parametri() { return dm->tParametrii; }

constexpr int kLatimeEticheta = 300, kLatimeCamp = 140;

// Returns false when the month has no row yet, which FormShow takes as the sign to append one. The
// other callers use it after a reopening, to bring the cursor back to the month.
bool cautaLuna()
{
    TZTable* p = parametri();
    if (!p->Active())
        p->Open();
    return p->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent});
}

// Only a row in browse state is put in edit; one already being edited or inserted keeps its state
// and its unsaved values.
void editeaza()
{
    if (parametri()->State() == dsBrowse)
        parametri()->Edit();
}

}  // namespace settings::parametrii_fereastra

using namespace settings;

TfParametrii::TfParametrii(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fParametrii")), instanta_(fParametrii, this)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    SetCaption(QStringLiteral("Parametrii aplicatiei"));
    KeyPreview = true;
    auto* exterior = new QVBoxLayout(this);
    inchide = ButonSetari(this, QStringLiteral("inchide"), QStringLiteral("X"));
    WayOut(inchide);
    inchide->setFixedWidth(28);
    exterior->addWidget(inchide, 0, Qt::AlignRight);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(12);
    exterior->addLayout(g);
    int n = 0;
    // Two pairs a line; the long captions wrap so that the window fits the
    // screen, the boxes span a pair.
    auto aseaza = [&](QWidget* control, const QString& eticheta) {
        // Each call takes the next half line: n = 0 gives row 0, column 0, and n = 3 gives row 1,
        // column 2, with the caption in column 2 and the control in column 3.
        const int rand = n / 2, col = (n % 2) * 2;
        if (eticheta.isEmpty()) {
            g->addWidget(control, rand, col, 1, 2);
        } else {
            auto* l = new QLabel(eticheta, this);
            l->setWordWrap(true);
            l->setFixedWidth(parametrii_fereastra::kLatimeEticheta);
            l->setMinimumHeight(l->heightForWidth(parametrii_fereastra::kLatimeEticheta));
            g->addWidget(l, rand, col);
            g->addWidget(control, rand, col + 1);
        }
        ++n;
    };
    for (const parametrii_fereastra::Camp& c : parametrii_fereastra::kCampuri) {
        aseaza(edit(this, QString::fromLatin1(c.coloana), c.citire), QString::fromLatin1(c.eticheta));
        if (QLatin1String(c.coloana) == QLatin1String("zileavans")) {
            caen = new TDBLookupComboBox(this, this, QStringLiteral("caen"));
            caen->SetListSource(dm->sCaen);
            caen->SetKeyField(QStringLiteral("caen"));
            caen->SetListField(QStringLiteral("caen"));
            caen->SetDataSource(dm->sParametrii);
            caen->SetDataField(QStringLiteral("caen"));
            caen->setFixedWidth(parametrii_fereastra::kLatimeCamp);
            controale_.insert(QStringLiteral("caen"), caen);
            aseaza(caen, QStringLiteral("Cod C.A.E.N."));
        }
    }
    for (const auto& [coloana, text] : parametrii_fereastra::kBife) {
        auto* b = new TDBCheckBox(this, this, QString::fromLatin1(coloana));
        b->setText(QString::fromUtf8(text));
        b->SetDataSource(dm->sParametrii);
        b->SetDataField(QString::fromLatin1(coloana));
        // The key is made lower case: the box of CCIfaracolaboratori is found with
        // Control("ccifaracolaboratori"), while the field binding above keeps the name as written.
        controale_.insert(QString::fromLatin1(coloana).toLower(), b);
        aseaza(b, QString());
    }

    pc1 = new QStackedWidget(this);
    pc1->setObjectName(QStringLiteral("pc1"));
    // Index 0 stays blank for the pay types without extra fields; the order of the pages must
    // match the numbers chosen in FormShow.
    pc1->addWidget(new QWidget(pc1));
    pc1->addWidget(pagina({{"procgarda1", "Procent ore garda 1 (in timpul saptamanii)"},
                           {"procgarda2", "Procent ore garda 2 (in zilele libere)"}}));
    pc1->addWidget(pagina({{"referintaconsultant", "Valoarea referinta profesor consultant"},
                           {"referintaconducere", "Valoarea referinta calcul indemnizatie conducere"}}));
    pc1->addWidget(pagina({{"valoare_minut_acord", "Valoare minut acord"}, {"prag_randament", "Prag minim randament"}}));
    exterior->addWidget(pc1);

    auto* butoane = new QHBoxLayout;
    JvXPButton1 = ButonSetari(this, QStringLiteral("JvXPButton1"), QStringLiteral("&De acord"));
    JvXPButton4 = ButonSetari(this, QStringLiteral("JvXPButton4"), QStringLiteral("&Valori implicite"));
    JvXPButton2 = ButonSetari(this, QStringLiteral("JvXPButton2"), QStringLiteral("&Semnaturi pe state"));
    JvXPButton3 = ButonSetari(this, QStringLiteral("JvXPButton3"), QStringLiteral("Responsabil declaratii"));
    incarcaCaen = ButonSetari(this, QStringLiteral("incarcaCaen"), QStringLiteral("Lista C&AEN..."));
    for (QPushButton* b : {JvXPButton1, JvXPButton4, JvXPButton2, JvXPButton3, incarcaCaen})
        butoane->addWidget(b);
    exterior->addLayout(butoane);
    auto apasa = [this](QPushButton* b, void (TfParametrii::*h)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, h] { (this->*h)(); }));
    };
    apasa(JvXPButton1, &TfParametrii::JvXPButton1Click);
    apasa(JvXPButton2, &TfParametrii::JvXPButton2Click);
    apasa(JvXPButton3, &TfParametrii::JvXPButton3Click);
    apasa(JvXPButton4, &TfParametrii::JvXPButton4Click);
    apasa(inchide, &TfParametrii::inchideClick);
    apasa(incarcaCaen, &TfParametrii::incarcaCaenClick);

    auto* taste = new RutareTaste(this, [this](int& key, int shift) {
        if (focusWidget() == caen)
            caenKeyDown(key, shift);
        else
            DBEdit1KeyDown(key, shift);
    });
    taste->AdaugaCopii(this);
}

// Makes an edit bound to one column and records it in controale_, so Control() can find it. With
// citire the box is also disabled, which makes Enter pass over it: from the CAEN list focus goes
// on to procentfambp, past the statutory rates between them.
TDBEdit* TfParametrii::edit(QWidget* parinte, const QString& coloana, bool citire)
{
    auto* e = new TDBEdit(parinte, this, coloana);
    e->SetDataSource(dm->sParametrii);
    e->SetDataField(coloana);
    e->setFixedWidth(parametrii_fereastra::kLatimeCamp);
    if (citire) {
        e->SetReadOnly(true);
        e->SetColor(QColor(234, 234, 234));
        e->setEnabled(false);
        // The rate is read, not typed: dark text on the grey.
        QPalette p = e->palette();
        p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
        e->setPalette(p);
    }
    controale_.insert(coloana, e);
    return e;
}

QWidget* TfParametrii::pagina(const std::initializer_list<std::pair<const char*, const char*>>& campuri)
{
    auto* w = new QWidget(pc1);
    auto* g = new QGridLayout(w);
    int rand = 0;
    for (const auto& [coloana, eticheta] : campuri) {
        g->addWidget(new QLabel(QString::fromUtf8(eticheta), w), rand, 0);
        g->addWidget(edit(w, QString::fromLatin1(coloana), false), rand, 1);
        ++rand;
    }
    return w;
}

void TfParametrii::FormShow()
{
    TDialogKelbo::FormShow();
    TZTable* p = parametrii_fereastra::parametri();
    if (parametrii_fereastra::cautaLuna()) {
        p->Edit();
    } else {
        // Inserted by the next save.
        p->Append();
        // Month and year are set at once, so that cautaLuna can find the appended row after the
        // save.
        p->FieldByName(QStringLiteral("luna")).SetAsInteger(dm->LunaCurenta);
        p->FieldByName(QStringLiteral("anul")).SetAsInteger(dm->AnulCurent);
    }
    // A minimum wage of 0 is taken as a month whose statutory values are not filled yet, and only
    // then are the defaults offered; F2 unlocks the button for a month already filled.
    JvXPButton4->setEnabled(p->FieldByName(QStringLiteral("salminim")).AsInteger() == 0);
    const int tip = p->FieldByName(QStringLiteral("tipsalarizare")).AsInteger();
    // Trelmax wins over the pay type: with it set, tip = 2 still shows page 3. Otherwise 2 gives
    // page 1, 3 gives page 2, and other values, 0 included, give the blank page.
    const int pagina = dm->Trelmax ? 3 : tip == 2 ? 1 : tip == 3 ? 2 : 0;
    for (int i = 0; i < pc1->count(); ++i)
        pc1->widget(i)->setEnabled(i == pagina);
    pc1->setCurrentIndex(pagina);
    Control(QStringLiteral("zilelucratoare"))->setFocus();
}

// Setting key to 0 marks it as handled. Enter moves to the next control, Escape closes without
// saving, and F2 unlocks the default values.
void TfParametrii::DBEdit1KeyDown(int& key, int)
{
    if (EsteEnter(key)) {
        key = 0;
        focusNextChild();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        inchideClick();
    } else if (key == Qt::Key_F2) {
        key = 0;
        JvXPButton4->setEnabled(true);
    }
}

void TfParametrii::caenKeyDown(int& key, int shift)
{
    // Leaving the list by mouse brings nothing.
    if (EsteEnter(key) && caen->KeyValue().isValid()) {
        // A code without a rate leaves procentfambp as it was. That field stays editable, so the
        // rate brought here can still be changed before saving.
        const QVariant tarif = dm->tCaen->Lookup(QStringLiteral("caen"), {caen->KeyValue()}, QStringLiteral("tarif"));
        if (!tarif.isNull()) {
            parametrii_fereastra::editeaza();
            parametrii_fereastra::parametri()->FieldByName(QStringLiteral("procentfambp")).SetValue(tarif);
        }
    }
    DBEdit1KeyDown(key, shift);
}

void TfParametrii::FormKeyDown(int& key, int shift) { DBEdit1KeyDown(key, shift); }

void TfParametrii::JvXPButton1Click()
{
    TZTable* p = parametrii_fereastra::parametri();
    // Closing and reopening reads the row back from the database, and the cursor has to return to
    // the month before the commission is checked, or the check could read another month's row. If
    // Post throws, the rest is skipped and the window is not accepted.
    p->Post();
    p->Close();
    p->Open();
    parametrii_fereastra::cautaLuna();
    // Saved as typed; an unusual commission is only pointed out.
    if (!ComisionItmUzual(p->FieldByName(QStringLiteral("procentcomisionitm")).AsFloat()))
        ShowMessage(QStringLiteral("Procent comision I.T.M. diferit de 0,75 si de 0,25!!!"));
    SetModalResult(mrOk);
}

void TfParametrii::inchideClick()
{
    // Cancel comes before Close so that the shared table is not left in editing; it drops the
    // typed changes, or the whole row if FormShow appended it.
    parametrii_fereastra::parametri()->Cancel();
    Close();
}

// Reads the defaults, checks the schema name, saves the values, then runs the parameter script.
// The takeover skips the question and is left with a row in browse state; the window gets its row
// back in edit for further typing.
void TfParametrii::JvXPButton4Click()
{
    TZTable* p = parametrii_fereastra::parametri();
    const bool preluare = PreluareInDesfasurare();
    if (preluare) {
        parametrii_fereastra::editeaza();
    } else if (MessageBox(QStringLiteral("Doriti incarcarea valorilor implicite?"), QStringLiteral("ATENTIE!"),
                          MB_YESNO) != IDYES) {
        return;
    }
    // Every value is read before the row changes: a bad one in app.ini
    // leaves the row as it was.
    const std::vector<ValoareImplicita> valori = ValoriImpliciteLuna(dm->LunaCurenta, dm->AnulCurent);
    const QString schema = dm->tMonitor->FieldByName(QStringLiteral("nume")).AsString();
    if (!IsValidSchemaName(schema))
        throw Exception(QStringLiteral("Numele schemei firmei nu este valid: \"%1\"").arg(schema));

    parametrii_fereastra::editeaza();
    for (const ValoareImplicita& v : valori)
        p->FieldByName(v.coloana).SetAsFloat(v.valoare);
    p->Post();
    // The table stays closed while the script runs, so the reopening shows what the script left in
    // the database.
    p->Close();

    auto redeschide = [&] {
        p->Open();
        parametrii_fereastra::cautaLuna();
        // The takeover goes on with the row in browse state.
        if (!preluare)
            p->Edit();
    };
    try {
        // After a failed script the table is still reopened on the month, so the bound controls
        // have a row again, and the exception goes on to the caller.
        RuleazaScriptParametri(schema);
    } catch (...) {
        redeschide();
        throw;
    }
    redeschide();
}

// Common path of the two signatory buttons. pentruDeclaratii is 0 for the statement signatories
// and 1 for the person responsible for the declarations, and selects the rows fTextStat lists and
// writes. The clean-up comes before the section is chosen, so cancelling that choice does not undo
// it.
void TfParametrii::semnaturi(int pentruDeclaratii, bool curataOrfani)
{
    if (curataOrfani) {
        // Signatories whose employee no longer exists are dropped.
        TZQuery* q = dm->qManevra;
        // Two deletes are needed because in SQL a null idpers makes "not in" neither true nor
        // false, so the first one passes over such rows.
        for (const QString& text :
             {QStringLiteral("delete from %1responsabili where idpers not in (select id from %1personal)"),
              QStringLiteral("delete from %1responsabili where idpers isnull")}) {
            q->Close();
            q->SQL.SetText(text.arg(dm->PrefixSchema));
            q->ExecSQL();
        }
        dm->tresponsabili->Refresh();
    }
    if (!fSelSectie || fSelSectie->ShowModal() != mrOk)
        return;
    // The filter has to last as long as the modal window, hence a named local: section 7 gives
    // idsectie = '7', and fTextStat offers that section's employees.
    const FiltruTemporar angajatiiSectiei(
        dm->tPersonal,
        QStringLiteral("idsectie = '%1'").arg(dm->tSectii->FieldByName(QStringLiteral("id")).AsInteger()));
    if (fTextStat) {
        // Set before ShowModal, because FormShow of that window passes it to its query.
        fTextStat->PentruDeclaratii = pentruDeclaratii;
        fTextStat->ShowModal();
    }
}

void TfParametrii::JvXPButton2Click() { semnaturi(0, true); }

void TfParametrii::incarcaCaenClick()
{
    if (!VerificaDrept(Operatie::ListeNationale))
        return;
    if (!IncarcaListaNationalaDinFisier(this, *dm->db, ListaNationala::Caen))
        return;
    // The list of codes offered here, read anew; the month's code stays.
    TZTable* coduri = dm->tCaen;
    if (coduri->Active())
        coduri->Refresh();
    else
        coduri->Open();
}

void TfParametrii::JvXPButton3Click() { semnaturi(1, false); }
