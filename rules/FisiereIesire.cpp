#include "rules/FisiereIesire.h"

#include "platform/core/ComposedText.h"
#include "platform/core/Exceptions.h"
#include "platform/sys/ScriereFisiere.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

std::function<void(const QString& tinta)> LaFisierJudecat;

namespace {

void Judecat(const QString& tinta)
{
    if (LaFisierJudecat)
        LaFisierJudecat(tinta);
}

}  // namespace

void PersoaneInFisier::Incepe()
{
    campCnp_.clear();
    campMarca_.clear();
    nume_.clear();
    campCoasigurat_.clear();
    numeCoasigurat_.clear();
}

void PersoaneInFisier::Camp(const QString& camp, const RegulaCamp& r, const QString& valoare)
{
    if (r.coasigurat) {
        if (r.fel == FelCamp::Cnp) {
            campCoasigurat_ = camp;
            cnpCoasigurat_ = valoare;
        } else {
            numeCoasigurat_ << valoare;
        }
        return;
    }
    if (!r.persoana)
        return;
    if (r.fel == FelCamp::Cnp) {
        campCnp_ = camp;
        cnp_ = valoare;
    } else if (r.fel == FelCamp::Marca) {
        campMarca_ = camp;
        marca_ = valoare;
    } else {
        nume_ << valoare;
    }
}

std::vector<std::pair<QString, QString>> PersoaneInFisier::Termina(const QString& cine)
{
    std::vector<std::pair<QString, QString>> r;
    QString motiv;
    const QString nume = nume_.join(u' ');
    if (dupaCnp_ && !campCnp_.isEmpty() && MotivCnp(cnp_).isEmpty() && !Gol(nume) &&
        cnpuri_.Cheie(cnp_, nume, motiv).isEmpty())
        r.push_back({campCnp_, motiv});
    if (!campMarca_.isEmpty() && MotivMarca(marca_).isEmpty() && marci_.Cheie(marca_, cine, motiv).isEmpty())
        r.push_back({campMarca_, motiv});
    // A dependant is a person too: his code names one person of the file.
    const QString numeCoasigurat = numeCoasigurat_.join(u' ');
    if (dupaCnp_ && !campCoasigurat_.isEmpty() && MotivCnp(cnpCoasigurat_).isEmpty() && !Gol(numeCoasigurat) &&
        cnpuri_.Cheie(cnpCoasigurat_, numeCoasigurat, motiv).isEmpty())
        r.push_back({campCoasigurat_, motiv});
    return r;
}

