/*
 * Edits one medical-leave certificate in dm's tConcediiMedicale: its period, its code, the days
 * each payer bears and the amounts that follow from them. Showing the screen loads the employee's
 * average from the leave bases; the dates then give the number of days and decide whether the
 * certificate belongs to another month, which in turn decides the average used. The amounts are
 * days by average by the code's percentage. "De acord" repeats the checks and the calculation on
 * the final values before closing, so the result does not depend on which buttons were pressed
 * earlier.
 */
#include "timesheet/uConcediiMedicale.h"

#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/ZileLucratoare.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"
#include "timesheet/CampData.h"
#include "timesheet/MedieCm.h"
#include "timesheet/TasteCamp.h"
#include "timesheet/uBazaCm.h"
#include "timesheet/uCertificatInitial.h"
#include "timesheet/uSelCoduriBoli.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace timesheet::concedii {

QString text(const char* t) { return QString::fromUtf8(t); }

TField& camp(const char* coloana) { return dm->tConcediiMedicale->FieldByName(text(coloana)); }
int intreg(const char* coloana) { return camp(coloana).AsInteger(); }
void scrie(const char* coloana, qint64 v) { camp(coloana).SetAsLargeInt(v); }

const char* const kFaraPerioada = "Data de sfarsit a concediului este inaintea datei de inceput!";
const char* const kSerieScurta = "Seria certificatului trebuie sa aiba cel putin 2 caractere!";
const char* const kZileNecorelate =
    "Zilele suportate (unitate, BFUNASS, FAMBP, accident unitate) trebuie sa insumeze numarul de zile!";

}  // namespace timesheet::concedii

using namespace timesheet;

// Gives the global form pointer as this class, or null when no such screen exists, so callers must
// test the result.
TfConcediiMedicale* ConcediiMedicale() { return dynamic_cast<TfConcediiMedicale*>(fConcediiMedicale); }

