#pragma once
// The cumulation of the declarations of several payrolls that declare
// under one tax code: "Cumuleaza" adds up the files that each payroll saved
// into its folder (the folders of `directoare`) into the company's work
// tables and its transfer totals; the bars print the annexes from them,
// "Salvare declaratii" writes the group's set of files into a folder and
// "&Viramente" prints the group's list of transfers. While a run lets the
// message loop turn, the window's buttons and bars are off.
#include "fiscal/CumulDeclaratii.h"
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <QList>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class TBrowseForFolderDialog;

namespace fiscal {

// A bar of print items that opens and closes under its title.
struct BaraCumul {
    QPushButton* titlu = nullptr;
    QWidget* continut = nullptr;
    QList<QPushButton*> elemente;
    void setEnabled(bool b);
    bool isEnabled() const;
};

// The cumulation's inputs from the current company, month and parameters.
ParametriCumul ParametriFirmei();

}  // namespace fiscal

class TfCumulFirme : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfCumulFirme(TComponent* owner = nullptr);

    QPushButton *j1, *b_salvare, *b_vir, *JvXPButton3;
    fiscal::BaraCumul sanatate, pensii, somaj;
    QProgressBar* pb;
    QLabel* lSumar;  // what the last run read
    TBrowseForFolderDialog* bffd1;

    void FormShow() override;
    void j1Click();            // "Cumuleaza"
    void b_salvareClick();     // "Salvare declaratii"
    void b_virClick();         // "&Viramente"
    void JvXPButton3Click();   // "I&nchide"
    // Escape closes the window, from any of its buttons; not while a run
    // is going.
    void FormKeyDown(int& key, int shift) override;
    bool Ocupat() const { return ocupat_; }

    // The program's own transfer totals, in "Data" under the working folder.
    static QString CaleViramente();

private:
    void Activeaza(bool dupaCumul);
    void Blocheaza(bool b);
    bool ocupat_ = false;
    bool cumulat_ = false;
    Instanta<TForm> instanta_;
};
