#pragma once
// The general staff-position statement: every employee with a function and
// a row of the current month, by section, with the tariff and every
// allowance kind (up to twenty, by name) as the allowance calculation gives
// it for the month; "Sal.baza" adds all of them, "Total" those ticked as part
// of the base salary. Every total is computed anew each time the statement
// is laid out, so the preview and the print agree; nothing is written back.
#include "personnel/uCereSporuri.h"
#include "platform/core/Currency.h"
#include "platform/report/QuickRep.h"

#include <QList>
#include <array>
#include <vector>

class TqrStatFunctiiSpitale : public TQuickRep {
public:
    TqrStatFunctiiSpitale();

    // The kinds ticked as part of the base salary.
    QList<int> SporuriBaza;

    TQRLabel *luna, *total, *total_baza, *total_gen, *certifica, *QRLabel12, *QRLabel13, *QRLabel14;
    TQRBand *Detaliu, *Rezumat;
    std::array<TQRLabel*, 20> ql{};       // ql11..ql30
    std::array<TQRLabel*, 20> totaluri{}; // QRLabel15..QRLabel34

    Currency TotalPersoana, TotalBaza, TotalGeneral;
    // The running total of each listed kind.
    std::vector<Currency> TotalSpor;

    // Opens dm's qManevra on the statement's rows.
    static void Deschide();
    // The detail band's height in pixels for n allowance kinds.
    static int InaltimeDetaliu(int n);

private:
    void InaintePrint();
    void InainteDetaliu();
    void InainteRezumat();

    std::vector<personnel::TipSpor> tipuri_;
};
