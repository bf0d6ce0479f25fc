#include "payments/FisiereBanca.h"

#include "platform/core/ComposedText.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/files/TextCodec.h"
#include "shell/FisiereIesire.h"

#include <QDir>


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

}  // namespace

FelFisier FelFisierBanca(int tip)
{
    switch (tip) {
    case 1: case 2: case 3: case 8: case 12: case 13: case 14: case 15: case 16: case 17: return FelFisier::Text;
    case 4: case 5: case 6: case 7: case 10: case 11: return FelFisier::Dbf;
    default: return FelFisier::Niciunul;
    }
}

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
    switch (c.tip_raportare) {
    case 1: case 8: return QStringLiteral("carduri.txt");
    case 2: return QStringLiteral("cec.txt");
    case 3: return QStringLiteral("zz.txt");
    case 12: case 14: case 15: case 16: return QStringLiteral("banca.txt");
    case 13: return QStringLiteral("almalpha.txt");
    case 17: return QStringLiteral("salarii.txt");
    case 4: return QStringLiteral("fcard.dbf");
    case 5: return QStringLiteral("tiriac.dbf");
    case 6: return QStringLiteral("transilv.dbf");
    case 7: return QStringLiteral("bankpost.dbf");
    case 10: return QStringLiteral("banca.dbf");
    case 11: {
        const QString nume = NumeFisierSigur(c.cont_banca.trimmed());
        return (nume.isEmpty() ? QStringLiteral("brd") : nume) + QStringLiteral(".dbf");
    }
    default: return QString();
    }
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

// The characters that end a field or a line of each text format: its
// separator, and the quote every format keeps out of a name.
QString Separatori(int tip)
{
    switch (tip) {
    case 1: return QStringLiteral("\t\"");
    case 2: case 8: case 15: return QStringLiteral(";\"");
    case 3: return QStringLiteral(",\"");
    case 17: return QStringLiteral("~\"");
    default: return QStringLiteral("\"");
    }
}

// A name holds at most what the dBase formats' name field takes; an account
// is an IBAN at most; a personal code has 13 digits.
const int LungimeNume = 80, LungimeCont = 34, LungimeCnp = 13, LungimeCod = 10;

struct CampBanca {
    const char* nume;
    QString RandBanca::*valoare;
    RegulaCamp regula;
};

// The person's fields each format writes, with what each takes.
std::vector<CampBanca> CampuriRand(int tip)
{
    const QString sep = FelFisierBanca(tip) == FelFisier::Text ? Separatori(tip) : QStringLiteral("\"");
    // The bank pays whom the name and the personal code say: neither may
    // be missing where the format writes it.
    const CampBanca nume{"nume", &RandBanca::nume, {FelCamp::Text, LungimeNume, sep, true}};
    const CampBanca cont{"cont", &RandBanca::cont, {FelCamp::Cont, LungimeCont, {}, true}};
    const CampBanca cnp{"cnp", &RandBanca::cnp, {FelCamp::Cnp, LungimeCnp, {}, true}};
    const CampBanca nrCont{"nr_cont", &RandBanca::nr_cont, {FelCamp::Cont, LungimeCont, {}, false}};
    switch (tip) {
    case 1: case 10: case 13: case 15: return {cont, nume};
    case 2: return {cont, cnp};
    case 3: return {cont};
    case 4: return {cont, cnp, {"marca", &RandBanca::marca, {FelCamp::Text, LungimeCod, sep, false}}};
    case 5: case 6: case 7: case 8: case 12: case 14: case 16: return {cont, nume, cnp};
    case 11: return {{"conventie", &RandBanca::conventie, {FelCamp::Cont, LungimeCont, {}, false}}, cont, nrCont, nume, cnp};
    case 17: return {nrCont, cont, nume};
    default: return {};
    }
}

struct CampBancaContext {
    QString cine;  // "banca" or "firma"
    const char* nume;
    QString ContextBanca::*valoare;
    RegulaCamp regula;
};

