/*
 * Judges single values before they are written into a file another program reads. MotivRefuz is
 * the core: it runs a value through its tests in a fixed order and gives the first reason found,
 * or an empty text. RefuzuriFisier gathers those reasons over a whole file and Ridica throws them
 * together, so the checks come first, then Ridica, then the writing. The two Cheie methods turn a
 * personal code or a marca into the key its rows are joined by, remembering in primii_ the first
 * row met with each key. That memory is not cleared here, so it lasts as long as its object.
 */
#include "shell/ValoriFisiere.h"

#include "platform/core/ComposedText.h"

namespace {

const int LiniiAratate = 20;

// Cuts only the text of the message: 23 lines give the first 20 and "... si inca 3".
// ValoriRefuzate keeps the full list in Linii.
QString Mesaj(const QString& antet, const QStringList& linii)
{
    QStringList aratate = linii.mid(0, LiniiAratate);
    if (linii.size() > LiniiAratate)
        aratate << QStringLiteral("... si inca %1").arg(linii.size() - LiniiAratate);
    return antet + u'\n' + aratate.join(u'\n');
}

// U+2028 and U+2029 lie outside the range of Control, so a caller that blanks out or refuses both
// kinds has to ask both functions.
bool SfarsitDeRand(char16_t u) { return u == u'\r' || u == u'\n' || u == 0x85 || u == 0x2028 || u == 0x2029; }
bool Control(char16_t u) { return u < 0x20 || (u >= 0x7F && u <= 0x9F); }
bool Litera(char16_t u) { return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'); }
bool Cifra(char16_t u) { return u >= u'0' && u <= u'9'; }
// Characters that show nothing yet change what a reader sees or compares:
// the direction marks and overrides, the zero-width ones, the byte order
// mark, the soft hyphen.
bool Invizibil(QChar c) { return c.category() == QChar::Other_Format; }
// Padded to at least four hex digits: the soft hyphen, 0xAD, becomes U+00AD.
QString CodUnicode(char32_t u) { return QStringLiteral("U+%1").arg(QString::number(u, 16).toUpper().rightJustified(4, u'0')); }

// An optional minus, digits, and a point followed by digits.
bool Numar(const QString& v)
{
    // "-12.5" and "7" pass; "-", ".5", "5.", "+5" and "1,5" do not, as a digit is needed before
    // the point and after it.
    qsizetype i = v.startsWith(u'-') ? 1 : 0;
    const qsizetype inceput = i;
    while (i < v.size() && Cifra(v[i].unicode()))
        ++i;
    if (i == inceput)
        return false;
    if (i == v.size())
        return true;
    if (v[i] != u'.' || i + 1 == v.size())
        return false;
    for (++i; i < v.size(); ++i)
        if (!Cifra(v[i].unicode()))
            return false;
    return true;
}

// A half of a surrogate pair alone, or one of the two code points that are
// no character (U+FFFE, U+FFFF): no encoding writes them, and XML forbids
// them.
QString FaraCaracter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A whole pair is one valid character, so both halves are stepped over; any surrogate that
        // reaches the next test stands alone.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            return CodUnicode(c.unicode());
    }
    return {};
}

// The first character the code page cannot hold (empty when none): the
// encoder writes "?" for it, one byte for each character. A combining mark
// is shown on the letter it belongs to, as the clerk typed them.
QString Nescriibil(const QString& text, CodePage cp)
{
    // Must come before the encoding: UTF-8 has room for every real character, so for it this is
    // the only test.
    const QString fara = FaraCaracter(text);
    if (!fara.isEmpty() || cp == CodePage::Utf8)
        return fara;
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return {};
    const QByteArray b = EncodeText(text, cp);
    // j counts encoded bytes while i counts UTF-16 units. They part at a surrogate pair, which
    // takes two units but one byte, hence the extra step of i at the end of the loop.
    qsizetype j = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++j) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // A question mark the clerk typed also encodes as "?", so only one that stands for some
        // other character counts as a loss.
        if (j < b.size() && b[j] == '?' && text[i] != u'?') {
            qsizetype inceput = i;
            // Walks back over the marks to their base letter, then forward over the marks that
            // follow, so the message shows a readable letter and not a lone accent.
            if (text[i].isMark())
                while (inceput > 0 && text[inceput].isMark())
                    --inceput;
            qsizetype sfarsit = i + n;
            while (sfarsit < text.size() && text[sfarsit].isMark())
                ++sfarsit;
            return text.mid(inceput, sfarsit - inceput);
        }
        i += n - 1;
    }
    return {};
}

// Measured in bytes as they will stand in the file: "é" counts as 1 in Windows-1250 but 2 in
// UTF-8.
qsizetype Lungime(const QString& text, CodePage cp)
{
    return cp == CodePage::Utf8 ? text.toUtf8().size() : EncodeText(text, cp).size();
}

}  // namespace

