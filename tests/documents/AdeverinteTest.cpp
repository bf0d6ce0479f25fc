// The attestations window: each document's values read back from its work
// copy by unrtf, the edit window and the preview under the company header,
// and what the clerk is told when something is missing.
#include "DocumenteDb.h"
#include "documents/Documente.h"
#include "documents/uAdeverinte.h"
#include "platform/core/DateUtils.h"
#include "shell/Ecrane.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

class Adeverinte : public DocumenteDb {
protected:
    TfAdeverinte* f() { return static_cast<TfAdeverinte*>(fAdeverinte); }

    // Runs the button "&Listeaza" for the person with the choice checked;
    // the edit window answers `fisa` (Cancel: nothing printed), the days
    // dialog gets `zile` and `data`. The previews shown.
    std::vector<Previzualizare> Listeaza(int idpers, QRadioButton* alegere, int fisa = mrCancel,
                                         const QString& zile = QString(), const QString& data = QString())
    {
        return ArataCuPrevizualizari(
            fAdeverinte,
            [&] {
                Persoana(idpers);
                alegere->setChecked(true);
                f()->b1->click();
            },
            [&](TForm& d) {
                if (&d == fZileCM) {
                    fZileCM->co->setText(zile);
                    fZileCM->data->setText(data);
                    fZileCM->b->click();
                } else {
                    if (&d == fFisa)
                        Poza(d);
                    d.SetModalResult(&d == fFisa ? fisa : mrCancel);
                }
            });
    }
};

TEST_F(Adeverinte, EmployeeAttestationFillsItsTokensInOrder)
{
    // v05 stands three times: the list fills its first two places only;
    // v09 and v10 are not filled in this attestation.
    Sablon("adeverintas.rtf", L({"v01", "v02", "v03", "v04", "v05", "v06", "v05", "v07", "v11", "v08", "v09", "v10", "v05"}));
    Listeaza(1, f()->salariat);
    EXPECT_EQ(Valori("adeverintasv.rtf"),
              L({"POPESCU ȘTEFAN", "1800101020011", "AR", "123456", "SPCLEP Arad", "01/02/2010", "SPCLEP Arad",
                 "Contabil sef", "Ion Director", "determinata", "v09", "v10", "v05"}));
    // no occupation code, open-ended contract
    Listeaza(2, f()->salariat);
    EXPECT_EQ(Valori("adeverintasv.rtf"),
              L({"IONESCU ANA", "2850202020022", "", "", "", "", "", "", "Ion Director", "nedeterminata", "v09", "v10",
                 "v05"}));
    // a code that is not a number names no occupation (and fails nothing)
    Listeaza(3, f()->salariat);
    EXPECT_EQ(Valori("adeverintasv.rtf").value(7), QString());
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join('\n').toStdString();
}

