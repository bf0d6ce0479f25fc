// One table of a person's cases against every writer of a file that leaves
// the building, each through the functions its window calls, over one
// company (the declarations' fixture, October 2012). The cases go into
// BADEA ION (id 2, marca 2) and DUMA EVA (id 4, marca 4), and into the two
// agreements IONESCU VLAD and JIANU LIA: two empty codes, a NULL code, a
// code of blanks of every kind, 12 and 14 digits, a leading zero, a blank
// after the code, one code under two names, a name of no-break spaces; one
// person's two contracts whose names read the same though typed otherwise
// (Ş with a cedilla and Ș with a comma, letter case, blanks, a decomposed
// letter); an agreement under an employee's code and two agreements under
// one code, with other names; a name with a right-to-left mark, a tab or a
// letter the code page lacks; two marcas one number apart only by a zero, a
// negative marca, negative hours.
//
// Each cell is either refused, every line naming the person and the field
// as the one rule words it, and nothing is written; or written, and an
// independent reader (shapelib, an XML stream reader, iconv, the server for
// the database's rows) finds each person with his code as the files write
// it. The writers that join or count persons by their code (declaration
// 112, the pension, unemployment and health declarations, the year file, the
// cumulation of several payrolls, the DOS takeover's check) refuse one code
// under two names and take two contracts whose names read alike as one
// person; the others (bank files, card transfer, exports, the hours and the
// mutual-aid fund's files) write both persons, each with the code typed.
// The files that hold no person (the inspectorate's record, decl100.txt)
// stay the same bytes.
#include "Cititori.h"
#include "FisiereDb.h"

#include "d112/RulareD112.h"
#include "declarations/CalculPensii.h"
#include "declarations/CalculSanatate.h"
#include "declarations/CalculSomaj.h"
#include "declarations/FisiereDeclaratii.h"
#include "declarations/FisiereSanatate.h"
#include "declarations/uDecItm.h"
#include "fiscal/CumulDeclaratii.h"
#include "fiscal/FiseFiscale.h"
#include "fiscal/SalvareCumul.h"
#include "modules/Car.h"
#include "modules/Export.h"
#include "payments/FisiereBanca.h"
#include "payments/ObligatiiBugetare.h"
#include "payments/TransferCard.h"
#include "payments/ud100.h"
#include "platform/core/TextCodec.h"
#include "platform/db/ZConnection.h"
#include "platform/files/DbfTable.h"
#include "rules/FormateBanca.h"
#include "rules/ValoriFisiere.h"
#include "takeover/PreluareDos.h"
#include "tests/fiscal/CumulFoldere.h"
#include "tests/support/CitireDbf.h"
#include "tests/support/FisierDos.h"
#include "tests/support/TestFiles.h"
#include "timesheet/FoaiePrezenta.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The persons of the cases: two employees by their id, two agreements.
const int Badea = 2, Duma = 4, Ionescu = 101, Jianu = 102;

const QString kCodBadea = QStringLiteral("1790202123457"), kCodDuma = QStringLiteral("2850404123459"),
              kCodIonescu = QStringLiteral("1600101123453"), kCodJianu = QStringLiteral("2650202123454");

// A refusal the one rule makes: whose, of which field, why.
struct Refuz {
    // The code; both names of blanks; the first name alone; the marca; the
    // hours of the attendance sheet.
    enum Camp { Cod, Nume, Prenume, Marca, Ore };
    int id;
    Camp camp;
    QString motiv;
    // Made only where the persons of a file are joined by their code (one
    // code under two names).
    bool legate = false;
    // Made only by a file of an 8-bit code page (a letter it lacks).
    bool octet = false;
};

struct Caz {
    const char* ce = nullptr;
    const char* sql = nullptr;
    // The codes the files write for BADEA and DUMA when nothing refuses
    // them (empty: none, the field left empty where a file may leave it).
    QString badea, duma;
    std::vector<Refuz> refuzuri;
    // The persons as a message names them and a reader finds them.
    QString numeBadea = QStringLiteral("BADEA ION"), numeDuma = QStringLiteral("DUMA EVA");
    // The agreements' codes as written.
    QString ionescu = kCodIonescu, jianu = kCodJianu;
    // BADEA and DUMA are one person's two contracts.
    bool unOm = false;
    // What a payroll's folder file holds of the case refuses otherwise (an
    // 8-bit file writes "?" for what it lacks).
    std::optional<std::vector<Refuz>> cumul;
    // The case as a DOS record holds it: the codes as numbers (NaN: a DOS
    // record cannot hold the case), the family and first names in CP852.
    double dosBadea = std::nan(""), dosDuma = std::nan("");
    QByteArray dosNumeDuma = "DUMA", dosPrenumeDuma = "EVA";
};

QString Nu13(const char* cod) { return QStringLiteral("\"%1\" nu are 13 cifre").arg(QLatin1String(cod)); }

// The motive one code under two names gets in a writer that joins persons.
QString DouaNume(const QString& cod, const QString& primul)
{
    return QStringLiteral("CNP-ul %1 este si al lui %2, cu alt nume").arg(cod, primul);
}

QString Invizibil(const char* u) { return QStringLiteral("contine un caracter invizibil (U+%1)").arg(QLatin1String(u)); }

std::vector<Caz> Cazuri()
{
    const QString lipseste = QStringLiteral("lipseste");
    const double nu = std::nan("");
    std::vector<Caz> v;
    auto caz = [&v](const char* ce, const char* sql, const QString& badea, const QString& duma,
                    std::vector<Refuz> refuzuri) -> Caz& {
        Caz c;
        c.ce = ce;
        c.sql = sql;
        c.badea = badea;
        c.duma = duma;
        c.refuzuri = std::move(refuzuri);
        v.push_back(std::move(c));
        return v.back();
    };
    {
        Caz& c = caz("doua CNP goale", "update salarii0001.personal set cnp = '' where id in (2, 4)", {}, {},
                     {{Badea, Refuz::Cod, lipseste}, {Duma, Refuz::Cod, lipseste}});
        c.dosBadea = c.dosDuma = 0;
    }
    caz("CNP NULL", "update salarii0001.personal set cnp = null where id = 2", {}, kCodDuma,
        {{Badea, Refuz::Cod, lipseste}});
    // The plain blank, the no-break space, the figure space, a zero-width
    // space. A payroll's 8-bit file holds the last two as "?".
    caz("CNP din blancuri", "update salarii0001.personal set cnp = E' \\u00A0\\u2007\\u200B' where id = 2", {}, kCodDuma,
        {{Badea, Refuz::Cod, lipseste}})
        .cumul = std::vector<Refuz>{{Badea, Refuz::Cod, QStringLiteral("poate avea doar cifre")}};
    caz("CNP de 12 cifre", "update salarii0001.personal set cnp = '179020212345' where id = 2", {}, kCodDuma,
        {{Badea, Refuz::Cod, Nu13("179020212345")}})
        .dosBadea = 179020212345.0;
    caz("CNP de 14 cifre", "update salarii0001.personal set cnp = '17902021234570' where id = 2", {}, kCodDuma,
        {{Badea, Refuz::Cod, Nu13("17902021234570")}})
        .dosBadea = 17902021234570.0;
    // A DOS record holds the number: the zero is not there to keep.
    caz("CNP cu zero in fata", "update salarii0001.personal set cnp = '0790202123457' where id = 2",
        QStringLiteral("0790202123457"), kCodDuma, {})
        .dosBadea = 790202123457.0;
    caz("CNP cu blanc dupa el", "update salarii0001.personal set cnp = '1790202123457 ' where id = 2", kCodBadea,
        kCodDuma, {});
    {
        Caz& c = caz("un CNP la doua nume", "update salarii0001.personal set cnp = '1790202123457' where id = 4",
                     kCodBadea, kCodBadea, {{Duma, Refuz::Cod, DouaNume(kCodBadea, QStringLiteral("BADEA ION")), true}});
        c.dosBadea = c.dosDuma = 1790202123457.0;
    }
    // U+00A0 is 0xFF in CP852.
    {
        Caz& c = caz("nume din blancuri fara rupere",
                     "update salarii0001.personal set nume = E'\\u00A0\\u00A0\\u00A0', prenume = "
                     "E'\\u00A0\\u00A0\\u00A0' where id = 4",
                     kCodBadea, kCodDuma, {{Duma, Refuz::Nume, lipseste}});
        c.numeDuma.clear();
        c.dosBadea = 1790202123457.0;
        c.dosDuma = 2850404123459.0;
        c.dosNumeDuma = c.dosPrenumeDuma = "\xFF\xFF\xFF";
    }
    // One person's second contract, his name typed once with the cedilla
    // letters (as the DOS takeover makes them) and once with the comma
    // ones: one name, one person, the clerk told nothing.
    {
        Caz& c = caz("un om, Ş si Ţ cu sedila, Ș si Ț cu virgula",
                     "update salarii0001.personal set nume = 'ŢĂRAN', prenume = 'ŞTEFAN' where id = 2;"
                     "update salarii0001.personal set cnp = '1790202123457', nume = 'ȚĂRAN', prenume = 'ȘTEFAN' "
                     "where id = 4",
                     kCodBadea, kCodBadea, {});
        c.numeBadea = QStringLiteral("ŢĂRAN ŞTEFAN");
        c.numeDuma = QStringLiteral("ȚĂRAN ȘTEFAN");
        c.unOm = true;
    }
    // Letter case, blanks of other kinds at the ends, a decomposed S with
    // its cedilla.
    {
        Caz& c = caz("un om, litere mici, blancuri, litera descompusa",
                     "update salarii0001.personal set nume = 'ENE', prenume = 'ȘTEFAN' where id = 2;"
                     "update salarii0001.personal set cnp = '1790202123457', nume = E'\\u00A0ene ', "
                     "prenume = E's\\u0327tefan' where id = 4",
                     kCodBadea, kCodBadea, {});
        c.numeBadea = QStringLiteral("ENE ȘTEFAN");
        c.numeDuma = QStringLiteral("ene ştefan");
        c.unOm = true;
    }
    caz("conventie cu CNP-ul unui salariat, alt nume", "update salarii0001.dda set cnp = '1790202123457' where id = 1",
        kCodBadea, kCodDuma, {{Ionescu, Refuz::Cod, DouaNume(kCodBadea, QStringLiteral("BADEA ION")), true}})
        .ionescu = kCodBadea;
    caz("doua conventii cu un CNP, doua nume", "update salarii0001.dda set cnp = '1600101123453' where id = 2",
        kCodBadea, kCodDuma, {{Jianu, Refuz::Cod, DouaNume(kCodIonescu, QStringLiteral("IONESCU VLAD")), true}})
        .jianu = kCodIonescu;
    // A payroll's 8-bit file holds the mark as "?", which it keeps.
    caz("nume cu semn de la dreapta la stanga",
        "update salarii0001.personal set prenume = E'EVA\\u200F' where id = 4", kCodBadea, kCodDuma,
        {{Duma, Refuz::Prenume, Invizibil("200F")}})
        .cumul = std::vector<Refuz>{};
    {
        Caz& c = caz("nume cu tab", "update salarii0001.personal set prenume = E'EVA\\tMARIA' where id = 4", kCodBadea,
                     kCodDuma, {{Duma, Refuz::Prenume, QStringLiteral("contine un tab")}});
        c.numeDuma = QStringLiteral("DUMA EVA MARIA");
    }
    {
        Caz& c = caz("nume cu o litera pe care Windows-1250 nu o are",
                     "update salarii0001.personal set prenume = 'EVA Я' where id = 4", kCodBadea, kCodDuma,
                     {{Duma, Refuz::Prenume, QStringLiteral("contine \"Я\", pe care fisierul nu il poate scrie"), false,
                       true}});
        c.numeDuma = QStringLiteral("DUMA EVA Я");
        c.cumul = std::vector<Refuz>{};
    }
    // The personal table takes "02" beside "2"; a file that writes the
    // marca as a number cannot tell them apart.
    caz("marca 02 la alt om decat marca 2", "update salarii0001.personal set marca = '02' where id = 4", kCodBadea,
        kCodDuma,
        {{Duma, Refuz::Marca, QStringLiteral("marca \"02\" se scrie 2, ca marca \"2\" a lui BADEA ION")}});
    caz("marca negativa", "update salarii0001.personal set marca = '-4' where id = 4", kCodBadea, kCodDuma,
        {{Duma, Refuz::Marca, QStringLiteral("poate avea doar cifre")}});
    caz("ore negative", "update salarii0001.prezenta set total_lucrate = -5 where idpers = 4", kCodBadea, kCodDuma,
        {{Duma, Refuz::Ore, QStringLiteral("este negativa (-5.00)")}});
    (void)nu;
    return v;
}