// The order of the tests decides which reason the clerk sees, since the first one found is
// returned. The general faults come before those of the field's kind, and the length comes last.
QString MotivRefuz(const QString& original, const RegulaCamp& r, CodePage cp)
{
    const QString valoare = ComposedText(original);
    // Plain blanks alone are an empty field. A required value of blanks of
    // any kind is missing however it is typed; elsewhere they are checked.
    bool gol = true;
    // An empty text leaves gol true as well, so it takes the same path as plain blanks.
    for (QChar c : valoare)
        gol = gol && c == u' ';
    if (gol || (r.obligatoriu && Gol(valoare)))
        return r.obligatoriu ? QStringLiteral("lipseste") : QString();
    for (QChar c : valoare) {
        const char16_t u = c.unicode();
        // Comes before Control, which would also match CR and LF and give the vaguer reason.
        if (SfarsitDeRand(u))
            return QStringLiteral("contine un sfarsit de rand");
        if (u == u'\t')
            return QStringLiteral("contine un tab");
        if (u == 0)
            return QStringLiteral("contine caracterul NUL");
        if (Control(u))
            return QStringLiteral("contine un caracter de control");
        if (Invizibil(c))
            return QStringLiteral("contine un caracter invizibil (%1)").arg(CodUnicode(u));
        if (r.interzise.contains(c))
            return u == u'"' ? QStringLiteral("contine ghilimele")
                             : QStringLiteral("contine \"%1\", separatorul fisierului").arg(c);
    }
    // A second pass, so that a tab inside a digits field is reported as a tab and not as "poate
    // avea doar cifre".
    for (QChar c : valoare) {
        const char16_t u = c.unicode();
        if (r.fel == FelCamp::Cont && !Litera(u) && !Cifra(u))
            return QStringLiteral("poate avea doar litere si cifre");
        if ((r.fel == FelCamp::Cifre || r.fel == FelCamp::Cnp || r.fel == FelCamp::Marca) && !Cifra(u))
            return QStringLiteral("poate avea doar cifre");
    }
    // Only digits are left by now, so the size is the number of digits.
    if (r.fel == FelCamp::Cnp && valoare.size() != 13)
        return QStringLiteral("\"%1\" nu are 13 cifre").arg(valoare);
    // Settles the form for the sign test below, where "-0.00" passes as zero and "-0.05" is
    // refused as negative.
    if ((r.fel == FelCamp::Numar || r.fel == FelCamp::Suma) && !Numar(valoare))
        return QStringLiteral("\"%1\" nu este un numar").arg(valoare);
    // An amount below zero: a minus before any digit but 0.
    if (r.fel == FelCamp::Suma && valoare.startsWith(u'-'))
        for (QChar c : valoare)
            if (c.unicode() >= u'1' && c.unicode() <= u'9')
                return QStringLiteral("este negativa (%1)").arg(valoare);
    const QString strain = Nescriibil(valoare, cp);
    if (!strain.isEmpty())
        return QStringLiteral("contine \"%1\", pe care fisierul nu il poate scrie").arg(strain);
    if (r.lungime > 0) {
        const qsizetype n = Lungime(valoare, cp);
        if (n > r.lungime)
            return QStringLiteral("are %1 caractere, campul primeste cel mult %2").arg(n).arg(r.lungime);
    }
    return {};
}

// "POP", a line break and "ION" come out as "POP ION", so a name cannot break the one line its
// message has.
QString NumeInMesaj(const QString& nume)
{
    QString r = ComposedText(nume);
    for (QChar& c : r)
        if (Control(c.unicode()) || SfarsitDeRand(c.unicode()) || Invizibil(c))
            c = u' ';
    return r.simplified();
}

// A tab or a line end is not a blank here. Gol is therefore false for a lone tab, and MotivRefuz
// can name it.
bool Blanc(QChar c) { return c.category() == QChar::Separator_Space || Invizibil(c); }

bool Gol(const QString& valoare)
{
    for (QChar c : valoare)
        if (!Blanc(c))
            return false;
    return true;
}

// Blanks inside the code stay and later fail the digits test. A code of blanks alone gives an
// empty text, as b stops at a.
QString CnpInFisier(const QString& cnp)
{
    const QString c = ComposedText(cnp);
    qsizetype a = 0, b = c.size();
    while (a < b && Blanc(c[a]))
        ++a;
    while (b > a && Blanc(c[b - 1]))
        --b;
    return c.mid(a, b - a);
}

QString MotivCnp(const QString& cnp) { return MotivRefuz(CnpInFisier(cnp), {FelCamp::Cnp, 0, {}, true}); }

