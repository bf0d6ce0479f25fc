#pragma once
// The choice of the payroll export's columns ("salarizare.txt"): one line a
// column that export.ini offers, ticked when chosen, and the four switches
// (the passive employees, the bonuses, the deductions, the bank account).
// The choice is saved into the working folder's export.ini on OK only.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QListWidget;
class TQuenorButton;

class Tfselcampuri : public TDialogKelbo {
    Q_OBJECT
public:
    explicit Tfselcampuri(TComponent* owner = nullptr);

    QLabel* Label1;
    QListWidget* jclb;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
    TQuenorButton* JvXPButton1;

    // The highest key number the export walks.
    int Maxim = 0;

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void FormKeyDown(int& key, int shift) override;
    void JvXPButton1Click();

private:
    // The keys of the items of jclb, in their order.
    QStringList chei_;
    Instanta<Tfselcampuri> instanta_;
};

extern Tfselcampuri* fselcampuri;
