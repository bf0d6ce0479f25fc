#pragma once
// A line under a picker's list, shown while its catalogue has no row, that
// says where the rows are made: a new company's clerk is never left before
// an empty list.
#include "shell/Drepturi.h"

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
inline QString IndiciuCatalogPersonal(const QString& lipsa, const QString& unde)
{
    if (Permis(Operatie::DatePersonal) && Permis(Operatie::CataloagePersonal))
        return lipsa + QStringLiteral(": adaugati-le din ") + unde + u'.';
    return lipsa + QStringLiteral(": le defineste un utilizator cu drept de Administrare sau Personal, din ") + unde +
           u'.';
}
inline QString IndiciuFaraSporuri()
{
    return IndiciuCatalogPersonal(QStringLiteral("Nu exista sporuri"),
                                  QStringLiteral("Operatii banca date (5) - Sporuri (3)"));
}
inline QString IndiciuFaraRetineri()
{
    return IndiciuCatalogPersonal(QStringLiteral("Nu exista retineri"),
                                  QStringLiteral("Operatii banca date (5) - Definire retineri / Drepturi nete (4)"));
}
