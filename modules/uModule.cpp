/*
 * Sets out the grid of tiles and runs the work of those that need more than opening a window. The
 * constructor pairs the tiles with their actions: simple ones open a window, the others call a
 * QuenorButton method. The exports hand a file name and a text-building callback to ScrieInDosar,
 * which asks for the folder, builds the text and writes it. The imports gather the user's answers
 * first, call an import function of the modules namespace, then report the counts and the records
 * passed over.
 */
#include "modules/uModule.h"

#include "components/uAsteptati.h"
#include "components/uQuenorButton.h"
#include "modules/Car.h"
#include "modules/Export.h"
#include "modules/MinDbf.h"
#include "modules/Prezenta.h"
#include "modules/uPreluareDateExterne.h"
#include "modules/uselcampuri.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Drepturi.h"
#include "shell/LunaDeLucru.h"
#include "shell/Setari.h"
#include "shell/uTrelmax_dm.h"
#include "shell/udm.h"
#include "platform/files/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProgressBar>
#include <stdexcept>

namespace {

const char* const kEroareSalvare = "Eroare la salvarea fisierului !!!";

// The deduction kind chosen in the deduction picker; 0 when it was
// cancelled or is not in this version (which it says).
int AlegeRetinerea()
{
    if (!SelectorRetineri) {
        ArataFereastra(nullptr);
        return 0;
    }
    // The emptiness test guards the field read below, since an OK on an empty list leaves no
    // record to take an id from. The choice is simply the record tRetineri stands on when the
    // picker closes, so nothing may move that table before the id is read.
    if (SelectorRetineri->ShowModal() != mrOk || dm->tRetineri->IsEmpty())
        return 0;
    return dm->tRetineri->FieldByName(QStringLiteral("id")).AsInteger();
}

// The imports of the time clock and of piece work serve one customer's
// installation alone (the switch "Trelmax" of app.ini).
bool faraTrelmax() { return !dm->Trelmax; }

}  // namespace

// An entry gives key, caption, row, column, right, action and, for some, a replacement tied to a
// condition. Tile B at row 1, column 4 is place 1 * 5 + 4 = 9 counted from 0, the tenth in key
// order. The lambdas read the window globals on the click, so a window set up after this one is
// still found.
TfModule::TfModule(TComponent* owner)
    // The tiles by their numbers (QuenorButton1 to 18); their keys lie in
    // four rows of five in key order. Without the customer's switch the
    // time-clock import is an inert "-" and the piece-work import opens the
    // hierarchical grades; "Fisa venituri conventii" has no work behind it
    // and stays inert.
    : TFereastraDale(owner, QStringLiteral("fModule"), QStringLiteral("Module"),
                     {
                         {"2", "Tichete", 0, 1, {}, [] { ArataFereastra(fTicheteEcran); }},
                         {"9", "Preluare min.dbf", 1, 2, {}, [this] { QuenorButton2Click(); }, {{faraTrelmax, "-"}}},
                         {"3", "Export baza de date", 0, 2, {}, [this] { QuenorButton3Click(); }},
                         {"8", "Nomenclator functii", 1, 1, {}, [this] { QuenorButton4Click(); }},
                         {"7", "Carduri", 1, 0, {}, [] { ArataFereastra(fCarduri); }},
                         {"B", "Preluare prezenta", 1, 4, {}, [this] { QuenorButton6Click(); },
                          {{faraTrelmax, "Tipuri personal", [] { ArataFereastra(FerestreDeSetari.TrepteIerarhice); }}}},
                         {"A", "Import date", 1, 3, {}, [] { ArataFereastra(fPreluareDateExterne); }},
                         {"1", "Ajutor social", 0, 0, {}, [] { ArataFereastra(fModulAjutorSocial); }},
                         {"6", "Salariul 13", 0, 4, {}, [] { ArataFereastra(fModulSal13); }},
                         {"5", "Preluari", 0, 3, Operatie::Preluare, [] { ArataFereastra(fModulPreluari); }},
                         {"C", "Localitati", 2, 0, {}, [] { ArataFereastra(FerestreDeSetari.Localitati); }},
                         {"D", "Export cumulat", 2, 1, {}, [this] { QuenorButton12Click(); }},
                         {"E", "Conventii Cod Civil", 2, 2, Operatie::CalculSalarii, [this] { QuenorButton13Click(); }},
                         {"G", "Interfata CAR-Export", 2, 4, {}, [this] { QuenorButton14Click(); }},
                         {"H", "Interfata CAR-Import", 3, 0, Operatie::Import, [this] { QuenorButton15Click(); }},
                         {"F", "Sectii conventii", 2, 3, Operatie::CalculSalarii, [] { ArataFereastra(fSectiiConventii); }},
                         {"I", "Centre de cost", 3, 1, {}, [] { ArataFereastra(fActualizare_CentreCost); }},
                         {"J", "Fisa venituri conventii", 3, 2},
                     },
                     5, 4)
    , instanta_(fModule, this)
{
    pb = BaraProgres();
    bffd1 = new TBrowseForFolderDialog(this, QStringLiteral("bffd1"));
    od = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("*.txt"));
    };
}

