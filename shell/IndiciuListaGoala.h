#pragma once
// A line under a picker's list, shown while its catalogue has no row, that
// says where the rows are made: a new company's clerk is never left before
// an empty list.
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

// The texts of the catalogues the pickers list.
inline const QString IndiciuFaraSporuri =
    QStringLiteral("Nu exista sporuri: adaugati-le din Operatii banca date (5) - Sporuri (3).");
inline const QString IndiciuFaraRetineri = QStringLiteral(
    "Nu exista retineri: adaugati-le din Operatii banca date (5) - Definire retineri / Drepturi nete (4).");