TfConcediiMedicale::TfConcediiMedicale(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fConcediiMedicale")), instanta_(fConcediiMedicale, this)
{
    using concedii::text;
    SetCaption(text("Certificate concedii medicale"));
    auto* layout = new QVBoxLayout(this);
    panel = new QWidget(this);
    panel->setObjectName(text("panel"));
    layout->addWidget(panel);
    auto* coloana = new QVBoxLayout(panel);
    coloana->setContentsMargins(0, 0, 0, 0);

    const auto edit = [this](QWidget* p, const char* nume, const char* col) {
        auto* e = new TDBEdit(p, this, text(nume));
        e->SetDataSource(dm->sConcediiMedicale);
        e->SetDataField(text(col));
        return e;
    };
    const auto bifa = [this](QWidget* p, const char* nume, const char* eticheta, const char* col) {
        auto* b = new TDBCheckBox(p, this, text(nume));
        b->setText(text(eticheta));
        b->SetDataSource(dm->sConcediiMedicale);
        b->SetDataField(text(col));
        return b;
    };
    const auto data = [this](QWidget* p, const char* nume, const char* col) {
        auto* d = new TDBDateEdit(p, this, text(nume));
        d->SetDataSource(dm->sConcediiMedicale);
        d->SetDataField(text(col));
        return d;
    };
    const auto buton = [this](QWidget* p, const char* nume, const char* eticheta) {
        auto* b = new QPushButton(text(eticheta), p);
        b->setObjectName(text(nume));
        return b;
    };

    // ---- the certificate ----
    auto* cm = new QGroupBox(text(" Concediu medical "), panel);
    auto* g = new QGridLayout(cm);
    g->setHorizontalSpacing(8);
    Serie = edit(cm, "Serie", "serie");
    Numar = edit(cm, "Numar", "numar");
    CodBoala = new TDBComboBox(cm, this, text("CodBoala"));
    QStringList coduri;
    // The items are "01" to "16", always two digits. DeAcordClick compares the stored code with
    // "08" as text, so the leading zero matters.
    for (int c = 1; c <= 16; ++c)
        coduri << QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
    CodBoala->SetItems(coduri);
    CodBoala->SetDataSource(dm->sConcediiMedicale);
    CodBoala->SetDataField(text("cod"));
    Cu80 = bifa(cm, "Cu80", "cu 80%", "cu80");
    g->addWidget(new QLabel(text("Serie"), cm), 0, 0);
    g->addWidget(Serie, 0, 1);
    g->addWidget(new QLabel(text("Numar"), cm), 0, 2);
    g->addWidget(Numar, 0, 3);
    g->addWidget(new QLabel(text("Cod boala"), cm), 0, 4);
    g->addWidget(CodBoala, 0, 5);
    g->addWidget(Cu80, 0, 6);
    DeLa = data(cm, "DeLa", "dela");
    PanaLa = data(cm, "PanaLa", "panala");
    NumarZile = edit(cm, "NumarZile", "nrzile");
    NumarZile->setToolTip(
        text("Primele 5 zile suportate de unitate; Pentru accidente de munca primele 3 zile suportate de unitate "));
    // Counted on the calendar from the period, never typed.
    NumarZile->SetReadOnly(true);
    NumarZile->SetColor(QColor(220, 220, 220));
    DinAltaLuna = bifa(cm, "DinAltaLuna", "e din alta luna ", "dinaltaluna");
    g->addWidget(new QLabel(text("De la"), cm), 1, 0);
    g->addWidget(DeLa, 1, 1);
    g->addWidget(new QLabel(text("Pana La"), cm), 1, 2);
    g->addWidget(PanaLa, 1, 3);
    g->addWidget(new QLabel(text("Numar zile"), cm), 1, 4);
    g->addWidget(NumarZile, 1, 5);
    g->addWidget(DinAltaLuna, 1, 6);
    EInitial = bifa(cm, "EInitial", "e initial", "initial");
    ConcediuInitial = buton(cm, "ConcediuInitial", "&Concediu       initial");
    EtichetaMedieSugerata = new QLabel(text("Medie calcul sugerata"), cm);
    // Bound to the same column as Medie at the bottom of the screen: typing a suggested average
    // here changes the one shown there.
    MedieSugerata = edit(cm, "MedieSugerata", "medie");
    g->addWidget(EInitial, 2, 0, 1, 2);
    g->addWidget(ConcediuInitial, 2, 2, 1, 2);
    g->addWidget(EtichetaMedieSugerata, 2, 4);
    g->addWidget(MedieSugerata, 2, 5);
    CodUrgent = edit(cm, "CodUrgent", "codurgent");
    VerificaUrgent = buton(cm, "VerificaUrgent", "Verifica ...");
    CodContag = edit(cm, "CodContag", "codcontag");
    VerificaContag = buton(cm, "VerificaContag", "Verifica ...");
    CnpCopil = edit(cm, "CnpCopil", "cnp_copil");
    g->addWidget(new QLabel(text("Cod urgenta medico-chirurgicala"), cm), 3, 0, 1, 3);
    g->addWidget(CodUrgent, 3, 3, 1, 2);
    g->addWidget(VerificaUrgent, 3, 5);
    g->addWidget(new QLabel(text("Cod boala infecto-contagioasa"), cm), 4, 0, 1, 3);
    g->addWidget(CodContag, 4, 3, 1, 2);
    g->addWidget(VerificaContag, 4, 5);
    g->addWidget(new QLabel(text("CNP copil (pt. ingrijire copil)"), cm), 5, 0, 1, 3);
    g->addWidget(CnpCopil, 5, 3, 1, 2);
    coloana->addWidget(cm);

    // ---- the payers ----
    auto* ind = new QGroupBox(text("Concediu/indemnizatie"), panel);
    auto* p = new QGridLayout(ind);
    p->addWidget(new QLabel(text("Zile"), ind), 0, 2);
    p->addWidget(new QLabel(text("Suma"), ind), 0, 3);
    // Adds one payer's row: days to type and an amount to read. The two pointers are passed by
    // reference so that the members themselves are filled. Rows start at 1 because row 0 holds the
    // headings, and an empty grupa leaves the first column blank.
    const auto platitor = [&](int rand, const char* grupa, const char* eticheta, TDBEdit*& zile, const char* numeZile,
                              const char* colZile, TDBEdit*& suma, const char* numeSuma, const char* colSuma) {
        if (*grupa)
            p->addWidget(new QLabel(text(grupa), ind), rand, 0);
        p->addWidget(new QLabel(text(eticheta), ind), rand, 1);
        zile = edit(ind, numeZile, colZile);
        suma = edit(ind, numeSuma, colSuma);
        // Computed from the days; the grey says so.
        suma->SetReadOnly(true);
        suma->SetColor(QColor(212, 208, 200));
        zile->setFixedWidth(70);
        suma->setFixedWidth(110);
        p->addWidget(zile, rand, 2);
        p->addWidget(suma, rand, 3);
    };
    p->setColumnStretch(4, 1);
    platitor(1, "", "suportate din  fondul unitatii", ZileUnitate, "ZileUnitate", "zilecmu", SumaUnitate,
             "SumaUnitate", "sumacmu");
    platitor(2, "", "suportate din BFUNASS", ZileBfunass, "ZileBfunass", "zilecma", SumaBfunass, "SumaBfunass",
             "sumacma");
    platitor(3, "", "suportate din FAMBP", ZileFambp, "ZileFambp", "zilecmr", SumaFambp, "SumaFambp", "sumacmr");
    platitor(4, "Accident munca", "suportate de unitate", ZileAccUnitate, "ZileAccUnitate", "zilecmru",
             SumaAccUnitate, "SumaAccUnitate", "sumacmru");
    coloana->addWidget(ind);

    // ---- the average ----
    auto* medie = new QHBoxLayout;
    EtichetaMedie = buton(panel, "EtichetaMedie", "Medie zilnica pentru calcul: ");
    EtichetaMedie->setFlat(true);
    EtichetaMedie->setCursor(Qt::PointingHandCursor);
    EtichetaMedie->setStyleSheet(text("QPushButton { color: #000080; text-decoration: underline; text-align: left; }"));
    StagiuIncomplet = new QLabel(text("Sagiul de cotizare incomplet!!!"), panel);
    StagiuIncomplet->setObjectName(text("StagiuIncomplet"));
    StagiuIncomplet->setStyleSheet(text("QLabel { color: #c00000; font-weight: bold; }"));
    StagiuIncomplet->hide();
    const auto afisaj = [this](const char* nume, const char* col) {
        auto* t = new TDBText(panel, this, text(nume));
        t->SetDataSource(dm->sConcediiMedicale);
        t->SetDataField(text(col));
        return t;
    };
    BazaCalc = afisaj("BazaCalc", "baza_calc");
    ZiBzCalc = afisaj("ZiBzCalc", "zi_bz_calc");
    Medie = afisaj("Medie", "medie");
    medie->addWidget(EtichetaMedie);
    medie->addWidget(StagiuIncomplet);
    medie->addStretch();
    medie->addWidget(BazaCalc);
    medie->addWidget(new QLabel(text("/"), panel));
    medie->addWidget(ZiBzCalc);
    medie->addWidget(new QLabel(text("="), panel));
    medie->addWidget(Medie);
    coloana->addLayout(medie);

    // ---- where and when it was granted ----
    auto* jos = new QHBoxLayout;
    LocPrescriere = new QGroupBox(text(" Loc prescriere "), panel);
    LocPrescriere->setObjectName(text("LocPrescriere"));
    auto* locuri = new QHBoxLayout(LocPrescriere);
    Locuri = new QButtonGroup(this);
    const char* const numeLocuri[] = {"Medic familie", "Spital", "Ambulatoriu", "CAS"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(text(numeLocuri[i]), LocPrescriere);
        // Button ids run from 0 to 3, while loc_pres stores 1 to 4; FormShow and DeAcordClick
        // shift by one between them.
        Locuri->addButton(r, i);
        locuri->addWidget(r);
    }
    // Written into the certificate by "De acord".
    HoldsTyping({LocPrescriere});
    jos->addWidget(LocPrescriere);
    auto* acord = new QGridLayout;
    DataAcord = data(panel, "DataAcord", "data_acord");
    NrAviz = edit(panel, "NrAviz", "nr_aviz");
    acord->addWidget(new QLabel(text("Data acordarii"), panel), 0, 0);
    acord->addWidget(DataAcord, 0, 1);
    acord->addWidget(new QLabel(text("Numar aviz medic expert"), panel), 1, 0);
    acord->addWidget(NrAviz, 1, 1);
    jos->addLayout(acord);
    coloana->addLayout(jos);

    auto* butoane = new QHBoxLayout;
    CalculConcediu = buton(this, "CalculConcediu", "   Calcul concediu !");
    DeAcord = buton(this, "DeAcord", "&De acord");
    Anuleaza = buton(this, "Anuleaza", "A&nuleaza");
    butoane->addWidget(CalculConcediu);
    butoane->addStretch();
    butoane->addWidget(DeAcord);
    butoane->addWidget(Anuleaza);
    layout->addLayout(butoane);

    // The sequence here is the path Enter follows through the screen, so a new field must be put
    // where the clerk should meet it. NumarZile is left out because it is computed.
    for (QWidget* w : std::initializer_list<QWidget*>{Serie, Numar, CodBoala, Cu80, DeLa, PanaLa, DinAltaLuna,
                                                      MedieSugerata, EInitial, CodUrgent, CodContag, CnpCopil,
                                                      ZileUnitate, ZileBfunass, ZileFambp, ZileAccUnitate, DataAcord,
                                                      NrAviz})
        ordine(w);
    for (QWidget* w : std::initializer_list<QWidget*>{ConcediuInitial, VerificaUrgent, VerificaContag, CalculConcediu,
                                                      DeAcord, Anuleaza, EtichetaMedie})
        LegaTaste(w, [this, w](int& key, int shift) {
            // Only Escape is passed on from a button. Any other key would let CampKeyDown reach
            // urmatorul, which needs a field listed in ordine_, and these buttons are not in it.
            if (key == Qt::Key_Escape)
                CampKeyDown(w, key, shift);
        });

    CodBoala->OnChange = Guarded([this] { CodBoalaExit(); });
    // Leaving either date recounts the whole period, since the days depend on both ends.
    connect(DeLa, &QDateEdit::editingFinished, this, Guarded([this] { PanaLaExit(); }));
    connect(PanaLa, &QDateEdit::editingFinished, this, Guarded([this] { PanaLaExit(); }));
    EInitial->OnClick = Guarded([this] { EInitialClick(); });
    Cu80->OnClick = Guarded([this] { EInitialClick(); });
    DinAltaLuna->OnClick = Guarded([this] {
        const bool alta = concedii::camp("dinaltaluna").AsBoolean();
        EtichetaMedieSugerata->setVisible(alta);
        MedieSugerata->setVisible(alta);
    });
    connect(ConcediuInitial, &QPushButton::clicked, this, Guarded([this] { ConcediuInitialClick(); }));
    connect(EtichetaMedie, &QPushButton::clicked, this, Guarded([this] { EtichetaMedieClick(); }));
    connect(VerificaUrgent, &QPushButton::clicked, this, Guarded([this] { VerificaUrgentClick(); }));
    connect(VerificaContag, &QPushButton::clicked, this, Guarded([this] { VerificaContagClick(); }));
    connect(CalculConcediu, &QPushButton::clicked, this, Guarded([this] { CalculConcediuClick(); }));
    connect(DeAcord, &QPushButton::clicked, this, Guarded([this] { DeAcordClick(); }));
    connect(Anuleaza, &QPushButton::clicked, this, Guarded([this] { AnuleazaClick(); }));
    resize(760, 560);
}

TfConcediiMedicale::~TfConcediiMedicale() = default;

void TfConcediiMedicale::ordine(QWidget* camp)
{
    // Registers the field for the Enter path and binds its keys in one step, so a field in ordine_
    // cannot lack the handler that uses it.
    ordine_.push_back(camp);
    LegaTaste(camp, [this, camp](int& key, int shift) { CampKeyDown(camp, key, shift); });
}

int TfConcediiMedicale::idpers() const { return concedii::intreg("idpers"); }

// ---- showing -------------------------------------------------------------------------

void TfConcediiMedicale::FormShow()
{
    TDialogKelbo::FormShow();
    // Drops the initial certificate picked for the previous certificate; otherwise its average
    // would be used for this one as well.
    if (fCertificatInitial)
        fCertificatInitial->MedieInitial = Currency();
    Afisat = true;
    panel->setEnabled(true);
    // MedieZilnica, SumaBaza and ZileBaza describe one reading of the employee's bases and are set
    // together. medieCurenta later writes all three into the record, so refreshing one alone would
    // store an average that does not match its base and days.
    MedieZilnica = Exact();
    const MedieCm m = MedieCurenta(idpers());
    MedieZilnica = MedieFolosita(m.medie, dm->LunaCurenta, dm->AnulCurent);
    SumaBaza = m.baza;
    ZileBaza = m.zile;
    // Nothing has been written by the screen yet. An average other than zero found in the record
    // therefore counts as the clerk's and is kept, unless the next lines replace it.
    medieScrisa_ = Currency();
    if (concedii::camp("initial").AsBoolean() && !concedii::camp("dinaltaluna").AsBoolean())
        medieCurenta();
    arataMedia();
    // Sets the enabled fields for this certificate's own code, in place of those left by the
    // certificate shown before.
    CodBoalaExit();
    const bool alta = concedii::camp("dinaltaluna").AsBoolean();
    EtichetaMedieSugerata->setVisible(alta);
    MedieSugerata->setVisible(alta);
    // loc_pres 1 checks button 0 and 4 checks button 3. With 0, as when nothing was stored, id -1
    // finds no button and the choice left by the previous certificate has to be cleared.
    const int loc = concedii::intreg("loc_pres");
    if (QAbstractButton* b = Locuri->button(loc - 1))
        b->setChecked(true);
    else if (Locuri->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for that one step and then restored.
        Locuri->setExclusive(false);
        Locuri->checkedButton()->setChecked(false);
        Locuri->setExclusive(true);
    }
    ConcediuInitial->setEnabled(!concedii::camp("initial").AsBoolean());
    Serie->setFocus();
}

void TfConcediiMedicale::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    Afisat = false;
}

