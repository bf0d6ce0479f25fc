/*
 * Turns one company's monthly declaration into a comma-separated line, checks it and puts it into
 * the month's text file. VerificaValoriItm judges the values before they are joined, LinieItm
 * joins them, ValideazaLinieItm splits the finished line again and checks it against the table of
 * rules, and ScrieFisierItm swaps or appends it among the other companies' lines. ScrieFisierItm
 * does not call the validator, so a caller has to do that first. The validator keeps accepted
 * fields in the global CampuriItm, field n at index n - 1, and reads one of them back, so the
 * fields must be checked in order.
 */
#include "declarations/LinieItm.h"

#include "platform/core/Exceptions.h"
#include "platform/core/TextCodec.h"
#include "platform/files/TextCodec.h"
#include "platform/ui/Dialogs.h"
#include "rules/FisiereIesire.h"
#include "rules/SumeExacte.h"
#include "rules/ValoriFisiere.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace declarations {

QStringList CampuriItm;

namespace {

// Adds the quotes without escaping what is inside, so a text that holds a double quote must be
// stopped earlier, by VerificaValoriItm.
QString Q(const QString& t) { return u'"' + t + u'"'; }

// Ends a validation whose message has already been shown. ValideazaLinieItm catches it and returns
// false, so code that throws it must run inside that function's try block.
struct Invalid {};

// The clerk is told: a line refused without a word would look like a
// declaration that was never asked for.
void StructuraIncorecta()
{
    ShowMessage(QStringLiteral("Structura fisier incorecta"));
    throw Invalid{};
}

// Gives the value of one digit, unlike the overload with two parameters, which only tests the
// character. The checksums rely on the throw: a "-" that DoarCifreSauMinus lets through ends as an
// EConvertError and not as a wrong sum.
int Cifra(QChar c)
{
    if (c < u'0' || c > u'9')
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(c));
    return c.unicode() - u'0';
}

int Intreg(const QString& t)
{
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(t));
    return v;
}

// What a field must be: its kind, its lengths and its message.
enum class Fel { Text, Cifre, CifreNevid, Comutator };
struct Regula {
    const char* nume;
    Fel fel;
    // The upper limit of the raw field, quotes included: 52 leaves 50 characters of text. It is 0
    // for luna, anul and codJudet, whose exact length is tested in VerificaCamp and which
    // LinieLunga passes over.
    int lungime;
    const char* mesaj;
};