TEST_F(Adeverinte, HealthAttestationCountsEveryCertificateOfTheUnbrokenMonths)
{
    // person 1: September two certificates (3 + 4 days), August one (5),
    // July none, June 10 (after the gap, not counted): 3 + 4 + 5 = 12.
    // person 2: nothing in September, so 0 whatever August holds.
    pg->exec("insert into salarii0001.concediimedicale(idpers, luna, anul, nrzile) values "
             "(1, 9, 2012, 3), (1, 9, 2012, 4), (1, 8, 2012, 5), (1, 6, 2012, 10), (2, 8, 2012, 6), "
             "(1, 12, 2012, 2), (1, 10, 2012, 9)");
    Sablon("adeverinta_sanatate.rtf",
           L({"v01", "v02", "v03", "v04", "v05", "v06", "v07", "v08", "v09", "v10", "v11", "v12", "v13", "v14", "v15",
              "v16", "v17", "v18", "v19", "v20"}));
    Listeaza(1, f()->sanatate);
    EXPECT_EQ(Valori("adeverintav.rtf"),
              L({"POPESCU ȘTEFAN", "Arad", "Mărășești", "5", "", "", "2", "7", "ARAD", "15/3/2010", "1800101020011",
                 "12", "CAS ARAD", "........", "........", "........", "........", "........", "........",
                 "Ion Director"}));
    Listeaza(2, f()->sanatate);
    // Pecica's county is missing from the catalogue
    EXPECT_EQ(Valori("adeverintav.rtf"),
              L({"IONESCU ANA", "Pecica", "", "", "", "", "", "", "", "2/5/2011", "2850202020022", "0", "",
                 "........", "........", "........", "........", "........", "........", "Ion Director"}));
    Listeaza(3, f()->sanatate);
    EXPECT_EQ(Valori("adeverintav.rtf").mid(0, 2), L({"MARIN DAN", ""}));
    EXPECT_EQ(Valori("adeverintav.rtf").value(8), QString());

    // January 2013: the walk starts with December 2012 (2 days); November
    // has none, so October's 9 are not counted.
    dm->LunaCurenta = 1;
    dm->AnulCurent = 2013;
    EXPECT_EQ(f()->ZileConcediuMedical(), 0);  // person 3 has none
    Persoana(1);
    EXPECT_EQ(f()->ZileConcediuMedical(), 2);
    dm->LunaCurenta = 10;
    dm->AnulCurent = 2012;
}

TEST_F(Adeverinte, FamilyDoctorAttestationListsTheDependantsReported)
{
    // ALBU MARIA (spouse, reported to the house), BARBU ION (child, tip 1);
    // CAZAN RADU neither: left out; a dependant of person 2 is not his.
    pg->exec("insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
             "(1, 'BARBU', 'ION', '5100101020055', 1, false), (1, 'CAZAN', 'RADU', '1500101020066', 2, false), "
             "(1, 'ALBU', 'MARIA', '2900101020044', 2, true), (2, 'DOBRE', 'IOANA', '6100101020077', 1, false)");
    Sablon("adv_medic.rtf", L({"v01", "v02", "v03", "v04", "v05", "v06", "v07", "v08", "v09", "v10", "v11", "v12",
                               "v13", "v14", "v15", "v16", "v17", "v18"}));
    Listeaza(1, f()->medic);
    EXPECT_EQ(Valori("adeverintav.rtf"),
              L({"S.C. FIRMA TEST S.R.L.", "1234567", "J02/55/2001", "POPESCU ȘTEFAN", "1800101020011", "v06", "AR",
                 "123456", "SPCLEP Arad", "01/02/2010", "Arad", "Mărășești", "5", "", "7", "ARAD",
                 "1 Nume,prenume ALBU MARIA CNP 2900101020044; 2 Nume,prenume BARBU ION CNP 5100101020055;",
                 "Ion Director"}));
    // the list is paragraphs: one per dependant, and a closing one
    const QByteArray copie = testsupport::ReadFile(work->file("data/adeverintav.rtf"));
    EXPECT_EQ(copie.count("\\par "), 3);
    // with no dependant: the closing paragraph mark alone
    Listeaza(3, f()->medic);
    EXPECT_EQ(Valori("adeverintav.rtf").value(16), QString());
}

