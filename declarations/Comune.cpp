/*
 * Gathers the company's data for the declarations and sends their writes to the database. Reads go
 * through Deschide, which puts in the schema and binds the values; writes are first built as
 * statements with numbered parameters and then run together by RuleazaInTranzactie. Between the
 * two, Cnpuri collects persons and agreements and notes refusals instead of stopping at the first,
 * so a calculation feeds it all its rows, calls Ridica, and only then writes. The schema prefix
 * and the connection come from the shared dm, which must be ready before a query is opened.
 */
#include "declarations/Comune.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/DbValue.h"
#include "rules/SumeExacte.h"
#include "shell/Declaratii.h"
#include "shell/udm.h"

#include <algorithm>

namespace declarations {

QString CuSchema(const QString& sql) { return QString(sql).replace(QStringLiteral(":s."), dm->PrefixSchema); }

std::unique_ptr<TZQuery> Deschide(const QString& sql, const QVariantHash& valori)
{
    auto q = std::make_unique<TZQuery>(nullptr, QStringLiteral("qDeclaratii"));
    q->Connection = dm->db;
    q->SQL.SetText(CuSchema(sql));
    for (auto i = valori.cbegin(); i != valori.cend(); ++i)
        q->ParamByName(i.key()).SetValue(i.value());
    q->Open();
    return q;
}

// The joins do not promise to keep the order of the function's rows, so their ordinality is
// carried along and sorted on again at the end. The join to personal is a left one: a row without
// a card stays, with o_ordine NULL.
std::unique_ptr<TZQuery> StatulSectiilorActive(int luna, int anul, int ordonare)
{
    // o_ordine: its card's staff order (OrdineaFisierului).
    return Deschide(F("select c.*, coalesce(s.tip, 0) as tip_sectiei, p.ordine as o_ordine from "
                      ":s.calcul_stat_sectii(array(select id from :s.sectii where coalesce(tip, 0) <> 0 order by "
                      "denumire, id), :luna, :anul, :ordonare, 0) with ordinality c join :s.sectii s on s.id = "
                      "c.idsectie left join :s.personal p on p.id = c.idpers order by c.ordinality"),
                    {{F("luna"), luna}, {F("anul"), anul}, {F("ordonare"), ordonare}});
}

// The rows are read once into two parallel lists, record numbers and sort keys, and the positions
// OrdineaStatului returns are turned back into record numbers. With records 1, 2, 3 and the answer
// 2, 0, 1 the result is 3, 1, 2. The query is left at its end, so the caller has to move to each
// record itself.
std::vector<int> OrdineaFisierului(TZQuery& q, const Cnpuri& cnpuri, int ordonare)
{
    std::vector<int> rec;
    std::vector<RandStat> randuri;
    for (q.First(); !q.Eof(); q.Next()) {
        rec.push_back(q.RecNo());
        RandStat r;
        const int idpers = q.FieldByName(F("idpers")).AsInteger();
        // The section leads the key, then the staff order or the number: section 3 with order 12
        // gives "3|12", and a sort other than 1 or 2 gives just "3|".
        r.serie = q.FieldByName(F("idsectie")).AsString() + u'|' +
                  (ordonare == 1   ? q.FieldByName(F("o_ordine")).AsString()
                   : ordonare == 2 ? q.FieldByName(F("marca")).AsString()
                                   : QString());
        r.cheie = idpers;
        if (const RandPersoana* al = cnpuri.Identitate(cnpuri.CodulRandului(idpers))) {
            r.nume = al->nume;
            r.prenume = al->prenume;
        } else {
            r.nume = q.FieldByName(F("nume")).AsString();
            r.prenume = q.FieldByName(F("prenume")).AsString();
        }
        randuri.push_back(std::move(r));
    }
    std::vector<int> ordine;
    for (int k : OrdineaStatului(*dm->db, randuri, CodePage::Windows1250))
        ordine.push_back(rec[size_t(k)]);
    return ordine;
}

std::vector<int> OrdineaConventiilor(TZQuery& q, const QStringList& coduri, const Cnpuri& cnpuri)
{
    std::vector<int> rec;
    std::vector<RandSubNume> randuri;
    qsizetype i = 0;
    // i follows the rows, so coduri has to be in the query's own order; past its end value(i)
    // gives an empty code and the row's own names count.
    for (q.First(); !q.Eof(); q.Next(), ++i) {
        rec.push_back(q.RecNo());
        const RandPersoana* scrisa = cnpuri.ScrisaSub(coduri.value(i));
        const auto nume = [&](const char* c) {
            const TField& f = q.FieldByName(F(c));
            return f.IsNull() ? QString() : f.AsString();
        };
        randuri.push_back({0, scrisa ? scrisa->nume : nume("nume"), scrisa ? scrisa->prenume : nume("prenume"),
                           q.FieldByName(F("idpers")).AsInteger()});
    }
    std::vector<int> ordine;
    for (int k : OrdineaSubNume(*dm->db, randuri, CodePage::Windows1250))
        ordine.push_back(rec[size_t(k)]);
    return ordine;
}

// Empty text, letters, a decimal part or a number too large for 64 bits all fail the conversion
// and throw; " 12 " gives 12.
qint64 Numar(const QString& text, const QString& ce)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw Exception(QStringLiteral("%1 \"%2\" nu este un numar intreg.").arg(ce, text.trimmed()));
    return v;
}