const char* const kInapoi =
    "update salarii0001.personal set cnp = '1790202123457', nume = 'BADEA', prenume = 'ION', marca = '2' "
    "where id = 2;"
    "update salarii0001.personal set cnp = '2850404123459', nume = 'DUMA', prenume = 'EVA', marca = '4' "
    "where id = 4;"
    "update salarii0001.dda set cnp = '1600101123453' where id = 1;"
    "update salarii0001.dda set cnp = '2650202123454' where id = 2;"
    "update salarii0001.prezenta set total_lucrate = 60 where idpers = 2;"
    "update salarii0001.prezenta set total_lucrate = 88 where idpers = 4";

// A name as a reader of another program compares it: one form of each
// letter (the cedilla and the comma below are one Romanian letter), its
// case and blanks aside.
QString Citit(const QString& nume)
{
    QString n = nume.normalized(QString::NormalizationForm_C);
    for (QChar& c : n) {
        switch (c.unicode()) {
        case 0x015E: c = QChar(0x0218); break;
        case 0x015F: c = QChar(0x0219); break;
        case 0x0162: c = QChar(0x021A); break;
        case 0x0163: c = QChar(0x021B); break;
        default: break;
        }
    }
    return n.toUpper().simplified();
}

// What a writer did: the lines of its refusal, or each person's code as
// its reader found it (by name or marca), and how many records hold each
// code.
struct Iesire {
    bool refuzat = false;
    QStringList linii;
    QHash<QString, QString> coduri;
    QHash<QString, int> numar;
};

Iesire Refuzat(const QStringList& linii) { return {true, linii, {}, {}}; }

// The lines after the header of a refusal shown as a message.
QStringList LiniiMesaj(const QString& mesaj)
{
    QStringList l = mesaj.split(u'\n');
    while (!l.isEmpty() && !l.first().endsWith(u':'))
        l.removeFirst();
    if (!l.isEmpty())
        l.removeFirst();
    return l;
}

QString Windows1250(const QByteArray& b)
{
    bool ok = false;
    const QString t = QString::fromUtf8(ConvertBytes(b, QStringLiteral("UTF-8"), QStringLiteral("WINDOWS-1250"), &ok));
    return ok ? t : QStringLiteral("<not Windows-1250>");
}

// A text as Windows-1250 holds it: composed, its comma letters (which the
// code page lacks) as their cedilla forms.
QString Sedila(const QString& text)
{
    QString t = text.normalized(QString::NormalizationForm_C);
    for (QChar& c : t) {
        switch (c.unicode()) {
        case 0x0218: c = QChar(0x015E); break;
        case 0x0219: c = QChar(0x015F); break;
        case 0x021A: c = QChar(0x0162); break;
        case 0x021B: c = QChar(0x0163); break;
        default: break;
        }
    }
    return t;
}

// A name as a payroll's Windows-1250 file holds it: "?" for a character
// the code page lacks.
QString In1250(const QString& text)
{
    QString r;
    for (QChar c : Sedila(text)) {
        bool ok = false;
        ConvertBytes(QString(c).toUtf8(), QStringLiteral("WINDOWS-1250"), QStringLiteral("UTF-8"), &ok);
        r += ok ? c : QChar(u'?');
    }
    return r;
}

// A text value of shapelib's reading (its bytes kept as Latin-1) as the
// file's Windows-1250 holds it.
QString DinDbf(const QString& v) { return Windows1250(v.toLatin1()); }

// Each insured person of declaration 112 by his names, with his code, read
// with Qt's stream reader (not the generator's document); a name met twice
// is kept as "twice".
Iesire CitesteD112(const QString& cale)
{
    Iesire r;
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        return Refuzat({QStringLiteral("no file")});
    QXmlStreamReader x(&f);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"asigurat") {
            const auto a = x.attributes();
            const QString cine = Citit(a.value(QStringLiteral("numeAsig")).toString() + u' ' +
                                       a.value(QStringLiteral("prenAsig")).toString());
            const QString cod = a.value(QStringLiteral("cnpAsig")).toString();
            r.coduri.insert(cine, r.coduri.contains(cine) ? QStringLiteral("twice") : cod);
            ++r.numar[cod];
        }
    if (x.hasError())
        return Refuzat({x.errorString()});
    return r;
}

Iesire CitesteDbfDupa(const QString& cale, const std::function<QString(const CitireDbf&, int)>& cine,
                      const QString& campCnp = QStringLiteral("CNP"))
{
    Iesire r;
    const CitireDbf d = CitesteDbf(cale);
    if (d.nume.isEmpty())
        return Refuzat({QStringLiteral("no file %1").arg(cale)});
    for (int i = 0; i < int(d.inregistrari.size()); ++i) {
        const QString cod = d.Valoare(i, campCnp);
        r.coduri.insert(Citit(DinDbf(cine(d, i))), cod);
        ++r.numar[cod];
    }
    return r;
}

auto NumeDbf(const char* camp)
{
    return [camp](const CitireDbf& f, int i) { return f.Valoare(i, QLatin1String(camp)); };
}
auto NumeSiPrenumeDbf()
{
    return [](const CitireDbf& f, int i) {
        return f.Valoare(i, QStringLiteral("NUME")) + u' ' + f.Valoare(i, QStringLiteral("PRENUME"));
    };
}

}  // namespace

class Fisiere : public FisiereDb {
protected:
    void SetUp() override
    {
        FisiereDb::SetUp();
        pg->exec(
            "insert into salarii0001.conturilabanci(idpers, luna, anul, idbanca, simbol, nr_cont, sumalichidare) values "
            "(2, 10, 2012, 1, 'RO49AAAA1B31007593840002', 'ID2', 500), "
            "(4, 10, 2012, 1, 'RO49AAAA1B31007593840004', 'ID4', 700);"
            // The attendance sheet's rows of the two (its hours for the
            // outside program of ore.dbf), and their mutual-aid fund
            // deduction (wok.ret).
            "insert into salarii0001.prezenta(idpers, idsect, nume, prenume, marca, luna, anul, total_lucrate, "
            "suplimneplatite_) values (2, 1, 'BADEA', 'ION', '2', 10, 2012, 60, 0), "
            "(4, 1, 'DUMA', 'EVA', '4', 10, 2012, 88, 0);"
            "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, procent, suma) values "
            "(2, 1, 10, 2012, 0, 150), (4, 1, 10, 2012, 0, 80)");
        Reciteste({dm->tPersonal, dm->tConturiLaBanci, dm->tRetineri});
        LaFisierJudecat = [this](const QString& tinta) { judecate_ << tinta; };
    }

    void TearDown() override
    {
        LaFisierJudecat = {};
        FisiereDb::TearDown();
    }

    // A folder of its own for each cell.
    QString Dosar()
    {
        dosare_.push_back(std::make_unique<QTemporaryDir>());
        return dosare_.back()->path();
    }
    // A file of the folder the last writer wrote into.
    QString InUltimulDosar(const QString& fisier) const { return QDir(dosare_.back()->path()).filePath(fisier); }

    // The refusal's lines when `scrie` is refused, else what it returns;
    // any other error is the cell's failure, with its message, and the
    // table goes on.
    static Iesire Prinde(const std::function<Iesire()>& scrie)
    {
        try {
            return scrie();
        } catch (const ValoriRefuzate& e) {
            return Refuzat(e.Linii);
        } catch (const Exception& e) {
            return Refuzat({QStringLiteral("eroare: ") + e.Message});
        } catch (const std::exception& e) {
            return Refuzat({QStringLiteral("eroare: ") + QString::fromUtf8(e.what())});
        }
    }

    Iesire D112()
    {
        return Prinde([&] {
            d112::OptiuniRulare o;
            o.folder = Dosar();
            o.sablon = QStringLiteral(KELBO_DATA_DIR "/DecUnica.xml");
            return CitesteD112(d112::RuleazaD112(o).fisier);
        });
    }

    Iesire Pensii(declarations::FelPensii fel)
    {
        return Prinde([&] {
            declarations::OptiuniPensii o;
            o.fel = fel;
            declarations::CalculeazaPensii(o);
            const QString d = Dosar();
            declarations::ScrieFisierePensii(d);
            return CitesteDbfDupa(QDir(d).filePath(QStringLiteral("a11.dbf")), NumeDbf("NUME"));
        });
    }

    Iesire Somaj()
    {
        return Prinde([&] {
            declarations::CalculDeclaratieSomaj(declarations::OptiuniSomaj{});
            const QString d = Dosar();
            declarations::ScrieFisiereSomaj(d);
            return CitesteDbfDupa(QDir(d).filePath(QStringLiteral("cap1.dbf")), NumeDbf("NUME"));
        });
    }