// The bank's and the company's own values each format writes. The BRD
// dBase file is named after the bank's account, which may be empty there
// (brd.dbf).
std::vector<CampBancaContext> CampuriBanca(int tip)
{
    const QString banca = QStringLiteral("banca"), firma = QStringLiteral("firma");
    const CampBancaContext colector{banca, "cont_banca", &ContextBanca::cont_banca, {FelCamp::Cont, LungimeCont, {}, true}};
    const CampBancaContext codois{banca, "codois", &ContextBanca::codois, {FelCamp::Cont, LungimeCod, {}, false}};
    switch (tip) {
    case 1: case 2: case 13: return {colector};
    case 4:
        return {codois,
                {firma, "c1 (contul firmei, din Operatii speciale - Date Societate)", &ContextBanca::contFirma,
                 {FelCamp::Cont, LungimeCont, {}, true}}};
    case 11: return {{banca, "cont_banca", &ContextBanca::cont_banca, {FelCamp::Cont, LungimeCont, {}, false}}};
    case 15: return {codois};
    case 14: return {colector, {firma, "cui", &ContextBanca::cui, {FelCamp::Cont, LungimeCnp, {}, false}}};
    case 17: return {colector, codois};
    default: return {};
    }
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
// format drops control characters there as well), the personal code in the
// form every file writes; anything else in them is checked. The name is
// laid out in its composed form, the form the file holds, so that a padded
// field keeps its width.
RandBanca FaraBlancuri(RandBanca r, int tip)
{
    for (QString* v : {&r.cont, &r.marca, &r.nr_cont, &r.conventie})
        *v = FaraSpatii(*v);
    r.cnp = CnpInFisier(r.cnp);
    r.nume = ComposedText(r.nume);
    if (tip == 3)
        r.cont = FaraMargini(r.cont);
    return r;
}

ContextBanca FaraBlancuri(ContextBanca c)
{
    for (QString* v : {&c.cont_banca, &c.codois, &c.cui, &c.contFirma})
        *v = FaraSpatii(*v);
    return c;
}

std::vector<RandBanca> FaraBlancuri(const std::vector<RandBanca>& randuri, int tip)
{
    std::vector<RandBanca> r;
    r.reserve(randuri.size());
    for (const RandBanca& x : randuri)
        r.push_back(FaraBlancuri(x, tip));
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
// Raiffeisen's and in Volksbank's (on 14 digits there), whole lei elsewhere.
QString SumaScrisa(const RandBanca& r, const ContextBanca& c)
{
    switch (c.tip_raportare) {
    case 3: return TextBani(SumaRandBani(r, c));
    case 10: case 15: return N(SumaRand(r, c) * 100);
    default: return N(SumaRand(r, c));
    }
}

// The most characters the amount's field takes (0: the line widens).
int LatimeSuma(int tip)
{
    switch (tip) {
    case 13: return 9;
    case 15: return 14;
    default:
        for (const TDbfFieldDef& f : StructuraDbf(tip))
            if (f.Name == QLatin1String("SUMA"))
                return f.Width;
        return 0;
    }
}

}  // namespace

void VerificaValoriBanca(const ContextBanca& context, const std::vector<RandBanca>& randuri)
{
    const ContextBanca c = FaraBlancuri(context);
    RefuzuriFisier refuzuri;
    for (const CampBancaContext& k : CampuriBanca(c.tip_raportare))
        refuzuri.Verifica(k.cine, QLatin1String(k.nume), c.*k.valoare, k.regula);
    const std::vector<CampBanca> campuri = CampuriRand(c.tip_raportare);
    for (const RandBanca& x : randuri) {
        const RandBanca r = FaraBlancuri(x, c.tip_raportare);
        for (const CampBanca& k : campuri)
            refuzuri.Verifica(CinePlateste(r), QLatin1String(k.nume), r.*k.valoare, k.regula);
        // A pay left below zero is no payment (BCR's file alone carries a
        // debit line); an amount wider than its field would be read as
        // another one.
        const QString suma = SumaScrisa(r, c);
        const int latime = LatimeSuma(c.tip_raportare);
        if (suma.startsWith(u'-') && c.tip_raportare != 4)
            refuzuri.Adauga(QStringLiteral("%1 - campul suma: este negativa (%2 lei), nu se poate plati")
                                .arg(CinePlateste(r), c.tip_raportare == 3 ? suma : N(SumaRand(r, c))));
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
    std::vector<LinieText> l;
    const int tip = c.tip_raportare;
    // Each value with the kind the format's field gives it; the amounts,
    // the counters and the dates the program makes, as numbers and texts.
    const QString sep = Separatori(tip);
    const auto regula = [&](const char* nume) {
        for (const CampBanca& k : CampuriRand(tip))
            if (qstrcmp(k.nume, nume) == 0)
                return k.regula;
        return RegulaCamp{FelCamp::Text, 0, sep, false};
    };
    const auto regulaBanca = [&](const char* nume) {
        for (const CampBancaContext& k : CampuriBanca(tip))
            if (qstrcmp(k.nume, nume) == 0)
                return k.regula;
        return RegulaCamp{FelCamp::Text, 0, sep, false};
    };
    const RegulaCamp numar{FelCamp::Numar, 0, {}, true};
    const RegulaCamp text{FelCamp::Text, 0, sep, false};
    const QLatin1Char tab('\t'), q('"'), pv(';'), v(','), t('~'), b(' ');
    int64_t total = 0;
    int nr = 0;
    if (tip == 1)
        l.push_back(std::move(LinieText(QStringLiteral("antet"))
                              << QLatin1StringView("Cont sursa\tCont destinatie\tSuma\tBeneficiar\tDetalii 1\tDetalii 2")));
    if (tip == 14) {
        LinieText h(QStringLiteral("firma"));
        h << QLatin1StringView("\"HEADER\" \"");
        h.Camp(QStringLiteral("cui"), regulaBanca("cui"), c.cui) << QLatin1StringView("\" \"");
        h.Camp(QStringLiteral("cont_banca"), regulaBanca("cont_banca"), c.cont_banca) << QLatin1StringView("\" \"");
        h.Camp(QStringLiteral("data"), text, DateToStr(c.dataAlimentarii)) << q;
        l.push_back(std::move(h));
    }
    const QString dataA = DataAlpha(c.dataAlimentarii.isValid() ? c.dataAlimentarii : QDate(c.anul, c.luna, 1));
    for (const RandBanca& r : randuri) {
        ++nr;
        const int64_t s = SumaRand(r, c);
        total += s;
        LinieText x(CinePlateste(r));
        auto cont = [&] { x.Camp(QStringLiteral("cont"), regula("cont"), r.cont); };
        auto nume = [&](Asezare a = {}) { x.Camp(QStringLiteral("nume"), regula("nume"), r.nume, a); };
        auto cnp = [&](Asezare a = {}) { x.Camp(QStringLiteral("cnp"), regula("cnp"), r.cnp, a); };
        auto suma = [&](const QString& valoare, Asezare a = {}) { x.Camp(QStringLiteral("suma"), numar, valoare, a); };
        auto plata = [&] { x.Camp(QStringLiteral("explicatie"), text, c.TextPlata); };
        switch (tip) {
        case 1:
            x.Camp(QStringLiteral("cont_banca"), regulaBanca("cont_banca"), c.cont_banca) << tab;
            cont();
            x << tab;
            suma(N(s));
            x << tab;
            nume();
            x << tab;
            plata();
            x << tab;
            x.Camp(QStringLiteral("luna"), text, c.numeLuna);
            break;
        case 2:
            x.Camp(QStringLiteral("nr"), numar, N(nr)) << pv;
            x.Camp(QStringLiteral("nr"), numar, N(nr)) << pv;
            x.Camp(QStringLiteral("cont_banca"), regulaBanca("cont_banca"), c.cont_banca) << pv;
            cont();
            x << pv;
            suma(N(s));
            x << pv;
            cnp();
            x << pv;
            plata();
            break;
        case 3:
            cont();
            x << v;
            suma(TextBani(SumaRandBani(r, c)));
            break;
        case 8:
            cont();
            x << pv;
            suma(N(s));
            x << pv;
            nume();
            x << pv;
            plata();
            x << pv;
            cnp();
            x << pv;
            break;
        case 12:
            x << q;
            nume({25});
            x << q << b << q;
            cnp({13, true});
            x << QLatin1StringView("   \"  \"");
            x.Camp(QStringLiteral("cont"), regula("cont"), r.cont, {20, true});
            x << q << b << q;
            suma(N(s));
            x << q;
            break;
        case 13:
            x.Camp(QStringLiteral("cont_banca"), regulaBanca("cont_banca"), c.cont_banca, {12});
            cont();
            suma(N(s), {9, true});
            x << QLatin1StringView(".00");
            nume({25});
            break;
        case 14:
            x << q;
            nume();
            x << QLatin1StringView("\" \"");
            cnp({13});
            x << QLatin1StringView("\" \"");
            cont();
            x << q << b;
            suma(N(s));
            break;
        case 15: {
            const QDate d = c.dataAlimentarii;
            x.Camp(QStringLiteral("nr"), numar, N(nr), {4, true, u'0'}) << pv;
            x.Camp(QStringLiteral("codois"), regulaBanca("codois"), c.codois, {3, true}) << pv;
            cont();
            x << QLatin1StringView(";RON;");
            suma(N(s * 100), {14, true, u'0'});
            x << QLatin1StringView(";C;");
            x.Camp(QStringLiteral("data"), text, Zero(d.month(), 2) + Zero(d.day(), 2) + Dreapta(N(d.year()), 4));
            x << QLatin1StringView(";salariu ");
            nume();
            x << b;
            x.Camp(QStringLiteral("luna"), text, c.numeLuna) << b;
            x.Camp(QStringLiteral("anul"), numar, N(c.anul)) << pv;
            break;
        }
        case 16:
            x << q;
            nume({30});
            x << q << b << q;
            cnp({13, true});
            x << QLatin1StringView("\"  \"");
            x.Camp(QStringLiteral("cont"), regula("cont"), r.cont, {20, true});
            x << q << b;
            suma(N(s));
            break;
        case 17:
            x.Camp(QStringLiteral("nr_cont"), regula("nr_cont"), r.nr_cont) << t;
            cont();
            x << t << t << QLatin1StringView("RON~");
            suma(N(s));
            x << QLatin1StringView(".00~");
            x.Camp(QStringLiteral("data"), text, dataA) << t;
            x.Camp(QStringLiteral("data"), text, dataA) << QLatin1StringView("~KELBO~C~");
            nume();
            break;
        default: continue;
        }
        l.push_back(std::move(x));
    }
    if (tip == 14) {
        LinieText f(QStringLiteral("firma"));
        f << QLatin1StringView("\"Nr.inregistrari\" ");
        f.Camp(QStringLiteral("nr"), numar, N(nr + 1)) << QLatin1StringView(" \"TOTAL\" ");
        f.Camp(QStringLiteral("suma"), numar, N(total), {4, true});
        l.push_back(std::move(f));
    }
    if (tip == 17) {
        LinieText f(QStringLiteral("banca"));
        f.Camp(QStringLiteral("codois"), regulaBanca("codois"), c.codois) << t;
        f.Camp(QStringLiteral("cont_banca"), regulaBanca("cont_banca"), c.cont_banca) << t << t
            << QLatin1StringView("RON~");
        f.Camp(QStringLiteral("suma"), numar, N(total)) << QLatin1StringView(".00~");
        f.Camp(QStringLiteral("data"), text, dataA) << t;
        f.Camp(QStringLiteral("data"), text, dataA) << QLatin1StringView("~KELBO~D~");
        f.Camp(QStringLiteral("cont_banca"), regulaBanca("cont_banca"), c.cont_banca);
        l.push_back(std::move(f));
    }
    return l;
}

void ScrieFisierText(const QString& folder, const ContextBanca& context, const std::vector<RandBanca>& randuri)
{
    VerificaValoriBanca(context, randuri);
    const ContextBanca c = FaraBlancuri(context);
    FisierText f;
    f.nume = NumeFisierBanca(c);
    f.linii = LiniiFisierText(c, FaraBlancuri(randuri, c.tip_raportare));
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
    const int nume = 80, cont = 34, cnp = 13, suma = 15;
    switch (tip) {
    case 4:
        return {{"CODOIS", 'C', 10, 0}, {"CONTAP", 'C', cont, 0}, {"SUMA", 'N', suma, 0}, {"DBCR", 'C', 1, 0},
                {"MARCA", 'C', 10, 0},  {"CNP", 'C', cnp, 0},     {"DATVAL", 'C', 8, 0},  {"CONTPE", 'C', cont, 0}};
    case 5:
        return {{"CONT_IBAN", 'C', cont, 0}, {"NUME", 'C', nume, 0}, {"SUMA", 'N', suma, 0},
                {"EXPLICATIE", 'C', 80, 0},  {"CNP", 'C', cnp, 0}};
    case 6: return {{"NUMEPREN", 'C', nume, 0}, {"CNP", 'C', cnp, 0}, {"CONTCARD", 'C', cont, 0}, {"SUMA", 'N', suma, 0}};
    case 7:
        return {{"CONTCARD", 'C', cont, 0}, {"SUMA", 'N', suma, 0}, {"NUME", 'C', nume, 0}, {"CNP", 'C', cnp, 0},
                {"DATALICHID", 'D', 8, 0}};
    case 10: return {{"CONT", 'C', cont, 0}, {"SUMA", 'N', 17, 0}, {"NUME", 'C', nume, 0}};
    case 11:
        return {{"ID_CONV", 'C', cont, 0}, {"CIBAN", 'C', cont, 0}, {"ID_CLIENT", 'C', cont, 0},
                {"NUME_PREN", 'C', nume, 0}, {"CNP", 'C', cnp, 0}, {"SUMA", 'N', suma, 0}};
    default: return {};
    }
}

void ScrieFisierDbf(const QString& folder, const ContextBanca& context, const std::vector<RandBanca>& toate,
                    int64_t totalBcr)
{
    VerificaValoriBanca(context, toate);
    if (context.tip_raportare == 4 && N(totalBcr).size() > LatimeSuma(4))
        throw ValoriRefuzate(QStringLiteral("Fisierul %1 nu a fost scris. Valori care nu pot intra in el:")
                                 .arg(NumeFisierBanca(context)),
                             {QStringLiteral("firma - campul suma (totalul): %1 are %2 caractere, campul primeste cel "
                                             "mult %3")
                                  .arg(N(totalBcr))
                                  .arg(N(totalBcr).size())
                                  .arg(LatimeSuma(4))});
    const ContextBanca c = FaraBlancuri(context);
    const std::vector<RandBanca> randuri = FaraBlancuri(toate, context.tip_raportare);
    const int tip = c.tip_raportare;
    QDate lichidare;
    if (tip == 7) {
        lichidare = QDate(c.anul, c.luna, c.ziuaLichidarii);
        if (!lichidare.isValid())
            throw Exception(QStringLiteral("Ziua lichidarii (%1) nu exista in luna curenta.").arg(c.ziuaLichidarii));
    }
    // The records as values by field; each field judged by the kind its
    // name gives it, the format's own fields as the checks above took them.
    // A bank pays each row: two persons of one code are two payments.
    FisierDbf f;
    f.nume = NumeFisierBanca(c);
    f.campuri = StructuraDbf(tip);
    f.persoaneDupaCnp = false;
    // BCR's first record is the company's own line, without a person: its
    // rows' codes are required by the checks above.
    if (tip == 4)
        f.reguli.insert(QStringLiteral("CNP"), {FelCamp::Cnp, 0, {}, false});
    const QString dataVal = QStringLiteral("%1%2%3").arg(N(c.dataAlimentarii.year()).rightJustified(4, QLatin1Char(' ')),
                                                        Zero(c.dataAlimentarii.month(), 2), Zero(c.dataAlimentarii.day(), 2));
    using Rand = QHash<QString, QString>;
    if (tip == 4)
        f.inregistrari.push_back(Rand{{QStringLiteral("codois"), c.codois},
                                      {QStringLiteral("contap"), c.contFirma},
                                      {QStringLiteral("suma"), N(totalBcr)},
                                      {QStringLiteral("datval"), dataVal},
                                      {QStringLiteral("dbcr"), totalBcr < 0 ? QStringLiteral("D") : QStringLiteral("C")}});
    for (const RandBanca& r : randuri) {
        const QString s = N(SumaRand(r, c));
        switch (tip) {
        case 4:
            f.inregistrari.push_back(Rand{{QStringLiteral("codois"), c.codois},
                                          {QStringLiteral("contap"), r.cont},
                                          {QStringLiteral("suma"), s},
                                          {QStringLiteral("dbcr"), SumaRand(r, c) < 0 ? QStringLiteral("D") : QStringLiteral("C")},
                                          {QStringLiteral("marca"), r.marca},
                                          {QStringLiteral("cnp"), r.cnp},
                                          {QStringLiteral("datval"), dataVal},
                                          {QStringLiteral("contpe"), QStringLiteral("000000000000")}});
            break;
        case 5:
            f.inregistrari.push_back(Rand{{QStringLiteral("cont_iban"), r.cont},
                                          {QStringLiteral("nume"), r.nume},
                                          {QStringLiteral("suma"), s},
                                          {QStringLiteral("explicatie"), c.TextPlata + QStringLiteral("  ") + c.numeLuna +
                                                                             QLatin1Char(' ') + N(c.anul)},
                                          {QStringLiteral("cnp"), r.cnp}});
            break;
        case 6:
            f.inregistrari.push_back(Rand{{QStringLiteral("numepren"), r.nume},
                                          {QStringLiteral("cnp"), r.cnp},
                                          {QStringLiteral("contcard"), r.cont},
                                          {QStringLiteral("suma"), s}});
            break;
        case 7:
            f.inregistrari.push_back(Rand{{QStringLiteral("contcard"), r.cont},
                                          {QStringLiteral("suma"), s},
                                          {QStringLiteral("nume"), r.nume},
                                          {QStringLiteral("cnp"), r.cnp},
                                          {QStringLiteral("datalichid"), lichidare.toString(Qt::ISODate)}});
            break;
        case 10:
            f.inregistrari.push_back(Rand{{QStringLiteral("cont"), r.cont},
                                          {QStringLiteral("suma"), N(SumaRand(r, c) * 100)},
                                          {QStringLiteral("nume"), r.nume}});
            break;
        case 11:
            f.inregistrari.push_back(Rand{{QStringLiteral("id_conv"), r.conventie},
                                          {QStringLiteral("ciban"), r.cont},
                                          {QStringLiteral("id_client"), r.nr_cont},
                                          {QStringLiteral("nume_pren"), r.nume},
                                          {QStringLiteral("cnp"), r.cnp},
                                          {QStringLiteral("suma"), s}});
            break;
        default: break;
        }
    }
    ScrieFisiereDbf(folder, {f}, {},
                    QStringLiteral("Fisierul %1 nu a fost scris. Valori care nu pot intra in el:").arg(f.nume));
}

}  // namespace payments
