#pragma once
// "Baza calcul concedii de odihna": the holiday-pay window of each
// employee's leave bases, the working days and the base of each of the
// three months before the current one.
#include "platform/ui/Instanta.h"
#include "timesheet/EditorBaza.h"

#include <array>

class QLabel;

class TfBazaCo : public timesheet::TEditorBaza {
    Q_OBJECT
public:
    explicit TfBazaCo(TComponent* owner = nullptr);
    ~TfBazaCo() override;

    std::array<QLabel*, 3> NumeLuna{};  // the month of each row
    std::array<TDBEdit*, 3> Zile{}, Suma{};

    void FormShow() override;
    // " Preluare automata   din lunile anterioare".
    void PreluareClick() override;

private:
    Instanta<TForm> instanta_;
};
