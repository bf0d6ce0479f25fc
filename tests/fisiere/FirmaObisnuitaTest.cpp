// A company nobody would refuse writes every file that leaves the building
// the same, byte for byte, as the previous release wrote it: the checks
// refuse, they never change what they let through. The company (the
// declarations' fixture, October 2012, grown): 600 more employees with
// Romanian names in their composed comma letters, 40 of them with a second
// contract, 150 dependants, 31 agreements, a bank account, an attendance
// row and most a mutual-aid fund deduction each. Its files: declaration
// 112, the pension files of the employees and of the agreements, the
// unemployment files, both houses' health files and contract annexes, the
// year file, both payroll exports, the fund's wok.ret, ore.dbf, the
// inspectorate's record, decl100.txt and the file of every bank format.
//
// Each file's SHA-256 is kept in date/firma_obisnuita.sha256, as the
// release before the shared writers judged each field wrote it (but for
// a11.dbf, whose persons of one name now come by their code, where that
// release left them in whatever order the server sorted them, and wok.ret
// and the bank files that write no name (cec.txt, zz.txt, fcard.dbf),
// whose lines now come by what they write, the marca or the account, where
// they came by section and by a name the file does not hold); a dBase file's header
// date (its bytes 1 to 3, the day it was written) is left out. KELBO_SCRIE_REPER=1 writes that list again from the files of the
// code under test, for a release whose files are meant to change.
#include "Cititori.h"
#include "FisiereDb.h"

#include "d112/RulareD112.h"
#include "declarations/CalculPensii.h"
#include "declarations/CalculSanatate.h"
#include "declarations/CalculSomaj.h"
#include "declarations/FisiereDeclaratii.h"
#include "declarations/FisiereSanatate.h"
#include "declarations/uDecItm.h"
#include "fiscal/FiseFiscale.h"
#include "modules/Car.h"
#include "modules/Export.h"
#include "payments/FisiereBanca.h"
#include "payments/ObligatiiBugetare.h"
#include "payments/ud100.h"
#include "platform/core/TextCodec.h"
#include "rules/FormateBanca.h"
#include "tests/support/TestFiles.h"
#include "timesheet/FoaiePrezenta.h"

#include <QCryptographicHash>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>

namespace {

QString Reper() { return QStringLiteral(KELBO_TESTS_FISIERE_DIR "/date/firma_obisnuita.sha256"); }

// "path bytes sha256" of every file under the folder, in the paths' order;
// a dBase file without its header's date.
QStringList Amprente(const QString& folder)
{
    QStringList l;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cale = it.next();
        QByteArray b = testsupport::ReadFile(cale);
        if (cale.endsWith(QStringLiteral(".dbf")) && b.size() > 4)
            b.replace(1, 3, QByteArray(3, '\0'));
        l << QStringLiteral("%1 %2 %3")
                 .arg(QDir(folder).relativeFilePath(cale))
                 .arg(b.size())
                 .arg(QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex()));
    }
    l.sort();
    return l;
}

}  // namespace

class FirmaObisnuita : public FisiereDb {
protected:
    // The files a writing holds: those that write each person under his
    // one name or no name at all (declaration 112, the pension,
    // unemployment and health files, the year file, the bank formats that
    // write no name, 2 to 4, and wok.ret), every file written in
    // Windows-1250 (all but declaration 112), every file, or the file that
    // writes no name (wok.ret).
    enum class Fisiere { Unite, Windows1250, Toate, FaraNume };

