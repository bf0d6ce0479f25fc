/*
 * Puts a 112 declaration on disk and has the outside tools judge it. SalveazaDeclaratia must come
 * first: Valideaza gives the tools a folder and a file name, and uses the document in memory
 * solely to put names to reported errors. The QDomDocument save converts to a DocumentD112 and
 * joins the same write path, while the two Valideaza overloads meet in ValideazaCu and differ in
 * how they collect names. Saving fails by exception; validating reports its outcome through
 * RezultatValidare, with the tools' failures turned into messages.
 */
#include "d112/ValidareD112.h"

#include "d112/Sectiuni.h"
#include "platform/core/Exceptions.h"
#include "platform/sys/Process.h"
#include "d112/GeneratorD112.h"
#include "shell/Setari.h"
#include "platform/files/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace d112 {

// Arguments fill the markers in order, so the year must come before the month. A cui of " 123 "
// with luna 3 and anul 2011 gives d112_123_2011_03.xml; the zero padding makes names of one cui
// sort by period.
QString NumeDeclaratie(const QString& cui, int luna, int anul, const QString& extensie)
{
    return QStringLiteral("d112_%1_%2_%3.%4")
        .arg(cui.trimmed())
        .arg(anul, 4, 10, QChar(u'0'))
        .arg(luna, 2, 10, QChar(u'0'))
        .arg(extensie);
}

namespace {

// The nodes of a QDomDocument's element copied under `tinta`: elements with
// their attributes, texts, comments.
void CopiazaDom(const QDomElement& sursa, ElementD112 tinta, DocumentD112& d)
{
    // Attributes go on before the children, so an element is complete at its own level when the
    // recursion descends.
    const QDomNamedNodeMap atribute = sursa.attributes();
    for (int i = 0; i < atribute.count(); ++i) {
        const QDomAttr a = atribute.item(i).toAttr();
        tinta.setAttribute(a.name(), a.value());
    }
    // Siblings are appended in document order, which keeps mixed text and elements in sequence. A
    // processing instruction matches neither branch and is not copied.
    for (QDomNode n = sursa.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement())
            CopiazaDom(n.toElement(), tinta.adaugaCopil(n.toElement().tagName()), d);
        else if (n.isText() || n.isComment())
            d.AdaugaText(tinta, n.nodeValue(), n.isComment());
    }
}

}  // namespace

QString SalveazaDeclaratia(const DocumentD112& document, const QString& folder, const QString& nume)
{
    // The bytes are UTF-8, so the declaration says UTF-8, whatever the
    // template said.
    const std::string octeti = document.Text();
    // mkpath also succeeds when the folder already exists, so the exception means that it could
    // not be made.
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Folderul %1 nu poate fi creat.").arg(folder));
    const QString cale = QDir(folder).filePath(nume);
    // Each value judged once, as the document holds it (what the generator
    // judged is not judged again); written from where the text lies,
    // without a copy.
    const QStringList refuzate = RefuzuriD112(document, document.documentElement(), true);
    // The QByteArray borrows the buffer of `octeti`, so that string must stay alive and unchanged
    // until the write returns.
    ScrieFisierXml(cale, QByteArray::fromRawData(octeti.data(), qsizetype(octeti.size())), SchemaD112().antet,
                   refuzate);
    return cale;
}

QString SalveazaDeclaratia(const QDomDocument& document, const QString& folder, const QString& nume)
{
    DocumentD112 d;
    const QDomElement radacina = document.documentElement();
    // A document without a root element gives a null `radacina`; `d` then gets no root and goes on
    // to the common save as it is.
    if (!radacina.isNull())
        CopiazaDom(radacina, d.FaRadacina(radacina.tagName()), d);
    return SalveazaDeclaratia(d, folder, nume);
}

// The braces fill Unelte by position: validator first, then pdf. Trimming makes a setting of
// blanks count as empty, which UnealtaNeconfigurata reports as not configured.
Unelte UnelteConfigurate()
{
    return {CitesteConfigurare(QStringLiteral("ver_du"), QString()).trimmed(),
            CitesteConfigurare(QStringLiteral("gen_du"), QString()).trimmed()};
}

