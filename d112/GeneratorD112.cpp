#include "d112/GeneratorD112.h"

#include "d112/ObligatiiD100.h"
#include "platform/core/Exceptions.h"
#include "platform/db/SqlText.h"
#include "platform/db/ZConnection.h"
#include "rules/ValoriFisiere.h"
#include "shell/Declaratii.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <unordered_map>

namespace d112 {

namespace {

// "yyyy-mm-dd" as the server writes dates; no date otherwise.
QDate DataDinText(QByteArrayView b)
{
    if (b.size() < 10 || b[4] != '-' || b[7] != '-')
        return {};
    return QDate(int(b.first(4).toInt()), int(b.sliced(5, 2).toInt()), int(b.sliced(8, 2).toInt()));
}

// A result read by column name; a column the result lacks reads as empty.
class Rezultat {
public:
    explicit Rezultat(TPgResult r) : r_(std::move(r))
    {
        for (int j = 0; j < PQnfields(r_.get()); ++j)
            coloane_.insert(QByteArray(PQfname(r_.get(), j)), j);
    }
    int Randuri() const { return PQntuples(r_.get()); }
    bool Null(int i, const char* c) const
    {
        const int j = col(c);
        return j < 0 || PQgetisnull(r_.get(), i, j);
    }
    QByteArray Bytes(int i, const char* c) const { return Valoare(i, c).toByteArray(); }
    QString Text(int i, const char* c) const
    {
        const QByteArrayView v = Valoare(i, c);
        return QString::fromUtf8(v.data(), v.size());
    }
    // Numbers, truth values and dates are read in place, without a copy
    // of the text: a large company's statement has many of them.
    long long Int(int i, const char* c) const
    {
        const QByteArrayView v = Valoare(i, c);
        return IntregDinText(QByteArray::fromRawData(v.data(), v.size()));
    }
    double Dbl(int i, const char* c) const { return Valoare(i, c).toDouble(); }
    bool Bool(int i, const char* c) const { return Valoare(i, c) == "t"; }
    QDate Date(int i, const char* c) const { return DataDinText(Valoare(i, c)); }

