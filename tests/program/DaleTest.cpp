// Every tile of every hub and every item of the employee hub, pressed by a
// program connected as each kind of login's own role: the program says
// "Nu aveti drepturi..." before anything opens, or opens the window (for
// whoever only looks, read-only); every window it opens closes at once on
// Escape with nothing written; and where the window is a catalogue the
// kind may change, a change of one field is saved by the server. Then
// every window again, the work windows included (on a company where no
// work runs without a further answer), as a clerk of that kind: every
// field he can type into gets a value, the window's own save is pressed,
// the server takes it or the field was read-only for him, the window
// closes with Escape and no dataset of the data modules is left in edit.
// Every window the program makes closes on Escape.
#include "app/FerestreleProgramului.h"
#include "tests/shell/ShellDb.h"
#include "tests/shell/TabelDrepturi.h"

#include "components/ControaleSetari.h"
#include "components/uAsteptati.h"
#include "components/uDbMaskEdit.h"
#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorButton.h"
#include "components/uQuenorGrid.h"
#include "monthchange/DeschidereLuna.h"
#include "personnel/uMeniuPersonal.h"
#include "platform/core/Application.h"
#include "platform/db/DbErrors.h"
#include "platform/db/ZTable.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Ecrane.h"
#include "shell/FereastraDale.h"
#include "shell/FormeMici.h"
#include "shell/Indicii.h"
#include "shell/Pornire.h"
#include "shell/uEditorCatalog.h"
#include "shell/uLogin.h"
#include "shell/uMain.h"
#include "shell/uMonitor.h"
#include "shell/uRetea.h"
#include "shell/uSelLunaPrecedenta.h"
#include "shell/uUtilizatori.h"
#include "settings/uInstalareAplicatie.h"
#include "declarations/uSanatate.h"
#include "payitems/Sal13.h"
#include "payitems/uTichete.h"
#include "timesheet/uOreSporuri.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

using namespace tabel_drepturi;

namespace {

// The kinds of login of the table: those of the users window, and a payroll
// clerk who is also ticked "Vizitator".
enum Cine { Adm, Pers, Sal, Viz, Nimic_, SalViz, kCine };
const char* const kNumeCine[kCine] = {"administrator", "personal", "salarizare", "vizitator", "nimic",
                                      "salarizare+vizitator"};

// How a tile works: it opens a window (pressed by every kind), it runs a
// work or a report (pressed only by the kinds it refuses, so that nothing
// runs), or it does nothing (no action).
enum Fel { Fereastra, Lucru, Inert };

// The answers, one letter per kind in the order of Cine: "-" refused with
// the rights message, "o" opens (or may run), "c" opens read-only, "n"
// nothing shows (a work that asks first or does not apply to the month).
struct Dala {
    const char* hub;
    const char* caption;
    Fel fel;
    const char* raspuns;
    // Another face of a tile, shown only under a setting.
    bool fata = false;
    // The tables the window writes as it shows, for whoever may write them:
    // a declaration computed again, the month's row or the employee's row
    // made the first time, the holidays calendar's month held whole; or a
    // work before its first question (the year's fiscal sheets made again
    // before the folder is asked). The only writes an opening may do.
    const char* scrieLaAratare = nullptr;
    // The Escapes that close it where it opens: a window whose keys send the
    // first Escape from an employee's rows back to the employees takes two.
    int escapuri = 1;
};

// By the work of each right: every kind; the hubs of the advance and the
// lists; of the settlement and the declarations; of the personnel records
// and catalogues; a personnel clerk's work; either work's catalogues; the
// payroll's work; the administrator's.
constexpr const char* T = "oooooo";
constexpr const char* AV = "o-oo-o";
constexpr const char* LR = "o-oooo";
constexpr const char* PE = "oo-oo-";
constexpr const char* DP = "oo----";
constexpr const char* SA = "o-o---";
constexpr const char* AD = "o-----";
// Catalogues that open for every kind, changed only by those of their work.
constexpr const char* CA_CITIRE = "oooccc";  // either work's
constexpr const char* SA_CITIRE = "ococcc";  // the payroll's
constexpr const char* PE_CITIRE = "oo-cc-";  // the personnel's, reached by the catalogue hub's right

const Dala kDale[] = {
    // The main window.
    {"fMain", "Avans", Fereastra, AV},
    {"fMain", "Lichidare", Fereastra, LR},
    {"fMain", "Personal", Fereastra, PE},
    {"fMain", "Raportari", Fereastra, LR},
    {"fMain", "Operatii banca date", Fereastra, T},
    {"fMain", "Liste", Fereastra, AV},
    {"fMain", "Operatii speciale", Fereastra, T},
    {"fMain", "Deschidere luna", Fereastra, AD},
    {"fMain", "Module", Fereastra, T},
    // The advance: its entry is the payroll's, the rest are reports.
    {"fAvans", "Introducere avans", Lucru, SA},
    {"fAvans", "Stat avans", Lucru, T},
    {"fAvans", "Fluturasi avans", Lucru, T},
    {"fAvans", "Centralizator avans", Lucru, T},
    {"fAvans", "Stat avans odihna", Lucru, T},
    // The settlement: its screens open for whoever reads the payroll (each
    // asks its right before a change), its runs are the payroll's.
    {"fLichidare", "Pontaj lichidare", Fereastra, T},
    {"fLichidare", "Centralizator sporuri", Lucru, T},
    {"fLichidare", "Lista viramente", Fereastra, T},
    {"fLichidare", "Retineri / Drepturi nete", Fereastra, T},
    {"fLichidare", "Stat lichidare", Lucru, T},
    {"fLichidare", "Fluturasi lichidare", Lucru, T},
    {"fLichidare", "Operatii acord", Fereastra, T},
    {"fLichidare", "Centralizator state", Lucru, T},
    {"fLichidare", "Borderou-centralizat retineri", Lucru, T},
    {"fLichidare", "Stimulente", Fereastra, T},
    {"fLichidare", "Prime", Fereastra, T},
    {"fLichidare", "Alte drepturi", Fereastra, T},
    {"fLichidare", "Initializare pontaj", Lucru, SA},
    {"fLichidare", "Calcul prime", Lucru, SA},
    {"fLichidare", "Pontaj prezenta", Lucru, SA},
    {"fLichidare", "Initializare penalizari/diminuari", Lucru, SA},
    // The personnel hub.
    {"fEPersonal", "Date personale", Fereastra, DP},
    {"fEPersonal", "Fisa personal", Fereastra, DP},
    {"fEPersonal", "Transferuri", Fereastra, DP},
    {"fEPersonal", "Stat functii", Fereastra, T},
    {"fEPersonal", "Adeverinte", Fereastra, T},
    {"fEPersonal", "Decizii", Fereastra, DP, false, nullptr, 2},
    {"fEPersonal", "Acte aditionale", Fereastra, DP, false, nullptr, 2},
    // The declarations.
    {"fRaportari", "Somaj (A.J.O.F.M.)", Fereastra, T, false, "salarii0001.cap2"},
    {"fRaportari", "Cumul", Fereastra, T},
    {"fRaportari", "Rectificari", Lucru, T},
    {"fRaportari", "Sanatate (C.A.S.S.)", Fereastra, T, false,
     "salarii0001.a3a salarii0001.a3b salarii0001.a3c salarii0001.cm1 salarii0001.cm2 salarii0001.casesanatate"},
    {"fRaportari", "Pensii(C.N.P.A.S.)", Fereastra, T, false, "salarii0001.a12"},
    {"fRaportari", "Fise fiscale", Fereastra, T},
    {"fRaportari", "Declaratia 100/102", Fereastra, T},
    {"fRaportari", "I.T.M.", Fereastra, T},
    {"fRaportari", "Declaratie unica 112", Fereastra, T, false, "salarii0001.a12 salarii0001.cap2"},
    // The catalogues.
    {"fOperatiiBancaDate", "State", Fereastra, PE_CITIRE},
    {"fOperatiiBancaDate", "Salariati", Fereastra, PE},
    {"fOperatiiBancaDate", "Sporuri", Fereastra, PE_CITIRE},
    {"fOperatiiBancaDate", "Definire retineri / Drepturi nete", Fereastra, PE_CITIRE},
    {"fOperatiiBancaDate", "Schema organizatorica", Fereastra, "ooo---"},
    {"fOperatiiBancaDate", "Operatii acord", Fereastra, SA_CITIRE},
    {"fOperatiiBancaDate", "Baze calcul sporuri", Fereastra, PE_CITIRE},
    {"fOperatiiBancaDate", "Personal drepturi banesti", Fereastra, DP},
    {"fOperatiiBancaDate", "Baza concedii medicale", Fereastra, SA, false, "salarii0001.bazacalcul"},
    {"fOperatiiBancaDate", "Baza concedii odihna", Fereastra, SA, false, "salarii0001.bazacalcul"},
    {"fOperatiiBancaDate", "Majorare L.285/2010", Lucru, SA},
    {"fOperatiiBancaDate", "Puncte de lucru", Fereastra, CA_CITIRE},
    // The lists: reports; "Lista costuri" does nothing.
    {"fListe", "Lista personal", Lucru, T},
    {"fListe", "Lista concedii efectuate", Lucru, T},
    {"fListe", "Concedii medicale asigurari", Lucru, T},
    {"fListe", "Stat prime", Lucru, T},
    {"fListe", "Fluturasi prime", Lucru, T},
    {"fListe", "Centralizator prime", Lucru, T},
    {"fListe", "Lista sporuri modificate", Lucru, T},
    {"fListe", "Stat stimulente", Lucru, T},
    {"fListe", "Fluturasi stimulente", Lucru, T},
    {"fListe", "Centralizator stimulente", Lucru, T},
    {"fListe", "Centralizator concedii medicale", Lucru, T},
    {"fListe", "Stat prime de vacanta", Lucru, T},
    {"fListe", "Stat - diferenta", Lucru, T},
    {"fListe", "Persoane angajate/plecate", Lucru, T},
    {"fListe", "Lista costuri", Inert, T},
    // The special operations.
    {"fOperatiiSpeciale", "Date Societate", Fereastra, AD},
    {"fOperatiiSpeciale", "Parametrii aplicatiei", Fereastra, SA},
    {"fOperatiiSpeciale", "Case de sanatate", Fereastra, CA_CITIRE},
    {"fOperatiiSpeciale", "Zile lucratoare", Fereastra, SA},
    {"fOperatiiSpeciale", "Utilizatori aplicatie", Fereastra, AD},
    {"fOperatiiSpeciale", "Transe vechime", Fereastra, SA_CITIRE},
    {"fOperatiiSpeciale", "Procent vechime", Lucru, AD},
    {"fOperatiiSpeciale", "Configurare note contabile", Fereastra, SA},
    {"fOperatiiSpeciale", "Configurari aplicatie", Fereastra, SA},
    {"fOperatiiSpeciale", "Aspecte si Tematici", Fereastra, T},
    {"fOperatiiSpeciale", "Restaurare banca date", Lucru, AD},
    {"fOperatiiSpeciale", "Initializare note contabile", Lucru, SA},
    {"fOperatiiSpeciale", "Indexare salarii", Lucru, AD},
    {"fOperatiiSpeciale", "Sarbatori legale", Fereastra, SA, false, "public.sarbatori"},
    {"fOperatiiSpeciale", "Tipuri note contabile", Fereastra, T},
    {"fOperatiiSpeciale", "Salvare banca date", Lucru, T},
    // The modules.
    {"fModule", "Tichete", Fereastra, T},
    {"fModule", "Preluare min.dbf", Lucru, SA, true},
    {"fModule", "-", Inert, T, true},  // "Preluare min.dbf" without the time clock
    {"fModule", "Export baza de date", Lucru, T},
    {"fModule", "Nomenclator functii", Fereastra, CA_CITIRE},
    {"fModule", "Carduri", Fereastra, T},
    {"fModule", "Preluare prezenta", Lucru, SA, true},
    {"fModule", "Tipuri personal", Fereastra, CA_CITIRE, true},  // "Preluare prezenta" without the time clock
    {"fModule", "Import date", Fereastra, T},
    {"fModule", "Ajutor social", Fereastra, T},
    {"fModule", "Salariul 13", Fereastra, T},
    {"fModule", "Preluari", Fereastra, AD},
    {"fModule", "Localitati", Fereastra, CA_CITIRE},
    {"fModule", "Export cumulat", Lucru, T},
    {"fModule", "Conventii Cod Civil", Lucru, SA},
    {"fModule", "Interfata CAR-Export", Lucru, T},
    {"fModule", "Interfata CAR-Import", Lucru, SA},
    {"fModule", "Sectii conventii", Fereastra, SA},
    {"fModule", "Centre de cost", Fereastra, CA_CITIRE},
    {"fModule", "Fisa venituri conventii", Inert, T},
    // The meal tickets: the whole hub is for whoever reads the advance.
    {"fTicheteEcran", "Serii tichete", Fereastra, SA, false, "salarii0001.salarizare"},
    {"fTicheteEcran", "Tichete avans", Lucru, AV},
    {"fTicheteEcran", "Tichete lichidare", Lucru, AV},
    {"fTicheteEcran", "Generare serii tichete lichidare", Lucru, SA},
    {"fTicheteEcran", "Generare serii tichete avans", Lucru, SA},
    {"fTicheteEcran", "Anulare serii tichete lichidare", Lucru, SA},
    {"fTicheteEcran", "Anulare serii tichete avans", Lucru, SA},
    {"fTicheteEcran", "Borderou sume compensate", Lucru, AV},
    {"fTicheteEcran", "Borderou numar tichete", Lucru, AV},
    {"fTicheteEcran", "Centralizator tichete", Lucru, AV},
    // The card payments.
    {"fCarduri", "Banci", Lucru, SA},
    {"fCarduri", "Transfer/Anulare sume", Lucru, SA},
    {"fCarduri", "Modificare sume card", Lucru, SA},
    {"fCarduri", "Raportari banca", Lucru, SA},
    // The social aid: the whole hub is for whoever reads the advance.
    {"fModulAjutorSocial", "Beneficiari ajutor social", Fereastra, SA},
    {"fModulAjutorSocial", "Sume ajutor social", Fereastra, SA},
    {"fModulAjutorSocial", "Borderou ajutor social", Lucru, AV},
    // The 13th salary.
    {"fModulSal13", "Listare Desfasurator", Lucru, T},
    {"fModulSal13", "Validare suma bruta", Lucru, SA},
    {"fModulSal13", "Stat salariul 13", Lucru, T},
    {"fModulSal13", "Fluturasi salariul 13", Lucru, T},
    {"fModulSal13", "Centralizator salariul 13", Lucru, T},
    {"fModulSal13", "Recalculare salarii baza", Lucru, SA},
    {"fModulSal13", "Modificare date", Lucru, SA},
    // The takeovers (the hub itself is the administrator's): each asks
    // its right as it starts; the 2010 check runs only in 2010.
    {"fModulPreluari", "Preluare KELBO SCOLI-Quirna", Lucru, AD},
    {"fModulPreluari", "Preluare KELBO ", Lucru, AD},
    {"fModulPreluari", "Preluare din FF", Lucru, AD},
    {"fModulPreluari", "Preluare KELBO - CAR", Inert, T},
    {"fModulPreluari", "Incarca schema sporuri invatamant", Lucru, AD},
    {"fModulPreluari", "Preluare SALARII", Lucru, AD},
    {"fModulPreluari", "Preluare KELBO buget (Kalvor)", Inert, T},
    {"fModulPreluari", "Venit brut arhiva", Inert, T},
    {"fModulPreluari", "Verifica preluare CM", Lucru, AD},
    {"fModulPreluari", "Preluare KELBO - spitale", Inert, T},
    {"fModulPreluari", "Incarca schema KELBO CAR", Lucru, AD},
    {"fModulPreluari", "Incarca schema KELBO spitale", Lucru, AD},
    {"fModulPreluari", "Incarca schema sporuri buget", Lucru, AD},
    {"fModulPreluari", "Corectare date", Lucru, AD},
    {"fModulPreluari", "Preluare luna precedenta", Lucru, AD},
    {"fModulPreluari", "FF &arhiva", Lucru, AD},
    {"fModulPreluari", "Validare sporuri 2010", Lucru, "onnnnn"},
    {"fModulPreluari", "Validare Salbaza 2009", Lucru, AD},
    // The tax records: those that write them are the declarations' work.
    {"fFiseFiscale", "Date fisa fiscala", Fereastra, SA},
    {"fFiseFiscale", "Borderou fise fiscale", Lucru, T},
    {"fFiseFiscale", "Salvare fise fiscale", Lucru, SA, false, "salarii0001.ff"},
    {"fFiseFiscale", "Verificare fise", Lucru, T},
    {"fFiseFiscale", "Verificare impozit", Lucru, T},
    {"fFiseFiscale", "Completare venit brut!", Lucru, SA},
    {"fFiseFiscale", "Eliminare sume in afara intervalului de activitate", Lucru, SA},
    {"fFiseFiscale", "Listare fisa fiscala", Lucru, T},
    // The staffing plans: reports, and the grid loaded into the functions.
    {"fModulStateFunctii", "Stat functii - general", Lucru, T},
    {"fModulStateFunctii", "Incarca grila", Lucru, DP},
    {"fModulStateFunctii", "Stat functii personal didactic", Lucru, T},
    {"fModulStateFunctii", "Stat functii - posturi", Lucru, T},
    {"fModulStateFunctii", "Stat functii personal nedidactic", Lucru, T},
    {"fModulStateFunctii", "Stat personal ianuarie 2010", Lucru, T},
    // The employee hub (F11): each item on the employee under the cursor.
    {"fMeniuPersonal", "Date &salarizare", Fereastra, DP},
    {"fMeniuPersonal", "Date &personale", Fereastra, DP},
    {"fMeniuPersonal", "Drepturi &banesti", Fereastra, DP},
    {"fMeniuPersonal", "&Pontaj", Fereastra, SA},
    {"fMeniuPersonal", "&Avans", Fereastra, SA},
    {"fMeniuPersonal", "Pri&me", Fereastra, SA},
    {"fMeniuPersonal", "Alte &drepturi salariale", Fereastra, SA},
    {"fMeniuPersonal", "&Transfer", Fereastra, DP},
};

// A hub and its name.
struct Hub {
    const char* nume;
    TForm* fereastra;
};

// The pickers a window asks for before it opens: answered with Enter on
// their current row, so that the window behind them is the one tried.
bool EsteAlegere(const TForm& f)
{
    static const QStringList alegeri = {QStringLiteral("fSelSectie"), QStringLiteral("fSelSporuri"),
                                        QStringLiteral("fCereSectii"), QStringLiteral("fCereSalariat")};
    return alegeri.contains(f.Name);
}

// A dialog of the desktop itself (Qt's file dialog) shown while the table
// runs is given up at once, as a clerk who closes it: the table never waits
// for a hand.
class RefuzaDialoguri : public QObject {
public:
    RefuzaDialoguri() { qApp->installEventFilter(this); }
    ~RefuzaDialoguri() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* d = qobject_cast<QDialog*>(o); d && !dynamic_cast<TForm*>(d))
                QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
        return false;
    }
};

