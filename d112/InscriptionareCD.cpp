/*
 * Runs xorriso to put one file on a disc. The settings are read first, then turned into an
 * argument list, and the result of the process becomes the message for the clerk.
 */
#include "d112/InscriptionareCD.h"

#include "platform/sys/Process.h"
#include "shell/Setari.h"

#include <QDir>
#include <QFileInfo>

namespace d112 {

SetariCD SetariInscriptionare()
{
    return {CitesteConfigurare(QStringLiteral("inscriptionare_cd"), QString()).trimmed(),
            CitesteConfigurare(QStringLiteral("dispozitiv_cd"), QStringLiteral("/dev/sr0")).trimmed()};
}

QStringList ArgumenteInscriptionare(const QString& dispozitiv, const QString& fisier)
{
    // The order matters, as xorriso carries out its commands one after another: the drive is
    // chosen before the disc is blanked and the file mapped, and the commit comes before the
    // eject.
    return {QStringLiteral("-outdev"),
            dispozitiv,
            QStringLiteral("-blank"),
            QStringLiteral("as_needed"),
            QStringLiteral("-map"),
            fisier,
            u'/' + QFileInfo(fisier).fileName(),
            QStringLiteral("-close"),
            QStringLiteral("on"),
            QStringLiteral("-commit"),
            QStringLiteral("-eject"),
            QStringLiteral("all")};
}

RezultatCD InscriptioneazaCD(const SetariCD& setari, const QString& folder, const QString& nume)
{
    RezultatCD rez;
    if (setari.program.isEmpty() || !QFileInfo(setari.program).isAbsolute()) {
        rez.mesaj = QStringLiteral(
            "Pentru a putea inscriptiona CD-ul trebuie sa aveti instalat xorriso, cu calea "
            "completa in app.ini, sectiunea [Configurari], cheia inscriptionare_cd.");
        return rez;
    }
    // The default is repeated here because the key may be present but empty, or the settings may
    // not come from SetariInscriptionare.
    const QString dispozitiv = setari.dispozitiv.isEmpty() ? QStringLiteral("/dev/sr0") : setari.dispozitiv;
    const ProcessResult r = RunProcess(setari.program, ArgumenteInscriptionare(dispozitiv, QDir(folder).filePath(nume)),
                                       QFileInfo(setari.program).absolutePath());
    // A program that started and then failed gives pornit true and reusit false, with the same
    // message as one that did not start.
    rez.pornit = r.started;
    rez.reusit = r.Succeeded();
    rez.mesaj = rez.reusit ? QStringLiteral("Salvarea efectuata cu succes!")
                           : QStringLiteral("Salvarea nu a putut fi efectuata!");
    return rez;
}

}  // namespace d112
