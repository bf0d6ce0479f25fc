#include "shell/TiparirePlati.h"

#include "platform/sys/Process.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>

RezultatTiparire PredaLaTiparire(const QString& program, const QString& fisier, const QStringList& linii,
                                 bool unSingurExemplar)
{
    const QString dosar = QDir::currentPath();
    const QString dosarAfisat = QDir::toNativeSeparators(dosar);
    QString motiv;
    if (!ScrieFisierPredare(QDir(dosar).filePath(fisier), linii, &motiv)) {
        MessageDlg(QStringLiteral("Fisierul %1 nu poate fi scris in %2: %3").arg(fisier, dosarAfisat, motiv), mtError,
                   mbOK);
        return RezultatTiparire::FaraFisier;
    }
    const QString cale = ProgramFolder() + program;
    const QFileInfo executabil(cale);
    // The program waits while the printer runs, so the file it reads cannot
    // be written over meanwhile.
    const ProcessResult tiparitor =
        executabil.isFile() && executabil.isExecutable()
            ? RunProcess(cale, {unSingurExemplar ? QStringLiteral("1") : QStringLiteral("0")}, dosar)
            : ProcessResult{};
    if (!tiparitor.started) {
        MessageDlg(QStringLiteral("Nu gasesc executabilul pentru tiparire!\n%1\nFisierul %2 a fost scris in %3.")
                       .arg(QDir::toNativeSeparators(cale), fisier, dosarAfisat),
                   mtError, mbOK);
        return RezultatTiparire::FaraProgram;
    }
    if (tiparitor.Succeeded())
        return RezultatTiparire::Tiparit;
    MessageDlg(!tiparitor.exitedNormally
                   ? QStringLiteral("Programul de tiparire %1 s-a oprit neasteptat: documentul nu a fost tiparit.")
                         .arg(program)
                   : QStringLiteral("Programul de tiparire %1 s-a oprit cu codul %2: documentul nu a fost tiparit.")
                         .arg(program)
                         .arg(tiparitor.exitCode),
               mtError, mbOK);
    return RezultatTiparire::Esuat;
}

RezultatTiparire TiparesteFoaieVarsamant(const DocumentPlata& document, const FirmaPredare& firma, bool unSingurExemplar)
{
    return PredaLaTiparire(ProgramTiparireFoaie, NumeFisierFoaie, LiniiFoaieVarsamant(document, firma), unSingurExemplar);
}

RezultatTiparire TiparesteOrdinPlata(const DocumentPlata& document, const FirmaPredare& firma, bool unSingurExemplar)
{
    return PredaLaTiparire(ProgramTiparireOrdin, NumeFisierOrdin, LiniiOrdinPlata(document, firma), unSingurExemplar);
}
