// One table of a person's cases against every writer of a file that leaves
// the building, each through the functions its window calls, over one
// company (the declarations' fixture, October 2012). The cases go into
// BADEA ION (id 2, marca 2) and DUMA EVA (id 4, marca 4): two empty codes, a
// NULL code, a code of blanks of every kind, 12 and 14 digits, a leading
// zero, a blank after the code, one code under two names, a name of
// no-break spaces. Each cell is either refused, every line naming the
// person and the field as the one rule words it, and nothing is written;
// or written, and an independent reader (shapelib, an XML stream reader,
// iconv, the server for the database's rows) finds each person with his
// code as the files write it. The writers that join or count persons by
// their code (declaration 112, the pension, unemployment and health
// declarations, the year file, the DOS takeover's check) refuse one code
// under two names; the others (bank files, card transfer, exports) write
// both persons, each with the code typed. The files that hold no person
// (the inspectorate's record, decl100.txt) stay the same bytes.
#include "tests/declarations/DeclaratiiDb.h"

#include "d112/ObligatiiD100.h"
#include "d112/RulareD112.h"
#include "declarations/CalculPensii.h"
#include "declarations/CalculSanatate.h"
#include "declarations/CalculSomaj.h"
#include "declarations/FisiereDeclaratii.h"
#include "declarations/FisiereSanatate.h"
#include "declarations/uDecItm.h"
#include "fiscal/FiseFiscale.h"
#include "modules/Export.h"
#include "payments/FisiereBanca.h"
#include "payments/ObligatiiBugetare.h"
#include "payments/TransferCard.h"
#include "payments/uCareLaBanca.h"
#include "payments/ud100.h"
#include "platform/core/TextCodec.h"
#include "platform/db/ZConnection.h"
#include "shell/ValoriFisiere.h"
#include "takeover/PreluareDos.h"
#include "tests/support/CitireDbf.h"
#include "tests/support/FisierDos.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>

