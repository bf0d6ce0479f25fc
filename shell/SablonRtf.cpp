/*
 * Turns an RTF template into a filled working copy, and hands such a copy to outside programs for
 * conversion to HTML or for opening. A template is found, size-limited and checked for structure
 * before its symbols are replaced by escaped values; the result is then written into the data
 * folder under the current directory. Failures to find, read, write, convert or open are raised as
 * exceptions whose text names the file or program concerned, while the structure check returns its
 * finding as text.
 */
#include "shell/SablonRtf.h"

#include "platform/core/Exceptions.h"
#include "platform/sys/Process.h"
#include "platform/sys/System.h"
#include "rules/ScriereAtomica.h"
#include "shell/Setari.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

QByteArray EscapeazaRtf(const QString& text)
{
    QByteArray rtf;
    rtf.reserve(text.size() + 16);
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            rtf += '\\';
            rtf += char(c);
        } else if (c == u'\n') {
            // The closing space ends the control word and is not printed; without it, letters that
            // follow would be read as part of the word.
            rtf += "\\par ";
        } else if (c == u'\t') {
            rtf += "\\tab ";
        } else if (c < 0x20 || c == 0x7f) {
            // a carriage return or another control character has no place in
            // the text of a document
        } else if (c < 0x80) {
            rtf += char(c);
        } else {
            // \uN takes a signed 16-bit number; then the one character a
            // reader without Unicode shows instead, "?", written as \'3f:
            // a plain "?" there makes unrtf drop the rest of the word.
            rtf += "\\u" + QByteArray::number(int(int16_t(c))) + "\\'3f";
        }
    }
    return rtf;
}

// All searching is done in the untouched template and the result is assembled afterwards, so a
// value that happens to contain another entry's symbol is never replaced in its turn.
QByteArray CompleteazaRtf(const QByteArray& sablon, const ListaInlocuiri& lista)
{
    struct Loc {
        qsizetype sfarsit;
        size_t intrare;
    };
    std::map<qsizetype, Loc> ocupate;  // start of a claimed occurrence
    // Ranges are half-open and claimed ones never overlap, so checking the nearest neighbour on
    // each side is enough. With 10 to 15 claimed, 12 to 14 is refused because the previous range
    // ends after 12, while 15 to 18 is free.
    const auto libera = [&](qsizetype start, qsizetype sfarsit) {
        auto dupa = ocupate.lower_bound(start);
        if (dupa != ocupate.end() && dupa->first < sfarsit)
            return false;
        if (dupa != ocupate.begin() && std::prev(dupa)->second.sfarsit > start)
            return false;
        return true;
    };
    // Earlier entries claim their places first, so the order of the list matters: when one symbol
    // is the beginning of another, the longer must come first or the shorter takes its opening
    // characters.
    for (size_t i = 0; i < lista.size(); ++i) {
        const QByteArray simbol = lista[i].Simbol.toUtf8();
        // An empty symbol would match at every position.
        if (simbol.isEmpty())
            continue;
        for (qsizetype p = sablon.indexOf(simbol); p >= 0; p = sablon.indexOf(simbol, p + 1)) {
            if (!libera(p, p + simbol.size()))
                continue;
            ocupate[p] = {p + simbol.size(), i};
            // An entry not meant for all places takes its first free one; occurrences already
            // claimed by earlier entries are passed over and do not count.
            if (!lista[i].Toate)
                break;
        }
    }
    std::vector<QByteArray> valori(lista.size());
    for (size_t i = 0; i < lista.size(); ++i)
        valori[i] = EscapeazaRtf(lista[i].Valoare);
    QByteArray rezultat;
    rezultat.reserve(sablon.size());
    // The end of the template text already dealt with. The map is sorted by position, so each step
    // copies the plain text before a symbol, then its value, and jumps past the symbol.
    qsizetype copiat = 0;
    for (const auto& [start, loc] : ocupate) {
        rezultat.append(sablon.constData() + copiat, start - copiat);
        rezultat += valori[loc.intrare];
        copiat = loc.sfarsit;
    }
    rezultat.append(sablon.constData() + copiat, sablon.size() - copiat);
    return rezultat;
}

