#pragma once
// The declaration's PDF written to a CD by xorriso: the program is named by
// its absolute path in app.ini [Configurari] inscriptionare_cd (nothing is
// looked for elsewhere), the drive by dispozitiv_cd (/dev/sr0 when unset).
// The file goes to the disc's root under its own name, the disc is closed
// and ejected; only the exit status says whether it was written.
#include <QString>
#include <QStringList>

namespace d112 {

struct SetariCD {
    QString program;
    QString dispozitiv;
};
SetariCD SetariInscriptionare();

// xorriso's arguments, each path an element of its own.
QStringList ArgumenteInscriptionare(const QString& dispozitiv, const QString& fisier);

struct RezultatCD {
    bool pornit = false;  // the program was started
    bool reusit = false;  // and ended with 0
    QString mesaj;        // what the clerk is told
};

// Writes folder/nume to the disc and waits for it.
RezultatCD InscriptioneazaCD(const SetariCD& setari, const QString& folder, const QString& nume);

}  // namespace d112
