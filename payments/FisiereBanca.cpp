#include "payments/FisiereBanca.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/files/TextCodec.h"
#include "rules/FisiereIesire.h"
#include "shell/Indicii.h"

#include <QDir>
#include <algorithm>


namespace payments {

namespace {

// Half to the even neighbour, as a numeric field read as a whole number.
int64_t IntregPar(Currency c)
{
    const int64_t raw = c.Raw();
    const int64_t s = Currency::Scale;
    int64_t q = raw / s;
    int64_t r = raw % s;
    if (r < 0) {
        r += s;
        q -= 1;
    }
    if (2 * r > s || (2 * r == s && (q % 2 != 0)))
        q += 1;
    return q;
}

QString Dreapta(const QString& text, int latime) { return text.rightJustified(latime, QLatin1Char(' ')); }
QString Zero(int64_t v, int latime) { return QString::number(v).rightJustified(latime, QLatin1Char('0')); }
QString N(int64_t v) { return QString::number(v); }

// Blanks and control characters off both ends.
QString FaraMargini(const QString& text)
{
    int a = 0, b = int(text.size());
    while (a < b && text.at(a).unicode() <= 32)
        ++a;
    while (b > a && text.at(b - 1).unicode() <= 32)
        --b;
    return text.mid(a, b - a);
}

QString DataAlpha(const QDate& d)
{
    static const char* luni[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return QStringLiteral("%1-%2-%3").arg(Zero(d.day(), 2), QLatin1String(luni[d.month() - 1]), N(d.year()));
}

QString TextBani(Currency c) { return c.ToString(2); }

// The format of a code; a code without one writes nothing.
const FormatBanca& Format(int tip)
{
    static const FormatBanca niciunul{.cod = 0, .denumire = ""};
    const FormatBanca* f = FormatBancaDupaCod(tip);
    return f ? *f : niciunul;
}

}  // namespace

FelFisier FelFisierBanca(int tip) { return Format(tip).fel; }

QString NumeFisierSigur(const QString& text)
{
    QString r;
    for (QChar ch : text) {
        const ushort u = ch.unicode();
        const bool bun = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '-' ||
                         u == '_';
        r += bun ? ch : QLatin1Char('_');
    }
    bool doarSubliniere = true;
    for (QChar ch : r)
        if (ch != QLatin1Char('_'))
            doarSubliniere = false;
    return doarSubliniere ? QString() : r;
}

QString NumeFisierBanca(const ContextBanca& c)
{
    const FormatBanca& f = Format(c.tip_raportare);
    const QString fisier = QLatin1String(f.fisier);
    const QString cont = f.numitDupaCont ? NumeFisierSigur(c.cont_banca.trimmed()) : QString();
    return cont.isEmpty() ? fisier : cont + fisier.mid(fisier.lastIndexOf(u'.'));
}

int64_t SumaRand(const RandBanca& r, const ContextBanca& c)
{
    const int64_t suma = IntregPar(r.suma);
    if (!c.cuComision)
        return suma;
    // trunc(comision × suma × 0.01 + 0.5), exactly: comision has four decimals.
    const __int128 n = __int128(c.comision.Raw()) * suma;  // × 10^-4 × 10^-2
    const __int128 plus = (2 * n + 1000000) / 2000000;
    return suma + int64_t(plus);
}

Currency SumaRandBani(const RandBanca& r, const ContextBanca& c)
{
    if (!c.cuComision)
        return r.suma;
    // c = comision × suma × 0.01 in ten-thousandths of a leu squared; then
    // half up to bani.
    const __int128 n = __int128(c.comision.Raw()) * r.suma.Raw();  // × 10^-8 × 10^-2 lei
    const __int128 bani = (2 * n + 100000000) / 200000000;          // lei × 100
    return r.suma + Currency::FromRaw(int64_t(bani * 100));
}

namespace {

// The characters that end a field or a line of a format: its separator,
// and the quote every format keeps out of a name.
QString Separatori(const FormatBanca& f)
{
    return f.separator ? QString(QLatin1Char(f.separator)) + u'"' : QStringLiteral("\"");
}

// A name holds at most what the dBase formats' name field takes; an account
// is an IBAN at most; a personal code has 13 digits.
const int LungimeNume = 80, LungimeCont = 34, LungimeCnp = 13, LungimeCod = 10;

// A value as a refusal names it (whose it is, the field) and what it takes.
struct CampBanca {
    QString cine;  // "banca" or "firma"; empty: the person's
    QString nume;
    RegulaCamp regula;
};

// What each value takes; `sep` the characters that end the format's fields.
// The bank pays whom the name and the personal code say: neither may be
// missing where the format writes it. The amounts, the counters and the
// dates the program makes are numbers and texts.
CampBanca CampDe(ValoareBanca v, const QString& sep)
{
    const QString banca = QStringLiteral("banca"), firma = QStringLiteral("firma");
    const RegulaCamp numar{FelCamp::Numar, 0, {}, true}, text{FelCamp::Text, 0, sep, false};
    using V = ValoareBanca;
    switch (v) {
    case V::Nume: return {{}, QStringLiteral("nume"), {FelCamp::Nume, LungimeNume, sep, true}};
    case V::Cnp: return {{}, QStringLiteral("cnp"), {FelCamp::Cnp, LungimeCnp, {}, true}};
    case V::Marca: return {{}, QStringLiteral("marca"), {FelCamp::Text, LungimeCod, sep, false}};
    case V::Cont: return {{}, QStringLiteral("cont"), {FelCamp::Cont, LungimeCont, {}, true}};
    case V::NrCont: return {{}, QStringLiteral("nr_cont"), {FelCamp::Cont, LungimeCont, {}, false}};
    case V::Conventie: return {{}, QStringLiteral("conventie"), {FelCamp::Cont, LungimeCont, {}, false}};
    case V::ContBanca: return {banca, QStringLiteral("cont_banca"), {FelCamp::Cont, LungimeCont, {}, true}};
    case V::Codois: return {banca, QStringLiteral("codois"), {FelCamp::Cont, LungimeCod, {}, false}};
    case V::Cui: return {firma, QStringLiteral("cui"), {FelCamp::Cont, LungimeCnp, {}, false}};
    case V::ContFirma:
        // The company's account is filled in where the login's kind may go,
        // or he is told who fills it in.
        return {firma,
                Indiciu(DrumFereastra::DateSocietate, QStringLiteral("c1 (contul firmei, din %1)"),
                        QStringLiteral("c1 (contul firmei, il completeaza %2 in %1)")),
                {FelCamp::Cont, LungimeCont, {}, true}};
    case V::Suma:
    case V::Total: return {{}, QStringLiteral("suma"), numar};
    case V::Nr:
    case V::NumarLinii: return {{}, QStringLiteral("nr"), numar};
    case V::Anul: return {{}, QStringLiteral("anul"), numar};
    case V::TextPlata:
    case V::PlataLunii: return {{}, QStringLiteral("explicatie"), text};
    case V::NumeLuna: return {{}, QStringLiteral("luna"), text};
    case V::Debit: return {{}, QStringLiteral("dbcr"), text};
    case V::DataScurta:
    case V::DataLunaZiAn:
    case V::DataAlpha:
    case V::DataValutei:
    case V::DataLichidarii: return {{}, QStringLiteral("data"), text};
    case V::Literal: break;
    }
    return {};
}

QString FaraSpatii(const QString& text)
{
    qsizetype a = 0, b = text.size();
    while (a < b && text[a] == u' ')
        ++a;
    while (b > a && text[b - 1] == u' ')
        --b;
    return text.mid(a, b - a);
}

// Accounts and codes are written without blanks at their ends (BRD's text
// format drops control characters there as well), the personal code and
// the name in the form every file writes them; anything else in them is
// checked. The name is so judged and laid out in the form the file holds,
// and a padded field keeps its width.
RandBanca FaraBlancuri(RandBanca r, const FormatBanca& f)
{
    for (QString* v : {&r.cont, &r.marca, &r.nr_cont, &r.conventie})
        *v = FaraSpatii(*v);
    r.cnp = CnpInFisier(r.cnp);
    r.nume = NumeScris(r.nume);
    if (f.contFaraMargini)
        r.cont = FaraMargini(r.cont);
    return r;
}

ContextBanca FaraBlancuri(ContextBanca c)
{
    for (QString* v : {&c.cont_banca, &c.codois, &c.cui, &c.contFirma})
        *v = FaraSpatii(*v);
    return c;
}

std::vector<RandBanca> FaraBlancuri(const std::vector<RandBanca>& randuri, const FormatBanca& f)
{
    std::vector<RandBanca> r;
    r.reserve(randuri.size());
    for (const RandBanca& x : randuri)
        r.push_back(FaraBlancuri(x, f));
    return r;
}

// The person by his name and his mark (else his code); by the mark alone
// when the name is blank.
QString CinePlateste(const RandBanca& r)
{
    const QString nume = NumeInMesaj(r.nume);
    QString id;
    if (!r.marca.trimmed().isEmpty())
        id = QStringLiteral("marca %1").arg(NumeInMesaj(r.marca.trimmed()));
    else if (!r.cnp.trimmed().isEmpty())
        id = QStringLiteral("CNP %1").arg(NumeInMesaj(r.cnp.trimmed()));
    if (nume.isEmpty())
        return id.isEmpty() ? QStringLiteral("beneficiarul fara nume") : id;
    return id.isEmpty() ? nume : QStringLiteral("%1 (%2)").arg(nume, id);
}

// The amount as its field holds it: lei and bani in BRD's text, bani in
// Raiffeisen's and in Volksbank's, whole lei elsewhere.
QString SumaScrisa(const RandBanca& r, const ContextBanca& c, const FormatBanca& f)
{
    switch (f.suma) {
    case SumaBanca::LeiSiBani: return TextBani(SumaRandBani(r, c));
    case SumaBanca::Bani: return N(SumaRand(r, c) * 100);
    case SumaBanca::Lei: break;
    }
    return N(SumaRand(r, c));
}

// The most characters the amount's field takes (0: the line widens): its
// width in a dBase layout, the width a text line pads it to (a wider one
// would shift the rest of the line).
int LatimeSuma(const FormatBanca& f)
{
    for (const CampDbfBanca& k : f.dbf)
        if (k.valoare.valoare == ValoareBanca::Suma)
            return k.latime;
    for (const BucataBanca& b : f.rand)
        if (b.valoare == ValoareBanca::Suma)
            return b.asezare.latime;
    return 0;
}

bool Foloseste(const FormatBanca& f, ValoareBanca v)
{
    for (const CampDbfBanca& k : f.dbf)
        if (k.valoare.valoare == v)
            return true;
    return false;
}

// What the values of one line or record are taken from.
struct Linie {
    const ContextBanca& c;
    const FormatBanca& f;
    const RandBanca* r = nullptr;  // the person of a row
    int nr = 0;                    // the row's number; after the rows, how many
    int liniiInainte = 0;
    int64_t suma = 0;  // the line's amount in lei
    int64_t total = 0;
};

QString Valoare(const BucataBanca& b, const Linie& l)
{
    const ContextBanca& c = l.c;
    static const RandBanca nimeni;
    const RandBanca& r = l.r ? *l.r : nimeni;
    const QDate& d = c.dataAlimentarii;
    using V = ValoareBanca;
    switch (b.valoare) {
    case V::Literal: return QLatin1String(b.text);
    case V::Nume: return r.nume;
    case V::Cnp: return r.cnp;
    case V::Marca: return r.marca;
    case V::Cont: return r.cont;
    case V::NrCont: return r.nr_cont;
    case V::Conventie: return r.conventie;
    case V::ContBanca: return c.cont_banca;
    case V::Codois: return c.codois;
    case V::Cui: return c.cui;
    case V::ContFirma: return c.contFirma;
    case V::Suma: return SumaScrisa(r, c, l.f);
    case V::Total: return N(l.total);
    case V::Nr: return N(l.nr);
    case V::NumarLinii: return N(l.liniiInainte);
    case V::TextPlata: return c.TextPlata;
    case V::NumeLuna: return c.numeLuna;
    case V::Anul: return N(c.anul);
    case V::PlataLunii: return c.TextPlata + QStringLiteral("  ") + c.numeLuna + QLatin1Char(' ') + N(c.anul);
    case V::DataScurta: return DateToStr(d);
    case V::DataLunaZiAn: return Zero(d.month(), 2) + Zero(d.day(), 2) + Dreapta(N(d.year()), 4);
    case V::DataAlpha: return DataAlpha(d.isValid() ? d : QDate(c.anul, c.luna, 1));
    case V::DataValutei: return Dreapta(N(d.year()), 4) + Zero(d.month(), 2) + Zero(d.day(), 2);
    case V::DataLichidarii: return QDate(c.anul, c.luna, c.ziuaLichidarii).toString(Qt::ISODate);
    case V::Debit: return l.suma < 0 ? QStringLiteral("D") : QStringLiteral("C");
    }
    return QString();
}

// A line of a text format: its pieces, each value a field of the text
// writer with what it takes.
LinieText LinieDin(const QString& cine, const std::vector<BucataBanca>& bucati, const Linie& l)
{
    const QString sep = Separatori(l.f);
    LinieText x(cine);
    for (const BucataBanca& b : bucati) {
        if (b.valoare == ValoareBanca::Literal) {
            x << QLatin1StringView(b.text);
            continue;
        }
        const CampBanca k = CampDe(b.valoare, sep);
        x.Camp(k.nume, k.regula, Valoare(b, l), b.asezare);
    }
    return x;
}

}  // namespace

bool OrdoneazaDupaCeScrie(int tip, std::vector<RandBanca>& randuri)
{
    const FormatBanca& f = Format(tip);
    if (f.fel == FelFisier::Niciunul ||
        std::find(f.campuri.begin(), f.campuri.end(), ValoareBanca::Nume) != f.campuri.end())
        return false;
    const ContextBanca c;
    auto scrise = [&](const RandBanca& r) {
        const RandBanca s = FaraBlancuri(r, f);
        QStringList v;
        for (ValoareBanca x : f.campuri)
            v << Valoare(x, {c, f, &s});
        return v;
    };
    std::vector<std::pair<QStringList, size_t>> chei;
    chei.reserve(randuri.size());
    for (size_t i = 0; i < randuri.size(); ++i)
        chei.push_back({scrise(randuri[i]), i});
    std::stable_sort(chei.begin(), chei.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first)
            return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end());
        return randuri[a.second].idcard < randuri[b.second].idcard;
    });
    std::vector<RandBanca> ordonate;
    ordonate.reserve(randuri.size());
    for (const auto& [cheie, i] : chei)
        ordonate.push_back(std::move(randuri[i]));
    randuri = std::move(ordonate);
    return true;
}