// Fields 1, 2, 7, 32 and 34 have rules of their own (nullptr messages here).
const Regula kReguli[47] = {
    {"luna", Fel::Text, 0, "Campul 'luna' este incorect"},
    {"anul", Fel::Text, 0, "Campul 'anul' este incorect"},
    {"cui", Fel::Cifre, 13, "Campul 'cui' este incorect"},
    {"prefix", Fel::Cifre, 2, "Campul 'prefix' este incorect"},
    {"denumire", Fel::Text, 52, "Campul 'denumire' este pea mare"},
    {"sufix", Fel::Cifre, 1, "Campul 'sufix' este incorect"},
    {"codJudet", Fel::Text, 0, "Campul 'codJudet' este incorect"},
    {"localitate", Fel::Text, 32, "Campul 'localitate' este prea mare"},
    {"sector", Fel::Cifre, 1, "Campul 'sector' este prea mare"},
    {"strada", Fel::Text, 32, "Campul 'strada' este prea mare"},
    {"nr. strada", Fel::Text, 12, "Campul 'nr. strada' este prea mare"},
    {"bloc", Fel::Text, 12, "Campul 'bloc' este prea mare"},
    {"scara", Fel::Text, 12, "Campul 'scara' este prea mare"},
    {"apartament", Fel::Text, 12, "Campul 'apartament' este prea mare"},
    {"codpostal", Fel::Text, 12, "Campul 'codpsotal' este prea mare"},
    {"telefon", Fel::Text, 12, "Campul 'telefon' este prea mare"},
    {"e-mail", Fel::Text, 52, "Campul 'e-mail' este prea mare"},
    {"banca", Fel::Text, 32, "Campul 'banca' este prea mare"},
    {"cont", Fel::Text, 26, "Campul 'cont' este prea mare"},
    {"rectificativa", Fel::Comutator, 1, "Campul 'rectificativa' este incorect"},
    {"com25", Fel::Comutator, 1, "Campul 'com25' este incorect"},
    {"nrsalariati", Fel::CifreNevid, 5, "Campul 'nrsalariati' este incorect"},
    {"fondlunsal", Fel::CifreNevid, 10, "Campul 'fondlunsal' este incorect"},
    {"comdat", Fel::CifreNevid, 10, "Campul 'comdat' este incorect"},
    {"comac", Fel::CifreNevid, 10, "Campul 'comac' este incorect"},
    {"comdec", Fel::CifreNevid, 10, "Campul 'comdec' este incorect"},
    {"comdecac", Fel::CifreNevid, 10, "Campul 'comdecac' este incorect"},
    {"nrep", Fel::Text, 22, "Campul 'nrep' este prea mare"},
    {"prep", Fel::Text, 22, "Campul 'prep' este prea mare"},
    {"frep", Fel::Text, 22, "Campul 'frep' este prea mare"},
    {"faliment", Fel::Comutator, 1, "Campul 'faliment' este incorect"},
    {"cui lic.", Fel::Cifre, 13, "Campul 'cui lic.' este incorect"},
    {"denumirelic", Fel::Text, 52, "Campul 'denumirelic' este pea mare"},
    {"codjudetlic", Fel::Text, 4, "Campul 'codjudetlic' este incorect"},
    {"loclic", Fel::Text, 32, "Campul 'loclic' este prea mare"},
    {"sectorlic", Fel::Cifre, 1, "Campul 'sectorlic' este prea mare"},
    {"strlic", Fel::Text, 32, "Campul 'strlic' este prea mare"},
    {"nr. strada lic.", Fel::Text, 12, "Campul 'nr. strada lic.' este prea mare"},
    {"bloc lic.", Fel::Text, 12, "Campul 'bloc lic.' este prea mare"},
    {"scara lic.", Fel::Text, 12, "Campul 'scara lic.' este prea mare"},
    {"ap. lic.", Fel::Text, 12, "Campul 'ap. lic.' este prea mare"},
    {"codpostal lic.", Fel::Text, 12, "Campul 'codpostal lic.' este prea mare"},
    {"email lic.", Fel::Text, 52, "Campul 'email lic.' este prea mare"},
    {"tellic", Fel::Text, 12, "Campul 'tellic' este prea mare"},
    {"lzi", Fel::Cifre, 2, "Campul 'lzi' este prea mare"},
    {"lln", Fel::Cifre, 2, "Campul 'lln' este prea mare"},
    {"lan", Fel::Cifre, 4, "Campul 'lan' este prea mare"},
};

// Drops the first and last character without looking at what they are: a quoted text of 6
// characters gives the 4 inside, and a raw text of 0 or 1 characters gives the empty text.
QString Interior(const QString& brut) { return brut.size() <= 1 ? QString() : brut.mid(1, brut.size() - 2); }