// Returns an empty string when the structure holds, otherwise a phrase that the caller puts after
// its own "nu este un document RTF valid:". It checks the grouping, not whether the control words
// are known.
QString VerificaRtf(const QByteArray& rtf)
{
    if (!rtf.startsWith("{\\rtf"))
        return QStringLiteral("nu incepe cu {\\rtf");
    if (rtf.contains('\0'))
        return QStringLiteral("contine octeti binari");
    qsizetype adancime = 0;
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = rtf[i];
        if (c == '\\') {
            // \binN: N bytes of raw data follow, braces included
            if (i + 4 <= n && std::memcmp(rtf.constData() + i + 1, "bin", 3) == 0) {
                qsizetype j = i + 4;
                qint64 lungime = 0;
                // The limit on the length stops the number from overflowing on a long run of
                // digits; a length past the end simply ends the scan, and groups still open are
                // then reported.
                while (j < n && rtf[j] >= '0' && rtf[j] <= '9' && lungime < n)
                    lungime = lungime * 10 + (rtf[j++] - '0');
                if (j < n && rtf[j] == ' ')
                    ++j;
                // The loop's own increment makes up for the -1. For "\bin3 " at 0, the data starts
                // at 6, i becomes 8 and the scan goes on at 9.
                i = j + lungime - 1;
                continue;
            }
            ++i;  // an escaped brace or backslash, or a control word's first letter
        } else if (c == '{') {
            ++adancime;
        } else if (c == '}') {
            if (--adancime < 0)
                return QStringLiteral("inchide un grup pe care nu l-a deschis");
            // The outermost group is the whole document, so once it closes just white space may
            // follow; a second group or stray text is refused.
            if (adancime == 0)
                for (qsizetype j = i + 1; j < n; ++j)
                    if (!std::isspace(static_cast<unsigned char>(rtf[j])) && rtf[j] != '\0')
                        return QStringLiteral("continua dupa sfarsitul documentului");
        }
    }
    if (adancime != 0)
        return QStringLiteral("este trunchiat (%1 grupuri neinchise)").arg(adancime);
    return QString();
}

QString DosarDateLucru()
{
    // Ends in a slash because callers append the file name directly. It follows the current
    // directory, so changing that moves the folder.
    return QDir::current().filePath(QStringLiteral("data")) + u'/';
}

QString CaleSablonRtf(const QString& nume)
{
    // A template of this name in the working data folder takes precedence over the one in the
    // program's data folder.
    const QString local = DosarDateLucru() + nume;
    if (QFileInfo::exists(local))
        return local;
    return ProgramDataFolder() + nume;
}

QByteArray CitesteSablonRtf(const QString& nume)
{
    const QString cale = CaleSablonRtf(nume);
    const QFileInfo info(cale);
    if (!info.exists())
        throw Exception(QStringLiteral("Sablonul %1 nu exista (%2).").arg(nume, cale));
    if (info.size() > kMarimeMaximaSablon)
        throw Exception(QStringLiteral("Sablonul %1 este prea mare (%2 MB; cel mult %3 MB).")
                            .arg(cale)
                            .arg(info.size() / (1024 * 1024))
                            .arg(kMarimeMaximaSablon / (1024 * 1024)));
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Sablonul %1 nu poate fi citit: %2").arg(cale, f.errorString()));
    // Reads one byte more than allowed, so a file that grew after the size test above is still
    // noticed, and memory use stays bounded.
    const QByteArray rtf = f.read(kMarimeMaximaSablon + 1);
    if (rtf.size() > kMarimeMaximaSablon)
        throw Exception(QStringLiteral("Sablonul %1 este prea mare.").arg(cale));
    const QString defect = VerificaRtf(rtf);
    if (!defect.isEmpty())
        throw Exception(QStringLiteral("Sablonul %1 nu este un document RTF valid: %2.").arg(cale, defect));
    return rtf;
}