void VerificaValoriBanca(const ContextBanca& context, const std::vector<RandBanca>& randuri)
{
    const ContextBanca c = FaraBlancuri(context);
    const FormatBanca& f = Format(c.tip_raportare);
    const QString sep = Separatori(f);
    RefuzuriFisier refuzuri;
    for (ValoareBanca v : f.campuriBanca) {
        const CampBanca k = CampDe(v, sep);
        refuzuri.Verifica(k.cine, k.nume, Valoare(v, {c, f}), k.regula);
    }
    // BRD's dBase file is named after the bank's account, which may be
    // empty there (brd.dbf).
    if (f.numitDupaCont)
        refuzuri.Verifica(QStringLiteral("banca"), QStringLiteral("cont_banca"), c.cont_banca,
                          {FelCamp::Cont, LungimeCont, {}, false});
    for (const RandBanca& x : randuri) {
        const RandBanca r = FaraBlancuri(x, f);
        for (ValoareBanca v : f.campuri) {
            const CampBanca k = CampDe(v, sep);
            refuzuri.Verifica(CinePlateste(r), k.nume, Valoare(v, {c, f, &r}), k.regula);
        }
        // A pay left below zero is no payment (BCR's file alone carries a
        // debit line); an amount wider than its field would be read as
        // another one.
        const QString suma = SumaScrisa(r, c, f);
        const int latime = LatimeSuma(f);
        if (suma.startsWith(u'-') && !f.debit)
            refuzuri.Adauga(QStringLiteral("%1 - campul suma: este negativa (%2 lei), nu se poate plati")
                                .arg(CinePlateste(r), f.suma == SumaBanca::LeiSiBani ? suma : N(SumaRand(r, c))));
        else if (latime > 0 && suma.size() > latime)
            refuzuri.Adauga(QStringLiteral("%1 - campul suma: %2 are %3 caractere, campul primeste cel mult %4")
                                .arg(CinePlateste(r), suma)
                                .arg(suma.size())
                                .arg(latime));
    }
    // A BRD account too long to name a file does not name it here either.
    const QString nume = NumeFisierBanca(c);
    refuzuri.Ridica(QStringLiteral("Fisierul %1 nu a fost scris. Valori care nu pot intra in el:")
                        .arg(nume.size() <= LungimeCont + 4 ? nume : QStringLiteral("bancii")));
}