// Checks field n (1..47) and stores what it keeps; false after its message.
bool VerificaCamp(int n, const QString& brut)
{
    // Surplus fields are let through here, so that the comma count in ValideazaLinieItm refuses
    // the line, and kReguli is not read past its end.
    if (n > 47)
        return true;
    const Regula& r = kReguli[n - 1];
    const int l = int(brut.size());
    // Field 31 was stored at index 30 earlier in the same pass. If a later field were checked
    // before it, Intreg would get an empty text and throw.
    const bool faliment = n > 31 && Intreg(CampuriItm.value(30)) != 0;
    bool bun = false;
    QString pastrat = brut;
    switch (n) {
    case 1:
        // Four characters with the quotes, so "03" is kept as 03. The year works the same way with
        // six.
        bun = l == 4 && DoarCifreSauMinus(brut.mid(1, 2));
        pastrat = brut.mid(1, 2);
        break;
    case 2:
        bun = l == 6 && DoarCifreSauMinus(brut.mid(1, 4));
        pastrat = brut.mid(1, 4);
        break;
    case 7:
        bun = l == 4 && CodJudetValid(brut.mid(1, 2));
        pastrat = brut.mid(1, 2);
        break;
    case 32:
        // Outside bankruptcy any value passes. In bankruptcy the length and character tests come
        // before the checksum, which throws on anything but a digit.
        bun = !faliment || (l <= 13 && DoarCifreSauMinus(brut) && CodFiscalItmValid(brut));
        break;
    case 34:
        // Outside bankruptcy the empty pair of quotes written by LinieItm is accepted; in
        // bankruptcy the two characters after the opening quote must form a county code.
        bun = !faliment || (l <= 4 && CodJudetValid(brut.mid(1, 2)));
        pastrat = Interior(brut);
        break;
    default:
        switch (r.fel) {
        case Fel::Text:
            bun = l <= r.lungime;
            pastrat = Interior(brut);
            break;
        // An empty field passes, because DoarCifreSauMinus accepts the empty text; CifreNevid
        // differs only in asking for at least one character.
        case Fel::Cifre: bun = l <= r.lungime && DoarCifreSauMinus(brut); break;
        case Fel::CifreNevid: bun = l >= 1 && l <= r.lungime && DoarCifreSauMinus(brut); break;
        // Intreg is reached with exactly one character: 0 and 1 pass, 2 to 9 are refused with the
        // message, and "-" throws and is refused without one.
        case Fel::Comutator: bun = l == 1 && DoarCifreSauMinus(brut) && Intreg(brut) <= 1; break;
        }
    }
    if (!bun) {
        ShowMessage(QString::fromLatin1(r.mesaj));
        return false;
    }
    // Reached only by an accepted field, so after a refusal the store holds the fields before it
    // and empty texts from there on.
    CampuriItm[n - 1] = pastrat;
    return true;
}

bool Cifra(QChar c, bool minus) { return (c >= u'0' && c <= u'9') || (minus && c == u'-'); }

// A line too long for the file: the text field that makes it so is named
// with its own message; without one the structure is wrong.
void LinieLunga(const QString& linie)
{
    // Lengths are compared with the quotes counted, as in VerificaCamp, and the first text that is
    // too long gives the message. Either way the function ends in a throw, so its caller does not
    // go on to the field scan.
    const QStringList campuri = linie.split(u',');
    for (qsizetype i = 0; i < campuri.size() && i < 47; ++i)
        if (kReguli[i].fel == Fel::Text && kReguli[i].lungime > 0 && campuri[i].size() > kReguli[i].lungime) {
            ShowMessage(QString::fromLatin1(kReguli[i].mesaj));
            throw Invalid{};
        }
    StructuraIncorecta();
}

}  // namespace

qint64 ComisionItm(qint64 fond, Currency rata)
{
    const qint64 c = sume::RotunjitProcent(fond, rata);
    // CelPutin1 is not given the rate, so a rate of 0 has to return before it, or a fund would owe
    // 1 leu at 0 %. At 0.75 %, a fund of 66 gives 0.495, which rounds to 0 and is raised to 1.
    return rata == Currency() ? c : sume::CelPutin1(c, fond);
}