    void SetUp() override
    {
        FisiereDb::SetUp();
        // Ten family names and ten first names, each person i the
        // (i mod 10)-th and the (i / 10 mod 10)-th; codes of 13 digits all
        // different; every tenth on a half norm in BIROU.
        pg->exec(
            "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, "
            "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat, "
            "grupamunca, plateste_cci, plateste_fambp, plateste_garantare, tasca, efunctionarpublic, idcasaasigurari, "
            "functia, sedepuneff) "
            "select i, (array['POPESCU','IONESCU','ȘTEFĂNESCU','ȚÂRU','DUMITRESCU','RĂDULESCU','STOICA','NEAGU',"
            "'BĂLAN','ÎNCEU'])[1 + i % 10], (array['ION','ANA','ȘTEFAN','MARIA','ȚICU','ELENA','ANDREI','IOANA',"
            "'MIHAI','ALINA'])[1 + (i / 10) % 10], i::text, case when i % 10 = 0 then 4 else 1 end, "
            "(1 + i % 2)::text || '8' || lpad(i::text, 11, '0'), case when i % 10 = 0 then 4 else 8 end, 8, true, "
            "true, true, true, true, false, false, 3, true, true, true, 1, false, 1 + i % 2, 'MUNCITOR', true "
            "from generate_series(101, 700) i;"
            // The second contracts: the same person (code and name), half a
            // norm in BIROU.
            "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, "
            "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat, "
            "grupamunca, plateste_cci, plateste_fambp, plateste_garantare, tasca, efunctionarpublic, idcasaasigurari, "
            "functia, sedepuneff) "
            "select id + 600, nume, prenume, (id + 600)::text, 4, cnp, 4, 8, true, true, true, true, false, false, "
            "false, 3, true, true, true, 1, false, idcasaasigurari, 'CONSILIER', true "
            "from salarii0001.personal where id between 101 and 140;"
            "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate, zile_st, suma_st, ajutordeces) "
            "select id, 10, 2012, 1000 + (id * 37) % 3000, orepezi * 21, 0, 0, 0 from salarii0001.personal "
            "where id > 100;"
            "insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) "
            "select 100 + i, 'COPIL', (array['ȘERBAN','ȚANA','ĂLINA'])[1 + i % 3], "
            "(5 + i % 2)::text || '1' || lpad(i::text, 11, '0'), 1 + i % 2, i % 3 <> 0 "
            "from generate_series(1, 150) i;"
            "insert into salarii0001.dda(id, nume, prenume, cnp, tip, platestesomaj, platestepensie, platestesanatate, "
            "deducere, procentimpozit, idcasaasigurari) "
            "select i, (array['MUREȘAN','VLAD','ȚEPEȘ'])[1 + i % 3], 'AUTOR', '16' || lpad(i::text, 11, '0'), "
            "1 + i % 2, i % 2 = 1, true, true, 20 * (i % 2), 16, 1 from generate_series(3, 31) i;"
            "insert into salarii0001.sdda(idpers, luna, anul, zile, venit) "
            "select i, 10, 2012, 10 + i % 10, 500 + 10 * i from generate_series(3, 31) i;"
            "insert into salarii0001.conturilabanci(idpers, luna, anul, idbanca, simbol, nr_cont, sumalichidare) "
            "select id, 10, 2012, 1, 'RO49AAAA1B31' || lpad(id::text, 12, '0'), 'ID' || id, 100 + id "
            "from salarii0001.personal;"
            "insert into salarii0001.prezenta(idpers, idsect, nume, prenume, marca, luna, anul, total_lucrate, "
            "suplimneplatite_) select id, idsectie, nume, prenume, marca, 10, 2012, orepezi * 21, "
            "case when id % 4 = 0 then 1.5 else 0 end from salarii0001.personal;"
            "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, procent, suma) "
            "select id, 1, 10, 2012, 0, 50 + id % 100 from salarii0001.personal where id between 101 and 400;"
            "select setval('salarii0001.personal_id_seq', 740); select setval('salarii0001.dda_id_seq', 31)");
        Reciteste({dm->tPersonal, dm->tConturiLaBanci, dm->tRetineri});
    }

    QString Sub(const char* nume)
    {
        const QString d = QDir(iesire.path()).filePath(QLatin1String(nume));
        QDir().mkpath(d);
        return d;
    }

