#pragma once
// The organisation structure: a tree of the company's sections, the
// departments of each section and the work teams of each department, where
// departments and work teams are added, renamed and deleted; and the
// labour values of each, from which their distribution index K is computed
// and carried into the month rows of their employees.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDBEdit;
class TDBRadioGroup;
class TZTable;
namespace personnel { struct NivelOrganizare; }

class TfOrganizare : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfOrganizare(TComponent* owner = nullptr);

    QTreeWidget* tv;
    QPushButton* b1;  // add
    QPushButton* b2;  // rename
    QPushButton* b3;  // "Calculeaza K !!!"
    QPushButton* b4;  // "&Modifica valori"
    QPushButton* b5;  // delete
    QPushButton* b6;  // "&Inchide"
    QPushButton* b7;  // "&Transfera indice K in pontaj!"
    QProgressBar* pb;
    // The labour values of the element being edited.
    QWidget* Panel1;
    QLabel* Label8;  // the element's name
    TDBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4;  // ore, valoare, klei, kore
    TDBRadioGroup* RadioGroup1;                      // " K folosit "
    QPushButton* ht1;                                // "Salvez valori  "
    QPushButton* ht2;                                // "Anuleaza    "

    // True while the panel edits a department, false for a work team.
    bool EditareCompartiment = false;

    // Each node's row id; its depth says its table (0 section, 1
    // department, 2 work team).
    static int IdNod(const QTreeWidgetItem* nod);
    static int Nivel(const QTreeWidgetItem* nod);

    void FormShow() override;
    void FormKeyDown(int& key, int shift) override;
    // The buttons follow the node chosen.
    void tvClick();
    void b1Click();
    void b2Click();
    void b5Click();
    void b6Click();
    // ---- the labour index ----
    void b3Click();
    void b4Click();
    void b7Click();
    void ht1Click();
    void ht2Click();
    // The values panel shown (the tree and the buttons closed) or hidden.
    void Schimba(bool editare);
    // Enter in the panel moves on, Esc cancels the values.
    void PanelKeyDown(int& key, int shift);

private:
    void construiesteArborele();
    // The table of a department or work team node, and its values table.
    static const personnel::NivelOrganizare& nivelNod(const QTreeWidgetItem* nod);
    static TZTable* tabelNod(const QTreeWidgetItem* nod);
    // False (with the message) when the parent already has that name
    // (another row than `exceptie`).
    bool denumireLibera(const personnel::NivelOrganizare& nivel, int idParinte, const QString& nume, int exceptie,
                        const QString& loc);
    // The name typed in the name dialog, empty when it was cancelled.
    QString cereDenumirea(const QString& initiala);
    void sterge(QTreeWidgetItem* nod);

    QList<QPushButton*> butoane_;
    Instanta<TForm> instanta_;
};