// What a press did.
struct Apasare {
    QString fereastra;   // the first window that was not a picker
    bool refuzat = false;
    bool doarCitire = false;
    bool inchisaLaEscape = false;
    QString salvare;     // a catalogue's save of one field: empty when the server took it
    QStringList mesaje;
    // The clerk's typing (a second press): the fields typed into, those
    // read-only for the kind, and the refusals that came after a value was
    // typed (the server's, at the field's exit or the window's save).
    QStringList tastate;
    int campuriCitire = 0;
    QStringList refuzuriDupaTastare;
    QStringList laIesire;  // what the Escape asked or said
};

// The fields of a window a clerk can type into: its text boxes (not those
// inside a list or a spin box) and the data-aware ticks and lists, enabled
// and shown in the window itself.
bool CampDeTastat(const TForm& w, QWidget* c)
{
    if (!c->isEnabled() || !c->isVisibleTo(&w) || w.window() != c->window())
        return false;
    if (auto* e = qobject_cast<QLineEdit*>(c))
        return !qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget());
    if (qobject_cast<QPlainTextEdit*>(c))
        return true;
    return dynamic_cast<TDBCheckBox*>(c) || dynamic_cast<TDBComboBox*>(c) || dynamic_cast<TDBLookupComboBox*>(c) ||
           dynamic_cast<TDBRadioGroup*>(c);
}

QList<QWidget*> CampuriDeTastat(const TForm& w)
{
    QList<QWidget*> r;
    for (QWidget* c : w.findChildren<QWidget*>())
        if (CampDeTastat(w, c))
            r << c;
    return r;
}

// The field as the clerk knows it: its column, or the label beside it
// (a form's row, the group it stands in, the label before it).
QString NumeCamp(QWidget* c)
{
    if (auto* f = dynamic_cast<const TFieldControl*>(c); f && !f->DataField().isEmpty())
        return f->DataField();
    if (!c->objectName().isEmpty())
        return c->objectName();
    for (QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
        if (auto* fl = qobject_cast<QFormLayout*>(p->layout()))
            if (auto* l = qobject_cast<QLabel*>(fl->labelForField(c)))
                return l->text();
        if (auto* g = qobject_cast<QGroupBox*>(p); g && !g->title().isEmpty())
            return g->title();
    }
    QLabel* inainte = nullptr;
    for (QObject* o : c->parentWidget()->children()) {
        if (o == c)
            break;
        if (auto* l = qobject_cast<QLabel*>(o))
            inainte = l;
    }
    return inainte ? inainte->text() : QString::fromLatin1(c->metaObject()->className());
}

void TastaIn(QWidget* c, int key, const QString& text = QString(), Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QKeyEvent apasa(QEvent::KeyPress, key, m, text);
    QApplication::sendEvent(c, &apasa);
    QKeyEvent lasa(QEvent::KeyRelease, key, m, text);
    QApplication::sendEvent(c, &lasa);
}

