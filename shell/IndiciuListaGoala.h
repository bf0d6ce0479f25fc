#pragma once
// A line under a picker's list, shown while its catalogue has no row, that
// says where the rows are made: a new company's clerk is never left before
// an empty list.
#include "shell/Indicii.h"

#include <QLabel>
#include <QString>

inline QLabel* IndiciuListaGoala(QWidget* fereastra, const QString& text)
{
    auto* l = new QLabel(text, fereastra);
    l->setObjectName(QStringLiteral("Gol"));
    l->setWordWrap(true);
    l->setContentsMargins(6, 4, 6, 4);
    l->hide();
    return l;
}

// The texts of the catalogues the pickers list: where the rows are made,
// for a clerk whose work makes them; for any other, who makes them (asked
// when the list shows, with the rights of the user logged in then).
inline QString IndiciuFaraSporuri()
{
    return Indiciu(DrumFereastra::Sporuri, QStringLiteral("Nu exista sporuri: adaugati-le din %1."),
                   QStringLiteral("Nu exista sporuri: le defineste un utilizator cu drept de Administrare sau Personal, "
                                  "din %1."));
}
inline QString IndiciuFaraRetineri()
{
    return Indiciu(DrumFereastra::Retineri, QStringLiteral("Nu exista retineri: adaugati-le din %1."),
                   QStringLiteral("Nu exista retineri: le defineste un utilizator cu drept de Administrare sau "
                                  "Personal, din %1."));
}
