// The shared file layer judges the values the program writes, and passes
// through what it keeps of a file it does not own: the outside program's
// own columns of ore.dbf, another company's lines of the month's
// inspectorate file. A field a clerk may leave empty is written empty where
// its reader takes it so. Each through the functions the windows call,
// over the declarations' company (October 2012); read back by shapelib and
// by the bytes.
#include "FisiereDb.h"

#include "declarations/CalculSanatate.h"
#include "declarations/FisiereSanatate.h"
#include "declarations/uDecItm.h"
#include "platform/core/TextCodec.h"
#include "tests/support/CitireDbf.h"
#include "tests/support/TestFiles.h"
#include "timesheet/FoaiePrezenta.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <shapefil.h>

namespace {

// ore.dbf as the outside program keeps it: the usual fields and a CNP of
// its own, with a record of an earlier month; made by shapelib alone.
void OreDbfStrain(const QString& cale)
{
    DBFHandle h = DBFCreate(QFile::encodeName(cale).constData());
    ASSERT_NE(h, nullptr);
    DBFAddField(h, "MARCA", FTInteger, 10, 0);
    DBFAddField(h, "T31", FTDouble, 12, 2);
    DBFAddField(h, "NUME", FTString, 40, 0);
    DBFAddField(h, "PRENUME", FTString, 40, 0);
    DBFAddField(h, "CNP", FTString, 13, 0);
    DBFWriteIntegerAttribute(h, 0, 0, 99);
    DBFWriteDoubleAttribute(h, 0, 1, 1.5);
    DBFWriteStringAttribute(h, 0, 2, "VECHI");
    DBFWriteStringAttribute(h, 0, 3, "RAND");
    DBFWriteStringAttribute(h, 0, 4, "1111111111111");
    DBFClose(h);
}

QString DinWindows1250(const QByteArray& b)
{
    bool ok = false;
    const QByteArray utf8 = ConvertBytes(b, QStringLiteral("UTF-8"), QStringLiteral("WINDOWS-1250"), &ok);
    return ok ? QString::fromUtf8(utf8) : QStringLiteral("<not Windows-1250>");
}

}  // namespace

class CeNuEsteAlProgramului : public FisiereDb {
protected:
    void SetUp() override
    {
        FisiereDb::SetUp();
        // The month's sheet: BADEA ION, and DUMA saved with a family name
        // alone.
        pg->exec("insert into salarii0001.prezenta(idpers, idsect, nume, prenume, marca, luna, anul, total_lucrate, "
                 "suplimneplatite_) values (2, 1, 'BADEA', 'ION', '2', 10, 2012, 60, 0), "
                 "(4, 1, 'DUMA', '', '4', 10, 2012, 88, 1.5)");
    }

    QTemporaryDir dosar;
};

// The outside program's own CNP column stays in its file, blank in every
// record: the program writes no code there and judges none; a family name
// alone is written as it stands.
TEST_F(CeNuEsteAlProgramului, OreDbfPastreazaColoanaProgramuluiStrainSiScrieRandulCumEste)
{
    const QString cale = QDir(dosar.path()).filePath(QStringLiteral("ore.dbf"));
    OreDbfStrain(cale);
    MessageScript m;
    EXPECT_EQ(timesheet::ExportaOre(cale), 2);
    const CitireDbf f = CitesteDbf(cale);
    EXPECT_EQ(f.nume, (QStringList{"MARCA", "T31", "NUME", "PRENUME", "CNP"}));
    EXPECT_EQ(f.latimi, (QList<int>{10, 12, 40, 40, 13}));
    // By name: BADEA ION, then DUMA; 60 hours, 88 and 1.5 unpaid.
    EXPECT_EQ(f.inregistrari, (QList<QStringList>{{"2", "60.00", "BADEA", "ION", ""}, {"4", "89.50", "DUMA", "", ""}}));
}

// The file of a person with a family name alone, made by the program (no
// earlier file): written, his first name empty.
TEST_F(CeNuEsteAlProgramului, OreDbfNouScrieNumeleDeFamilieSingur)
{
    const QString cale = QDir(dosar.path()).filePath(QStringLiteral("ore.dbf"));
    EXPECT_EQ(timesheet::ExportaOre(cale), 2);
    const CitireDbf f = CitesteDbf(cale);
    EXPECT_EQ(f.Valoare(1, QStringLiteral("NUME")), QStringLiteral("DUMA"));
    EXPECT_EQ(f.Valoare(1, QStringLiteral("PRENUME")), QString());
}