void TfConcediiMedicale::scrieMedia(const Currency& medie, int64_t baza, int64_t zile)
{
    // The average goes in with the base and days it came from, and a copy stays in medieScrisa_.
    // PanaLaExit and EtichetaMedieClick compare the record with that copy to tell the screen's own
    // value from a typed one, so the screen's averages must be written through here.
    concedii::camp("medie").SetAsCurrency(medie);
    concedii::scrie("baza_calc", baza);
    concedii::scrie("zi_bz_calc", zile);
    medieScrisa_ = medie;
}

void TfConcediiMedicale::medieCurenta()
{
    // Uses the figures last loaded into the members, so FormShow or EtichetaMedieClick must have
    // refreshed them first.
    scrieMedia(FormaStocata(MedieZilnica, dm->LunaCurenta, dm->AnulCurent), SumaBaza, ZileBaza);
}

void TfConcediiMedicale::arataMedia()
{
    // A zero average is taken as an incomplete contribution stage: the warning replaces the link.
    // With any other value the link shows the average in its stored form, the same form that goes
    // into the record.
    const bool are = !MedieZilnica.EsteZero();
    EtichetaMedie->setText(concedii::text("Media zilnica curenta este: ") +
                           FormaStocata(MedieZilnica, dm->LunaCurenta, dm->AnulCurent).ToString());
    EtichetaMedie->setVisible(are);
    StagiuIncomplet->setVisible(!are);
}

