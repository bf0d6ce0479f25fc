#include "monthchange/operatiispeciale.h"

#include "components/uAsteptati.h"
#include "components/uBzip2.h"
#include "monthchange/BancaDate.h"
#include "monthchange/FerestreLuna.h"
#include "monthchange/OperatiiFirma.h"
#include "monthchange/uProcentIndexare.h"
#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NamedButtons.h"
#include "shell/Drepturi.h"
#include "shell/Legare.h"
#include "shell/LunaDeLucru.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/uAspect.h"
#include "shell/udm.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>

namespace {

// The sixteen tiles in four rows of four; tile i is QuenorButton<i>, the
// backup ("salvare") the sixteenth.
const std::vector<DalaFereastra> kDaleOperatii = {
    {"1", "Date Societate", 0, 0},
    {"2", "Parametrii aplicatiei", 0, 1},
    {"4", "Case de sanatate", 1, 0},
    {"3", "Zile lucratoare", 0, 3},
    {"5", "Utilizatori aplicatie", 1, 1},
    {"6", "Transe vechime", 1, 2},
    {"7", "Procent vechime", 1, 3},
    {"9", "Configurare note contabile", 2, 1},
    {"A", "Configurari aplicatie", 2, 3},
    {"0", "Aspecte si Tematici", 3, 0},
    {"C", "Restaurare banca date", 3, 2},
    {"8", "Initializare note contabile", 2, 0},
    {"D", "Indexare salarii", 3, 3},
    {"S", "Sarbatori legale", 0, 2},
    {"E", "Tipuri note contabile", 2, 2},
    {"B", "Salvare banca date", 3, 1},
};

constexpr int kDalaSalvare = 16;
const char* const kFiltruArhive = "Arhiva Salarizare (*.kelbo)";

// Work of another part that this version may lack.
void faSauIndisponibil(const std::function<void()>& lucru)
{
    if (lucru)
        lucru();
    else
        ArataFereastra(nullptr);
}

bool Intreaba(const QString& text) { return MessageBox(text, QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK; }

QString SchemaCurenta() { return dm->PrefixSchema.chopped(1); }

}  // namespace

class TfOperatiiSpeciale::Ocupat {
public:
    explicit Ocupat(TfOperatiiSpeciale* f, const QString& text) : f_(f), focus_(QApplication::focusWidget())
    {
        f_->setEnabled(false);
        f_->ActionList1->Suspended = true;
        ScrieBaner(text);
        TApplication::ProcessMessages();
    }
    ~Ocupat()
    {
        f_->pb->hide();
        f_->setEnabled(true);
        f_->ActionList1->Suspended = false;
        ScrieBaner(f_->Caption());
        // A disabled window loses its focus: the keys come back to it (and
        // to the control that had them), or the next Escape goes nowhere.
        if (f_->isVisible()) {
            f_->activateWindow();
            if (focus_ && focus_->window() == f_ && focus_->isVisible() && focus_->isEnabled())
                focus_->setFocus(Qt::OtherFocusReason);
            else
                f_->setFocus(Qt::OtherFocusReason);
        }
    }
    Ocupat(const Ocupat&) = delete;
    Ocupat& operator=(const Ocupat&) = delete;

private:
    TfOperatiiSpeciale* f_;
    QPointer<QWidget> focus_;
};

TfOperatiiSpeciale::TfOperatiiSpeciale(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fOperatiiSpeciale"), QStringLiteral("Operatii speciale"), kDaleOperatii,
                     4, 4)
{
    fOperatiiSpeciale = this;
    SalvareLaDeschidereLuna = this;
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setTextVisible(false);
    pb->setRange(0, 100);
    pb->hide();
    pb->setGeometry(8, height() - 26, width() - 16, 18);
    if (!fProcentIndexare)
        new TfProcentIndexare(this);
    DialogSalvare = [this](QString& fisier) {
        const QString ales = QFileDialog::getSaveFileName(this, QStringLiteral("Salvare baza de date"), fisier,
                                                          QString::fromLatin1(kFiltruArhive));
        if (ales.isEmpty())
            return false;
        fisier = ales.endsWith(QStringLiteral(".kelbo")) ? ales : ales + QStringLiteral(".kelbo");
        return true;
    };
    DialogDeschidere = [this](QString& fisier) {
        const QString ales = QFileDialog::getOpenFileName(this, QStringLiteral("Restaurare baza de date"), fisier,
                                                          QString::fromLatin1(kFiltruArhive));
        if (ales.isEmpty())
            return false;
        fisier = ales;
        return true;
    };
}

TfOperatiiSpeciale::~TfOperatiiSpeciale()
{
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
    switch (dala) {
    case 1: return !Permis(Operatie::DateFirma);
    case 5: return !Permis(Operatie::Utilizatori);
    case 7: return !Permis(Operatie::Vechime);
    case 11: return !Permis(Operatie::Restaurare);
    case 13: return !Permis(Operatie::Indexare);
    case kDalaSalvare: return !Permis(Operatie::Salvare);
    default: return false;
    }
}

void TfOperatiiSpeciale::QuenorButtonClick(int i)
{
    if (RefuzatDeDrepturi(i)) {
        ShowMessage(QString::fromLatin1(kFaraDrepturi));
        return;
    }
    const EcraneSetari& s = FerestreDeSetari;
    switch (i) {
    case 1: ArataFereastra(s.InstalareAplicatie); break;
    case 2: ArataFereastra(s.Parametrii); break;
    case 3: ArataFereastra(s.CaseSanatate); break;
    case 4: ArataFereastra(s.Zile); break;
    case 5: ArataFereastra(s.Utilizatori); break;
    case 6: ArataFereastra(s.TranseVechime); break;
    case 7: QuenorButton7Click(); break;
    case 9: ArataFereastra(s.Configurari); break;
    case 10: ArataFereastra(s.AspectTematici); break;
    case 11: QuenorButton11Click(); break;
    case 8: faSauIndisponibil(OperatiiNoteContabile.Configurare); break;
    case 12: faSauIndisponibil(OperatiiNoteContabile.Initializare); break;
    case 13: QuenorButton13Click(); break;
    case 14: ArataFereastra(fSarbatori); break;
    case 15: ArataFereastra(OperatiiNoteContabile.Tipuri); break;
    case kDalaSalvare: salvareClick(); break;
    default: ArataFereastra(nullptr); break;
    }
}

// ---- backup -----------------------------------------------------------------------

SalvareAutomata::Rezultat TfOperatiiSpeciale::SalvareBancaDate(bool automat)
{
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
    cale = QFileInfo(cale).absoluteFilePath();
    if (QFileInfo::exists(cale) &&
        MessageDlg(QStringLiteral("SALVARE DATE\nFisierul ") + cale + QStringLiteral(" exista!\nDoriti sa-l suprascrieti?"),
                   mtWarning, mbYes | mbNo) != mrYes)
        return Renuntata;

    QString eroare;
    {
        // Busy until the archive is written; the messages come after, with
        // the window usable again.
        Ocupat ocupat(this, QStringLiteral("Va rog asteptati!! Se salveaza baza de date!"));
        Tbzip2 compresor(nullptr);
        compresor.SetBufferSize(150);
        compresor.SetBlockSize(1);
        compresor.SetCuloare(palette().color(QPalette::Button));
        compresor.Numaratoare = NumaratoareCompresie;
        const TZConnection& db = *dm->db;
        const monthchange::ConexiuneDump conexiune{monthchange::CalePgDump(), db.HostName, db.Port, db.User,
                                                   db.Password, db.Database};
        try {
            eroare = monthchange::ScrieArhiva(*dm->db, SchemaCurenta(), dm->IdFirma.toInt(), conexiune, cale,
                                              compresor, [] { TApplication::ProcessMessages(); });
        } catch (const std::exception& e) {
            eroare = QString::fromUtf8(e.what());
        }
    }
    if (!eroare.isEmpty()) {
        ShowMessage(QStringLiteral("Atentie !!! \nBaza de date nu a fost salvata.\n") + eroare);
        return Esuata;
    }
    // Which file was written, so that the clerk can find it again.
    if (!automat)
        ShowMessage(QStringLiteral("Salvarea s-a incheiat cu succes!!!") + QStringLiteral("\nFisierul: ") +
                    QDir::toNativeSeparators(cale));
    return Salvata;
}

// ---- restore ----------------------------------------------------------------------

void TfOperatiiSpeciale::QuenorButton11Click()
{
    QString cale;
    if (!DialogDeschidere(cale))
        return;
    if (MessageDlg(QStringLiteral("Sunteti sigur/a ca doriti sa restaurati baza de date selectata?"), mtConfirmation,
                   mbYes | mbNo) != mrYes)
        return;
    // The question names its button: the buttons read as it says.
    if (MessageDlg(QStringLiteral("Apasati NO pentru a continua!!!"), mtConfirmation, mbYes | mbNo,
                   QMap<int, QString>{{mbYes, QStringLiteral("&YES")}, {mbNo, QStringLiteral("&NO")}}) != mrNo)
        return;
    if (MessageDlg(QStringLiteral("Sunteti sigur/a ca doriti sa continuati restaurarea?"), mtConfirmation,
                   mbYes | mbNo) != mrYes)
        return;

    monthchange::RezultatRestaurare rez;
    {
        Ocupat ocupat(this, QStringLiteral("Va rog asteptati!! Se restaureaza baza de date!"));
        Tbzip2 decompresor(nullptr);
        decompresor.SetCuloare(CuloareDinValoare(CuloareFundal));
        pb->setRange(0, 1000);
        pb->setValue(0);
        pb->show();
        rez = monthchange::RestaureazaArhiva(*dm->db, SchemaCurenta(), dm->IdFirma.toInt(), cale, decompresor,
                                             [this](qint64 facut, qint64 total) {
                                                 pb->setValue(total > 0 ? int(facut * 1000 / total) : 0);
                                                 TApplication::ProcessMessages();
                                             });
    }
    if (!rez.reusit) {
        ShowMessage(rez.mesaj);
        return;
    }
    // The workstation follows the restored company (its month included).
    {
        const AsteptatiPeDurata asteptati;
        RelegaFirma();
        monthchange::ArataPerioadaFirmei();
    }
    ShowMessage(rez.avertisment.isEmpty() ? QStringLiteral("Restaurarea s-a incheiat cu succes!!!")
                                          : QStringLiteral("Restaurarea s-a incheiat cu succes!!!\n") + rez.avertisment);
}

// ---- seniority ----------------------------------------------------------------------

void TfOperatiiSpeciale::QuenorButton7Click()
{
    const QString schema = SchemaCurenta();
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
    if (monthchange::RecalculeazaSporulDeVechime(*dm->db, schema, dm->LunaCurenta, dm->AnulCurent) ==
        monthchange::RezultatSporVechime::FaraSporVechime)
        ShowMessage(QStringLiteral("Atentie! Nu ati setat sporul de vechime!!"));
    if (dm->tPersoaneSporuri->Active())
        dm->tPersoaneSporuri->Refresh();
}

// ---- indexation ---------------------------------------------------------------------

void TfOperatiiSpeciale::QuenorButton13Click()
{
    if (!fProcentIndexare || !fCereSectii || !fCereSalariat) {
        ArataFereastra(nullptr);
        return;
    }
    if (fProcentIndexare->ShowModal() != mrOk)
        return;
    const bool grila =
        MessageDlg(QStringLiteral("Indexati si baza pt. plata cu ora (grila)?"), mtConfirmation, mbYes | mbNo) == mrYes;
    const std::optional<qint64> procent = fProcentIndexare->Procent();
    if (!procent) {
        ShowMessage(QStringLiteral("Introduceti o valoare corecta!!!"));
        return;
    }
    fCereSectii->ToateSectiile = false;
    if (fCereSectii->ShowModal() != mrOk)
        return;
    const QList<int> sectii = fCereSectii->SectiiSelectate();
    QList<int> persoane;
    if (sectii.size() >= 2) {
        const TPgResult r = dm->db->ExecuteParams(
            QStringLiteral("select id from %1personal where idsectie = any($1::integer[]) order by id").arg(dm->PrefixSchema),
            {TablouIntregi(sectii).toUtf8()});
        for (int i = 0; i < PQntuples(r.get()); ++i)
            persoane << QByteArray(PQgetvalue(r.get(), i, 0)).toInt();
    } else if (sectii.size() == 1) {
        FiltruPersonal filtru;
        dm->tSectii->Locate(QStringLiteral("id"), {sectii.first()});
        filtru.PeSectia(sectii.first());
        fCereSalariat->ModDeclaratie112 = false;
        if (fCereSalariat->ShowModal() != mrOk)
            return;
        persoane = fCereSalariat->PersoaneSelectate();
    }
    monthchange::IndexeazaSalarii(*dm->db, SchemaCurenta(), dm->LunaCurenta, dm->AnulCurent, persoane, *procent, grila);
    if (dm->tSalarizare->Active())
        dm->tSalarizare->Refresh();
}