// The fields are placed by order alone: 30 from the data and 17 in the closing literal make 47,
// hence the 46 commas that ValideazaLinieItm demands. Adding or moving one here means changing
// kReguli and the numbered cases of VerificaCamp as well.
QString LinieItm(const DateItm& d)
{
    const QString N = QStringLiteral(",");
    QStringList c;
    c << Q(QString::number(d.luna).rightJustified(2, u'0')) << Q(QString::number(d.anul).rightJustified(4, u'0'))
      << d.cui << QString::number(d.prefix) << Q(d.denumire) << QString::number(d.sufix) << Q(d.codJudet)
      << Q(d.localitate) << QString::number(d.sector);
    for (const QString& t : {d.strada, d.nr, d.bloc, d.scara, d.apartament, d.codpostal, d.telefon, d.email, d.banca,
                             d.cont})
        c << Q(t);
    c << QString::number(d.rectificativa ? 1 : 0) << QString::number(d.com25 ? 1 : 0) << QString::number(d.nrsalariati)
      << QString::number(d.fondlunsal) << QString::number(d.comdat) << QString::number(d.comac) << QStringLiteral("0")
      << QStringLiteral("0") << Q(d.nrep) << Q(d.prep) << Q(d.frep);
    // Not in bankruptcy: the liquidator's block is empty.
    c << QStringLiteral("0,0,\" \",\"\",\" \",0,\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",0,0,0");
    return c.join(N);
}

void VerificaValoriItm(const DateItm& d)
{
    // Texts go between double quotes and fields between commas; the
    // validator keeps to the lengths.
    const RegulaCamp text{FelCamp::Text, 0, QStringLiteral(",\""), false};
    const QString firma = QStringLiteral("firma");
    RefuzuriFisier refuzuri;
    refuzuri.Verifica(firma, QStringLiteral("cui"), d.cui, {FelCamp::Cifre, 0, {}, true});
    const std::pair<const char*, const QString*> texte[] = {
        {"denumire", &d.denumire},     {"codJudet", &d.codJudet},   {"localitate", &d.localitate},
        {"strada", &d.strada},         {"nr. strada", &d.nr},       {"bloc", &d.bloc},
        {"scara", &d.scara},           {"apartament", &d.apartament}, {"codpostal", &d.codpostal},
        {"telefon", &d.telefon},       {"e-mail", &d.email},        {"banca", &d.banca},
        {"cont", &d.cont}};
    for (const auto& [nume, valoare] : texte) {
        // The inspectorate takes the company by its name: never blank.
        RegulaCamp regula = text;
        // Compares addresses, not contents, so only the company name's own entry becomes required,
        // even when another text is equal to it.
        regula.obligatoriu = valoare == &d.denumire;
        refuzuri.Verifica(firma, QLatin1String(nume), *valoare, regula);
    }
    // A named signatory's names are required, as a person's.
    const RegulaCamp nume = d.cuSemnatar ? RegulaSemnatar(text.interzise) : text;
    refuzuri.Verifica(kSemnatarul, QStringLiteral("nrep"), d.nrep, nume);
    refuzuri.Verifica(kSemnatarul, QStringLiteral("prep"), d.prep, nume);
    refuzuri.Verifica(kSemnatarul, QStringLiteral("frep"), d.frep, text);
    // Raised last, after each value has been looked at, so that one message can list all the
    // refusals collected above.
    refuzuri.Ridica(
        QStringLiteral("Valori care nu pot intra in declaratie (%1):").arg(NumeFisierItm(d.anul, d.luna)));
}

bool DoarCifreSauMinus(const QString& text)
{
    for (QChar c : text)
        if (!Cifra(c, true))
            return false;
    return true;
}

bool CodJudetValid(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // 41 and 47 pass while 42 is refused; a leading zero does no harm, as "05" is read as 5.
    return ok && v >= 0 && v <= 47 && (v < 42 || v > 46);
}

bool CodFiscalItmValid(const QString& cod)
{
    if (cod.size() <= 9) {
        // Padding lines the weights up from the right. For "19" the ninth digit is 1, the sum 2,
        // and 20 % 11 = 9 equals the last digit. The empty text becomes ten zeros and passes.
        const QString c = cod.rightJustified(10, u'0');
        static const int w[9] = {7, 5, 3, 2, 1, 7, 5, 3, 2};
        int suma = 0;
        for (int i = 0; i < 9; ++i)
            suma += Cifra(c[i]) * w[i];
        int rest = suma * 10 % 11;
        // A remainder of 10 has no single digit and counts as 0: "60" gives a sum of 12, 120 % 11
        // = 10, and its last digit 0 matches.
        if (rest == 10)
            rest = 0;
        return rest == Cifra(c[9]);
    }
    if (cod.size() == 13) {
        static const int w[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
        int suma = 0;
        for (int i = 0; i < 12; ++i)
            suma += Cifra(cod[i]) * w[i];
        const int rest = suma % 11;
        // Here a remainder of 10 is matched by a last digit of 1. For other remainders the digit
        // must be equal: a 1 followed by eleven zeros sums to 2, so the thirteenth digit must be
        // 2.
        return (rest == 10 && cod[12] == u'1') || Cifra(cod[12]) == rest;
    }
    return false;
}

bool ValideazaLinieItm(const QString& linie)
{
    CampuriItm = QStringList(47, QString());
    try {
        if (linie.size() >= 608)
            LinieLunga(linie);
        // Each comma closes a field, even one between quotes, so a comma inside a text would shift
        // all the fields after it.
        int camp = 1, virgule = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i < linie.size(); ++i) {
            if (linie[i] != u',')
                continue;
            if (i > 0) {
                const QChar a = linie[i - 1];
                // A "-" may stand after a comma, as the start of a number, but not before one. Two
                // commas in a row are allowed here, and the empty field is left to VerificaCamp.
                if (!Cifra(a, false) && a != u'"' && a != u',')
                    StructuraIncorecta();
            }
            if (i + 1 < linie.size()) {
                const QChar b = linie[i + 1];
                if (!Cifra(b, true) && b != u'"' && b != u',')
                    StructuraIncorecta();
            }
            if (!VerificaCamp(camp, linie.mid(start, i - start)))
                return false;
            ++virgule;
            ++camp;
            start = i + 1;
        }
        // Counted after the scan, so a faulty field is reported before a wrong number of fields.
        if (virgule != 46) {
            ShowMessage(QStringLiteral("Structura fisierului este incorecta"));
            return false;
        }
        // The last field has no comma behind it, so the loop has not checked it.
        return VerificaCamp(47, linie.mid(start));
    } catch (const Invalid&) {
        return false;
    } catch (const EConvertError&) {
        // A "-" where a digit is read: refused, without a message of its own.
        return false;
    }
}

QString NumeFisierItm(int anul, int luna)
{
    // Zero padding keeps the name at a fixed length: year 2007 and month 3 give IM200703.txt.
    return QStringLiteral("IM%1%2.txt").arg(anul, 4, 10, QLatin1Char('0')).arg(luna, 2, 10, QLatin1Char('0'));
}

// Compares the raw pieces, quotes included, with month and year quoted as LinieItm writes them.
// The given tax code is trimmed but the one in the file is not, so a code stored with blanks
// around it is not found.
qsizetype LoculFirmei(const QStringList& linii, int luna, int anul, const QString& cui)
{
    const QString l = Q(QString::number(luna).rightJustified(2, u'0'));
    const QString a = Q(QString::number(anul));
    const QString c = cui.trimmed();
    for (qsizetype i = 0; i < linii.size(); ++i) {
        // The first three pieces before a comma; missing ones are empty.
        const QStringList p = linii[i].split(u',');
        // A piece counts only when a comma follows it, so a line that stops right after the tax
        // code does not match.
        auto bucata = [&p](int k) { return k + 1 < p.size() ? p[k] : QString(); };
        if (bucata(0) == l && bucata(1) == a && bucata(2) == c)
            return i;
    }
    return -1;
}

QStringList InlocuiesteSauAdauga(const QStringList& linii, const QString& linie, int luna, int anul, const QString& cui)
{
    QStringList rez = linii;
    // Only the first match is replaced; later duplicates stay. ScrieFisierItm follows the same
    // rule but works on bytes.
    const qsizetype loc = LoculFirmei(linii, luna, anul, cui);
    if (loc < 0)
        rez << linie;
    else
        rez[loc] = linie;
    return rez;
}

namespace {

// A line of the month's file as it stands: its bytes, without its end.
struct LinieFisier {
    QByteArray octeti;
};

// The file's lines as their bytes stand (CR LF or LF ends a line; a last
// line without one is a line) and, apart, what ends the file after them:
// a DOS end-of-file mark, with the line end an editor may have put after
// it, which stays its end.
std::vector<LinieFisier> LiniileFisierului(QByteArray octeti, QByteArray& sfarsit)
{
    qsizetype marcaj = octeti.size();
    // Walks back over the trailing marks and line ends and keeps the earliest mark of that run.
    // For "A", CR LF, mark, CR LF the ending is the mark with its CR LF, and the single line is
    // "A". A mark in the middle of the file stays part of its line.
    for (qsizetype k = octeti.size(); k > 0 && (octeti[k - 1] == '\x1A' || octeti[k - 1] == '\r' ||
                                                 octeti[k - 1] == '\n');
         --k)
        if (octeti[k - 1] == '\x1A')
            marcaj = k - 1;
    sfarsit = octeti.mid(marcaj);
    octeti.truncate(marcaj);
    std::vector<LinieFisier> linii;
    qsizetype inceput = 0;
    while (inceput < octeti.size()) {
        qsizetype sf = octeti.indexOf('\n', inceput);
        const qsizetype urmator = sf < 0 ? octeti.size() : sf + 1;
        if (sf < 0)
            sf = octeti.size();
        // The first test keeps the index from reaching -1 when the file starts with a bare LF.
        if (sf > inceput && octeti[sf - 1] == '\r')
            --sf;
        linii.push_back({octeti.mid(inceput, sf - inceput)});
        inceput = urmator;
    }
    return linii;
}

}  // namespace

void ScrieFisierItm(const QString& folder, const QString& linie, int luna, int anul, const QString& cui)
{
    const QString cale = QDir(folder).filePath(NumeFisierItm(anul, luna));
    FisierText f;
    f.nume = NumeFisierItm(anul, luna);
    f.cai = {cale};
    std::vector<LinieFisier> linii;
    if (QFileInfo::exists(cale)) {
        QFile vechi(cale);
        // A file that exists but cannot be read must stop the save, since going on would replace
        // it with this company's line alone.
        if (!vechi.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Fisierul \"%1\" nu poate fi citit.").arg(cale));
        linii = LiniileFisierului(vechi.readAll(), f.dupaLinii);
    }
    // The other companies' lines stay as their bytes stand, in their
    // places: not the program's to judge. This company's line, checked
    // field by field above, is one text value of the company.
    QStringList texte;
    // The decoded texts serve only to find the company's line; what goes back for the others is
    // their bytes, so decoding cannot alter them.
    for (const LinieFisier& l : linii)
        texte << DecodeText(l.octeti, CodePage::Windows1250);
    const qsizetype loc = LoculFirmei(texte, luna, anul, cui);
    const qsizetype a = loc < 0 ? texte.size() : loc;
    // Runs one turn past the last line to make room for an appended one. With 3 lines and no
    // match, the new line goes in at i = 3; with a match at 1, the turn at 3 adds nothing.
    for (qsizetype i = 0; i <= qsizetype(linii.size()); ++i) {
        if (i == a) {
            LinieText l(QStringLiteral("firma"));
            l.Camp(QStringLiteral("linia"), {FelCamp::Text}, linie);
            f.linii.push_back(std::move(l));
        } else if (i < qsizetype(linii.size())) {
            f.linii.push_back(LinieText::Pastrata(linii[size_t(i)].octeti));
        }
    }
    ScrieFisiereText({f});
}

}  // namespace declarations