TEST_F(Adeverinte, HolidayRequestGivesTheDaysLeft)
{
    // bands 0-5 years: 21 days, 6-10: 22, 11-15: 23. Person 1 has 12 years:
    // 23 due; 2 days taken in October and 3 in September of 2012 (and 4 in
    // 2011, another year): 23 - 5 - 10 asked = 8.
    pg->exec("insert into salarii0001.transev(dela, panala, zileco) values (0, 5, 21), (6, 10, 22), (11, 15, 23);"
             "insert into salarii0001.salarizare(idpers, luna, anul, zileco) values (1, 10, 2012, 2), "
             "(1, 9, 2012, 3), (1, 12, 2011, 4), (2, 9, 2012, 1);"
             "update salarii0001.personal set vechime_aa = 40, vechime_ll = 0 where id = 3");
    Reciteste({dm->tPersonal});
    documents::Azi = [] { return QDate(2012, 10, 22); };
    Sablon("adeverinta_cm.rtf", L({"v01", "v02", "v03", "v04", "v05", "v06", "v07"}));
    Listeaza(1, f()->co, mrCancel, "10", "05/11/2012");
    EXPECT_EQ(Valori("adeverintav.rtf"),
              L({"POPESCU ȘTEFAN", "Contabil sef", "10", "05/11/2012", "22/10/2012", "8", "Ion Director"}));
    // no seniority: 21 due, 1 taken, 3 asked: 17; the dialog kept the date
    Listeaza(2, f()->co, mrCancel, "3", fZileCM->data->text());
    EXPECT_EQ(Valori("adeverintav.rtf"), L({"IONESCU ANA", "", "3", "05/11/2012", "22/10/2012", "17", "Ion Director"}));
    EXPECT_TRUE(mesaje->Texts().isEmpty());
    // 40 years fall in no band: the clerk is told, and 0 are due: 0 - 0 - 2
    Listeaza(3, f()->co, mrCancel, "2", "01/12/2012");
    EXPECT_EQ(Valori("adeverintav.rtf").value(5), QStringLiteral("-2"));
    EXPECT_TRUE(mesaje->Texts().value(0).contains("nici o transa")) << mesaje->Texts().join('\n').toStdString();
    // not a number of days: a message, nothing written
    QFile::remove(work->file("data/adeverintav.rtf"));
    Listeaza(1, f()->co, mrCancel, "zece", "01/12/2012");
    EXPECT_FALSE(QFile::exists(work->file("data/adeverintav.rtf")));
    EXPECT_TRUE(mesaje->Texts().last().contains("zece"));
    documents::Azi = [] { return Date(); };
}

TEST_F(Adeverinte, AttestationCmIsNotAvailable)
{
    EXPECT_TRUE(Listeaza(1, f()->cm, mrOk).empty());
    EXPECT_EQ(mesaje->Texts(), QStringList{QString::fromLatin1(kPrelucrareIndisponibila)});
}

TEST_F(Adeverinte, MissingTemplateOrConverterGivesAMessageAndPrintsNothing)
{
    // no template: a message naming it
    EXPECT_TRUE(Listeaza(1, f()->salariat, mrOk).empty());
    EXPECT_TRUE(mesaje->Texts().value(0).contains("adeverintas.rtf")) << mesaje->Texts().join('\n').toStdString();
    // a truncated template
    testsupport::WriteFile(work->file("data/adeverintas.rtf"), "{\\rtf1 {\\b v01");
    EXPECT_TRUE(Listeaza(1, f()->salariat, mrOk).empty());
    EXPECT_TRUE(mesaje->Texts().value(1).contains("nu este un document RTF valid"));
    EXPECT_FALSE(QFile::exists(work->file("data/adeverintasv.rtf")));
    // no converter: the message names its setting and the work copy's
    // folder, where the filled copy is
    Sablon("adeverintas.rtf", L({"v01"}));
    ScrieConfigurare(QLatin1String(kCheieUnrtf), work->file("lipsa/unrtf"));
    EXPECT_TRUE(Listeaza(1, f()->salariat, mrOk).empty());
    EXPECT_TRUE(mesaje->Texts().value(2).contains("cheia unrtf"));
    EXPECT_TRUE(mesaje->Texts().value(2).contains(QDir::toNativeSeparators(work->file("data"))));
    EXPECT_TRUE(testsupport::ReadFile(work->file("data/adeverintasv.rtf")).contains("POPESCU"));
}

namespace {

// A small script standing in for a program: it records its arguments, one a
// line, in `jurnal` and prints `iesire`.
QString Script(const QString& cale, const QString& jurnal, const QString& iesire)
{
    testsupport::WriteFile(cale, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '%1'; done\nprintf '%2'\n")
                                     .arg(jurnal, iesire)
                                     .toUtf8());
    QFile::setPermissions(cale, QFile::permissions(cale) | QFile::ExeOwner);
    return cale;
}

}  // namespace