// ---- the code ----------------------------------------------------------------------------

bool TfConcediiMedicale::CodBoalaExit()
{
    // Everything tied to a code is switched off first, then the switch turns on what the chosen
    // one needs: 06 opens the urgent code, 03 the 80% box, 09 the child's CNP. A code such as 01
    // opens nothing but still returns true; false means the text holds no code.
    for (QWidget* w : std::initializer_list<QWidget*>{CodUrgent, CodContag, VerificaUrgent, VerificaContag, Cu80, CnpCopil})
        w->setEnabled(false);
    const std::optional<int> cod = NumarCod(CodBoala->currentText());
    if (!cod)
        return false;
    switch (*cod) {
    case 5:
    case 12:
    case 14:
        CodContag->setEnabled(true);
        VerificaContag->setEnabled(true);
        break;
    case 2:
    case 3:
    case 4: Cu80->setEnabled(true); break;
    case 6:
        CodUrgent->setEnabled(true);
        VerificaUrgent->setEnabled(true);
        break;
    case 9: CnpCopil->setEnabled(true); break;
    default: break;
    }
    return true;
}

void TfConcediiMedicale::CalculeazaProcent()
{
    // Reset first, so that a missing code gives a zero percentage rather than the one of the
    // previous calculation. The :: below is needed because the member hides the function of the
    // same name.
    ProcentCod = Exact();
    const std::optional<int> cod = NumarCod(concedii::camp("cod").AsString());
    if (cod)
        ProcentCod = ::ProcentCod(*cod, concedii::camp("cu80").AsBoolean());
}