    // The house's annex 3A and the contract's annex 1 (house 2, OPS, the
    // two persons'); a person read from both with two codes reads "apart".
    Iesire Sanatate()
    {
        return Prinde([&] {
            declarations::CalculDeclaratieSanatate(declarations::OptiuniSanatate{});
            const QString d = Dosar();
            declarations::ScrieFisiereSanatate(d, 2);
            declarations::ScrieFisiereContract(d, 2);
            Iesire a = CitesteDbfDupa(QDir(d).filePath(QStringLiteral("1a_1012_1234567.dbf")), NumeSiPrenumeDbf());
            const Iesire c = CitesteDbfDupa(QDir(d).filePath(QStringLiteral("ca1_1234567.dbf")), NumeSiPrenumeDbf());
            for (auto i = c.coduri.cbegin(); i != c.coduri.cend(); ++i)
                if (a.coduri.value(i.key(), i.value()) != i.value())
                    a.coduri.insert(i.key(), QStringLiteral("apart"));
            return a;
        });
    }

    // The year file through the window's own steps: the records refilled,
    // the file written; read back by iconv and split at its commas (the code
    // is the second field, the name the third).
    Iesire FisaAnuala()
    {
        return Prinde([&] {
            const fiscal::AnFiscal an =
                fiscal::ReumpleFf(*dm->db, dm->PrefixSchema, 2012, fiscal::Firma{QStringLiteral("1234567"),
                                                                               QStringLiteral("FIRMA TEST"),
                                                                               QStringLiteral("BUCURESTI")});
            const QString d = Dosar();
            fiscal::ScrieFisierAnual(d, an);
            const QString cale = QDir(d).filePath(fiscal::NumeFisierAnual(2012, QStringLiteral("1234567")));
            Iesire r;
            for (const QString& l : Windows1250(testsupport::ReadFile(cale)).split(QStringLiteral("\n\r\n"))) {
                const QStringList c = l.split(u',');
                if (c.size() > 2 && c[0] != u"0") {
                    r.coduri.insert(Citit(c[2].mid(1, c[2].size() - 2)), c[1]);
                    ++r.numar[c[1]];
                }
            }
            return r;
        });
    }

    // A bank's file through the report window's "Discheta"; the refusal as
    // the window shows it. The persons read back by marca where the format
    // writes it, else the file's text and each person's code looked for in
    // it.
    Iesire Banca(int tip)
    {
        pg->exec(QStringLiteral("update salarii0001.banci set tip_raportare = %1").arg(tip));
        auto* w = static_cast<TfCareLaBanca*>(fCareLaBanca);
        const QString d = Dosar();
        w->AlegeFolder = [d] { return d; };
        mesaje = std::make_unique<MessageScript>();
        Pe(w, [&] { w->b2Click(); });
        const QString m = mesaje->Texts().value(0);
        if (!m.startsWith(QStringLiteral("Salvare")))
            return Refuzat({m});
        if (m.startsWith(QStringLiteral("Salvarea nu poate fi efectuata!")))
            return Refuzat(LiniiMesaj(m));
        payments::ContextBanca c;
        c.tip_raportare = tip;
        c.cont_banca = QStringLiteral("RO11BANK0000000000000001");
        const QString cale = QDir(d).filePath(payments::NumeFisierBanca(c));
        Iesire r;
        QString text;
        if (payments::FelFisierBanca(tip) == payments::FelFisier::Dbf) {
            const CitireDbf f = CitesteDbf(cale);
            for (const QStringList& rand : f.inregistrari)
                text += rand.join(u'|') + u'\n';
        } else {
            text = Windows1250(testsupport::ReadFile(cale));
        }
        r.coduri.insert(QStringLiteral("text"), text);
        return r;
    }

    // The amounts the transfer puts on each person's receiving row, read by
    // the server; no code or name is in them.
    Iesire TransferCard()
    {
        payments::FeluriCard f;
        f.lichidare = true;
        payments::TransferaPeCard(f, {1, 4}, false);
        Iesire r;
        for (const QStringList& rand :
             pg->rows("select marca, trim_scale(sumalichidare)::text from salarii0001.conturilabanci c join salarii0001.personal p on "
                      "p.id = c.idpers where c.luna = 10 and c.anul = 2012 order by marca"))
            r.coduri.insert(rand[0], rand[1]);
        return r;
    }

    // salarizare.txt with the marca, the names and the code chosen.
    Iesire Export()
    {
        return Prinde([&] {
            modules::AlegereExport a;
            a.coloane = QStringList{QStringLiteral("marca"), QStringLiteral("nume"), QStringLiteral("prenume"),
                                    QStringLiteral("cnp")};
            a.capete = a.coloane;
            Iesire r;
            const QString cale = QDir(Dosar()).filePath(QStringLiteral("salarizare.txt"));
            modules::ScrieExport(cale, modules::LiniiSalarizare(a));
            for (const QString& l : Windows1250(testsupport::ReadFile(cale)).split(QStringLiteral("\r\n"))) {
                const QStringList c = l.split(u';');
                if (c.size() > 4 && c[1] != u"marca")
                    r.coduri.insert(c[1], c[2] + u'|' + c[3] + u'|' + c[4]);
            }
            return r;
        });
    }

    // salarizare_cumulat.txt: section, name, code, marca.
    Iesire ExportCumulat()
    {
        return Prinde([&] {
            Iesire r;
            const QString cale = QDir(Dosar()).filePath(QStringLiteral("salarizare_cumulat.txt"));
            modules::ScrieExport(cale, modules::LiniiSalarizareCumulat());
            for (const QString& l : Windows1250(testsupport::ReadFile(cale)).split(QStringLiteral("\r\n"))) {
                const QStringList c = l.split(u';');
                if (c.size() > 4 && c[1] != u"nume")
                    r.coduri.insert(c[3], c[1] + u'|' + c[2]);
            }
            return r;
        });
    }

    // ore.dbf of the attendance sheet: its rows take the persons' names and
    // marcas as the sheet's initialisation copies them from the personal
    // table. Read back by shapelib: each person's marca by name, and the
    // hours of DUMA.
    Iesire Ore()
    {
        pg->exec("update salarii0001.prezenta x set nume = p.nume, prenume = p.prenume, marca = p.marca "
                 "from salarii0001.personal p where p.id = x.idpers");
        return Prinde([&] {
            const QString cale = QDir(Dosar()).filePath(QStringLiteral("ore.dbf"));
            timesheet::ExportaOre(cale);
            Iesire r = CitesteDbfDupa(cale, NumeSiPrenumeDbf(), QStringLiteral("MARCA"));
            const CitireDbf f = CitesteDbf(cale);
            for (int i = 0; i < int(f.inregistrari.size()); ++i)
                r.coduri.insert(QStringLiteral("ore ") + f.Valoare(i, QStringLiteral("MARCA")),
                                f.Valoare(i, QStringLiteral("T31")));
            return r;
        });
    }

    // wok.ret of the mutual-aid fund (deduction 1): "%6d%8d", each amount by
    // its marca.
    Iesire Car()
    {
        return Prinde([&] {
            const QString cale = QDir(Dosar()).filePath(QStringLiteral("wok.ret"));
            modules::ScrieExport(cale, modules::FisierCar(1));
            Iesire r;
            for (const QByteArray& l : testsupport::ReadFile(cale).split('\n'))
                if (l.size() >= 14)
                    r.coduri.insert(QString::fromLatin1(l.left(6)).trimmed(), QString::fromLatin1(l.mid(6, 8)).trimmed());
            return r;
        });
    }

    // The cumulation of two payrolls' folders: BADEA in the first, DUMA in
    // the second, each in annex 3A (1a), a11 and cap1 as that payroll's
    // program left them (the code as text, the names in Windows-1250), the
    // other files of the set holding no person. The cumulated a11 read back.
    Iesire Cumulare()
    {
        QStringList& foldere = foldereCumul_;
        foldere.clear();
        for (int id : {Badea, Duma}) {
            const QString d = Dosar();
            foldere << d;
            cumultest::Folder f;
            f.a12 = {{QStringLiteral("an"), QStringLiteral("2012")}, {QStringLiteral("ln"), QStringLiteral("10")}};
            f.cap2 = {{QStringLiteral("ld"), QStringLiteral("10")}, {QStringLiteral("ad"), QStringLiteral("2012")}};
            cumultest::Scrie(d, f, QStringLiteral("_1012_1234567.dbf"));
            const QStringList p = pg->rows(QStringLiteral("select coalesce(nume, ''), coalesce(prenume, ''), "
                                                          "coalesce(cnp, '') from salarii0001.personal where id = %1")
                                               .arg(id))
                                      .value(0);
            auto scrie = [&](const QString& fisier, std::vector<TDbfFieldDef> campuri,
                             const std::vector<std::pair<const char*, QString>>& valori) {
                for (TDbfFieldDef& c : campuri)
                    if (c.Name == u"CNP")
                        c = {QStringLiteral("CNP"), 'C', 14, 0};
                TDbfTable t;
                t.SetFilePath(QDir(d).filePath(fisier));
                t.CreateTable(campuri);
                t.Open();
                t.Append();
                for (const auto& [camp, v] : valori)
                    t.FieldByName(QLatin1String(camp)).SetAsString(v, TDbfTextFit::Cut);
                t.Post();
                t.Close();
            };
            const QString nume = p[0] + u' ' + p[1];
            scrie(QStringLiteral("1a_1012_1234567.dbf"), Structura3A(),
                  {{"LN", QStringLiteral("10")}, {"AN", QStringLiteral("2012")}, {"NUME", p[0]}, {"PRENUME", p[1]},
                   {"CNP", p[2]}});
            scrie(QStringLiteral("a11.dbf"), StructuraA11(),
                  {{"AN", QStringLiteral("2012")}, {"LN", QStringLiteral("10")}, {"NUME", nume}, {"CNP", p[2]}});
            scrie(QStringLiteral("cap1.dbf"), StructuraCap1(),
                  {{"LN", QStringLiteral("10")}, {"AD", QStringLiteral("2012")}, {"NUME", nume}, {"CNP", p[2]}});
        }
        return Prinde([&] {
            fiscal::ParametriCumul p = cumultest::Parametri();
            p.luna = 10;
            fiscal::CumulDeclaratii c(*dm->db, dm->PrefixSchema, p);
            const fiscal::SetCumulat set = c.Citeste(foldere);
            c.Scrie(set, QDir(Dosar()).filePath(QStringLiteral("viramente.dbf")));
            const QString d = Dosar();
            fiscal::ScrieDeclaratiiCumulate(*dm->db, dm->PrefixSchema, d, 10, 2012, QStringLiteral("1234567"));
            return CitesteDbfDupa(QDir(d).filePath(QStringLiteral("a11.dbf")), NumeDbf("NUME"));
        });
    }

