#pragma once
// The calendar of legal holidays ("Sarbatori legale"): one month at a time,
// a Monday-first grid of day boxes; a ticked box is a legal holiday. Showing
// a month makes the calendar hold every day of it (the server's sarbatori:
// a day added is marked when it is a legal holiday of its year, a day there
// keeps its mark), and each click is written at once, on the month held
// again (another workstation's closing may have taken its weekdays out).
// Closing removes again the ordinary weekdays of the months shown here, so
// that the calendar holds only their holidays and weekend days. Escape
// closes.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <QColor>
#include <QDate>
#include <QSet>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

class TfSarbatori : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSarbatori(TComponent* owner = nullptr);
    ~TfSarbatori() override;

    int LunaAfisata = 1;
    int AnulAfisat = 2000;

    // z1 .. z42: box 7(r - 1) + c in row r and column c, Monday first.
    std::array<QCheckBox*, 42> z{};
    QLabel* nume_luna;  // the month's name and year
    QPushButton *Urmatoarea, *Precedenta;  // ">", "<"

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void FormKeyDown(int& key, int shift) override;

    // Fills the grid with the month.
    void AfiseazaLuna(int luna, int anul);
    void UrmatoareaClick();
    void PrecedentaClick();
    // A box ticked or unticked: the month's days added to the calendar when
    // it lacks them, and the day marked, in one transaction.
    void ZiClick(QCheckBox* zi);
    // The box of a day of the month shown; null when that day is not shown.
    QCheckBox* Caseta(int zi) const;
    // The colour a box is shown in.
    static QColor Culoare(const QCheckBox* zi);

private:
    void coloreaza(QCheckBox* zi);
    // The first day of every month shown since the window opened.
    QSet<QDate> luniAfisate_;
    Instanta<TForm> instanta_;
};