    // The files that say who the persons are, each through the functions
    // its window calls, into a folder of their own: the declarations, the
    // year file, both payroll exports, the fund's wok.ret, ore.dbf and the
    // file of every bank format; of them, those `fisiere` names.
    void ScriePersoanele(const QString& folder, Fisiere fisiere = Fisiere::Toate)
    {
        auto sub = [&](const char* nume) {
            const QString d = QDir(folder).filePath(QLatin1String(nume));
            QDir().mkpath(d);
            return d;
        };
        const bool toate = fisiere == Fisiere::Toate || fisiere == Fisiere::Windows1250;
        if (fisiere == Fisiere::Toate || fisiere == Fisiere::Unite) {
            d112::OptiuniRulare o;
            o.folder = sub("d112");
            o.sablon = QStringLiteral(KELBO_DATA_DIR "/DecUnica.xml");
            ASSERT_TRUE(d112::RuleazaD112(o).rulat);
        }
        if (fisiere != Fisiere::FaraNume)
            ScrieDeclaratiile(sub);
        {
            const QString module = sub("module");
            if (toate) {
                modules::AlegereExport a;
                a.coloane = QStringList{QStringLiteral("marca"), QStringLiteral("nume"), QStringLiteral("prenume"),
                                        QStringLiteral("cnp"), QStringLiteral("functia")};
                a.capete = a.coloane;
                a.cont = true;
                modules::ScrieExport(QDir(module).filePath(QStringLiteral("salarizare.txt")),
                                     modules::LiniiSalarizare(a));
                modules::ScrieExport(QDir(module).filePath(QStringLiteral("salarizare_cumulat.txt")),
                                     modules::LiniiSalarizareCumulat());
            }
            modules::ScrieExport(QDir(module).filePath(QStringLiteral("wok.ret")), modules::FisierCar(1));
        }
        if (toate) {
            EXPECT_EQ(timesheet::ExportaOre(QDir(sub("pontaj")).filePath(QStringLiteral("ore.dbf"))), 648);
        }
        for (const FormatBanca& format : FormateBanca()) {
            const int tip = format.cod;
            if (format.fel == FelFisier::Niciunul || fisiere == Fisiere::FaraNume ||
                (fisiere == Fisiere::Unite && (tip < 2 || tip > 4)))
                continue;
            pg->exec(QStringLiteral("update salarii0001.banci set tip_raportare = %1").arg(tip));
            auto* w = static_cast<TfCareLaBanca*>(fCareLaBanca);
            const QString d = sub(qPrintable(QStringLiteral("banca%1").arg(tip)));
            w->AlegeFolder = [d] { return d; };
            mesaje = std::make_unique<MessageScript>();
            Pe(w, [&] {
                w->data->setDate(QDate(2012, 11, 9));
                w->b2Click();
            });
            EXPECT_TRUE(mesaje->Texts().value(0).contains(QStringLiteral("cu succes")))
                << tip << " " << mesaje->Texts().join(u'\n').toStdString();
        }
    }

    // The pension, unemployment and health declarations and the year file,
    // each into its folder (`sub`).
    void ScrieDeclaratiile(const std::function<QString(const char*)>& sub)
    {
        declarations::CalculeazaPensii(declarations::OptiuniPensii{});
        declarations::ScrieFisierePensii(sub("pensii"));
        declarations::OptiuniPensii c;
        c.fel = declarations::FelPensii::Conventii;
        declarations::CalculeazaPensii(c);
        declarations::ScrieFisierePensii(sub("conventii"));
        declarations::CalculDeclaratieSomaj(declarations::OptiuniSomaj{});
        declarations::ScrieFisiereSomaj(sub("somaj"));
        declarations::CalculDeclaratieSanatate(declarations::OptiuniSanatate{});
        for (int casa : {1, 2}) {
            const QString d = sub(casa == 1 ? "sanatate1" : "sanatate2");
            declarations::ScrieFisiereSanatate(d, casa);
            declarations::ScrieFisiereContract(d, casa);
        }
        const fiscal::AnFiscal an = fiscal::ReumpleFf(
            *dm->db, dm->PrefixSchema, 2012,
            fiscal::Firma{QStringLiteral("1234567"), QStringLiteral("FIRMA TEST"), QStringLiteral("BUCURESTI")});
        fiscal::ScrieFisierAnual(sub("fisa"), an);
    }

    // Every file, each through the functions its window calls.
    void ScrieToate()
    {
        ScriePersoanele(iesire.path());
        {
            const QString d = Sub("itm");
            auto* w = fDecItm;
            w->AlegeFolder = [d] { return d; };
            Pe(w, [&] { w->JvXPButton2Click(); });
            payments::DateDeclaratie dd;
            dd.cui = QStringLiteral("1234567");
            dd.luna = 10;
            dd.an = 2012;
            const QString decl100 = QDir(Sub("d100")).filePath(QStringLiteral("decl100.txt"));
            ScrieFisiereText({FisierText::DinLinii(
                QStringLiteral("decl100.txt"), decl100,
                payments::LiniiDecl100(payments::DeclaratieD100, payments::CitesteObligatii(payments::DeclaratieD100),
                                       dd, payments::AntetFirma()),
                QStringLiteral("firma"))});
        }
    }

    QTemporaryDir iesire;
};