// Another company's line of the month's inspectorate file (a tab in its
// name, the file closed by a DOS end-of-file mark, alone or with a line end
// after it) is not this company's to judge: the save goes through, that
// line keeps its bytes and its place, this company's line comes after it
// and the mark stays the end.
TEST_F(CeNuEsteAlProgramului, FisierulItmPastreazaLiniaAlteiFirmeOctetCuOctet)
{
    const QString cale = QDir(dosar.path()).filePath(QStringLiteral("IM201210.txt"));
    const QByteArray alta = "\"10\",\"2012\",7654321,1,\"ALTA\tFIRM\xC3\",1,\"40\"";
    for (const QByteArray& sfarsit : {QByteArray("\x1A"), QByteArray("\x1A\r\n")}) {
        SCOPED_TRACE(sfarsit.toHex().toStdString());
        testsupport::WriteFile(cale, alta + "\r\n" + sfarsit);
        auto* w = fDecItm;
        const QString d = dosar.path();
        w->AlegeFolder = [d] { return d; };
        mesaje = std::make_unique<MessageScript>();
        Pe(w, [&] { w->JvXPButton2Click(); });
        EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Salvare incheiata cu succes!")});
        const QByteArray scris = testsupport::ReadFile(cale);
        ASSERT_TRUE(scris.startsWith(alta + "\r\n")) << scris.toStdString();
        ASSERT_TRUE(scris.endsWith("\r\n" + sfarsit)) << scris.toHex().toStdString();
        const QString a =
            DinWindows1250(scris.mid(alta.size() + 2, scris.size() - alta.size() - 4 - sfarsit.size()));
        EXPECT_TRUE(a.startsWith(QStringLiteral("\"10\",\"2012\",1234567,1,\"FIRMA TEST\""))) << a.toStdString();
        EXPECT_FALSE(a.contains(u'\n')) << a.toStdString();
        EXPECT_FALSE(a.contains(u'\x1A')) << a.toStdString();

        // Saved again: this company's line replaced in its place, the other
        // line as it was.
        Pe(w, [&] { w->JvXPButton2Click(); });
        EXPECT_EQ(testsupport::ReadFile(cale), scris);
    }
}

// A family name longer than the contract annex's column (30) is cut to it,
// as its file cuts it: the health declaration is computed, never stopped by
// the server's "value too long".
TEST_F(CeNuEsteAlProgramului, UnNumeMaiLungDecatColoanaAnexeiContractuluiEsteTaiat)
{
    const QString lung = QStringLiteral("POPESCU-IONESCU-DUMITRESCU-RADU");  // 31 letters
    pg->exec(QStringLiteral("update salarii0001.personal set nume = '%1' where id = 4").arg(lung));
    Reciteste({dm->tPersonal});
    declarations::CalculDeclaratieSanatate(declarations::OptiuniSanatate{});
    declarations::ScrieFisiereSanatate(dosar.path(), 2);
    declarations::ScrieFisiereContract(dosar.path(), 2);
    const CitireDbf ca1 = CitesteDbf(QDir(dosar.path()).filePath(QStringLiteral("ca1_1234567.dbf")));
    const CitireDbf a = CitesteDbf(QDir(dosar.path()).filePath(QStringLiteral("1a_1012_1234567.dbf")));
    QStringList nume, numeA;
    for (int i = 0; i < int(ca1.inregistrari.size()); ++i)
        nume << ca1.Valoare(i, QStringLiteral("NUME"));
    for (int i = 0; i < int(a.inregistrari.size()); ++i)
        numeA << a.Valoare(i, QStringLiteral("NUME"));
    EXPECT_TRUE(nume.contains(lung.left(30))) << nume.join(u'|').toStdString();
    EXPECT_TRUE(numeA.contains(lung.left(30))) << numeA.join(u'|').toStdString();
}

// A dependant without a name is named as one, by his own code and his
// insured person's, never as if he were the insured person.
TEST_F(CeNuEsteAlProgramului, UnCoasiguratFaraNumeEsteNumitCaCoasigurat)
{
    pg->exec("insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
             "(4, '', '', '2850101123451', 1, true)");
    declarations::CalculDeclaratieSanatate(declarations::OptiuniSanatate{});
    try {
        declarations::ScrieFisiereSanatate(dosar.path(), 2);
        ADD_FAILURE() << "written";
    } catch (const ValoriRefuzate& e) {
        const QString cine = QStringLiteral("coasiguratul CNP 2850101123451 al CNP 2850404123459 (1b_1012_1234567.dbf)");
        EXPECT_EQ(e.Linii, (QStringList{QStringLiteral("campul NUMEC la %1: lipseste").arg(cine),
                                        QStringLiteral("campul PRENUMEC la %1: lipseste").arg(cine)}));
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Declaratia nu a fost salvata. Valori care nu pot intra in "
                                                        "ea:\n")));
    }
    EXPECT_EQ(QDir(dosar.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