QString FolderImplicit()
{
    const QString documente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return CitesteConfigurare(QStringLiteral("dosard112"), QDir(documente).filePath(QStringLiteral("d112")));
}

QString MesajValidareOk()
{
    return QString(44, u' ') + QStringLiteral("Validare OK!\n") + QString(17, u' ')
           + QStringLiteral("Se va porni aplicatia MF de generare a fiserului PDF.\n")
           + QStringLiteral("Apasati pe <<validare + creare PDF >> apoi inchideti aplicatia MF.");
}

namespace {

// Why a configured tool cannot be run; empty when it can.
QString UnealtaNeconfigurata(const QString& cale, const QString& cheie, const QString& ce)
{
    // The result is a fragment without a full stop, because the callers embed it in their own
    // sentence. The empty test comes first since an empty path is not absolute either and would
    // get the wrong explanation. Whether the program exists is not tested here; a failure to start
    // comes out of Rulare.
    if (cale.isEmpty())
        return QStringLiteral("programul de %1 nu este configurat (app.ini, sectiunea [Configurari], cheia %2)")
            .arg(ce, cheie);
    if (!QFileInfo(cale).isAbsolute())
        return QStringLiteral("programul de %1 \"%2\" nu este dat cu calea completa (app.ini, sectiunea "
                              "[Configurari], cheia %3)")
            .arg(ce, cale, cheie);
    return {};
}

// Runs one tool and returns an empty string on success, otherwise a complete sentence for the
// clerk. The checks go from start to normal end to exit code, because an exit code means something
// only for a process that ran and ended by itself.
QString Rulare(const QString& cale, const QStringList& argumente, const QString& ce)
{
    const ProcessResult r = RunProcess(cale, argumente, QFileInfo(cale).absolutePath());
    if (!r.started)
        return QStringLiteral("Programul de %1 %2 nu a putut fi pornit: %3.").arg(ce, cale, r.error);
    if (!r.exitedNormally)
        return QStringLiteral("Programul de %1 %2 s-a oprit neasteptat: %3.").arg(ce, cale, r.error);
    if (r.exitCode != 0)
        return QStringLiteral("Programul de %1 %2 s-a terminat cu eroare (codul %3).").arg(ce, cale).arg(r.exitCode);
    return {};
}

}  // namespace