    // The files that hold no person but the signatory: the inspectorate's
    // record and decl100.txt, their bytes.
    QByteArray FaraPersoane()
    {
        const QString d = Dosar();
        auto* w = fDecItm;
        w->AlegeFolder = [d] { return d; };
        Pe(w, [&] { w->JvXPButton2Click(); });
        payments::DateDeclaratie dd;
        dd.cui = QStringLiteral("1234567");
        dd.luna = 10;
        dd.an = 2012;
        return testsupport::ReadFile(QDir(d).filePath(QStringLiteral("IM201210.txt"))) + "|" +
               EncodeLines(payments::LiniiDecl100(payments::DeclaratieD100,
                                                  payments::CitesteObligatii(payments::DeclaratieD100), dd,
                                                  payments::AntetFirma()),
                           CodePage::Windows1250);
    }

    std::vector<std::unique_ptr<QTemporaryDir>> dosare_;
    // The payrolls' folders of the last cumulation: BADEA's, DUMA's.
    QStringList foldereCumul_;
    // The files the shared writers judged and wrote.
    QStringList judecate_;
};

namespace {

// A column of the table: how the writer writes, the lines its refusal
// gives a case (empty: written), and what its reader finds of the persons
// when written.
struct Scriitor {
    std::string nume;
    std::function<Iesire()> scrie;
    std::function<QStringList(const Caz&)> refuz;
    std::function<QHash<QString, QString>(const Caz&)> citit;
    // The codes of which the file holds exactly so many records.
    std::function<QHash<QString, int>(const Caz&)> numar = [](const Caz&) { return QHash<QString, int>{}; };
};

// The name of a person of the case as messages show it.
QString NumeDe(const Caz& c, int id)
{
    switch (id) {
    case Badea: return c.numeBadea;
    case Duma: return c.numeDuma;
    case Ionescu: return QStringLiteral("IONESCU VLAD");
    default: return QStringLiteral("JIANU LIA");
    }
}

bool Angajat(int id) { return id == Badea || id == Duma; }

// The refusals of the case a writer makes: of the persons it holds, the
// fields it writes, the joined ones only where it joins.
std::vector<Refuz> Ale(const std::vector<Refuz>& r, bool angajati, bool conventii, bool leaga, bool octet,
                       std::initializer_list<Refuz::Camp> campuri)
{
    std::vector<Refuz> v;
    for (const Refuz& x : r)
        if ((Angajat(x.id) ? angajati : conventii) && (leaga || !x.legate) && (octet || !x.octet) &&
            std::find(campuri.begin(), campuri.end(), x.camp) != campuri.end())
            v.push_back(x);
    return v;
}

bool Refuzat(const std::vector<Refuz>& r, int id)
{
    return std::any_of(r.begin(), r.end(), [id](const Refuz& x) { return x.id == id; });
}

}  // namespace

