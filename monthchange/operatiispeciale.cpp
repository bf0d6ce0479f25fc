/*
 * Builds the sixteen-tile hub and runs the maintenance work behind four of its tiles: backup,
 * restore, seniority and indexation. Each of the four asks its questions first and hands the
 * database work to functions in monthchange; the last three then rebind or reread datasets of dm
 * so that the screens follow. The company's schema, id, month and year come from dm. Backup and
 * restore hold a Lucru object while they run and show their result after it is gone. The hub also
 * registers itself in SalvareLaDeschidereLuna, through which the month change window calls
 * SalvareBancaDate.
 */
#include "monthchange/operatiispeciale.h"

#include "components/uAsteptati.h"
#include "components/uBzip2.h"
#include "monthchange/BancaDate.h"
#include "monthchange/FerestreLuna.h"
#include "monthchange/OperatiiFirma.h"
#include "monthchange/uProcentIndexare.h"
#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/NamedButtons.h"
#include "shell/Drepturi.h"
#include "shell/Legare.h"
#include "shell/LunaDeLucru.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/uAspect.h"
#include "shell/udm.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>

namespace {

// Both file dialogs use this filter. Its extension has to stay the one DialogSalvare appends, or
// saved archives would not match the filter when restoring.
const char* const kFiltruArhive = "Arhiva Salarizare (*.kelbo)";

// Work of another part that this version may lack.
void faSauIndisponibil(const std::function<void()>& lucru)
{
    // Calling an empty std::function would throw, so an action nobody registered is answered with
    // ArataFereastra(nullptr), as QuenorButton13Click does when a dialog is absent.
    if (lucru)
        lucru();
    else
        ArataFereastra(nullptr);
}

bool Intreaba(const QString& text) { return MessageBox(text, QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK; }

// PrefixSchema stands directly before a table name in SQL, so it ends with the separator, while
// the functions of monthchange take the bare name: "f1." gives "f1". The prefix must not be empty,
// since chopped(1) needs a character to remove.
QString SchemaCurenta() { return dm->PrefixSchema.chopped(1); }

}  // namespace

class TfOperatiiSpeciale::Lucru {
public:
    explicit Lucru(TfOperatiiSpeciale* f, const QString& text) : f_(f), ocupare_(*f, text)
    {
        // The work that follows blocks the GUI thread; pending paint events are handled now so
        // that the busy state can show before it begins.
        TApplication::ProcessMessages();
    }
    // ocupare_ is destroyed after this body, so the bar disappears before the busy state ends. The
    // backup does not show the bar, and hiding it then changes nothing.
    ~Lucru() { f_->pb->hide(); }
    Lucru(const Lucru&) = delete;
    Lucru& operator=(const Lucru&) = delete;

private:
    TfOperatiiSpeciale* f_;
    Ocupare ocupare_;
};

// The position in this list, counted from 1, is the number RefuzatDeDrepturi takes. It is neither
// the key nor the place in the grid: the fourth entry has key 3 and place 0, 3, the third has key
// 4 and place 1, 0. Moving an entry therefore changes which right a number stands for. Windows and
// actions are read from their globals at the click, so one registered after the hub was built is
// still found.
std::vector<DalaFereastra> TfOperatiiSpeciale::Dale(TfOperatiiSpeciale* f)
{
    // Four rows of four; the backup ("salvare") the sixteenth.
    return {
        {"1", "Date Societate", 0, 0, Operatie::DateFirma, [] { ArataFereastra(FerestreDeSetari.InstalareAplicatie); }},
        {"2", "Parametrii aplicatiei", 0, 1, Operatie::CalculSalarii, [] { ArataFereastra(FerestreDeSetari.Parametrii); }},
        {"4", "Case de sanatate", 1, 0, {}, [] { ArataFereastra(FerestreDeSetari.CaseSanatate); }},
        {"3", "Zile lucratoare", 0, 3, Operatie::Pontaj, [] { ArataFereastra(FerestreDeSetari.Zile); }},
        {"5", "Utilizatori aplicatie", 1, 1, Operatie::Utilizatori, [] { ArataFereastra(FerestreDeSetari.Utilizatori); }},
        {"6", "Transe vechime", 1, 2, {}, [] { ArataFereastra(FerestreDeSetari.TranseVechime); }},
        {"7", "Procent vechime", 1, 3, Operatie::Vechime, [f] { f->QuenorButton7Click(); }},
        {"9", "Configurare note contabile", 2, 1, Operatie::FisiereBanca,
         [] { faSauIndisponibil(OperatiiNoteContabile.Configurare); }},
        {"A", "Configurari aplicatie", 2, 3, Operatie::CalculSalarii, [] { ArataFereastra(FerestreDeSetari.Configurari); }},
        {"0", "Aspecte si Tematici", 3, 0, {}, [] { ArataFereastra(FerestreDeSetari.AspectTematici); }},
        {"C", "Restaurare banca date", 3, 2, Operatie::Restaurare, [f] { f->QuenorButton11Click(); }},
        {"8", "Initializare note contabile", 2, 0, Operatie::FisiereBanca,
         [] { faSauIndisponibil(OperatiiNoteContabile.Initializare); }},
        {"D", "Indexare salarii", 3, 3, Operatie::Indexare, [f] { f->QuenorButton13Click(); }},
        {"S", "Sarbatori legale", 0, 2, Operatie::Pontaj, [] { ArataFereastra(fSarbatori); }},
        {"E", "Tipuri note contabile", 2, 2, {}, [] { ArataFereastra(OperatiiNoteContabile.Tipuri); }},
        {"B", "Salvare banca date", 3, 1, Operatie::Salvare, [f] { f->salvareClick(); }},
    };
}

// Dale(this) runs before this class's own members exist. That works because the tile actions only
// store the pointer and use it when clicked.
TfOperatiiSpeciale::TfOperatiiSpeciale(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fOperatiiSpeciale"), QStringLiteral("Operatii speciale"), Dale(this), 4, 4)
{
    fOperatiiSpeciale = this;
    // The month change takes its backup through this pointer; while it is null, the month is
    // opened without one.
    SalvareLaDeschidereLuna = this;
    pb = BaraProgres();
    // The bar is 18 pixels high and starts 26 above the bottom, which leaves 8 below it, as at the
    // sides: in a window 600 wide it runs from 8 to 592.
    pb->setGeometry(8, height() - 26, width() - 16, 18);
    // The new dialog is not kept here: QuenorButton13Click reaches it through the global, so an
    // existing one is reused.
    if (!fProcentIndexare)
        new TfProcentIndexare(this);
    DialogSalvare = [this](QString& fisier) {
        const QString ales = AlegeFisier(this, QStringLiteral("Salvare baza de date"), fisier,
                                         QString::fromLatin1(kFiltruArhive), true);
        // fisier is changed only after a file was chosen; a cancelled dialog leaves the caller's
        // proposal as it was.
        if (ales.isEmpty())
            return false;
        // "ianuarie" becomes "ianuarie.kelbo". The final name can thus differ from the one chosen
        // in the dialog, which is why SalvareBancaDate looks for an existing file itself, on the
        // finished path.
        fisier = ales.endsWith(QStringLiteral(".kelbo")) ? ales : ales + QStringLiteral(".kelbo");
        return true;
    };
    DialogDeschidere = [this](QString& fisier) {
        const QString ales = AlegeFisier(this, QStringLiteral("Restaurare baza de date"), fisier,
                                         QString::fromLatin1(kFiltruArhive), false);
        if (ales.isEmpty())
            return false;
        fisier = ales;
        return true;
    };
}

TfOperatiiSpeciale::~TfOperatiiSpeciale()
{
    // Another hub may have registered itself since. The globals are cleared only while they still
    // name this one, so that no dangling pointer stays and a later registration is not lost.
    if (fOperatiiSpeciale == this)
        fOperatiiSpeciale = nullptr;
    if (SalvareLaDeschidereLuna == this)
        SalvareLaDeschidereLuna = nullptr;
}

void TfOperatiiSpeciale::resizeEvent(QResizeEvent* e)
{
    TFereastraDale::resizeEvent(e);
    // Along the bottom edge, under the last row of tiles.
    pb->setGeometry(8, height() - 26, width() - 16, 18);
}

bool TfOperatiiSpeciale::RefuzatDeDrepturi(int dala)
{
    // Only the rights are read from this list and no action is called, so the tiles can be built
    // without a window.
    const std::vector<DalaFereastra> dale = Dale(nullptr);
    // Numbers run from 1 to 16, and one outside that range is not refused. Testing for less than 1
    // first keeps a negative number from becoming a huge size_t.
    if (dala < 1 || size_t(dala) > dale.size())
        return false;
    // Number 7 reads index 6, "Procent vechime", and so asks for Operatie::Vechime. A tile without
    // a right is open to everyone.
    const std::optional<Operatie> drept = dale[size_t(dala) - 1].drept;
    return drept && !Permis(*drept);
}

// ---- backup -----------------------------------------------------------------------

SalvareAutomata::Rezultat TfOperatiiSpeciale::SalvareBancaDate(bool automat)
{
    // The result tells the month change what to do: Renuntata (dialog cancelled or overwriting
    // declined) and Salvata let it go on, Esuata makes it ask the clerk. The proposed name carries
    // the company, the month and the year.
    const QString nume = monthchange::NumeArhiva(dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString(),
                                                 dm->LunaCurenta, dm->AnulCurent);
    QString cale;
    if (automat) {
        const QString folder = QDir::current().filePath(QStringLiteral("Backup"));
        if (QDir().mkpath(folder)) {
            cale = QDir(folder).filePath(nume);
        } else if (MessageBox(QStringLiteral("Folderul ") + folder +
                                  QStringLiteral(" nu se poate crea.\n Salvarea automata nu se poate efectua.\n Este "
                                                 "recomandat sa faceti o salvare de date inainte de a deschide luna.\n "
                                                 "Continuati ?"),
                              QStringLiteral("ATENTIE!"), MB_YESNO) == IDYES) {
            cale = nume;
            if (!DialogSalvare(cale))
                return Renuntata;
        } else {
            cale = QDir::current().filePath(nume);
        }
    } else {
        cale = nume;
        if (!DialogSalvare(cale))
            return Renuntata;
    }
    // Made absolute before the checks, so that the existence test, the question, the writing and
    // the final message all speak of the same file.
    cale = QFileInfo(cale).absoluteFilePath();
    // An archive already there is kept unless the clerk says "Da" (the
    // month change asks this unasked, in its run).
    if (QFileInfo::exists(cale) &&
        MessageDlg(QStringLiteral("SALVARE DATE\nFisierul ") + cale + QStringLiteral(" exista!\nDoriti sa-l suprascrieti?"),
                   mtWarning, mbYes | mbNo, 0, mbNo) != mrYes)
        return Renuntata;

    // Declared outside the block because they are filled during the run but shown after Lucru has
    // ended.
    QString eroare, nesalvate;
    {
        // Busy until the archive is written; the messages come after, with
        // the window usable again.
        Lucru lucru(this, QStringLiteral("Va rog asteptati!! Se salveaza baza de date!"));
        Tbzip2 compresor(nullptr);
        compresor.SetBufferSize(150);
        compresor.SetBlockSize(1);
        compresor.SetCuloare(palette().color(QPalette::Button));
        compresor.Numaratoare = NumaratoareCompresie;
        const TZConnection& db = *dm->db;
        // pg_dump is a program of its own and cannot share the open connection, so it gets the
        // data to open another one to the same database.
        const monthchange::ConexiuneDump conexiune{monthchange::CalePgDump(), db.HostName, db.Port, db.User,
                                                   db.Password, db.Database};
        try {
            // An empty return means success. The callback keeps the window painted during the run,
            // and nesalvate receives what was left out of the archive.
            eroare = monthchange::ScrieArhiva(*dm->db, SchemaCurenta(), dm->IdFirma.toInt(), conexiune, cale,
                                              compresor, [] { TApplication::ProcessMessages(); }, &nesalvate);
        } catch (const std::exception& e) {
            // An exception becomes the same kind of text as a returned error, so both end in one
            // message and in Esuata.
            eroare = QString::fromUtf8(e.what());
        }
    }
    if (!eroare.isEmpty()) {
        ShowMessage(QStringLiteral("Atentie !!! \nBaza de date nu a fost salvata.\n") + eroare);
        return Esuata;
    }
    // Which file was written, so that the clerk can find it again, and
    // what of the company's schema it left out (not the program's); the
    // month change's own backup says nothing unless something was.
    const QString lasate = nesalvate.isEmpty() ? QString() : QStringLiteral("\n") + nesalvate;
    if (!automat || !lasate.isEmpty())
        ShowMessage(QStringLiteral("Salvarea s-a incheiat cu succes!!!") + QStringLiteral("\nFisierul: ") +
                    QDir::toNativeSeparators(cale) + lasate);
    return Salvata;
}

// ---- restore ----------------------------------------------------------------------

void TfOperatiiSpeciale::QuenorButton11Click()
{
    // Nothing is changed until all three questions are answered. The middle one goes on with No,
    // so answering Yes each time stops the restore there.
    QString cale;
    if (!DialogDeschidere(cale))
        return;
    if (MessageDlg(QStringLiteral("Sunteti sigur/a ca doriti sa restaurati baza de date selectata?"), mtConfirmation,
                   mbYes | mbNo) != mrYes)
        return;
    // The question names its button: the buttons say which one goes on.
    if (MessageDlg(QStringLiteral("Apasati NO pentru a continua!!!"), mtConfirmation, mbYes | mbNo,
                   QMap<int, QString>{{mbYes, QStringLiteral("&Da (renunt)")}, {mbNo, QStringLiteral("&Nu (continui)")}}) !=
        mrNo)
        return;
    if (MessageDlg(QStringLiteral("Sunteti sigur/a ca doriti sa continuati restaurarea?"), mtConfirmation,
                   mbYes | mbNo) != mrYes)
        return;

    monthchange::RezultatRestaurare rez;
    {
        Lucru lucru(this, QStringLiteral("Va rog asteptati!! Se restaureaza baza de date!"));
        Tbzip2 decompresor(nullptr);
        decompresor.SetCuloare(CuloareDinValoare(CuloareFundal));
        // The bar counts in thousandths, which keeps large byte counts out of its int range.
        pb->setRange(0, 1000);
        pb->setValue(0);
        pb->show();
        rez = monthchange::RestaureazaArhiva(*dm->db, SchemaCurenta(), dm->IdFirma.toInt(), cale, decompresor,
                                             [this](qint64 facut, qint64 total) {
                                                 // With 300 of 1200 done the bar stands at 300 * 1000
                                                 // / 1200 = 250. A total of zero shows 0 instead of
                                                 // dividing by it.
                                                 pb->setValue(total > 0 ? int(facut * 1000 / total) : 0);
                                                 TApplication::ProcessMessages();
                                             });
    }
    // After a failure the workstation keeps its present bindings; only a successful restore
    // rebinds them below.
    if (!rez.reusit) {
        ShowMessage(rez.mesaj);
        return;
    }
    // The workstation follows the restored company (its month included).
    {
        const AsteptatiPeDurata asteptati;
        RelegaFirma();
        ArataPerioadaFirmei();
    }
    // A warning does not make the restore a failure: it is added to the success message.
    ShowMessage(rez.avertisment.isEmpty() ? QStringLiteral("Restaurarea s-a incheiat cu succes!!!")
                                          : QStringLiteral("Restaurarea s-a incheiat cu succes!!!\n") + rez.avertisment);
}

// ---- seniority ----------------------------------------------------------------------

void TfOperatiiSpeciale::QuenorButton7Click()
{
    const QString schema = SchemaCurenta();
    // The two calculations are independent: declining this one still leads to the question about
    // the seniority bonus.
    if (Intreaba(QStringLiteral("Calculati vechimea la toate persoanele?")) && Intreaba(QStringLiteral("Sigur?"))) {
        const QStringList sarite = monthchange::RecalculeazaVechimea(*dm->db, schema, dm->LunaCurenta, dm->AnulCurent);
        if (!sarite.isEmpty())
            ShowMessage(QStringLiteral("Persoanele de mai jos nu au data angajarii (sau au una dupa luna curenta): "
                                       "vechimea lor nu a fost calculata.\n") +
                        sarite.join(u'\n'));
    }
    dm->tPersonal->Refresh();
    if (!Intreaba(QStringLiteral("Recalculati sporul de vechime la toate persoanele?")))
        return;
    // FaraSporVechime is the one result reported here; it means that no seniority bonus has been
    // set up.
    if (monthchange::RecalculeazaSporulDeVechime(*dm->db, schema, dm->LunaCurenta, dm->AnulCurent) ==
        monthchange::RezultatSporVechime::FaraSporVechime)
        ShowMessage(QStringLiteral("Atentie! Nu ati setat sporul de vechime!!"));
    if (dm->tPersoaneSporuri->Active())
        dm->tPersoaneSporuri->Refresh();
}

// ---- indexation ---------------------------------------------------------------------

void TfOperatiiSpeciale::QuenorButton13Click()
{
    // The three dialogs are globals that may be null, so they are checked together before the
    // first is shown, not half way through the questions.
    if (!fProcentIndexare || !fCereSectii || !fCereSalariat) {
        ArataFereastra(nullptr);
        return;
    }
    if (fProcentIndexare->ShowModal() != mrOk)
        return;
    const bool grila =
        MessageDlg(QStringLiteral("Indexati si baza pt. plata cu ora (grila)?"), mtConfirmation, mbYes | mbNo) == mrYes;
    // Without a valid percentage the operation ends before any section is asked for; later steps
    // can rely on procent holding a value.
    const std::optional<qint64> procent = fProcentIndexare->Procent();
    if (!procent) {
        ShowMessage(QStringLiteral("Introduceti o valoare corecta!!!"));
        return;
    }
    // The dialog is a shared object, so its mode is set before showing it rather than taken as
    // found.
    fCereSectii->ToateSectiile = false;
    if (fCereSectii->ShowModal() != mrOk)
        return;
    const QList<int> sectii = fCereSectii->SectiiSelectate();
    // Two or more sections take everyone in them; a single section lets the clerk pick persons.
    // With no section the list stays empty and the call below is made with it.
    QList<int> persoane;
    if (sectii.size() >= 2) {
        // The sections travel as one array parameter, so the query is the same for any number of
        // them: 3 and 7 are sent as {3,7}. A schema name cannot be a parameter, hence the arg().
        const TPgResult r = dm->db->ExecuteParams(
            QStringLiteral("select id from %1personal where idsectie = any($1::integer[]) order by id").arg(dm->PrefixSchema),
            {TablouIntregi(sectii).toUtf8()});
        for (int i = 0; i < PQntuples(r.get()); ++i)
            persoane << QByteArray(PQgetvalue(r.get(), i, 0)).toInt();
    } else if (sectii.size() == 1) {
        // The filter object lives to the end of this branch, so it outlasts the person dialog
        // opened below.
        FiltruPersonal filtru;
        dm->tSectii->Locate(QStringLiteral("id"), {sectii.first()});
        filtru.PeSectia(sectii.first());
        fCereSalariat->ModDeclaratie112 = false;
        if (fCereSalariat->ShowModal() != mrOk)
            return;
        persoane = fCereSalariat->PersoaneSelectate();
    }
    monthchange::IndexeazaSalarii(*dm->db, SchemaCurenta(), dm->LunaCurenta, dm->AnulCurent, persoane, *procent, grila);
    // The indexation works through the connection, not through this dataset, so an open one is
    // reread to show the new salaries.
    if (dm->tSalarizare->Active())
        dm->tSalarizare->Refresh();
}