void TfModule::FormShow()
{
    TFereastraDale::FormShow();
    // Measured again at each showing: in a window 500 high the bar starts at 500 - 18 = 482 and
    // fills the last 18 pixels.
    pb->setGeometry(0, height() - 18, width(), 18);
}

void TfModule::QuenorButton2Click()
{
    // The right is asked here because the entry of this tile names none. The same holds for tile
    // B, whose replacement opens another window instead of importing.
    if (!VerificaDrept(Operatie::Import))
        return;
    if (MessageDlg(QStringLiteral("Preluati din min.dbf ?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    // A No here does not cancel: the import still runs and gets false as its second argument.
    const bool recalculeaza = MessageDlg(QStringLiteral("Calculati randament ?"), mtConfirmation, mbYesNo) == mrYes;
    Ocupare o(*this);
    modules::RezultatMinDbf r;
    try {
        // Lives in the try block alone, so it has ended before a message of either outcome
        // appears; the object o above lasts until the method returns.
        AsteptatiPeDurata asteptati;
        r = modules::ImportaMinDbf(CitesteConfigurare(QStringLiteral("Mindbf"), QString()), recalculeaza);
    }
    catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
        return;
    }
    QString mesaj = QStringLiteral("Inregistrari citite: %1\nSalariati actualizati: %2").arg(r.citite).arg(r.scrise);
    // The list gets its own arg call on its own text, so a percent sign inside a reason cannot be
    // taken for a placeholder of the counts.
    if (!r.sarite.isEmpty())
        mesaj += QStringLiteral("\nInregistrari sarite: %1").arg(r.sarite.join(QStringLiteral("; ")));
    ShowMessage(mesaj);
}

// The text comes as a callback so that it is worked out only once a folder is chosen; a cancelled
// dialog costs nothing. Building and writing have separate try blocks because they report
// differently: a failure in building shows its own message, one in writing shows the refused
// values or the fixed text.
void TfModule::ScrieInDosar(const QString& fisier, const std::function<FisierText()>& continut)
{
    if (!bffd1->Execute(this))
        return;
    const QString cale = QDir(bffd1->Directory).filePath(fisier);
    AsteptatiPeDurata asteptati;
    FisierText text;
    try {
        text = continut();
    }
    catch (const std::exception& e) {
        MessageBox(QString::fromUtf8(e.what()), QStringLiteral("Eroare"), MB_OK | MB_ICONERROR);
        return;
    }
    // The writer judges every value first, then writes.
    try {
        modules::ScrieExport(cale, std::move(text));
    }
    catch (const ValoriRefuzate& e) {
        // This handler must stay ahead of the general one, which would replace the details of the
        // refused values with the fixed text.
        MessageBox(e.Message, QStringLiteral("Eroare"), MB_OK | MB_ICONERROR);
    }
    catch (const std::exception&) {
        MessageBox(QString::fromLatin1(kEroareSalvare), QStringLiteral("Eroare"), MB_OK | MB_ICONERROR);
    }
}

void TfModule::QuenorButton3Click()
{
    if (!fselcampuri) {
        ArataFereastra(nullptr);
        return;
    }
    if (fselcampuri->ShowModal() != mrOk)
        return;
    // The choice of columns is read inside the callback, after the picker has closed with OK and
    // the folder is known.
    ScrieInDosar(QStringLiteral("salarizare.txt"), [] { return modules::LiniiSalarizare(modules::CitesteAlegerea()); });
}

void TfModule::QuenorButton4Click()
{
    // Schools, hospitals and their kind 6 keep their functions in the grid.
    const int tip = LaParametriiLunii() ? dm->tParametrii->FieldByName(QStringLiteral("tipsalarizare")).AsInteger() : 0;
    // When the month's parameters cannot be reached the kind is 0, which falls to the functions
    // list like kind 3 would; kind 6 opens the grid.
    ArataFereastra(tip == 1 || tip == 2 || tip == 6 ? FerestreDeSetari.Grila : FerestreDeSetari.Functii);
}

void TfModule::QuenorButton6Click()
{
    if (!VerificaDrept(Operatie::Import))
        return;
    if (MessageDlg(QStringLiteral("Preluati prezenta?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    Ocupare o(*this);
    // The time clock's database is read whole before anything here
    // changes: a failed connection or a bad result loses nothing.
    std::unique_ptr<TTrelmax_dm> propriu;
    // An existing data module is shared; otherwise one is made for this run and owned by propriu,
    // while baza only points at it.
    TTrelmax_dm* baza = Trelmax_dm ? Trelmax_dm : (propriu = std::make_unique<TTrelmax_dm>(nullptr)).get();
    if (!baza->ConecteazaPrezenta())
        return;
    // Disconnects on every way out after a successful connection. It is declared after propriu and
    // so destroyed before it, which means the module still exists when Deconecteaza is called.
    struct Deconectare {
        TTrelmax_dm* b;
        ~Deconectare() { b->Deconecteaza(); }
    } deconectare{baza};
    modules::RezultatPrezenta r;
    try {
        AsteptatiPeDurata asteptati;
        r = modules::ImportaPrezenta(*baza->con);
    }
    catch (const std::exception& e) {
        // The promise that nothing changed rests on ImportaPrezenta, which replaces the rows in
        // one transaction.
        ShowMessage(QStringLiteral("Prezenta nu a fost preluata: %1\nNu s-a modificat nimic.").arg(QString::fromUtf8(e.what())));
        return;
    }
    QString mesaj = QStringLiteral("Rezultate citite: %1\nSalariati preluati: %2").arg(r.citite).arg(r.scrise);
    if (!r.sarite.isEmpty())
        mesaj += QStringLiteral("\nSalariati sariti: %1").arg(r.sarite.join(QStringLiteral("; ")));
    ShowMessage(mesaj);
}

void TfModule::QuenorButton12Click()
{
    ScrieInDosar(QStringLiteral("salarizare_cumulat.txt"), [] { return modules::LiniiSalarizareCumulat(); });
}

void TfModule::QuenorButton13Click()
{
    // The callback only stores the section's id, which other windows get through
    // IdSectieConventii.
    DeschideConventii([this](int id) { IdSectieConventiiAles = id; });
}

void TfModule::QuenorButton14Click()
{
    const int retinere = AlegeRetinerea();
    if (retinere == 0)
        return;
    ScrieInDosar(QStringLiteral("wok.ret"), [retinere] { return modules::FisierCar(retinere); });
}

// Does not call VerificaDrept, unlike the other two imports, as the tile's entry carries the
// Import right. Deduction, file, size and content are settled in turn, and ImportaCar is reached
// only when all of them hold.
void TfModule::QuenorButton15Click()
{
    const int retinere = AlegeRetinerea();
    if (retinere == 0)
        return;
    const QString cale = od ? od() : QString();
    if (cale.isEmpty())
        return;
    // A file of the fund is a few kilobytes; a larger one is not its.
    QByteArray continut;
    // 4 << 20 is 4 * 1,048,576 = 4,194,304 bytes.
    constexpr qint64 kMaxim = 4 << 20;
    // The error object tests true when reading failed. A path that is not a regular file shows the
    // reader's own message, other failures a general one with the path.
    if (const OutsideFileError e = ReadOutsideFile(cale, kMaxim, continut)) {
        ShowMessage(e.kind == OutsideFileError::NotRegular ? e.message
                                                            : QStringLiteral("Fisierul %1 nu poate fi citit !").arg(cale));
        return;
    }
    std::vector<modules::LinieCar> linii;
    QString eroare;
    // The whole file is parsed before any deduction is written, so a file refused here leaves the
    // data as it was.
    if (!modules::CitesteCar(continut, linii, eroare)) {
        ShowMessage(eroare + QStringLiteral("\nNu s-a preluat nimic."));
        return;
    }
    modules::RezultatImportCar r;
    {
        AsteptatiPeDurata asteptati;
        r = modules::ImportaCar(linii, retinere);
    }
    QString mesaj = QStringLiteral("Linii citite: %1\nRetineri scrise: %2").arg(r.citite).arg(r.scrise);
    if (!r.negasite.isEmpty())
        mesaj += QStringLiteral("\nLinii sarite (marca inexistenta): %1").arg(r.negasite.join(QStringLiteral(", ")));
    ShowMessage(mesaj);
}