CoduriAngajator Coduri(const QString& cui)
{
    CoduriAngajator c;
    c.cod = cui.trimmed();
    c.persoana = c.cod.size() > 12;
    // An empty code leaves both numbers 0, but anything else has to be a whole number: 13 digits
    // go to cnpa, 8 to cf, and "RO123" throws.
    const qint64 v = c.cod.isEmpty() ? 0 : Numar(c.cod, QStringLiteral("Codul fiscal al firmei"));
    (c.persoana ? c.cnpa : c.cf) = v;
    return c;
}

Registru ImparteRegistru(const QString& registru)
{
    Registru r;
    if (registru.isEmpty())
        return r;
    const QStringList p = registru.split(QLatin1Char('/'));
    if (p.size() < 3)
        throw Exception(QStringLiteral("Numarul de inregistrare la registrul comertului \"%1\" nu are forma "
                                       "prefix/numar/an.")
                            .arg(registru));
    const QString ce = QStringLiteral("Numarul de inregistrare la registrul comertului");
    r.prefix = p[0];
    r.numar = Numar(p[1], ce);
    // What follows the second "/" is joined again, so a text with a third one, as
    // "J40/12/34/2005", reaches Numar as "34/2005" and is refused rather than cut.
    r.an = Numar(p.mid(2).join(QLatin1Char('/')), ce);
    return r;
}

std::optional<Semnatar> SemnatarDeclaratii()
{
    auto q = Deschide(QStringLiteral("select p.nume, p.prenume, p.functia from :s.responsabili as r, :s.personal as p "
                                     "where r.idpers = p.id and r.declaratie = 1 order by r.id limit 1"));
    if (q->IsEmpty())
        return std::nullopt;
    return Semnatar{NumeScris(q->FieldByName(QStringLiteral("nume")).AsString()),
                    NumeScris(q->FieldByName(QStringLiteral("prenume")).AsString()),
                    q->FieldByName(QStringLiteral("functia")).AsString()};
}

QString CodJudet(const QString& judet)
{
    auto q = Deschide(QStringLiteral("select cod from :s.judete where nume = :nume order by id limit 1"),
                      {{QStringLiteral("nume"), judet}});
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("cod")).AsString();
}

