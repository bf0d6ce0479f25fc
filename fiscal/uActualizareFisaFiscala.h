#pragma once
// The fiscal-sheet editors of one employee for the current year: FF1 for
// the main job here (gross taxable income, net income, deduction, other
// deductions, base and tax of each month), FF2 for income outside the main
// job (gross income, base and tax, and the type of income); and the list of
// a section's employees that opens the right one with Enter.
#include "fiscal/EditorFisa.h"
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QuenorGrid;

namespace fiscal {

// What the two editors share: the months' edits bound to the figures of an
// EditorFisa, open months enabled, Enter to the next control, the write-back
// on "&De acord" and the temporary table for as long as it is shown.
class FereastraFisa : public TDialogKelbo {
    Q_OBJECT
public:
    FereastraFisa(TComponent* owner, const QString& nume, bool altVenit);

    QCheckBox* calcimp;
    QPushButton *j1, *j2;
    // The edit of (month 0..11, column); null where the editor shows none.
    QLineEdit* Edit(int luna, ColoanaFisa c) const { return edituri_[size_t(luna)][size_t(c)]; }
    EditorFisa* Editor() const { return editor_.get(); }

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void FormKeyDown(int& key, int shift) override;
    void j1Click();
    void j2Click();
    void DBEdit1KeyDown(int& key, int shift);

protected:
    QLineEdit* EditNou(const QString& nume, int luna, ColoanaFisa c);
    // The row of the check boxes and the two buttons under the months, and
    // Enter to the next control in every month's edit.
    void Incheie(QVBoxLayout* layout, std::initializer_list<QWidget*> bife);
    // The edits into the figures; false (with a message) on a bad number.
    bool Citeste();
    void Arata();
    // The tax of every month, unless a month with a base lacks its rate.
    void CalculeazaImpozit();
    virtual void PregatesteAfisarea() {}
    // What the window holds besides the months, into the editor.
    virtual void CitesteAlte() {}

    bool altVenit_;
    std::array<std::array<QLineEdit*, kColoaneFisa>, 12> edituri_{};
    std::unique_ptr<EditorFisa> editor_;
};

}  // namespace fiscal

class TfActualizareFisaFiscala : public fiscal::FereastraFisa {
    Q_OBJECT
public:
    explicit TfActualizareFisaFiscala(TComponent* owner = nullptr);
    QCheckBox* calcbaza;
    // Leaving an "Alte deduceri" edit: the bases; a "Baza de calcul" edit: the taxes.
    void DBEdit3Exit();
    void DBEdit4Exit();

private:
    Instanta<TfActualizareFisaFiscala> instanta_;
};

class TfActualizareFisaFiscala2 : public fiscal::FereastraFisa {
    Q_OBJECT
public:
    explicit TfActualizareFisaFiscala2(TComponent* owner = nullptr);
    // The seven types of income (tipvenitff2 1..7).
    std::vector<QRadioButton*> tipvenit;
    // Leaving a "Venit de baza" or "Venit brut" edit: the taxes.
    void DBEdit1Exit();

protected:
    void PregatesteAfisarea() override;
    void CitesteAlte() override;

private:
    Instanta<TfActualizareFisaFiscala2> instanta_;
};

class TfSelPersoane : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSelPersoane(TComponent* owner = nullptr);
    QuenorGrid* QuenorGrid1;
    void FormShow() override;
    void QuenorGrid1KeyDown(int& key, int shift);

private:
    Instanta<TfSelPersoane> instanta_;
};

extern TfActualizareFisaFiscala* fActualizareFisaFiscala;
extern TfActualizareFisaFiscala2* fActualizareFisaFiscala2;
extern TfSelPersoane* fSelPersoane;