QString ScrieCopieDinSablon(const QString& sablon, const QString& copie, const ListaInlocuiri& lista)
{
    // The template is read and checked before anything is created or written, so a bad one leaves
    // an earlier working copy as it was.
    const QByteArray completat = CompleteazaRtf(CitesteSablonRtf(sablon), lista);
    const QString dosar = DosarDateLucru();
    if (!QDir().mkpath(dosar))
        throw Exception(QStringLiteral("Folderul %1 nu poate fi creat.").arg(dosar));
    const QString cale = dosar + copie;
    try {
        ScrieAtomic(cale, completat);
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Copia de lucru %1 nu poate fi scrisa: %2")
                            .arg(cale, QString::fromUtf8(e.what())));
    }
    return cale;
}

namespace {

// Why the configured program cannot run; empty when it can.
QString ProgramNeconfigurat(const QString& cale, const char* cheie)
{
    // A relative path would be resolved against the current folder, so the answer would depend on
    // where the program was started.
    if (cale.isEmpty() || !QFileInfo(cale).isAbsolute())
        return QStringLiteral("programul \"%1\" nu este dat cu calea completa (app.ini, sectiunea [Configurari], "
                              "cheia %2)")
            .arg(cale, QLatin1String(cheie));
    const QFileInfo info(cale);
    if (!info.exists() || !info.isExecutable())
        return QStringLiteral("programul %1 nu este instalat (app.ini, sectiunea [Configurari], cheia %2)")
            .arg(cale, QLatin1String(cheie));
    return QString();
}

}  // namespace

QString ProgramUnrtf()
{
    return CitesteConfigurare(QLatin1String(kCheieUnrtf), QStringLiteral("/usr/bin/unrtf")).trimmed();
}

QString RtfInHtml(const QString& caleRtf)
{
    const QString program = ProgramUnrtf();
    const QString lipsa = ProgramNeconfigurat(program, kCheieUnrtf);
    if (!lipsa.isEmpty())
        throw Exception(QStringLiteral("Documentul nu poate fi afisat: %1.\nDocumentul completat este in folderul %2.")
                            .arg(lipsa, QDir::toNativeSeparators(QFileInfo(caleRtf).absolutePath())));
    QByteArray html;
    // The converter's output is collected in memory and read as UTF-8. On failure the message
    // gives the process error, or the exit code when there is no error text.
    const ProcessResult r = RunProcessOutput(program, {QStringLiteral("--html"), caleRtf}, html);
    if (!r.Succeeded())
        throw Exception(QStringLiteral("Documentul %1 nu a putut fi convertit de %2 (%3).")
                            .arg(caleRtf, program,
                                 r.error.isEmpty() ? QStringLiteral("cod %1").arg(r.exitCode) : r.error));
    return QString::fromUtf8(html);
}

QString ProgramDeschidere()
{
    return CitesteConfigurare(QLatin1String(kCheieDeschidere), QStringLiteral("/usr/bin/xdg-open")).trimmed();
}

void DeschideInEditor(const QString& cale)
{
    const QString program = ProgramDeschidere();
    const QString lipsa = ProgramNeconfigurat(program, kCheieDeschidere);
    // The document already exists at this point, so the message names its folder and the user can
    // open it by hand.
    if (!lipsa.isEmpty())
        throw Exception(QStringLiteral("Documentul nu poate fi deschis: %1.\nDocumentul este in folderul %2.")
                            .arg(lipsa, QDir::toNativeSeparators(QFileInfo(cale).absolutePath())));
    const ProcessResult r = RunProcess(program, {cale});
    if (!r.Succeeded())
        throw Exception(QStringLiteral("Documentul %1 nu a putut fi deschis cu %2 (%3).")
                            .arg(cale, program,
                                 r.error.isEmpty() ? QStringLiteral("cod %1").arg(r.exitCode) : r.error));
}