// Another value of the field's kind, as long as the one there: a number
// one more, a date a day later, a text with its last letter changed, a "1"
// in an empty field.
QString AltaValoare(const QString& text, const TField* camp)
{
    const QString t = text.trimmed();
    // An empty date of the field: the company's month's first day, as the
    // windows write dates.
    if (t.isEmpty() && camp && (camp->DataType() == ftDate || camp->DataType() == ftDateTime))
        return QDate(dm->AnulCurent, dm->LunaCurenta, 1).toString(QStringLiteral("dd.MM.yyyy"));
    bool numar = false;
    const long long n = t.toLongLong(&numar);
    if (numar)
        return QString::number(n + 1);
    static const QRegularExpression zecimal(QStringLiteral("^(-?[0-9]+)([.,])([0-9]+)$"));
    if (const auto z = zecimal.match(t); z.hasMatch())
        return QString::number(z.captured(1).toLongLong() + 1) + z.captured(2) + z.captured(3);
    for (const QString& format : {QStringLiteral("d/M/yyyy"), QStringLiteral("dd.MM.yyyy"), QStringLiteral("dd/MM/yyyy")})
        if (const QDate d = QDate::fromString(t, format); d.isValid())
            return d.addDays(1).toString(format);
    if (t.isEmpty())
        return QStringLiteral("1");
    return t.left(t.size() - 1) + (t.back() == u'A' ? u'B' : u'A');
}

// Types another value in as keys; false when the field took nothing.
bool ScrieInCamp(QWidget* c)
{
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        const QString inainte = e->text();
        const auto* legat = dynamic_cast<const TFieldControl*>(c);
        const QString nou = AltaValoare(inainte, legat ? legat->Field() : nullptr);
        TastaIn(e, Qt::Key_A, QString(), Qt::ControlModifier);
        for (const QChar ch : nou)
            TastaIn(e, ch.toUpper().unicode(), QString(ch));
        return e->text() != inainte;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(c)) {
        const QString inainte = m->toPlainText();
        TastaIn(m, Qt::Key_End, QString(), Qt::ControlModifier);
        TastaIn(m, Qt::Key_A, QStringLiteral("A"));
        return m->toPlainText() != inainte;
    }
    if (auto* b = qobject_cast<QCheckBox*>(c)) {
        const bool inainte = b->isChecked();
        b->click();
        return b->isChecked() != inainte;
    }
    if (auto* cb = qobject_cast<QComboBox*>(c)) {
        const int inainte = cb->currentIndex();
        TastaIn(cb, inainte + 1 < cb->count() ? Qt::Key_Down : Qt::Key_Up);
        return cb->currentIndex() != inainte;
    }
    if (auto* g = dynamic_cast<TDBRadioGroup*>(c)) {
        const int inainte = g->ItemIndex();
        if (QRadioButton* r = g->Buton(inainte + 1 < int(g->Butoane().size()) ? inainte + 1 : 0))
            r->click();
        return g->ItemIndex() != inainte;
    }
    return false;
}

// A clerk at a window: every field he can type into gets another value of
// its kind, left with Enter, then the window's own save is pressed; a
// "Modifica" button is pressed as he would, and the fields it opens get the
// same. A refusal that comes before anything was typed is the window asking
// its right first; one that comes after a value went in is a save the
// server refused.
class Functionar {
public:
    Functionar(TForm& w, const MessageScript& mesaje, Apasare& a) : w_(w), mesaje_(mesaje), a_(a) {}

    void Lucreaza()
    {
        // The list he starts from: Enter on it opens its row where a
        // window works so.
        if (auto* lista = qobject_cast<QAbstractItemView*>(w_.focusWidget()); lista && CampuriDeTastat(w_).isEmpty())
            TastaIn(lista, Qt::Key_Return);
        Runda();
        for (QPushButton* b : Butoane(u"modifica", false)) {
            if (!w_.Showing())
                return;
            if (!b->isEnabled() || !b->isVisibleTo(&w_))
                continue;
            Urmareste([b] { b->click(); }, false);
            Runda();
        }
    }

private:
    static QString Text(const QAbstractButton* b) { return b->text().remove(u'&').trimmed().toLower(); }

    // Buttons whose caption starts so (or is exactly so).
    QList<QPushButton*> Butoane(QStringView inceput, bool exact) const
    {
        QList<QPushButton*> r;
        for (QPushButton* b : w_.findChildren<QPushButton*>())
            if (exact ? Text(b) == inceput : Text(b).startsWith(inceput))
                r << b;
        return r;
    }

    // A save the server refused: for lack of rights (the program's words or
    // the server's), or a row found changed though nobody else wrote it.
    static bool Refuz(const QString& mesaj)
    {
        return mesaj.contains(QString::fromLatin1(kFaraDrepturi)) || mesaj.contains(QStringLiteral("denied")) ||
               mesaj.contains(QStringLiteral("modificata de alt utilizator"));
    }

    // Runs a step and keeps the refusals it brought once something was typed.
    void Urmareste(const std::function<void()>& pas, bool dupaTastare)
    {
        const int inainte = int(mesaje_.Log().size());
        TApplication::Guard(pas);
        if (!dupaTastare)
            return;
        const QStringList toate = mesaje_.Texts();
        for (int i = inainte; i < toate.size(); ++i)
            if (Refuz(toate[i]))
                a_.refuzuriDupaTastare << toate[i];
    }

    // Every field once, then the save.
    void Runda()
    {
        bool tastat = false;
        for (QWidget* c : CampuriDeTastat(w_)) {
            if (!w_.Showing() || !CampDeTastat(w_, c))
                continue;
            bool luat = false;
            const int inainte = int(mesaje_.Log().size());
            TApplication::Guard([&] { luat = ScrieInCamp(c); });
            const QStringList toate = mesaje_.Texts();
            bool refuzatInainte = false;
            for (int i = inainte; i < toate.size(); ++i)
                refuzatInainte |= toate[i].contains(QString::fromLatin1(kFaraDrepturi));
            if (!luat) {
                ++a_.campuriCitire;
                continue;
            }
            // Taken, and refused on the way in: written at once and refused.
            if (refuzatInainte)
                a_.refuzuriDupaTastare << NumeCamp(c) + QStringLiteral(": ") + toate.mid(inainte).join(u'|');
            tastat = true;
            a_.tastate << NumeCamp(c);
            // Enter leaves a text field as the clerk does.
            if (qobject_cast<QLineEdit*>(c) && w_.Showing())
                Urmareste([c] { TastaIn(c, Qt::Key_Return); }, true);
        }
        if (!tastat || !w_.Showing())
            return;
        QList<QPushButton*> salvari = Butoane(u"de acord", false) + Butoane(u"salveaza", true);
        for (QPushButton* b : salvari)
            if (b->isEnabled() && b->isVisibleTo(&w_)) {
                Urmareste([b] { b->click(); }, true);
                break;
            }
    }

    TForm& w_;
    const MessageScript& mesaje_;
    Apasare& a_;
};

// Every component of `c` and of its components, at any depth, of kind T.
template <class T>
void Aduna(TComponent* c, std::vector<T*>& gasite)
{
    for (int i = 0; i < c->ComponentCount(); ++i) {
        if (auto* t = dynamic_cast<T*>(c->Components(i)))
            gasite.push_back(t);
        Aduna(c->Components(i), gasite);
    }
}