namespace {

// ---- dBase ----

// Names, addresses and titles the authorities' layouts hold only so far:
// their first characters go into the field, as the layouts mean. Any other
// text (a code, an account, a mail address, a phone) that does not fit
// stops the writing.
bool CampTaiat(const QString& camp)
{
    static const QSet<QString> taiate = [] {
        QSet<QString> s;
        for (const char* n :
             {"NUME", "PRENUME", "NUMEC", "PRENUMEC", "NREP", "PREP", "NUME_ASIG", "NUMEPREN", "NUME_PREN", "DEN",
              "DEN_ANG", "NUMEA", "PREA", "FUNCTA", "BANCA", "LOC", "STR", "NRA", "BL", "SC", "ET", "AP", "JUD",
              "A_LOCA", "A_STR", "A_NR", "A_BL", "A_SC", "A_ET", "A_AP", "ADR_LOC", "ADR_STR", "ADR_NR", "ADR_BL",
              "ADR_SC", "ADR_ET", "ADR_AP", "ADR_JUD", "B1", "B2", "B3", "B4", "F1", "F2", "F3", "F4"})
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return taiate.contains(camp);
}

// Who a record is, for the clerk: the insured person, the employer, the
// payment order, a person by his code or his marca, else its number in the
// file. A record of a dependant (`coasigurati`: the file's records are
// dependants of the persons they name by code) without a name is named as
// one, never by his insured person's code.
QString CineEste(const QHash<QString, QString>& rand, int nr, bool coasigurati = false)
{
    auto v = [&](const char* k) { return rand.value(QString::fromLatin1(k)).trimmed(); };
    auto doua = [&](const char* a, const char* b) { return (v(a) + u' ' + v(b)).trimmed(); };
    if (coasigurati && doua("numec", "prenumec").isEmpty()) {
        const QString al = v("cnp").isEmpty() ? QString() : QStringLiteral(" al CNP ") + NumeInMesaj(v("cnp"));
        return v("cnpc").isEmpty() ? QStringLiteral("coasiguratul fara nume si CNP") + al
                                   : QStringLiteral("coasiguratul CNP %1").arg(NumeInMesaj(v("cnpc"))) + al;
    }
    QString cine = v("nume_asig");
    if (cine.isEmpty())
        cine = doua("nume", "prenume");
    if (cine.isEmpty())
        cine = v("numepren");
    if (cine.isEmpty())
        cine = v("nume_pren");
    if (cine.isEmpty())
        cine = doua("numec", "prenumec");
    if (cine.isEmpty() && (rand.contains(QStringLiteral("den")) || rand.contains(QStringLiteral("den_ang"))))
        cine = QStringLiteral("angajator");
    if (cine.isEmpty() && !v("nrop").isEmpty())
        cine = QStringLiteral("ordinul de plata ") + v("nrop");
    // A person without a name, by his code, else by his marca.
    if (cine.isEmpty() && !v("cnp").isEmpty())
        cine = QStringLiteral("CNP ") + v("cnp");
    if (cine.isEmpty() && !v("marca").isEmpty())
        cine = QStringLiteral("marca ") + v("marca");
    return cine.isEmpty() ? QStringLiteral("inregistrarea %1").arg(nr) : NumeInMesaj(cine);
}

// Why the value cannot be set in the field (empty when it was set).
QString SeteazaCamp(TDbfField& c, const QString& dat, const RegulaCamp& r, CodePage cp)
{
    QString valoare = dat;
    if (c.FieldType() == 'C') {
        // A code is written without blanks around it (a personal code in
        // its one file form), a name as every file writes it; a text's
        // trailing blanks are the field's padding.
        if (r.fel == FelCamp::Cnp)
            valoare = CnpInFisier(valoare);
        else if (r.fel == FelCamp::Nume)
            valoare = NumeScris(valoare);
        else if (r.fel == FelCamp::Cont || r.fel == FelCamp::Cifre || r.fel == FelCamp::Marca)
            while (valoare.startsWith(u' '))
                valoare.remove(0, 1);
        QString text = valoare;
        while (text.endsWith(u' '))
            text.chop(1);
        const QString motiv = MotivRefuz(text, r, cp);
        if (!motiv.isEmpty())
            return motiv;
    }
    if (c.FieldType() == 'N' || c.FieldType() == 'F') {
        const QString t = valoare.trimmed();
        // The person's code and his dependant's: the record is the person,
        // and his 13 digits go in as they stand, a leading zero kept.
        if (r.fel == FelCamp::Cnp) {
            if (Gol(valoare)) {
                if (r.obligatoriu)
                    return QStringLiteral("lipseste");
                c.Clear();
                return {};
            }
            // A number first, as every numeric field.
            const QString numar = t.isEmpty() ? QString() : MotivRefuz(t, {FelCamp::Numar});
            if (!numar.isEmpty())
                return numar;
            const QString cod = MotivCnp(valoare);
            if (!cod.isEmpty())
                return cod;
            c.SetAsDigits(CnpInFisier(valoare));
            return {};
        }
        // A marca as its number: "007" and " 7" are 7.
        if (r.fel == FelCamp::Marca) {
            const QString motiv = MotivMarca(valoare);
            if (!motiv.isEmpty())
                return motiv;
            valoare = MarcaInFisier(valoare);
        } else {
            // A number as PostgreSQL writes it; anything else (an exponent)
            // is not read the same by every reader.
            RegulaCamp numar = r;
            if (numar.fel != FelCamp::Suma)
                numar.fel = FelCamp::Numar;
            numar.lungime = 0;
            const QString motiv = t.isEmpty() && !r.obligatoriu ? QString() : MotivRefuz(t, numar, cp);
            if (!motiv.isEmpty())
                return motiv;
        }
    }
    try {
        c.SetAsString(valoare, TDbfTextFit::Cut);
        return {};
    } catch (const Exception&) {
        const QString t = valoare.trimmed();
        if (c.FieldType() == 'D')
            return QStringLiteral("\"%1\" nu este o data").arg(t);
        bool numar = false;
        t.toDouble(&numar);
        return numar ? QStringLiteral("%1 nu incape in cele %2 pozitii ale campului").arg(t).arg(c.Width())
                     : QStringLiteral("\"%1\" nu este un numar").arg(t);
    }
}

}  // namespace

RegulaCamp RegulaDbf(const TDbfFieldDef& def)
{
    const QString c = def.Name.toUpper();
    static const QSet<QString> numePersoana = {QStringLiteral("NUME"), QStringLiteral("PRENUME"),
                                               QStringLiteral("NUME_ASIG"), QStringLiteral("NUMEPREN"),
                                               QStringLiteral("NUME_PREN")};
    static const QSet<QString> numeRequired = {QStringLiteral("NUMEC"), QStringLiteral("PRENUMEC"),
                                               QStringLiteral("DEN"), QStringLiteral("DEN_ANG")};
    static const QSet<QString> alteNume = {QStringLiteral("NUMEA"), QStringLiteral("PREA"), QStringLiteral("NREP"),
                                           QStringLiteral("PREP"), QStringLiteral("NUMEANT")};
    RegulaCamp r;
    const bool numeric = def.Type == 'N' || def.Type == 'F';
    if (c == u"CNP") {
        r = {FelCamp::Cnp, 0, {}, true, true};
    } else if (c == u"CNPC") {
        r = {FelCamp::Cnp, 0, {}, false, false, true};
    } else if (c == u"CNP_COPIL") {
        r = {FelCamp::Cnp, 0, {}, false, false};
    } else if (numeric) {
        r.fel = c == u"MARCA" ? FelCamp::Marca : FelCamp::Numar;
        r.obligatoriu = r.persoana = c == u"MARCA";
    } else if (numePersoana.contains(c)) {
        r = kNumePersoanei;
    } else if (numeRequired.contains(c)) {
        const bool den = c.startsWith(u"DEN");
        r = {den ? FelCamp::Text : FelCamp::Nume, 0, {}, true, false, !den};
    } else if (alteNume.contains(c)) {
        r.fel = FelCamp::Nume;
    } else if (c == u"CUI" || c == u"CF") {
        r.fel = FelCamp::Cont;
    }
    if (def.Type == 'C' && !CampTaiat(c) && r.fel != FelCamp::Cnp)
        r.lungime = def.Width;
    return r;
}

QStringList RefuzuriPersoanaDbf(const QHash<QString, QString>& rand, PersoaneInFisier& persoane, const QString& unde)
{
    QStringList motive;  // "CAMP: motiv", named once any is refused
    persoane.Incepe();
    // In the order the authorities' layouts hold them.
    for (const char* n : {"nume_asig", "nume", "prenume", "cnp", "cnpc", "numec", "prenumec"}) {
        const QString camp = QString::fromLatin1(n);
        const auto v = rand.constFind(camp);
        if (v == rand.cend())
            continue;
        const RegulaCamp r = RegulaDbf({camp, 'C', 0, 0});
        persoane.Camp(camp.toUpper(), r, *v);
        // A dependant's field left empty is left out of the file written
        // from the record, as a value the record does not have.
        const QString motiv = r.coasigurat && Gol(*v)     ? QString()
                              : r.fel == FelCamp::Cnp ? MotivCnp(*v)
                                                      : MotivRefuz(*v, r);
        if (!motiv.isEmpty())
            motive << camp.toUpper() << motiv;
    }
    for (const auto& [camp, motiv] : persoane.Termina(QString()))
        motive << camp << motiv;
    QStringList l;
    if (motive.isEmpty())
        return l;
    const bool coasigurat = rand.contains(QStringLiteral("cnpc")) || rand.contains(QStringLiteral("numec"));
    const QString cine = CineEste(rand, 0, coasigurat);
    for (qsizetype i = 0; i + 1 < motive.size(); i += 2)
        l << QStringLiteral("campul %1 la %2 (%3): %4").arg(motive[i], cine, unde, motive[i + 1]);
    return l;
}

void ScrieFisiereDbf(const QString& folder, const std::vector<FisierDbf>& fisiere,
                     const std::function<void()>& inainteDeInlocuire, const QString& antet)
{
    // Every file is made in full and every value judged first; only then
    // do they replace their targets, together, so a failure on the way
    // leaves the folder's set as it was.
    ScriereFisiere scriere;
    RefuzuriFisier refuzuri;
    for (const FisierDbf& f : fisiere) {
        const QString tinta = QDir(folder).filePath(f.nume);
        TDbfTable t;
        t.SetFilePath(scriere.Temporar(tinta));
        TDbfTable vechi;
        if (!f.structuraDin.isEmpty())
            vechi.SetFilePath(f.structuraDin);
        if (!f.structuraDin.isEmpty() && vechi.Exists()) {
            t.CopyFrom(vechi.FilePath());
            t.Open();
            t.EmptyTable();
        } else {
            t.CreateTable(f.campuri);
            t.Open();
        }
        // The fields the program writes: a field the outside program's
        // file has of its own is its, left blank and judged by nothing.
        QSet<QString> aleProgramului;
        for (const TDbfFieldDef& c : f.campuri)
            aleProgramului.insert(c.Name.toUpper());
        std::vector<RegulaCamp> reguli;
        std::vector<bool> scrise;
        bool cuCoasigurati = false;
        for (int i = 0; i < t.FieldCount(); ++i) {
            const TDbfFieldDef def{t.Fields(i).FieldName(), t.Fields(i).FieldType(), t.Fields(i).Width(),
                                   t.Fields(i).Decimals()};
            reguli.push_back(f.reguli.value(def.Name.toUpper(), RegulaDbf(def)));
            scrise.push_back(f.structuraDin.isEmpty() || aleProgramului.contains(def.Name.toUpper()));
            cuCoasigurati = cuCoasigurati || reguli.back().coasigurat;
        }
        PersoaneInFisier persoane(f.persoaneDupaCnp);
        int nr = 0;
        for (const QHash<QString, QString>& rand : f.inregistrari) {
            ++nr;
            const QString cine = CineEste(rand, nr, cuCoasigurati);
            // A field of another person than the record's (the signatory)
            // names him.
            auto refuza = [&](const QString& camp, const QString& motiv, const QString& alCui = {}) {
                refuzuri.Adauga(
                    QStringLiteral("campul %1 la %2 (%3): %4").arg(camp, alCui.isEmpty() ? cine : alCui, f.nume, motiv));
            };
            persoane.Incepe();
            t.Append();
            for (int i = 0; i < t.FieldCount(); ++i) {
                if (!scrise[size_t(i)])
                    continue;
                TDbfField& c = t.Fields(i);
                const RegulaCamp& r = reguli[size_t(i)];
                const auto v = rand.constFind(c.FieldName().toLower());
                // Who the record's person is cannot be left out.
                if (v == rand.cend()) {
                    if (r.obligatoriu && r.persoana)
                        refuza(c.FieldName(), QStringLiteral("lipseste"));
                    continue;
                }
                persoane.Camp(c.FieldName(), r, *v);
                const QString motiv = SeteazaCamp(c, *v, r, t.CodePage);
                if (!motiv.isEmpty())
                    refuza(c.FieldName(), motiv, r.cine);
            }
            for (const auto& [camp, motiv] : persoane.Termina(cine))
                refuza(camp, motiv);
            t.Post();
        }
        t.Close();
    }
    refuzuri.Ridica(antet);
    for (const FisierDbf& f : fisiere)
        Judecat(QDir(folder).filePath(f.nume));
    if (inainteDeInlocuire)
        inainteDeInlocuire();
    scriere.Inlocuieste();
}

// ---- text ----

LinieText& LinieText::operator<<(QLatin1StringView format)
{
    Bucata b;
    b.text = QString(format);
    bucati_.push_back(std::move(b));
    return *this;
}

LinieText& LinieText::operator<<(QLatin1Char format)
{
    const char c = format.toLatin1();
    return *this << QLatin1StringView(&c, 1);
}

LinieText& LinieText::Camp(const QString& camp, const RegulaCamp& regula, const QString& valoare, Asezare asezare)
{
    Bucata b;
    b.text = valoare;
    b.camp = true;
    b.nume = camp;
    b.regula = regula;
    b.asezare = asezare;
    bucati_.push_back(std::move(b));
    return *this;
}

LinieText LinieText::Pastrata(const QByteArray& octeti)
{
    LinieText l;
    l.pastrata_ = true;
    l.octeti_ = octeti;
    return l;
}

FisierText FisierText::DinLinii(const QString& nume, const QString& cale, const QStringList& linii, const QString& cine)
{
    FisierText f;
    f.nume = nume;
    f.cai = {cale};
    for (const QString& l : linii) {
        LinieText x(cine);
        x.Camp(QStringLiteral("linia"), {FelCamp::Text}, l);
        f.linii.push_back(std::move(x));
    }
    return f;
}

void ScrieFisierBon(const QString& cale, const QStringList& linii)
{
    ScrieFisiereText({FisierText::DinLinii(QFileInfo(cale).fileName(), cale, linii, QStringLiteral("bonul"))});
}

QString ValoareInFisier(const RegulaCamp& regula, const QString& valoare)
{
    switch (regula.fel) {
    case FelCamp::Cnp: return CnpInFisier(valoare);
    case FelCamp::Marca: return MarcaInFisier(valoare);
    case FelCamp::Nume: return NumeScris(valoare);
    default: return ComposedText(valoare);
    }
}

QByteArray ContinutText(const FisierText& f)
{
    RefuzuriFisier refuzuri;
    PersoaneInFisier persoane(f.persoaneDupaCnp);
    QByteArray octeti;
    QString linie;
    for (const LinieText& l : f.linii) {
        if (l.EstePastrata()) {
            if (refuzuri.Gol())
                octeti += l.Octeti() + f.sfarsitRand;
            continue;
        }
        persoane.Incepe();
        linie.clear();
        // A value a line writes twice (a caption before each of its
        // columns) is named once.
        QStringList aleLiniei;
        for (const LinieText::Bucata& b : l.Bucati()) {
            if (!b.camp) {
                linie += b.text;
                continue;
            }
            // A personal code, a marca and a name are judged as they are
            // written: without the blanks at their ends, a marca that is a
            // number without its leading zeros ("0000057" fits 6 as 57).
            const QString judecat = b.regula.fel == FelCamp::Marca && MotivMarca(b.text).isEmpty() ? MarcaInFisier(b.text)
                                    : b.regula.fel == FelCamp::Cnp || b.regula.fel == FelCamp::Marca
                                        ? CnpInFisier(b.text)
                                    : b.regula.fel == FelCamp::Nume ? NumeScris(b.text)
                                                                    : b.text;
            const QString motiv = MotivRefuz(judecat, b.regula, f.codePage);
            if (!motiv.isEmpty()) {
                const QString r = QStringLiteral("%1 - campul %2: %3").arg(l.Cine(), b.nume, motiv);
                if (!aleLiniei.contains(r)) {
                    aleLiniei << r;
                    refuzuri.Adauga(r);
                }
            }
            persoane.Camp(b.nume, b.regula, b.text);
            const QString v = ValoareInFisier(b.regula, b.text);
            const Asezare& a = b.asezare;
            linie += a.latime <= 0 ? v : a.dreapta ? v.rightJustified(a.latime, a.umplere) : v.leftJustified(a.latime, a.umplere);
        }
        for (const auto& [camp, motiv] : persoane.Termina(l.Cine()))
            refuzuri.Adauga(QStringLiteral("%1 - campul %2: %3").arg(l.Cine(), camp, motiv));
        if (refuzuri.Gol())
            octeti += EncodeText(linie, f.codePage) + f.sfarsitRand;
    }
    refuzuri.Ridica(QStringLiteral("Fisierul %1 nu a fost scris. Valori care nu pot intra in el:").arg(f.nume));
    return octeti + f.dupaLinii;
}

void ScrieFisiereText(const std::vector<FisierText>& fisiere)
{
    std::vector<QByteArray> continut;
    for (const FisierText& f : fisiere)
        continut.push_back(ContinutText(f));
    ScriereFisiere scriere;
    for (size_t i = 0; i < fisiere.size(); ++i)
        for (const QString& cale : fisiere[i].cai) {
            Judecat(cale);
            scriere.Scrie(cale, continut[i]);
        }
    scriere.Inlocuieste();
}

// ---- XML ----

QStringList RefuzuriXml(const QByteArray& continut, const SchemaXml& schema)
{
    RefuzuriFisier refuzuri;
    PersoaneInFisier persoane(schema.persoaneDupaCnp);
    std::vector<ElementCitit> cale;
    QXmlStreamReader x(continut);
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::EndElement) {
            cale.pop_back();
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        ElementCitit e;
        e.nume = x.name().toString();
        const QXmlStreamAttributes atribute = x.attributes();
        for (const QXmlStreamAttribute& a : atribute)
            e.atribute.insert(a.name().toString(), a.value().toString());
        cale.push_back(std::move(e));
        persoane.Incepe();
        QString cine;
        for (const QXmlStreamAttribute& a : atribute) {
            const QString nume = a.name().toString();
            const RegulaCamp r = schema.regula(cale, nume);
            persoane.Camp(nume, r, a.value().toString());
            const QString judecat =
                r.fel == FelCamp::Cnp ? CnpInFisier(a.value().toString()) : a.value().toString();
            if (MotivRefuz(judecat, r, CodePage::Utf8).isEmpty())
                continue;
            if (cine.isNull())
                cine = schema.cine(cale);
            refuzuri.Verifica(cine, schema.camp(cale, nume), judecat, r, CodePage::Utf8);
        }
        const auto refuzate = persoane.Termina(QString());
        for (const auto& [camp, motiv] : refuzate)
            refuzuri.Adauga(QStringLiteral("%1 - campul %2: %3").arg(schema.cine(cale), schema.camp(cale, camp), motiv));
    }
    if (x.hasError())
        refuzuri.Adauga(QStringLiteral("documentul nu este XML: %1 (linia %2)").arg(x.errorString()).arg(x.lineNumber()));
    return refuzuri.Linii();
}

void ScrieFisierXml(const QString& cale, const QByteArray& continut, const SchemaXml& schema)
{
    ScrieFisierXml(cale, continut, schema.antet, RefuzuriXml(continut, schema));
}

void ScrieFisierXml(const QString& cale, const QByteArray& continut, const QString& antet, const QStringList& refuzuri)
{
    if (!refuzuri.isEmpty())
        throw ValoriRefuzate(antet, refuzuri);
    Judecat(cale);
    ScrieFisierIntreg(cale, continut);
}
