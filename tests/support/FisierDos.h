#pragma once
// Synthetic company folders of the two DOS payroll programs (KELBO and
// Melsin), written byte by byte from their record layouts: little-endian
// int16/int32/float32/float64 and texts at their offsets, each file of
// whole records of its program's size. Texts are given as raw bytes; Cp852
// turns the Romanian letters into the DOS code page by a table of their
// own (independent of the program's decoder).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

namespace fisierdos {

// The text in CP852: ASCII as it is, the Romanian letters by the code
// page's table (Ă C6, ă C7, Â B6, â 83, Î D7, î 8C, Ş B8, ş AD, Ţ DD, ţ EE).
inline QByteArray Cp852(const QString& s)
{
    static const std::map<char16_t, unsigned char> tabel{{u'Ă', 0xC6}, {u'ă', 0xC7}, {u'Â', 0xB6}, {u'â', 0x83},
                                                         {u'Î', 0xD7}, {u'î', 0x8C}, {u'Ş', 0xB8}, {u'ş', 0xAD},
                                                         {u'Ţ', 0xDD}, {u'ţ', 0xEE}};
    QByteArray b;
    for (QChar c : s) {
        if (c.unicode() < 0x80)
            b += char(c.unicode());
        else if (const auto it = tabel.find(c.unicode()); it != tabel.end())
            b += char(it->second);
        else
            throw std::invalid_argument("letter without a CP852 byte in the fixture");
    }
    return b;
}

// One record (or a fixed-offset file) of `marime` zero bytes, filled field
// by field.
class Inregistrare {
public:
    explicit Inregistrare(int marime) : b_(marime, '\0') {}
    Inregistrare& I16(int o, int v) { return Pune(o, int16_t(v)); }
    Inregistrare& I32(int o, int32_t v) { return Pune(o, v); }
    Inregistrare& F32(int o, float v) { return Pune(o, v); }
    Inregistrare& F64(int o, double v) { return Pune(o, v); }
    Inregistrare& B(int o, int v)
    {
        Loc(o, 1);
        b_[o] = char(uint8_t(v));
        return *this;
    }
    // The bytes at `o`, at most `latime` of them (a shorter text ends at
    // the NUL the record already holds).
    Inregistrare& T(int o, int latime, const QByteArray& text)
    {
        Loc(o, latime);
        std::memcpy(b_.data() + o, text.constData(), size_t(std::min<qsizetype>(text.size(), latime)));
        return *this;
    }
    const QByteArray& Octeti() const { return b_; }

private:
    template <class T>
    Inregistrare& Pune(int o, T v)
    {
        Loc(o, int(sizeof v));
        unsigned char x[sizeof v];
        std::memcpy(x, &v, sizeof v);  // the machine is little-endian, as DOS was
        std::memcpy(b_.data() + o, x, sizeof v);
        return *this;
    }
    void Loc(int o, int n) const
    {
        if (o < 0 || o + n > b_.size())
            throw std::out_of_range("field outside the record in the fixture");
    }
    QByteArray b_;
};

inline void Scrie(const QString& dosar, const QString& nume, const QByteArray& continut)
{
    QDir().mkpath(dosar);
    QFile f(QDir(dosar).filePath(nume));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(continut) != continut.size())
        throw std::runtime_error("cannot write the DOS fixture");
}

inline void Scrie(const QString& dosar, const QString& nume, const std::vector<Inregistrare>& r)
{
    QByteArray b;
    for (const Inregistrare& i : r)
        b += i.Octeti();
    Scrie(dosar, nume, b);
}

// ---- a company as both programs keep it ---------------------------------------

struct Sectie {
    int cod = 0;
    QByteArray nume;
    int tip = 1;  // the kind byte
};

// Fiscal figures of one month (ff1.sat).
struct LunaFiscala {
    int32_t tb = 0, venitnet = 0, deducere = 0, venitdebaza = 0, impozit = 0, altededuceri = 0;
};

