#pragma once
// The percent of the salary indexation: Enter accepts a number from 1 to
// 100 (decimals allowed), Escape cancels.
#include "shell/uAspect.h"

#include <optional>

class QLabel;
class QLineEdit;

class TfProcentIndexare : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfProcentIndexare(TComponent* owner = nullptr);
    ~TfProcentIndexare() override;

    QLabel* Label1;
    QLineEdit* Edit1;

    void FormShow() override;
    void Edit1KeyDown(int& key, int shift);

    // The percent typed, in ten thousandths; none when it is not a valid one.
    std::optional<qint64> Procent() const;
};

extern TfProcentIndexare* fProcentIndexare;
