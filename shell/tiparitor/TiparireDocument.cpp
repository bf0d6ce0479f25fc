/*
 * Carries a payment document from the hand-off file to the preview. The lines read become values
 * under the description's rules, and those values fill both copies and also make up the barcode
 * text. The barcode goes through a picture file that is written and then loaded back into the
 * report. Any step that fails shows a message and returns its own status before the preview opens.
 */
#include "shell/tiparitor/TiparireDocument.h"

#include "components/uQuenorPreview.h"
#include "platform/core/Application.h"
#include "platform/core/TextCodec.h"
#include "platform/report/QRPage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtTexts.h"
#include "shell/predare/FisierePredare.h"
#include "shell/tiparitor/CodBare.h"
#include "shell/tiparitor/FormularPlata.h"

#include <QDir>
#include <QImage>

namespace {

const QString kNimicTiparit = QStringLiteral("\nNu s-a tiparit nimic.");

// Hands the status back after the message, so that a failing step can report and return in one
// statement.
int esec(const QString& mesaj, int stare)
{
    MessageDlg(mesaj + kNimicTiparit, mtError, mbOK);
    return stare;
}

QString mesajCitire(const CitirePredare& citire, const QString& fisier)
{
    switch (citire.stare) {
    case CitirePredare::Lipsa:
        return QStringLiteral("Nu gasesc fisierul %1 in %2!").arg(fisier, QDir::toNativeSeparators(QDir::currentPath()));
    case CitirePredare::Necitibil: return QStringLiteral("Fisierul %1 nu poate fi citit: %2").arg(fisier, citire.motiv);
    case CitirePredare::LinieLunga:
        return QStringLiteral("Linia %1 a fisierului %2 are peste %3 de caractere: nu este un document de plata.")
            .arg(citire.linieLunga)
            .arg(fisier)
            .arg(LungimeMaximaLinie);
    case CitirePredare::Citit: break;
    }
    return {};
}

}  // namespace

// value(1) is an empty string when no argument was given, so both copies are then printed; "01" or
// "1 " count as both copies too.
bool UnSingurExemplarDinArgumente(const QStringList& argumente) { return argumente.value(1) == QLatin1String("1"); }

QStringList ValoriLinii(const DescriereDocument& descriere, const QStringList& linii)
{
    QStringList valori;
    // Goes by the description's lines, not the file's, so the result has one value for each
    // described line and extra lines in the file are ignored.
    for (qsizetype i = 0; i < descriere.linii.size(); ++i)
        valori << ValoareLinie(linii.value(i), descriere.linii[i].regula);
    return valori;
}

int TiparesteDocumentul(const DescriereDocument& descriere, TqrFormularPlata& raport, TfQuenorPreview& previzualizare,
                        bool unSingurExemplar, QString& continutCodBare)
{
    // Cleared before reading, so that a failed read does not leave the caller with the text of an
    // earlier run.
    continutCodBare.clear();
    const CitirePredare citire = CitesteFisierPredare(descriere.fisier, int(descriere.linii.size()));
    if (citire.stare != CitirePredare::Citit)
        return esec(mesajCitire(citire, descriere.fisier), TiparitorFaraFisier);

    const QStringList valori = ValoriLinii(descriere, citire.linii);
    for (qsizetype i = 0; i < valori.size(); ++i) {
        raport.SeteazaValoare(descriere.linii[i].eticheta1, valori[i]);
        raport.SeteazaValoare(descriere.linii[i].eticheta2, valori[i]);
    }
    // Built from the values after their rules were applied, so the barcode agrees with what the
    // boxes were given.
    continutCodBare = ContinutCodBare(valori, descriere.codBare);
    const QString contor = u'(' + QString::number(ContorCodBare(continutCodBare)) + u')';
    raport.SeteazaText(QStringLiteral("QRLabel95"), contor);
    raport.SeteazaText(QStringLiteral("QRLabel88"), contor);

    // The treasury reads single-byte text.
    QString motiv;
    if (!SalveazaCodBare(EncodeText(continutCodBare, CodePage::Windows1250), TqrFormularPlata::RaportCodBare(),
                         NumeFisierCodBare, &motiv))
        return esec(QStringLiteral("Codul de bare nu a putut fi facut: %1").arg(motiv), TiparitorFaraCodBare);
    // Each copy loads the picture from the file.
    for (const QString& imagine : {QStringLiteral("img1"), QStringLiteral("img2")}) {
        const QImage citita(NumeFisierCodBare);
        // Saving can succeed and loading still fail, so the file is checked before the preview can
        // show a copy with no barcode.
        if (citita.isNull())
            return esec(QStringLiteral("Imaginea %1 nu poate fi incarcata.").arg(NumeFisierCodBare), TiparitorFaraCodBare);
        raport.SeteazaImagine(imagine, citita);
    }

    // The choice of copies has to be made before Prepare, so that the page is prepared with it.
    raport.UnSingurExemplar(unSingurExemplar);
    raport.Prepare();
    previzualizare.Previzualizeaza(&raport);
    return TiparitorGata;
}

int RuleazaProgramTiparire(int argc, char** argv, const QString& nume, const QString& titlu,
                           int (*tipareste)(const QStringList& argumente))
{
    TApplication app(argc, argv);
    app.setApplicationName(nume);
    app.Title = titlu;
    MapReportFonts();
    InstallExceptionDisplay();
    InstallRomanianQtTexts();
    // The status stays TiparitorEroare if `tipareste` throws, because the assignment inside Guard
    // is then never reached.
    int stare = TiparitorEroare;
    TApplication::Guard([&] { stare = tipareste(app.arguments()); });
    return stare;
}
