#pragma once
// The penalty values of the month: the reduction and increase percentages,
// the days to penalise and whether the reduction is taken on the gross.
// What was typed stays for the next use.
#include "platform/core/Currency.h"
#include "platform/ui/Form.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfProcentPenalizari : public TForm {
    Q_OBJECT
public:
    explicit TfProcentPenalizari(TComponent* owner = nullptr);
    ~TfProcentPenalizari() override;

    QLabel* Label1;  // "Procent diminuare (L118)"
    QLineEdit* Edit1;
    QLabel* Label2;  // "Numar zile pentru penalizare"
    QLineEdit* Edit2;
    QCheckBox* CheckBox1;  // "calculat la brut"
    QPushButton* JvXPButton1;  // "&De acord"
    QLabel* Label3;  // "Procent majorare (L285)"
    QLineEdit* Edit3;

    void JvXPButton1Click();
    // Leaving a percentage (Edit1, Edit3) or the day count (Edit2): a text
    // that is not a number is refused and becomes "0".
    void Edit1Exit(QLineEdit* edit);
    void Edit2Exit();
    void Edit1KeyDown(QWidget* control, int& key, int shift);

    // The values as the run reads them; none while a text is not a number.
    std::optional<Currency> ProcentDiminuare() const;
    std::optional<Currency> ProcentMajorare() const;
    std::optional<int> ZilePenalizare() const;
};

extern TfProcentPenalizari* fProcentPenalizari;