TEST_F(FirmaObisnuita, FiecareFisierEsteOctetCuOctetCelDinainte)
{
    ScrieToate();
    const QStringList amprente = Amprente(iesire.path());
    if (qEnvironmentVariableIntValue("KELBO_SCRIE_REPER") == 1) {
        testsupport::WriteFile(Reper(), (amprente.join(u'\n') + u'\n').toUtf8());
        GTEST_SKIP() << "reference written: " << Reper().toStdString();
    }
    QStringList reper = QString::fromUtf8(testsupport::ReadFile(Reper())).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(reper.isEmpty());
    EXPECT_EQ(amprente, reper);
    // wok.ret, read back as its lines' bytes: the fund's deductions of
    // persons 101 to 400 (marcas 101 to 400), by marca.
    QList<int> marci;
    for (const QByteArray& l : testsupport::ReadFile(QDir(iesire.path()).filePath(QStringLiteral("module/wok.ret")))
                                   .split('\n'))
        if (!l.trimmed().isEmpty())
            marci << l.left(6).trimmed().toInt();
    QList<int> asteptat;
    for (int m = 101; m <= 400; ++m)
        asteptat << m;
    EXPECT_EQ(marci, asteptat);
    std::printf("fisiere: %lld\n", static_cast<long long>(amprente.size()));
}

// The dependants of every insured person of the company, as declaration
// 112 says them and as annex 3B of both houses does: "insured's code,
// dependant's code".
class Coasigurati608 : public FirmaObisnuita {
protected:
    QStringList DinD112()
    {
        d112::OptiuniRulare o;
        o.folder = Sub("d112-coasigurati");
        o.sablon = QStringLiteral(KELBO_DATA_DIR "/DecUnica.xml");
        QStringList l;
        const QHash<QString, Asigurat> asigurati = AsiguratiD112(d112::RuleazaD112(o).fisier);
        for (auto a = asigurati.cbegin(); a != asigurati.cend(); ++a)
            for (const QString& c : a->coasigurati)
                l << a.key() + u' ' + c.section(u' ', 0, 0);
        l.sort();
        return l;
    }
    QStringList Din1b()
    {
        declarations::CalculDeclaratieSanatate(declarations::OptiuniSanatate{});
        QStringList l;
        for (int casa : {1, 2}) {
            const QString d = Sub(qPrintable(QStringLiteral("1b-%1").arg(casa)));
            declarations::ScrieFisiereSanatate(d, casa);
            const QHash<QString, QStringList> b = Coasigurati1b(QDir(d).filePath(QStringLiteral("1b_1012_1234567.dbf")));
            for (auto a = b.cbegin(); a != b.cend(); ++a)
                for (const QString& c : *a)
                    l << a.key() + u' ' + c.section(u' ', 0, 0);
        }
        l.sort();
        return l;
    }
};