struct Angajat {
    // personal.sat
    int sectie = 0;
    int32_t marca = 0, cheie = 0;
    QByteArray functie;
    bool functieBaza = true, pensionar = false;
    int casa = 0;  // position in codcase.sat (signed byte)
    float orePeZi = 8;
    int indcs = 0;
    int32_t tarifar = 0, primaneta = 0, primabruta = 0, avans = 0, salbrut = 0, sumaCml = 0;
    int orelucrate = 0, orenemotivate = 0, zileco = 0, zilecfs = 0, oresup1 = 0, oresup2 = 0;
    int32_t cassd = 0, cassv = 0;
    // civil agreement (Melsin kind-7 section)
    int ddaSomaj = 0, ddaPensie = 0, ddaSanatate = 0, ddaImpozit = 0;
    // ff1.sat
    QByteArray nume, prenume, seria, numarul, localitate, judet, strada, nr, bloc, scara, etaj, ap, codPostal;
    QByteArray angajare, plecare;  // DD.MM.YYYY
    double cnp = 0;
    int sector = 0;  // KELBO: the character; Melsin: the byte
    int handicap = 0;
    std::array<LunaFiscala, 12> luni{};
    // leave bases
    std::array<double, 12> bazacm{};
    std::array<int, 12> lunaB{}, anulB{}, zl{}, zc{};
    std::array<double, 3> bazaco{};
    std::array<int, 3> zco{};
    // Melsin card account (xpersona.sat)
    int banca = 0;
    QByteArray simbol, cont;
    // No ff1.sat record with this person's key.
    bool faraFf1 = false;
};

struct Intretinut {
    int32_t cheie = 0;
    QByteArray nume, prenume, start, localitate, judet, strada, nr, bloc, etaj, ap, codPostal;
    double cnp = 0;
    int raportat = 0;  // byte 386: 0 = reported
    int tip = 0;
    std::array<float, 12> luni{};
};

struct Casa {
    QByteArray abreviere, denumire, oras, strada, nr, judet, telefon, fax, reprezentant, executiv, juridic;
};

inline Casa CasaDos(const QByteArray& abreviere, const QByteArray& denumire, const QByteArray& oras = {})
{
    Casa c;
    c.abreviere = abreviere;
    c.denumire = denumire;
    c.oras = oras;
    return c;
}

struct Spor {
    QByteArray nume;
    bool permanent = false;
};

struct SporuriPersoana {
    int32_t cheie = 0;
    std::array<float, 20> procent{};
    std::array<int32_t, 20> suma{};
};

struct Firma {
    QByteArray nume, localitate, judet, cui, strada, nr, bloc, scara, ap, registru, telefon, etaj, email, caen;
    int etajOctet = 0, apOctet = 0;  // Melsin firma.sat
    int luna = 1, anul = 2012;
    std::vector<Casa> case_;
    std::array<QByteArray, 9> banci;  // b1 f1 c1 b2 f2 c2 b3 f3 c3
    bool cuBanci = true, cuPlata = true;
    int ziPlata = 10, lunaPlata = 0;
    std::vector<Sectie> sectii;
    std::vector<Angajat> angajati;
    std::vector<Intretinut> intretinuti;
    std::vector<Spor> sporuri;
    std::vector<SporuriPersoana> sporuriPersoane;
};