class TabelDale : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        pg->exec("update scheme_salarii set luna = 1, anul = 2012 where nume = 'salarii0001';"
                 "insert into salarii0001.parametri(luna, anul, zilelucratoare, salmediu, salminim, procentcasangajat, "
                 "procentcassangajat, procentsomajangajat, procentimpozit) values (1, 2012, 21, 2117, 700, 10.5, 5.5, 0.5, 16);"
                 "insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1);"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, dataangajarii) "
                 "values (1, 'ALBU', 'ANA', '1', 1, '2800101123456', '2010-04-01');"
                 "insert into salarii0001.salarizare(idpers, luna, anul) values (1, 1, 2012);"
                 "insert into salarii0001.casesanatate(id, denumire) values (1, 'CAS');"
                 "insert into salarii0001.localitati(id, nume) values (1, 'ARAD');"
                 "insert into salarii0001.punctelucru(id, denumire) values (1, 'SEDIU');"
                 "insert into salarii0001.centre_cost(id, denumire) values (1, 'PRODUCTIE');"
                 "insert into salarii0001.functii(id, denumire, studii) values (1, 'CONTABIL', ' ');"
                 "insert into salarii0001.trepte_ierarhice(id, denumire) values (1, 'EXECUTIE');"
                 "insert into salarii0001.obligatii(id, nume) values (1, 'IMPOZIT'), (2, 'CAS');"
                 "insert into salarii0001.note_cont(id, id_oblig, contd, contc) values (1, 1, '421', '444');"

                 "insert into salarii0001.operatii(id, denumire, valoare) values (1, 'TAIERE', 1);"
                 "insert into salarii0001.transev(id, dela, panala, procvech, zileco) values (1, 0, 3, 0, 21);"
                 "insert into salarii0001.sporuri(id, denumire) values (1, 'SPOR VECHIME');"
                 "insert into salarii0001.retineri(id, denumire) values (1, 'CHIRIE');"
                 "insert into salarii0001.bazesporuri(id, denumire) values (1, 'BAZA');"
                 "insert into salarii0001.banci(id, denumire) values (1, 'BANCA');"
                 "select setval(s, 100) from unnest(array['salarii0001.sectii_id_seq', "
                 "'salarii0001.personal_id_seq', 'salarii0001.casesanatate_id_seq', 'salarii0001.localitati_id_seq', "
                 "'salarii0001.punctelucru_id_seq', 'salarii0001.centre_cost_id_seq', 'salarii0001.functii_id_seq', "
                 "'salarii0001.operatii_id_seq', 'salarii0001.transev_id_seq', 'salarii0001.sporuri_id_seq', "
                 "'salarii0001.retineri_id_seq', 'salarii0001.bazesporuri_id_seq', 'salarii0001.trepte_ierarhice_id_seq', "
                 "'salarii0001.obligatii_id_seq', 'salarii0001.note_cont_id_seq', 'salarii0001.banci_id_seq']) as s");
        utilizatori = std::make_unique<UtilizatoriFeluri>(*pg);
        ASSERT_FALSE(HasFatalFailure());
        for (int f = 0; f < kFeluri; ++f) {
            roluri[f] = utilizatori->rol[f];
            parole[f] = utilizatori->parola[f];
        }
        roluri[SalViz] = QStringLiteral("salviz_%1").arg(QCoreApplication::applicationPid());
        parole[SalViz] = QStringLiteral("Parola9x");
        AdaugaUtilizator(*pg, roluri[SalViz], parole[SalViz], false, true, false, true);
        ASSERT_FALSE(HasFatalFailure());
        // The program's windows, as the start-up and the main window make
        // them (and gone with the test).
        ferestreInainte = Application->ComponentCount();
        new TfMain(nullptr);
        new TfUtilizatori(nullptr);
        new TfSelLunaPrecedenta(nullptr);
        for (const auto& creeaza : FerestreleProgramului())
            creeaza();
        // An error a window does not catch is shown in a box, as the
        // start-up arranges, so that the script sees it; nothing reaches a
        // real dialog of the desktop.
        afisare = Application->ExceptionDisplay;
        InstallExceptionDisplay();
        TBrowseForFolderDialog::DialogHook = [](QString&) { return false; };
        TQuickRep::PrintDialogHook = [](QPrinter&) { return false; };
        // The company window restarts the program when the company's month
        // moves: here the company is chosen again, as after the restart.
        repornire = RepornireAplicatie;
        RepornireAplicatie = [this] { repornita = true; };
        lansare = LansareLaIesire;
        LansareLaIesire = [](const QString&, const QStringList&) { return true; };
    }
    void TearDown() override
    {
        RepornireAplicatie = repornire;
        LansareLaIesire = lansare;
        TBrowseForFolderDialog::DialogHook = nullptr;
        TQuickRep::PrintDialogHook = nullptr;
        Application->ExceptionDisplay = afisare;
        dm->Logat = false;
        while (Application->ComponentCount() > ferestreInainte)
            delete Application->Components(Application->ComponentCount() - 1);
        ShellDb::TearDown();
        testsupport::PgConn server(QStringLiteral("postgres"));
        server.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(roluri[SalViz]));
        utilizatori.reset();
    }

    // Every tile of every hub, then every item of the employee hub on the
    // one employee, each found in the table and handed to `incearca` with
    // the press that runs it.
    void FiecareDala(const std::function<void(const Dala&, const std::function<void()>&)>& incearca)
    {
        const Hub huburi[] = {
            {"fMain", fMain},
            {"fAvans", fAvans},
            {"fLichidare", fLichidare},
            {"fEPersonal", fEPersonal},
            {"fRaportari", fRaportari},
            {"fOperatiiBancaDate", fOperatiiBancaDate},
            {"fListe", fListe},
            {"fOperatiiSpeciale", fOperatiiSpeciale},
            {"fModule", fModule},
            {"fTicheteEcran", fTicheteEcran},
            {"fCarduri", fCarduri},
            {"fModulAjutorSocial", fModulAjutorSocial},
            {"fModulSal13", fModulSal13},
            {"fModulPreluari", fModulPreluari},
            {"fFiseFiscale", fFiseFiscale},
            {"fModulStateFunctii", fModulStateFunctii},
        };
        auto gaseste = [](const QString& hub, const QString& caption) -> const Dala* {
            for (const Dala& d : kDale)
                if (hub == QLatin1String(d.hub) && caption == QString::fromUtf8(d.caption))
                    return &d;
            return nullptr;
        };
        for (const Hub& h : huburi) {
            auto* hub = dynamic_cast<TFereastraDale*>(h.fereastra);
            ASSERT_NE(hub, nullptr) << h.nume;
            hub->FormShow();
            for (size_t i = 1; i < hub->QuenorButton.size(); ++i) {
                const QString caption = hub->QuenorButton[i]->Caption();
                const Dala* d = gaseste(QLatin1String(h.nume), caption);
                if (!d) {
                    ADD_FAILURE() << "tile " << h.nume << " / " << caption.toStdString() << " is not in the table";
                    continue;
                }
                if (!hub->QuenorButton[i]->isEnabled() && d->fel != Inert)
                    ADD_FAILURE() << "tile " << h.nume << " / " << caption.toStdString() << " is inert";
                incearca(*d, [hub, i] { hub->QuenorButtonClick(int(i)); });
            }
        }
        auto* meniu = dynamic_cast<TfMeniuPersonal*>(fMeniuPersonal);
        ASSERT_NE(meniu, nullptr);
        dm->tPersonal->Refresh();
        ASSERT_TRUE(dm->tPersonal->Locate(QStringLiteral("id"), {1}));
        for (int i = 0; i < meniu->Operatii.size(); ++i) {
            const QString caption = meniu->Operatii[i]->text();
            const Dala* d = gaseste(QStringLiteral("fMeniuPersonal"), caption);
            if (!d) {
                ADD_FAILURE() << "item " << caption.toStdString() << " of the employee hub is not in the table";
                continue;
            }
            incearca(*d, [meniu, i] {
                dm->tPersonal->Locate(QStringLiteral("id"), {1});
                meniu->OperatieClick(i);
            });
        }
    }

    // Every row of the company's tables and of the public ones, table by
    // table, as a fingerprint.
    std::map<QString, QString> Amprenta()
    {
        std::map<QString, QString> a;
        const auto randuri = pg->rows(
            "select n.nspname || '.' || c.relname, (xpath('/row/h/text()', query_to_xml(format("
            "'select md5(coalesce(string_agg(t::text, '','' order by t::text), '''')) as h from %I.%I t', "
            "n.nspname, c.relname), false, true, '')))[1]::text "
            "from pg_class c join pg_namespace n on n.oid = c.relnamespace "
            "where c.relkind in ('r', 'p') and n.nspname in ('public', 'salarii0001')");
        for (const QStringList& r : randuri)
            a[r.value(0)] = r.value(1);
        return a;
    }

    // The data modules' tables left in edit or insert: the next Locate on
    // one of them would write what a closed window left typed.
    static QStringList InEditare()
    {
        QStringList e;
        for (TComponent* modul : std::initializer_list<TComponent*>{dm, extra_dm, dmFluturas})
            for (int i = 0; modul && i < modul->ComponentCount(); ++i)
                if (auto* t = dynamic_cast<TDataSet*>(modul->Components(i));
                    t && (t->State() == dsEdit || t->State() == dsInsert))
                    e << t->Name;
        return e;
    }

    // What a window left in edit is given up, so that the next tile is
    // tried on its own.
    static void RenuntaLaEditari()
    {
        for (TComponent* modul : std::initializer_list<TComponent*>{dm, extra_dm, dmFluturas})
            for (int i = 0; modul && i < modul->ComponentCount(); ++i)
                if (auto* t = dynamic_cast<TDataSet*>(modul->Components(i));
                    t && (t->State() == dsEdit || t->State() == dsInsert))
                    t->Cancel();
    }

    static QStringList Schimbate(const std::map<QString, QString>& inainte, const std::map<QString, QString>& dupa)
    {
        QStringList s;
        for (const auto& [tabel, h] : dupa)
            if (auto it = inainte.find(tabel); it == inainte.end() || it->second != h)
                s << tabel;
        return s;
    }

    // A catalogue the kind may change: one field of its current row changed
    // through the navigator and saved, then put back the same way.
    static QString SalveazaUnCamp(TfEditorCatalog& c)
    {
        TZTable* t = c.Declaratie().tabel;
        if (!t->Active() || t->IsEmpty())
            return QStringLiteral("the catalogue is empty");
        const QString coloana = c.Declaratie().coloanaNume;
        const QString vechi = t->FieldByName(coloana).AsString();
        bool numar = false;
        const int n = vechi.toInt(&numar);
        for (const QString& valoare : {numar ? QString::number(n + 1) : vechi + QStringLiteral(" 2"), vechi}) {
            c.navigator->ApasaButon(2);
            if (t->State() != dsEdit)
                return QStringLiteral("modify did not start");
            t->FieldByName(coloana).SetAsString(valoare);
            c.navigator->Salveaza();
            if (t->State() != dsBrowse) {
                t->Cancel();
                return QStringLiteral("not saved");
            }
        }
        return QString();
    }

    // Presses with every question answered "Cancel", the pickers answered
    // with their current row, and the first window given an Escape; with
    // `tasteaza`, a clerk types into the window and saves first, and what
    // the Escape then asks is answered "Yes".
    // `priveste`, when given, looks at the window first, as it shows.
    Apasare Apasa(const std::function<void()>& apasa, bool salveaza, int escapuri, bool tasteaza = false,
                  const std::function<void(TForm&)>& priveste = {})
    {
        Apasare a;
        MessageScript mesaje;
        for (int i = 0; i < 50; ++i)
            mesaje.Answer(mrCancel);
        {
            ModalHookScope hook([&](TForm& w) {
                if (EsteAlegere(w) && a.fereastra.isEmpty()) {
                    // Enter, as the clerk accepts a picker: its own accept
                    // reads the rows of what was chosen.
                    QWidget* tinta = w.focusWidget() ? w.focusWidget() : &w;
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(tinta, &enter);
                    if (w.Showing())
                        w.SetModalResult(mrOk);
                    return;
                }
                if (!a.fereastra.isEmpty()) {
                    w.SetModalResult(mrCancel);
                    return;
                }
                a.fereastra = w.Name;
                if (priveste)
                    priveste(w);
                auto* catalog = dynamic_cast<TfEditorCatalog*>(&w);
                a.doarCitire = catalog && catalog->DoarCitire();
                if (catalog && salveaza && !a.doarCitire)
                    a.salvare = SalveazaUnCamp(*catalog);
                if (tasteaza)
                    Functionar(w, mesaje, a).Lucreaza();
                std::optional<MessageScript> laIesire;
                if (tasteaza) {
                    laIesire.emplace();
                    for (int i = 0; i < 10; ++i)
                        laIesire->Answer(mrYes);
                }
                // After typing, the first Escapes may give up what is being
                // edited before one closes.
                for (int i = 0; i < escapuri + (tasteaza ? 2 : 0) && w.Showing(); ++i) {
                    QWidget* tinta = w.focusWidget() ? w.focusWidget() : &w;
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(tinta, &esc);
                }
                a.inchisaLaEscape = !w.Showing();
                if (!a.inchisaLaEscape)
                    w.SetModalResult(mrCancel);
                if (laIesire)
                    for (const QString& t : laIesire->Texts()) {
                        a.laIesire << t;
                        if (!a.tastate.isEmpty() && t.contains(QString::fromLatin1(kFaraDrepturi)))
                            a.refuzuriDupaTastare << QStringLiteral("Escape: ") + t;
                    }
            });
            TApplication::Guard(apasa);
        }
        a.mesaje = mesaje.Texts();
        a.refuzat = a.mesaje.contains(QString::fromLatin1(kFaraDrepturi));
        return a;
    }

    std::unique_ptr<UtilizatoriFeluri> utilizatori;
    RefuzaDialoguri dialoguri;
    std::function<void()> repornire;
    std::function<bool(const QString&, const QStringList&)> lansare;
    bool repornita = false;
    int ferestreInainte = 0;
    std::function<void(const QString&)> afisare;
    QString roluri[kCine];
    QString parole[kCine];
};