TEST_F(Adeverinte, EditKeyOpensTheWorkCopyAndShowsItAgain)
{
    Sablon("adeverintas.rtf", L({"v01"}));
    const QString copie = work->file("data/adeverintasv.rtf");
    ScrieConfigurare(QLatin1String(kCheieUnrtf),
                     Script(work->file("unrtf"), work->file("unrtf.log"), "<html><body>PRIMA</body></html>"));
    ScrieConfigurare(QLatin1String(kCheieDeschidere), Script(work->file("xdg-open"), work->file("xdg.log"), ""));
    QString inainte, dupa;
    ArataCuPrevizualizari(
        fAdeverinte,
        [&] {
            Persoana(1);
            f()->salariat->setChecked(true);
            f()->b1->click();
        },
        [&](TForm& d) {
            if (&d != fFisa) {
                d.SetModalResult(mrCancel);
                return;
            }
            inainte = fFisa->fisa->toPlainText();
            // the word processor changed the document meanwhile
            Script(work->file("unrtf"), work->file("unrtf.log"), "<html><body>A DOUA</body></html>");
            int f4 = Qt::Key_F4;
            fFisa->FormKeyDown(f4, 0);
            dupa = fFisa->fisa->toPlainText();
            d.SetModalResult(mrCancel);
        });
    EXPECT_EQ(inainte, QStringLiteral("PRIMA"));
    EXPECT_EQ(dupa, QStringLiteral("A DOUA"));
    EXPECT_EQ(testsupport::ReadFile(work->file("xdg.log")), (copie + "\n").toUtf8());
    EXPECT_EQ(testsupport::ReadFile(work->file("unrtf.log")), ("--html\n" + copie + "\n--html\n" + copie + "\n").toUtf8());
    EXPECT_EQ(mesaje->Texts().size(), 1);  // "... salvati-l si apoi apasati OK."
}

namespace {

// A bitmap of w x h pixels as parametri keeps it (Base64 of the BMP file).
QString SiglaBmp(int w, int h)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(Qt::red);
    QByteArray bmp;
    QBuffer b(&bmp);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "BMP");
    return QString::fromLatin1(bmp.toBase64());
}

}  // namespace

TEST_F(Adeverinte, AttestationPrintsUnderTheHeaderWithBothLogos)
{
    SabloaneLivrate();
    pg->exec(QStringLiteral("update salarii0001.parametri set sigla = '%1', iso = '%2' where luna = 10 and anul = 2012")
                 .arg(SiglaBmp(60, 40), SiglaBmp(30, 30)));
    const auto p = Listeaza(1, f()->salariat, mrOk);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].raport, QStringLiteral("qAdeverintaSalariat"));
    EXPECT_EQ(p[0].Text("firma"), QStringLiteral("S.C. FIRMA TEST S.R.L."));
    EXPECT_EQ(p[0].Text("localitate"), QStringLiteral("Arad"));
    EXPECT_EQ(p[0].Text("adresa"), QStringLiteral("Str.Lunga, Nr. 10, Telf 0257111222"));
    EXPECT_EQ(p[0].Text("regcom"), QStringLiteral("Reg.Com. J02/55/2001"));
    EXPECT_EQ(p[0].Text("cui"), QStringLiteral("C.U.I 1234567"));
    // the pictures at their own size (96 pixels an inch): 60 x 40 px
    const TQRPageItem* sigla = p[0].pagini[0].ItemNamed(QStringLiteral("sigla"));
    ASSERT_TRUE(sigla);
    EXPECT_EQ(sigla->Image.size(), QSize(60, 40));
    ASSERT_TRUE(p[0].pagini[0].ItemNamed(QStringLiteral("iso")));
    // the document's own text, with the Romanian letters
    const QString text = TextDocument(p[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("ADEVERINȚĂ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("POPESCU ȘTEFAN")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ion Director"))) << text.toStdString();
    EXPECT_TRUE(mesaje->Texts().isEmpty());
}