namespace detaliu {

inline std::vector<Inregistrare> Case(const Firma& f)
{
    std::vector<Inregistrare> r;
    for (const Casa& c : f.case_)
        r.push_back(Inregistrare(267)
                        .T(0, 3, c.abreviere).T(3, 30, c.denumire).T(33, 30, c.oras).T(63, 50, c.strada)
                        .T(113, 10, c.nr).T(123, 10, c.judet).T(133, 11, c.telefon).T(144, 11, c.fax)
                        .T(155, 52, c.reprezentant).T(207, 30, c.executiv).T(237, 30, c.juridic));
    return r;
}

inline void Comune(const QString& d, const Firma& f)
{
    Scrie(d, "codcase.sat", Case(f));
    if (f.cuBanci) {
        Inregistrare b(210);
        const int off[9] = {0, 17, 34, 70, 87, 104, 140, 157, 174};
        const int lat[9] = {17, 17, 36, 17, 17, 36, 17, 17, 36};
        for (int i = 0; i < 9; ++i)
            b.T(off[i], lat[i], f.banci[size_t(i)]);
        Scrie(d, "banci.sat", b.Octeti());
    }
    if (f.cuPlata)
        Scrie(d, "cnpa.sat", Inregistrare(14).I16(10, f.ziPlata).I16(12, f.lunaPlata).Octeti());
}

inline Inregistrare Intretinere(const Intretinut& c, int marime)
{
    Inregistrare r(marime);
    r.T(8, 36, c.nume).T(44, 36, c.prenume).F64(80, c.cnp).T(100, 22, c.start).T(122, 81, c.localitate)
        .T(203, 21, c.judet).T(224, 81, c.strada).T(305, 9, c.nr).T(314, 39, c.bloc).T(353, 6, c.etaj)
        .T(359, 27, c.ap).B(386, c.raportat).I32(387, c.cheie).T(393, 23, c.codPostal).B(416, c.tip);
    for (int m = 0; m < 12; ++m)
        r.F32(418 + 4 * m, c.luni[size_t(m)]);
    return r;
}

}  // namespace detaliu

// KELBO: benef.sta, codcase.sat, banci.sat, cnpa.sat, sectie.sat (33),
// personal.sat (573), ff1.sat (856), xpersona.sat (600), intretin.sat (466).
inline void ScrieKelbo(const QString& d, const Firma& f)
{
    Scrie(d, "benef.sta",
          Inregistrare(765)
              .T(0, 50, f.nume).I16(170, f.anul).I16(172, 7).I16(174, f.luna).T(402, 35, f.localitate)
              .T(437, 35, f.judet).T(588, 14, f.cui).T(603, 36, f.strada).T(639, 8, f.nr).T(647, 9, f.bloc)
              .T(656, 4, f.scara).T(660, 5, f.ap).T(665, 15, f.registru).T(680, 15, f.telefon).T(695, 4, f.etaj)
              .T(719, 40, f.email).T(761, 4, f.caen)
              .Octeti());
    detaliu::Comune(d, f);
    std::vector<Inregistrare> s, p, ff, x, in;
    for (const Sectie& c : f.sectii)
        s.push_back(Inregistrare(33).I16(0, c.cod).T(2, 30, c.nume).B(32, c.tip));
    for (const Angajat& a : f.angajati) {
        Inregistrare r(573);
        r.I16(0, a.sectie).I32(2, a.marca).T(37, 21, a.functie).I32(58, a.tarifar).I32(125, a.primaneta)
            .I32(135, a.primabruta).I16(141, a.orelucrate).I16(147, a.orenemotivate).I16(177, a.oresup1)
            .I16(179, a.oresup2).B(208, a.functieBaza).I32(209, a.avans).I16(245, a.zileco).B(305, a.casa)
            .I32(314, a.cheie).B(375, a.pensionar).B(396, a.zilecfs).F32(425, a.orePeZi).I32(549, a.cassd)
            .I32(553, a.cassv).B(565, a.indcs);
        for (int k = 0; k < 12; ++k)
            r.B(382 + k, a.zc[size_t(k)]).B(397 + k, a.zl[size_t(k)]).F64(433 + 8 * k, a.bazacm[size_t(k)]);
        for (int k = 0; k < 3; ++k)
            r.I32(533 + 4 * k, int32_t(a.bazaco[size_t(k)])).B(545 + k, a.zco[size_t(k)]);
        p.push_back(r);
        if (!a.faraFf1) {
            Inregistrare g(856);
            g.T(0, 36, a.nume).T(36, 36, a.prenume).F64(72, a.cnp).T(80, 4, a.seria).T(84, 30, a.numarul)
                .T(114, 81, a.localitate).T(195, 21, a.judet).T(216, 81, a.strada).T(297, 9, a.nr).T(306, 33, a.bloc)
                .T(339, 6, a.scara).T(345, 6, a.etaj).T(351, 4, a.ap).B(355, a.sector).T(356, 11, a.angajare)
                .T(367, 12, a.plecare).I32(379, a.cheie).T(385, 27, a.codPostal).B(832, a.handicap);
            for (int m = 1; m <= 12; ++m) {
                const LunaFiscala& l = a.luni[size_t(m - 1)];
                const int o = 384 + 28 * m;
                g.I32(o, l.tb).I32(o + 4, l.venitnet).I32(o + 8, l.deducere).I32(o + 16, l.venitdebaza)
                    .I32(o + 20, l.impozit);
            }
            ff.push_back(g);
        }
        Inregistrare xr(600);
        xr.I32(31, a.cheie);
        for (int k = 0; k < 12; ++k)
            xr.B(35 + k, a.lunaB[size_t(k)]).I16(47 + 2 * k, a.anulB[size_t(k)]);
        x.push_back(xr);
    }
    for (const Intretinut& c : f.intretinuti)
        in.push_back(detaliu::Intretinere(c, 466));
    Scrie(d, "sectie.sat", s);
    Scrie(d, "personal.sat", p);
    Scrie(d, "ff1.sat", ff);
    Scrie(d, "xpersona.sat", x);
    Scrie(d, "intretin.sat", in);
}