// The table, kind by kind: every tile's answer as written above, every
// window closed by Escape at once with nothing written, every catalogue a
// kind may change saved by the server.
TEST_F(TabelDale, EveryTileOfEveryHubForEveryKindOfLogin)
{
    // The answers found, by tile, one letter per kind, and what each
    // press showed.
    std::map<const Dala*, QString> gasite;
    std::map<const Dala*, QStringList> aratate;
    const QString refuz = QString::fromLatin1(kFaraDrepturi);
    // What the clerks typed: each kind's windows (and the fields typed in
    // each), the fields typed, the fields that were read-only.
    std::map<QString, qsizetype> ferestre[kCine];
    int campuri[kCine] = {}, citire[kCine] = {};
    // Those who only read go first, in a month whose rows nobody made yet.
    for (const int k : {Nimic_, Viz, SalViz, Pers, Sal, Adm}) {
        SCOPED_TRACE(kNumeCine[k]);
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(roluri[k], parole[k]));
        auto dupa = Amprenta();
        // One tile pressed: its answer, and what it wrote.
        auto incearca = [&](const Dala& d, const std::function<void()>& apasa) {
            const char asteptat = d.raspuns[k];
            QString& litere = gasite[&d];
            litere.resize(kCine, u'?');
            if (d.fel == Inert) {
                litere[k] = QLatin1Char(asteptat);
                return;
            }
            const Apasare a = Apasa(apasa, true, d.escapuri);
            const auto acum = Amprenta();
            const QString ce = QStringLiteral("%1 / %2 as %3").arg(QLatin1String(d.hub), QString::fromUtf8(d.caption),
                                                                   QLatin1String(kNumeCine[k]));
            char raspuns = 'n';
            if (a.refuzat) {
                raspuns = '-';
                EXPECT_EQ(a.mesaje, QStringList{refuz}) << ce.toStdString();
                EXPECT_TRUE(a.fereastra.isEmpty()) << ce.toStdString() << ": " << a.fereastra.toStdString();
            } else if (!a.fereastra.isEmpty()) {
                raspuns = a.doarCitire ? 'c' : 'o';
                EXPECT_TRUE(a.inchisaLaEscape) << ce.toStdString() << ": " << a.fereastra.toStdString()
                                               << " does not close on Escape (" << d.escapuri << ")";
                EXPECT_TRUE(a.salvare.isEmpty()) << ce.toStdString() << ": " << a.fereastra.toStdString() << ": "
                                                 << a.salvare.toStdString() << " | "
                                                 << a.mesaje.join(u'|').toStdString();
            }
            QStringList scrise = Schimbate(dupa, acum);
            if (d.scrieLaAratare && (raspuns == 'o' || (d.fel == Lucru && asteptat == 'o')))
                for (const QString& t : QString::fromLatin1(d.scrieLaAratare).split(u' '))
                    scrise.removeAll(t);
            EXPECT_EQ(scrise, QStringList()) << ce.toStdString() << " wrote";
            EXPECT_EQ(InEditare(), QStringList()) << ce.toStdString() << " left a table in edit";
            RenuntaLaEditari();
            EXPECT_FALSE(a.mesaje.contains(refuz) && raspuns != '-') << ce.toStdString();
            dupa = acum;
            // A work the kind may run asked first or found nothing to do.
            if (d.fel == Lucru && asteptat == 'o' && raspuns == 'n')
                raspuns = 'o';
            litere[k] = QLatin1Char(raspuns);
            if (!a.fereastra.isEmpty() && !a.refuzat) {
                // Again, as a clerk who types into every field and saves.
                const Apasare b = Apasa(apasa, false, d.escapuri, true);
                const auto dupaTastare = Amprenta();
                EXPECT_EQ(b.refuzuriDupaTastare, QStringList())
                    << ce.toStdString() << ": " << b.fereastra.toStdString() << " took what its save refused ("
                    << b.tastate.join(u' ').toStdString() << ")";
                EXPECT_TRUE(b.inchisaLaEscape) << ce.toStdString() << ": " << b.fereastra.toStdString()
                                               << " does not close on Escape after typing: "
                                               << b.laIesire.join(u'|').toStdString() << " / "
                                               << b.mesaje.join(u'|').toStdString();
                EXPECT_EQ(InEditare(), QStringList()) << ce.toStdString() << " left a table in edit after typing";
                RenuntaLaEditari();
                if (k == Viz || k == Nimic_ || k == SalViz) {
                    EXPECT_EQ(Schimbate(dupa, dupaTastare), QStringList()) << ce.toStdString() << " wrote a reader's typing";
                }
                dupa = dupaTastare;
                if (repornita) {
                    repornita = false;
                    AlegeFirmaCa(roluri[k], parole[k]);
                }
                ferestre[k][b.fereastra] = b.tastate.size();
                campuri[k] += int(b.tastate.size());
                citire[k] += b.campuriCitire;
                // Window by window, for whoever looks into what was typed.
                if (qEnvironmentVariableIsSet("KELBO_TEST_TASTARE"))
                    std::printf("%s / %s as %s: %s typed [%s], %d read-only | %s\n", d.hub, d.caption, kNumeCine[k],
                                b.fereastra.toUtf8().constData(), b.tastate.join(u' ').toUtf8().constData(),
                                b.campuriCitire, b.mesaje.join(u'|').toUtf8().constData());
            }
            aratate[&d] << QStringLiteral("%1: %2 [%3]").arg(QLatin1String(kNumeCine[k]), a.fereastra,
                                                            a.mesaje.join(u'|'));
        };
        FiecareDala(incearca);
    }
    // Each tile's answers against the table.
    for (const Dala& d : kDale) {
        const auto it = gasite.find(&d);
        if (it == gasite.end()) {
            if (!d.fata)
                ADD_FAILURE() << d.hub << " / " << d.caption << " was not found among the tiles";
            continue;
        }
        EXPECT_EQ(it->second, QString::fromLatin1(d.raspuns))
            << d.hub << " / " << d.caption << "\n" << aratate[&d].join(u'\n').toStdString();
    }
    // What the clerks typed, kind by kind.
    for (int k = 0; k < kCine; ++k)
        std::printf("%s: %zu windows typed into, %d fields typed, %d read-only\n", kNumeCine[k], ferestre[k].size(),
                    campuri[k], citire[k]);
}

// Every window the administrator opens after a month change, and after a
// change of company, shows what the server holds then: each dataset a view
// of the window shows (a grid, a field, a list to choose from) was read
// after the change, and each grid shows every row its dataset holds. Each
// window is opened once before each change, so that whatever it keeps is
// there to keep. The employee card is the one the clerks met: the
// dependants of its employee after the month change.
TEST_F(TabelDale, EveryWindowShowsWhatTheServerHoldsAfterTheMonthChanges)
{
    pg->exec("insert into salarii0001.coasigurati(idpers, nume, prenume, esteinintretinere) values"
             " (1, 'ALBU', 'MIHAI', true), (1, 'ALBU', 'IOANA', true)");
    ASSERT_NO_FATAL_FAILURE(FirmaNoua(QStringLiteral("salarii0002"), 1, 2012));
    pg->exec("insert into salarii0002.sectii(id, denumire, tip) values (1, 'SEDIU', 1);"
             "insert into salarii0002.personal(id, nume, prenume, marca, idsectie) values (1, 'BALAN', 'ION', '1', 1)");
    ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(roluri[Adm], parole[Adm]));
    // The datasets of the program: the data modules' and every window's.
    std::vector<TDataSet*> seturi;
    for (TComponent* c : std::initializer_list<TComponent*>{Application, dm, extra_dm, dmFluturas})
        Aduna(c, seturi);
    // The views of a window shown: the dataset of each, by what shows it.
    auto vederi = [](TForm& w) {
        std::vector<std::pair<QWidget*, TDataSet*>> v;
        for (QWidget* c : w.findChildren<QWidget*>()) {
            if (!c->isVisibleTo(&w) || c->window() != w.window())
                continue;
            QList<TDataSource*> surse;
            if (auto* g = dynamic_cast<TDBGrid*>(c))
                surse << g->DataSource();
            if (auto* f = dynamic_cast<TFieldControl*>(c); f && !f->DataField().isEmpty())
                surse << f->DataSource();
            if (auto* l = dynamic_cast<TDBLookupComboBox*>(c))
                surse << l->ListSource();
            if (auto* a = dynamic_cast<TPelornAutoCompletitionEdit*>(c))
                surse << a->DataSource() << a->ListSource();
            for (TDataSource* s : surse)
                if (s && s->Enabled() && s->DataSet())
                    v.emplace_back(c, s->DataSet());
        }
        return v;
    };
    // Every window once, as a clerk who looks at each; then what each
    // dataset held.
    std::map<const TDataSet*, quint64> citiri;
    auto priveste = [&] {
        FiecareDala([&](const Dala& d, const std::function<void()>& apasa) {
            if (d.fel == Fereastra && d.raspuns[Adm] != '-')
                Apasa(apasa, false, d.escapuri);
        });
        for (const TDataSet* d : seturi)
            citiri[d] = d->LoadCount();
    };
    // Every window again after the change: what it shows that was not read since.
    QStringList vechi;
    int coasiguratiAratati = -1;
    auto verifica = [&](const QString& dupa) {
        FiecareDala([&](const Dala& d, const std::function<void()>& apasa) {
            if (d.fel != Fereastra || d.raspuns[Adm] == '-')
                return;
            Apasa(apasa, false, d.escapuri, false, [&](TForm& w) {
                for (const auto& [c, ds] : vederi(w)) {
                    const QString ce = QStringLiteral("%1, %2 / %3: %4 (%5)")
                                           .arg(dupa, QLatin1String(d.hub), QString::fromUtf8(d.caption), ds->Name,
                                                c->objectName().isEmpty()
                                                    ? QString::fromLatin1(c->metaObject()->className())
                                                    : c->objectName());
                    if (ds->OpenPending())
                        vechi << ce + QStringLiteral(" never read");
                    else if (ds->Active() && citiri.count(ds) && citiri[ds] != 0 && citiri[ds] == ds->LoadCount())
                        vechi << ce + QStringLiteral(" holds the rows of before");
                    else if (auto* g = dynamic_cast<TDBGrid*>(c); g && ds->Active()) {
                        const int randuri = ds->RecordCount() + (ds->State() == dsInsert ? 1 : 0);
                        if (g->model()->rowCount() != randuri)
                            vechi << ce + QStringLiteral(" shows %1 rows of %2").arg(g->model()->rowCount()).arg(randuri);
                    }
                }
                // The card as it opens, on its first employee.
                if (&w == fPersonal && dm->NumeSchema() == QLatin1String("salarii0001") &&
                    dm->tPersonal->FieldByName(QStringLiteral("id")).AsInteger() == 1)
                    if (auto* lista = dynamic_cast<TDBGrid*>(w.FindComponent(QStringLiteral("DBGrid1"))))
                        coasiguratiAratati = lista->model()->rowCount();
            });
        });
    };
    {
        SCOPED_TRACE("January");
        priveste();
    }
    {
        monthchange::CerereDeschidere cerere;
        cerere.schema = dm->NumeSchema();
        cerere.idFirma = dm->IdFirma.toInt();
        cerere.lunaInchisa = dm->LunaCurenta;
        cerere.anulInchis = dm->AnulCurent;
        monthchange::DeschidereLuna(*dm->db, cerere).Ruleaza();
        RelegaFirma();
        ArataPerioadaFirmei();
    }
    ASSERT_EQ(dm->LunaCurenta, 2);
    verifica(QStringLiteral("after the month change"));
    EXPECT_EQ(coasiguratiAratati, 2);
    // The other company, chosen as the main window's bar chooses it.
    {
        SCOPED_TRACE("February");
        priveste();
    }
    ASSERT_TRUE(SchimbaFirma([this] {
        Firma(QStringLiteral("salarii0002"));
        return AlegeFirma() ? mrOk : mrCancel;
    }));
    ASSERT_EQ(dm->NumeSchema(), QStringLiteral("salarii0002"));
    verifica(QStringLiteral("after the change of company"));
    vechi.removeDuplicates();
    EXPECT_EQ(vechi, QStringList()) << vechi.join(u'\n').toStdString();
}