std::vector<LinieText> LiniiFisierText(const ContextBanca& c, const std::vector<RandBanca>& randuri)
{
    const FormatBanca& f = Format(c.tip_raportare);
    std::vector<LinieText> l;
    if (!f.antet.bucati.empty())
        l.push_back(LinieDin(QLatin1String(f.antet.cine), f.antet.bucati, {c, f}));
    int64_t total = 0;
    int nr = 0;
    for (const RandBanca& r : randuri) {
        ++nr;
        const int64_t s = SumaRand(r, c);
        total += s;
        if (!f.rand.empty())
            l.push_back(LinieDin(CinePlateste(r), f.rand, {c, f, &r, nr, int(l.size()), s, total}));
    }
    if (!f.final.bucati.empty())
        l.push_back(
            LinieDin(QLatin1String(f.final.cine), f.final.bucati, {c, f, nullptr, nr, int(l.size()), total, total}));
    return l;
}

void ScrieFisierText(const QString& folder, const ContextBanca& context, const std::vector<RandBanca>& randuri)
{
    VerificaValoriBanca(context, randuri);
    const ContextBanca c = FaraBlancuri(context);
    FisierText f;
    f.nume = NumeFisierBanca(c);
    f.linii = LiniiFisierText(c, FaraBlancuri(randuri, Format(c.tip_raportare)));
    const QDir dir(folder);
    const bool rezNou = !dir.exists(QStringLiteral("rez"));
    if (!dir.mkpath(QStringLiteral("rez")))
        throw Exception(QStringLiteral("Folderul %1 nu poate fi creat.").arg(QDir(folder).filePath(QStringLiteral("rez"))));
    // The file and its copy under rez are one set: both or neither.
    f.cai = {dir.filePath(f.nume), QDir(dir.filePath(QStringLiteral("rez"))).filePath(f.nume)};
    try {
        ScrieFisiereText({f});
    } catch (...) {
        if (rezNou)
            dir.rmdir(QStringLiteral("rez"));
        throw;
    }
}

