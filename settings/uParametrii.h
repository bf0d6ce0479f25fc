#pragma once
// The monthly calculation parameters: the parametri row of the current month
// and year, its statutory rates (read-only, filled by "&Valori implicite"),
// the rates the company chooses, and the doors to the statement signatories
// and to the person responsible for the declarations.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <QHash>

class QPushButton;
class QStackedWidget;
class TDBEdit;
class TDBLookupComboBox;

class TfParametrii : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfParametrii(TComponent* owner = nullptr);

    QPushButton* JvXPButton1;  // "&De acord"
    QPushButton* JvXPButton2;  // "&Semnaturi pe state"
    QPushButton* JvXPButton3;  // "Responsabil declaratii"
    QPushButton* JvXPButton4;  // "&Valori implicite"
    QPushButton* inchide;      // the close button, top right
    QPushButton* incarcaCaen;  // loads the CAEN codes from the official list
    TDBLookupComboBox* caen;
    // Page 1 empty, 2 the guard hours, 3 the reference values, 4 piece work.
    QStackedWidget* pc1;

    // The control of a column of parametri.
    QWidget* Control(const QString& coloana) const { return controale_.value(coloana); }

    void FormShow() override;
    void FormKeyDown(int& key, int shift) override;
    void JvXPButton1Click();
    void inchideClick();
    // Fills the statutory values of the current month's row and saves it;
    // the takeover runs it without the window and without the question.
    void JvXPButton4Click();
    void JvXPButton2Click();
    void JvXPButton3Click();
    void incarcaCaenClick();
    // Keys of every edit and button.
    void DBEdit1KeyDown(int& key, int shift);
    // Enter in the CAEN list also brings the code's accident-fund rate.
    void caenKeyDown(int& key, int shift);

private:
    QWidget* pagina(const std::initializer_list<std::pair<const char*, const char*>>& campuri);
    TDBEdit* edit(QWidget* parinte, const QString& coloana, bool citire);
    void semnaturi(int pentruDeclaratii, bool curataOrfani);

    QHash<QString, QWidget*> controale_;
    Instanta<TfParametrii> instanta_;
};

extern TfParametrii* fParametrii;
