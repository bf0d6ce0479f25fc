#include "takeover/uModulPreluari.h"

#include "components/uQuenorButton.h"
#include "platform/db/DataSet.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Actualizari.h"
#include "shell/Drepturi.h"
#include "shell/PreluareInCurs.h"
#include "shell/Setari.h"
#include "shell/dialogs/uCereValoare.h"
#include "shell/udm.h"
#include "takeover/ArhiveScoli.h"
#include "takeover/Corectii.h"
#include "takeover/LucruPreluare.h"
#include "takeover/LunaPrecedenta.h"
#include "takeover/PreluareDos.h"
#include "takeover/PreluareFF.h"
#include "takeover/PreluareScoli.h"
#include "takeover/Presetari.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <memory>
#include <optional>

using takeover::ProgramDos;

namespace {

const QString kAtentie = QStringLiteral("ATENTIE!");

// The month up to which the archives are read, asked in the value
// dialog's month mode; none when the dialog is closed otherwise. The
// dialog's modes are put back as they were for its other users.
std::optional<int> LunaPreluarii()
{
    std::unique_ptr<TfCereValoare> propriu;
    if (!fCereValoare)
        propriu = std::make_unique<TfCereValoare>(nullptr);
    TfCereValoare* f = fCereValoare;
    const int concediu = f->ZileConcediu, preluare = f->LunaPreluare;
    const bool lucrate = f->ZileLucrate;
    f->ZileConcediu = 0;
    f->ZileLucrate = false;
    f->LunaPreluare = 1;
    const int raspuns = f->ShowModal();
    f->ZileConcediu = concediu;
    f->ZileLucrate = lucrate;
    f->LunaPreluare = preluare;
    if (raspuns != mrOk || f->ValoareIntrodusa < 1 || f->ValoareIntrodusa > 12)
        return std::nullopt;
    return f->ValoareIntrodusa;
}

}  // namespace