TEST_F(Fisiere, FiecareCazAlPersoaneiInFiecareScriitor)
{
    const std::vector<Caz> cazuri = Cazuri();
    // The code a refusal of BADEA or DUMA shows (its file form).
    auto codul = [](const Caz& c, int id) {
        const QString sql = QString::fromUtf8(c.sql);
        for (const char* v : {"179020212345'", "17902021234570'"})
            if (id == Badea && sql.contains(QLatin1String(v)))
                return QString::fromLatin1(v).chopped(1);
        if (id == Badea)
            return c.badea;
        if (id == Duma)
            return c.duma;
        return id == Ionescu ? c.ionescu : c.jianu;
    };
    // The persons' codes a file keyed by name holds: those it writes and
    // refuses none of.
    auto dupaNume = [](bool angajati, bool conventii) {
        return [angajati, conventii](const Caz& c, const std::vector<Refuz>& r) {
            QHash<QString, QString> h;
            for (int id : {Badea, Duma, Ionescu, Jianu})
                if ((Angajat(id) ? angajati : conventii) && !Refuzat(r, id))
                    h.insert(Citit(NumeDe(c, id)), id == Badea   ? c.badea
                                                   : id == Duma  ? c.duma
                                                   : id == Ionescu ? c.ionescu
                                                                  : c.jianu);
            return h;
        };
    };
    // Where persons are joined by their code, one person's two contracts
    // are one record of his code.
    auto unaInregistrare = [](const Caz& c) {
        return c.unOm ? QHash<QString, int>{{kCodBadea, 1}} : QHash<QString, int>{};
    };

    std::vector<Scriitor> scriitori;
    {
        auto ale = [=](const Caz& c) {
            return Ale(c.refuzuri, true, true, true, false, {Refuz::Cod, Refuz::Nume, Refuz::Prenume});
        };
        scriitori.push_back(
            {"declaratia 112", [&] { return D112(); },
             [=](const Caz& c) {
                 QStringList l;
                 for (const Refuz& r : ale(c)) {
                     const QString cod = codul(c, r.id);
                     const QString cine = NumeDe(c, r.id);
                     if (r.camp == Refuz::Nume)
                         l << QStringLiteral("CNP %1 - campul numeAsig: %2").arg(cod, r.motiv)
                           << QStringLiteral("CNP %1 - campul prenAsig: lipseste").arg(cod);
                     else
                         l << QStringLiteral("%1%2 - campul %3: %4")
                                  .arg(cine, cod.isEmpty() ? QString() : QStringLiteral(" (CNP %1)").arg(cod),
                                       r.camp == Refuz::Cod ? QStringLiteral("cnpAsig") : QStringLiteral("prenAsig"),
                                       r.motiv);
                 }
                 return l;
             },
             [=](const Caz& c) { return dupaNume(true, true)(c, ale(c)); }, unaInregistrare});
    }
    // The dBase declarations: a code refused by the calculation ("campul
    // CNP la NUME"), a name by the file ("campul NUME la ... (fisier)").
    auto dbf = [=](const char* fisier, const char* campNume, bool numeIntreg) {
        return [=](const Caz& c, const std::vector<Refuz>& ale) {
            QStringList l;
            for (const Refuz& r : ale) {
                if (r.camp == Refuz::Cod) {
                    l << QStringLiteral("campul CNP la %1: %2").arg(NumeDe(c, r.id), r.motiv);
                } else if (r.camp == Refuz::Nume) {
                    const QString cine = QStringLiteral("CNP %1").arg(codul(c, r.id));
                    l << QStringLiteral("campul %1 la %2 (%3): %4").arg(QLatin1String(campNume), cine,
                                                                       QLatin1String(fisier), r.motiv);
                    if (!numeIntreg)
                        l << QStringLiteral("campul PRENUME la %1 (%2): lipseste").arg(cine, QLatin1String(fisier));
                } else {
                    l << QStringLiteral("campul %1 la %2 (%3): %4")
                             .arg(numeIntreg ? QLatin1String(campNume) : QLatin1String("PRENUME"), NumeDe(c, r.id),
                                  QLatin1String(fisier), r.motiv);
                }
            }
            return l;
        };
    };
    {
        auto ale = [](const Caz& c) {
            return Ale(c.refuzuri, true, false, true, true, {Refuz::Cod, Refuz::Nume, Refuz::Prenume});
        };
        auto linii = dbf("a11.dbf", "NUME", true);
        scriitori.push_back({"pensii a11", [&] { return Pensii(declarations::FelPensii::Normala); },
                             [=](const Caz& c) { return linii(c, ale(c)); },
                             [=](const Caz& c) { return dupaNume(true, false)(c, ale(c)); }, unaInregistrare});
    }
    {
        auto ale = [](const Caz& c) { return Ale(c.refuzuri, false, true, true, true, {Refuz::Cod}); };
        auto linii = dbf("a11.dbf", "NUME", true);
        scriitori.push_back({"pensii conventii a11", [&] { return Pensii(declarations::FelPensii::Conventii); },
                             [=](const Caz& c) { return linii(c, ale(c)); },
                             [=](const Caz& c) { return dupaNume(false, true)(c, ale(c)); }});
    }
    {
        auto ale = [](const Caz& c) {
            return Ale(c.refuzuri, true, true, true, true, {Refuz::Cod, Refuz::Nume, Refuz::Prenume});
        };
        auto linii = dbf("cap1.dbf", "NUME", true);
        scriitori.push_back({"somaj cap1", [&] { return Somaj(); }, [=](const Caz& c) { return linii(c, ale(c)); },
                             [=](const Caz& c) { return dupaNume(true, true)(c, ale(c)); }});
    }
    {
        auto ale = [](const Caz& c) {
            return Ale(c.refuzuri, true, false, true, true, {Refuz::Cod, Refuz::Nume, Refuz::Prenume});
        };
        // DUMA has two rows of annex 3A (her technical unemployment, SS,
        // and her pay, S): the field is named once.
        auto linii = dbf("1a_1012_1234567.dbf", "NUME", false);
        scriitori.push_back({"sanatate 1a si ca1", [&] { return Sanatate(); },
                             [=](const Caz& c) { return linii(c, ale(c)); },
                             [=](const Caz& c) { return dupaNume(true, false)(c, ale(c)); }});
    }
    {
        // The year file writes every sheet or none: a person it cannot
        // write stops it, named.
        auto ale = [](const Caz& c) {
            return Ale(c.refuzuri, true, false, true, true, {Refuz::Cod, Refuz::Nume, Refuz::Prenume});
        };
        scriitori.push_back({"fisa fiscala anuala", [&] { return FisaAnuala(); },
                             [=](const Caz& c) {
                                 QStringList l;
                                 for (const Refuz& r : ale(c))
                                     if (r.camp == Refuz::Nume)
                                         l << QStringLiteral("CNP %1 - campul nume: %2").arg(codul(c, r.id), r.motiv)
                                           << QStringLiteral("CNP %1 - campul prenume: %2").arg(codul(c, r.id), r.motiv);
                                     else
                                         l << (QStringLiteral("%1 - campul %2: %3")
                                                     .arg(NumeDe(c, r.id),
                                                          r.camp == Refuz::Cod ? QStringLiteral("cod")
                                                                               : QStringLiteral("denumire"),
                                                          r.motiv));
                                 return l;
                             },
                             [=](const Caz& c) { return dupaNume(true, false)(c, ale(c)); }});
    }
    // Every bank format: a code refused where the format writes one, the
    // name where it writes one; both persons written with the code as
    // typed when one code has two names.
    for (const FormatBanca& format : FormateBanca()) {
        if (format.fel == FelFisier::Niciunul)
            continue;
        const int tip = format.cod;
        auto scrie = [&](ValoareBanca v) {
            return std::find(format.campuri.begin(), format.campuri.end(), v) != format.campuri.end();
        };
        const bool scrieCnp = scrie(ValoareBanca::Cnp);
        const bool scrieNume = scrie(ValoareBanca::Nume);
        auto ale = [=](const Caz& c) {
            std::vector<Refuz> r;
            for (const Refuz& x : Ale(c.refuzuri, true, false, false, true, {Refuz::Cod, Refuz::Nume, Refuz::Prenume}))
                if (x.camp == Refuz::Cod ? scrieCnp : scrieNume)
                    r.push_back(x);
            return r;
        };
        scriitori.push_back(
            {"banca " + std::to_string(tip), [this, tip] { return Banca(tip); },
             [=](const Caz& c) {
                 QStringList l;
                 for (const Refuz& r : ale(c))
                     l << (r.camp == Refuz::Cod
                               ? QStringLiteral("%1 (marca %2) - campul cnp: %3").arg(NumeDe(c, r.id)).arg(r.id).arg(r.motiv)
                           : r.camp == Refuz::Nume
                               ? QStringLiteral("marca %1 - campul nume: %2").arg(r.id).arg(r.motiv)
                               : QStringLiteral("%1 (marca %2) - campul nume: %3").arg(NumeDe(c, r.id)).arg(r.id).arg(r.motiv));
                 return l;
             },
             // Each person's account is in the file; a code it writes,
             // once for each person who has it.
             [=](const Caz& c) {
                 QHash<QString, QString> h{{QStringLiteral("cont"), QStringLiteral("RO49AAAA1B31007593840004")}};
                 // Written without the blank typed after it (the fixed
                 // widths of 12 and 14 pad it).
                 if (scrieCnp && tip != 12 && tip != 14)
                     h.insert(QStringLiteral("faraBlanc"), c.badea);
                 return h;
             },
             [=](const Caz& c) {
                 if (!scrieCnp)
                     return QHash<QString, int>{{QStringLiteral("1790202123457"), 0},
                                                {QStringLiteral("0790202123457"), 0}};
                 return QHash<QString, int>{{c.badea, c.duma == c.badea ? 2 : 1}};
             }});
    }
    // The exports: a code that is not one refused by person and field, none
    // left empty, the others as the files write them; the names as typed
    // (an export requires none) where the file can hold them.
    for (const bool cumulat : {false, true}) {
        auto ale = [](const Caz& c) {
            std::vector<Refuz> r;
            for (const Refuz& x : Ale(c.refuzuri, true, false, false, true, {Refuz::Cod, Refuz::Prenume}))
                if (x.motiv != u"lipseste")
                    r.push_back(x);
            return r;
        };
        scriitori.push_back(
            {cumulat ? "salarizare_cumulat.txt" : "salarizare.txt",
             [this, cumulat] { return cumulat ? ExportCumulat() : Export(); },
             [=](const Caz& c) {
                 QStringList l;
                 for (const Refuz& r : ale(c))
                     l << QStringLiteral("%1 - campul %2: %3")
                              .arg(NumeDe(c, r.id),
                                   r.camp == Refuz::Cod ? QStringLiteral("cnp")
                                   : cumulat            ? QStringLiteral("nume")
                                                        : QStringLiteral("prenume"),
                                   r.motiv);
                 return l;
             },
             [=, this](const Caz& c) {
                 const QStringList badea = pg->rows("select nume, prenume, marca from salarii0001.personal where id = 2").value(0);
                 const QStringList duma = pg->rows("select nume, prenume, marca from salarii0001.personal where id = 4").value(0);
                 // The cumulated export writes a blank for an empty code.
                 const QString gol = cumulat ? QStringLiteral(" ") : QString();
                 // Each name without the blanks at its ends; the cumulated
                 // export's one field holds both one blank apart, an empty
                 // one left out.
                 auto rand = [&](const QStringList& p, const QString& cod) {
                     const QString n = Sedila(p[0]).trimmed(), pn = Sedila(p[1]).trimmed();
                     const QString ambele = n.isEmpty() || pn.isEmpty() ? n + pn : n + u' ' + pn;
                     return cumulat ? ambele + u'|' + (cod.isEmpty() ? gol : cod)
                                    : n + u'|' + pn + u'|' + (cod.isEmpty() ? gol : cod);
                 };
                 return QHash<QString, QString>{{badea[2], rand(badea, c.badea)}, {duma[2], rand(duma, c.duma)}};
             }});
    }
    {
        // ore.dbf: the marca, the names and the hours of each sheet row,
        // judged as the dBase writer judges every field; a name of blanks
        // is written as it stands, which its reader takes.
        auto ale = [](const Caz& c) {
            return Ale(c.refuzuri, true, false, false, true, {Refuz::Prenume, Refuz::Marca, Refuz::Ore});
        };
        scriitori.push_back(
            {"ore.dbf", [&] { return Ore(); },
             [=](const Caz& c) {
                 QStringList l;
                 for (const Refuz& r : ale(c)) {
                     const char* camp = r.camp == Refuz::Prenume ? "PRENUME" : r.camp == Refuz::Marca ? "MARCA" : "T31";
                     l << QStringLiteral("campul %1 la %2 (ore.dbf): %3")
                              .arg(QLatin1String(camp), NumeDe(c, r.id), r.motiv);
                 }
                 return l;
             },
             [=](const Caz& c) {
                 QHash<QString, QString> h;
                 if (!Refuzat(ale(c), Badea))
                     h.insert(Citit(c.numeBadea), QStringLiteral("2"));
                 if (!Refuzat(ale(c), Duma))
                     h.insert(Citit(c.numeDuma), QStringLiteral("4"));
                 if (!Refuzat(ale(c), Duma))
                     h.insert(QStringLiteral("ore 4"), QStringLiteral("88.00"));
                 return h;
             }});
    }
    {
        // wok.ret holds the marca and the amount alone.
        auto ale = [](const Caz& c) { return Ale(c.refuzuri, true, false, false, false, {Refuz::Marca}); };
        scriitori.push_back({"wok.ret", [&] { return Car(); },
                             [=](const Caz& c) {
                                 QStringList l;
                                 for (const Refuz& r : ale(c))
                                     l << QStringLiteral("%1 - campul marca: %2").arg(NumeDe(c, r.id), r.motiv);
                                 return l;
                             },
                             [=](const Caz&) {
                                 return QHash<QString, QString>{{QStringLiteral("2"), QStringLiteral("150")},
                                                                {QStringLiteral("4"), QStringLiteral("80")}};
                             }});
    }
    {
        // The cumulation: each folder's persons judged as its files hold
        // them, file by file in the order they are read (1a, a11, cap1),
        // the folder named.
        auto ale = [](const Caz& c) {
            return Ale(c.cumul ? *c.cumul : c.refuzuri, true, false, true, true,
                       {Refuz::Cod, Refuz::Nume, Refuz::Prenume});
        };
        scriitori.push_back(
            {"cumulare 1a, a11, cap1", [&] { return Cumulare(); },
             [=, this](const Caz& c) {
                 QStringList l;
                 for (const char* fisier : {"1a_1012_1234567.dbf", "a11.dbf", "cap1.dbf"}) {
                     const bool separat = QByteArray(fisier).startsWith("1a");
                     for (const Refuz& r : ale(c)) {
                         const QString folder = foldereCumul_.value(r.id == Badea ? 0 : 1);
                         const QString cine = r.camp == Refuz::Nume ? QStringLiteral("CNP %1").arg(codul(c, r.id))
                                                                    : NumeDe(c, r.id);
                         const QString unde = QStringLiteral("%1 din %2").arg(QLatin1String(fisier), folder);
                         if (r.camp == Refuz::Cod)
                             l << QStringLiteral("campul CNP la %1 (%2): %3").arg(cine, unde, r.motiv);
                         else if (r.camp == Refuz::Nume && separat)
                             l << QStringLiteral("campul NUME la %1 (%2): %3").arg(cine, unde, r.motiv)
                               << QStringLiteral("campul PRENUME la %1 (%2): %3").arg(cine, unde, r.motiv);
                         else
                             l << QStringLiteral("campul %1 la %2 (%3): %4")
                                      .arg(separat && r.camp == Refuz::Prenume ? QStringLiteral("PRENUME")
                                                                               : QStringLiteral("NUME"),
                                           cine, unde, r.motiv);
                     }
                 }
                 return l;
             },
             // Each person by his name as the payroll's file holds it.
             [=, this](const Caz& c) {
                 QHash<QString, QString> h;
                 for (int id : {Badea, Duma})
                     if (!Refuzat(ale(c), id))
                         h.insert(Citit(In1250(pg->scalar(QStringLiteral("select nume || ' ' || prenume from "
                                                                         "salarii0001.personal where id = %1")
                                                              .arg(id)))),
                                  id == Badea ? c.badea : c.duma);
                 return h;
             }});
    }

    int celule = 0;
    QStringList cazuriCazute;
    std::map<std::string, int> dinScriitor;
    for (const Caz& c : cazuri) {
        for (const Scriitor& s : scriitori) {
            ++celule;
            ++dinScriitor[s.nume];
            const std::string cel = s.nume + " / " + c.ce;
            pg->exec(QString::fromUtf8(c.sql));
            Reciteste({dm->tPersonal});
            judecate_.clear();
            const Iesire i = s.scrie();
            const QStringList refuz = s.refuz(c);
            bool bun = true;
            // A file written went through the shared writers: its values
            // judged there by their kinds.
            if (!i.refuzat) {
                EXPECT_FALSE(judecate_.isEmpty()) << cel << ": written around the shared writers";
                bun = !judecate_.isEmpty();
            }
            if (!refuz.isEmpty()) {
                EXPECT_TRUE(i.refuzat) << cel;
                EXPECT_EQ(i.linii, refuz) << cel;
                bun = i.refuzat && i.linii == refuz;
            } else {
                EXPECT_FALSE(i.refuzat) << cel << " " << i.linii.join(u'\n').toStdString();
                bun = bun && !i.refuzat;
                const QHash<QString, QString> asteptat = s.citit(c);
                for (auto a = asteptat.cbegin(); a != asteptat.cend(); ++a) {
                    const QString text = i.coduri.value(QStringLiteral("text"));
                    if (a.key() == u"cont") {
                        EXPECT_TRUE(text.contains(a.value())) << cel;
                        bun = bun && text.contains(a.value());
                        continue;
                    }
                    if (a.key() == u"faraBlanc") {
                        EXPECT_FALSE(text.contains(a.value() + u' ')) << cel;
                        bun = bun && !text.contains(a.value() + u' ');
                        continue;
                    }
                    EXPECT_EQ(i.coduri.value(a.key(), QStringLiteral("<none>")), a.value())
                        << cel << " " << a.key().toStdString();
                    bun = bun && i.coduri.value(a.key(), QStringLiteral("<none>")) == a.value();
                }
                const QHash<QString, int> numar = s.numar(c);
                for (auto n = numar.cbegin(); n != numar.cend(); ++n) {
                    if (n.key().isEmpty())
                        continue;
                    const QString text = i.coduri.value(QStringLiteral("text"));
                    const int gasit = i.coduri.contains(QStringLiteral("text")) ? int(text.count(n.key()))
                                                                               : i.numar.value(n.key());
                    EXPECT_EQ(gasit, n.value()) << cel << " " << n.key().toStdString();
                    bun = bun && gasit == n.value();
                }
            }
            if (!bun)
                cazuriCazute << QString::fromStdString(cel);
            pg->exec(QString::fromLatin1(kInapoi));
        }

        // The card transfer keys by person: each gets his own amount, the
        // calculation's net paid by card, a half to the even leu.
        {
            ++celule;
            ++dinScriitor["transfer card"];
            pg->exec(QString::fromUtf8(c.sql));
            const Iesire i = TransferCard();
            for (const QStringList& p :
                 pg->rows("select p.marca, (case when abs(x.v - trunc(x.v)) = 0.5 then 2 * round(x.v / 2) else "
                          "round(x.v) end)::bigint::text from salarii0001.personal p cross join lateral (select "
                          "restplata_cu_card as v from salarii0001.calcul_stat(-1, 10, 2012, p.id, 0, 1)) x "
                          "where p.id in (2, 4)"))
                EXPECT_EQ(i.coduri.value(p[0]), p[1]) << "transfer card / " << c.ce << " " << p[0].toStdString();
            pg->exec(QString::fromLatin1(kInapoi));
        }
    }
    // The table's size per writer, and the cells that failed.
    for (const auto& [nume, n] : dinScriitor)
        std::printf("%-28s %d\n", nume.c_str(), n);
    std::printf("celule: %d, cazute: %lld\n%s\n", celule, static_cast<long long>(cazuriCazute.size()),
                cazuriCazute.join(u'\n').toUtf8().constData());
    // Nineteen cases: the declaration 112, two kinds of pension file, the
    // unemployment and health files, the year file, every bank format
    // (sixteen landed), two exports, the hours, the fund, the cumulation,
    // the card transfer.
    const auto banci = std::count_if(FormateBanca().begin(), FormateBanca().end(),
                                     [](const FormatBanca& f) { return f.fel != FelFisier::Niciunul; });
    EXPECT_EQ(celule, 19 * (6 + int(banci) + 2 + 3 + 1));
}

