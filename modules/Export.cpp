#include "modules/Export.h"

#include "platform/core/TextCodec.h"
#include "platform/db/DbErrors.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/files/IniFile.h"
#include "platform/sys/System.h"
#include "rules/ValoriFisiere.h"
#include "shell/Declaratii.h"
#include "shell/LunaDeLucru.h"
#include "shell/udm.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <map>
#include <memory>
#include <stdexcept>

namespace modules {

namespace {

// An export.ini larger than this is not one the program made.
constexpr qint64 kMarimeMaximaIni = 1 << 20;

std::unique_ptr<TIniFile> DeschideIni(const QString& cale)
{
    const QFileInfo f(cale);
    if (f.exists() && f.size() > kMarimeMaximaIni)
        throw std::runtime_error(
            QStringLiteral("Fisierul %1 este prea mare pentru un fisier de configurare !").arg(cale).toStdString());
    return std::make_unique<TIniFile>(cale);
}

// A query of its own on the company connection, so that no shared cursor
// moves under the screens showing it.
struct Interogare {
    TZQuery q{nullptr, QStringLiteral("qExport")};
    explicit Interogare(const QString& sql)
    {
        q.Connection = dm->db;
        q.SQL.SetText(sql.arg(dm->PrefixSchema));
    }
    Interogare& operator()(const QString& nume, const QVariant& v)
    {
        q.ParamByName(nume).SetValue(v);
        return *this;
    }
    TZQuery& Deschide()
    {
        q.Open();
        return q;
    }
    QString Text(const char* camp) const { return q.FieldByName(QString::fromLatin1(camp)).AsString(); }
    int Intreg(const char* camp) const { return q.FieldByName(QString::fromLatin1(camp)).AsInteger(); }
};

struct Sectie {
    int id = 0, tip = 0;
    QString denumire;
};

// The sections in the catalogue's order (by name).
std::vector<Sectie> Sectii()
{
    std::vector<Sectie> v;
    Interogare s(QStringLiteral("select id, denumire, coalesce(tip, 0) as tip from %1sectii order by denumire, id"));
    for (TZQuery& q = s.Deschide(); !q.Eof(); q.Next())
        v.push_back({s.Intreg("id"), s.Intreg("tip"), s.Text("denumire")});
    return v;
}

// The names of a catalogue in the catalogue's order.
QStringList Denumiri(const QString& sql)
{
    QStringList v;
    Interogare s(sql);
    for (TZQuery& q = s.Deschide(); !q.Eof(); q.Next())
        v << s.Text("denumire");
    return v;
}

// What the bonus and deduction calculations of one person take, as the
// server's exact texts (null as an empty optional).
struct Argumente {
    int idpers = 0;
    QStringList valori;
};

QString Tablou(const QList<QString>& v)
{
    QStringList l;
    for (const QString& s : v)
        l << (s.isNull() ? QStringLiteral("NULL") : s);
    return u'{' + l.join(u',') + u'}';
}

// The rows a calculation (calcul_sporuri, calcul_retineri) gives each
// person, by the row's name: its fields as text.
using Linii = QHash<int, QHash<QString, QStringList>>;

// The lines of every person at once, from the server's set-wise form of the
// calculation (`functie`, given the month, the persons and their arguments as
// arrays side by side), in the order the calculation gives them (`ordine`
// within a person): the first row of a name counts.
Linii Calculeaza(const std::vector<Argumente>& args, const QString& functie, const QStringList& campuri,
                 const QString& ordine)
{
    Linii rez;
    if (args.empty())
        return rez;
    QStringList tablouri{QStringLiteral(":idpers::int[]")};
    const int nr = int(args.front().valori.size());
    for (int k = 0; k < nr; ++k)
        tablouri << QStringLiteral(":a%1::numeric[]").arg(k);
    Interogare s(QStringLiteral("select c.idpers, c.denumire, c.%2 from %1%3(:luna, :anul, %4) as c order by c.i, %5")
                     .arg(QStringLiteral("%1"), campuri.join(QStringLiteral(", c.")), functie, tablouri.join(u','),
                          ordine));
    QList<int> id;
    std::vector<QList<QString>> valori(static_cast<size_t>(nr));
    for (const Argumente& a : args) {
        id << a.idpers;
        for (int k = 0; k < nr; ++k)
            valori[size_t(k)] << a.valori[k];
    }
    s(QStringLiteral("idpers"), TablouIntregi(id));
    for (int k = 0; k < nr; ++k)
        s(QStringLiteral("a%1").arg(k), Tablou(valori[size_t(k)]));
    s(QStringLiteral("luna"), dm->LunaCurenta)(QStringLiteral("anul"), dm->AnulCurent);
    for (TZQuery& q = s.Deschide(); !q.Eof(); q.Next()) {
        QStringList f;
        for (const QString& c : campuri)
            f << q.FieldByName(c).AsString();
        auto& p = rez[s.Intreg("idpers")];
        const QString den = s.Text("denumire");
        if (!p.contains(den))
            p.insert(den, f);
    }
    return rez;
}

// The fields of an export: a ";" would end the field, a tab or another
// control character would be read by the outside program as part of the
// line, a letter Windows-1250 lacks would be written as "?"; the text
// writer refuses each, by person and field, and writes no file. A personal
// code is written as every file writes it; a person without one has the
// field empty. A name, as every file writes it (NumeScris).
const RegulaCamp kText{FelCamp::Text, 0, QStringLiteral(";"), false};
const RegulaCamp kNume{FelCamp::Nume, 0, QStringLiteral(";"), false};
const RegulaCamp kCnp{FelCamp::Cnp, 0, {}, false};
const RegulaCamp kNumar{FelCamp::Numar, 0, {}, false};

const QString kAntet = QStringLiteral("antetul");

struct Adresa {
    QString cine;  // the person as a refusal names him
    QString text, localitate, judet;
    bool areLocalitate = false;
    // A sector typed that is no whole number: the export stops at the
    // person's line, naming him.
    QString sectorGresit, nume;
};

}  // namespace

QString ExportIniProgram() { return ProgramDataFolder() + QStringLiteral("export.ini"); }
QString ExportIniAles() { return QDir::current().absoluteFilePath(QStringLiteral("export.ini")); }

AlegereExport CitesteAlegerea()
{
    const auto program = DeschideIni(ExportIniProgram());
    const bool areAles = QFileInfo::exists(ExportIniAles());
    const auto ales = areAles ? DeschideIni(ExportIniAles()) : nullptr;
    const TIniFile& valori = areAles ? *ales : *program;
    AlegereExport a;
    for (int i = 1; i <= kCheiExport; ++i) {
        const QString cheie = QStringLiteral("c%1").arg(i);
        const QString nume = program->ReadString(QStringLiteral("Configurari"), cheie, QString());
        if (valori.ReadString(QStringLiteral("Valori"), cheie, QString()) == u"1" && !nume.isEmpty()) {
            a.coloane << nume;
            a.capete << program->ReadString(QStringLiteral("Denumiri"), cheie, QString());
        }
    }
    const auto comutator = [&](const char* cheie) {
        return valori.ReadString(QStringLiteral("Valori"), QString::fromLatin1(cheie), QStringLiteral("0")) == u"1";
    };
    a.plecati = comutator("plecati");
    a.sporuri = comutator("sporuri");
    a.retineri = comutator("retineri");
    a.cont = comutator("cont");
    return a;
}

QByteArray TextExport(const FisierText& fisier) { return ContinutText(fisier); }

void ScrieExport(const QString& cale, FisierText fisier)
{
    fisier.cai = {cale};
    ScrieFisiereText({fisier});
}

FisierText LiniiSalarizare(const AlegereExport& alegere)
{
    const QString luna = QString::number(dm->LunaCurenta), an = QString::number(dm->AnulCurent);
    const QStringList sporuri = alegere.sporuri
        ? Denumiri(QStringLiteral("select denumire from %1sporuri order by denumire, id")) : QStringList();
    const QStringList retineri = alegere.retineri
        ? Denumiri(QStringLiteral("select denumire from %1retineri order by id")) : QStringList();

    FisierText fisier;
    fisier.nume = QStringLiteral("salarizare.txt");
    LinieText cap(kAntet);
    cap << QLatin1StringView("sectia;");
    for (qsizetype i = 0; i < alegere.capete.size(); ++i)
        cap.Camp(alegere.coloane.value(i), kText, alegere.capete[i]) << QLatin1Char(';');
    for (const QString& s : sporuri)
        for (const char* c : {"_pr;", "_suma;", "_ore;"})
            cap.Camp(QStringLiteral("spor"), kText, s) << QLatin1StringView(c);
    for (const QString& r : retineri)
        for (const char* c : {"_pr;", "_suma;"})
            cap.Camp(QStringLiteral("retinere"), kText, r) << QLatin1StringView(c);
    if (alegere.cont)
        cap << QLatin1StringView("contul;banca;");
    cap << QLatin1StringView("nr_intretinuti;adresa;localitate;judet;");
    fisier.linii.push_back(std::move(cap));

    // The rows of every section exported, in the sections' order: the
    // statement of an active section, the month rows of a passive one. The
    // columns wanted beyond the chosen ones are read as the server's text.
    struct Rand {
        QString sectie;
        QStringList alese;
        int idpers = 0;
        QStringList sporuri, retineri;  // the arguments of their calculations
        // What the statement orders it by before the name (a passive
        // section's row: its place), and its names.
        QString serie, nume, prenume;
    };
    std::vector<Rand> randuri;
    const auto argumente = [](const char* id, const char* st, const char* orepezi, const char* tarifar) {
        return QStringLiteral(
                   "%1 as x_idpers, %2.orelucrate::text as x_orelucrate, %3::text as x_orepezi, %2.%4::text as x_tarifar, "
                   "%2.salnet::text as x_salnet, %2.salbaza::text as x_salbaza, "
                   "(%2.salbrut - %2.suma_cmu - %2.suma_cma - %2.suma_cmr)::text as x_salbrut, ")
            .arg(QString::fromLatin1(id), QString::fromLatin1(st), QString::fromLatin1(orepezi), QString::fromLatin1(tarifar));
    };
    // The statement's rows of one section (`sectie`) or of the whole company
    // narrowed to the sections `sectii`, in the statement's order.
    const auto stat = [&](const QString& sectie, const QString& filtru) {
        return QStringLiteral("select ") + argumente("ca.idpers", "ca", "ca.orepezi", "tarifarut")
            + QStringLiteral("p.idsectie as x_idsectie, p.nume as x_nume, p.prenume as x_prenume, "
                             "p.ordine::text as x_ordine, p.marca as x_marca, ca.sumaoresuplim as sumaoresuplimentare, "
                             "ca.pensieocupationala as pensiiocupationale, %1 as luna, %2 as anul, "
                             "(ca.sporuri1+ca.sporuri2) as sporuri, ca.*, p.*, ca.sporuri1 as spor1, ca.sporuri2 as spor2 "
                             "from %3calcul_stat(%4, :luna, :anul, 0, :ordonare, 1) with ordinality as ca "
                             "join %3personal as p on ca.idpers = p.id %5order by ca.ordinality")
                  .arg(luna, an, QStringLiteral("%1"), sectie, filtru);
    };
    // The chosen columns in a section's rows; one they lack stops the export.
    const auto alese = [&](TZQuery& q, const Sectie& sec) {
        std::vector<TField*> campuri;
        for (const QString& c : alegere.coloane) {
            TField* f = q.FindField(c);
            if (!f) {
                // The name as export.ini holds it, its control bytes shown.
                QString nume = c;
                for (QChar& x : nume)
                    if (x.unicode() < 0x20)
                        x = u'?';
                throw std::runtime_error(
                    QStringLiteral("Coloana \"%1\" aleasa in export.ini nu se afla in datele sectiei %2 !")
                        .arg(nume, sec.denumire).toStdString());
            }
            campuri.push_back(f);
        }
        return campuri;
    };
    const auto rand = [](Interogare& s, const std::vector<TField*>& campuri, const QString& sectie) {
        Rand r;
        r.sectie = sectie;
        r.idpers = s.Intreg("x_idpers");
        for (TField* f : campuri)
            r.alese << f->AsString();
        const auto text = [&](const char* c) {
            TField& f = s.q.FieldByName(QString::fromLatin1(c));
            return f.IsNull() ? QString() : f.AsString();
        };
        r.nume = text("x_nume");
        r.prenume = text("x_prenume");
        r.serie = text("x_idsectie") + u'|' +
                  (dm->SortareListe == 1   ? text("x_ordine")
                   : dm->SortareListe == 2 ? text("x_marca")
                                           : QString());
        r.sporuri = {text("x_orelucrate"), text("x_orepezi"), text("x_tarifar")};
        r.retineri = {text("x_salnet"), text("x_tarifar"), text("x_salbaza"), text("x_salbrut"), text("x_salnet")};
        return r;
    };

    // The active sections' rows come from one statement of the company, cut
    // by section: a person's place in it does not depend on his section, so
    // each section gets its rows in the order its own statement gives them.
    // When that statement fails (a negative allowance line of someone outside
    // the exported sections stops it), the sections are computed one by one
    // as the screens do, so the export stops or goes on as they do.
    const std::vector<Sectie> sectii = Sectii();
    QList<int> active;
    for (const Sectie& sec : sectii)
        if (sec.tip != 0)
            active << sec.id;
    std::unique_ptr<Interogare> firma;
    QHash<int, std::vector<Rand>> peSectie;
    bool citita = false, sectiePeSectie = false;
    for (const Sectie& sec : sectii) {
        if (sec.tip != 0 && !sectiePeSectie) {
            if (!firma) {
                firma = std::make_unique<Interogare>(
                    stat(QStringLiteral("0"), QStringLiteral("where p.idsectie = any(:sectii::int[]) ")));
                (*firma)(QStringLiteral("sectii"), TablouIntregi(active))(QStringLiteral("luna"), dm->LunaCurenta)(
                    QStringLiteral("anul"), dm->AnulCurent)(QStringLiteral("ordonare"), dm->SortareListe);
                try {
                    firma->Deschide();
                } catch (const EConnectionLost&) {
                    throw;
                } catch (const EZSQLException&) {
                    if (dm->db->InTransaction())
                        throw;
                    sectiePeSectie = true;
                }
            }
            if (!sectiePeSectie) {
                const std::vector<TField*> campuri = alese(firma->q, sec);
                if (!citita) {
                    citita = true;
                    for (TZQuery& q = firma->q; !q.Eof(); q.Next()) {
                        const int idsectie = firma->Intreg("x_idsectie");
                        peSectie[idsectie].push_back(rand(*firma, campuri, QString()));
                    }
                }
                for (Rand& r : peSectie[sec.id]) {
                    r.sectie = sec.denumire;
                    randuri.push_back(std::move(r));
                }
                continue;
            }
        }
        QString sql;
        if (sec.tip != 0)
            sql = stat(QStringLiteral(":sectie"), QString());
        else if (alegere.plecati)
            sql = QStringLiteral("select ") + argumente("p.id", "s", "p.orepezi", "tarifar")
                + QStringLiteral("p.idsectie as x_idsectie, p.nume as x_nume, p.prenume as x_prenume, "
                                 "p.ordine::text as x_ordine, p.marca as x_marca, "
                                 "(s.spor1+s.spor2) as sporuri, s.tarifar as tarifarut, p.*, s.* "
                                 "from %1personal as p join %1salarizare as s on s.idpers = p.id "
                                 "where s.luna = :luna and s.anul = :anul and p.idsectie = :sectie order by p.id");
        else
            continue;
        Interogare s(sql);
        s(QStringLiteral("sectie"), sec.id)(QStringLiteral("luna"), dm->LunaCurenta)(QStringLiteral("anul"), dm->AnulCurent);
        if (sec.tip != 0)
            s(QStringLiteral("ordonare"), dm->SortareListe);
        TZQuery& q = s.Deschide();
        const std::vector<TField*> campuri = alese(q, sec);
        for (; !q.Eof(); q.Next()) {
            randuri.push_back(rand(s, campuri, sec.denumire));
            // A passive section's rows by card: each a run of its own.
            if (sec.tip == 0)
                randuri.back().serie = QStringLiteral("#%1").arg(randuri.size());
        }
    }
    // A section's statement rows by the names as the file writes them
    // (OrdineaStatului), so a spelling it writes alike moves no row.
    {
        std::vector<RandStat> stat;
        stat.reserve(randuri.size());
        for (const Rand& r : randuri)
            stat.push_back({r.sectie + u'|' + r.serie, r.nume, r.prenume, r.idpers});
        std::vector<Rand> ordonate;
        ordonate.reserve(randuri.size());
        for (int i : OrdineaStatului(*dm->db, stat, CodePage::Windows1250))
            ordonate.push_back(std::move(randuri[size_t(i)]));
        randuri = std::move(ordonate);
    }

    std::vector<Argumente> argSporuri, argRetineri;
    for (const Rand& r : randuri) {
        argSporuri.push_back({r.idpers, r.sporuri});
        argRetineri.push_back({r.idpers, r.retineri});
    }
    const Linii sp = alegere.sporuri
        ? Calculeaza(argSporuri, QStringLiteral("sporuri_persoane_date"),
                     {QStringLiteral("procent"), QStringLiteral("sumastat"), QStringLiteral("nrore")},
                     QStringLiteral("c.denumire, c.id"))
        : Linii();
    const Linii rt = alegere.retineri
        ? Calculeaza(argRetineri, QStringLiteral("retineri_persoane_date"),
                     {QStringLiteral("procent"), QStringLiteral("sumastat")}, QStringLiteral("c.ordine"))
        : Linii();

    // The first card account of the month (by its row's id), the
    // dependants, the address.
    QHash<int, QStringList> conturi;
    if (alegere.cont) {
        Interogare c(QStringLiteral("select distinct on (cb.idpers) cb.idpers, cb.simbol as nr_cont, b.denumire "
                                    "from %1conturilabanci as cb join %1banci as b on cb.idbanca = b.id "
                                    "where cb.luna = :luna and cb.anul = :anul order by cb.idpers, cb.id"));
        c(QStringLiteral("luna"), dm->LunaCurenta)(QStringLiteral("anul"), dm->AnulCurent);
        for (TZQuery& q = c.Deschide(); !q.Eof(); q.Next())
            conturi.insert(c.Intreg("idpers"), {c.Text("nr_cont"), c.Text("denumire")});
    }
    QHash<int, int> intretinuti;
    {
        Interogare c(QStringLiteral("select idpers, count(id) as nr from %1coasigurati group by idpers"));
        for (TZQuery& q = c.Deschide(); !q.Eof(); q.Next())
            intretinuti.insert(c.Intreg("idpers"), c.Intreg("nr"));
    }
    QHash<int, Adresa> adrese;
    {
        Interogare c(QStringLiteral(
            "select p.id, p.nume, p.prenume, p.strada, p.nr, p.bloc, p.scara, p.etaj, p.ap, p.sector, p.codpostal, "
            "l.id as idloc, "
            "l.nume as localitate, j.nume as judet from %1personal as p left join %1localitati as l on l.id = p.idlocalitate "
            "left join %1judete as j on j.id = l.idjudet"));
        for (TZQuery& q = c.Deschide(); !q.Eof(); q.Next()) {
            Adresa a;
            a.cine = NumeInMesaj(c.Text("nume") + u' ' + c.Text("prenume"));
            a.text = QStringLiteral("Str. ") + c.Text("strada");
            const auto parte = [&](const char* eticheta, const char* camp) {
                const QString v = c.Text(camp);
                if (!v.isEmpty())
                    a.text += QString::fromLatin1(eticheta) + v;
            };
            parte(" nr. ", "nr");
            parte(" bloc ", "bloc");
            parte(" scara ", "scara");
            parte(" et. ", "etaj");
            parte(" ap. ", "ap");
            // The sector only when it is a number above 0 (empty reads 0);
            // the text is written as typed.
            bool ok = false;
            const QString sector = c.Text("sector");
            const int nrSector = sector.trimmed().isEmpty() ? 0 : sector.trimmed().toInt(&ok);
            if (ok && nrSector > 0)
                a.text += QStringLiteral(" sector ") + sector;
            if (!ok && !sector.trimmed().isEmpty()) {
                a.sectorGresit = sector;
                a.nume = (c.Text("nume") + u' ' + c.Text("prenume")).trimmed();
            }
            parte(" cod postal ", "codpostal");
            a.areLocalitate = !q.FieldByName(QStringLiteral("idloc")).IsNull();
            a.localitate = c.Text("localitate");
            a.judet = c.Text("judet");
            adrese.insert(c.Intreg("id"), a);
        }
    }

    fisier.linii.reserve(randuri.size() + 1);
    const QLatin1Char sep(';');
    for (const Rand& r : randuri) {
        const auto a = adrese.constFind(r.idpers);
        LinieText l(a != adrese.constEnd() ? a->cine : QStringLiteral("salariatul %1").arg(r.idpers));
        l.Camp(QStringLiteral("sectia"), kText, r.sectie) << sep;
        for (qsizetype i = 0; i < r.alese.size(); ++i) {
            const QString& c = alegere.coloane.value(i);
            const QString camp = c.toLower();
            l.Camp(c, camp == u"cnp" ? kCnp : camp == u"nume" || camp == u"prenume" ? kNume : kText, r.alese[i]) << sep;
        }
        const auto spp = sp.value(r.idpers);
        for (const QString& s : sporuri) {
            const auto it = spp.constFind(s);
            if (it == spp.constEnd())
                l << QLatin1StringView(";;;");
            else
                for (int k = 0; k < 3; ++k)
                    l.Camp(s + QLatin1StringView(k == 0 ? "_pr" : k == 1 ? "_suma" : "_ore"), kText, it->at(k)) << sep;
        }
        const auto rtp = rt.value(r.idpers);
        for (const QString& s : retineri) {
            const auto it = rtp.constFind(s);
            if (it == rtp.constEnd())
                l << QLatin1StringView(";;");
            else
                for (int k = 0; k < 2; ++k)
                    l.Camp(s + QLatin1StringView(k == 0 ? "_pr" : "_suma"), kText, it->at(k)) << sep;
        }
        if (alegere.cont) {
            const auto it = conturi.constFind(r.idpers);
            if (it == conturi.constEnd())
                l << QLatin1StringView(";;");
            else
                for (int k = 0; k < 2; ++k)
                    l.Camp(QLatin1StringView(k == 0 ? "contul" : "banca"), kText, it->at(k)) << sep;
        }
        l.Camp(QStringLiteral("nr_intretinuti"), kNumar, QString::number(intretinuti.value(r.idpers))) << sep;
        if (a != adrese.constEnd() && !a->sectorGresit.isNull())
            throw std::runtime_error(QStringLiteral("Sectorul \"%1\" din adresa salariatului %2 nu este un numar "
                                                    "intreg ! Exportul nu a fost facut.")
                                         .arg(a->sectorGresit, a->nume)
                                         .toStdString());
        if (a == adrese.constEnd()) {
            l << QLatin1StringView(";;;");
        } else {
            l.Camp(QStringLiteral("adresa"), kText, a->text) << sep;
            if (a->areLocalitate) {
                l.Camp(QStringLiteral("localitate"), kText, a->localitate) << sep;
                l.Camp(QStringLiteral("judet"), kText, a->judet) << sep;
            } else
                l << QLatin1StringView(";;");
        }
        fisier.linii.push_back(std::move(l));
    }
    return fisier;
}

namespace {

// The 21 figures of a month: captions, the month row's columns, the
// statement's columns (the overtime figure sums two columns).
struct Cifra {
    const char* eticheta;
    const char* sal;
    const char* stat;
};
const Cifra kCifre[21] = {
    {"ore lucrate_%1;", "orelucrate", "orelucrate"},
    {"minute acord_%1;", "min_acord", "min_acord"},
    {"minute regie_%1;", "min_regie", "min_regie"},
    {"zile odihna_%1;", "zileco", "zileco"},
    {"zile medical unitate_%1;", "zilecmu", "zilecmu"},
    {"zile medical asig_%1;", "zilecmbfunass", "zilecmbfunass"},
    {"zile sarcina_%1;", "zile_cml", "zile_cml"},
    {"ore suplimentare_%1;", "coalesce(%1.oresup1, 0) + coalesce(%1.oresup2, 0)", nullptr},
    {"ore sd_%1;", "oresd", "oresd"},
    {"zile libere platite_%1;", "zlp", "zlp"},
    {"suma odihna_%1;", "sumaco", "sumaco"},
    {"suma medical unitate_%1;", "suma_cmu", "suma_cmu"},
    {"suma medical asigurari_%1;", "suma_cma", "suma_cma"},
    {"suma sarcina_%1;", "suma_cml", "suma_cml"},
    {"suma ore suplimantare_%1;", "sumaoresuplimentare", "sumaoresuplim"},
    {"suma ore sd_%1;", "sumaoresd", "sumaoresd"},
    // The month rows keep no amount of the paid free days: 0 for the
    // closed months.
    {"suma zlp_%1;", "-", "suma_zlp"},
    {"suma prime_%1;", "primabruta", "primabruta"},
    {"suma brut_%1;", "salbrut", "salbrut"},
    {"numar_tichete_%1;", "numartichete", "numartichete"},
    {"net_%1;", "salnet", "salnet"},
};

// The figures of one source as whole numbers (a null reads 0, a fraction
// is cut), joined into the month's text.
QString Cifre(bool dinStat, const QString& alias)
{
    QStringList v;
    for (const Cifra& c : kCifre) {
        const QString col = QString::fromLatin1(dinStat || !c.stat ? (c.stat ? c.stat : c.sal) : c.sal);
        if (!c.stat)
            v << QStringLiteral("(%1)::bigint::text").arg(col.arg(alias));
        else if (col == u"-")
            v << QStringLiteral("'0'");
        else
            v << QStringLiteral("coalesce(trunc(%1.%2::numeric), 0)::bigint::text").arg(alias, col);
    }
    return v.join(QStringLiteral(" || ';' || "));
}

}  // namespace

FisierText LiniiSalarizareCumulat()
{
    const int luna = dm->LunaCurenta;
    FisierText fisier;
    fisier.nume = QStringLiteral("salarizare_cumulat.txt");
    {
        LinieText cap(kAntet);
        cap << QLatin1StringView("sectia;nume;cnp;marca;functia;");
        for (int m = 1; m <= luna; ++m)
            for (const Cifra& c : kCifre) {
                const QString e = QString::fromLatin1(c.eticheta).arg(m);
                cap.Camp(QStringLiteral("antet"), kText, e.chopped(1)) << QLatin1Char(';');
            }
        fisier.linii.push_back(std::move(cap));
    }
    static const QString zero = QStringLiteral("0;").repeated(21);

    // The earlier months from the month rows, the open month from the
    // statement of every person at once: one figure text per person and
    // month.
    QHash<int, QHash<int, QString>> luni;
    {
        Interogare s(QStringLiteral("select s.idpers, s.luna, ") + Cifre(false, QStringLiteral("s"))
                     + QStringLiteral(" || ';' as cifre from %1salarizare as s where s.anul = :anul and s.luna >= 1 "
                                      "and s.luna < :luna"));
        s(QStringLiteral("anul"), dm->AnulCurent)(QStringLiteral("luna"), luna);
        for (TZQuery& q = s.Deschide(); !q.Eof(); q.Next())
            luni[s.Intreg("idpers")].insert(s.Intreg("luna"), s.Text("cifre"));
    }
    {
        Interogare s(QStringLiteral("select ca.idpers, ") + Cifre(true, QStringLiteral("ca"))
                     + QStringLiteral(" || ';' as cifre from %1calcul_stat(0, :luna, :anul, 0, 0, 1) as ca"));
        s(QStringLiteral("anul"), dm->AnulCurent)(QStringLiteral("luna"), luna);
        for (TZQuery& q = s.Deschide(); !q.Eof(); q.Next()) {
            auto& p = luni[s.Intreg("idpers")];
            if (!p.contains(luna))
                p.insert(luna, s.Text("cifre"));
        }
    }

    const QLatin1Char sep(';');
    for (const Sectie& sec : Sectii()) {
        Interogare s(QStringLiteral("select id, nume, prenume, cnp, marca, functia from %1personal as p "
                                    "where p.idsectie = :sectie order by p.id"));
        s(QStringLiteral("sectie"), sec.id);
        for (TZQuery& q = s.Deschide(); !q.Eof(); q.Next()) {
            const QString nume = NumeScris(s.Text("nume"), s.Text("prenume"));
            LinieText l(NumeInMesaj(nume));
            // An empty value is written as a blank.
            const auto blanc = [&](const char* c, const RegulaCamp& r, const QString& v) {
                if (ValoareInFisier(r, v).isEmpty())
                    l << QLatin1StringView(" ;");
                else
                    l.Camp(QLatin1String(c), r, v) << sep;
            };
            l.Camp(QStringLiteral("sectia"), kText, sec.denumire) << sep;
            l.Camp(QStringLiteral("nume"), kNume, nume) << sep;
            blanc("cnp", kCnp, s.Text("cnp"));
            blanc("marca", kText, s.Text("marca"));
            blanc("functia", kText, s.Text("functia"));
            // The month's figures, whole numbers each.
            const auto p = luni.value(s.Intreg("id"));
            for (int m = 1; m <= luna; ++m) {
                const QStringList cifre = p.value(m, zero).split(sep);
                for (int k = 0; k < int(std::size(kCifre)) && k < cifre.size(); ++k)
                    l.Camp(QString::fromLatin1(kCifre[k].eticheta).arg(m).chopped(1), kNumar, cifre[k]) << sep;
            }
            fisier.linii.push_back(std::move(l));
        }
    }
    return fisier;
}

}  // namespace modules