TfModulPreluari::TfModulPreluari(TComponent* owner)
    // The other editions' takeovers in the left column, the two DOS
    // takeovers, the dBase takeover and the previous month in the middle one
    // with the archive to its left, the archive and correction tiles to its
    // right, the preset schemes on the right, the two checks at the bottom.
    // "Preluare KELBO - CAR", "... buget (Kalvor)", "... - spitale" and
    // "Venit brut arhiva" do nothing. Five columns of tiles as wide as the
    // longest caption do not fit the clerks' smallest screen: the tiles
    // narrow to what the width allows (the longest caption still fits 1366
    // pixels).
    : TFereastraDale(
          owner, QStringLiteral("fModulPreluari"), QStringLiteral("fModulPreluari"),
          {
              {"3", "Preluare KELBO SCOLI-Quirna", 0, 0, {},
               [this] {
                   takeover::PreluareScoli(
                       this, takeover::lucru::DialogDeschidere(QStringLiteral("Fisiere CSV (*.csv);;Toate (*)")));
               }},
              {"1", "Preluare KELBO ", 0, 2, Operatie::Preluare, [this] { RuleazaPreluareDos(ProgramDos::Kelbo); }},
              {"4", "Preluare din FF", 2, 2, {},
               [this] {
                   takeover::PreluareDinFF(
                       this, takeover::lucru::DialogDeschidere(QStringLiteral("Fisiere dBase (*.dbf);;Toate (*)")));
               }},
              {"6", "Preluare KELBO - CAR", 1, 0},
              {"5", "Incarca schema sporuri invatamant", 0, 4, {}, [this] { takeover::IncarcaSchemaInvatamant(this); }},
              {"2", "Preluare SALARII", 1, 2, Operatie::Preluare, [this] { RuleazaPreluareDos(ProgramDos::Melsin); }},
              {"8", "Preluare KELBO buget (Kalvor)", 2, 0},
              {"G", "Venit brut arhiva", 0, 3},
              {"C", "Verifica preluare CM", 4, 1, {}, [this] { takeover::VerificaPreluareCm(this); }},
              {"A", "Preluare KELBO - spitale", 3, 0},
              {"7", "Incarca schema KELBO CAR", 1, 4, {}, [this] { takeover::IncarcaSchemaCar(this); }},
              {"B", "Incarca schema KELBO spitale", 3, 4, {}, [this] { takeover::IncarcaSchemaSpitale(this); }},
              {"9", "Incarca schema sporuri buget", 2, 4, {}, [this] { takeover::IncarcaSchemaBuget(this); }},
              {"D", "Corectare date", 4, 2, {}, [this] { takeover::CorectareDate(this); }},
              {"E", "Preluare luna precedenta", 3, 2, {}, [this] { takeover::PreluareLunaPrecedenta(this); }},
              {"F", "FF &arhiva", 2, 1, Operatie::Preluare, [this] { QuenorButton16Click(); }},
              {"H", "Validare sporuri 2010", 1, 3, {}, [this] { takeover::ValidareSporuri2010(this); }},
              {"J", "Validare Salbaza 2009", 2, 3, {}, [this] { takeover::ValidareSalbaza2009(this); }},
          },
          GrilaDale{5, 5, 28, 60, 28, 60, 12})
    , instanta_(fModulPreluari, this)
{
    pb = BaraProgres();
    setMinimumWidth(800);
    nume = new QLabel(this);
    nume->setObjectName(QStringLiteral("nume"));
    bffd1 = new TBrowseForFolderDialog(this, QStringLiteral("bffd1"));
    LaSfarsit = [] {
        if (takeover::lucru::SfarsitProgram)
            takeover::lucru::SfarsitProgram();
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
    // Under the top band, across the whole width; the progress line at the bottom left.
    pb->setGeometry(0, 24, width(), 5);
    nume->setGeometry(8, height() - 24, width() / 2, 20);
}

void TfModulPreluari::QuenorButton16Click()
{
    if (MessageBox(QStringLiteral("Doriti PRELUAREA arhivalor si a fiselor fiscale din KELBO scoli-QUIRNA - Brevanta (DOS)?"),
                   kAtentie, MB_OKCANCEL) != IDOK)
        return;
    if (MessageBox(QStringLiteral("Se vor sterge datele arhivelor din schema curenta !!!"), kAtentie, MB_OKCANCEL) != IDOK)
        return;
    bffd1->Directory = CitesteConfigurare(QString::fromLatin1(kCheieDosarArhive), QDir::homePath());
    if (!bffd1->Execute(this))
        return;
    const QString dosar = bffd1->Directory;
    ScrieConfigurare(QString::fromLatin1(kCheieDosarArhive), dosar);
    const std::optional<int> luna = LunaPreluarii();
    if (!luna)
        return;

    // Every file is read and checked before any row changes; a month
    // whose archive is not there is named before the run.
    takeover::ArhiveScoli arhive(dosar, *luna);
    QStringList lipsa;
    try {
        lipsa = arhive.Verifica();
    }
    catch (const takeover::EroarePreluare& e) {
        MessageBox(e.Mesaj(), kAtentie, MB_OK);
        return;
    }
    // Asked once the files are read: an Enter typed meanwhile takes over
    // nothing.
    if (!lipsa.isEmpty() &&
        MessageBox(QStringLiteral("Lipsesc arhivele:\n%1\nLunile lor vor primi doar datele din fisa fiscala. "
                                  "Continuati preluarea?")
                       .arg(lipsa.join(u'\n')),
                   kAtentie, MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
        return;

    const QString schema = dm->tMonitor->FieldByName(QStringLiteral("nume")).AsString();
    const int anul = dm->AnulCurent;
    takeover::SumarArhive sumar;
    {
        Ocupare ocupare(*this);
        PreluareInCurs inCurs;
        pb->setRange(0, 1);
        pb->setValue(0);
        pb->show();
        repaint();
        auto sfarsit = [this] {
            pb->hide();
            nume->clear();
        };
        try {
            sumar = arhive.Scrie(*dm->db, schema, anul, [this](int facuti, int total, const QString& angajat) {
                nume->setText(angajat);
                pb->setRange(0, std::max(1, total));
                pb->setValue(facuti);
                QCoreApplication::processEvents();
            });
        }
        catch (const takeover::EroarePreluare& e) {
            sfarsit();
            MessageBox(e.Mesaj(), kAtentie, MB_OK);
            return;
        }
        sfarsit();
    }
    QString text = QStringLiteral("Preluarea s-a incheiat: %1 salariati, lunile 1 - %2 din %3.")
                       .arg(sumar.angajati)
                       .arg(*luna)
                       .arg(anul);
    if (!sumar.observatii.isEmpty())
        text += QStringLiteral("\nNepreluati:\n") + sumar.observatii.join(u'\n');
    ShowMessage(text);
    ShowMessage(QStringLiteral("Aplicatia trebuie repornita."));
    if (LaSfarsit)
        LaSfarsit();
}

void TfModulPreluari::RuleazaPreluareDos(ProgramDos program)
{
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
    // No employee goes without the clerk's word (the first twenty named
    // here, every one in the summary at the end); an Enter typed while the
    // files were read is none.
    if (const QStringList& n = preluare.Nepreluati(); !n.isEmpty()) {
        QStringList numiti = n.mid(0, 20);
        if (n.size() > 20)
            numiti << QStringLiteral("... si inca %1 salariati.").arg(n.size() - 20);
        if (MessageBox(QStringLiteral("Urmatorii salariati nu vor fi preluati:\n") + numiti.join(u'\n') +
                           QStringLiteral("\nContinuati preluarea?"),
                       kAtentie, MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
            return;
    }
    if (SalvareLaDeschidereLuna &&
        SalvareLaDeschidereLuna->SalvareBancaDate(true) == SalvareAutomata::Esuata)
        return;

    const QString schema = dm->tMonitor->FieldByName(QStringLiteral("nume")).AsString();
    const int idFirma = dm->tMonitor->FieldByName(QStringLiteral("id")).AsInteger();
    takeover::SumarPreluare sumar;
    {
        Ocupare ocupare(*this);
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
    // What each file gave: a file that ends early shows in its count.
    const QString preluati = QStringLiteral("Au fost preluati %1 salariati, %2 conventii civile, %3 intretinuti si %4 "
                                            "case de asigurari.")
                                 .arg(sumar.angajati)
                                 .arg(sumar.conventii)
                                 .arg(sumar.intretinuti)
                                 .arg(sumar.caseAsigurari);
    ShowMessage(sumar.observatii.isEmpty()
                    ? QStringLiteral("Preluarea s-a incheiat. ") + preluati
                    : QStringLiteral("Preluarea s-a incheiat. %1\nDe verificat:\n").arg(preluati) +
                          sumar.observatii.join(u'\n'));
    ShowMessage(QStringLiteral("Aplicatia trebuie repornita."));
    if (LaSfarsit)
        LaSfarsit();
}