// Melsin: benef.sta (176), firma.sat (350), codcase.sat, banci.sat,
// cnpa.sat, sectie.sat (77), sporuri.sat (40), personal.sat (640), ff1.sat
// (907), xpersona.sat (916), intretin.sat (470), persspor.sat (337).
inline void ScrieMelsin(const QString& d, const Firma& f)
{
    Scrie(d, "benef.sta", Inregistrare(176).I16(170, f.anul).I16(172, 7).I16(174, f.luna).Octeti());
    Scrie(d, "firma.sat",
          Inregistrare(350)
              .T(0, 90, f.nume).T(90, 14, f.cui).T(104, 16, f.localitate).T(120, 16, f.judet).T(136, 16, f.strada)
              .T(152, 13, f.nr).T(165, 6, f.bloc).T(171, 6, f.scara).B(177, f.etajOctet).B(178, f.apOctet)
              .T(180, 15, f.registru).T(195, 35, f.telefon).T(230, 50, f.email).T(280, 70, f.caen)
              .Octeti());
    detaliu::Comune(d, f);
    std::vector<Inregistrare> s, sp, p, ff, x, in, ps;
    for (const Sectie& c : f.sectii)
        s.push_back(Inregistrare(77).I16(0, c.cod).T(2, 34, c.nume).B(36, c.tip));
    for (const Spor& c : f.sporuri)
        sp.push_back(Inregistrare(40).T(2, 21, c.nume).B(23, c.permanent));
    for (const Angajat& a : f.angajati) {
        Inregistrare r(640);
        r.I16(0, a.sectie).I32(2, a.marca).T(37, 21, a.functie).I32(58, a.tarifar).F32(86, a.orePeZi)
            .I32(125, a.primaneta).I16(133, a.ddaImpozit).I32(135, a.primabruta).I16(141, a.orelucrate)
            .B(146, a.ddaSanatate).B(147, a.orenemotivate).I32(153, a.salbrut).I16(177, a.oresup1)
            .I16(179, a.oresup2).I32(209, a.avans).I16(245, a.zileco).B(359, a.ddaSomaj).B(366, a.casa)
            .B(397, a.ddaPensie).B(406, a.pensionar).I32(436, a.cheie).I32(440, a.sumaCml).B(523, a.zilecfs)
            .B(549, a.functieBaza).B(600, a.indcs);
        p.push_back(r);
        if (!a.faraFf1) {
            Inregistrare g(907);
            g.T(1, 36, a.nume).T(37, 36, a.prenume).F64(73, a.cnp).T(81, 4, a.seria).T(85, 30, a.numarul)
                .T(115, 81, a.localitate).T(196, 21, a.judet).T(217, 81, a.strada).T(298, 9, a.nr).T(307, 33, a.bloc)
                .T(340, 6, a.scara).T(346, 6, a.etaj).T(352, 4, a.ap).B(356, a.sector).T(357, 11, a.angajare)
                .T(368, 12, a.plecare).I32(380, a.cheie).T(386, 27, a.codPostal).B(885, a.handicap);
            for (int m = 1; m <= 12; ++m) {
                const LunaFiscala& l = a.luni[size_t(m - 1)];
                const int o = 381 + 32 * m;
                g.I32(o, l.tb).I32(o + 4, l.venitnet).I32(o + 8, l.deducere).I32(o + 16, l.venitdebaza)
                    .I32(o + 20, l.impozit).I32(o + 24, l.altededuceri);
            }
            ff.push_back(g);
        }
        Inregistrare xr(916);
        xr.I32(37, a.cheie).T(136, 28, a.simbol).T(164, 60, a.cont).B(224, a.banca).I32(474, a.cassd)
            .I32(478, a.cassv);
        for (int k = 0; k < 12; ++k)
            xr.B(273 + k, a.zc[size_t(k)]).B(285 + k, a.zl[size_t(k)]).B(297 + k, a.lunaB[size_t(k)])
                .I16(309 + 2 * k, a.anulB[size_t(k)]).F64(354 + 8 * k, a.bazacm[size_t(k)]);
        for (int k = 0; k < 3; ++k)
            xr.F64(450 + 8 * k, a.bazaco[size_t(k)]).B(133 + k, a.zco[size_t(k)]);
        x.push_back(xr);
    }
    for (const Intretinut& c : f.intretinuti)
        in.push_back(detaliu::Intretinere(c, 470));
    for (const SporuriPersoana& c : f.sporuriPersoane) {
        Inregistrare r(337);
        r.I32(0, c.cheie);
        for (int i = 0; i < 20; ++i)
            r.F32(77 + 4 * i, c.procent[size_t(i)]).I32(157 + 4 * i, c.suma[size_t(i)]);
        ps.push_back(r);
    }
    Scrie(d, "sectie.sat", s);
    Scrie(d, "sporuri.sat", sp);
    Scrie(d, "personal.sat", p);
    Scrie(d, "ff1.sat", ff);
    Scrie(d, "xpersona.sat", x);
    Scrie(d, "intretin.sat", in);
    Scrie(d, "persspor.sat", ps);
}

