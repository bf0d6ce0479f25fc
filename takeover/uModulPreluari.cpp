#include "takeover/uModulPreluari.h"

#include "components/uQuenorButton.h"
#include "platform/db/DataSet.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Actualizari.h"
#include "shell/PreluareInCurs.h"
#include "shell/Setari.h"
#include "shell/udm.h"
#include "takeover/PreluareDos.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>

using takeover::ProgramDos;

namespace {

// Tile i is button i. The other editions' takeovers in the left column,
// the two DOS takeovers, the dBase takeover and the previous month in the
// middle one with the archive to its left, the archive and correction
// tiles to its right, the preset schemes on the right, the two checks at
// the bottom.
const std::vector<DalaFereastra> kDale = {
    {"3", "Preluare KELBO SCOLI-Quirna", 0, 0},
    {"1", "Preluare KELBO ", 0, 2},
    {"4", "Preluare din FF", 2, 2},
    {"6", "Preluare KELBO - CAR", 1, 0},
    {"5", "Incarca schema sporuri invatamant", 0, 4},
    {"2", "Preluare SALARII", 1, 2},
    {"8", "Preluare KELBO buget (Kalvor)", 2, 0},
    {"G", "Venit brut arhiva", 0, 3},
    {"C", "Verifica preluare CM", 4, 1},
    {"A", "Preluare KELBO - spitale", 3, 0},
    {"7", "Incarca schema KELBO CAR", 1, 4},
    {"B", "Incarca schema KELBO spitale", 3, 4},
    {"9", "Incarca schema sporuri buget", 2, 4},
    {"D", "Corectare date", 4, 2},
    {"E", "Preluare luna precedenta", 3, 2},
    {"F", "FF &arhiva", 2, 1},
    {"H", "Validare sporuri 2010", 1, 3},
    {"J", "Validare Salbaza 2009", 2, 3},
};

const QString kAtentie = QStringLiteral("ATENTIE!");

class Ocupare {
public:
    explicit Ocupare(const std::function<void(bool)>& ocupa) : ocupa_(ocupa) { ocupa_(true); }
    ~Ocupare() { ocupa_(false); }
    Ocupare(const Ocupare&) = delete;
    Ocupare& operator=(const Ocupare&) = delete;

private:
    std::function<void(bool)> ocupa_;
};

void Indisponibila() { ShowMessage(QString::fromLatin1(kPrelucrareIndisponibila)); }

}  // namespace

TfModulPreluari::TfModulPreluari(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fModulPreluari"), QStringLiteral("fModulPreluari"), kDale, 5, 5)
    , instanta_(fModulPreluari, this)
{
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, 100);
    pb->setTextVisible(false);
    pb->hide();
    setMinimumWidth(800);
    nume = new QLabel(this);
    nume->setObjectName(QStringLiteral("nume"));
    bffd1 = new TBrowseForFolderDialog(this, QStringLiteral("bffd1"));
    LaSfarsit = [] {
        if (auto* p = Ofera<EcranPrincipal>(FereastraPrincipala()))
            p->InchideAplicatia();
    };
}

void TfModulPreluari::FormShow()
{
    TFereastraDale::FormShow();
    AsazaPeLatime();
}

void TfModulPreluari::resizeEvent(QResizeEvent* e)
{
    TFereastraDale::resizeEvent(e);
    AsazaPeLatime();
}

void TfModulPreluari::AsazaPeLatime()
{
    // Five columns of tiles as wide as the longest caption do not fit the
    // clerks' smallest screen: the tiles narrow to what the width allows
    // (the longest caption still fits 1366 pixels), with the spare width
    // between the columns.
    constexpr int kColoane = 5, kMargine = 28, kMinimIntre = 12;
    const int natural = QuenorButton[1]->width();
    const int latime = std::min(natural, (width() - 2 * kMargine - (kColoane - 1) * kMinimIntre) / kColoane);
    const int intre = (width() - 2 * kMargine - kColoane * latime) / (kColoane - 1);
    for (size_t i = 1; i < QuenorButton.size(); ++i) {
        QuenorButton[i]->resize(latime, QuenorButton[i]->height());
        QuenorButton[i]->move(kMargine + kDale[i - 1].coloana * (latime + intre), QuenorButton[i]->y());
    }
    // Under the top band, across the whole width; the progress line at the bottom left.
    pb->setGeometry(0, 24, width(), 5);
    nume->setGeometry(8, height() - 24, width() / 2, 20);
}

void TfModulPreluari::FormKeyDown(int& key, int shift)
{
    if (ocupat_) {
        key = 0;
        return;
    }
    TFereastraDale::FormKeyDown(key, shift);
}

void TfModulPreluari::SeteazaOcupat(bool ocupat)
{
    ocupat_ = ocupat;
    for (size_t i = 1; i < QuenorButton.size(); ++i)
        QuenorButton[i]->setEnabled(!ocupat);
}

