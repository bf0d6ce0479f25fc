#pragma once
// The catalogue editors of the company schema (sections, functions, banks,
// bonus types, localities...) are all one window: the navigator bar at the
// top, the list of the catalogue's names, and a panel of data-aware
// controls over the same table at the bottom. This class is that window;
// each catalogue declares its table, captions and messages and its own
// steps, and adds its panel's controls through the builders below.
#include "components/Unav.h"
#include "platform/ui/DbGrid.h"
#include "shell/Drepturi.h"
#include "shell/uAspect.h"

#include <QHash>
#include <QSize>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;
class TDataSource;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBLookupComboBox;
class TPelornAutoCompletitionEdit;
class TZTable;

// A column of another table that holds ids of the catalogue's rows: while
// a row is named there it may not be deleted.
struct Referinta {
    const char* tabel;
    const char* coloana;
};

struct DeclaratieCatalog {
    enum Lista { Grila, ListaLookup };
    // Steps of the table around the pattern's own.
    enum LaDeschidere { FaraReimprospatare, Reimprospatare, ReimprospatarePrimul };
    enum DupaActiune { Nimic, UltimulInAdaugare, UltimulMereu };
    enum LaInchidere { FaraPas, Reciteste, Redeschide };

    QString nume{};  // the window's name, as the settings and hints know it
    QString caption{};
    TZTable* tabel = nullptr;
    TDataSource* sursa = nullptr;
    // The duplicate test: the table and column it searches and its message;
    // no message, no test.
    QString numeTabel{};
    QString coloanaNume = QStringLiteral("denumire");
    QString mesajDuplicat{};
    Lista lista = Grila;
    QString titluLista{};
    // The panel stays enabled until the first action ends.
    bool panouActiv = false;
    LaDeschidere laDeschidere = FaraReimprospatare;
    DupaActiune dupaActiune = Nimic;
    LaInchidere laInchidere = FaraPas;
    std::vector<Referinta> referinte{};
    QString mesajFolosit{};
    QSize marime{420, 360};
    // Columns besides the name that a row is not saved without, and those
    // required only under the current settings.
    QStringList obligatorii{};
    std::function<QStringList()> obligatoriiDupaSetari{};
    // The work whose right an add, a change or a delete asks (none: every
    // user's); without it the window only shows the catalogue.
    std::optional<Operatie> drept{};
};

class TfEditorCatalog : public TDialogKelbo {
    Q_OBJECT
public:
    TfEditorCatalog(TComponent* owner, DeclaratieCatalog declaratie);

    TNav* navigator = nullptr;
    TDBGrid* dbg;
    QWidget* panel;
    TDBEdit* DBEdit1;
    bool ModAdaugare = false;
    QString DenumireNoua;

    const DeclaratieCatalog& Declaratie() const { return declaratie_; }
    // The user may only look: his rights do not reach the catalogue's work.
    bool DoarCitire() const { return declaratie_.drept && !Permis(*declaratie_.drept); }

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    // The list's keys: Esc closes, Insert adds, Delete deletes, Enter modifies.
    void QuenorGrid1KeyDown(int& key, int shift);
    void dbgKeyDown(int& key, int shift) { QuenorGrid1KeyDown(key, shift); }
    // The keys of every control of the panel: Enter tests a new name and
    // moves on, Esc cancels.
    void DBEdit1KeyDown(int& key, int shift);
    // A name the edit's list lacks: its catalogue's editor adds it.
    void PelornAutoCompletitionEdit1NotInListSource(TPelornAutoCompletitionEdit& sender);

protected:
    // Opens the editor in add mode with a proposed name and returns the
    // name saved (the proposed one when nothing was saved). Public in the
    // editors that other screens call to add a value.
    QString AdaugaNou(const QString& propus);

    // Creates the navigator (the last control in tab order) and assigns its
    // events; each editor calls it once its panel is built.
    void FormCreate();

    // Navigator events; an editor adds its steps through the hooks below.
    void NavInainteActiune(QObject* Sender);
    void NavDupaActiune(QObject* Sender);
    void NavInainteSalvare(QObject* Sender);
    bool NavPermiteStergere();

    virtual void InainteActiuneProprie() {}
    virtual void DeschidereProprie() {}        // in FormShow, before the add-mode step
    virtual void DupaDeschidere() {}           // at the end of FormShow
    virtual void InainteSalvareProprie() {}
    virtual void DupaActiuneProprie() {}       // before an add-mode window closes
    virtual void InchidereProprie() {}         // after the fade-out
    // The columns a row is refused without.
    QStringList CampuriObligatorii() const;
    // Shows which required column is empty and ends the save (the row stays
    // in edit, the focus goes to that column's control).
    void VerificaObligatorii();

    // Builders of the panel: a labelled control bound to a column of the
    // catalogue, keys routed to DBEdit1KeyDown.
    TDBEdit* Edit(const QString& nume, const QString& eticheta, const QString& camp, bool majuscule);
    TDBCheckBox* Bifa(const QString& nume, const QString& text, const QString& camp);
    // Several edits or check boxes at once: name, label (or text), column.
    struct CampPanou {
        const char* nume;
        const char* eticheta;
        const char* camp;
    };
    void Edituri(std::initializer_list<CampPanou> campuri, bool majuscule);
    void Bife(std::initializer_list<CampPanou> bife);
    TDBComboBox* ListaValori(const QString& nume, const QString& eticheta, const QString& camp,
                             const QStringList& elemente, const QStringList& valori);
    TDBLookupComboBox* ListaLookup(const QString& nume, const QString& eticheta, const QString& camp,
                                   TDataSource* sursa, const QString& campLista);
    // The edit of a key into another catalogue; a name it lacks goes to
    // that catalogue's AdaugaNou.
    TPelornAutoCompletitionEdit* AutoCompletare(const QString& nume, const QString& eticheta, const QString& camp,
                                                TDataSource* sursa, const QString& campLista, bool majuscule,
                                                std::function<QString(const QString&)> adaugaNou);
    // Places a control (under its label, when there is one) in the panel.
    QLabel* Aseaza(QWidget* control, const QString& eticheta = QString());
    // The label placed with a control (null when it has none).
    QLabel* Eticheta(QWidget* control) const { return etichete_.value(control); }
    // Routes a control's keys to DBEdit1KeyDown.
    void LegaTaste(QWidget* control);
    // Moves the focus to the next control, as Enter does.
    void Urmatorul();

    TZTable* Tabel() const { return declaratie_.tabel; }
    QVBoxLayout* panouLayout;

private:
    bool NumeDuplicat();
    void LegaCamp(QWidget* control, const QString& camp) { controaleCamp_.insert(camp, control); }

    DeclaratieCatalog declaratie_;
    QHash<QWidget*, QLabel*> etichete_;
    // The name proposed by AdaugaNou is not yet entered.
    bool caretDupaNume_ = false;
    QHash<QString, QWidget*> controaleCamp_;
    // The control of the required column a refused save found empty.
    QWidget* campLipsa_ = nullptr;
};

// The salary type of the current parameters row (0 when there is none).
int TipSalarizare();

// The add-new routine of the editor that a global points at; while there
// is no such editor the proposed name comes back unchanged.
template <class E, class G>
std::function<QString(const QString&)> AdaugaPrin(G*& global)
{
    return [&global](const QString& propus) {
        auto* editor = static_cast<E*>(global);
        return editor ? editor->AdaugaNou(propus) : propus;
    };
}