// The 40 persons with two contracts, one of them typed with the cedilla
// letters Ş Ţ (the statement puts it before the comma one, Ș Ț), and then
// besides only the second contract paying unemployment (first in the
// statement): their dependants, all on the first contract, are the
// declaration's as they are annex 3B's, 50 of them (persons 101 to 250,
// one each, reported when their number is even and not a multiple of 3).
TEST_F(Coasigurati608, D112SiAnexa3BTinAceiasi50DeCoasigurati)
{
    QStringList asteptat;
    for (int i = 1; i <= 150; ++i)
        if (i % 2 == 0 && i % 3 != 0)
            asteptat << QStringLiteral("%1 %2")
                            .arg(QStringLiteral("%1").arg(1 + (100 + i) % 2) + u'8' +
                                     QStringLiteral("%1").arg(100 + i, 11, 10, QLatin1Char('0')),
                                 QStringLiteral("%1").arg(5 + i % 2) + u'1' + QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0')));
    asteptat.sort();
    ASSERT_EQ(asteptat.size(), 50);
    pg->exec("update salarii0001.personal set nume = translate(nume, 'ȘȚșț', 'ŞŢşţ'), "
             "prenume = translate(prenume, 'ȘȚșț', 'ŞŢşţ') where id > 700");
    Reciteste({dm->tPersonal});
    EXPECT_EQ(DinD112(), asteptat);
    EXPECT_EQ(Din1b(), asteptat);
    pg->exec("update salarii0001.personal set platestesomaj = false where id between 101 and 140");
    Reciteste({dm->tPersonal});
    EXPECT_EQ(DinD112(), asteptat);
    EXPECT_EQ(Din1b(), asteptat);
}

// What the files say of a person does not hang on which of his rows a
// statement meets first, nor on a spelling the file writes alike. Over the
// company above, each case sets its company up, writes the files that name
// persons it compares (of declaration 112, the pension files of the
// employees and of the agreements, the unemployment files, both houses'
// health files and contract annexes, the year file, both payroll exports,
// wok.ret, ore.dbf and every bank format's file), changes only an order or
// a spelling the files write alike and writes them again: the same bytes (a dBase file's
// header date aside), and every file says the same of every person in the
// same order, read back by independent readers (shapelib for each dBase
// record, Qt's XML stream reader for each element of declaration 112 with
// what it holds, a text file's lines as their bytes). The changes: the
// letter case or the cedilla of the 40 second contracts' names, of an
// agreement written under another's name or of a social-aid beneficiary
// written under an employee's, which moves them in every statement (and
// moves no row of a file that writes no name: wok.ret and the bank files
// of CEC, BRD's text and BCR); and rows written under their own names
// retyped in a form a file writes alike: with the cedilla letters Ş Ţ,
// which a Windows-1250 file writes as the same byte as the comma ones Ș Ț
// (every file but declaration 112, whose UTF-8 writes them otherwise),
// decomposed (a letter and its combining mark), which every file writes
// composed, or with blanks at their ends, which no file writes. The
// statements order such names otherwise (Ţ before Ș, a decomposed Ș among
// the S's), and a file that followed them was not in the order of its own
// letters.
class OrdineaRandurilor : public FirmaObisnuita {
protected:
    // Declaration 112's elements under its root, each with every element
    // it holds ("name a=v ...; child a=v ..."), the root's own attributes
    // first.
    static QStringList ElementeXml(const QString& cale)
    {
        QStringList l;
        QFile f(cale);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("no file")};
        QXmlStreamReader x(&f);
        int adancime = 0;
        QString element;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                ++adancime;
                QStringList a{x.name().toString()};
                for (const QXmlStreamAttribute& at : x.attributes())
                    a << at.name().toString() + u'=' + at.value().toString();
                if (adancime == 1)
                    l << a.join(u' ');
                else
                    element += a.join(u' ') + QStringLiteral("; ");
            } else if (t == QXmlStreamReader::EndElement) {
                if (--adancime == 1) {
                    l << element;
                    element.clear();
                }
            }
        }
        if (x.hasError())
            return {x.errorString()};
        return l;
    }

    // What every file of the folder says, file after file by name: a dBase
    // file's records as shapelib reads them ("field=value|..."), the XML's
    // elements, a text file's lines.
    static QStringList Continut(const QString& folder)
    {
        std::map<QString, QStringList> fisiere;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString cale = it.next();
            QStringList r;
            if (cale.endsWith(QStringLiteral(".dbf"))) {
                const CitireDbf f = CitesteDbf(cale);
                for (int i = 0; i < int(f.inregistrari.size()); ++i) {
                    QStringList v;
                    for (const QString& camp : f.nume)
                        v << camp + u'=' + f.Valoare(i, camp);
                    r << v.join(u'|');
                }
            } else if (cale.endsWith(QStringLiteral(".xml"))) {
                r = ElementeXml(cale);
            } else {
                for (const QByteArray& b : testsupport::ReadFile(cale).split('\n'))
                    r << QString::fromLatin1(b);
            }
            const QString nume = QDir(folder).relativeFilePath(cale);
            for (const QString& x : r)
                fisiere[nume] << nume + QStringLiteral(": ") + x;
        }
        QStringList l;
        for (const auto& [nume, r] : fisiere)
            l << r;
        return l;
    }

    // The cases run in four tests of their own, four cases each, so that
    // the program's parts run them apart (tests/fisiere/CMakeLists.txt):
    // the second contracts, health and the agreements, the beneficiaries
    // and one name, the dependants and names typed otherwise.
    enum class Grup { Contracte, SanatateSiConventii, AsistatiSiUnNume, CoasiguratiSiNumeAltfel };
    void Verifica(Grup grup);

    QTemporaryDir dosar;
};

