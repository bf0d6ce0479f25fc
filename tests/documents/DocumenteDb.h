#pragma once
// A bound company for the employee documents (salarii0001, October 2012):
// S.C. FIRMA TEST S.R.L., tax code 1234567, J02/55/2001, Arad, Str. Lunga 10,
// tel. 0257111222, director "Ion Director", county ARAD.
//
// Localities: 901 Arad (county 901 ARAD), 902 Pecica (county 999, missing).
// Occupations (public.cor): 999001 "Contabil sef", 999002 "Sofer".
// House 1 "CAS ARAD". Section 1 BIROU.
// Persons (all in BIROU, 8 h a day, paying no contribution nor tax, so that
// the net pay is the gross pay):
//   1 POPESCU ȘTEFAN  Arad, Str. Mărășești 5, et. 2, ap. 7 (no block, no
//                     staircase), ID AR 123456 issued by "SPCLEP Arad" on
//                     01/02/2010, occupation 999001, fixed term, hired
//                     15/3/2010, house 1, 12 years of seniority
//   2 IONESCU ANA     Pecica, no address parts, no occupation, open-ended,
//                     no house, no seniority
//   3 MARIN DAN       locality 7777 (missing), occupation "12ab" (not a code)
#include "components/uQuenorPreview.h"
#include "documents/FerestreDocumente.h"
#include "documents/uFisa.h"
#include "documents/uZileCM.h"
#include "documents/uqAdeverinta.h"
#include "platform/sys/System.h"
#include "shell/SablonRtf.h"
#include "tests/payroll/Previzualizare.h"
#include "tests/settings/SetariDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextDocument>

