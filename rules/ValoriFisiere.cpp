#include "rules/ValoriFisiere.h"

#include "platform/core/ComposedText.h"

#include <algorithm>

namespace {

const int LiniiAratate = 20;

QString Mesaj(const QString& antet, const QStringList& linii)
{
    QStringList aratate = linii.mid(0, LiniiAratate);
    if (linii.size() > LiniiAratate)
        aratate << QStringLiteral("... si inca %1").arg(linii.size() - LiniiAratate);
    return antet + u'\n' + aratate.join(u'\n');
}

bool SfarsitDeRand(char16_t u) { return u == u'\r' || u == u'\n' || u == 0x85 || u == 0x2028 || u == 0x2029; }
bool Control(char16_t u) { return u < 0x20 || (u >= 0x7F && u <= 0x9F); }
bool Litera(char16_t u) { return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'); }
bool Cifra(char16_t u) { return u >= u'0' && u <= u'9'; }
// Characters that show nothing yet change what a reader sees or compares:
// the direction marks and overrides, the zero-width ones, the byte order
// mark, the soft hyphen.
bool Invizibil(QChar c) { return c.category() == QChar::Other_Format; }
QString CodUnicode(char32_t u) { return QStringLiteral("U+%1").arg(QString::number(u, 16).toUpper().rightJustified(4, u'0')); }

// An optional minus, digits, and a point followed by digits.
bool Numar(const QString& v)
{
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
    const QString fara = FaraCaracter(text);
    if (!fara.isEmpty() || cp == CodePage::Utf8)
        return fara;
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return {};
    const QByteArray b = EncodeText(text, cp);
    qsizetype j = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++j) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (j < b.size() && b[j] == '?' && text[i] != u'?') {
            qsizetype inceput = i;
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

bool SeamanaCuLatin(char16_t u);

// A character a message shows: a letter of another alphabet that looks like
// a Latin one by its code point, so that the clerk looks for the right one.
QString LiteraInMesaj(const QString& text)
{
    QString r;
    for (QChar c : text)
        r += SeamanaCuLatin(c.unicode()) ? u'[' + CodUnicode(c.unicode()) + u']' : QString(c);
    return r;
}

// 13 digits as typed: a code as the files write it, as it stands (nearly
// every code).
bool TreisprezeceCifre(const QString& cnp)
{
    if (cnp.size() != 13)
        return false;
    for (QChar c : cnp)
        if (!Cifra(c.unicode()))
            return false;
    return true;
}

qsizetype Lungime(const QString& text, CodePage cp)
{
    return cp == CodePage::Utf8 ? text.toUtf8().size() : EncodeText(text, cp).size();
}

}  // namespace

QString MotivRefuz(const QString& original, const RegulaCamp& r, CodePage cp)
{
    const QString valoare = ComposedText(original);
    // Plain blanks alone are an empty field. A required value of blanks of
    // any kind is missing however it is typed; elsewhere they are checked.
    bool gol = true;
    for (QChar c : valoare)
        gol = gol && c == u' ';
    if (gol || (r.obligatoriu && Gol(valoare)))
        return r.obligatoriu ? QStringLiteral("lipseste") : QString();
    for (QChar c : valoare) {
        const char16_t u = c.unicode();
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
    for (QChar c : valoare) {
        const char16_t u = c.unicode();
        if (r.fel == FelCamp::Cont && !Litera(u) && !Cifra(u))
            return QStringLiteral("poate avea doar litere si cifre");
        if ((r.fel == FelCamp::Cifre || r.fel == FelCamp::Cnp || r.fel == FelCamp::Marca) && !Cifra(u))
            return QStringLiteral("poate avea doar cifre");
    }
    if (r.fel == FelCamp::Cnp && valoare.size() != 13)
        return QStringLiteral("\"%1\" nu are 13 cifre").arg(valoare);
    if ((r.fel == FelCamp::Numar || r.fel == FelCamp::Suma) && !Numar(valoare))
        return QStringLiteral("\"%1\" nu este un numar").arg(valoare);
    // An amount below zero: a minus before any digit but 0.
    if (r.fel == FelCamp::Suma && valoare.startsWith(u'-'))
        for (QChar c : valoare)
            if (c.unicode() >= u'1' && c.unicode() <= u'9')
                return QStringLiteral("este negativa (%1)").arg(valoare);
    const QString strain = Nescriibil(valoare, cp);
    if (!strain.isEmpty())
        return QStringLiteral("contine \"%1\", pe care fisierul nu il poate scrie").arg(LiteraInMesaj(strain));
    if (r.lungime > 0) {
        const qsizetype n = Lungime(valoare, cp);
        if (n > r.lungime)
            return QStringLiteral("are %1 caractere, campul primeste cel mult %2").arg(n).arg(r.lungime);
    }
    return {};
}

RegulaCamp RegulaSemnatar(const QString& interzise, int lungime)
{
    return {FelCamp::Nume, lungime, interzise, true, false, false, kSemnatarul};
}

namespace {

// A letter of another alphabet that a reader takes for a Latin one: the
// Cyrillic and Greek capitals and small letters drawn as A, B, E, H, I, J,
// K, M, N, O, P, S, T, X, Y, Z, a, c, e, i, j, o, p, s, x, y, and the
// full-width Latin letters.
bool SeamanaCuLatin(char16_t u)
{
    static const char16_t asemanatoare[] = {
        0x0405, 0x0406, 0x0408, 0x0410, 0x0412, 0x0415, 0x041A, 0x041C, 0x041D, 0x041E, 0x0420, 0x0421,
        0x0422, 0x0423, 0x0425, 0x0430, 0x0435, 0x043E, 0x0440, 0x0441, 0x0443, 0x0445, 0x0455, 0x0456,
        0x0458, 0x04AE, 0x04AF, 0x04C0, 0x0391, 0x0392, 0x0395, 0x0396, 0x0397, 0x0399, 0x039A, 0x039C,
        0x039D, 0x039F, 0x03A1, 0x03A4, 0x03A5, 0x03A7, 0x03BF};
    if ((u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A))
        return true;
    return std::find(std::begin(asemanatoare), std::end(asemanatoare), u) != std::end(asemanatoare);
}

}  // namespace

QString NumeInMesaj(const QString& nume)
{
    QString r;
    // Most names are printable ASCII: as they stand, but for their blanks.
    bool ascii = true;
    for (QChar c : nume)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (ascii)
        return nume.simplified();
    const QString compus = ComposedText(nume);
    r.reserve(compus.size());
    for (QChar c : compus) {
        const char16_t u = c.unicode();
        if (Control(u) || SfarsitDeRand(u) || Invizibil(c))
            r += u' ';
        else if (SeamanaCuLatin(u))
            r += u'[' + CodUnicode(u) + u']';
        else
            r += c;
    }
    return r.simplified();
}

bool Blanc(QChar c) { return c.category() == QChar::Separator_Space || Invizibil(c); }

bool Gol(const QString& valoare)
{
    for (QChar c : valoare)
        if (!Blanc(c))
            return false;
    return true;
}

QString MotivNumeLipsa(const QString& nume)
{
    // Only the missing name: what else a file refuses in a name (a tab, a
    // letter its code page lacks) is its own field's to judge.
    return Gol(nume) ? MotivRefuz(nume, kNumePersoanei) : QString();
}

QString CnpInFisier(const QString& cnp)
{
    if (TreisprezeceCifre(cnp))
        return cnp;
    const QString c = ComposedText(cnp);
    qsizetype a = 0, b = c.size();
    while (a < b && Blanc(c[a]))
        ++a;
    while (b > a && Blanc(c[b - 1]))
        --b;
    return c.mid(a, b - a);
}

QString MotivCnp(const QString& cnp)
{
    return TreisprezeceCifre(cnp) ? QString() : MotivRefuz(CnpInFisier(cnp), {FelCamp::Cnp, 0, {}, true});
}

QString FormaNume(const QString& nume)
{
    QString r;
    r.reserve(nume.size());
    bool blanc = true;  // at the start, or after a blank: no other blank
    for (QChar c : ComposedText(nume)) {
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
    if (r.endsWith(u' '))
        r.chop(1);
    return r.toUpper();
}

QString NumeScris(const QString& nume)
{
    const QString c = ComposedText(nume);
    auto spatiu = [](QChar x) { return x.category() == QChar::Separator_Space; };
    qsizetype a = 0, b = c.size();
    while (a < b && spatiu(c[a]))
        ++a;
    while (b > a && spatiu(c[b - 1]))
        --b;
    return a == 0 && b == c.size() ? c : c.mid(a, b - a);
}

QString NumeScris(const QString& nume, const QString& prenume)
{
    const QString n = NumeScris(nume), p = NumeScris(prenume);
    return n.isEmpty() ? p : p.isEmpty() ? n : n + u' ' + p;
}

QString TaiatLaLatime(const QString& text, int latime)
{
    if (text.size() <= latime)
        return text;
    qsizetype n = std::max(latime, 0);
    if (n > 0 && text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

QString NumeLaLatime(const QString& nume, int latime) { return TaiatLaLatime(NumeScris(nume), latime); }

QString NumeInFisier(const QString& nume, CodePage cp)
{
    const QString scris = NumeScris(nume);
    bool ascii = true;
    for (QChar c : scris)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii || cp == CodePage::Utf8)
        return scris;
    return DecodeText(EncodeText(scris, cp), cp);
}

QString PersoaneDupaCnp::Cheie(const QString& cnp, const QString& nume, QString& motiv)
{
    const bool simplu = TreisprezeceCifre(cnp);
    motiv = simplu ? QString() : MotivCnp(cnp);
    if (!motiv.isEmpty())
        return {};
    const QString cod = simplu ? cnp : CnpInFisier(cnp);
    // A name nobody typed says nothing of whose code it is: the field of
    // the name judges it, the code's first name is the first typed.
    if (Gol(nume))
        return cod;
    const auto primul = primii_.find(cod);
    if (primul == primii_.end()) {
        primii_.insert(cod, {nume, {}});
        return cod;
    }
    if (primul->nume == nume)
        return cod;
    if (primul->forma.isNull())
        primul->forma = FormaNume(primul->nume);
    if (primul->forma != FormaNume(nume)) {
        motiv = QStringLiteral("CNP-ul %1 este si al lui %2, cu alt nume").arg(cod, NumeInMesaj(primul->nume));
        return {};
    }
    return cod;
}

QString MarcaInFisier(const QString& marca)
{
    QString m = CnpInFisier(marca);
    qsizetype zerouri = 0;
    while (zerouri + 1 < m.size() && m[zerouri] == u'0')
        ++zerouri;
    return m.mid(zerouri);
}

QString MotivMarca(const QString& marca) { return MotivRefuz(CnpInFisier(marca), {FelCamp::Marca, 0, {}, true}); }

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

void RefuzuriFisier::Adauga(const QString& linie)
{
    if (!linii_.contains(linie))
        linii_ << linie;
}

bool RefuzuriFisier::Verifica(const QString& cine, const QString& camp, const QString& valoare,
                              const RegulaCamp& regula, CodePage cp)
{
    const QString motiv = MotivRefuz(valoare, regula, cp);
    if (motiv.isEmpty())
        return true;
    Adauga(QStringLiteral("%1 - campul %2: %3").arg(cine, camp, motiv));
    return false;
}

void RefuzuriFisier::Ridica(const QString& antet) const
{
    if (!linii_.isEmpty())
        throw ValoriRefuzate(antet, linii_);
}

// ---- a person from all his rows ----

namespace {

qint64 CheieRand(int firma, int id) { return (qint64(firma) << 32) | quint32(id); }

}  // namespace

bool PersoaneAsamblate::Inainte(const RandPersoana& a, const RandPersoana& b)
{
    if (a.deBaza != b.deBaza)
        return a.deBaza;
    if (a.firma != b.firma)
        return a.firma < b.firma;
    return a.id < b.id;
}

const PersoaneAsamblate::Persoana* PersoaneAsamblate::Gaseste(const QString& cod) const
{
    const auto p = dupaCod_.constFind(cod);
    return p == dupaCod_.cend() ? nullptr : &persoane_[size_t(*p)];
}

QString PersoaneAsamblate::Adauga(const RandPersoana& rand, QString& motiv)
{
    const QString cod = nume_.Cheie(rand.cnp, rand.nume + u' ' + rand.prenume, motiv);
    if (cod.isEmpty())
        return {};
    const int r = int(randuri_.size());
    randuri_.push_back(rand);
    urmatorulRand_.push_back(-1);
    auto gasit = dupaCod_.constFind(cod);
    if (gasit == dupaCod_.cend()) {
        gasit = dupaCod_.insert(cod, int(persoane_.size()));
        persoane_.push_back({cod, r, r, r});
    } else {
        Persoana& p = persoane_[size_t(*gasit)];
        urmatorulRand_[size_t(p.ultimulRand)] = r;
        p.ultimulRand = r;
        if (Inainte(rand, randuri_[size_t(p.identitate)]))
            p.identitate = r;
    }
    dupaRand_.insert(CheieRand(rand.firma, rand.id), *gasit);
    return cod;
}

QString PersoaneAsamblate::Cunoscut(const QString& cnp, const QString& nume, QString& motiv)
{
    return nume_.Cheie(cnp, nume, motiv);
}

QString PersoaneAsamblate::AdaugaConventie(const RandPersoana& rand, QString& motiv)
{
    const QString cod = nume_.Cheie(rand.cnp, rand.nume + u' ' + rand.prenume, motiv);
    if (cod.isEmpty())
        return cod;
    const auto c = conventii_.find(cod);
    if (c == conventii_.end())
        conventii_.insert(cod, rand);
    else if (rand.id < c->id)
        *c = rand;
    return cod;
}

const RandPersoana* PersoaneAsamblate::NumeConventie(const QString& cod) const
{
    if (const RandPersoana* p = Identitate(cod))
        return p;
    const auto c = conventii_.constFind(cod);
    return c == conventii_.cend() ? nullptr : &*c;
}

const RandPersoana* PersoaneAsamblate::Identitate(const QString& cod) const
{
    const Persoana* p = Gaseste(cod);
    return p ? &randuri_[size_t(p->identitate)] : nullptr;
}

std::vector<RandPersoana> PersoaneAsamblate::Randuri(const QString& cod) const
{
    std::vector<RandPersoana> v;
    if (const Persoana* p = Gaseste(cod))
        for (int r = p->primulRand; r >= 0; r = urmatorulRand_[size_t(r)])
            v.push_back(randuri_[size_t(r)]);
    std::stable_sort(v.begin(), v.end(), Inainte);
    return v;
}

QString PersoaneAsamblate::CodulRandului(int firma, int id) const
{
    const auto p = dupaRand_.constFind(CheieRand(firma, id));
    return p == dupaRand_.cend() ? QString() : persoane_[size_t(*p)].cod;
}

const RandPersoana* PersoaneAsamblate::IdentitateaRandului(int firma, int id) const
{
    const auto p = dupaRand_.constFind(CheieRand(firma, id));
    return p == dupaRand_.cend() ? nullptr : &randuri_[size_t(persoane_[size_t(*p)].identitate)];
}

bool PersoaneAsamblate::AdaugaCoasigurat(const RandCoasigurat& rand, QString& motiv)
{
    motiv.clear();
    const int loc = int(coasigurati_.size());
    coasigurati_.push_back(rand);
    urmatorulCoasigurat_.push_back(-1);
    const auto al = dupaRand_.constFind(CheieRand(rand.firma, rand.idpers));
    if (al == dupaRand_.cend())
        return true;
    // A code that is none joins nobody: the file names it by its field.
    const bool cod = MotivCnp(rand.cnp).isEmpty();
    if (cod && nume_.Cheie(rand.cnp, rand.nume + u' ' + rand.prenume, motiv).isEmpty())
        return false;
    Persoana& p = persoane_[size_t(*al)];
    if (p.ultimulCoasigurat >= 0)
        urmatorulCoasigurat_[size_t(p.ultimulCoasigurat)] = loc;
    else
        p.primulCoasigurat = loc;
    p.ultimulCoasigurat = loc;
    // His spelling: his first row's that names him.
    if (cod) {
        const auto primul = primulCoasigurat_.find(CnpInFisier(rand.cnp));
        if (primul == primulCoasigurat_.end())
            primulCoasigurat_.insert(CnpInFisier(rand.cnp), loc);
        else if (const RandCoasigurat& c = coasigurati_[size_t(*primul)];
                 Gol(c.nume) && Gol(c.prenume) && !(Gol(rand.nume) && Gol(rand.prenume)))
            *primul = loc;
    }
    return true;
}

int PersoaneAsamblate::RangulRandului(const Persoana& p, int firma, int id) const
{
    const RandPersoana* al = nullptr;
    for (int r = p.primulRand; r >= 0 && !al; r = urmatorulRand_[size_t(r)])
        if (randuri_[size_t(r)].firma == firma && randuri_[size_t(r)].id == id)
            al = &randuri_[size_t(r)];
    int rang = 0;
    for (int r = p.primulRand; r >= 0 && al; r = urmatorulRand_[size_t(r)])
        if (Inainte(randuri_[size_t(r)], *al))
            ++rang;
    return rang;
}

std::vector<int> PersoaneAsamblate::Coasigurati(const QString& cod) const
{
    const Persoana* p = Gaseste(cod);
    if (!p || p->primulCoasigurat < 0)
        return {};
    // Each dependant's code: the row of the person's first row that names
    // him; a dependant without a code is his own.
    QHash<QString, std::pair<int, int>> alesi;  // code -> (rank of the person's row, place)
    std::vector<std::pair<int, int>> v;
    for (int loc = p->primulCoasigurat; loc >= 0; loc = urmatorulCoasigurat_[size_t(loc)]) {
        const RandCoasigurat& c = coasigurati_[size_t(loc)];
        const int rang = RangulRandului(*p, c.firma, c.idpers);
        if (!MotivCnp(c.cnp).isEmpty()) {
            v.push_back({rang, loc});
            continue;
        }
        const QString cheie = CnpInFisier(c.cnp);
        const auto ales = alesi.find(cheie);
        if (ales == alesi.end())
            alesi.insert(cheie, {rang, loc});
        else if (rang < ales->first)
            *ales = {rang, loc};
    }
    for (const std::pair<int, int>& ales : std::as_const(alesi))
        v.push_back(ales);
    const auto loc = [this](int l) { return size_t(l) < locCoasigurat_.size() ? locCoasigurat_[size_t(l)] : l; };
    std::sort(v.begin(), v.end(), [&loc](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return loc(a.second) != loc(b.second) ? loc(a.second) < loc(b.second) : a.second < b.second;
    });
    std::vector<int> locuri;
    locuri.reserve(v.size());
    for (const auto& [rang, l] : v)
        locuri.push_back(l);
    return locuri;
}

void PersoaneAsamblate::OrdoneazaCoasigurati(const std::vector<int>& locuri)
{
    locCoasigurat_.assign(coasigurati_.size(), int(coasigurati_.size()));
    for (size_t i = 0; i < locuri.size(); ++i)
        if (size_t(locuri[i]) < locCoasigurat_.size())
            locCoasigurat_[size_t(locuri[i])] = int(i);
}

std::optional<std::pair<QString, QString>> PersoaneAsamblate::NumeleCodului(const QString& cod) const
{
    if (const RandPersoana* p = NumeConventie(cod))
        return std::pair{p->nume, p->prenume};
    const auto primul = primulCoasigurat_.constFind(cod);
    if (primul == primulCoasigurat_.cend())
        return std::nullopt;
    const RandCoasigurat& c = coasigurati_[size_t(*primul)];
    return std::pair{c.nume, c.prenume};
}

RandCoasigurat PersoaneAsamblate::CaInFisier(int loc) const
{
    RandCoasigurat r = coasigurati_[size_t(loc)];
    if (!MotivCnp(r.cnp).isEmpty())
        return r;
    r.cnp = CnpInFisier(r.cnp);
    if (const auto nume = NumeleCodului(r.cnp)) {
        r.nume = nume->first;
        r.prenume = nume->second;
    }
    return r;
}