// ---- the period ------------------------------------------------------------------------

bool TfConcediiMedicale::perioadaValida()
{
    // Both dates must be present and the end may not come before the start; equal dates make a
    // valid one-day period. The message is shown here, and the caller moves the focus and stops.
    const QDate dela = concedii::camp("dela").AsDate();
    const QDate panala = concedii::camp("panala").AsDate();
    if (dela.isValid() && panala.isValid() && panala >= dela)
        return true;
    ShowMessage(concedii::text(concedii::kFaraPerioada));
    return false;
}

void TfConcediiMedicale::PanaLaExit()
{
    // A message shown here takes the focus, which must not count again.
    if (numara_)
        return;
    numara_ = true;
    // The destructor lowers the flag on every way out, the early returns and an exception
    // included. Left raised, it would stop the days from being counted again.
    struct Gata {
        bool& b;
        ~Gata() { b = false; }
    } gata{numara_};
    const QDate dela = concedii::camp("dela").AsDate();
    const QDate panala = concedii::camp("panala").AsDate();
    // A date still missing is no error while the clerk is filling in the period, so nothing is
    // said here; DeAcordClick reports it at the end.
    if (!dela.isValid() || !panala.isValid())
        return;
    if (!perioadaValida()) {
        PanaLa->setFocus();
        return;
    }
    // Over the real dates, each month on its own holidays.
    concedii::scrie("nrzile", ZileLucratoare(dela, panala));
    // The last day decides the month. With February as the current month, 28 January to 3 February
    // belongs to it, while 20 to 31 January is from another month.
    const bool alta = panala.month() != dm->LunaCurenta || panala.year() != dm->AnulCurent;
    concedii::camp("dinaltaluna").SetAsBoolean(alta);
    EtichetaMedieSugerata->setVisible(alta);
    MedieSugerata->setVisible(alta);
    const bool initial = concedii::camp("initial").AsBoolean();
    // An average the clerk typed stays; one the screen wrote follows the
    // period.
    const Currency medie = concedii::camp("medie").AsCurrency();
    // Zero means that no average was given. If the screen wrote 150 and the record still holds
    // 150, it may be replaced; if the clerk changed it to 160, it stays.
    const bool scrisaDeEcran = medie == Currency() || medie == medieScrisa_;
    if (!alta) {
        if (initial && scrisaDeEcran)
            medieCurenta();
        return;
    }
    if (!scrisaDeEcran)
        return;
    // The average of the months before the certificate's month: the window
    // moved in memory so that it starts with the month before it, the
    // stored base untouched.
    const std::optional<FereastraCm> f = CitesteFereastra(idpers());
    if (!f)
        return;
    // Slot 1 is the most recent month. If the certificate's month is in slot 3, the average is
    // taken from slot 4 onwards. In slot 12 no older month is left in the window, and a month not
    // found has no slot; in both cases the average stays as it is.
    const std::optional<int> j = SlotulLunii(*f, panala.month(), panala.year());
    if (!j || *j >= 12)
        return;
    const MedieCm m = MedieFereastra(FereastraDeLa(*f, *j + 1));
    scrieMedia(FormaStocata(MedieFolosita(m.medie, dm->LunaCurenta, dm->AnulCurent), dm->LunaCurenta, dm->AnulCurent),
               m.baza, m.zile);
}