std::vector<TDbfFieldDef> StructuraDbf(int tip)
{
    std::vector<TDbfFieldDef> s;
    for (const CampDbfBanca& k : Format(tip).dbf)
        s.push_back({QLatin1String(k.nume), k.tip, k.latime, 0});
    return s;
}

void ScrieFisierDbf(const QString& folder, const ContextBanca& context, const std::vector<RandBanca>& toate,
                    int64_t totalBcr)
{
    VerificaValoriBanca(context, toate);
    const FormatBanca& format = Format(context.tip_raportare);
    // The company's own record pays the total from its account.
    const bool cuFirma = !format.inregistrareFirma.empty();
    if (cuFirma && N(totalBcr).size() > LatimeSuma(format))
        throw ValoriRefuzate(QStringLiteral("Fisierul %1 nu a fost scris. Valori care nu pot intra in el:")
                                 .arg(NumeFisierBanca(context)),
                             {QStringLiteral("firma - campul suma (totalul): %1 are %2 caractere, campul primeste cel "
                                             "mult %3")
                                  .arg(N(totalBcr))
                                  .arg(N(totalBcr).size())
                                  .arg(LatimeSuma(format))});
    const ContextBanca c = FaraBlancuri(context);
    const std::vector<RandBanca> randuri = FaraBlancuri(toate, format);
    if (Foloseste(format, ValoareBanca::DataLichidarii) && !QDate(c.anul, c.luna, c.ziuaLichidarii).isValid())
        throw Exception(QStringLiteral("Ziua lichidarii (%1) nu exista in luna curenta.").arg(c.ziuaLichidarii));
    // The records as values by field; each field judged by the kind its
    // name gives it, the format's own fields as the checks above took them.
    // A bank pays each row: two persons of one code are two payments.
    FisierDbf f;
    f.nume = NumeFisierBanca(c);
    f.campuri = StructuraDbf(c.tip_raportare);
    f.persoaneDupaCnp = false;
    // The company's record has no person: its rows' codes are required by
    // the checks above.
    if (cuFirma)
        f.reguli.insert(QStringLiteral("CNP"), {FelCamp::Cnp, 0, {}, false});
    using Rand = QHash<QString, QString>;
    if (cuFirma) {
        Rand firma;
        for (const ValoareDbfBanca& k : format.inregistrareFirma)
            firma.insert(QString::fromLatin1(k.camp).toLower(),
                         Valoare(k.valoare, {c, format, nullptr, 0, 0, totalBcr, totalBcr}));
        f.inregistrari.push_back(firma);
    }
    for (const RandBanca& r : randuri) {
        Rand rand;
        for (const CampDbfBanca& k : format.dbf)
            rand.insert(QString::fromLatin1(k.nume).toLower(),
                        Valoare(k.valoare, {c, format, &r, 0, 0, SumaRand(r, c)}));
        f.inregistrari.push_back(rand);
    }
    ScrieFisiereDbf(folder, {f}, {},
                    QStringLiteral("Fisierul %1 nu a fost scris. Valori care nu pot intra in el:").arg(f.nume));
}

}  // namespace payments