void TfModulPreluari::QuenorButtonClick(int i)
{
    using Dala = void (TfModulPreluari::*)();
    static const Dala dale[] = {
        &TfModulPreluari::QuenorButton1Click,  &TfModulPreluari::QuenorButton2Click,
        &TfModulPreluari::QuenorButton3Click,  nullptr,
        &TfModulPreluari::QuenorButton5Click,  &TfModulPreluari::QuenorButton6Click,
        nullptr,                               nullptr,
        &TfModulPreluari::QuenorButton9Click,  nullptr,
        &TfModulPreluari::QuenorButton11Click, &TfModulPreluari::QuenorButton12Click,
        &TfModulPreluari::QuenorButton13Click, &TfModulPreluari::QuenorButton14Click,
        &TfModulPreluari::QuenorButton15Click, &TfModulPreluari::QuenorButton16Click,
        &TfModulPreluari::QuenorButton17Click, &TfModulPreluari::ct};
    // "Preluare KELBO - CAR", "... buget (Kalvor)", "... - spitale" and
    // "Venit brut arhiva" do nothing.
    if (ocupat_ || i < 1 || i > 18 || !dale[i - 1])
        return;
    (this->*dale[i - 1])();
}

void TfModulPreluari::QuenorButton2Click() { RuleazaPreluareDos(ProgramDos::Kelbo); }
void TfModulPreluari::QuenorButton6Click() { RuleazaPreluareDos(ProgramDos::Melsin); }

void TfModulPreluari::QuenorButton1Click() { Indisponibila(); }
void TfModulPreluari::QuenorButton3Click() { Indisponibila(); }
void TfModulPreluari::QuenorButton5Click() { Indisponibila(); }
void TfModulPreluari::QuenorButton9Click() { Indisponibila(); }
void TfModulPreluari::QuenorButton11Click() { Indisponibila(); }
void TfModulPreluari::QuenorButton12Click() { Indisponibila(); }
void TfModulPreluari::QuenorButton13Click() { Indisponibila(); }
void TfModulPreluari::QuenorButton14Click() { Indisponibila(); }
void TfModulPreluari::QuenorButton15Click() { Indisponibila(); }
void TfModulPreluari::QuenorButton16Click() { Indisponibila(); }
void TfModulPreluari::QuenorButton17Click() { Indisponibila(); }
void TfModulPreluari::ct() { Indisponibila(); }

void TfModulPreluari::RuleazaPreluareDos(ProgramDos program)
{
    if (ocupat_)
        return;
    // Wiping a company's personnel data is the administrator's work.
    if (dm->Logat && (!dm->DreptAdministrare || dm->DreptGuest)) {
        ShowMessage(QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
        return;
    }
    const bool melsin = program == ProgramDos::Melsin;
    if (MessageBox(melsin ? QStringLiteral("Doriti PRELUAREA datelor din MELSIN - Brevanta (DOS)?")
                          : QStringLiteral("Doriti PRELUAREA datelor din KELBO - Brevanta (DOS)?"),
                   kAtentie, MB_OKCANCEL) != IDOK)
        return;
    if (MessageBox(QStringLiteral("Se vor sterge datele din schema curenta !!!"), kAtentie, MB_OKCANCEL) != IDOK)
        return;
    const QString cheie = melsin ? QStringLiteral("DosarPreluareSalarii") : QStringLiteral("DosarPreluareKelbo");
    bffd1->Directory = CitesteConfigurare(cheie, QDir::homePath());
    if (!bffd1->Execute(this))
        return;
    const QString dosar = bffd1->Directory;
    ScrieConfigurare(cheie, dosar);
    const bool sporuri =
        melsin && MessageBox(QStringLiteral("Dorit preluare sporuri (doar din SPORURI MULTIPLE)?"), kAtentie,
                             MB_OKCANCEL) == IDOK;

    // Every file opens and is plausible before anything is deleted.
    takeover::PreluareDos preluare(program, dosar, sporuri);
    QStringList optionale;
    try {
        optionale = preluare.Verifica();
    }
    catch (const takeover::EroarePreluare& e) {
        MessageBox(e.Mesaj(), kAtentie, MB_OK);
        return;
    }
    for (const QString& m : optionale)
        MessageBox(m, kAtentie, MB_OK);
    if (SalvareLaDeschidereLuna &&
        SalvareLaDeschidereLuna->SalvareBancaDate(true) == SalvareAutomata::Esuata)
        return;

    const QString schema = dm->tMonitor->FieldByName(QStringLiteral("nume")).AsString();
    const int idFirma = dm->tMonitor->FieldByName(QStringLiteral("id")).AsInteger();
    takeover::SumarPreluare sumar;
    {
        Ocupare ocupare([this](bool o) { SeteazaOcupat(o); });
        PreluareInCurs inCurs;
        pb->setRange(0, std::max(1, preluare.Persoane()));
        pb->setValue(0);
        pb->show();
        repaint();
        try {
            sumar = preluare.Scrie(*dm->db, schema, idFirma, [this](int facute) {
                pb->setValue(facute);
                QCoreApplication::processEvents();
            });
        }
        catch (const takeover::EroarePreluare& e) {
            pb->hide();
            MessageBox(e.Mesaj(), kAtentie, MB_OK);
            return;
        }
        pb->hide();
        dm->LunaCurenta = sumar.luna;
        dm->AnulCurent = sumar.anul;
        dm->tMonitor->Refresh();
        RuleazaScriptParametri(schema);
    }
    if (!sumar.observatii.isEmpty())
        ShowMessage(QStringLiteral("Preluarea s-a incheiat. De verificat:\n") + sumar.observatii.join(u'\n'));
    ShowMessage(QStringLiteral("Aplicatia trebuie repornita."));
    if (LaSfarsit)
        LaSfarsit();
}