TEST_F(Adeverinte, LogosThatAreNotBitmapsAreLeftOutWithAWord)
{
    SabloaneLivrate();
    // a logo of 10 characters is none; one that is not Base64, or not a
    // bitmap, is left out with a word to the clerk
    pg->exec("update salarii0001.parametri set sigla = '0123456789', iso = 'nu-i base64 !!' where luna = 10");
    const auto q = Listeaza(1, f()->salariat, mrOk);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FALSE(q[0].pagini[0].ItemNamed(QStringLiteral("sigla")));
    EXPECT_FALSE(q[0].pagini[0].ItemNamed(QStringLiteral("iso")));
    EXPECT_TRUE(mesaje->Texts().value(0).contains("iso nu este un text Base64")) << mesaje->Texts().join('\n').toStdString();
    pg->exec(QStringLiteral("update salarii0001.parametri set iso = '%1' where luna = 10")
                 .arg(QString::fromLatin1(QByteArray("GIF89a not a bitmap at all").toBase64())));
    Listeaza(1, f()->salariat, mrOk);
    EXPECT_TRUE(mesaje->Texts().value(1).contains("iso nu este o imagine BMP"));
}

TEST_F(Adeverinte, HealthAttestationHeaderHasNoLogosAndSaysTel)
{
    SabloaneLivrate();
    pg->exec(QStringLiteral("update salarii0001.parametri set sigla = '%1' where luna = 10").arg(SiglaBmp(20, 20)));
    pg->exec("update scheme_salarii set strada = '', nr = '7' where nume = 'salarii0001'");
    Firma("salarii0001");
    const auto p = Listeaza(1, f()->sanatate, mrOk);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].raport, QStringLiteral("qAdeverinta"));
    // a number without a street begins with the blank of " Nr. "
    EXPECT_EQ(p[0].Text("adresa"), QStringLiteral(" Nr. 7, Tel. 0257111222"));
    EXPECT_FALSE(p[0].pagini[0].ItemNamed(QStringLiteral("sigla")));
}

TEST_F(Adeverinte, ALongDocumentBreaksAcrossPagesUnderTheHeader)
{
    // 150 numbered paragraphs: more than a page of A4
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
    for (int i = 1; i <= 150; ++i)
        rtf += "Randul " + QByteArray::number(i) + " v01\\par\n";
    rtf += "}";
    testsupport::WriteFile(work->file("data/adeverinta_sanatate.rtf"), rtf);
    const auto p = Listeaza(2, f()->sanatate, mrOk);
    ASSERT_EQ(p.size(), 1u);
    ASSERT_GE(p[0].pagini.size(), 2u);
    // every page carries the header and a part of the document; the parts
    // hold every line once, in order
    QStringList linii;
    for (const TQRPage& pagina : p[0].pagini) {
        EXPECT_TRUE(pagina.ItemNamed(QStringLiteral("firma"))) << pagina.Number;
        const TQRPageItem* parte = pagina.ItemNamed(QStringLiteral("adv"));
        ASSERT_TRUE(parte) << pagina.Number;
        // within the page's body: below the header, above the bottom margin
        EXPECT_GE(parte->Rect.top(), 12 + 26 - 0.01);
        EXPECT_LE(parte->Rect.bottom(), 297 - 15 + 0.01);
        linii << parte->Text.split(u'\n', Qt::SkipEmptyParts);
    }
    // the token is filled at its first place only
    ASSERT_EQ(linii.size(), 150);
    EXPECT_EQ(linii[0], QStringLiteral("Randul 1 IONESCU ANA"));
    for (int i = 2; i <= 150; ++i)
        EXPECT_EQ(linii[i - 1], QStringLiteral("Randul %1 v01").arg(i));
}
