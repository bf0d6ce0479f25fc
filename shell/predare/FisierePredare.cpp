/*
 * Builds the lines of the two payment hand-off files from a payment and its company, and reads
 * such a file back for a printer. The builders return lists whose position is the line number,
 * with stored texts flattened to one line so the numbering holds. The reader takes the file in
 * blocks, cuts it at line feeds and decodes each line, and reports a missing, unreadable or
 * overlong file through the state of its result.
 */
#include "shell/predare/FisierePredare.h"

#include "platform/core/TextCodec.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// A stored text on one line of the file: a line break inside it would
// shift every later line.
QString peOLinie(QString text)
{
    // The pair goes first, so that CR LF becomes one blank and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// A blank stands in for an empty text, so the fixed words around it keep their place.
QString blancDacaGol(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

QString data(int zi, int luna, int an)
{
    // Day and month are filled with zeros and the year with blanks: 5, 3, 2024 gives 05/03/2024.
    return QStringLiteral("%1/%2/%3")
        .arg(zi, 2, 10, QChar(u'0'))
        .arg(luna, 2, 10, QChar(u'0'))
        .arg(an, 4, 10, QChar(u' '));
}

}  // namespace

QString AdresaFirma(const FirmaPredare& f)
{
    QString adresa = blancDacaGol(f.localitate) + QStringLiteral(",str. ") + blancDacaGol(f.strada) +
                     QStringLiteral(",nr ") + blancDacaGol(f.nr);
    if (!f.bloc.isEmpty())
        adresa += QStringLiteral(" bl.") + f.bloc;
    if (!f.scara.isEmpty())
        adresa += QStringLiteral(" sc.") + f.scara;
    if (!f.apartament.isEmpty())
        adresa += QStringLiteral(" ap.") + f.apartament;
    // A sector of 1 or more replaces the county; 0 means none was given.
    if (f.sector >= 1)
        adresa += QStringLiteral(", sect ") + QString::number(f.sector);
    else
        adresa += QStringLiteral(", ") + f.judet;
    return peOLinie(adresa);
}

QString SumaPredare(Currency suma)
{
    // 150.00 prints as 150, while 150.5 prints as 150.50.
    return suma.Trunc() == suma ? QString::number(suma.WholePart()) : suma.ToString(2);
}

QStringList LiniiFoaieVarsamant(const DocumentPlata& d, const FirmaPredare& f)
{
    const QString cui = f.cui.trimmed();
    return {
        peOLinie(d.numar),
        SumaPredare(d.suma),
        peOLinie(d.sumaInLitere),
        peOLinie(f.numefirma.trimmed()),
        peOLinie(cui),
        AdresaFirma(f),
        peOLinie(d.beneficiar),
        peOLinie(cui),
        peOLinie(d.iban),
        peOLinie(blancDacaGol(d.banca)),
        peOLinie(d.explicatie),
        data(d.zi, d.luna, d.an),
    };
}

QStringList LiniiOrdinPlata(const DocumentPlata& d, const FirmaPredare& f)
{
    const QString cui = f.cui.trimmed();
    // Pay made in the month after the one it is for is due a month later,
    // on the same day or, in a shorter month, on its last day: an order
    // dated 31/02 would be refused.
    int zi = d.zi;
    int luna = d.luna;
    int an = d.an;
    if (!f.lichidareInLuna) {
        if (++luna > 12) {
            luna = 1;
            ++an;
        }
        // The day is cut to the length of the new month: 31/01/2024 becomes 29/02/2024, and
        // 31/12/2024 becomes 31/01/2025. With an invalid year or month the day stays as it was.
        const QDate intai(an, luna, 1);
        if (intai.isValid())
            zi = std::min(zi, intai.daysInMonth());
    }
    return {
        peOLinie(d.numar),
        SumaPredare(d.suma),
        peOLinie(d.sumaInLitere),
        peOLinie(f.denumireCompleta),
        peOLinie(cui),
        AdresaFirma(f),
        peOLinie(f.c1),
        peOLinie(blancDacaGol(f.c1.mid(4, 4)) + QStringLiteral("ROBU")),
        peOLinie(blancDacaGol(f.b1) + QStringLiteral(" - ") + blancDacaGol(f.f1)),
        peOLinie(d.beneficiar),
        peOLinie(cui),
        peOLinie(d.iban),
        peOLinie(d.bic),
        peOLinie(blancDacaGol(d.banca)),
        QString(),
        peOLinie(d.explicatie),
        data(zi, luna, an),
    };
}

CitirePredare CitesteFisierPredare(const QString& cale, int numarLinii)
{
    CitirePredare r;
    if (!QFileInfo::exists(cale)) {
        r.stare = CitirePredare::Lipsa;
        return r;
    }
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) {
        r.stare = CitirePredare::Necitibil;
        r.motiv = f.errorString();
        return r;
    }
    // Read in blocks and only as far as the lines asked for: the rest of a
    // file, however large, is never read.
    QByteArray rest;
    // Bytes of rest before this position are known to hold no line feed, so a long line is not
    // searched again after each block.
    qsizetype cautatPana = 0;
    bool sfarsit = false;
    while (r.linii.size() < numarLinii) {
        qsizetype nl = rest.indexOf('\n', cautatPana);
        // The extra byte leaves room for a CR: a line of 4096 bytes plus CR must still be allowed
        // to read on for its LF.
        while (nl < 0 && !sfarsit && rest.size() <= LungimeMaximaLinie + 1) {
            cautatPana = rest.size();
            const QByteArray bloc = f.read(64 * 1024);
            if (bloc.isEmpty()) {
                // An empty block means either the end of the file or a failed read; the error
                // tells them apart, and a failure discards the lines already gathered.
                if (f.error() != QFileDevice::NoError) {
                    r.stare = CitirePredare::Necitibil;
                    r.motiv = f.errorString();
                    r.linii.clear();
                    return r;
                }
                sfarsit = true;
                break;
            }
            rest += bloc;
            nl = rest.indexOf('\n', cautatPana);
        }
        QByteArray linie;
        if (nl >= 0) {
            linie = rest.left(nl);
            rest.remove(0, nl + 1);
            if (linie.endsWith('\r'))
                linie.chop(1);
        } else if (sfarsit) {
            // The last line, with or without its end; after it only
            // missing lines.
            linie = rest;
            rest.clear();
        }
        // The search restarts because rest now begins with the next line.
        cautatPana = 0;
        // Refuses a complete line over the limit, and also one whose end was not found before
        // reading stopped.
        if (linie.size() > LungimeMaximaLinie || (nl < 0 && !sfarsit)) {
            r.stare = CitirePredare::LinieLunga;
            r.linieLunga = int(r.linii.size()) + 1;
            r.linii.clear();
            return r;
        }
        r.linii << DecodeText(linie, CodePage::Windows1250);
    }
    return r;
}