// ---- the school edition's archives ------------------------------------------

// One month of a person's archive record: the base salary and the four
// gross parts.
struct LunaArhivaScoli {
    int32_t salbaza = 0;
    std::array<int32_t, 4> brut{};  // at 559, 672, 676, 707
};
// One month's block of the fiscal sheet.
struct FiscalScoli {
    int32_t venitnet = 0, deducere = 0, venitdebaza = 0, impozit = 0;
};

// personal.dat (963): the employee number at 5 (16 bits), the person key at 731.
inline Inregistrare PersonalScoli(int marca, int32_t cheie) { return Inregistrare(963).I16(5, marca).I32(731, cheie); }

// ff1.dat (1346): the person key at 148; month m's block at 128 + 78·m
// holds the net income (+0), the deduction (+4), the taxable base (+12)
// and the tax (+16).
inline Inregistrare Ff1Scoli(int32_t cheie, const std::array<FiscalScoli, 12>& luni)
{
    Inregistrare r(1346);
    r.I32(148, cheie);
    for (int m = 1; m <= 12; ++m) {
        const FiscalScoli& l = luni[size_t(m - 1)];
        const int o = 128 + 78 * m;
        r.I32(o, l.venitnet).I32(o + 4, l.deducere).I32(o + 12, l.venitdebaza).I32(o + 16, l.impozit);
    }
    return r;
}

// A month's archive, arhivaMM.dat (963): the base salary at 647, the gross
// parts, the person key at 731.
inline Inregistrare ArhivaScoli(int32_t cheie, const LunaArhivaScoli& l)
{
    return Inregistrare(963)
        .I32(559, l.brut[0]).I32(647, l.salbaza).I32(672, l.brut[1]).I32(676, l.brut[2]).I32(707, l.brut[3])
        .I32(731, cheie);
}

}  // namespace fisierdos