// The files that hold no person but the signatory: the inspectorate's
// record and decl100.txt name the company and who signs for it, and no case
// of a person changes a byte of them.
// The signatory of the declarations is a person of every file that names
// him, as an employee is: a name of his of blanks only (of any kind) is
// missing, refused by person and field, and the file is not written; a
// name typed whole is written, and read back from each file by a reader of
// its own (Qt's XML stream reader, shapelib, the bytes decoded by iconv).
// The signatory is POPA RADU (id 9), paid nothing in October, so that no
// file holds him as an insured person and only his signing is judged. A
// file of one field for both names (decl100.txt) writes the one typed when
// the other is of blanks, as every file writes a person's whole name, and
// refuses both blank.
TEST_F(Fisiere, UnSemnatarCuNumeDinBlancuriEsteRefuzatDeFiecareFisierCareIlScrie)
{
    pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, "
             "arefunctiedebaza, idcasaasigurari, functia) values "
             "(9, 'POPA', 'RADU', '9', 1, '1700909123456', 8, 8, true, 1, 'SEF');"
             "update salarii0001.responsabili set idpers = 9 where declaratie = 1");
    Reciteste({dm->tPersonal});
    const QString s = QStringLiteral("semnatarul declaratiei");
    // A dBase file's signatory fields, record by record, as shapelib reads
    // them; "no file" when there is none.
    const auto campuri = [&](const QString& fisier, const char* nume, const char* prenume) {
        const QString cale = InUltimulDosar(fisier);
        if (!QFile::exists(cale))
            return QStringList{fisier + QStringLiteral(" no file")};
        QStringList l;
        for (const auto& r : InregistrariBrute(cale))
            l << fisier + u' ' + r.value(QLatin1String(nume)) + u'|' + r.value(QLatin1String(prenume));
        l.removeDuplicates();
        return l;
    };
    const auto refuz = [](const Iesire& i) { return i.refuzat ? i.linii : QStringList(); };
    struct Fisier {
        const char* ce;
        // The lines of the refusal (none: written) and what the reader
        // finds, for a family and a first name typed.
        std::function<std::pair<QStringList, QStringList>()> scrie;
    };
    const std::vector<Fisier> fisiere = {
        {"declaratia 112",
         [&] {
             const Iesire i = D112();
             const QString cale = QDir(dosare_.back()->path()).entryInfoList({QStringLiteral("*.xml")}).value(0).filePath();
             QFile f(cale);
             QXmlStreamReader x(&f);
             QStringList gasit{QStringLiteral("no file")};
             if (f.open(QIODevice::ReadOnly) && x.readNextStartElement())
                 gasit = {x.attributes().value(QStringLiteral("nume_declar")).toString() + u'|' +
                          x.attributes().value(QStringLiteral("prenume_declar")).toString()};
             return std::make_pair(refuz(i), gasit);
         }},
        {"somaj", [&] {
             const Iesire i = Somaj();
             return std::make_pair(refuz(i), campuri(QStringLiteral("cap2.dbf"), "NUMEA", "PREA"));
         }},
        {"sanatate", [&] {
             const Iesire i = Sanatate();
             return std::make_pair(refuz(i), campuri(QStringLiteral("1a_1012_1234567.dbf"), "NREP", "PREP") +
                                                 campuri(QStringLiteral("1c_1012_1234567.dbf"), "NREP", "PREP"));
         }},
        {"declaratia ITM", [&] {
             const QString d = Dosar();
             auto* w = fDecItm;
             w->AlegeFolder = [d] { return d; };
             mesaje = std::make_unique<MessageScript>();
             Pe(w, [&] { w->JvXPButton2Click(); });
             const QString cale = QDir(d).filePath(QStringLiteral("IM201210.txt"));
             if (!QFile::exists(cale))
                 return std::make_pair(LiniiMesaj(mesaje->Texts().value(0)), QStringList{QStringLiteral("no file")});
             // The signatory's names and function, each between quotes.
             const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(",\"([^\"]*)\",\"([^\"]*)\",\"SEF\","))
                                                   .match(Windows1250(testsupport::ReadFile(cale)));
             return std::make_pair(QStringList(), QStringList{m.captured(1) + u'|' + m.captured(2)});
         }},
        {"decl100.txt", [&] {
             const Iesire i = Prinde([&] {
                 payments::DateDeclaratie dd;
                 dd.cui = QStringLiteral("1234567");
                 dd.luna = 10;
                 dd.an = 2012;
                 const QByteArray b = EncodeLines(payments::LiniiDecl100(payments::DeclaratieD100,
                                                                         payments::CitesteObligatii(payments::DeclaratieD100),
                                                                         dd, payments::AntetFirma()),
                                                  CodePage::Windows1250);
                 Iesire r;
                 // The signatory's line comes before his function's.
                 const QStringList linii = Windows1250(b).split(QStringLiteral("\r\n"));
                 r.linii = {linii.value(linii.indexOf(QStringLiteral("SEF")) - 1)};
                 return r;
             });
             return std::make_pair(refuz(i), i.refuzat ? QStringList{QStringLiteral("no file")} : i.linii);
         }},
    };
    const QString faraFisier = QStringLiteral(" no file");
    const struct {
        const char* ce;
        const char* nume;  // SQL literals
        const char* prenume;
        // Each file's refusal and reading, in the order of `fisiere`.
        std::vector<std::pair<QStringList, QStringList>> asteptat;
    } cazuri[] = {
        {"names typed", "'POPA'", "'RADU'",
         {{{}, {QStringLiteral("POPA|RADU")}},
          {{}, {QStringLiteral("cap2.dbf POPA|RADU")}},
          {{}, {QStringLiteral("1a_1012_1234567.dbf POPA|RADU"), QStringLiteral("1c_1012_1234567.dbf POPA|RADU")}},
          {{}, {QStringLiteral("POPA|RADU")}},
          {{}, {QStringLiteral("POPA RADU")}}}},
        {"a family name of blanks (a space, a no-break space)", "E' \\u00A0 '", "'RADU'",
         {{{s + QStringLiteral(" - campul nume_declar: lipseste")}, {QStringLiteral("no file")}},
          {{QStringLiteral("campul NUMEA la ") + s + QStringLiteral(" (cap2.dbf): lipseste")},
           {QStringLiteral("cap2.dbf") + faraFisier}},
          {{QStringLiteral("campul NREP la ") + s + QStringLiteral(" (1a_1012_1234567.dbf): lipseste"),
            QStringLiteral("campul NREP la ") + s + QStringLiteral(" (1c_1012_1234567.dbf): lipseste")},
           {QStringLiteral("1a_1012_1234567.dbf") + faraFisier, QStringLiteral("1c_1012_1234567.dbf") + faraFisier}},
          {{s + QStringLiteral(" - campul nrep: lipseste")}, {QStringLiteral("no file")}},
          {{}, {QStringLiteral("RADU")}}}},
        {"a first name of blanks (a thin space, an ideographic space)", "'POPA'", "E'\\u2009\\u3000'",
         {{{s + QStringLiteral(" - campul prenume_declar: lipseste")}, {QStringLiteral("no file")}},
          {{QStringLiteral("campul PREA la ") + s + QStringLiteral(" (cap2.dbf): lipseste")},
           {QStringLiteral("cap2.dbf") + faraFisier}},
          {{QStringLiteral("campul PREP la ") + s + QStringLiteral(" (1a_1012_1234567.dbf): lipseste"),
            QStringLiteral("campul PREP la ") + s + QStringLiteral(" (1c_1012_1234567.dbf): lipseste")},
           {QStringLiteral("1a_1012_1234567.dbf") + faraFisier, QStringLiteral("1c_1012_1234567.dbf") + faraFisier}},
          {{s + QStringLiteral(" - campul prep: lipseste")}, {QStringLiteral("no file")}},
          {{}, {QStringLiteral("POPA")}}}},
        {"both names of blanks (spaces; a zero-width space, a no-break space)", "'  '", "E'\\u200B\\u00A0'",
         {{{s + QStringLiteral(" - campul nume_declar: lipseste"), s + QStringLiteral(" - campul prenume_declar: lipseste")},
           {QStringLiteral("no file")}},
          {{QStringLiteral("campul NUMEA la ") + s + QStringLiteral(" (cap2.dbf): lipseste"),
            QStringLiteral("campul PREA la ") + s + QStringLiteral(" (cap2.dbf): lipseste")},
           {QStringLiteral("cap2.dbf") + faraFisier}},
          {{QStringLiteral("campul NREP la ") + s + QStringLiteral(" (1a_1012_1234567.dbf): lipseste"),
            QStringLiteral("campul PREP la ") + s + QStringLiteral(" (1a_1012_1234567.dbf): lipseste"),
            QStringLiteral("campul NREP la ") + s + QStringLiteral(" (1c_1012_1234567.dbf): lipseste"),
            QStringLiteral("campul PREP la ") + s + QStringLiteral(" (1c_1012_1234567.dbf): lipseste")},
           {QStringLiteral("1a_1012_1234567.dbf") + faraFisier, QStringLiteral("1c_1012_1234567.dbf") + faraFisier}},
          {{s + QStringLiteral(" - campul nrep: lipseste"), s + QStringLiteral(" - campul prep: lipseste")},
           {QStringLiteral("no file")}},
          {{s + QStringLiteral(" - campul nume: lipseste")}, {QStringLiteral("no file")}}}},
    };
    for (const auto& c : cazuri) {
        pg->exec(QStringLiteral("update salarii0001.personal set nume = %1, prenume = %2 where id = 9")
                     .arg(QLatin1String(c.nume), QLatin1String(c.prenume)));
        Reciteste({dm->tPersonal});
        for (size_t i = 0; i < fisiere.size(); ++i)
            EXPECT_EQ(fisiere[i].scrie(), c.asteptat[i]) << c.ce << ", " << fisiere[i].ce;
    }
}