// ---- the amounts -----------------------------------------------------------------------

Exact TfConcediiMedicale::medieDeCalcul() const
{
    // Picks the average to pay with, the first case that fits winning. A certificate of another
    // month uses the one in its record, an initial one of this month the current MedieZilnica, and
    // a continuation the average of the initial certificate picked in this showing. With none
    // picked, MedieInitial is zero and the record's average serves again.
    const Exact medie(concedii::camp("medie").AsCurrency());
    if (concedii::camp("dinaltaluna").AsBoolean())
        return medie;
    if (concedii::camp("initial").AsBoolean())
        return MedieZilnica;
    // A continuation: the initial certificate's average as it was stored.
    if (fCertificatInitial && fCertificatInitial->MedieInitial != Currency())
        return Exact(fCertificatInitial->MedieInitial);
    return medie;
}

bool TfConcediiMedicale::CalculeazaConcediu()
{
    using concedii::intreg;
    // Refuses before writing anything, so the old amounts stay. Only an excess is refused, which
    // lets the clerk calculate halfway: of 10 days, 5 and 3 pass, 5 and 6 do not. DeAcordClick
    // asks for the exact total.
    if (intreg("zilecmu") + intreg("zilecma") + intreg("zilecmr") + intreg("zilecmru") > intreg("nrzile"))
        return false;
    // Must come before the amounts below, which all use the percentage it leaves in ProcentCod.
    CalculeazaProcent();
    const Exact a = medieDeCalcul();
    // Each payer's days column is paired with the column that receives its amount. All four use
    // the same average and percentage, so they differ by days alone.
    const std::pair<const char*, const char*> perechi[] = {
        {"zilecmu", "sumacmu"}, {"zilecma", "sumacma"}, {"zilecmr", "sumacmr"}, {"zilecmru", "sumacmru"}};
    for (const auto& [zile, suma] : perechi)
        concedii::scrie(suma, SumaZile(intreg(zile), a, ProcentCod));
    return true;
}