// Every window a hint of the program names, for every kind of login: the
// hint writes the tiles as the hubs show them (caption and key), and sends
// a kind there only when his kind may do there what the hint asks (the
// tile opens for him writable); any other kind is told whose work it is,
// never sent to a tile that refuses him. The company chooser's hint for a
// company without a name, which every kind met, is shown as each sees it.
TEST_F(TabelDale, EveryHintSendsEachKindOnlyWhereItMayGo)
{
    // The hubs of the main window's tiles.
    const std::map<QString, TForm*> huburi = {{QStringLiteral("Operatii banca date"), fOperatiiBancaDate},
                                              {QStringLiteral("Operatii speciale"), fOperatiiSpeciale},
                                              {QStringLiteral("Module"), fModule}};
    auto dala = [](TForm* f, const QString& cheie) -> TQuenorButton* {
        auto* hub = dynamic_cast<TFereastraDale*>(f);
        for (size_t i = 1; hub && i < hub->QuenorButton.size(); ++i)
            if (hub->QuenorButton[i]->FirstCaption() == cheie)
                return hub->QuenorButton[i];
        return nullptr;
    };
    // "Hub (k) - Tile (k)", or the Part's "<<TILE>> (k-k)".
    static const QRegularExpression drum(QStringLiteral("^(.+) \\((\\w)\\) - (.+) \\((\\w)\\)$"));
    static const QRegularExpression taste(QStringLiteral("^<<(.+)>> \\((\\w)-(\\w)\\)$"));
    const DrepturiLogin feluri[kCine] = {{true, true, false, false, false},  {true, false, false, true, false},
                                         {true, false, true, false, false},  {true, false, false, false, true},
                                         {true, false, false, false, false}, {true, false, true, false, true}};
    for (const DrumFereastra d : kDrumuri) {
        const QString text = TextDrum(d);
        SCOPED_TRACE(text.toStdString());
        QString hub, cheieHub, captie, cheie;
        if (const auto m = drum.match(text); m.hasMatch()) {
            hub = m.captured(1), cheieHub = m.captured(2), captie = m.captured(3), cheie = m.captured(4);
        } else if (const auto t = taste.match(text); t.hasMatch()) {
            cheieHub = t.captured(2), cheie = t.captured(3), captie = t.captured(1);
        } else {
            ADD_FAILURE() << "not written as tiles";
            continue;
        }
        TQuenorButton* principala = dala(fMain, cheieHub);
        ASSERT_NE(principala, nullptr);
        if (!hub.isEmpty()) {
            EXPECT_EQ(principala->Caption(), hub);
        }
        ASSERT_TRUE(huburi.count(principala->Caption())) << principala->Caption().toStdString();
        TForm* fereastraHub = huburi.at(principala->Caption());
        TQuenorButton* tinta = dala(fereastraHub, cheie);
        ASSERT_NE(tinta, nullptr);
        // The Part's "<<PARAMETRII APLICATIE>>" names "Parametrii aplicatiei".
        EXPECT_TRUE(tinta->Caption().toLower().startsWith(captie.toLower())) << tinta->Caption().toStdString();
        const Dala* intrare = nullptr;
        for (const Dala& x : kDale)
            if (fereastraHub->Name == QLatin1String(x.hub) && tinta->Caption() == QString::fromUtf8(x.caption))
                intrare = &x;
        ASSERT_NE(intrare, nullptr);
        for (int k = 0; k < kCine; ++k) {
            const bool trimis = Indiciu(feluri[k], d, QStringLiteral("du-te %1"), QStringLiteral("%2 %1")) ==
                                QStringLiteral("du-te ") + text;
            EXPECT_EQ(trimis, Permis(feluri[k], DreptDrum(d))) << kNumeCine[k];
            if (trimis) {
                EXPECT_EQ(intrare->raspuns[k], 'o') << kNumeCine[k] << " is sent where the tile says "
                                                    << intrare->raspuns[k];
            }
        }
    }
    // The chooser, on a company without a name, as each kind sees it.
    pg->exec("update scheme_salarii set numefirma = '' where nume = 'salarii0001'");
    // The chooser as the start-up makes it (gone with the test).
    if (!fMonitor)
        new TfMonitor(nullptr);
    auto* alegere = dynamic_cast<TfMonitor*>(fMonitor);
    ASSERT_NE(alegere, nullptr);
    for (const int k : {Adm, Pers, Sal, Viz, Nimic_}) {
        SCOPED_TRACE(kNumeCine[k]);
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(roluri[k], parole[k]));
        dm->tMonitor->Refresh();
        ASSERT_TRUE(dm->tMonitor->Locate(QStringLiteral("nume"), {QStringLiteral("salarii0001")}));
        const QString indiciu = alegere->Indiciu->text();
        const bool trimis = indiciu.contains(QStringLiteral("apoi Operatii speciale (7) - Date Societate (1)"));
        EXPECT_EQ(trimis, k == Adm) << indiciu.toStdString();
        EXPECT_TRUE(indiciu.startsWith(QStringLiteral("Firma selectata nu are denumire"))) << indiciu.toStdString();
    }
}

// Every window the program makes, shown alone to the administrator as it
// opens: Escape closes it (a window whose first Escape steps back, as the
// decisions' from an employee's rows to the employees, closes on the next).
// The main window asks first, since its Escape ends the program, and the
// please-wait window keeps the key while its work runs.
TEST_F(TabelDale, EveryWindowOfTheProgramClosesOnEscape)
{
    ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(roluri[Adm], parole[Adm]));
    dm->tPersonal->Refresh();
    ASSERT_TRUE(dm->tPersonal->Locate(QStringLiteral("id"), {1}));
    std::vector<TForm*> ferestre;
    Aduna(Application, ferestre);
    QStringList raman, neaparute;
    for (TForm* f : ferestre) {
        if (f == fMain || !f->EscapeCloses)
            continue;
        MessageScript mesaje;
        for (int i = 0; i < 50; ++i)
            mesaje.Answer(mrCancel);
        bool aratata = false, inchisa = false;
        {
            ModalHookScope hook([&](TForm& w) {
                if (&w != f) {
                    w.SetModalResult(mrCancel);
                    return;
                }
                aratata = true;
                for (int i = 0; i < 2 && w.Showing(); ++i) {
                    QWidget* tinta = w.focusWidget() ? w.focusWidget() : &w;
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(tinta, &esc);
                }
                inchisa = !w.Showing();
                if (!inchisa)
                    w.SetModalResult(mrCancel);
            });
            TApplication::Guard([f] { f->ShowModal(); });
        }
        if (!aratata)
            neaparute << f->Name + QStringLiteral(" [") + mesaje.Texts().join(u'|') + u']';
        else if (!inchisa)
            raman << f->Name;
        RenuntaLaEditari();
    }
    EXPECT_EQ(raman, QStringList());
    EXPECT_EQ(neaparute, QStringList());
}


// Every field of every window that opens another window on a text its list
// lacks, each with what it says first: that nothing of its list is named
// so, and the question whether to add it; only then does the window open.
// A field whose own answer opens no window (it refuses the text, saying
// why) says nothing of adding and opens none.
TEST_F(TabelDale, EveryFieldThatOpensAWindowOnAValueItDoesNotKnowSaysSoFirst)
{
    std::vector<TPelornAutoCompletitionEdit*> campuri;
    Aduna(Application, campuri);
    // The fields whose answer to a text the list lacks opens no window, and
    // why.
    const std::map<QString, const char*> faraFereastra = {
        {QStringLiteral("fCoasigurati.PelornAutoCompletitionEdit1"),
         "the dependant's locality is refused, naming where localities are added"},
    };
    const QString tastat = QStringLiteral("XQZ");
    QStringList tabel, gresite;
    int deschid = 0;
    for (TPelornAutoCompletitionEdit* e : campuri) {
        if (!e->AdaugaNou && !e->OnNotInListSource)
            continue;
        auto* fereastra = dynamic_cast<TComponent*>(e->window());
        const QString nume = (fereastra ? fereastra->Name : e->window()->objectName()) + u'.' + e->Name;
        const QString intrebare = e->IntrebareAdaugare(tastat);
        tabel << nume + QStringLiteral(": ") + (intrebare.isEmpty() ? QStringLiteral("(nothing asked)") : intrebare);
        if (faraFereastra.count(nume)) {
            // Its answer, run on the text: no window, no offer to add.
            ModalHookScope ferestre([](TForm&) {});
            MessageScript mesaje;
            e->setText(tastat);
            e->OnNotInListSource(*e);
            e->clear();
            if (!intrebare.isEmpty() || !ferestre.Shown().isEmpty() ||
                mesaje.Texts().join(u'\n').contains(QStringLiteral("Adaugati")))
                gresite << nume + QStringLiteral(": opens ") + ferestre.Shown().join(u',');
            continue;
        }
        ++deschid;
        if (!intrebare.startsWith(QStringLiteral("Nici o ")) ||
            !intrebare.contains(QStringLiteral(" nu se numeste \"XQZ\".\nAdaugati \"XQZ\" in lista?")))
            gresite << nume + QStringLiteral(": ") + intrebare;
    }
    std::sort(tabel.begin(), tabel.end());
    // The personnel card's house and function, the residence's locality, the
    // bank account's bank, the agreements' bank and house, the social aid's
    // house, and the catalogues' own fields over another catalogue.
    EXPECT_GE(deschid, 10) << tabel.join(u'\n').toStdString();
    EXPECT_EQ(gresite, QStringList()) << tabel.join(u'\n').toStdString();
    for (const QString& camp : {QStringLiteral("fPersonal.PelornAutoCompletitionEdit2: Nici o casa de asigurari de "
                                               "sanatate nu se numeste \"XQZ\".\nAdaugati \"XQZ\" in lista?")})
        EXPECT_TRUE(tabel.contains(camp)) << tabel.join(u'\n').toStdString();
}

// Every field of the program over a catalogue that knows its rows by more
// than one name (a health house by its name and by its abbreviation, the
// code the declaration 112 writes) takes a row by each, typed whole: the
// employee card's house, the agreements' and the social aid's.
TEST_F(TabelDale, EveryFieldOverACatalogueTakesARowByEachOfItsNames)
{
    pg->exec("update salarii0001.casesanatate set abreviere = 'B' where id = 1;"
             "insert into salarii0001.casesanatate(id, denumire, abreviere) values (2, 'BACAU', 'BC')");
    ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(roluri[Adm], parole[Adm]));
    std::vector<TPelornAutoCompletitionEdit*> campuri;
    Aduna(Application, campuri);
    QStringList cuAlteNume, gresite;
    for (TPelornAutoCompletitionEdit* e : campuri) {
        TDataSet* lista = e->ListSource() ? e->ListSource()->DataSet() : nullptr;
        if (!lista)
            continue;
        if (lista->Active())
            lista->Refresh();
        else
            lista->Open();
        QStringList alte;
        for (const QString& camp : e->AlteNume)
            if (lista->FindField(camp))
                alte << camp;
        if (alte.isEmpty())
            continue;
        auto* fereastra = dynamic_cast<TComponent*>(e->window());
        const QString nume = (fereastra ? fereastra->Name : e->window()->objectName()) + u'.' + e->Name;
        cuAlteNume << nume + QStringLiteral(": ") + alte.join(u',');
        // Typed whole, by either name, in any case; the start of a name.
        for (const auto& [tastat, id] : {std::pair{"B", 1}, std::pair{"b", 1}, std::pair{"CAS", 1},
                                         std::pair{"bc", 2}, std::pair{"BA", 2}}) {
            e->setText(QString::fromLatin1(tastat));
            if (!e->IsInListSource() || lista->FieldByName(QStringLiteral("id")).AsInteger() != id)
                gresite << nume + QStringLiteral(": \"") + QString::fromLatin1(tastat) + u'"';
        }
        e->clear();
    }
    std::sort(cuAlteNume.begin(), cuAlteNume.end());
    EXPECT_EQ(cuAlteNume, (QStringList{QStringLiteral("fAjutorSocial.PelornAutoCompletitionEdit3: abreviere"),
                                       QStringLiteral("fPersonal.PelornAutoCompletitionEdit2: abreviere"),
                                       QStringLiteral("fdda.PelornAutoCompletitionEdit3: abreviere")}));
    EXPECT_EQ(gresite, QStringList());
}