// A form for comparing names, not for showing them: "Popa", two blanks and "Ştefan" give "POPA
// ȘTEFAN", whichever of the two Ş characters was typed.
QString FormaNume(const QString& nume)
{
    QString r;
    r.reserve(nume.size());
    bool blanc = true;  // at the start, or after a blank: no other blank
    for (QChar c : ComposedText(nume)) {
        // Invizibil has to be asked before Blanc, which includes it; otherwise a zero-width
        // character inside a name would split it in two.
        const char16_t u = c.unicode();
        // What shows nothing is not there for the reader.
        if (Invizibil(c))
            continue;
        if (Blanc(c) || Control(u) || SfarsitDeRand(u)) {
            if (!blanc)
                r += u' ';
            blanc = true;
            continue;
        }
        switch (u) {
        case 0x015E: c = QChar(0x0218); break;  // Ş -> Ș
        case 0x015F: c = QChar(0x0219); break;  // ş -> ș
        case 0x0162: c = QChar(0x021A); break;  // Ţ -> Ț
        case 0x0163: c = QChar(0x021B); break;  // ţ -> ț
        default: break;
        }
        r += c;
        blanc = false;
    }
    // Runs of blanks were already made one, so at most one is left at the end.
    if (r.endsWith(u' '))
        r.chop(1);
    return r.toUpper();
}

// The key is empty exactly when motiv is not. After "POP ION", a row "pop ion" with the same code
// gets the same key, while "POP ANA" is refused and the first name stays the one compared with.
QString PersoaneDupaCnp::Cheie(const QString& cnp, const QString& nume, QString& motiv)
{
    motiv = MotivCnp(cnp);
    if (!motiv.isEmpty())
        return {};
    const QString cod = CnpInFisier(cnp);
    const QString forma = FormaNume(nume);
    const auto primul = primii_.constFind(cod);
    if (primul == primii_.cend()) {
        primii_.insert(cod, {forma, NumeInMesaj(nume)});
        return cod;
    }
    if (primul->forma != forma) {
        motiv = QStringLiteral("CNP-ul %1 este si al lui %2, cu alt nume").arg(cod, primul->aratat);
        return {};
    }
    return cod;
}

QString MarcaInFisier(const QString& marca)
{
    QString m = CnpInFisier(marca);
    qsizetype zerouri = 0;
    // Stops before the last character, so "007" becomes "7" and "000" becomes "0", not an empty
    // text.
    while (zerouri + 1 < m.size() && m[zerouri] == u'0')
        ++zerouri;
    return m.mid(zerouri);
}

QString MotivMarca(const QString& marca) { return MotivRefuz(CnpInFisier(marca), {FelCamp::Marca, 0, {}, true}); }

// Two spellings that end in one file form are refused: after "7", a row typed "007" would also be
// written as 7. The same spelling again is accepted whoever the row names, since cine serves only
// the message.
QString PersoaneDupaMarca::Cheie(const QString& marca, const QString& cine, QString& motiv)
{
    motiv = MotivMarca(marca);
    if (!motiv.isEmpty())
        return {};
    const QString forma = MarcaInFisier(marca);
    const auto primul = primii_.constFind(forma);
    if (primul == primii_.cend()) {
        primii_.insert(forma, {marca, NumeInMesaj(cine)});
        return forma;
    }
    // Compared exactly as typed, so " 7" and "7" count as different.
    if (primul->tastat != marca) {
        // Each as typed, its blanks kept: they are what tells them apart.
        auto tastat = [](QString m) {
            for (QChar& c : m)
                if (Control(c.unicode()) || SfarsitDeRand(c.unicode()) || Invizibil(c))
                    c = u' ';
            return m;
        };
        motiv = QStringLiteral("marca \"%1\" se scrie %2, ca marca \"%3\" a lui %4")
                    .arg(tastat(marca), forma, tastat(primul->tastat), primul->cine);
        return {};
    }
    return forma;
}

ValoriRefuzate::ValoriRefuzate(const QString& antet, const QStringList& linii)
    : Exception(Mesaj(antet, linii)), Linii(linii)
{
}

// Notes the refusal and returns instead of throwing, so a caller can go on and report every bad
// value at once.
bool RefuzuriFisier::Verifica(const QString& cine, const QString& camp, const QString& valoare,
                              const RegulaCamp& regula, CodePage cp)
{
    const QString motiv = MotivRefuz(valoare, regula, cp);
    if (motiv.isEmpty())
        return true;
    Adauga(QStringLiteral("%1 - campul %2: %3").arg(cine, camp, motiv));
    return false;
}

// Does nothing when no refusal was noted. The lines stay in the object, so a second call throws
// again.
void RefuzuriFisier::Ridica(const QString& antet) const
{
    if (!linii_.isEmpty())
        throw ValoriRefuzate(antet, linii_);
}
