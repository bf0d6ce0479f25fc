#pragma once
// The staff-position statements of a school over stat_functii_invatamant
// (dm's qManevra): the teaching, teaching-auxiliary and non-teaching staff,
// or the non-teaching staff alone, by staff type with its totals and the
// totals of the whole statement.
#include "personnel/RaportPersonal.h"

namespace personnel {

// The frame both share: headings of the school and of the inspectorate,
// the table, the totals, the declaration and the signatures.
class RaportStatScoala : public TQuickRep {
public:
    TQRLabel *stat, *ordonator, *inspector, *anul, *certifica, *Firma, *AnulFirma;

    // Opens qManevra on the rows; `filtru` goes before the order.
    static void Deschide(const QString& filtru);
    // The captions the statements set: the county's inspectorate and the
    // school year that starts in the current year.
    void PuneInspectorat();

protected:
    RaportStatScoala(const QString& nume, const std::vector<ColoanaStat>& coloane, const QStringList& dreapta,
                     const QString& grupAntet, const QString& grupCorectat);
};

}  // namespace personnel

class TqrStatFunctiiInvatamant : public personnel::RaportStatScoala {
public:
    TqrStatFunctiiInvatamant();
};

class TqrStaFunctiiInvatamantNedidactic : public personnel::RaportStatScoala {
public:
    TqrStaFunctiiInvatamantNedidactic();
};