namespace {

const int Badea = 2, Duma = 4;

// A refusal the one rule makes: whose (id), of which field, why.
struct Refuz {
    enum Camp { Cod, Nume };
    int id;
    Camp camp;
    QString motiv;
};

struct Caz {
    const char* ce;
    const char* sql;
    // The codes the files write for BADEA and DUMA when nothing refuses
    // them (empty: none, the field left empty where a file may leave it).
    QString badea, duma;
    std::vector<Refuz> refuzuri;
    // DUMA typed with BADEA's code.
    bool unCodDouaNume = false;
    // The case as a DOS record holds it: the codes as numbers (NaN: a DOS
    // record cannot hold the case), the family and first names in CP852.
    double dosBadea = 1790202123457.0, dosDuma = 2850404123459.0;
    QByteArray dosNumeDuma = "DUMA", dosPrenumeDuma = "EVA";
};

const QString kCodBadea = QStringLiteral("1790202123457"), kCodDuma = QStringLiteral("2850404123459");

QString Nu13(const char* cod) { return QStringLiteral("\"%1\" nu are 13 cifre").arg(QLatin1String(cod)); }

std::vector<Caz> Cazuri()
{
    const QString lipseste = QStringLiteral("lipseste");
    const double nu = std::nan("");
    std::vector<Caz> c;
    c.push_back({"doua CNP goale", "update salarii0001.personal set cnp = '' where id in (2, 4)", {}, {},
                 {{Badea, Refuz::Cod, lipseste}, {Duma, Refuz::Cod, lipseste}}, false, 0, 0});
    c.push_back({"CNP NULL", "update salarii0001.personal set cnp = null where id = 2", {}, kCodDuma,
                 {{Badea, Refuz::Cod, lipseste}}, false, nu});
    // The plain blank, the no-break space, the figure space, a zero-width
    // space.
    c.push_back({"CNP din blancuri", "update salarii0001.personal set cnp = E' \\u00A0\\u2007\\u200B' where id = 2", {},
                 kCodDuma, {{Badea, Refuz::Cod, lipseste}}, false, nu});
    c.push_back({"CNP de 12 cifre", "update salarii0001.personal set cnp = '179020212345' where id = 2", {}, kCodDuma,
                 {{Badea, Refuz::Cod, Nu13("179020212345")}}, false, 179020212345.0});
    c.push_back({"CNP de 14 cifre", "update salarii0001.personal set cnp = '17902021234570' where id = 2", {}, kCodDuma,
                 {{Badea, Refuz::Cod, Nu13("17902021234570")}}, false, 17902021234570.0});
    // A DOS record holds the number: the zero is not there to keep.
    c.push_back({"CNP cu zero in fata", "update salarii0001.personal set cnp = '0790202123457' where id = 2",
                 QStringLiteral("0790202123457"), kCodDuma, {}, false, 790202123457.0});
    c.push_back({"CNP cu blanc dupa el", "update salarii0001.personal set cnp = '1790202123457 ' where id = 2", kCodBadea,
                 kCodDuma, {}, false, nu});
    c.push_back({"un CNP la doua nume", "update salarii0001.personal set cnp = '1790202123457' where id = 4", kCodBadea,
                 kCodBadea, {}, true, 1790202123457.0, 1790202123457.0});
    // U+00A0 is 0xFF in CP852.
    c.push_back({"nume din blancuri fara rupere",
                 "update salarii0001.personal set nume = E'\\u00A0\\u00A0\\u00A0', prenume = E'\\u00A0\\u00A0\\u00A0' "
                 "where id = 4",
                 kCodBadea, kCodDuma, {{Duma, Refuz::Nume, lipseste}}, false, 1790202123457.0, 2850404123459.0,
                 "\xFF\xFF\xFF", "\xFF\xFF\xFF"});
    return c;
}

const char* const kInapoi =
    "update salarii0001.personal set cnp = '1790202123457', nume = 'BADEA', prenume = 'ION' where id = 2;"
    "update salarii0001.personal set cnp = '2850404123459', nume = 'DUMA', prenume = 'EVA' where id = 4";

QString NumeDe(int id) { return id == Badea ? QStringLiteral("BADEA ION") : QStringLiteral("DUMA EVA"); }

// The motive one code under two names gets in a writer that joins persons.
QString DouaNume() { return QStringLiteral("CNP-ul %1 este si al lui BADEA ION, cu alt nume").arg(kCodBadea); }

// What a writer did: the lines of its refusal, or each person's code as
// its reader found it (by name or marca).
struct Iesire {
    bool refuzat = false;
    QStringList linii;
    QHash<QString, QString> coduri;
};

Iesire Refuzat(const QStringList& linii) { return {true, linii, {}}; }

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

// Each insured person of declaration 112 by his names, with his code, read
// with Qt's stream reader (not the generator's document); a code met twice
// is kept twice.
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
            const QString cine = a.value(QStringLiteral("numeAsig")).toString() + u' ' +
                                 a.value(QStringLiteral("prenAsig")).toString();
            r.coduri.insert(cine, r.coduri.contains(cine) ? QStringLiteral("twice")
                                                          : a.value(QStringLiteral("cnpAsig")).toString());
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
    for (int i = 0; i < int(d.inregistrari.size()); ++i)
        r.coduri.insert(cine(d, i), d.Valoare(i, campCnp));
    return r;
}

}  // namespace

