/*
 * Turns raw lines of a hand-off file into printable values and joins chosen values into the
 * barcode text. ValoareLinie applies the line's rule through the three text helpers, and
 * ContinutCodBare then picks from the resulting list by line number. The functions share no state.
 */
#include "shell/predare/CodBarePredare.h"

QString TaieMarginile(const QString& text)
{
    qsizetype inceput = 0;
    qsizetype sfarsit = text.size();
    while (inceput < sfarsit && text[inceput].unicode() <= u' ')
        ++inceput;
    while (sfarsit > inceput && text[sfarsit - 1].unicode() <= u' ')
        --sfarsit;
    return text.mid(inceput, sfarsit - inceput);
}

QString MajusculeAZ(const QString& text)
{
    QString rezultat = text;
    for (QChar& c : rezultat)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return rezultat;
}

QString TextAfisabil(const QString& text)
{
    QString rezultat = text;
    for (QChar& c : rezultat)
        if (c.unicode() < u' ' || c.unicode() == 0x7F)
            c = QChar(QChar::ReplacementCharacter);
    return rezultat;
}

QString ValoareLinie(const QString& linie, RegulaLinie regula)
{
    QString valoare = regula.taiata ? TaieMarginile(linie) : linie;
    if (regula.majuscule)
        valoare = MajusculeAZ(valoare);
    // Replacement comes last: U+FFFD lies above the blank, so a control character replaced before
    // trimming would survive at the ends.
    return TextAfisabil(valoare);
}

QString ContinutCodBare(const QStringList& valori, const QVector<CampCodBare>& campuri)
{
    QStringList parti;
    for (const CampCodBare& camp : campuri) {
        const QString valoare = valori.value(camp.linie - 1);
        switch (camp.fel) {
        case CampCodBare::Text: parti << u'#' + valoare + u'#'; break;
        case CampCodBare::Numar: parti << valoare; break;
        case CampCodBare::TextFix: parti << u'#' + camp.text + u'#'; break;
        // The empty part keeps its comma: AB as text, nothing, then 12 gives "#AB#,,12".
        case CampCodBare::Nimic: parti << QString(); break;
        }
    }
    return u'"' + parti.join(u',') + u'"';
}

// Whole division: 23 characters give 4.
int ContorCodBare(const QString& continut) { return int(continut.size() / 5); }
