#include "d112/ValidareD112.h"

#include "d112/Sectiuni.h"
#include "platform/core/Exceptions.h"
#include "platform/sys/Process.h"
#include "platform/sys/ScriereFisiere.h"
#include "shell/Setari.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTextStream>
#include <cstdio>

namespace d112 {

QString NumeDeclaratie(const QString& cui, int luna, int anul, const QString& extensie)
{
    return QStringLiteral("d112_%1_%2_%3.%4")
        .arg(cui.trimmed())
        .arg(anul, 4, 10, QChar(u'0'))
        .arg(luna, 2, 10, QChar(u'0'))
        .arg(extensie);
}

namespace {

// The document written as UTF-8 text, laid out as QDomDocument lays it out
// with an indent of one, straight from its nodes: no copy of a large
// declaration is made to change its first line, and no text of it is held
// twice.
class TextXml {
public:
    QByteArray octeti;

    void Scrie(QStringView text)
    {
        if (text.isEmpty())
            return;
        const qsizetype la = octeti.size();
        octeti.resize(la + text.size() * 3);
        char* sfarsit = utf8_.appendToBuffer(octeti.data() + la, text);
        octeti.resize(sfarsit - octeti.data());
    }
    void Latin(const char* text) { octeti.append(text); }

    // Escaped as QDomDocument escapes: '<', '&', '"' (in attributes and
    // outside elements), '>' after "]]", the line ends and tabs of
    // attributes, the carriage returns of texts.
    void Escapat(QStringView text, bool ghilimele, bool atribut)
    {
        qsizetype inceput = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            const char* inlocuit = nullptr;
            char numeric[8];
            if (c == u'<')
                inlocuit = "&lt;";
            else if (c == u'&')
                inlocuit = "&amp;";
            else if (c == u'"' && ghilimele)
                inlocuit = "&quot;";
            else if (c == u'>' && i >= 2 && text[i - 1] == u']' && text[i - 2] == u']')
                inlocuit = "&gt;";
            else if ((atribut && (c == 0xA || c == 0xD || c == 0x9)) || (!atribut && c == 0xD)) {
                std::snprintf(numeric, sizeof numeric, "&#x%x;", unsigned(c));
                inlocuit = numeric;
            }
            if (!inlocuit)
                continue;
            Scrie(text.mid(inceput, i - inceput));
            Latin(inlocuit);
            inceput = i + 1;
        }
        Scrie(text.mid(inceput));
    }

    void Nod(const QDomNode& n, int adancime)
    {
        const QDomNode inainte = n.previousSibling();
        const QDomNode dupa = n.nextSibling();
        if (n.isElement()) {
            const QDomElement e = n.toElement();
            if (!inainte.isText())
                octeti.append(adancime, ' ');
            const QString nume = e.tagName();
            Latin("<");
            Scrie(nume);
            const QDomNamedNodeMap atribute = e.attributes();
            for (int i = 0; i < atribute.count(); ++i) {
                const QDomAttr a = atribute.item(i).toAttr();
                Latin(" ");
                Scrie(a.name());
                Latin("=\"");
                Escapat(a.value(), true, true);
                Latin("\"");
            }
            const QDomNode primul = e.firstChild();
            if (primul.isNull()) {
                Latin("/>");
            } else {
                Latin(primul.isText() ? ">" : ">\n");
                for (QDomNode c = primul; !c.isNull(); c = c.nextSibling())
                    Nod(c, adancime + 1);
                if (!e.lastChild().isText())
                    octeti.append(adancime, ' ');
                Latin("</");
                Scrie(nume);
                Latin(">");
            }
            if (!dupa.isText())
                Latin("\n");
        } else if (n.isCDATASection()) {
            Latin("<![CDATA[");
            Scrie(n.nodeValue());
            Latin("]]>");
        } else if (n.isText()) {
            Escapat(n.nodeValue(), !n.parentNode().isElement(), false);
        } else {
            // What a declaration does not hold (comments, instructions):
            // as QDomDocument writes it.
            QString text;
            QTextStream flux(&text);
            n.save(flux, 1);
            flux.flush();
            Scrie(text);
        }
    }

private:
    QStringEncoder utf8_{QStringEncoder::Utf8};
};

}  // namespace

QString SalveazaDeclaratia(const QDomDocument& document, const QString& folder, const QString& nume)
{
    // The bytes are UTF-8, so the declaration says UTF-8, whatever the
    // template said.
    TextXml text;
    text.Latin("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    for (QDomNode n = document.firstChild(); !n.isNull(); n = n.nextSibling())
        if (!(n.isProcessingInstruction() && n.toProcessingInstruction().target() == QLatin1String("xml")))
            text.Nod(n, 0);

    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Folderul %1 nu poate fi creat.").arg(folder));
    const QString cale = QDir(folder).filePath(nume);
    ScrieFisierIntreg(cale, text.octeti);
    return cale;
}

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
    if (cale.isEmpty())
        return QStringLiteral("programul de %1 nu este configurat (app.ini, sectiunea [Configurari], cheia %2)")
            .arg(ce, cheie);
    if (!QFileInfo(cale).isAbsolute())
        return QStringLiteral("programul de %1 \"%2\" nu este dat cu calea completa (app.ini, sectiunea "
                              "[Configurari], cheia %3)")
            .arg(ce, cale, cheie);
    return {};
}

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

RezultatValidare Valideaza(const QDomDocument& doc, const QString& folder, const QString& nume, const Unelte& unelte,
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
    if (QFile::exists(eroare) && !QFile::remove(eroare)) {
        rez.stare = RezultatValidare::Esuat;
        rez.mesaj = QStringLiteral("Fisierul %1 al unei validari anterioare nu poate fi sters; declaratia salvata in %2 "
                                   "nu a fost validata.")
                        .arg(eroare, cale);
        return rez;
    }
    const QString esec = Rulare(unelte.validator, {QDir::toNativeSeparators(folder), nume}, QStringLiteral("validare"));
    if (!esec.isEmpty()) {
        rez.stare = RezultatValidare::Esuat;
        rez.mesaj = esec + QStringLiteral(" Declaratia este salvata in %1, dar nu este validata.").arg(cale);
        return rez;
    }
    QFile f(eroare);
    QString text;
    if (f.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(f.readAll());
    if (text.trimmed().isEmpty()) {
        rez.stare = RezultatValidare::FaraRezultat;
        rez.mesaj = QStringLiteral("Validarea nu a produs niciun rezultat (eroare.txt lipseste sau este gol in %1). "
                                   "Declaratia este salvata, dar nu este validata.")
                        .arg(folder);
        return rez;
    }
    QStringList linii = text.split(u'\n');
    for (QString& l : linii)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (!linii.isEmpty() && linii.last().isEmpty())
        linii.removeLast();

    if (linii.first() == QLatin1String("ok")) {
        rez.stare = RezultatValidare::Valid;
        const QString lipsaPdf =
            UnealtaNeconfigurata(unelte.pdf, QStringLiteral("gen_du"), QStringLiteral("generare PDF"));
        if (!lipsaPdf.isEmpty()) {
            rez.mesaj = QStringLiteral("Declaratia %1 este valida, dar fisierul PDF nu a fost generat: %2.")
                            .arg(cale, lipsaPdf);
            return rez;
        }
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
    const QHash<QString, QString> nume_ = NumeAsigurati(doc.documentElement());
    for (const QString& l : linii)
        rez.erori << RescrieLinie(l, nume_);
    return rez;
}

}  // namespace d112