void OrdineaRandurilor::Verifica(Grup grup)
{
    // The names of some rows of a table ("table where ...") retyped in small
    // letters, or with the cedilla letters Ş Ţ.
    const auto litereMici = [](const char* randuri) {
        const QStringList r = QString::fromUtf8(randuri).split(QStringLiteral(" where "));
        return QStringLiteral("update salarii0001.%1 set nume = lower(nume), prenume = lower(prenume) where %2")
            .arg(r.value(0), r.value(1));
    };
    const auto sedila = [](const char* randuri) {
        const QStringList r = QString::fromUtf8(randuri).split(QStringLiteral(" where "));
        return QStringLiteral("update salarii0001.%1 set nume = translate(nume, 'ȘȚșț', 'ŞŢşţ'), "
                              "prenume = translate(prenume, 'ȘȚșț', 'ŞŢşţ') where %2")
            .arg(r.value(0), r.value(1));
    };
    // The 40 persons with two contracts: 101 to 140 (base), 701 to 740.
    const char* const contracte = "personal where id > 700";
    // Two more agreements: the second of agreement 3's code (MUREȘAN AUTOR),
    // and one under employee 105's code (RĂDULESCU ION, two contracts);
    // each is written under the name of its code, the agreement made first's
    // or the employee's.
    const char* const conventii =
        "insert into salarii0001.dda(id, nume, prenume, cnp, tip, platestesomaj, platestepensie, platestesanatate, "
        "deducere, procentimpozit, idcasaasigurari) values "
        "(32, 'MUREȘAN', 'AUTOR', '1600000000003', 1, true, true, true, 0, 16, 1), "
        "(33, 'RĂDULESCU', 'ION', '2800000000105', 2, false, true, true, 20, 16, 1);"
        "insert into salarii0001.sdda(idpers, luna, anul, zile, venit) values (32, 10, 2012, 12, 900), "
        "(33, 10, 2012, 15, 1100)";
    // Two beneficiaries of social aid with a health contribution, of house
    // 1: one under employee 150's code (POPESCU ELENA), written under his
    // name, and ZAHARIA ION.
    const char* const asistati =
        "insert into salarii0001.ajutor_social(id, nume, prenume, cnp, suma, plateste_sanatate, procent_impozit, "
        "idcasaasigurari) values (1, 'POPESCU', 'ELENA', '1800000000150', 500, true, 0, 1), "
        "(2, 'ZAHARIA', 'ION', '1800000000999', 400, true, 0, 1);"
        "insert into salarii0001.stat_social(idpers, luna, anul, suma_calc, incalzire, diferente) values "
        "(1, 10, 2012, 500, 0, 0), (2, 10, 2012, 400, 0, 0)";
    // Two beneficiaries of their own, ȘERBU ANA and ȚIRON DAN (Ţ comes
    // before Ș in the statements, after it in a Windows-1250 file).
    const char* const asistatiProprii =
        "insert into salarii0001.ajutor_social(id, nume, prenume, cnp, suma, plateste_sanatate, procent_impozit, "
        "idcasaasigurari) values (3, 'ȘERBU', 'ANA', '2800000000991', 300, true, 0, 1), "
        "(4, 'ȚIRON', 'DAN', '1800000000992', 350, true, 0, 1);"
        "insert into salarii0001.stat_social(idpers, luna, anul, suma_calc, incalzire, diferente) values "
        "(3, 10, 2012, 300, 0, 0), (4, 10, 2012, 350, 0, 0)";
    // Two more dependants of employee 102 (besides his COPIL ANA), ȘERB and
    // ȚAPU, both reported.
    const char* const coasigurati =
        "insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
        "(102, 'ȘERB', 'ANA', '6000000000981', 1, true), (102, 'ȚAPU', 'DAN', '5000000000982', 1, true)";
    // The persons ȚÂRU of ids 203, 403 and 603 (ȚÂRU ION of them 203 and
    // 603, besides 103, 303 and 503 and 103's second contract 703).
    const char* const unNume = "personal where nume = 'ȚÂRU' and id % 200 = 3";
    // The names of employees (the signatory ALBU, id 1, among them, and his
    // attendance row), agreements, beneficiaries of social aid and
    // dependants typed with blanks of several kinds at their ends: a plain
    // one, a no-break space, a figure space.
    const char* const blancuri =
        "update salarii0001.personal set nume = ' ' || nume || E'\\u00A0', prenume = E'\\u2007' || prenume || '  ' "
        "where id % 7 = 0 or id = 1 or id = 703;"
        "update salarii0001.prezenta set nume = ' ' || nume || ' ', prenume = E'\\u00A0' || prenume "
        "where idpers % 7 = 0;"
        "update salarii0001.dda set nume = '  ' || nume || ' ', prenume = prenume || ' ' where id % 3 = 2;"
        "update salarii0001.ajutor_social set nume = E'\\u00A0' || nume, prenume = ' ' || prenume || ' ';"
        "update salarii0001.coasigurati set nume = ' ' || nume || ' ', prenume = prenume || E'\\u2007' "
        "where idpers % 2 = 0";
    // The files a case writes and compares (Fisiere): those that write each
    // person under his one name or no name at all (the declarations, the
    // year file, the bank formats that write no name and wok.ret: the other
    // bank files, the exports and ore.dbf write each card as typed, so a
    // card retyped in small letters is written otherwise there), every file
    // written in Windows-1250 (all but declaration 112), every file, or the
    // file that writes no name (wok.ret).
    const struct {
        const char* ce;
        const char* firma;  // the company as the case sets it up
        QString schimb;     // what changes only an order or a spelling written alike
        Fisiere fisiere;
    } cazuri[] = {
        {"the second contracts in small letters", "", litereMici(contracte), Fisiere::Unite},
        {"the second contracts with the cedilla", "", sedila(contracte), Fisiere::Toate},
        // Equal daily hours, the second contract in work group 2 with a
        // pension: the pension files classify him by one of them.
        {"equal hours, the second contracts in small letters",
         "update salarii0001.personal set orepezi = 8, grupamunca = 2, pensionar = true where id > 700",
         litereMici(contracte), Fisiere::Unite},
        {"only the second contracts pay unemployment, with the cedilla",
         "update salarii0001.personal set platestesomaj = false where id between 101 and 140", sedila(contracte),
         Fisiere::Toate},
        {"only the second contracts pay health, in small letters",
         "update salarii0001.personal set platestecass = false where id between 101 and 140", litereMici(contracte),
         Fisiere::Unite},
        {"only the base contracts pay health, in small letters",
         "update salarii0001.personal set platestecass = false where id > 700", litereMici(contracte), Fisiere::Unite},
        {"an agreement of another's code and one of an employee's, in small letters", conventii,
         litereMici("dda where id > 31"), Fisiere::Unite},
        {"an agreement of another's code and one of an employee's, with the cedilla", conventii,
         sedila("dda where id > 31"), Fisiere::Toate},
        {"a beneficiary of social aid of an employee's code, in small letters", asistati,
         litereMici("ajutor_social where id = 1"), Fisiere::Unite},
        {"persons of one name, some of them with the cedilla", "",
         sedila(unNume) + u';' + sedila("prezenta where nume = 'ȚÂRU' and idpers % 200 = 3"), Fisiere::Windows1250},
        {"an agreement under its own name (ȚEPEȘ AUTOR, 8 of 5, 8 ... 29), with the cedilla", "",
         sedila("dda where id = 8"), Fisiere::Windows1250},
        {"a beneficiary of social aid under his own name, with the cedilla", asistatiProprii,
         sedila("ajutor_social where id = 4"), Fisiere::Windows1250},
        {"a dependant of a person of three, with the cedilla", coasigurati, sedila("coasigurati where nume = 'ȚAPU'"),
         Fisiere::Windows1250},
        {"persons with a deduction of the fund, some in small letters", "",
         litereMici("personal where id between 101 and 400 and id % 3 = 0"), Fisiere::FaraNume},
        {"names typed with blanks at their ends, of employees, agreements, beneficiaries, dependants and the "
         "signatory",
         asistatiProprii, QString::fromLatin1(blancuri), Fisiere::Toate},
        {"names typed decomposed, of employees, agreements, beneficiaries and dependants", asistatiProprii,
         QStringLiteral("update salarii0001.personal set nume = normalize(nume, NFD), prenume = normalize(prenume, NFD) "
                        "where id % 7 = 0 or id = 603;"
                        "update salarii0001.prezenta set nume = normalize(nume, NFD) where idpers % 7 = 0;"
                        "update salarii0001.dda set nume = normalize(nume, NFD) where id % 3 = 2;"
                        "update salarii0001.ajutor_social set nume = normalize(nume, NFD);"
                        "update salarii0001.coasigurati set prenume = normalize(prenume, NFD)"),
         Fisiere::Toate},
    };
    // Each test's four cases, in the order above.
    const int primul = 4 * static_cast<int>(grup);
    static_assert(sizeof(cazuri) / sizeof(cazuri[0]) == 16);
    for (int k = primul; k < primul + 4; ++k) {
        const auto& c = cazuri[k];
        SCOPED_TRACE(c.ce);
        if (*c.firma)
            pg->exec(QString::fromUtf8(c.firma));
        Reciteste({dm->tPersonal});
        const QString inainte = QDir(dosar.path()).filePath(QStringLiteral("%1a").arg(k));
        const QString dupa = QDir(dosar.path()).filePath(QStringLiteral("%1b").arg(k));
        ScriePersoanele(inainte, c.fisiere);
        pg->exec(c.schimb);
        Reciteste({dm->tPersonal});
        ScriePersoanele(dupa, c.fisiere);
        // The same bytes, file by file.
        const auto scris = [&c](const QString& x) {
            static const QStringList unite = {
                QStringLiteral("d112/"),      QStringLiteral("pensii/"),    QStringLiteral("conventii/"),
                QStringLiteral("somaj/"),     QStringLiteral("sanatate1/"), QStringLiteral("sanatate2/"),
                QStringLiteral("fisa/"),      QStringLiteral("banca2/"),    QStringLiteral("banca3/"),
                QStringLiteral("banca4/"),    QStringLiteral("module/wok.ret")};
            const auto in = [&x](const QString& d) { return x.startsWith(d); };
            switch (c.fisiere) {
            case Fisiere::Unite: return std::any_of(unite.begin(), unite.end(), in);
            case Fisiere::Windows1250: return !x.startsWith(QStringLiteral("d112/"));
            case Fisiere::FaraNume: return x.startsWith(QStringLiteral("module/wok.ret"));
            case Fisiere::Toate: break;
            }
            return true;
        };
        QStringList diferite;
        const QStringList octetiInainte = Amprente(inainte);
        for (const QString& x : Amprente(dupa))
            if (scris(x) && !octetiInainte.contains(x))
                diferite << x.section(u' ', 0, 0);
        EXPECT_EQ(diferite, QStringList());
        QStringList a = Continut(inainte), b = Continut(dupa);
        a.removeIf([&](const QString& x) { return !scris(x); });
        b.removeIf([&](const QString& x) { return !scris(x); });
        ASSERT_GT(a.size(), c.fisiere == Fisiere::FaraNume ? 250 : 2000);
        if (b != a) {
            qsizetype r = 0;
            while (r < a.size() && r < b.size() && a[r] == b[r])
                ++r;
            ADD_FAILURE() << "the files say otherwise from record " << r << " on; before:\n"
                          << a.value(r).toStdString() << "\nafter:\n"
                          << b.value(r).toStdString();
        }
        // The company as it was, for the next case: its names composed, in
        // the comma letters.
        pg->exec("update salarii0001.personal as p set nume = q.nume, prenume = q.prenume, orepezi = 4, grupamunca = 3, "
                 "pensionar = false, platestesomaj = true, platestecass = true "
                 "from salarii0001.personal as q where p.id > 700 and q.id = p.id - 600;"
                 "update salarii0001.personal set platestesomaj = true, platestecass = true "
                 "where id between 101 and 140;"
                 "update salarii0001.personal set nume = upper(normalize(translate(btrim(nume, E' \\u00A0\\u2007'), "
                 "'ŞŢşţ', 'ȘȚșț'), NFC)), prenume = upper(normalize(translate(btrim(prenume, E' \\u00A0\\u2007'), "
                 "'ŞŢşţ', 'ȘȚșț'), NFC)) where id <= 700;"
                 "update salarii0001.personal as p set nume = q.nume, prenume = q.prenume "
                 "from salarii0001.personal as q where p.id > 700 and q.id = p.id - 600;"
                 "update salarii0001.prezenta set nume = normalize(translate(btrim(nume), 'ŞŢşţ', 'ȘȚșț'), NFC), "
                 "prenume = normalize(translate(btrim(prenume, E' \\u00A0'), 'ŞŢşţ', 'ȘȚșț'), NFC);"
                 "update salarii0001.dda set nume = normalize(translate(btrim(nume), 'ŞŢşţ', 'ȘȚșț'), NFC), "
                 "prenume = btrim(prenume);"
                 "update salarii0001.coasigurati set nume = btrim(nume), "
                 "prenume = normalize(btrim(prenume, E'\\u2007'), NFC);"
                 "delete from salarii0001.coasigurati where nume in ('ȘERB', 'ȚAPU', 'ŢAPU');"
                 "delete from salarii0001.sdda where idpers > 31; delete from salarii0001.dda where id > 31;"
                 "delete from salarii0001.stat_social; delete from salarii0001.ajutor_social");
        Reciteste({dm->tPersonal});
    }
}

TEST_F(OrdineaRandurilor, FisiereleNuDepindDeOrdineaRandurilorCelorCuDouaContracte)
{
    Verifica(Grup::Contracte);
}

TEST_F(OrdineaRandurilor, FisiereleNuDepindDeOrdineaRandurilorLaSanatateSiConventii)
{
    Verifica(Grup::SanatateSiConventii);
}

TEST_F(OrdineaRandurilor, FisiereleNuDepindDeOrdineaRandurilorAsistatilorSiAUnuiNume)
{
    Verifica(Grup::AsistatiSiUnNume);
}

TEST_F(OrdineaRandurilor, FisiereleNuDepindDeOrdineaRandurilorCoasiguratilorSiANumelorScriseAltfel)
{
    Verifica(Grup::CoasiguratiSiNumeAltfel);
}
