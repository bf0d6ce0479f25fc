#pragma once
// The edit panels of the personnel windows: labelled data-aware controls
// over one data source, laid out in rows of label and control pairs, every
// control's keys going to the window's one handler.
#include "platform/db/DataSet.h"
#include "shell/dialogs/ControaleDialog.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

class QGridLayout;
class QuenorGrid;
class QLabel;
class QWidget;
class TComponent;
class TDataSource;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBLookupComboBox;
class TPelornAutoCompletitionEdit;

namespace personnel {

// A key of a control of a panel: the control, the key (0 consumes it), the
// shift state.
using TasteCamp = std::function<void(QWidget* camp, int& key, int shift)>;

class PanouCampuri {
public:
    // `perechi` label-control pairs a row in `panou`; the controls are owned
    // by `owner` (the window, which finds them by name) and bound to `sursa`.
    PanouCampuri(QWidget* panou, TComponent* owner, TDataSource* sursa, int perechi, TasteCamp taste);

    TDBEdit* Edit(const QString& nume, const QString& eticheta, const QString& camp, bool majuscule = false);
    TDBCheckBox* Bifa(const QString& nume, const QString& text, const QString& camp);
    // A list of fixed texts storing the value at each text's place.
    TDBComboBox* Lista(const QString& nume, const QString& eticheta, const QString& camp, const QStringList& texte,
                       const QStringList& valori);
    TDBLookupComboBox* Lookup(const QString& nume, const QString& eticheta, const QString& camp, TDataSource* lista,
                              const QString& campLista);
    // The edit of a key into a catalogue; a name the catalogue lacks goes to
    // `adaugaNou` (none: it is not added).
    TPelornAutoCompletitionEdit* AutoCompletare(const QString& nume, const QString& eticheta, const QString& camp,
                                                TDataSource* lista, const QString& campLista, bool majuscule,
                                                std::function<QString(const QString&)> adaugaNou = {});

    // Places a control and its label (none when empty) in the next pair's
    // place, the control over `latime` pairs' columns.
    QLabel* Aseaza(QWidget* control, const QString& eticheta, int latime = 1);
    // The next control starts a new row.
    void RandNou();
    QLabel* Eticheta(QWidget* control) const { return etichete_.value(control); }
    QGridLayout* Grila() const { return grila_; }
    QWidget* Panou() const { return panou_; }
    // Routes a control's keys to the handler.
    void LegaTaste(QWidget* control) const;

private:
    QWidget* panou_;
    TComponent* owner_;
    TDataSource* sursa_;
    QGridLayout* grila_;
    TasteCamp taste_;
    int perechi_;
    int rand_ = 0;
    int pereche_ = 0;
    QHash<QWidget*, QLabel*> etichete_;
};

// The list of the employees beside the panel of the personnel windows:
// nume, prenume and cnp of dm's sPersonal, its keys to `taste`.
QuenorGrid* ListaAngajati(QWidget* fereastra, TComponent* owner, const QString& nume, TTastaApasata taste);

// The panel of a person's fields: a column whose first part holds the
// fields (`perechi` pairs a row); what follows them goes into the panel's
// layout after it.
std::unique_ptr<PanouCampuri> CampuriPersoana(QWidget* panel, TComponent* owner, int perechi, TasteCamp taste);

// Runs `f` each time the control loses the focus (the moment the old
// screens checked a field "on leaving" it).
void LaIesire(QWidget* control, std::function<void()> f);

// The keys of a list of a person's rows (dependants, studies, month lines)
// beside its three buttons: Insert adds, Delete deletes, Enter asks
// `intrebare` when there are rows (Yes modifies, No saves the person or
// moves on) and saves him when there are none, Esc goes back as from a
// field.
struct TasteListaRanduri {
    std::function<bool()> areRanduri;
    std::function<void()> adauga, modifica, sterge, salveaza, renunta;
    QString intrebare = QStringLiteral("Doriti modificarea integistrarii?");
    void operator()(int& key, int shift) const;
};

// The dataset holds a record being edited or added.
inline bool InEditare(const TDataSet* ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }

// Enter and Return alike.
inline bool EsteEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace personnel