TEST_F(Fisiere, FisiereleFaraPersoaneNuSeSchimbaCuNiciunCaz)
{
    const QByteArray curat = FaraPersoane();
    ASSERT_TRUE(curat.contains("FIRMA TEST")) << curat.toStdString();
    for (const Caz& c : Cazuri()) {
        pg->exec(QString::fromUtf8(c.sql));
        EXPECT_EQ(FaraPersoane(), curat) << c.ce;
        pg->exec(QString::fromLatin1(kInapoi));
    }
}

// The DOS takeover writes people into the company from DOS files: each is
// taken as the file has him, and what the declarations will refuse is
// named under "De verificat" by person and field. A DOS record holds a code
// as a number: a NULL, a code of blanks or a blank after it cannot be in
// one, and a leading zero is not there to keep (the file gives 12 digits).
TEST_F(Fisiere, PreluareaDosNumesteFiecareCazDeVerificat)
{
    const int idFirma = pg->scalar("select id from scheme_salarii where nume = 'salarii0001'").toInt();
    int celule = 0;
    for (const Caz& c : Cazuri()) {
        if (std::isnan(c.dosBadea))
            continue;
        ++celule;
        fisierdos::Firma f;
        f.nume = "FIRMA DOS";
        f.luna = 10;
        f.anul = 2012;
        f.cui = "1234567";
        f.case_ = {fisierdos::CasaDos("B", "CAS B")};
        f.sectii = {{1, "PRODUCTIE", 0}};
        fisierdos::Angajat b;
        b.sectie = 1;
        b.marca = Badea;
        b.cheie = 5002;
        b.functie = "STRUNGAR";
        b.nume = "BADEA";
        b.prenume = "ION";
        b.cnp = c.dosBadea;
        fisierdos::Angajat d = b;
        d.marca = Duma;
        d.cheie = 5004;
        d.nume = c.dosNumeDuma;
        d.prenume = c.dosPrenumeDuma;
        d.cnp = std::isnan(c.dosDuma) ? 2850404123459.0 : c.dosDuma;
        f.angajati = {b, d};
        f.cuBanci = false;
        f.cuPlata = false;
        QTemporaryDir dosar;
        fisierdos::ScrieKelbo(dosar.path(), f);
        takeover::PreluareDos p(takeover::ProgramDos::Kelbo, dosar.path(), false);
        p.Verifica();
        const takeover::SumarPreluare s = p.Scrie(*dm->db, QStringLiteral("salarii0001"), idFirma, {});

        // The code as the DOS file gives it.
        auto dos = [](double v) { return QString::number(qint64(v)); };
        QStringList asteptat;
        bool douaNume = false;
        for (const Refuz& r : c.refuzuri) {
            if (r.legate) {
                douaNume = true;
                continue;
            }
            const QString cine = r.camp == Refuz::Nume ? QStringLiteral("marca %1").arg(r.id)
                                                       : QStringLiteral("%1 (marca %2)").arg(NumeDe(c, r.id)).arg(r.id);
            if (r.camp == Refuz::Nume)
                asteptat << cine + QStringLiteral(" - campul nume: lipseste")
                         << cine + QStringLiteral(" - campul prenume: lipseste");
            else
                asteptat << cine + QStringLiteral(" - campul cnp: ") +
                                QStringLiteral("\"%1\" nu are 13 cifre").arg(dos(r.id == Badea ? c.dosBadea : c.dosDuma));
        }
        if (c.badea == u"0790202123457")
            asteptat << QStringLiteral("BADEA ION (marca 2) - campul cnp: \"790202123457\" nu are 13 cifre");
        if (douaNume)
            asteptat << QStringLiteral("DUMA EVA (marca 4) - campul cnp: ") + DouaNume(kCodBadea, QStringLiteral("BADEA ION"));
        QStringList gasite;
        for (const QString& o : s.observatii)
            if (o.contains(QStringLiteral("marca 2")) || o.contains(QStringLiteral("marca 4")))
                gasite << o;
        EXPECT_EQ(gasite, asteptat) << c.ce;
        // Both taken, each with the code the file holds.
        EXPECT_EQ(pg->rows("select marca, cnp from salarii0001.personal order by marca"),
                  (QList<QStringList>{{"2", dos(c.dosBadea)}, {"4", dos(d.cnp)}}))
            << c.ce;
    }
    // Two empty codes (0), 12 and 14 digits, the leading zero, one code
    // under two names, a name of no-break spaces.
    EXPECT_EQ(celule, 6);
}

