#pragma once
// "Preluare date": the outside dBase file, the field that links a record to
// an employee, and the map rows: ten into the month row and the employee,
// seven into the civil agreements. The map is kept in app.ini by the
// names of the fields and columns.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QWidget;
class TDbfTable;
class TQuenorButton;

class TfPreluareDateExterne : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfPreluareDateExterne(TComponent* owner = nullptr);
    ~TfPreluareDateExterne() override;

    QLineEdit* Cale;
    TQuenorButton *JvXPButton1, *JvXPButton2, *JvXPButton3, *j4;
    QWidget* panel;
    QComboBox *ComboBox4, *ComboBox1;
    // Rows 1 to 17 ([0] unused): the check box, the target and the source.
    QCheckBox* cb[18];
    QComboBox* tinta[18];
    QComboBox* sursa[18];
    QProgressBar* pb1;
    std::unique_ptr<TDbfTable> tabel;
    // The file dialog of "..." ("*.dbf"): the path chosen, empty when
    // cancelled. Tests put an answer here.
    std::function<QString()> od1;

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void FormKeyDown(int& key, int shift) override;
    // Opens the file, fills the lists and puts the kept map back; false
    // (said) when it cannot be opened.
    bool Deschide(const QString& cale);
    void JvXPButton1Click();
    void JvXPButton2Click();  // "Preluare date"
    void JvXPButton3Click();  // "Preluare date conventii dda"

private:
    // The map and its two run buttons.
    void ArataHarta(bool vizibil);
    void CitesteHarta();
    void SalveazaHarta(int dela, int panala, bool cuCale);
    Instanta<TfPreluareDateExterne> instanta_;
};

extern TfPreluareDateExterne* fPreluareDateExterne;