class Fisiere : public DeclaratiiDb {
protected:
    void SetUp() override
    {
        DeclaratiiDb::SetUp();
        pg->exec(
            "update salarii0001.personal set sedepuneff = true;"
            "update salarii0001.casesanatate set abreviere = 'B', casigvirat = true where id = 1;"
            "update salarii0001.casesanatate set abreviere = 'OPS', casigvirat = false where id = 2;"
            "insert into salarii0001.banci(id, denumire, tip_raportare, cont_banca, comision, codois) values "
            "(1, 'BANCA', 1, 'RO11BANK0000000000000001', 0, 'AB');"
            "insert into salarii0001.conturilabanci(idpers, luna, anul, idbanca, simbol, nr_cont, sumalichidare) values "
            "(2, 10, 2012, 1, 'RO49AAAA1B31007593840002', 'ID2', 500), "
            "(4, 10, 2012, 1, 'RO49AAAA1B31007593840004', 'ID4', 700)");
        // The obligations of the month, for the amounts declaration 112
        // writes into them.
        int rand = 1;
        for (const d112::ObligatieD100& o : d112::ListaD100(10, 2012))
            pg->exec(QStringLiteral("insert into salarii0001.d100(rand, cod, denumire, val_nul, suma_datorata, "
                                    "suma_deductibila, suma_plata, suma_recuperat) values ('%1', '%2', 'O%1', false, 0, "
                                    "0, 0, 0)")
                         .arg(rand++, 2, 10, QLatin1Char('0'))
                         .arg(QLatin1String(o.cod)));
        Reciteste({dm->tPersonal, dm->tConturiLaBanci});
        new TfCareLaBanca(nullptr);
    }

    void TearDown() override
    {
        delete fCareLaBanca;
        DeclaratiiDb::TearDown();
    }

    // A folder of its own for each cell.
    QString Dosar()
    {
        dosare_.push_back(std::make_unique<QTemporaryDir>());
        return dosare_.back()->path();
    }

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

    Iesire Pensii()
    {
        return Prinde([&] {
            declarations::CalculeazaPensii(declarations::OptiuniPensii{});
            const QString d = Dosar();
            declarations::ScrieFisierePensii(d);
            return CitesteDbfDupa(QDir(d).filePath(QStringLiteral("a11.dbf")),
                                  [](const CitireDbf& f, int i) { return f.Valoare(i, QStringLiteral("NUME")); });
        });
    }

    Iesire Somaj()
    {
        return Prinde([&] {
            declarations::CalculDeclaratieSomaj(declarations::OptiuniSomaj{});
            const QString d = Dosar();
            declarations::ScrieFisiereSomaj(d);
            return CitesteDbfDupa(QDir(d).filePath(QStringLiteral("cap1.dbf")),
                                  [](const CitireDbf& f, int i) { return f.Valoare(i, QStringLiteral("NUME")); });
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
            auto cine = [](const CitireDbf& f, int i) {
                return f.Valoare(i, QStringLiteral("NUME")) + u' ' + f.Valoare(i, QStringLiteral("PRENUME"));
            };
            Iesire a = CitesteDbfDupa(QDir(d).filePath(QStringLiteral("1a_1012_1234567.dbf")), cine);
            const Iesire c = CitesteDbfDupa(QDir(d).filePath(QStringLiteral("ca1_1234567.dbf")), cine);
            for (auto i = c.coduri.cbegin(); i != c.coduri.cend(); ++i)
                if (a.coduri.value(i.key(), i.value()) != i.value())
                    a.coduri.insert(i.key(), QStringLiteral("apart"));
            return a;
        });
    }