    // The value of column j (-1: a column the result lacks), empty when null.
    QByteArrayView ValoareLa(int i, int j) const
    {
        if (j < 0 || PQgetisnull(r_.get(), i, j))
            return {};
        return QByteArrayView(PQgetvalue(r_.get(), i, j), PQgetlength(r_.get(), i, j));
    }
    long long IntLa(int i, int j) const
    {
        const QByteArrayView v = ValoareLa(i, j);
        return IntregDinText(QByteArray::fromRawData(v.data(), v.size()));
    }
    // The columns of a table of fields (each with its `coloana`), found
    // once for this result.
    template <class Campuri>
    const int* Coloane(const Campuri& campuri) const
    {
        std::vector<int>& j = coloaneTabel_[static_cast<const void*>(&campuri)];
        if (j.empty())
            for (const auto& c : campuri)
                j.push_back(col(c.coloana));
        return j.data();
    }

private:
    // The value in the result, empty when null or when the column is not there.
    QByteArrayView Valoare(int i, const char* c) const { return ValoareLa(i, col(c)); }
    // Columns are named by literals: each literal's column is looked up by
    // its name once.
    int col(const char* c) const
    {
        const auto gasit = dupaLiteral_.find(c);
        if (gasit != dupaLiteral_.end())
            return gasit->second;
        const int j = coloane_.value(QByteArray::fromRawData(c, int(qstrlen(c))), -1);
        dupaLiteral_.emplace(c, j);
        return j;
    }
    TPgResult r_;
    QHash<QByteArray, int> coloane_;
    mutable std::unordered_map<const char*, int> dupaLiteral_;
    mutable std::unordered_map<const void*, std::vector<int>> coloaneTabel_;
};

QByteArray Num(long long v) { return QByteArray::number(v); }

QString Prefix(const QString& schema) { return QuoteIdent(schema) + u'.'; }

// What the run needs of one company of its list, read once.
struct DateFirma {
    QString prefix;
    struct Sectie {
        int tip = 0;
        int punct = 0;
    };
    QHash<int, Sectie> sectii;
    QHash<QString, QList<int>> persoaneDupaCnp;  // persons of the active sections, by the code's file form
    struct Coasigurat {
        int idpers = 0;
        int tip = 0;
        bool raporteaza = false;
        QString cnp, nume, prenume;
    };
    std::vector<Coasigurat> coasigurati;  // by person, name
    QHash<int, QString> case_;
    struct Rectificare {
        QString cnp, nume, prenume;
    };
    QHash<int, Rectificare> rectificari;
    QHash<int, QList<Certificat>> certificate;
    std::unique_ptr<Rezultat> stat;
};

void IncarcaFirma(TZConnection& db, DateFirma& f, const Luna& l)
{
    const QString p = f.prefix;
    {
        Rezultat r(db.Execute(QStringLiteral("select id, tip, id_punctlucru from %1sectii").arg(p)));
        for (int i = 0; i < r.Randuri(); ++i)
            f.sectii.insert(int(r.Int(i, "id")), {int(r.Int(i, "tip")), int(r.Int(i, "id_punctlucru"))});
    }
    {
        Rezultat r(db.Execute(QStringLiteral("select id, cnp from %1personal where idsectie not in "
                                             "(select id from %1sectii where tip = 0)")
                                  .arg(p)));
        for (int i = 0; i < r.Randuri(); ++i)
            if (!r.Null(i, "cnp"))
                f.persoaneDupaCnp[CnpInFisier(r.Text(i, "cnp"))].append(int(r.Int(i, "id")));
    }
    {
        Rezultat r(db.Execute(QStringLiteral("select idpers, tip, cnp, nume, prenume, seraporteazalacass "
                                             "from %1coasigurati order by idpers, id")
                                  .arg(p)));
        for (int i = 0; i < r.Randuri(); ++i)
            f.coasigurati.push_back({int(r.Int(i, "idpers")), int(r.Int(i, "tip")), r.Bool(i, "seraporteazalacass"),
                                     r.Text(i, "cnp"), r.Text(i, "nume"), r.Text(i, "prenume")});
    }
    {
        Rezultat r(db.Execute(QStringLiteral("select id, abreviere from %1casesanatate").arg(p)));
        for (int i = 0; i < r.Randuri(); ++i)
            f.case_.insert(int(r.Int(i, "id")), r.Text(i, "abreviere"));
    }
    {
        Rezultat r(db.Execute(
            QStringLiteral("select idpers, cnpvechi, numevechi, prenumevechi from %1rectificari order by id desc")
                .arg(p)));
        // Read last to first, so the first row of a person stays.
        for (int i = 0; i < r.Randuri(); ++i)
            f.rectificari.insert(int(r.Int(i, "idpers")),
                                 {r.Text(i, "cnpvechi"), r.Text(i, "numevechi"), r.Text(i, "prenumevechi")});
    }
    {
        // A certificate carried from another month is declared in its own.
        Rezultat r(db.ExecuteParams(QStringLiteral("select * from %1concediimedicale where luna = $1 and anul = $2 "
                                                   "and dinaltaluna is not true order by id")
                                        .arg(p),
                                    {Num(l.luna), Num(l.anul)}));
        for (int i = 0; i < r.Randuri(); ++i) {
            Certificat c;
            c.cod = r.Text(i, "cod");
            c.serie = r.Text(i, "serie");
            c.numar = r.Text(i, "numar");
            c.seriei = r.Text(i, "seriei");
            c.numari = r.Text(i, "numari");
            c.cnp_copil = r.Text(i, "cnp_copil");
            c.loc_pres = r.Text(i, "loc_pres");
            c.codurgent = r.Text(i, "codurgent");
            c.codcontag = r.Text(i, "codcontag");
            c.nr_aviz = r.Text(i, "nr_aviz");
            c.data_acord = r.Date(i, "data_acord");
            c.dela = r.Date(i, "dela");
            c.panala = r.Date(i, "panala");
            c.zilecmu = r.Int(i, "zilecmu");
            c.zilecma = r.Int(i, "zilecma");
            c.nrzile = r.Int(i, "nrzile");
            c.sumacmu = r.Int(i, "sumacmu");
            c.sumacma = r.Int(i, "sumacma");
            c.baza_calc = r.Int(i, "baza_calc");
            c.zi_bz_calc = r.Int(i, "zi_bz_calc");
            c.medie = r.Null(i, "medie") ? QByteArray("0") : r.Bytes(i, "medie");
            f.certificate[int(r.Int(i, "idpers"))].append(c);
        }
    }
    // Rows paying unemployment first, then those paying the leave fund, so a
    // person's first row is the one that pays; within them, by name
    // (OrdineaRandurilor puts a row under his person's name).
    f.stat = std::make_unique<Rezultat>(db.ExecuteParams(
        QStringLiteral("select * from %1calcul_stat(0, $1, $2, 0, 0, 0) "
                       "order by platestesomaj desc, plateste_cci desc, nume, prenume, idpers")
            .arg(p),
        {Num(l.luna), Num(l.anul)}));
}

// A field of RandPlata and the statement's column it is read from.
template <class T>
struct Camp {
    const char* coloana;
    T RandPlata::*membru;
};

RandPlata CitesteRand(const Rezultat& r, int i)
{
    // Each table's columns are found once per result: the statement has
    // thousands of rows of some sixty values read here.
    static const Camp<int> intregi[] = {
        {"idpers", &RandPlata::idpers}, {"idsectie", &RandPlata::idsectie},
        {"idcasaasigurari", &RandPlata::idcasaasigurari}, {"tip_asigurat", &RandPlata::tip_asigurat},
        {"grupamunca", &RandPlata::grupamunca}, {"tasca", &RandPlata::tasca}, {"indcs", &RandPlata::indcs}
    };
    static const Camp<long long> sume[] = {
        {"zile_st", &RandPlata::zile_st}, {"scutireog6", &RandPlata::scutireog6}, {"salbrut", &RandPlata::salbrut},
        {"ajutorunitate", &RandPlata::ajutorunitate}, {"stimulente", &RandPlata::stimulente},
        {"prima8", &RandPlata::prima8}, {"participarelaprofit", &RandPlata::participarelaprofit},
        {"tichete_cadou", &RandPlata::tichete_cadou}, {"tichete_cadou_salariati", &RandPlata::tichete_cadou_salariati},
        {"suma_cma", &RandPlata::suma_cma}, {"suma_cmr", &RandPlata::suma_cmr}, {"suma_cml", &RandPlata::suma_cml},
        {"suma_cmu", &RandPlata::suma_cmu}, {"suma_cmru", &RandPlata::suma_cmru},
        {"plusbazacas", &RandPlata::plusbazacas}, {"baza_cas", &RandPlata::baza_cas},
        {"baza_somaj", &RandPlata::baza_somaj}, {"baza_sanatate", &RandPlata::baza_sanatate},
        {"norma_somaj", &RandPlata::norma_somaj}, {"cas", &RandPlata::cas}, {"cass", &RandPlata::cass},
        {"somaj", &RandPlata::somaj}, {"impozit", &RandPlata::impozit},
        {"diferentediurna", &RandPlata::diferentediurna}, {"ajutordeces", &RandPlata::ajutordeces},
        {"bonus", &RandPlata::bonus}, {"orenorma", &RandPlata::orenorma}, {"orenormale", &RandPlata::orenormale},
        {"orelucrate", &RandPlata::orelucrate}, {"orestopproductie", &RandPlata::orestopproductie},
        {"ore_invoire_retribuite", &RandPlata::ore_invoire_retribuite}, {"zileco", &RandPlata::zileco},
        {"zilecmu", &RandPlata::zilecmu}, {"zilecmriscu", &RandPlata::zilecmriscu}, {"zilenel", &RandPlata::zilenel},
        {"zilecfs", &RandPlata::zilecfs}, {"zile_crestere_copil", &RandPlata::zile_crestere_copil},
        {"zilecmbfunass", &RandPlata::zilecmbfunass}, {"zilecmfambp", &RandPlata::zilecmfambp},
        {"zlp", &RandPlata::zlp}
    };
    static const Camp<bool> adevaruri[] = {
        {"platestesomaj", &RandPlata::platestesomaj}, {"platestecas", &RandPlata::platestecas},
        {"platestecass", &RandPlata::platestecass}, {"plateste_cci", &RandPlata::plateste_cci},
        {"plateste_fambp", &RandPlata::plateste_fambp}, {"plateste_garantare", &RandPlata::plateste_garantare},
        {"pensionar", &RandPlata::pensionar}, {"efunctionarpublic", &RandPlata::efunctionarpublic},
        {"profesorconsultant", &RandPlata::profesorconsultant}
    };
    static const Camp<QString> texte[] = {
        {"cnp", &RandPlata::cnp}, {"nume", &RandPlata::nume}, {"prenume", &RandPlata::prenume}
    };
    static const Camp<QDate> date[] = {
        {"dataangajarii", &RandPlata::dataangajarii}, {"dataplecarii", &RandPlata::dataplecarii}
    };
    static const Camp<double> reale[] = {
        {"orepezi", &RandPlata::orepezi}, {"orenemotivate", &RandPlata::orenemotivate}
    };
    RandPlata x;
    const auto citeste = [&r, i, &x](const auto& campuri, auto valoare) {
        const int* j = r.Coloane(campuri);
        for (size_t k = 0; k < std::size(campuri); ++k)
            x.*campuri[k].membru = valoare(j[k]);
    };
    citeste(intregi, [&](int j) { return int(r.IntLa(i, j)); });
    citeste(sume, [&](int j) { return r.IntLa(i, j); });
    citeste(adevaruri, [&](int j) { return r.ValoareLa(i, j) == "t"; });
    citeste(texte, [&](int j) {
        const QByteArrayView v = r.ValoareLa(i, j);
        return QString::fromUtf8(v.data(), v.size());
    });
    citeste(date, [&](int j) { return DataDinText(r.ValoareLa(i, j)); });
    citeste(reale, [&](int j) { return r.ValoareLa(i, j).toDouble(); });
    return x;
}

Parametri CitesteParametri(TZConnection& db, const QString& p, const Luna& l)
{
    Parametri par;
    Rezultat r(db.ExecuteParams(
        QStringLiteral("select * from %1parametri where luna = $1 and anul = $2 order by id limit 1").arg(p),
        {Num(l.luna), Num(l.anul)}));
    if (r.Randuri() == 0)
        return par;
    par.zilelucratoare = int(r.Int(0, "zilelucratoare"));
    par.somajAngajator = MiimiDinText(r.Bytes(0, "procentsomajangajator"));
    par.cassAngajator = MiimiDinText(r.Bytes(0, "procentcassangajator"));
    par.cassAngajat = MiimiDinText(r.Bytes(0, "procentcassangajat"));
    par.fambp = MiimiDinText(r.Bytes(0, "procentfambp"));
    par.fambpText = r.Null(0, "procentfambp") ? QByteArray("0") : r.Bytes(0, "procentfambp");
    par.cci = MiimiDinText(r.Bytes(0, "procentcci"));
    par.garantare = MiimiDinText(r.Bytes(0, "procentgarantare"));
    par.casAngajator = MiimiDinText(r.Bytes(0, "procentcasangajator"));
    par.casGrupa2 = MiimiDinText(r.Bytes(0, "procentcasgrupa2"));
    par.casGrupa1 = MiimiDinText(r.Bytes(0, "procentcasgrupa1"));
    par.salmediu = r.Int(0, "salmediu");
    par.salminim = r.Int(0, "salminim");
    par.participare = r.Bool(0, "participare");
    par.sanatateProfit = r.Bool(0, "sanatate_profit");
    par.casLaCadou = r.Bool(0, "cas_la_cadou");
    par.indemnizatiiFaraFambp = l.dinIulie2011() && r.Bool(0, "indemnizatiifarafambp");
    par.contributiiLaDiurna = r.Bool(0, "contributii_la_diurna");
    par.tipsalarizare = int(r.Int(0, "tipsalarizare"));
    par.caen = r.Text(0, "caen");
    return par;
}

QString Adresa(const Rezultat& f)
{
    QString a = f.Text(0, "localitate");
    const std::pair<const char*, const char*> parti[] = {{"strada", ", Str. "}, {"nr", ", nr. "},
                                                         {"bloc", ", bl. "},    {"scara", ", sc. "},
                                                         {"etaj", ", et. "},    {"apartament", ", ap. "}};
    for (const auto& [coloana, text] : parti) {
        const QString v = f.Text(0, coloana);
        if (!v.isEmpty())
            a += QString::fromLatin1(text) + v.trimmed();
    }
    if (f.Int(0, "sector") < 1) {
        if (!f.Text(0, "judet").isEmpty())
            a += QStringLiteral(", Judet: ") + f.Text(0, "judet");
    } else {
        a += QStringLiteral(", sector ") + f.Text(0, "sector").trimmed() + QStringLiteral(" BUCURESTI");
    }
    return a.trimmed();
}

void SetOptional(ElementD112& e, const QString& nume, const QString& valoare)
{
    if (!valoare.trimmed().isEmpty())
        e.setAttribute(nume, valoare.trimmed());
}

// A certificate as the clerk finds it: by its series and number, or, when
// they are empty, by its code and first day.
QString NumeCertificat(const Certificat& cm)
{
    const QString id = (cm.serie.trimmed() + u' ' + cm.numar.trimmed()).trimmed();
    if (!id.isEmpty())
        return QStringLiteral("certificatul %1").arg(id);
    return cm.dela.isValid()
               ? QStringLiteral("certificatul fara serie si numar (cod %1, din %2)").arg(cm.cod.trimmed(), Data(cm.dela))
               : QStringLiteral("certificatul fara serie si numar (cod %1)").arg(cm.cod.trimmed());
}

QString NumePersoana(const RandPlata& r)
{
    return QStringLiteral("%1 %2 (CNP %3)").arg(r.nume.trimmed(), r.prenume.trimmed(), r.cnp.trimmed());
}

}  // namespace

QStringList ListaFirme(TZConnection& db, const QString& schema)
{
    if (!IsValidSchemaName(schema))
        throw Exception(QStringLiteral("Schema \"%1\" nu este a unei firme.").arg(schema));
    QStringList firme{schema};
    Rezultat r(db.Execute(QStringLiteral("select id, denumire, denumire1 from %1directoare order by id limit 5")
                              .arg(Prefix(schema))));
    for (int i = 0; i < r.Randuri(); ++i) {
        const QString nume = r.Text(i, "denumire1").trimmed();
        const QString rand = QStringLiteral("%1 \"%2\"").arg(r.Int(i, "id")).arg(r.Text(i, "denumire").trimmed());
        if (nume.isEmpty())
            throw Exception(QStringLiteral("Firma cumulata %1 din directoare nu are schema (denumire1 este goala). "
                                           "Completati-o sau stergeti randul.")
                                .arg(rand));
        if (!IsValidSchemaName(nume))
            throw Exception(QStringLiteral("Firma cumulata %1 din directoare are schema \"%2\", care nu este a unei "
                                           "firme.")
                                .arg(rand, nume));
        firme << nume;
    }
    return firme;
}

namespace {

// The personal codes and the fiscal codes among the attributes; every other
// value is a text, the insured person's names of the kind of a name.
FelCamp FelAtribut(const QString& nume)
{
    if (nume == u"cnpAsig" || nume == u"cnpAnt" || nume == u"cnp")
        return FelCamp::Cnp;
    if (nume == u"D_8")
        return FelCamp::Cifre;
    if (nume == u"cif" || nume == u"F2_cif")
        return FelCamp::Cont;
    if (nume == u"numeAsig" || nume == u"prenAsig")
        return FelCamp::Nume;
    return FelCamp::Text;
}

// The values the reader needs: who the insured person, his dependant and the
// employer are.
bool Obligatoriu(const QString& element, const QString& nume)
{
    if (nume == u"cnp" || nume == u"nume" || nume == u"prenume")
        return element == u"coAsigurati";
    return nume == u"cnpAsig" || nume == u"numeAsig" || nume == u"prenAsig" || nume == u"den" || nume == u"cif";
}

RegulaCamp RegulaAtribut(const QString& element, const QString& nume)
{
    // The root names the signatory when one is named.
    if (nume == u"nume_declar" || nume == u"prenume_declar")
        return RegulaSemnatar();
    RegulaCamp r;
    r.fel = FelAtribut(nume);
    r.obligatoriu = Obligatoriu(element, nume);
    if (element == u"coAsigurati" && (nume == u"nume" || nume == u"prenume"))
        r.fel = FelCamp::Nume;
    // The insured person is his code and his names.
    r.persoana = element == u"asigurat" && (nume == u"cnpAsig" || nume == u"numeAsig" || nume == u"prenAsig");
    return r;
}

QString CineAsigurat(const QString& nume, const QString& prenume, const QString& cnp)
{
    const QString cine = NumeInMesaj(nume + u' ' + prenume);
    const QString cod = NumeInMesaj(cnp);
    if (cod.isEmpty())
        return cine;
    return cine.isEmpty() ? QStringLiteral("CNP %1").arg(cod) : QStringLiteral("%1 (CNP %2)").arg(cine, cod);
}

// Whose a value is: the insured person it belongs to (and his dependant),
// the employer, or the declaration itself; `cale` from the root down.
QString CineInDeclaratie(const std::vector<ElementCitit>& cale)
{
    QString coasigurat;
    for (auto e = cale.rbegin(); e != cale.rend(); ++e) {
        auto a = [&](const char* n) { return e->atribute.value(QLatin1String(n)); };
        if (e->nume == u"coAsigurati") {
            const QString n = NumeInMesaj(a("nume") + u' ' + a("prenume"));
            coasigurat = n.isEmpty() ? QStringLiteral("coasiguratul fara nume") : QStringLiteral("coasiguratul ") + n;
        }
        if (e->nume == u"asigurat") {
            const QString cine = CineAsigurat(a("numeAsig"), a("prenAsig"), a("cnpAsig"));
            return coasigurat.isEmpty() ? cine : cine + QStringLiteral(", ") + coasigurat;
        }
        if (e->nume == u"angajator")
            return QStringLiteral("angajatorul");
    }
    return QStringLiteral("declaratia");
}

QString CampInDeclaratie(const std::vector<ElementCitit>& cale, const QString& nume)
{
    const QString& e = cale.back().nume;
    return e == u"asigurat" || e == u"angajator" || cale.size() == 1 ? nume : QStringLiteral("%1 (%2)").arg(nume, e);
}

const QString kD112Nescrisa = QStringLiteral("Declaratia 112 nu a fost scrisa. Valori care nu pot intra in ea:");

// The element and those above it up to the root, with the attributes that
// say whose they are.
std::vector<ElementCitit> Cale(ElementD112 e)
{
    std::vector<ElementCitit> v;
    for (; !e.isNull(); e = e.parentElement()) {
        ElementCitit x;
        x.nume = e.tagName();
        for (const char* n : {"numeAsig", "prenAsig", "cnpAsig", "nume", "prenume"})
            if (e.hasAttribute(QLatin1String(n)))
                x.atribute.insert(QLatin1String(n), e.attribute(QLatin1String(n)));
        v.insert(v.begin(), std::move(x));
    }
    return v;
}

}  // namespace

SchemaXml SchemaD112()
{
    SchemaXml s;
    s.antet = kD112Nescrisa;
    s.regula = [](const std::vector<ElementCitit>& cale, const QString& atribut) {
        return RegulaAtribut(cale.back().nume, atribut);
    };
    s.cine = CineInDeclaratie;
    s.camp = CampInDeclaratie;
    return s;
}

namespace {

// Whether a value fits without a closer look: printable ASCII fits a text
// or a name (a required one has more than blanks), 13 digits a personal
// code; nearly every value of the declaration, digits above all.
bool SimpluPotrivit(QByteArrayView valoare, const RegulaCamp& regula)
{
    if (regula.fel == FelCamp::Cnp) {
        bool cifre = valoare.size() == 13;
        for (char c : valoare)
            cifre = cifre && c >= '0' && c <= '9';
        return cifre;
    }
    if (regula.fel != FelCamp::Text && regula.fel != FelCamp::Nume)
        return false;
    bool simplu = true, plin = false;
    for (char c : valoare) {
        simplu = simplu && c >= 0x20 && c < 0x7F;
        plin = plin || c != ' ';
    }
    return simplu && (plin || !regula.obligatoriu);
}

// The rule of each attribute by the numbers of its element's name and its
// own, found once for the document.
class ReguliD112 {
public:
    explicit ReguliD112(const DocumentD112& doc) : doc_(doc) {}
    const RegulaCamp& Regula(int element, int nume)
    {
        const quint32 cheie = (quint32(element) << 16) | quint32(nume);
        const auto gasit = reguli_.find(cheie);
        if (gasit != reguli_.end())
            return gasit->second;
        const QString& n = doc_.NumeDupaNumar(nume);
        // The element's name counts only for whose names and codes they are.
        const bool alCuiva = n == u"cnp" || n == u"nume" || n == u"prenume" || n == u"cnpAsig" || n == u"numeAsig" ||
                             n == u"prenAsig";
        return reguli_.emplace(cheie, RegulaAtribut(alCuiva ? doc_.NumeDupaNumar(element) : QString(), n)).first->second;
    }

private:
    const DocumentD112& doc_;
    std::unordered_map<quint32, RegulaCamp> reguli_;
};

}  // namespace

QStringList RefuzuriD112(const DocumentD112& doc, const ElementD112& de, bool persoane)
{
    RefuzuriFisier refuzuri;
    ReguliD112 reguli(doc);
    PersoaneInFisier asigurati(true);
    ElementD112 element;
    // The insured person's code and names, told apart from the others'
    // once his element's attributes are read.
    auto termina = [&] {
        if (!persoane || element.isNull())
            return;
        const auto refuzate = asigurati.Termina(QString());
        if (refuzate.empty())
            return;
        const std::vector<ElementCitit> cale = Cale(element);
        for (const auto& [camp, motiv] : refuzate)
            refuzuri.Adauga(
                QStringLiteral("%1 - campul %2: %3").arg(CineInDeclaratie(cale), CampInDeclaratie(cale, camp), motiv));
    };
    doc.JudecaAtribute(de, [&](const DocumentD112::AtributVazut& a) {
        if (!(a.element == element)) {
            termina();
            element = a.element;
            asigurati.Incepe();
        }
        const RegulaCamp& regula = reguli.Regula(a.numeElement, a.nume);
        if (persoane && regula.persoana)
            asigurati.Camp(doc.NumeDupaNumar(a.nume), regula, QString::fromUtf8(a.valoare.data(), a.valoare.size()));
        if (SimpluPotrivit(a.valoare, regula))
            return true;
        const QString text = QString::fromUtf8(a.valoare.data(), a.valoare.size());
        // Whose value and which field only for one refused.
        if (MotivRefuz(text, regula, CodePage::Utf8).isEmpty())
            return true;
        const std::vector<ElementCitit> cale = Cale(a.element);
        refuzuri.Verifica(regula.cine.isEmpty() ? CineInDeclaratie(cale) : regula.cine,
                          CampInDeclaratie(cale, doc.NumeDupaNumar(a.nume)), text, regula, CodePage::Utf8);
        return false;
    });
    termina();
    return refuzuri.Linii();
}

void VerificaValoriD112(DocumentD112& doc, const ElementD112& de)
{
    const QStringList refuzate = RefuzuriD112(doc, de, false);
    if (!refuzate.isEmpty())
        throw ValoriRefuzate(kD112Nescrisa, refuzate);
}

namespace {

// The persons of a run, each assembled once from all his rows in every
// company of the run: his identity and his dependants.
struct PersoaneRulare {
    PersoaneAsamblate asamblate;
    QHash<qint64, int> casa;  // the health house of each card, by company and card
    std::vector<const DateFirma::Coasigurat*> coasigurati;  // by their place in `asamblate`
};

qint64 CheieCard(int firma, int id) { return (qint64(firma) << 32) | quint32(id); }

// The payroll rows are one insured person each per personal code: a code
// that is missing or not one would join persons, or name none, and two
// persons typed with one code would be one. A dependant is a person too,
// held to the same rule. Refused before anything is grouped, every person
// by name.
PersoaneRulare AsambleazaPersoanele(const std::vector<DateFirma>& date, const Rezultat& conventii)
{
    PersoaneRulare p;
    RefuzuriFisier refuzuri;
    auto refuza = [&refuzuri](const QString& cine, const QString& camp, const QString& motiv) {
        refuzuri.Adauga(QStringLiteral("%1 - campul %2: %3").arg(cine, camp, motiv));
    };
    for (int k = 0; k < int(date.size()); ++k) {
        const Rezultat& s = *date[size_t(k)].stat;
        for (int i = 0; i < s.Randuri(); ++i) {
            RandPersoana r{s.Text(i, "cnp"), s.Text(i, "nume"), s.Text(i, "prenume"), s.Bool(i, "arefunctiedebaza"),
                           k, int(s.Int(i, "idpers"))};
            QString motiv;
            if (p.asamblate.Adauga(r, motiv).isEmpty())
                refuza(CineAsigurat(r.nume, r.prenume, CnpInFisier(r.cnp)), QStringLiteral("cnpAsig"), motiv);
            p.casa.insert(CheieCard(k, r.id), int(s.Int(i, "idcasaasigurari")));
        }
    }
    // An agreement is an insured person of its own, told apart from the
    // payroll's persons and the other agreements by the same rule: under
    // an employee's code or another agreement's, the same name.
    for (int i = 0; i < conventii.Randuri(); ++i) {
        const QString nume = conventii.Text(i, "nume"), prenume = conventii.Text(i, "prenume");
        const QString cod = conventii.Text(i, "cnp");
        QString motiv;
        if (p.asamblate.AdaugaConventie({cod, nume, prenume, false, 0, int(conventii.Int(i, "idpers"))}, motiv).isEmpty())
            refuza(CineAsigurat(nume, prenume, CnpInFisier(cod)), QStringLiteral("cnpAsig"), motiv);
    }
    for (int k = 0; k < int(date.size()); ++k)
        for (const DateFirma::Coasigurat& co : date[size_t(k)].coasigurati) {
            p.coasigurati.push_back(&co);
            QString motiv;
            if (p.asamblate.AdaugaCoasigurat({k, co.idpers, co.cnp, co.nume, co.prenume}, motiv))
                continue;
            const RandPersoana* al = p.asamblate.Identitate(p.asamblate.CodulRandului(k, co.idpers));
            const QString n = NumeInMesaj(co.nume + u' ' + co.prenume);
            refuza(CineAsigurat(al->nume, al->prenume, CnpInFisier(al->cnp)) +
                       (n.isEmpty() ? QStringLiteral(", coasiguratul fara nume") : QStringLiteral(", coasiguratul ") + n),
                   QStringLiteral("cnp (coAsigurati)"), motiv);
        }
    refuzuri.Ridica(kD112Nescrisa);
    return p;
}

// The person's identity in the declaration: the row of his that gives it
// (PersoaneAsamblate), his house and his former identity as that row's
// company holds them.
Identitate IdentitateaPersoanei(const PersoaneRulare& p, const std::vector<DateFirma>& date, const QString& cod,
                                bool rectificativa, QStringList& avertismente)
{
    const RandPersoana& al = *p.asamblate.Identitate(cod);
    const DateFirma& f = date[size_t(al.firma)];
    Identitate id;
    id.nume = al.nume;
    id.prenume = al.prenume;
    // His former identity: that of the first row of his that has one.
    for (const RandPersoana& r : rectificativa ? p.asamblate.Randuri(cod) : std::vector<RandPersoana>{}) {
        const auto& rectificari = date[size_t(r.firma)].rectificari;
        const auto rec = rectificari.constFind(r.id);
        if (rec != rectificari.constEnd()) {
            id.cnpAnt = rec->cnp;
            id.numeAnt = rec->nume;
            id.prenAnt = rec->prenume;
            break;
        }
    }
    const int idCasa = p.casa.value(CheieCard(al.firma, al.id));
    const auto casa = f.case_.constFind(idCasa);
    id.areCasa = casa != f.case_.constEnd();
    if (id.areCasa)
        id.casaSn = *casa;
    else
        avertismente << QStringLiteral("%1 %2 (CNP %3): casa de sanatate %4 nu exista; casaSn nu a fost scris.")
                            .arg(al.nume.trimmed(), al.prenume.trimmed(), cod)
                            .arg(idCasa);
    return id;
}

// The person's dependants reported for health, no more than the first
// three of his looked at: each once, as the file spells him.
void ScrieCoasigurati(ElementD112& asigurat, const PersoaneRulare& p, const QString& cod)
{
    int locuri = 0;
    for (int loc : p.asamblate.Coasigurati(cod)) {
        if (++locuri > 3)
            break;
        const DateFirma::Coasigurat& co = *p.coasigurati[size_t(loc)];
        if (!co.raporteaza || co.tip == 2)
            continue;
        const RandCoasigurat scris = p.asamblate.CaInFisier(loc);
        ElementD112 e = asigurat.adaugaCopil(QStringLiteral("coAsigurati"));
        e.setAttribute(QStringLiteral("tip"), co.tip == 1 ? QStringLiteral("S") : QStringLiteral("P"));
        e.setAttribute(QStringLiteral("cnp"), scris.cnp);
        e.setAttribute(QStringLiteral("nume"), NumeScris(scris.nume));
        e.setAttribute(QStringLiteral("prenume"), NumeScris(scris.prenume));
    }
}

// The declaration's template, read into the document the run fills.
void CitesteSablonul(DocumentD112& doc, const QString& cale)
{
    QFile sablon(cale);
    if (!sablon.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Sablonul declaratiei %1 nu poate fi citit: %2").arg(cale,
                                                                                            sablon.errorString()));
    QString mesaj;
    int linia = 0, coloana = 0;
    if (!doc.CitesteSablon(sablon.readAll(), &mesaj, &linia, &coloana))
        throw Exception(QStringLiteral("Sablonul declaratiei %1 nu este un document XML: %2 (linia %3, coloana %4)")
                            .arg(cale, mesaj)
                            .arg(linia)
                            .arg(coloana));
}

// What the run reads of every company of its list before anything is
// declared, so a row that cannot be declared stops it before it writes.
struct PersoaneleLunii {
    std::vector<DateFirma> date;
    std::unique_ptr<Rezultat> conventii;
    PersoaneRulare persoane;
    int total = 0;  // the payroll rows and the agreements, for the progress
};

PersoaneleLunii CitestePersoanele(TZConnection& db, DocumentD112& doc, const QStringList& firme, const QString& p,
                                  const Luna& l)
{
    PersoaneleLunii pl;
    pl.date.resize(size_t(firme.size()));
    for (int k = 0; k < firme.size(); ++k) {
        pl.date[size_t(k)].prefix = Prefix(firme[k]);
        IncarcaFirma(db, pl.date[size_t(k)], l);
    }
    // Every agreement of the month, so that a code's one name is that of
    // its agreement made first whichever of them the declaration holds (as
    // in every other file); those with a contribution or a tax are
    // declared.
    pl.conventii = std::make_unique<Rezultat>(
        db.ExecuteParams(QStringLiteral("select *, (cas > 0 or cass > 0 or impozit > 0) as declarata from "
                                        "%1calcul_stat_dda($1, $2)")
                             .arg(p),
                         {Num(l.luna), Num(l.anul)}));
    for (int i = 0; i < pl.conventii->Randuri(); ++i)
        pl.total += pl.conventii->Bool(i, "declarata") ? 1 : 0;
    QStringList faraOre;
    for (const DateFirma& f : pl.date) {
        pl.total += f.stat->Randuri();
        for (int i = 0; i < f.stat->Randuri(); ++i)
            if (f.stat->Int(i, "tip_asigurat") != 19 && f.stat->Dbl(i, "orepezi") <= 0)
                faraOre << NumePersoana(CitesteRand(*f.stat, i));
    }
    pl.persoane = AsambleazaPersoanele(pl.date, *pl.conventii);
    // A person's dependants listed by the names they are written under.
    std::vector<RandSubNume> coasigurati;
    for (int loc = 0; loc < int(pl.persoane.coasigurati.size()); ++loc) {
        const RandCoasigurat c = pl.persoane.asamblate.CaInFisier(loc);
        coasigurati.push_back({0, c.nume, c.prenume, loc});
    }
    pl.persoane.asamblate.OrdoneazaCoasigurati(OrdineaSubNume(db, coasigurati, CodePage::Utf8));
    // A payroll row makes about five elements of some thirty-five attributes.
    doc.Rezerva(qsizetype(pl.total) * 5 + 64, qsizetype(pl.total) * 36 + 256, qsizetype(pl.total) * 128 + 4096);
    if (!faraOre.isEmpty())
        throw Exception(QStringLiteral("Nu au ore pe zi (ore/zi 0) in luna %1/%2: %3. Declaratia nu a fost "
                                       "generata.")
                            .arg(l.luna)
                            .arg(l.anul)
                            .arg(faraOre.join(QStringLiteral(", "))));
    return pl;
}

// The root's attributes: the month, whether it rectifies, who declares.
void ScrieRadacina(TZConnection& db, const QString& p, ElementD112& radacina, const Luna& l, bool rectificativa)
{
    radacina.setAttribute(QStringLiteral("luna_r"), Intreg(l.luna));
    radacina.setAttribute(QStringLiteral("an_r"), Intreg(l.anul));
    radacina.setAttribute(QStringLiteral("d_rec"), rectificativa ? QStringLiteral("1") : QStringLiteral("0"));
    Rezultat r(db.Execute(QStringLiteral("select p.nume, p.prenume, p.functia from %1responsabili r join "
                                         "%1personal p on p.id = r.idpers where r.declaratie = 1 order by r.id "
                                         "limit 1")
                              .arg(p)));
    if (r.Randuri() > 0) {
        radacina.setAttribute(QStringLiteral("nume_declar"), NumeScris(r.Text(0, "nume")));
        radacina.setAttribute(QStringLiteral("prenume_declar"), NumeScris(r.Text(0, "prenume")));
        radacina.setAttribute(QStringLiteral("functie_declar"), r.Text(0, "functia"));
    }
}

// The employer's element and its attributes, from `cif` to `dat`.
ElementD112 ScrieAngajatorul(TZConnection& db, const QString& p, ElementD112& radacina, const Rezultat& firma,
                             const Parametri& par, const IntrareD112& in, RezultatGenerare& rez)
{
    ElementD112 angajator = radacina.adaugaCopil(QStringLiteral("angajator"));
    angajator.setAttribute(QStringLiteral("cif"), rez.cui);
    SetOptional(angajator, QStringLiteral("rgCom"), firma.Text(0, "registrucomertului"));
    angajator.setAttribute(QStringLiteral("caen"), par.caen.trimmed());
    if (par.caen.trimmed().isEmpty())
        rez.avertismente << QStringLiteral("Codul CAEN al firmei nu este completat in parametrii de calcul ai "
                                           "lunii: declaratia are atributul caen gol si nu trece de validare. "
                                           "Completati-l si generati declaratia din nou.");
    const QString den = in.denumireFirma
                            ? in.denumireFirma(firma.Text(0, "prefix").isEmpty() ? QVariant()
                                                                                 : QVariant(firma.Int(0, "prefix")),
                                               firma.Text(0, "numefirma"),
                                               firma.Text(0, "sufix").isEmpty() ? QVariant()
                                                                                : QVariant(firma.Int(0, "sufix")))
                            : firma.Text(0, "numefirma");
    angajator.setAttribute(QStringLiteral("den"), den.trimmed());
    const QString adresa = Adresa(firma);
    SetOptional(angajator, QStringLiteral("adrSoc"), adresa);
    SetOptional(angajator, QStringLiteral("telSoc"), firma.Text(0, "telefon"));
    SetOptional(angajator, QStringLiteral("mailSoc"), firma.Text(0, "email"));
    SetOptional(angajator, QStringLiteral("adrFisc"), adresa);
    SetOptional(angajator, QStringLiteral("telFisc"), firma.Text(0, "telefon"));
    SetOptional(angajator, QStringLiteral("mailFisc"), firma.Text(0, "email"));
    {
        Rezultat r(
            db.Execute(QStringLiteral("select abreviere from %1casesanatate where sediu order by id limit 1").arg(p)));
        if (r.Randuri() > 0)
            angajator.setAttribute(QStringLiteral("casaAng"), r.Text(0, "abreviere").trimmed());
        else
            rez.avertismente << QStringLiteral("Nicio casa de sanatate nu este marcata ca sediu al firmei: casaAng nu "
                                               "a fost scris.");
    }
    angajator.setAttribute(QStringLiteral("tRisc"), TextRisc(par.fambpText));
    angajator.setAttribute(QStringLiteral("dat"), par.fambp != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    return angajator;
}

// The insured persons as the run declares them, numbered in the order they
// are first met.
struct Asigurati {
    int idAsig = 1;
    int facut = 0;                           // rows declared, for the progress
    QHash<QString, ElementD112> dupaCnp;     // the first asigurat of each CNP, by its file form
    QSet<QString> cnpSomaj;
    std::map<int, long long> impozitPuncte;  // the open company's work points
};

// A payroll row's person: his element met earlier (another contract, here
// or in an earlier company), its simplified section turned into the full
// one; or a new element with his identity and dependants. True for a new
// one, which may take the simplified section.
bool AsiguratulRandului(ElementD112& radacina, ElementD112& asigurat, const RandPlata& r, const Luna& l,
                        const PersoaneleLunii& pl, bool rectificativa, Asigurati& a, Totaluri& t,
                        QStringList& avertismente)
{
    const auto gasit = a.dupaCnp.constFind(r.cnp);
    if (gasit != a.dupaCnp.constEnd()) {
        asigurat = *gasit;
        if (!asigurat.firstChildElement(QStringLiteral("asiguratA")).isNull())
            ConvertesteA(asigurat);
        t.bazaSomaj += r.baza_somaj;
        t.somaj += r.somaj;
        return false;
    }
    asigurat = radacina.adaugaCopil(QStringLiteral("asigurat"));
    a.dupaCnp.insert(r.cnp, asigurat);
    Identitate id = IdentitateaPersoanei(pl.persoane, pl.date, r.cnp, rectificativa, avertismente);
    id.idAsig = a.idAsig++;
    ScrieIdentitate(asigurat, r, l, id);
    if (AsigSO(r)) {
        t.bazaSomaj += r.baza_somaj;
        t.somaj += r.somaj;
        a.cnpSomaj.insert(r.cnp);
    }
    ScrieCoasigurati(asigurat, pl.persoane, r.cnp);
    return true;
}

// A new person keeps the simplified section only with nothing special in
// the month and no other contract, in his company or a later one.
bool RamaneLaSectiuneaA(const RandPlata& r, const std::vector<DateFirma>& date, int k)
{
    if (r.suma_cmu != 0 || r.suma_cmru != 0 || r.suma_cma != 0 || r.suma_cml != 0 || r.suma_cmr != 0
        || r.grupamunca != 3 || r.tasca == 2 || r.zile_st != 0 || r.scutireog6 != 0)
        return false;
    for (int j = k; j < int(date.size()); ++j)
        for (int id : date[size_t(j)].persoaneDupaCnp.value(r.cnp))
            if (j != k || id != r.idpers)
                return false;
    return true;
}

// The row's sections under its person: C for type 19, A for a candidate,
// else B with the row's medical certificates.
void ScrieSectiunileRandului(ElementD112& asigurat, const RandPlata& r, const Context& c, bool candidat,
                             const DateFirma& f, const Luna& l, Totaluri& t, QStringList& avertismente)
{
    if (r.tip_asigurat == 19) {
        ScrieSectiuneaC19(asigurat, r);
    } else if (candidat) {
        ScrieSectiuneaA(asigurat, r, c, t);
    } else {
        ScrieSectiuneaB(asigurat, r, c, t);
        for (const Certificat& cm : f.certificate.value(r.idpers)) {
            QString eroare;
            if (!ScrieCertificat(asigurat, cm, l, t, eroare) && !eroare.isEmpty())
                avertismente << QStringLiteral("%1: %2 nu a fost declarat: %3.")
                                    .arg(NumePersoana(r), NumeCertificat(cm), eroare);
            else if (eroare.isEmpty() && (!cm.data_acord.isValid() || !cm.dela.isValid()
                                          || !cm.panala.isValid()))
                avertismente << QStringLiteral("%1: %2 nu are completate toate datele "
                                               "(acordare, de la, pana la); completati-le.")
                                    .arg(NumePersoana(r), NumeCertificat(cm));
        }
    }
}

// The order a company's rows are declared in: the statement's (paying
// unemployment first, then the leave fund, then by name), each row under
// the name of his person, as the identity spells it (in this company or
// another of the run), not as that row was typed, and as the file writes
// it; rows of one name by card. A person's place and the order of his rows
// so never hang on how his other cards spell him, nor on a spelling the
// file writes alike (a letter typed decomposed, a blank at an end).
std::vector<int> OrdineaRandurilor(TZConnection& db, const Rezultat& s, const PersoaneRulare& p, int k)
{
    std::vector<int> ordine(size_t(s.Randuri()));
    std::iota(ordine.begin(), ordine.end(), 0);
    // Nearly every row is his person's identity or spelt as it, and as the
    // file writes it: then the statement's order is already this one.
    std::vector<RandSubNume> randuri(size_t(s.Randuri()));
    bool altfel = false;
    for (int i = 0; i < s.Randuri(); ++i) {
        const int idpers = int(s.Int(i, "idpers"));
        RandSubNume& r = randuri[size_t(i)];
        r.bloc = (s.Bool(i, "platestesomaj") ? 0 : 2) + (s.Bool(i, "plateste_cci") ? 0 : 1);
        r.nume = s.Text(i, "nume");
        r.prenume = s.Text(i, "prenume");
        r.cheie = idpers;
        altfel = altfel || NumeInFisier(r.nume, CodePage::Utf8) != r.nume ||
                 NumeInFisier(r.prenume, CodePage::Utf8) != r.prenume;
        if (!p.asamblate.CuMaiMulteRanduri())
            continue;
        const RandPersoana* al = p.asamblate.IdentitateaRandului(k, idpers);
        if (!al || (al->firma == k && al->id == idpers) ||
            (al->nume.compare(r.nume) == 0 && al->prenume.compare(r.prenume) == 0))
            continue;
        r.nume = al->nume;
        r.prenume = al->prenume;
        altfel = true;
    }
    if (!altfel)
        return ordine;
    return OrdineaSubNume(db, randuri, CodePage::Utf8);
}

// The payroll persons, company by company, row by row.
void PersoaneleStatului(TZConnection& db, ElementD112& radacina, PersoaneleLunii& pl, const Luna& l, const Parametri& par,
                        const IntrareD112& in, Asigurati& a, RezultatGenerare& rez)
{
    Totaluri& t = rez.totaluri;
    for (int k = 0; k < int(pl.date.size()); ++k) {
        DateFirma& f = pl.date[size_t(k)];
        const Rezultat& s = *f.stat;
        for (int i : OrdineaRandurilor(db, s, pl.persoane, k)) {
            if (in.progres)
                in.progres(++a.facut, pl.total);
            RandPlata r = CitesteRand(s, i);
            r.cnp = CnpInFisier(r.cnp);
            Context c{l, par, 0};
            const auto sectie = f.sectii.constFind(r.idsectie);
            const int punct = sectie == f.sectii.constEnd() ? 0 : sectie->punct;
            c.tipSectie = sectie == f.sectii.constEnd() ? 0 : sectie->tip;
            AdunaRand(r, c, t);
            // Only the open company's work points are reported; those of a
            // cumulated company are its own declaration's.
            if (k == 0 && punct > 0)
                a.impozitPuncte[punct] += r.impozit;

            ElementD112 asigurat;
            const bool nou = AsiguratulRandului(radacina, asigurat, r, l, pl, in.rectificativa, a, t, rez.avertismente);
            const bool candidat = nou && RamaneLaSectiuneaA(r, pl.date, k);
            ScrieSectiunileRandului(asigurat, r, c, candidat, f, l, t, rez.avertismente);
        }
        f.stat.reset();
    }
}

// The agreement persons, each an insured person of his own, by the name
// each is written under, then by card.
void PersoaneleConventiilor(TZConnection& db, ElementD112& radacina, const PersoaneleLunii& pl, const Luna& l,
                            const IntrareD112& in, Asigurati& a, RezultatGenerare& rez)
{
    const Rezultat& conventii = *pl.conventii;
    std::map<int, QString> caseFirma;
    for (auto it = pl.date[0].case_.constBegin(); it != pl.date[0].case_.constEnd(); ++it)
        caseFirma[it.key()] = it.value();
    std::vector<RandSubNume> subNume;
    for (int i = 0; i < conventii.Randuri(); ++i) {
        const RandPersoana* scris = pl.persoane.asamblate.NumeConventie(CnpInFisier(conventii.Text(i, "cnp")));
        subNume.push_back({0, scris ? scris->nume : conventii.Text(i, "nume"),
                           scris ? scris->prenume : conventii.Text(i, "prenume"), conventii.Int(i, "idpers")});
    }
    for (int i : OrdineaSubNume(db, subNume, CodePage::Utf8)) {
        if (!conventii.Bool(i, "declarata"))
            continue;
        if (in.progres)
            in.progres(++a.facut, pl.total);
        RandConventie r;
        r.cnp = CnpInFisier(conventii.Text(i, "cnp"));
        r.nume = conventii.Text(i, "nume");
        r.prenume = conventii.Text(i, "prenume");
        r.dataangajarii = conventii.Date(i, "dataangajarii");
        r.idcasaasigurari = int(conventii.Int(i, "idcasaasigurari"));
        r.tip = int(conventii.Int(i, "tip"));
        r.platestesomaj = conventii.Bool(i, "platestesomaj");
        r.platestesanatate = conventii.Bool(i, "platestesanatate");
        r.platestepensie = conventii.Bool(i, "platestepensie");
        r.baza = conventii.Int(i, "baza");
        r.baza_sanatate = conventii.Int(i, "baza_sanatate");
        r.somaj = conventii.Int(i, "somaj");
        r.cass = conventii.Int(i, "cass");
        r.cas = conventii.Int(i, "cas");
        r.impozit = conventii.Int(i, "impozit");
        // An employee's code: his one spelling in the file; another
        // agreement's: that of the agreement made first.
        if (const RandPersoana* al = pl.persoane.asamblate.Identitate(r.cnp)) {
            r.nume = al->nume;
            r.prenume = al->prenume;
        } else if (const RandPersoana* c = pl.persoane.asamblate.NumeConventie(r.cnp)) {
            r.nume = c->nume;
            r.prenume = c->prenume;
        }
        ElementD112 asigurat = radacina.adaugaCopil(QStringLiteral("asigurat"));
        const auto casa = caseFirma.find(r.idcasaasigurari);
        const QString* casaSn = casa == caseFirma.end() ? nullptr : &casa->second;
        if (!casaSn && l.dinIulie2012())
            rez.avertismente << QStringLiteral("%1 %2 (CNP %3, conventie): casa de sanatate %4 nu exista; casaSn nu a "
                                               "fost scris.")
                                    .arg(r.nume.trimmed(), r.prenume.trimmed(), r.cnp.trimmed())
                                    .arg(r.idcasaasigurari);
        ScrieConventie(asigurat, r, l, a.idAsig++, casaSn, rez.totaluri);
    }
}

// The employer's figures of the month that the windows keep: the a12 row
// (work accidents, the day labourers' tax) and the cap2 row (subsidies).
struct CifreAngajator {
    DateAngajator da;
    RandA12 a12;
    RandCap2 cap2{};
};

CifreAngajator CitesteCifreleAngajatorului(TZConnection& db, const QString& p, const Luna& l)
{
    CifreAngajator c;
    {
        Rezultat r(db.ExecuteParams(
            QStringLiteral("select * from %1a12 where ln = $1 and an = $2 order by id limit 1").arg(p),
            {Num(l.luna), Num(l.anul)}));
        if (r.Randuri() > 0) {
            c.da.impozitZilieri = r.Int(0, "impozitzilieri");
            c.a12 = {r.Int(0, "nrcazit"), r.Int(0, "nrppit"),  r.Int(0, "tsumait"), r.Int(0, "sumait"),
                     r.Int(0, "nrcaztt"), r.Int(0, "nrpptt"),  r.Int(0, "tsumatt"), r.Int(0, "sumatt"),
                     r.Int(0, "nrcazrt"), r.Int(0, "nrpprt"),  r.Int(0, "tsumart"), r.Int(0, "sumart"),
                     r.Int(0, "nrcazcc"), r.Int(0, "nrppcc"),  r.Int(0, "tsumacc"), r.Int(0, "sumacc")};
        }
    }
    {
        Rezultat r(db.ExecuteParams(
            QStringLiteral("select * from %1cap2 where ld = $1 and ad = $2 order by id limit 1").arg(p),
            {Num(l.luna), Num(l.anul)}));
        static const char* const perechi[10][2] = {
            {"sub80rec", "sub80res"},     {"sc80144rec", "sc80144res"}, {"sub85rec", "sub85res"},
            {"sc85144rec", "sc85144res"}, {"sub58rec", "sub58res"},     {"sub116rec", "sub116res"},
            {"red9394rec", "red9394res"}, {"sub17arec", "sub17ares"},   {"sub17brec", "sub17bres"},
            {"sub172rec", "sub172res"}};
        if (r.Randuri() > 0)
            for (int i = 0; i < 10; ++i) {
                c.cap2[size_t(i)] = {r.Int(0, perechi[i][0]), r.Int(0, perechi[i][1])};
                c.da.subventiiRecuperate += c.cap2[size_t(i)].first;
            }
    }
    return c;
}

// What the run writes: the work points' tax and the obligation amounts,
// together or not at all.
void SalveazaSumele(TZConnection& db, const QString& p, const Luna& l, const Asigurati& a, const DateAngajator& da,
                    const Totaluri& t)
{
    TransactionGuard tranzactie(db);
    QStringList ids, sume;
    for (const auto& [id, suma] : a.impozitPuncte) {
        ids << QString::number(id);
        sume << QString::number(suma);
    }
    db.ExecuteParams(QStringLiteral("update %1punctelucru p set impozit = coalesce((select u.s from "
                                    "unnest($1::integer[], $2::numeric[]) as u(id, s) where u.id = p.id), 0)")
                         .arg(p),
                     {(u'{' + ids.join(u',') + u'}').toUtf8(), (u'{' + sume.join(u',') + u'}').toUtf8()});
    ScrieSumeD100(db, p, l.luna, l.anul, SumeObligatii(l, da, t));
    tranzactie.Commit();
}

// The employer's sections: the obligations as d100 holds them, the
// sections A to F1, the work points' tax.
void SectiunileAngajatorului(TZConnection& db, const QString& p, ElementD112& angajator, const CifreAngajator& c,
                             const Totaluri& t, const QString& cui)
{
    {
        Rezultat r(db.Execute(
            QStringLiteral("select cod, suma_datorata, suma_deductibila, val_nul from %1d100 order by rand, id").arg(p)));
        std::vector<RandD100> d100;
        for (int i = 0; i < r.Randuri(); ++i)
            d100.push_back({r.Text(i, "cod"), r.Int(i, "suma_datorata"), r.Int(i, "suma_deductibila"),
                            r.Bool(i, "val_nul")});
        ScrieObligatii(angajator, d100);
    }
    ScrieSectiuniAngajator(angajator, t, c.a12, c.cap2);
    Rezultat r(db.Execute(QStringLiteral("select id, codfiscal, coalesce(impozit, 0) + coalesce(impozitzilieri, 0) "
                                         "as suma from %1punctelucru order by id")
                              .arg(p)));
    if (r.Randuri() > 1) {
        long long proprie = 0;
        std::vector<PunctLucru> altele;
        for (int i = 0; i < r.Randuri(); ++i) {
            if (r.Null(i, "codfiscal"))
                continue;
            if (r.Text(i, "codfiscal") == cui)
                proprie += r.Int(i, "suma");
            else
                altele.push_back({r.Text(i, "codfiscal"), r.Int(i, "suma")});
        }
        ScriePuncteLucru(angajator, proprie, altele);
    }
}

}  // namespace

RezultatGenerare GenereazaD112(TZConnection& db, const IntrareD112& in)
{
    RezultatGenerare rez;
    Totaluri& t = rez.totaluri;
    const Luna l{in.luna, in.anul};
    const QStringList firme = ListaFirme(db, in.schema);
    const QString p = Prefix(in.schema);

    // The month, the company and the template, before any person is read.
    const Parametri par = CitesteParametri(db, p, l);
    if (par.zilelucratoare <= 0)
        throw Exception(QStringLiteral("Luna %1/%2 nu are zile lucratoare in parametrii de calcul; declaratia nu a "
                                       "fost generata.")
                            .arg(l.luna)
                            .arg(l.anul));
    Rezultat firma(db.ExecuteParams(QStringLiteral("select * from public.scheme_salarii where nume = $1"),
                                    {in.schema.toUtf8()}));
    if (firma.Randuri() == 0)
        throw Exception(QStringLiteral("Firma din schema \"%1\" nu este in lista firmelor.").arg(in.schema));
    rez.cui = firma.Text(0, "cui").trimmed();
    DocumentD112& doc = rez.document;
    CitesteSablonul(doc, in.sablon);

    PersoaneleLunii persoane = CitestePersoanele(db, doc, firme, p, l);
    ElementD112 radacina = doc.documentElement();
    ScrieRadacina(db, p, radacina, l, in.rectificativa);
    ElementD112 angajator = ScrieAngajatorul(db, p, radacina, firma, par, in, rez);

    Asigurati asigurati;
    PersoaneleStatului(db, radacina, persoane, l, par, in, asigurati, rez);
    PersoaneleConventiilor(db, radacina, persoane, l, in, asigurati, rez);

    // The totals, the contributions and the obligations of the month.
    t.B_cnp = asigurati.cnpSomaj.size();
    ADouaTrecere(radacina, t);
    const long long B_brut = t.B_brutSalarii;
    const CifreAngajator cifre = CitesteCifreleAngajatorului(db, p, l);
    Contributii(l, par, cifre.da, t);

    // Every value of the persons and of the employer so far fits its
    // field, or nothing is written: a control character would make a file
    // no reader takes.
    VerificaValoriD112(doc, radacina);
    SalveazaSumele(db, p, l, asigurati, cifre.da, t);

    t.B_brutSalarii = B_brut;
    SectiunileAngajatorului(db, p, angajator, cifre, t, rez.cui);
    // The employer's sections take codes from d100 and the work points. A
    // refusal here leaves the amounts just saved, the same any run writes,
    // but no file.
    VerificaValoriD112(doc, angajator);
    return rez;
}

}  // namespace d112
