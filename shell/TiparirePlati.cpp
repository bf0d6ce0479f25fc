#include "shell/TiparirePlati.h"

#include "platform/sys/Process.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"
#include "rules/FisiereIesire.h"
#include "rules/ValoriFisiere.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The printers read each line into 512 bytes, its end dropped.
const int LungimeLinie = 510;

// The hand-off file for the text writer of the files for other programs:
// each line one value of the document, judged there as every such value.
FisierText FisierPredare(const QString& cale, const QStringList& linii)
{
    FisierText f;
    f.nume = QFileInfo(cale).fileName();
    f.cai = {cale};
    for (qsizetype i = 0; i < linii.size(); ++i) {
        LinieText l(QStringLiteral("documentul"));
        l.Camp(QStringLiteral("linia %1").arg(i + 1), {FelCamp::Text, LungimeLinie}, linii[i]);
        f.linii.push_back(std::move(l));
    }
    return f;
}

}  // namespace

bool ScrieFisierPredare(const QString& cale, const QStringList& linii, QString* eroare)
{
    try {
        ScrieFisiereText({FisierPredare(cale, linii)});
        return true;
    } catch (const Exception& e) {
        if (eroare)
            *eroare = e.Message;
        return false;
    }
}

RezultatTiparire PredaLaTiparire(const QString& program, const QString& fisier, const QStringList& linii,
                                 bool unSingurExemplar)
{
    const QString dosar = QDir::currentPath();
    const QString dosarAfisat = QDir::toNativeSeparators(dosar);
    try {
        ScrieFisiereText({FisierPredare(QDir(dosar).filePath(fisier), linii)});
    } catch (const ValoriRefuzate& e) {
        MessageDlg(e.Message, mtError, mbOK);
        return RezultatTiparire::FaraFisier;
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fisierul %1 nu poate fi scris in %2: %3").arg(fisier, dosarAfisat, e.Message),
                   mtError, mbOK);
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

namespace {

// Every value of the document on its own line: a line end, a control
// character or a character Windows-1250 lacks would shift or garble the
// printed lines. Told to the clerk by document and field; false then.
bool ValoriPotrivite(const QString& fisier, const DocumentPlata& d, const FirmaPredare& f, bool ordin)
{
    RefuzuriFisier refuzuri;
    const RegulaCamp linie{FelCamp::Text, LungimeLinie, {}, false};
    const QString firma = QStringLiteral("firma");
    std::vector<std::pair<const char*, QString>> campuriFirma = {
        {"cui", f.cui.trimmed()}, {"localitate", f.localitate}, {"strada", f.strada},   {"nr", f.nr},
        {"bloc", f.bloc},         {"scara", f.scara},           {"apartament", f.apartament}, {"judet", f.judet}};
    if (ordin)
        for (auto c : std::initializer_list<std::pair<const char*, QString>>{
                 {"denumire", f.denumireCompleta}, {"c1", f.c1}, {"b1", f.b1}, {"f1", f.f1}})
            campuriFirma.push_back(c);
    else
        campuriFirma.push_back({"numefirma", f.numefirma.trimmed()});
    for (const auto& [camp, valoare] : campuriFirma)
        refuzuri.Verifica(firma, QLatin1String(camp), valoare, linie);
    // Its parts fit: the address they make one line of must fit as well.
    if (refuzuri.Gol())
        refuzuri.Verifica(firma, QStringLiteral("adresa"), AdresaFirma(f), linie);
    const QString document =
        QStringLiteral("%1 %2").arg(ordin ? QStringLiteral("ordinul de plata") : QStringLiteral("foaia de varsamant"),
                                    NumeInMesaj(d.numar));
    std::vector<std::pair<const char*, QString>> campuri = {{"numar", d.numar},         {"beneficiar", d.beneficiar},
                                                            {"iban", d.iban},           {"banca", d.banca},
                                                            {"explicatie", d.explicatie}};
    if (ordin)
        campuri.push_back({"bic", d.bic});
    for (const auto& [camp, valoare] : campuri)
        refuzuri.Verifica(document, QLatin1String(camp), valoare, linie);
    // A document pays something: nothing, or less, is no payment.
    if (d.suma <= Currency(0))
        refuzuri.Adauga(QStringLiteral("%1 - campul suma: %2 nu este mai mare decat zero")
                            .arg(document, d.suma.ToString(2)));
    try {
        refuzuri.Ridica(QStringLiteral("Fisierul %1 nu a fost scris. Valori care nu pot intra in el:").arg(fisier));
    } catch (const ValoriRefuzate& e) {
        MessageDlg(e.Message, mtError, mbOK);
        return false;
    }
    return true;
}

}  // namespace

RezultatTiparire TiparesteFoaieVarsamant(const DocumentPlata& document, const FirmaPredare& firma, bool unSingurExemplar)
{
    if (!ValoriPotrivite(NumeFisierFoaie, document, firma, false))
        return RezultatTiparire::FaraFisier;
    return PredaLaTiparire(ProgramTiparireFoaie, NumeFisierFoaie, LiniiFoaieVarsamant(document, firma), unSingurExemplar);
}

RezultatTiparire TiparesteOrdinPlata(const DocumentPlata& document, const FirmaPredare& firma, bool unSingurExemplar)
{
    if (!ValoriPotrivite(NumeFisierOrdin, document, firma, true))
        return RezultatTiparire::FaraFisier;
    return PredaLaTiparire(ProgramTiparireOrdin, NumeFisierOrdin, LiniiOrdinPlata(document, firma), unSingurExemplar);
}