void TfConcediiMedicale::CalculConcediuClick()
{
    // Brings the text of the field being typed in into the record, since the calculation reads the
    // record and not the controls.
    if (auto* e = dynamic_cast<TDBEdit*>(focusWidget()))
        e->UpdateRecord();
    if (!CalculeazaConcediu())
        ShowMessage(concedii::text(concedii::kZileNecorelate));
}

void TfConcediiMedicale::DeAcordClick()
{
    using concedii::intreg;
    // The access key can fire this while a field still has the focus, so its text is taken over
    // before the checks read the record.
    if (auto* e = dynamic_cast<TDBEdit*>(focusWidget()))
        e->UpdateRecord();
    // Each failed check shows its message, puts the focus on the field to correct and returns,
    // leaving the dialog open. The series is measured without surrounding spaces, so "A " is too
    // short.
    if (concedii::camp("serie").AsString().trimmed().size() < 2) {
        ShowMessage(concedii::text(concedii::kSerieScurta));
        Serie->setFocus();
        return;
    }
    if (!perioadaValida()) {
        PanaLa->setFocus();
        return;
    }
    // The days as the final period gives them, whatever was shown before.
    concedii::scrie("nrzile", ZileLucratoare(concedii::camp("dela").AsDate(), concedii::camp("panala").AsDate()));
    // Here the days must match exactly: for 10 days, 5 and 5 pass, 5 and 4 do not. It also means
    // that CalculeazaConcediu below cannot refuse, which is why its result is not read.
    if (intreg("zilecmr") + intreg("zilecmu") + intreg("zilecma") + intreg("zilecmru") != intreg("nrzile")) {
        ShowMessage(concedii::text(concedii::kZileNecorelate));
        ZileUnitate->setFocus();
        return;
    }
    // An initial certificate of this month keeps the average it is paid
    // with; one of another month keeps the one suggested or typed.
    if (concedii::camp("initial").AsBoolean() && !concedii::camp("dinaltaluna").AsBoolean())
        medieCurenta();
    // The amounts from the final days and average.
    CalculeazaConcediu();
    const std::optional<int> cod = NumarCod(concedii::camp("cod").AsString());
    // Copies the amount just calculated, so it has to stay after CalculeazaConcediu; earlier it
    // would take the sum of the previous days or average.
    if (concedii::camp("cod").AsString() == concedii::text("08"))
        concedii::scrie("sumacml", intreg("sumacma"));
    // The special codes are kept only beside a disease code that uses them, so one left from an
    // earlier choice is not saved. An empty optional differs from every number, so without a
    // readable code both are cleared.
    if (cod != 6)
        concedii::camp("codurgent").Clear();
    if (cod != 5 && cod != 12 && cod != 14)
        concedii::camp("codcontag").Clear();
    // The checked id is moved back to the stored numbering: "Spital", id 1, is saved as 2. With
    // nothing checked the id is -1 and 1, "Medic familie", is saved.
    const int loc = Locuri->checkedId();
    concedii::scrie("loc_pres", loc >= 0 ? loc + 1 : 1);
    SetModalResult(mrOk);
}

void TfConcediiMedicale::AnuleazaClick() { SetModalResult(mrCancel); }

// ---- the initial certificate, the base, the code pickers -----------------------------------------