std::optional<QHash<QString, QString>> ParametriiLunii()
{
    auto q = Deschide(QStringLiteral("select * from :s.parametri where luna = :luna and anul = :anul order by id limit 1"),
                      {{QStringLiteral("luna"), dm->LunaCurenta}, {QStringLiteral("anul"), dm->AnulCurent}});
    if (q->IsEmpty())
        return std::nullopt;
    QHash<QString, QString> p;
    for (int i = 0; i < q->FieldCount(); ++i)
        p.insert(q->Fields(i).FieldName().toLower(), q->Fields(i).AsString());
    return p;
}

Currency Procent(const std::optional<QHash<QString, QString>>& p, const char* coloana, Currency implicit)
{
    // No row for the month gives the default, but a row with a blank column, or without that
    // column, gives 0: the default does not stand in for a value left empty.
    if (!p)
        return implicit;
    const QString v = p->value(QString::fromLatin1(coloana)).trimmed();
    return v.isEmpty() ? Currency() : Currency::FromString(v);
}

qint64 Intreg(const std::optional<QHash<QString, QString>>& p, const char* coloana, qint64 implicit)
{
    if (!p)
        return implicit;
    const QString v = p->value(QString::fromLatin1(coloana)).trimmed();
    return v.isEmpty() ? 0 : Numar(v, QString::fromLatin1(coloana));
}

QString CuSeparator(const QString& folder) { return folder.endsWith(QLatin1Char('/')) ? folder : folder + u'/'; }

}  // namespace declarations

namespace declarations {

void RuleazaInTranzactie(const std::vector<Instructiune>& instructiuni)
{
    std::vector<TPgStatement> s;
    s.reserve(instructiuni.size());
    for (const Instructiune& i : instructiuni) {
        TPgParams p;
        for (const QVariant& v : i.valori)
            p.push_back(pgtext::FromVariant(v));
        s.push_back({CuSchema(i.sql), std::move(p)});
    }
    // The values are converted above, before the transaction opens, so a failing conversion leaves
    // nothing begun. An exception from ExecuteScript skips the Commit.
    TransactionGuard tr(*dm->db);
    if (!s.empty())
        dm->db->ExecuteScript(s);
    tr.Commit();
}

void ProceseazaMesaje() { TApplication::ProcessMessages(); }

}  // namespace declarations

namespace declarations {

Instructiune Inserare(const QString& tabel, const Coloane& c)
{
    QStringList nume, semne;
    QVariantList valori;
    for (const auto& [n, v] : c) {
        nume << n;
        valori << v;
        // The value is added before its number is taken, so the first column gets $1. Only values
        // are bound; table and column names go into the text as given.
        semne << QStringLiteral("$%1").arg(valori.size());
    }
    return {QStringLiteral("insert into :s.%1 (%2) values (%3)").arg(tabel, nume.join(u", "), semne.join(u", ")), valori};
}

Instructiune Actualizare(const QString& tabel, const Coloane& c, int id)
{
    QStringList atribuiri;
    // The id holds $1, so the columns start at $2: a single column nume gives "set nume = $2 where
    // id = $1". At least one column is needed, or the set list is empty.
    QVariantList valori{id};
    for (const auto& [n, v] : c) {
        valori << v;
        atribuiri << QStringLiteral("%1 = $%2").arg(n).arg(valori.size());
    }
    return {QStringLiteral("update :s.%1 set %2 where id = $1").arg(tabel, atribuiri.join(u", ")), valori};
}

}  // namespace declarations

namespace declarations {

std::vector<QHash<QString, QString>> Randuri(const QString& sql, const QVariantHash& valori)
{
    std::vector<QHash<QString, QString>> r;
    auto q = Deschide(sql, valori);
    for (q->First(); !q->Eof(); q->Next()) {
        QHash<QString, QString> rand;
        for (int i = 0; i < q->FieldCount(); ++i)
            if (!q->Fields(i).IsNull())
                rand.insert(q->Fields(i).FieldName().toLower(), q->Fields(i).AsString());
        r.push_back(rand);
    }
    return r;
}

}  // namespace declarations