namespace {

// Both overloads end here. `numeAsigurati` is a function, not a ready table, so the names are
// collected only when there are error lines to rewrite. Each early return leaves `pdf` false.
RezultatValidare ValideazaCu(const std::function<QHash<QString, QString>()>& numeAsigurati, const QString& folder,
                             const QString& nume, const Unelte& unelte,
                             const std::function<void(const QString&)>& inainteDePdf)
{
    RezultatValidare rez;
    const QString cale = QDir(folder).filePath(nume);
    const QString lipsa = UnealtaNeconfigurata(unelte.validator, QStringLiteral("ver_du"), QStringLiteral("validare"));
    if (!lipsa.isEmpty()) {
        rez.stare = RezultatValidare::Neconfigurat;
        rez.mesaj = QStringLiteral("Declaratia a fost salvata in %1, dar nu a fost validata: %2.").arg(cale, lipsa);
        return rez;
    }
    // An eroare.txt of an earlier run must never pass for this one's.
    const QString eroare = QDir(folder).filePath(QStringLiteral("eroare.txt"));
    // The existence test comes first because removing a missing file fails too, and a first run
    // has no old report.
    if (QFile::exists(eroare) && !QFile::remove(eroare)) {
        rez.stare = RezultatValidare::Esuat;
        rez.mesaj = QStringLiteral("Fisierul %1 al unei validari anterioare nu poate fi sters; declaratia salvata in %2 "
                                   "nu a fost validata.")
                        .arg(eroare, cale);
        return rez;
    }
    // A non-zero exit code ends the run here as Esuat, and eroare.txt is not read even if the
    // validator wrote one.
    const QString esec = Rulare(unelte.validator, {QDir::toNativeSeparators(folder), nume}, QStringLiteral("validare"));
    if (!esec.isEmpty()) {
        rez.stare = RezultatValidare::Esuat;
        rez.mesaj = esec + QStringLiteral(" Declaratia este salvata in %1, dar nu este validata.").arg(cale);
        return rez;
    }
    // The validator's report: a regular file of a few kilobytes; anything
    // else is no report.
    QByteArray raport;
    // The limit is 16 MiB (16 * 1048576 bytes). `raport` starts empty, so a read that puts nothing
    // in it ends as FaraRezultat below.
    ReadOutsideFile(eroare, qint64(16) << 20, raport);
    const QString text = QString::fromUtf8(raport);
    if (text.trimmed().isEmpty()) {
        rez.stare = RezultatValidare::FaraRezultat;
        rez.mesaj = QStringLiteral("Validarea nu a produs niciun rezultat (eroare.txt lipseste sau este gol in %1). "
                                   "Declaratia este salvata, dar nu este validata.")
                        .arg(folder);
        return rez;
    }
    // Past the blank test the list has at least one line, which makes linii.first() valid. For
    // "ok\r\n" the split gives "ok\r" and "", the loop cuts the carriage return, and the empty
    // tail is dropped, leaving the single line "ok".
    QStringList linii = text.split(u'\n');
    for (QString& l : linii)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (!linii.isEmpty() && linii.last().isEmpty())
        linii.removeLast();

    // The comparison is exact: "OK" or " ok" would go to the error branch. Lines after a first
    // "ok" are ignored.
    if (linii.first() == QLatin1String("ok")) {
        rez.stare = RezultatValidare::Valid;
        // From here the state stays Valid whatever happens to the PDF; a missing or failing
        // generator shows in `pdf` and `mesaj`.
        const QString lipsaPdf =
            UnealtaNeconfigurata(unelte.pdf, QStringLiteral("gen_du"), QStringLiteral("generare PDF"));
        if (!lipsaPdf.isEmpty()) {
            rez.mesaj = QStringLiteral("Declaratia %1 este valida, dar fisierul PDF nu a fost generat: %2.")
                            .arg(cale, lipsaPdf);
            return rez;
        }
        // The default argument is an empty function, and calling one throws. The generator starts
        // after the callback returns.
        if (inainteDePdf)
            inainteDePdf(MesajValidareOk());
        const QString esecPdf = Rulare(unelte.pdf, {QDir::toNativeSeparators(folder), nume},
                                       QStringLiteral("generare PDF"));
        rez.pdf = esecPdf.isEmpty();
        rez.mesaj = rez.pdf ? QStringLiteral("Declaratia %1 este valida.").arg(cale)
                            : QStringLiteral("Declaratia %1 este valida. ").arg(cale) + esecPdf;
        return rez;
    }
    rez.stare = RezultatValidare::Erori;
    // The table is built once for the whole report, then used for each line.
    const QHash<QString, QString> nume_ = numeAsigurati();
    for (const QString& l : linii)
        rez.erori << RescrieLinie(l, nume_);
    return rez;
}

}  // namespace

RezultatValidare Valideaza(const DocumentD112& doc, const QString& folder, const QString& nume, const Unelte& unelte,
                           const std::function<void(const QString&)>& inainteDePdf)
{
    // The lambda holds `doc` by reference, which is enough because it runs before this call
    // returns. The const_cast selects the non-const documentElement().
    return ValideazaCu([&doc] { return NumeAsigurati(const_cast<DocumentD112&>(doc).documentElement()); }, folder,
                       nume, unelte, inainteDePdf);
}

RezultatValidare Valideaza(const QDomDocument& doc, const QString& folder, const QString& nume, const Unelte& unelte,
                           const std::function<void(const QString&)>& inainteDePdf)
{
    return ValideazaCu([&doc] { return NumeAsigurati(doc.documentElement()); }, folder, nume, unelte, inainteDePdf);
}

}  // namespace d112