class DocumenteDb : public FirmaLegataDb {
protected:
    void SetUp() override
    {
        FirmaLegataDb::SetUp();
        new TfQuenorPreview(nullptr);
        CreeazaFerestreleDocumente();
        pg->exec(
            "update salarii0001.parametri set zilelucratoare = 21, salminim = 700, salmediu = 2117, "
            "procentsomajangajator = 0.5, procentcasangajator = 20.8, procentcasgrupa2 = 25.8, procentcasgrupa1 = 30.8, "
            "procentcassangajator = 5.2, procentcci = 0.85, procentgarantare = 0.25, procentfambp = 0.15, "
            "procentcomisionitm = 0.75, procentsomajangajat = 0.5, procentcasangajat = 10.5, procentcassangajat = 5.5, "
            "procentimpozit = 16, deducerepersonala = 250, caen = '6201', cas_la_cadou = false, tipsalarizare = 0 "
            "where luna = 10 and anul = 2012;"
            "update scheme_salarii set numefirma = 'FIRMA TEST', cui = '1234567', prefix = 1, sufix = 1, "
            "registrucomertului = 'J02/55/2001', judet = 'ARAD', localitate = 'Arad', strada = 'Lunga', nr = '10', "
            "bloc = '', scara = '', etaj = '', apartament = '', telefon = '0257111222', "
            "directorgeneral = 'Ion Director' where nume = 'salarii0001';"
            "insert into salarii0001.judete(id, nume) values (901, 'ARAD');"
            "insert into salarii0001.localitati(id, nume, idjudet) values (901, 'Arad', 901), (902, 'Pecica', 999);"
            "insert into public.cor(cod, denumire) values (999001, 'Contabil sef'), (999002, 'Sofer');"
            "insert into salarii0001.casesanatate(id, denumire) values (1, 'CAS ARAD');"
            "insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1);"
            "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, "
            "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat, "
            "grupamunca, tasca, efunctionarpublic, seriabi, numarulbi, elibde, elibla, cor, angajatperioadadeterminata, "
            "idlocalitate, strada, nr, bloc, scara, etaj, ap, dataangajarii, idcasaasigurari, functia, vechime_ll, "
            "vechime_aa, nr_contract, serie_contract, nr_itm, data_itm) values "
            "(1, 'POPESCU', 'ȘTEFAN', '1', 1, '1800101020011', 8, 8, false, false, false, false, true, false, false, 3, "
            "1, false, 'AR', '123456', 'SPCLEP Arad', '01/02/2010', '999001', true, 901, 'Mărășești', '5', '', null, "
            "'2', '7', '2010-03-15', 1, 'CONTABIL', 4, 12, '44', 'A', '1205', '2010-03-16'),"
            "(2, 'IONESCU', 'ANA', '2', 1, '2850202020022', 8, 8, false, false, false, false, true, false, false, 3, "
            "1, false, null, null, null, null, null, false, 902, null, null, null, null, null, null, '2011-05-02', null, "
            "'SOFER', null, null, null, null, null, null),"
            "(3, 'MARIN', 'DAN', '3', 1, '1700303020033', 8, 8, false, false, false, false, true, false, false, 3, "
            "1, false, null, null, null, null, '12ab', false, 7777, null, null, null, null, null, null, '2012-01-09', "
            "null, 'PAZNIC', null, null, null, null, null, null);"
            "select setval('salarii0001.personal_id_seq', 3);");
        Firma("salarii0001");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSalarizare, dm->tParametrii});
        QDir().mkpath(work->file("data"));
        // the filled work copies are read back by the real converter
        ScrieConfigurare(QLatin1String(kCheieUnrtf), QStringLiteral("/usr/bin/unrtf"));
    }

    void TearDown() override
    {
        DistrugeFerestreleDocumente();
        delete fQuenorPreview;
        fQuenorPreview = nullptr;
        FirmaLegataDb::TearDown();
    }

    // A template whose tokens stand between bars, so that the filled
    // values can be read back one by one.
    void Sablon(const QString& nume, const QStringList& simboluri)
    {
        testsupport::WriteFile(work->file("data/" + nume),
                               "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0 |" +
                                   simboluri.join(u'|').toLatin1() + "|}");
    }

    // The work copy as unrtf reads it, split at the bars, each value with
    // its blanks and line breaks made single blanks.
    QStringList Valori(const QString& copie)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/unrtf"), {QStringLiteral("--html"), work->file("data/" + copie)});
        EXPECT_TRUE(p.waitForFinished(60000));
        QTextDocument doc;
        doc.setHtml(QString::fromUtf8(p.readAllStandardOutput()));
        QStringList v = doc.toPlainText().split(u'|');
        if (v.size() >= 2) {
            v.removeFirst();
            v.removeLast();
        }
        for (QString& s : v)
            s = s.simplified();
        return v;
    }

    // The edit window as the clerk sees it, saved when KELBO_TEST_SHOT_DIR
    // names a folder (for looking at it by eye).
    static void Poza(TForm& f)
    {
        if (qEnvironmentVariableIsSet("KELBO_TEST_SHOT_DIR"))
            f.grab().save(qEnvironmentVariable("KELBO_TEST_SHOT_DIR") + QStringLiteral("/%1_%2.png")
                                                                          .arg(f.Name, QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())));
    }

    // Positions tPersonal on the person.
    void Persoana(int id) { ASSERT_TRUE(dm->tPersonal->Locate(QStringLiteral("id"), {id})); }

    // The shipped templates, for the tests that print them.
    void SabloaneLivrate()
    {
        for (const QString& f : QDir(testsupport::SourceDir() + "/data").entryList({"*.rtf"}))
            QFile::copy(testsupport::SourceDir() + "/data/" + f, work->file("data/" + f));
    }

    // What the preview showed of the document (the text of every page's
    // part of `adv`).
    static QString TextDocument(const Previzualizare& p)
    {
        QStringList t;
        for (const TQRPage& pagina : p.pagini)
            for (const TQRPageItem* i : pagina.ItemsNamed(QStringLiteral("adv")))
                t << i->Text;
        return t.join(u' ').simplified();
    }
};

inline QStringList L(std::initializer_list<const char*> v)
{
    QStringList l;
    for (const char* s : v)
        l << QString::fromUtf8(s);
    return l;
}