void TfConcediiMedicale::EInitialClick() { ConcediuInitial->setEnabled(!concedii::camp("initial").AsBoolean()); }

void TfConcediiMedicale::ConcediuInitialClick()
{
    if (!fCertificatInitial)
        return;
    dm->tPersonal->Locate(concedii::text("id"), {idpers()});
    // The result is not examined, because PreiaClick writes the chosen values directly into the
    // certificate and they are there however the dialog closes.
    fCertificatInitial->ShowModal();
    DeLa->setFocus();
}

void TfConcediiMedicale::EtichetaMedieClick()
{
    auto* baza = dynamic_cast<TfBazaCm*>(fBazaCm);
    if (!baza)
        return;
    // The flag must be up before the form is shown, and tPersonal must stand on the certificate's
    // employee, as the base screen works on that row. It is lowered afterwards because the same
    // form also serves the catalogue hub.
    baza->DinConcedii = true;
    dm->tPersonal->Locate(concedii::text("id"), {idpers()});
    baza->ShowModal();
    baza->DinConcedii = false;
    // What the base now holds.
    const MedieCm m = MedieCurenta(idpers());
    // The clerk may have changed the bases, so the three figures are loaded again. The record
    // follows only for an initial certificate of this month whose average is zero or the screen's
    // own; otherwise just the link text changes.
    MedieZilnica = MedieFolosita(m.medie, dm->LunaCurenta, dm->AnulCurent);
    SumaBaza = m.baza;
    ZileBaza = m.zile;
    const Currency medie = concedii::camp("medie").AsCurrency();
    if (concedii::camp("initial").AsBoolean() && !concedii::camp("dinaltaluna").AsBoolean() &&
        (medie == Currency() || medie == medieScrisa_))
        medieCurenta();
    arataMedia();
}

void TfConcediiMedicale::VerificaUrgentClick()
{
    if (!fSelCoduriBoli)
        return;
    // TipCoduri tells the shared picker which kind of code is wanted, so it is set before each
    // showing: true here, false in VerificaContagClick. The choice is read from the row
    // tCoduriBoli stands on, and only after mrOk.
    fSelCoduriBoli->TipCoduri = true;
    if (fSelCoduriBoli->ShowModal() == mrOk)
        concedii::camp("codurgent").SetAsString(dm->tCoduriBoli->FieldByName(concedii::text("cod")).AsString());
    EInitial->setFocus();
}

void TfConcediiMedicale::VerificaContagClick()
{
    if (!fSelCoduriBoli)
        return;
    fSelCoduriBoli->TipCoduri = false;
    if (fSelCoduriBoli->ShowModal() == mrOk)
        concedii::camp("codcontag").SetAsString(dm->tCoduriBoli->FieldByName(concedii::text("cod")).AsString());
    EInitial->setFocus();
}

// ---- keys ------------------------------------------------------------------------------------

void TfConcediiMedicale::urmatorul(QWidget* camp)
{
    // The search starts after the given field, which must be in ordine_, since stepping past the
    // end is not allowed. Hidden or disabled fields are skipped: with MedieSugerata hidden, Enter
    // on DinAltaLuna goes to EInitial. After the last usable field the focus goes to "De acord".
    auto it = std::find(ordine_.begin(), ordine_.end(), camp);
    for (++it; it < ordine_.end(); ++it)
        if ((*it)->isVisibleTo(this) && (*it)->isEnabled()) {
            (*it)->setFocus();
            return;
        }
    DeAcord->setFocus();
}

void TfConcediiMedicale::CampKeyDown(QWidget* camp, int& key, int)
{
    TastaCamp(camp, key, [this] { AnuleazaClick(); }, [&] {
        // Enter on the code goes to the field the code asks for.
        if (camp == CodBoala && CodBoalaExit()) {
            // CodBoalaExit enables at most one of these four, so their order here does not matter.
            // Code 06 leads to CodUrgent; code 01 enables none and falls through to the usual
            // path, which skips the disabled Cu80 and reaches DeLa.
            for (QWidget* w : std::initializer_list<QWidget*>{CodContag, Cu80, CodUrgent, CnpCopil})
                if (w->isEnabled()) {
                    w->setFocus();
                    return;
                }
        }
        if (camp == PanaLa || camp == DeLa)
            PanaLaExit();
        urmatorul(camp);
    });
}
