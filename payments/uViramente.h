#pragma once
// The month's transfers screen ("Viramente"): the clerk ticks sections and
// asks for the transfers list, the accounting note, the recapitulation, the
// copy for the multi-company cumulation or the declaration 112 window.
#include "rules/FisiereIesire.h"
#include "payments/Viramente.h"
#include "platform/ui/Form.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TListaBife;

class TfViramente : public TForm {
    Q_OBJECT
public:
    explicit TfViramente(TComponent* owner = nullptr);
    ~TfViramente() override;

    TListaBife* jclb;
    QRadioButton* rg[5];
    QComboBox *DBLookupComboBox1, *DBLookupComboBox2;
    QLineEdit* nr_mediu;
    QPushButton *JvXPButton4, *JvXPButton3, *j1, *JvXPButton6, *j3, *JvXPButton5, *j4, *JvXPButton1, *JvXPButton2, *j2;

    // The folder the cumulation copy goes to ("" when the clerk gives up);
    // a folder dialog unless a test puts another chooser here.
    std::function<QString()> AlegeFolder;

    // The last computation's selection and totals.
    QList<int> SectiiAlese;
    payments::TotaluriEcran Totaluri;
    payments::RezultatViramente Ultimul;

    int Optiune() const;
    void FormShow() override;
    void rgClick();
    void JvXPButton4Click();
    void j1Click();
    void j3Click();
    void JvXPButton1Click();
    void JvXPButton2Click();
    void jclbKeyDown(int& key, int shift);
    // Escape closes the screen from wherever the focus is; from a headcount
    // typed and not yet kept it first puts the kept one back.
    void FormKeyDown(int& key, int shift) override;
    // "Calculeaza!": the average headcount of the ticked sections, kept in
    // the month's parameters row, and its day-by-day list when asked.
    void JvXPButton3Click();
    // A headcount typed by hand, kept when the edit is left; one that is
    // not a number is refused and the kept value shown again.
    void nr_mediuExit();
    // "Afiseaza situatie recapitulativa": the month's recapitulation of the
    // whole company or of the chosen work point (the ticked sections play
    // no part).
    void j4Click();
    // "Afiseaza viramente diminuari": the contributions on the pay
    // reductions of the ticked sections.
    void JvXPButton6Click();

    // The computation over the ticked sections; mode 1 the list, 0 the
    // plain note, 3 the cumulation record. False (after a message) when
    // nothing could be computed: no section ticked, or a month without
    // working days.
    bool CalculViramente(int mod);
    // The note split by note kind, for the whole company: the amounts of
    // every kind's existing lines, in one transaction. False (after a
    // message) for a month without working days.
    bool CalculNotaContabila();

private:
    void Umple(const payments::RezultatViramente& r, const payments::ParametriViramente& p);
    void ScrieNota(const payments::TotaluriViramente& t);
    void ScrieCumulare(const payments::RezultatViramente& r);
    // The month's totals as ScrieCumulare last wrote them, for "Salvare".
    FisierDbf cumulare_;
    struct Carduri {
        long long lichidare = 0, avans = 0, prima = 0, sal13 = 0, stim = 0;
    };
    Carduri TotaluriCard() const;
};