// What a field holds, as the clerk sees it.
QString Valoare(QWidget* c)
{
    if (auto* e = qobject_cast<QLineEdit*>(c))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(c))
        return m->toPlainText();
    if (auto* b = qobject_cast<QCheckBox*>(c))
        return b->isChecked() ? QStringLiteral("bifat") : QStringLiteral("nebifat");
    if (auto* cb = qobject_cast<QComboBox*>(c))
        return cb->currentText();
    if (auto* g = dynamic_cast<TDBRadioGroup*>(c))
        return QString::number(g->ItemIndex());
    return QString();
}

// The buttons of a window that take the clerk out of it, as he reads them:
// "X", "Inchide", "Iesire", "Inapoi [ESC]", "Terminare", on the button or
// in its tip.
QList<QWidget*> IesiriDinFereastra(const TForm& w)
{
    static const QStringList texte = {QStringLiteral("x"), QStringLiteral("inchide"), QStringLiteral("iesire"),
                                      QStringLiteral("inapoi [esc]"), QStringLiteral("terminare")};
    const auto iese = [](QString text) { return texte.contains(text.remove(u'&').trimmed().toLower()); };
    QList<QWidget*> r;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (c->window() != w.window() || !c->isVisibleTo(&w))
            continue;
        auto* b = qobject_cast<QAbstractButton*>(c);
        if (b && (iese(b->text()) || (b->text().isEmpty() && iese(b->toolTip()))))
            r << c;
        else if (auto* q = dynamic_cast<TQuenorButton*>(c); q && iese(q->Caption()))
            r << c;
    }
    return r;
}

QString TextIesire(QWidget* b)
{
    if (auto* q = dynamic_cast<TQuenorButton*>(b))
        return q->Caption();
    auto* a = qobject_cast<QAbstractButton*>(b);
    return a->text().isEmpty() ? a->toolTip() : a->text().remove(u'&');
}