namespace declarations {

qint64 Lei(TZQuery& q, const char* coloana)
{
    return sume::Rotunjit(sume::Din(q.FieldByName(F(coloana)).AsCurrency()));
}

int Int(TZQuery& q, const char* coloana) { return q.FieldByName(F(coloana)).AsInteger(); }

}  // namespace declarations

namespace declarations {

void Cnpuri::Refuza(const char* camp, const QString& nume, const QString& motiv)
{
    const QString linie = QStringLiteral("campul %1 la %2: %3").arg(QLatin1String(camp), NumeInMesaj(nume), motiv);
    // The whole line is compared, so a person refused for two reasons is listed twice, but the
    // same refusal met on several rows once.
    if (!refuzuri_.contains(linie))
        refuzuri_ << linie;
}

QString Cnpuri::Cheie(const QString& cnp, const QString& nume, const char* camp)
{
    QString motiv;
    const QString cod = persoane_.Cunoscut(cnp, nume, motiv);
    if (cod.isEmpty())
        Refuza(camp, nume, motiv);
    return cod;
}

QString Cnpuri::Persoana(const RandPersoana& rand, const char* camp)
{
    QString motiv;
    // motiv is passed on by reference, so Alaturat sees the reason Adauga writes into it whichever
    // argument is evaluated first; a copy could be taken while it is still empty.
    return Alaturat(persoane_.Adauga(rand, motiv), rand, camp, motiv);
}

QString Cnpuri::Conventie(const RandPersoana& rand, const char* camp)
{
    QString motiv;
    return Alaturat(persoane_.AdaugaConventie(rand, motiv), rand, camp, motiv);
}

QString Cnpuri::Alaturat(const QString& cod, const RandPersoana& rand, const char* camp, const QString& motiv)
{
    if (cod.isEmpty())
        Refuza(camp, rand.nume + u' ' + rand.prenume, motiv);
    return cod;
}

QString Cnpuri::Cod(const QString& cnp, const QString& nume, const char* camp)
{
    const QString motiv = MotivCnp(cnp);
    if (!motiv.isEmpty()) {
        Refuza(camp, nume, motiv);
        return {};
    }
    return CnpInFisier(cnp);
}

bool Cnpuri::Coasigurat(const RandCoasigurat& rand, const char* camp)
{
    QString motiv;
    if (persoane_.AdaugaCoasigurat(rand, motiv))
        return true;
    Refuza(camp, rand.nume + u' ' + rand.prenume, motiv);
    return false;
}

void Cnpuri::Cunoscut(const RandPersoana& rand)
{
    QString motiv;
    // The reason is dropped and Refuza is not called, so a bad code of the other declaration does
    // not make Ridica throw.
    persoane_.Adauga(rand, motiv);
}

void Cnpuri::ConventieCunoscuta(const RandPersoana& rand)
{
    QString motiv;
    persoane_.AdaugaConventie(rand, motiv);
}

void Cnpuri::OrdoneazaCoasigurati()
{
    std::vector<RandSubNume> randuri;
    for (int loc = 0; loc < persoane_.NumarCoasigurati(); ++loc) {
        const RandCoasigurat c = persoane_.CaInFisier(loc);
        randuri.push_back({0, c.nume, c.prenume, loc});
    }
    // Rows are pushed from place 0 up without gaps, so the positions OrdineaSubNume returns are
    // the dependants' places themselves and need no translation as in OrdineaConventiilor.
    persoane_.OrdoneazaCoasigurati(OrdineaSubNume(*dm->db, randuri, CodePage::Windows1250));
}

void Cnpuri::Ridica() const
{
    // The checks above only note what they refuse and hand back an empty code or false, so
    // skipping this call would let such rows go on. With nothing refused it simply returns.
    if (!refuzuri_.isEmpty())
        throw ValoriRefuzate(QStringLiteral("Declaratia nu a fost calculata. Valori care nu pot intra in ea:"), refuzuri_);
}

}  // namespace declarations