// A name typed with blanks at its ends is written without them by every
// writer, whoever he is: an employee (ȘTEFĂNESCU ION on BADEA's card, a
// no-break space before the family name), the signatory, an employee too
// (" ALBU ", a figure space after ANA), an agreement (IONESCU's card typed
// " VLAD  " "AUTOR "), a dependant of the employee (" POPA ", a no-break
// space before MIHAI), a social-aid beneficiary ("  POP" "MARIA ") and her
// dependant (" RUS " " ION "). Each file is read back as its bytes stand by
// a reader of its own (Qt's XML stream reader, shapelib's records untrimmed,
// a text's bytes decoded by iconv): each name is the one typed, its blanks
// at its ends off; a field that holds both names holds them one blank
// apart. A Windows-1250 file writes Ș as Ş.
TEST_F(Fisiere, UnNumeCuBlancuriLaCapeteEsteScrisFaraEleDeFiecareScriitor)
{
    pg->exec("update salarii0001.personal set nume = E'\\u00A0ȘTEFĂNESCU ', prenume = '  ION ' where id = 2;"
             "update salarii0001.personal set nume = ' ALBU ', prenume = E'ANA\\u2007' where id = 1;"
             "update salarii0001.dda set nume = ' VLAD  ', prenume = 'AUTOR ' where id = 1;"
             "insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
             "(2, ' POPA ', E'\\u00A0MIHAI  ', '2500202123454', 0, true);"
             "update salarii0001.parametri set procent_social = 100 where luna = 10 and anul = 2012;"
             "insert into salarii0001.ajutor_social(id, nume, prenume, cnp, suma, plateste_sanatate, procent_impozit, "
             "idcasaasigurari, date_angajarii) values (1, '  POP', 'MARIA ', '2700101123455', 500, true, 0, 2, "
             "'2012-01-01');"
             "insert into salarii0001.coasigurati_sociali(idpers, nume, prenume, cnp, tip) values "
             "(1, ' RUS ', ' ION ', '1690101123458', 1);"
             // A certificate of BADEA's: the medical leave annex names him.
             "insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, cod, dela, panala, nrzile, "
             "zilecmu, zilecma, sumacmu, sumacma, loc_pres, data_acord, baza_calc, zi_bz_calc, medie, dinaltaluna, "
             "rectificare) values (2, 10, 2012, 'CCMBB', '221', '07', '2012-10-08', '2012-10-11', 4, 0, 4, 0, 200, 1, "
             "null, 0, 0, 0, false, false)");
    Reciteste({dm->tPersonal, dm->tParametrii});
    const QString badea = QStringLiteral("1790202123457"), albu = QStringLiteral("2800101123456"),
                  ionescu = QStringLiteral("1600101123453"), pop = QStringLiteral("2700101123455");
    const QSet<QString> coduri{badea, albu, ionescu, pop};
    // Each record of a person of the case: his code and his names' fields,
    // and the representative's names wherever a record has them.
    const auto dbf = [&](const QString& fisier, const char* cod, std::initializer_list<const char*> nume) {
        QStringList l;
        for (const auto& r : InregistrariBrute(InUltimulDosar(fisier))) {
            if (r.contains(QStringLiteral("NREP")))
                l << QStringLiteral("reprezentant ") + r.value(QStringLiteral("NREP")) + u'|' +
                         r.value(QStringLiteral("PREP"));
            if (r.contains(QStringLiteral("NUMEA")))
                l << QStringLiteral("semnatar ") + r.value(QStringLiteral("NUMEA")) + u'|' +
                         r.value(QStringLiteral("PREA"));
            const QString c = r.value(QLatin1String(cod)).trimmed();
            if (!coduri.contains(c))
                continue;
            QStringList n;
            for (const char* x : nume)
                n << r.value(QLatin1String(x));
            l << c + u' ' + n.join(u'|');
        }
        l.removeDuplicates();
        l.sort();
        return l;
    };
    // The lines of a text file of the last folder that hold one of the
    // codes, each as `forma` keeps of it.
    const auto text = [&](const QString& fisier, const QString& separator, const QString& forma, const QString& cu) {
        QStringList l;
        for (const QString& x : Windows1250(testsupport::ReadFile(InUltimulDosar(fisier))).split(separator))
            if (std::any_of(coduri.begin(), coduri.end(), [&x](const QString& c) { return x.contains(c); }))
                l << QString(x).replace(QRegularExpression(forma), cu);
        l.sort();
        return l;
    };
    // A writer, then what its reader finds in the files it wrote.
    struct Scriitor {
        const char* ce;
        std::function<Iesire()> scrie;
        std::function<QStringList()> gasite;
        QStringList asteptate;
    };
    const auto nimic = [] { return Iesire(); };
    const std::vector<Scriitor> scriitori = {
        {"declaratia 112", [&] { return D112(); },
         [&] {
             QStringList l;
             const QString cale = QDir(dosare_.back()->path()).entryInfoList({QStringLiteral("*.xml")}).value(0).filePath();
             const QHash<QString, Asigurat> asigurati = AsiguratiD112(cale);
             for (auto a = asigurati.cbegin(); a != asigurati.cend(); ++a) {
                 if (coduri.contains(a.key()))
                     l << a.key() + u' ' + a->nume + u'|' + a->prenume;
                 for (const QString& c : a->coasigurati)
                     l << a.key() + QStringLiteral(" coasigurat ") + c;
             }
             // The root's signatory.
             QFile f(cale);
             QXmlStreamReader x(&f);
             if (f.open(QIODevice::ReadOnly) && x.readNextStartElement())
                 l << QStringLiteral("semnatar ") + x.attributes().value(QStringLiteral("nume_declar")).toString() +
                          u'|' + x.attributes().value(QStringLiteral("prenume_declar")).toString();
             l.sort();
             return l;
         },
         {QStringLiteral("1600101123453 VLAD|AUTOR"), QStringLiteral("1790202123457 coasigurat 2500202123454 POPA MIHAI P"),
          QStringLiteral("1790202123457 ȘTEFĂNESCU|ION"), QStringLiteral("2800101123456 ALBU|ANA"),
          QStringLiteral("semnatar ALBU|ANA")}},
        {"pensii a11", [&] { return Pensii(declarations::FelPensii::Normala); },
         [&] { return dbf(QStringLiteral("a11.dbf"), "CNP", {"NUME"}); },
         {QStringLiteral("1790202123457 ŞTEFĂNESCU ION"), QStringLiteral("2800101123456 ALBU ANA")}},
        {"pensii conventii a11", [&] { return Pensii(declarations::FelPensii::Conventii); },
         [&] { return dbf(QStringLiteral("a11.dbf"), "CNP", {"NUME"}); }, {QStringLiteral("1600101123453 VLAD AUTOR")}},
        {"somaj cap1, cap2", [&] { return Somaj(); },
         [&] { return dbf(QStringLiteral("cap1.dbf"), "CNP", {"NUME"}) + dbf(QStringLiteral("cap2.dbf"), "CNP", {}); },
         {QStringLiteral("1600101123453 VLAD AUTOR"), QStringLiteral("1790202123457 ŞTEFĂNESCU ION"),
          QStringLiteral("2800101123456 ALBU ANA"), QStringLiteral("semnatar ALBU|ANA")}},
        {"sanatate 1a (3A)", [&] { return Sanatate(); },
         [&] { return dbf(QStringLiteral("1a_1012_1234567.dbf"), "CNP", {"NUME", "PRENUME"}); },
         {QStringLiteral("1790202123457 ŞTEFĂNESCU|ION"), QStringLiteral("2700101123455 POP|MARIA"),
          QStringLiteral("reprezentant ALBU|ANA")}},
        {"sanatate 1b (3B)", nimic, [&] { return dbf(QStringLiteral("1b_1012_1234567.dbf"), "CNP", {"NUMEC", "PRENUMEC"}); },
         {QStringLiteral("1790202123457 POPA|MIHAI"), QStringLiteral("2700101123455 RUS|ION"),
          QStringLiteral("reprezentant ALBU|ANA")}},
        {"sanatate a2 (certificatele)", nimic,
         [&] { return dbf(QStringLiteral("a2_1012_1234567.dbf"), "CNP", {"NUME_ASIG"}); },
         {QStringLiteral("1790202123457 ŞTEFĂNESCU ION")}},
        {"contract ca1", nimic, [&] { return dbf(QStringLiteral("ca1_1234567.dbf"), "CNP", {"NUME", "PRENUME"}); },
         {QStringLiteral("1790202123457 ŞTEFĂNESCU|ION")}},
        {"contract ca2", nimic, [&] { return dbf(QStringLiteral("ca2_1234567.dbf"), "CNP", {"NUMEC", "PRENUMEC"}); },
         {QStringLiteral("1790202123457 POPA|MIHAI")}},
        // The code, then the name between "#".
        {"fisa anuala", [&] { return FisaAnuala(); },
         [&] {
             return text(fiscal::NumeFisierAnual(2012, QStringLiteral("1234567")), QStringLiteral("\n\r\n"),
                         QStringLiteral("^[0-9]+,([0-9]+),#([^#]*)#.*$"), QStringLiteral("\\1 \\2"));
         },
         {QStringLiteral("1790202123457 ŞTEFĂNESCU ION"), QStringLiteral("2800101123456 ALBU ANA")}},
        // The section, then the marca, the names and the code.
        {"salarizare.txt", [&] { return Export(); },
         [&] {
             return text(QStringLiteral("salarizare.txt"), QStringLiteral("\r\n"),
                         QStringLiteral("^[^;]*;([^;]*;[^;]*;[^;]*;[^;]*);.*$"), QStringLiteral("\\1"));
         },
         {QStringLiteral("1;ALBU;ANA;2800101123456"), QStringLiteral("2;ŞTEFĂNESCU;ION;1790202123457")}},
        // The section, then the name, the code and the marca.
        {"salarizare_cumulat.txt", [&] { return ExportCumulat(); },
         [&] {
             return text(QStringLiteral("salarizare_cumulat.txt"), QStringLiteral("\r\n"),
                         QStringLiteral("^[^;]*;([^;]*;[^;]*;[^;]*);.*$"), QStringLiteral("\\1"));
         },
         {QStringLiteral("ALBU ANA;2800101123456;1"), QStringLiteral("ŞTEFĂNESCU ION;1790202123457;2")}},
        {"ore.dbf", [&] { return Ore(); },
         [&] {
             QStringList l;
             for (const auto& r : InregistrariBrute(InUltimulDosar(QStringLiteral("ore.dbf"))))
                 if (r.value(QStringLiteral("MARCA")).trimmed() == u"2")
                     l << r.value(QStringLiteral("NUME")) + u'|' + r.value(QStringLiteral("PRENUME"));
             return l;
         },
         {QStringLiteral("ŞTEFĂNESCU|ION")}},
        // The inspectorate's record and decl100.txt name the signatory.
        {"declaratia ITM si decl100.txt", nimic,
         [&] {
             const QStringList f = Windows1250(FaraPersoane()).split(u'|');
             QStringList l;
             if (f.value(0).contains(QStringLiteral(",\"ALBU\",\"ANA\",\"DIRECTOR\",")))
                 l << QStringLiteral("ITM ALBU ANA DIRECTOR");
             if (f.mid(1).join(u'|').split(QStringLiteral("\r\n")).contains(QStringLiteral("ALBU ANA")))
                 l << QStringLiteral("decl100 ALBU ANA");
             return l;
         },
         {QStringLiteral("ITM ALBU ANA DIRECTOR"), QStringLiteral("decl100 ALBU ANA")}},
    };
    for (const Scriitor& s : scriitori) {
        const Iesire i = s.scrie();
        if (i.refuzat) {
            ADD_FAILURE() << s.ce << ": " << i.linii.join(u'\n').toStdString();
            continue;
        }
        EXPECT_EQ(s.gasite(), s.asteptate) << s.ce;
    }

    // Every bank format that writes the name: ȘTEFĂNESCU ION, his line's
    // name field (a dBase file's) or his line (a text file's), without a
    // no-break space or a blank before the name.
    int banci = 0;
    for (const FormatBanca& f : FormateBanca()) {
        if (f.fel == FelFisier::Niciunul ||
            std::find(f.campuri.begin(), f.campuri.end(), ValoareBanca::Nume) == f.campuri.end())
            continue;
        ++banci;
        const Iesire i = Banca(f.cod);
        ASSERT_FALSE(i.refuzat) << f.cod << " " << i.linii.join(u'\n').toStdString();
        payments::ContextBanca c;
        c.tip_raportare = f.cod;
        c.cont_banca = QStringLiteral("RO11BANK0000000000000001");
        const QString cale = InUltimulDosar(payments::NumeFisierBanca(c));
        if (f.fel == FelFisier::Dbf) {
            QStringList nume;
            for (const auto& r : InregistrariBrute(cale))
                for (const char* camp : {"NUME", "NUMEPREN", "NUME_PREN"})
                    if (r.value(QLatin1String(camp)).contains(QStringLiteral("ION")))
                        nume << r.value(QLatin1String(camp));
            EXPECT_EQ(nume, QStringList{QStringLiteral("ŞTEFĂNESCU ION")}) << f.cod;
            continue;
        }
        QString linie;
        for (const QString& l : Windows1250(testsupport::ReadFile(cale)).split(QStringLiteral("\r\n")))
            if (l.contains(QStringLiteral("RO49AAAA1B31007593840002")))
                linie = l;
        EXPECT_TRUE(linie.contains(QStringLiteral("ŞTEFĂNESCU ION"))) << f.cod << " " << linie.toStdString();
        EXPECT_FALSE(linie.contains(QChar(0xA0)) || linie.contains(QStringLiteral("  ŞTEFĂNESCU")) ||
                     linie.contains(QStringLiteral("\" ŞTEFĂNESCU")) || linie.contains(QStringLiteral("; ŞTEFĂNESCU")) ||
                     linie.contains(QStringLiteral("\t ŞTEFĂNESCU")))
            << f.cod << " " << linie.toStdString();
    }
    // ING, Tiriac, Transilvania, BancPost, Unicredit, Raiffeisen, BRD in dbf,
    // BancPost Hunedoara, Alphabank, Alphabank Craiova, BancPost Craiova,
    // Volksbank, BancPost Gorj.
    EXPECT_EQ(banci, 13);
}

// A bank file that writes no name lists its rows by what it writes of
// each person (the account, then the code and the marca), then by card:
// BADEA, renamed ZETA, whose name now comes after DUMA's, keeps his row
// first, for his account (…0002) comes before DUMA's (…0004); a name typed
// otherwise moves no row. The files read back as their bytes stand (the
// text decoded by iconv, the dBase records by shapelib).
TEST_F(Fisiere, UnFisierDeBancaFaraNumeOrdoneazaDupaCeScrie)
{
    const QString badea = QStringLiteral("RO49AAAA1B31007593840002"), duma = QStringLiteral("RO49AAAA1B31007593840004");
    const auto ordinea = [&](int tip) {
        const Iesire i = Banca(tip);
        const QString t = i.refuzat ? i.linii.join(u'\n') : i.coduri.value(QStringLiteral("text"));
        QStringList l;
        for (const QString& x : t.split(u'\n'))
            if (x.contains(badea) || x.contains(duma))
                l << (x.contains(badea) ? QStringLiteral("BADEA") : QStringLiteral("DUMA"));
        return l;
    };
    const QStringList asteptat{QStringLiteral("BADEA"), QStringLiteral("DUMA")};
    for (const int tip : {2, 3, 4}) {
        EXPECT_EQ(ordinea(tip), asteptat) << tip;
        pg->exec("update salarii0001.personal set nume = 'ZETA' where id = 2");
        EXPECT_EQ(ordinea(tip), asteptat) << tip << " ZETA";
        pg->exec("update salarii0001.personal set nume = 'BADEA' where id = 2");
    }
    // The three: CEC, BRD's text file and BCR's dBase file.
    int faraNume = 0;
    for (const FormatBanca& f : FormateBanca())
        faraNume += f.fel != FelFisier::Niciunul &&
                    std::find(f.campuri.begin(), f.campuri.end(), ValoareBanca::Nume) == f.campuri.end();
    EXPECT_EQ(faraNume, 3);
}