// A click of the mouse, as the clerk clicks.
void Clic(QWidget* w)
{
    const QPointF loc(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent apasa(QEvent::MouseButtonPress, loc, w->mapToGlobal(loc), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &apasa);
    QMouseEvent lasa(QEvent::MouseButtonRelease, loc, w->mapToGlobal(loc), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &lasa);
}

// Every window of the program that holds what the clerk types, shown alone
// to the administrator: the clerk types into every field he can (first
// pressing "Modifica" or "Adauga", or Enter on the window's list, where its
// fields open only so; the steps below where they open otherwise), saves
// nothing, and tries each way out: Escape, the close button, and each
// button of the window that takes him out of it ("X", "Inchide",
// "Iesire", "Inapoi [ESC]", "Terminare"). Each asks before dropping what he
// typed, standing on "Nu", and "Nu" leaves the window open with every field
// as he typed it; a way out that saves what was typed as the window closes
// asks nothing. A window whose fields only say what a work or a print is to
// do, or that keeps what was typed for the next time, closes at once (the
// list below says why, window by window). The table holds every such
// window and what each way out did.
TEST_F(TabelDale, EveryWayOutOfAWindowAsksBeforeDroppingWhatWasTyped)
{
    // A series of meal tickets, a card account and an allowance line of the
    // employee, for the windows that edit them.
    pg->exec("insert into salarii0001.tichete(idsalarizare, serie, de_avans) select s.id, a.serie, a.deavans "
             "from salarii0001.salarizare s, (values ('1000', true), ('2000', false)) as a(serie, deavans) "
             "where s.idpers = 1;"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent) values (1, 1, 1, 2012, 5);"
             "insert into salarii0001.conturilabanci(idpers, luna, anul, idbanca, simbol, nr_cont, sumalichidare) "
             "values (1, 1, 2012, 1, 'CARD', 'RO49AAAA1B31007593840000', 100)");
    ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(roluri[Adm], parole[Adm]));
    dm->tPersonal->Refresh();
    ASSERT_TRUE(dm->tPersonal->Locate(QStringLiteral("id"), {1}));
    const QString renuntati = QStringLiteral("Modificarile facute nu sunt salvate.\nRenuntati la ele?");
    const QString inchideti = QStringLiteral("Modificarile facute nu sunt salvate.\nInchideti fara salvare?");
    // The windows whose fields open by a step of their own, each step a
    // row of the table.
    using Pas = std::function<void(TForm&)>;
    const std::multimap<QString, std::pair<QString, Pas>> pasi = {
        {QStringLiteral("fSal13"), {QStringLiteral("sumele lunilor"), [](TForm& w) {
             auto& f = static_cast<TfSal13&>(w);
             f.Leaga(dm->AnulCurent, payitems::CitesteSal13(), 1);
             TastaIn(f.an, Qt::Key_Return);
             TastaIn(f.dbg, Qt::Key_Return);
         }}},
        {QStringLiteral("fSanatate"), {QStringLiteral("sumele casei"), [](TForm& w) {
             static_cast<TfSanatate&>(w).ModificaSume->click();
         }}},
        {QStringLiteral("fSanatate"), {QStringLiteral("ordinul de plata"), [](TForm& w) {
             static_cast<TfSanatate&>(w).AdaugaOP->click();
         }}},
        {QStringLiteral("fOreSporuri"), {QStringLiteral("linia sporului"), [](TForm& w) {
             // The timesheet's person, on his seniority allowance's line.
             auto& f = static_cast<TfOreSporuri&>(w);
             dm->qSalarizare->Close();
             dm->qSalarizare->ParamByName(QStringLiteral("idsectie")).SetValue(1);
             dm->qSalarizare->Open();
             dm->qSalarizare->Locate(QStringLiteral("idpers"), {1});
             if (!dm->tSporuri->Active())
                 dm->tSporuri->Open();
             dm->tSporuri->Locate(QStringLiteral("id"), {1});
             dm->tPersoaneSporuri->Refresh();
             f.ArataSporul(dm->LocalizeazaSporulPersoanei());
             TastaIn(f.DBGrid1, Qt::Key_Return);
         }}},
        {QStringLiteral("fSanatate"), {QString(), Pas()}},
        {QStringLiteral("fTichete"), {QString(), Pas()}},
        {QStringLiteral("fTichete"), {QStringLiteral("seria in lista"), [](TForm& w) {
             auto& f = static_cast<TfTichete&>(w);
             TastaIn(f.dbg, Qt::Key_Return);
             TastaIn(f.grid, Qt::Key_Return);
         }}},
        {QStringLiteral("fUtilizatori"), {QStringLiteral("utilizator nou"), [](TForm& w) {
             TastaIn(static_cast<TfUtilizatori&>(w).dbg, Qt::Key_Insert);
         }}},
    };
    // The windows whose fields keep nothing to save, and why.
    const std::map<QString, const char*> faraSalvare = {
        {QStringLiteral("fAcord"), "the day whose piece-work the window shows"},
        {QStringLiteral("fCeTransferaAlteSume"), "its amounts stay in it for the card window's \"De acord\""},
        {QStringLiteral("fCereDenumire"), "the name a work asks for"},
        {QStringLiteral("fCerePerioada"), "the months and the percent a work asks for"},
        {QStringLiteral("fCereValoare"), "the number a work asks for"},
        {QStringLiteral("fDecItm"), "the figures of the print and the file, worked out again at each showing"},
        {QStringLiteral("fMeniuPersonal"), "the employee number to look for"},
        {QStringLiteral("fOreAvans"), "the hours and the percent the advance asks for"},
        {QStringLiteral("fPersoanaContact"), "kept in app.ini as the window closes"},
        {QStringLiteral("fProcentAn"), "the percent and the year the list asks for"},
        {QStringLiteral("fProcentIndexare"), "the percent the indexation asks for"},
        {QStringLiteral("fProcentPenalizari"), "the values kept for the run's next use"},
        {QStringLiteral("fSerii"), "the range of series a work asks for"},
        {QStringLiteral("fTextStat"), "the text is written into its file as the window closes"},
        {QStringLiteral("fZileCM"), "the days and the date kept for the next request"},
    };
    std::vector<TForm*> ferestre;
    Aduna(Application, ferestre);
    QStringList tabel, campuriTastate, gresite, fara;
    for (TForm* f : ferestre) {
        if (f == fMain || !f->EscapeCloses)
            continue;
        std::vector<std::pair<QString, Pas>> variante;
        for (auto [it, sfarsit] = pasi.equal_range(f->Name); it != sfarsit; ++it)
            variante.push_back(it->second);
        if (variante.empty())
            variante.emplace_back(QString(), Pas());
        for (const auto& [eticheta, pas] : variante) {
            const QString nume = f->Name + (eticheta.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(eticheta));
            QString rand;
            // Each way out on a showing of its own: Escape, the close
            // button, then the window's buttons that take the clerk out.
            for (int k = 0, iesiri = 1; k < iesiri; ++k) {
                MessageScript laArata;
                for (int i = 0; i < 50; ++i)
                    laArata.Answer(mrCancel);
                ModalHookScope hook([&](TForm& w) {
                    if (&w != f) {
                        w.SetModalResult(mrCancel);
                        return;
                    }
                    // Shown, so that its buttons take a click.
                    w.show();
                    std::vector<std::pair<QPointer<QWidget>, QString>> tastate;
                    const auto tasteaza = [&] {
                        QList<QWidget*> luate;
                        for (QWidget* c : CampuriDeTastat(w)) {
                            bool luat = false;
                            TApplication::Guard([&] { luat = ScrieInCamp(c); });
                            if (luat)
                                luate << c;
                        }
                        // As they stand once all are typed (two fields may
                        // show one value).
                        for (QWidget* c : luate)
                            tastate.emplace_back(c, Valoare(c));
                        return !tastate.empty();
                    };
                    if (pas) {
                        TApplication::Guard([&] { pas(w); });
                        tasteaza();
                    } else if (!tasteaza()) {
                        if (auto* lista = qobject_cast<QAbstractItemView*>(w.focusWidget()))
                            TastaIn(lista, Qt::Key_Return);
                        for (QPushButton* b : w.findChildren<QPushButton*>()) {
                            if (tasteaza() || !w.Showing())
                                break;
                            const QString t = b->text().remove(u'&').trimmed().toLower();
                            if ((t.startsWith(u"modifica") || t.startsWith(u"adauga")) && b->isEnabled() &&
                                b->isVisibleTo(&w))
                                TApplication::Guard([b] { b->click(); });
                        }
                        if (tastate.empty() && w.Showing())
                            tasteaza();
                    }
                    const QList<QWidget*> butoane = IesiriDinFereastra(w);
                    iesiri = 2 + int(butoane.size());
                    if (tastate.empty() || !w.Showing()) {
                        fara << nume;
                        iesiri = 0;
                    } else {
                        if (k == 0) {
                            QStringList campuri;
                            for (const auto& t : tastate)
                                campuri << NumeCamp(t.first);
                            campuriTastate << nume + QStringLiteral(": ") + campuri.join(u',');
                            rand = nume;
                        }
                        const auto pastreaza = [&] {
                            return std::all_of(tastate.begin(), tastate.end(),
                                               [](const auto& t) { return t.first && Valoare(t.first) == t.second; });
                        };
                        const QString cum = k == 0 ? QStringLiteral("Esc")
                                            : k == 1 ? QStringLiteral("inchidere")
                                                     : TextIesire(butoane[k - 2]);
                        const auto inainte = Amprenta();
                        MessageScript mesaje;
                        for (int i = 0; i < 10; ++i)
                            mesaje.Answer(mrNo);
                        if (k == 0) {
                            // Up to three: a field may step back first, as
                            // long as it loses nothing.
                            for (int i = 0; i < 3 && w.Showing() && mesaje.Log().empty() && pastreaza(); ++i) {
                                QWidget* tinta = w.focusWidget() ? w.focusWidget() : &w;
                                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                                QApplication::sendEvent(tinta, &esc);
                            }
                        } else if (k == 1) {
                            w.close();
                        } else if (butoane[k - 2]->isEnabled()) {
                            Clic(butoane[k - 2]);
                        }
                        // What it did, answered "Nu".
                        QString r;
                        if (k > 1 && !butoane[k - 2]->isEnabled()) {
                            r = QStringLiteral("inactiv");
                        } else if (!mesaje.Log().empty()) {
                            const ShownMessage& m = mesaje.Log().front();
                            if (m.defaultButton != int(mbNo))
                                r = QStringLiteral("intreaba stand pe Da (%1)").arg(m.text);
                            else if (!w.Showing() || !pastreaza())
                                r = QStringLiteral("intreaba, dar pierde");
                            else if (k > 0 && m.text == renuntati)
                                r = QStringLiteral("intreaba de renuntare, nu de inchidere");
                            else if (m.text != renuntati && m.text != inchideti)
                                r = QStringLiteral("intreaba \"%1\"").arg(m.text);
                            else
                                r = QStringLiteral("intreaba");
                        } else if (!w.Showing()) {
                            r = Amprenta() != inainte ? QStringLiteral("inchide si salveaza")
                                                      : QStringLiteral("inchide neintrebat");
                        } else {
                            r = pastreaza() ? QStringLiteral("nimic") : QStringLiteral("pierde neintrebat");
                        }
                        rand += QStringLiteral(" | %1: %2").arg(cum, r);
                        // Closed unasked only where nothing is kept; asked
                        // standing on "Nu", and nothing lost after it.
                        bool bine = r != QStringLiteral("pierde neintrebat");
                        if (r == QStringLiteral("inchide neintrebat"))
                            bine = faraSalvare.count(w.Name) > 0;
                        else if (r.startsWith(QStringLiteral("intreaba")))
                            bine = !r.contains(QStringLiteral("pierde")) && !r.contains(QStringLiteral("pe Da")) &&
                                   !r.contains(QStringLiteral("nu de inchidere"));
                        if (!bine)
                            gresite << nume + QStringLiteral(", ") + cum + QStringLiteral(": ") + r;
                    }
                    // Left for good, saying "Da".
                    MessageScript da;
                    for (int i = 0; i < 10; ++i)
                        da.Answer(mrYes);
                    for (int i = 0; i < 3 && w.Showing(); ++i) {
                        QWidget* tinta = w.focusWidget() ? w.focusWidget() : &w;
                        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                        QApplication::sendEvent(tinta, &esc);
                    }
                    if (w.Showing())
                        w.SetModalResult(mrCancel);
                    w.hide();
                });
                TApplication::Guard([f] { f->ShowModal(); });
                RenuntaLaEditari();
            }
            if (!rand.isEmpty())
                tabel << rand;
        }
    }
    std::sort(tabel.begin(), tabel.end());
    if (qEnvironmentVariableIsSet("KELBO_TEST_TASTARE"))
        std::printf("%s\n-- campuri:\n%s\n-- fara campuri de tastat: %s\n", tabel.join(u'\n').toUtf8().constData(),
                    campuriTastate.join(u'\n').toUtf8().constData(),
                    fara.join(QStringLiteral(", ")).toUtf8().constData());
    EXPECT_EQ(gresite, QStringList()) << gresite.join(u'\n').toStdString();
    // The windows, what was typed in them opened as the table of steps says,
    // and what each way out did.
    const QStringList asteptat = {
        QStringLiteral("fAcord | Esc: inchide neintrebat | inchidere: inchide neintrebat | Inchide: inchide neintrebat"),
        QStringLiteral("fActe_aditionale | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fActualizareAvans | Esc: intreaba | inchidere: intreaba | Inchide: inactiv"),
        QStringLiteral("fActualizareBanciForm | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fActualizareFisaFiscala | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fActualizareFisaFiscala2 | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fActualizareLocalitati | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fActualizareOperatii | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fActualizarePuncteLucru | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fActualizareRetineriForm | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fActualizareSectii | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fActualizareSporuri | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fActualizare_CentreCost | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fAjutorSocial | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fAlteDrepturi | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fBazaCm | Esc: intreaba | inchidere: intreaba | Inchide: intreaba"),
        QStringLiteral("fBazaCo | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fBazeCalcul | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fCV | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fCaseSanatate | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fCeTransferaAlteSume | Esc: inchide neintrebat | inchidere: inchide neintrebat | Inchide: inchide neintrebat"),
        QStringLiteral("fCereDenumire | Esc: inchide neintrebat | inchidere: inchide neintrebat"),
        QStringLiteral("fCerePerioada | Esc: inchide neintrebat | inchidere: inchide neintrebat"),
        QStringLiteral("fCereValoare | Esc: inchide neintrebat | inchidere: inchide neintrebat"),
        QStringLiteral("fCertificatInitial | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fCoasigurati | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fCoasigurati_sociali | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fConcediiMedicale | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fConfigurari | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fContBancar | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fContracteCercetare | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fDecItm | Esc: inchide neintrebat | inchidere: inchide neintrebat | Iesire: inchide neintrebat"),
        QStringLiteral("fDeclUnica | Esc: inchide si salveaza | inchidere: inchide si salveaza | Iesire: inchide si salveaza"),
        QStringLiteral("fDirectoareCumul | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fEsalonareCo | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fFunctii | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fGrila | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fInstalareAplicatie | Esc: intreaba | inchidere: intreaba | X: intreaba"),
        QStringLiteral("fJustificare | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fMeniuPersonal | Esc: inchide neintrebat | inchidere: inchide neintrebat | X: inchide neintrebat"),
        QStringLiteral("fNote | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fNoteVetan | Esc: intreaba | inchidere: intreaba | Inchide: inactiv"),
        QStringLiteral("fOpeuri | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fOreAvans | Esc: inchide neintrebat | inchidere: inchide neintrebat"),
        QStringLiteral("fOreSporuri (linia sporului) | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fParametrii | Esc: intreaba | inchidere: intreaba | X: intreaba"),
        QStringLiteral("fPensii | Esc: inchide si salveaza | inchidere: inchide si salveaza | Iesire: inchide si salveaza"),
        QStringLiteral("fPersoanaContact | Esc: inchide neintrebat | inchidere: inchide neintrebat"),
        QStringLiteral("fPersonal | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fPersonalDecizii | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fPersonalDrepturiBanesti | Esc: intreaba \"Renuntati la modificarile facute salariatului?\" | inchidere: intreaba \"Renuntati la modificarile facute salariatului?\""),
        QStringLiteral("fPontajSalarizare | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fPrime | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fProcentAn | Esc: inchide neintrebat | inchidere: inchide neintrebat"),
        QStringLiteral("fProcentIndexare | Esc: inchide neintrebat | inchidere: inchide neintrebat"),
        QStringLiteral("fProcentPenalizari | Esc: inchide neintrebat | inchidere: inchide neintrebat"),
        QStringLiteral("fProcentSpor | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fRectificativa | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fRepartizareNote | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fRepartizare_CentruCost | Esc: intreaba | inchidere: intreaba | Inchide: intreaba"),
        QStringLiteral("fSal13 (sumele lunilor) | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fSanatate (ordinul de plata) | Esc: intreaba | inchidere: intreaba | Iesire: intreaba"),
        QStringLiteral("fSanatate (sumele casei) | Esc: intreaba | inchidere: intreaba | Iesire: intreaba"),
        QStringLiteral("fSanatate | Esc: inchide si salveaza | inchidere: inchide si salveaza | Iesire: inchide si salveaza"),
        QStringLiteral("fSectiiConventii | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fSelOperatie | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fSerii | Esc: inchide neintrebat | inchidere: inchide neintrebat"),
        QStringLiteral("fSomaj | Esc: inchide si salveaza | inchidere: inchide si salveaza | Iesire: inchide si salveaza"),
        QStringLiteral("fStatSocial | Esc: intreaba | inchidere: intreaba | Inchide: intreaba"),
        QStringLiteral("fStimulente | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fStudii | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fTextStat | Esc: inchide neintrebat | inchidere: inchide neintrebat | X: inchide neintrebat"),
        QStringLiteral("fTichete (seria in lista) | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fTichete | Esc: intreaba | inchidere: inchide si salveaza"),
        QStringLiteral("fTranseVechime | Esc: inchide si salveaza | inchidere: intreaba | Inchide: inactiv | Inapoi [ESC]: inactiv"),
        QStringLiteral("fTransferPeCard | Esc: intreaba | inchidere: intreaba | Inchide: intreaba"),
        QStringLiteral("fTrepteIerarhice | Esc: intreaba | inchidere: intreaba | Inapoi [ESC]: inactiv"),
        QStringLiteral("fUtilizatori (utilizator nou) | Esc: intreaba | inchidere: intreaba"),
        QStringLiteral("fViramente | Esc: intreaba | inchidere: intreaba | Inchide: intreaba"),
        QStringLiteral("fZile | Esc: intreaba | inchidere: intreaba | X: intreaba"),
        QStringLiteral("fZileCM | Esc: inchide neintrebat | inchidere: inchide neintrebat | Inchide: inchide neintrebat"),
        QStringLiteral("fd100 | Esc: inchide si salveaza | inchidere: inchide si salveaza | Inchide: inchide si salveaza"),
        QStringLiteral("fdda | Esc: intreaba | inchidere: intreaba | Inchide: inactiv"),
    };
    EXPECT_EQ(tabel, asteptat) << tabel.join(u'\n').toStdString();
}

}  // namespace