    // The year file: the persons left out are named in the closing message
    // (its lines here), the file written of the others, read back by iconv
    // and split at its commas (the code is the second field).
    Iesire FisaAnuala()
    {
        return Prinde([&] {
            const fiscal::AnFiscal an =
                fiscal::ReumpleFf(*dm->db, dm->PrefixSchema, 2012, fiscal::Firma{QStringLiteral("1234567"),
                                                                               QStringLiteral("FIRMA TEST"),
                                                                               QStringLiteral("BUCURESTI")});
            const QString cale = QDir(Dosar()).filePath(QStringLiteral("210.txt"));
            testsupport::WriteFile(cale, fiscal::ContinutFisierAnual(an.linii));
            Iesire r;
            r.linii = an.refuzati;
            for (const QString& l : Windows1250(testsupport::ReadFile(cale)).split(QStringLiteral("\n\r\n"))) {
                const QStringList c = l.split(u',');
                if (c.size() > 2 && c[0] != u"0")
                    r.coduri.insert(c[2].mid(1, c[2].size() - 2), c[1]);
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
            for (const QString& l : Windows1250(modules::TextExport(modules::LiniiSalarizare(a))).split(QStringLiteral("\r\n"))) {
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
            for (const QString& l : Windows1250(modules::TextExport(modules::LiniiSalarizareCumulat())).split(QStringLiteral("\r\n"))) {
                const QStringList c = l.split(u';');
                if (c.size() > 4 && c[1] != u"nume")
                    r.coduri.insert(c[3], c[1] + u'|' + c[2]);
            }
            return r;
        });
    }

    // The files that hold no person: the inspectorate's record and
    // decl100.txt, their bytes.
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
};

TEST_F(Fisiere, FiecareCazAlPersoaneiInFiecareScriitor)
{
    const std::vector<Caz> cazuri = Cazuri();
    int celule = 0;
    // A writer's column: how it writes, and the lines its refusal gives a
    // case (empty: written, and then the persons' codes as read back).
    struct Scriitor {
        const char* nume;
        std::function<Iesire()> scrie;
        std::function<QStringList(const Caz&)> refuz;
        // What its reader finds of BADEA and DUMA when written.
        std::function<QHash<QString, QString>(const Caz&)> citit;
    };
    // The persons' codes a file keyed by name holds.
    auto dupaNume = [](const Caz& c) {
        QHash<QString, QString> h{{QStringLiteral("BADEA ION"), c.badea}};
        h.insert(c.refuzuri.empty() || c.refuzuri.front().camp != Refuz::Nume ? QStringLiteral("DUMA EVA")
                                                                              : QStringLiteral("-"),
                 c.duma);
        return h;
    };
    // The lines of the joining writers: every refusal of the case, and the
    // two names under one code.
    auto linii = [](const Caz& c, const std::function<QString(int, Refuz::Camp, const QString&)>& linie) {
        QStringList l;
        for (const Refuz& r : c.refuzuri)
            l << linie(r.id, r.camp, r.motiv);
        if (c.unCodDouaNume)
            l << linie(Duma, Refuz::Cod, DouaNume());
        return l;
    };
    // The code a refusal of BADEA or DUMA shows (its file form).
    auto codul = [](const Caz& c, int id) {
        const QString sql = QString::fromLatin1(c.sql);
        for (const char* v : {"179020212345'", "17902021234570'"})
            if (id == Badea && sql.contains(QLatin1String(v)))
                return QString::fromLatin1(v).chopped(1);
        return id == Duma && c.unCodDouaNume ? kCodBadea : QString();
    };

    std::vector<Scriitor> scriitori = {
        {"declaratia 112", [&] { return D112(); },
         [&](const Caz& c) {
             QStringList l = linii(c, [&](int id, Refuz::Camp camp, const QString& motiv) {
                 const QString cod = codul(c, id);
                 if (camp == Refuz::Nume)
                     return QStringLiteral("CNP %1 - campul numeAsig: %2").arg(kCodDuma, motiv);
                 return QStringLiteral("%1%2 - campul cnpAsig: %3")
                     .arg(NumeDe(id), cod.isEmpty() ? QString() : QStringLiteral(" (CNP %1)").arg(cod), motiv);
             });
             // Both names are the reader's, each required.
             if (!c.refuzuri.empty() && c.refuzuri.front().camp == Refuz::Nume)
                 l << QStringLiteral("CNP %1 - campul prenAsig: lipseste").arg(kCodDuma);
             return l;
         },
         dupaNume},
        {"pensii a11", [&] { return Pensii(); },
         [&](const Caz& c) {
             return linii(c, [&](int id, Refuz::Camp camp, const QString& motiv) {
                 return camp == Refuz::Nume
                            ? QStringLiteral("campul NUME la CNP %1 (a11.dbf): %2").arg(kCodDuma, motiv)
                            : QStringLiteral("campul CNP la %1: %2").arg(NumeDe(id), motiv);
             });
         },
         dupaNume},
        {"somaj cap1", [&] { return Somaj(); },
         [&](const Caz& c) {
             return linii(c, [&](int id, Refuz::Camp camp, const QString& motiv) {
                 return camp == Refuz::Nume
                            ? QStringLiteral("campul NUME la CNP %1 (cap1.dbf): %2").arg(kCodDuma, motiv)
                            : QStringLiteral("campul CNP la %1: %2").arg(NumeDe(id), motiv);
             });
         },
         dupaNume},
        {"sanatate 1a si ca1", [&] { return Sanatate(); },
         [&](const Caz& c) {
             QStringList l = linii(c, [&](int id, Refuz::Camp camp, const QString& motiv) {
                 return camp == Refuz::Nume
                            ? QStringLiteral("campul NUME la CNP %1 (1a_1012_1234567.dbf): %2").arg(kCodDuma, motiv)
                            : QStringLiteral("campul CNP la %1: %2").arg(NumeDe(id), motiv);
             });
             // DUMA has two rows of annex 3A (her technical unemployment,
             // SS, and her pay, S), each naming both fields.
             if (!c.refuzuri.empty() && c.refuzuri.front().camp == Refuz::Nume) {
                 const QString nume = l.takeLast();
                 const QString prenume =
                     QStringLiteral("campul PRENUME la CNP %1 (1a_1012_1234567.dbf): lipseste").arg(kCodDuma);
                 l << nume << prenume << nume << prenume;
             }
             return l;
         },
         dupaNume},
    };
    // The year file leaves out, and names, a person it cannot write, and
    // writes the others; one code under two names stops it.
    const Scriitor fisaAnuala{
        "fisa fiscala anuala", [&] { return FisaAnuala(); },
        [&](const Caz& c) {
            if (c.unCodDouaNume)
                return QStringList{QStringLiteral("DUMA EVA - campul cod: ") + DouaNume()};
            return QStringList();
        },
        dupaNume};

    for (const Caz& c : cazuri) {
        for (const Scriitor& s : scriitori) {
            ++celule;
            const std::string cel = std::string(s.nume) + " / " + c.ce;
            pg->exec(QString::fromLatin1(c.sql));
            Reciteste({dm->tPersonal});
            const Iesire i = s.scrie();
            const QStringList refuz = s.refuz(c);
            if (!refuz.isEmpty()) {
                EXPECT_TRUE(i.refuzat) << cel;
                EXPECT_EQ(i.linii, refuz) << cel;
            } else {
                EXPECT_FALSE(i.refuzat) << cel << " " << i.linii.join(u'\n').toStdString();
                const QHash<QString, QString> asteptat = s.citit(c);
                for (auto a = asteptat.cbegin(); a != asteptat.cend(); ++a) {
                    if (a.key() != u"-") {
                        EXPECT_EQ(i.coduri.value(a.key(), QStringLiteral("<none>")), a.value())
                            << cel << " " << a.key().toStdString();
                    }
                }
            }
            pg->exec(QString::fromLatin1(kInapoi));
        }

        // The year file.
        {
            ++celule;
            const std::string cel = std::string(fisaAnuala.nume) + " / " + c.ce;
            pg->exec(QString::fromLatin1(c.sql));
            const Iesire i = fisaAnuala.scrie();
            if (c.unCodDouaNume) {
                EXPECT_TRUE(i.refuzat) << cel;
                EXPECT_EQ(i.linii, fisaAnuala.refuz(c)) << cel;
            } else {
                EXPECT_FALSE(i.refuzat) << cel;
                // Left out and named: a code that cannot be written, by the
                // year file's own words; a name of blanks, by the code.
                QStringList lasati;
                for (const Refuz& r : c.refuzuri)
                    lasati << (r.camp == Refuz::Nume
                                   ? QStringLiteral("CNP %1: numele lipseste").arg(kCodDuma)
                                   : QStringLiteral("%1: CNP-ul \"%2\" nu are 13 cifre").arg(NumeDe(r.id), codul(c, r.id)));
                EXPECT_EQ(i.linii, lasati) << cel;
                for (int id : {Badea, Duma}) {
                    const bool lasat = std::any_of(c.refuzuri.begin(), c.refuzuri.end(),
                                                   [id](const Refuz& r) { return r.id == id; });
                    EXPECT_EQ(i.coduri.value(NumeDe(id), QStringLiteral("<none>")),
                              lasat ? QStringLiteral("<none>") : (id == Badea ? c.badea : c.duma))
                        << cel << " " << id;
                }
            }
            pg->exec(QString::fromLatin1(kInapoi));
        }

        // The sixteen bank formats: a code refused where the format writes
        // one, the name where it writes one; both persons written with the
        // code as typed when one code has two names.
        for (int tip : {1, 2, 3, 8, 12, 13, 14, 15, 16, 17, 4, 5, 6, 7, 10, 11}) {
            ++celule;
            const std::string cel = "banca " + std::to_string(tip) + " / " + c.ce;
            const bool scrieCnp = tip == 2 || tip == 4 || tip == 5 || tip == 6 || tip == 7 || tip == 8 || tip == 11 ||
                                  tip == 12 || tip == 14 || tip == 16;
            const bool scrieNume = tip != 2 && tip != 3 && tip != 4;
            pg->exec(QString::fromLatin1(c.sql));
            const Iesire i = Banca(tip);
            QStringList refuz;
            for (const Refuz& r : c.refuzuri) {
                if (r.camp == Refuz::Cod && scrieCnp)
                    refuz << QStringLiteral("%1 (marca %2) - campul cnp: %3").arg(NumeDe(r.id)).arg(r.id).arg(r.motiv);
                if (r.camp == Refuz::Nume && scrieNume)
                    refuz << QStringLiteral("marca %1 - campul nume: %2").arg(r.id).arg(r.motiv);
            }
            if (!refuz.isEmpty()) {
                EXPECT_TRUE(i.refuzat) << cel;
                EXPECT_EQ(i.linii, refuz) << cel;
            } else {
                EXPECT_FALSE(i.refuzat) << cel << " " << i.linii.join(u'\n').toStdString();
                const QString text = i.coduri.value(QStringLiteral("text"));
                EXPECT_TRUE(text.contains(QStringLiteral("RO49AAAA1B31007593840004"))) << cel;
                if (scrieCnp) {
                    EXPECT_EQ(text.count(c.badea), c.unCodDouaNume ? 2 : 1) << cel << text.toStdString();
                    EXPECT_FALSE(text.contains(c.badea + u' ') && tip != 12 && tip != 14) << cel;
                } else {
                    EXPECT_FALSE(text.contains(QStringLiteral("0790202123457")) ||
                                 text.contains(QStringLiteral("1790202123457")))
                        << cel;
                }
            }
            pg->exec(QString::fromLatin1(kInapoi));
        }

        // The card transfer keys by person: each gets his own amount, the
        // calculation's net paid by card, a half to the even leu.
        {
            ++celule;
            pg->exec(QString::fromLatin1(c.sql));
            const Iesire i = TransferCard();
            for (const QStringList& p :
                 pg->rows("select p.marca, (case when abs(x.v - trunc(x.v)) = 0.5 then 2 * round(x.v / 2) else "
                          "round(x.v) end)::bigint::text from salarii0001.personal p cross join lateral (select "
                          "restplata_cu_card as v from salarii0001.calcul_stat(-1, 10, 2012, p.id, 0, 1)) x "
                          "where p.id in (2, 4)"))
                EXPECT_EQ(i.coduri.value(p[0]), p[1]) << "transfer card / " << c.ce << " " << p[0].toStdString();
            pg->exec(QString::fromLatin1(kInapoi));
        }

        // The exports: a code that is not one refused by person and field,
        // none left empty, the others as the files write them; the names
        // as typed (an export requires none).
        for (const bool cumulat : {false, true}) {
            ++celule;
            const std::string cel = std::string(cumulat ? "salarizare_cumulat.txt" : "salarizare.txt") + " / " + c.ce;
            pg->exec(QString::fromLatin1(c.sql));
            const Iesire i = cumulat ? ExportCumulat() : Export();
            QStringList refuz;
            for (const Refuz& r : c.refuzuri)
                if (r.camp == Refuz::Cod && r.motiv != u"lipseste")
                    refuz << QStringLiteral("%1 - campul cnp: %2").arg(NumeDe(r.id), r.motiv);
            if (!refuz.isEmpty()) {
                EXPECT_TRUE(i.refuzat) << cel;
                EXPECT_EQ(i.linii, refuz) << cel;
            } else {
                EXPECT_FALSE(i.refuzat) << cel << " " << i.linii.join(u'\n').toStdString();
                const bool nbsp = !c.refuzuri.empty() && c.refuzuri.front().camp == Refuz::Nume;
                const QString duma = nbsp ? QString(3, QChar(0x00A0)) : QStringLiteral("DUMA");
                const QString prenumeDuma = nbsp ? QString(3, QChar(0x00A0)) : QStringLiteral("EVA");
                // The cumulated export writes a blank for an empty code.
                const QString gol = cumulat ? QStringLiteral(" ") : QString();
                const QString badea = c.badea.isEmpty() ? gol : c.badea;
                const QString dumaCod = c.duma.isEmpty() ? gol : c.duma;
                EXPECT_EQ(i.coduri.value(QStringLiteral("2")),
                          cumulat ? QStringLiteral("BADEA ION|") + badea : QStringLiteral("BADEA|ION|") + badea)
                    << cel;
                EXPECT_EQ(i.coduri.value(QStringLiteral("4")),
                          cumulat ? duma + u' ' + prenumeDuma + u'|' + dumaCod
                                  : duma + u'|' + prenumeDuma + u'|' + dumaCod)
                    << cel;
            }
            pg->exec(QString::fromLatin1(kInapoi));
        }
    }
    // Nine cases: four declarations, the year file, sixteen bank formats,
    // the card transfer, two exports.
    EXPECT_EQ(celule, 9 * (4 + 1 + 16 + 1 + 2));
}

// The files that hold no person: the inspectorate's record and
// decl100.txt name the company alone, and no case of a person changes a
// byte of them.
TEST_F(Fisiere, FisiereleFaraPersoaneNuSeSchimbaCuNiciunCaz)
{
    const QByteArray curat = FaraPersoane();
    ASSERT_TRUE(curat.contains("FIRMA TEST")) << curat.toStdString();
    for (const Caz& c : Cazuri()) {
        pg->exec(QString::fromLatin1(c.sql));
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
        d.cnp = c.dosDuma;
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
        for (const Refuz& r : c.refuzuri) {
            const QString cine = r.camp == Refuz::Nume ? QStringLiteral("marca %1").arg(r.id)
                                                       : QStringLiteral("%1 (marca %2)").arg(NumeDe(r.id)).arg(r.id);
            if (r.camp == Refuz::Nume)
                asteptat << cine + QStringLiteral(" - campul nume: lipseste")
                         << cine + QStringLiteral(" - campul prenume: lipseste");
            else
                asteptat << cine + QStringLiteral(" - campul cnp: ") +
                                QStringLiteral("\"%1\" nu are 13 cifre").arg(dos(r.id == Badea ? c.dosBadea : c.dosDuma));
        }
        if (c.badea == u"0790202123457")
            asteptat << QStringLiteral("BADEA ION (marca 2) - campul cnp: \"790202123457\" nu are 13 cifre");
        if (c.unCodDouaNume)
            asteptat << QStringLiteral("DUMA EVA (marca 4) - campul cnp: ") + DouaNume();
        QStringList gasite;
        for (const QString& o : s.observatii)
            if (o.contains(QStringLiteral("marca 2")) || o.contains(QStringLiteral("marca 4")))
                gasite << o;
        EXPECT_EQ(gasite, asteptat) << c.ce;
        // Both taken, each with the code the file holds.
        EXPECT_EQ(pg->rows("select marca, cnp from salarii0001.personal order by marca"),
                  (QList<QStringList>{{"2", dos(c.dosBadea)}, {"4", dos(c.dosDuma)}}))
            << c.ce;
    }
    // Two empty codes (0), 12 and 14 digits, the leading zero, one code
    // under two names, a name of no-break spaces.
    EXPECT_EQ(celule, 6);
}
