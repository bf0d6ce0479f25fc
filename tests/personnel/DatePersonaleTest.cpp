// Personal data: the photo and its size limit, Esc that cancels, the
// studies, and the data module showing the current person's.
#include "PersonalDb.h"

#include "components/uQuenorGrid.h"
#include "platform/sys/System.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

// A JPEG picture made `marime` bytes long: a small picture and, after its
// end marker, zeros that readers pass over.
QByteArray Jpeg(qint64 marime)
{
    QImage imagine(16, 16, QImage::Format_RGB32);
    imagine.fill(Qt::darkGreen);
    QByteArray octeti;
    QBuffer b(&octeti);
    b.open(QIODevice::WriteOnly);
    imagine.save(&b, "JPG");
    b.close();
    if (octeti.size() < marime)
        octeti.append(QByteArray(marime - octeti.size(), '\0'));
    return octeti;
}

}  // namespace

class DatePersonale : public PersonalDb {
protected:
    void SetUp() override
    {
        PersonalDb::SetUp();
        pg->exec("insert into salarii0001.studii(id, idpers, nume, specializare) values"
                 " (1, 1, 'LICEUL 1', 'REAL'), (2, 1, 'POLITEHNICA', 'MECANICA'), (3, 2, 'SCOALA 5', '');"
                 "select setval('salarii0001.studii_id_seq', 3)");
        Reciteste({dm->tStudii});
    }
    // The photo file the dialog "chooses".
    QString FisierPoza(qint64 marime)
    {
        const QString cale = work->file(QStringLiteral("poza%1.jpg").arg(marime));
        testsupport::WriteFile(cale, Jpeg(marime));
        return cale;
    }
    QString Poza(int id)
    {
        return Valoare(QStringLiteral("select coalesce(poza, 'null') from salarii0001.personal where id = %1").arg(id));
    }
    bool AratataPoza() const
    {
        const QPixmap p = cv()->poza->pixmap();
        return !p.isNull();
    }
};

TEST_F(DatePersonale, APhotoOfAtMost14000BytesIsTakenALargerOneRefused)
{
    const QString mare = FisierPoza(MarimeMaximaPoza + 1);
    const QString exact = FisierPoza(MarimeMaximaPoza);
    PeSectie(fCV, 1, [&] {
        TfCV* f = cv();
        ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
        Tasta(f->QuenorGrid1, Qt::Key_Return);
        ASSERT_TRUE(f->ModEditareActiv());
        f->DialogDeschidere = [&] { return mare; };
        f->PozaClick();
        EXPECT_EQ(mesaje->Texts(), QStringList{"Fisierele trebuie sa aiba dimensiunea mai mica de 10k!"});
        EXPECT_TRUE(dm->tPersonal->FieldByName("poza").IsNull());
        EXPECT_FALSE(AratataPoza());
        f->DialogDeschidere = [&] { return exact; };
        f->PozaClick();
        EXPECT_TRUE(AratataPoza());
        f->DeAcordClick();
        EXPECT_FALSE(f->ModEditareActiv());
    });
    EXPECT_EQ(mesaje->Texts().size(), 1);
    EXPECT_EQ(QByteArray::fromBase64(Poza(1).toLatin1()), Jpeg(MarimeMaximaPoza));
    // Shown from memory: no picture file is left beside the program.
    EXPECT_TRUE(QDir(ProgramFolder()).entryList({QStringLiteral("*.jpg")}).filter(QStringLiteral("tmp")).isEmpty());
}

TEST_F(DatePersonale, ACancelledPhotoKeepsTheStoredOneAndADeletedOneIsEmpty)
{
    const QString stocata = QString::fromLatin1(Jpeg(2000).toBase64());
    pg->exec(QStringLiteral("update salarii0001.personal set poza = '%1' where id = 1").arg(stocata));
    dm->tPersonal->Refresh();
    const QString alta = FisierPoza(3000);
    PeSectie(fCV, 1, [&] {
        TfCV* f = cv();
        ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
        Tasta(f->QuenorGrid1, Qt::Key_Return);
        EXPECT_TRUE(AratataPoza());
        f->DialogDeschidere = [&] { return alta; };
        f->PozaClick();
        f->RenuntaClick();
        EXPECT_EQ(dm->tPersonal->FieldByName("poza").AsString(), stocata);
        Tasta(f->QuenorGrid1, Qt::Key_Return);
        f->StergePozaClick();
        EXPECT_FALSE(AratataPoza());
        f->DeAcordClick();
        EXPECT_FALSE(AratataPoza());
    });
    EXPECT_EQ(Poza(1), QString());
}

// A stored photo that is not Base64 or not a picture shows nothing and
// stops nothing.
TEST_F(DatePersonale, AStoredPhotoThatIsNotAPictureShowsNone)
{
    for (const char* text : {"abc", "####not base64####", "QUJDREVGR0hJSktMTU5PUA=="})
        EXPECT_TRUE(PozaDinText(QString::fromLatin1(text)).isNull()) << text;
    EXPECT_FALSE(PozaDinText(QString::fromLatin1(Jpeg(500).toBase64())).isNull());
}

TEST_F(DatePersonale, EscInAFieldDropsWhatWasTypedAndMovingOnSavesNothing)
{
    PeSectie(fCV, 1, [&] {
        TfCV* f = cv();
        ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
        Tasta(f->QuenorGrid1, Qt::Key_Return);
        EXPECT_EQ(f->Caption(), QStringLiteral("Date personale pentru : ALBU ANA"));
        auto* telefon = Camp<TDBEdit>(fCV, "DBEdit13");
        ASSERT_EQ(telefon->DataField(), QStringLiteral("telefon"));
        telefon->setText("0722000000");
        Tasta(telefon, Qt::Key_Escape);
        EXPECT_EQ(dm->tPersonal->State(), dsBrowse);
        EXPECT_FALSE(f->ModEditareActiv());
        EXPECT_EQ(f->Caption(), QStringLiteral("Date personale"));
        ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
        ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
        // Typed again and saved with F12.
        Tasta(f->QuenorGrid1, Qt::Key_Return);
        telefon->setText("0722000000");
        f->ActionList1->Find("Action1")->Execute();
    });
    EXPECT_EQ(Valoare("select telefon from salarii0001.personal where id = 1"), QStringLiteral("0722000000"));
}

TEST_F(DatePersonale, StudiesAreEditedRowByRow)
{
    PeSectie(
        fCV, 1,
        [&] {
            TfCV* f = cv();
            ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
            Tasta(f->QuenorGrid1, Qt::Key_Return);
            ASSERT_EQ(dm->studii->RecordCount(), 2);
            // The second row selected is the one modified.
            ASSERT_TRUE(dm->studii->Locate("id", {2}));
            f->ModificaStudiiClick();
            // A new one, then the first deleted after its one question.
            Tasta(f->ListaStudii, Qt::Key_Insert);
            ASSERT_TRUE(dm->studii->Locate("id", {1}));
            Tasta(f->ListaStudii, Qt::Key_Delete);
            EXPECT_EQ(mesaje->Texts(), QStringList{"Doriti stergerea inregistrarii?"});
            EXPECT_EQ(dm->studii->RecordCount(), 2);
            f->RenuntaClick();
        },
        [&](TForm& n) {
            if (&n != fStudii)
                return;
            if (dm->tStudii->State() == dsEdit)
                fStudii->DBEdit1->setText("UNIVERSITATEA POLITEHNICA");
            else
                fStudii->DBEdit1->setText("MASTER");
            fStudii->BitBtn1->click();
        });
    EXPECT_EQ(Valoare("select string_agg(id || ' ' || idpers || ' ' || nume, ', ' order by id) from salarii0001.studii"),
              QStringLiteral("2 1 UNIVERSITATEA POLITEHNICA, 3 2 SCOALA 5, 4 1 MASTER"));
}

// An employee without studies: Enter in their list saves the record
// without asking.
TEST_F(DatePersonale, EnterInAnEmptyStudiesListSavesWithoutAsking)
{
    PeSectie(fCV, 2, [&] {
        TfCV* f = cv();
        ASSERT_TRUE(dm->tPersonal->Locate("id", {3}));
        Tasta(f->QuenorGrid1, Qt::Key_Return);
        ASSERT_TRUE(dm->studii->IsEmpty());
        Camp<TDBEdit>(fCV, "DBEdit2")->setText("123456");
        Tasta(f->ListaStudii, Qt::Key_Return);
        EXPECT_FALSE(f->ModEditareActiv());
    });
    EXPECT_EQ(mesaje->Texts(), QStringList());
    EXPECT_EQ(Valoare("select numarulbi from salarii0001.personal where id = 3"), QStringLiteral("123456"));
}

// In list mode each move shows the person's studies and photo.
TEST_F(DatePersonale, MovingInTheListShowsThatPersonsStudiesAndPhoto)
{
    pg->exec(QStringLiteral("update salarii0001.personal set poza = '%1' where id = 2")
                 .arg(QString::fromLatin1(Jpeg(800).toBase64())));
    dm->tPersonal->Refresh();
    PeSectie(fCV, 1, [&] {
        ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
        EXPECT_EQ(dm->studii->RecordCount(), 1);
        EXPECT_TRUE(AratataPoza());
        ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
        EXPECT_EQ(dm->studii->RecordCount(), 2);
        EXPECT_FALSE(AratataPoza());
    });
}

// A section with nobody in it (a new company's first): the list says that
// hiring is done in the employee card, and where, and Insert, which hires
// nobody here, says the same; a section with employees says nothing.
TEST_F(DatePersonale, AnEmptyListSaysWhereEmployeesAreHired)
{
    const QString unde = QStringLiteral("Nu exista salariati in sectia aleasa: angajarile se fac din Operatii banca "
                                        "date (5) - Salariati (2); aici se completeaza datele personale ale celor "
                                        "angajati.");
    PeSectie(fCV, 3, [&] {
        TfCV* f = cv();
        auto* gol = f->findChild<QLabel*>(QStringLiteral("Gol"));
        ASSERT_NE(gol, nullptr);
        EXPECT_TRUE(gol->isVisibleTo(f));
        EXPECT_EQ(gol->text(), unde);
        Tasta(f->QuenorGrid1, Qt::Key_Insert);
        EXPECT_EQ(mesaje->Texts(), QStringList{unde});
        EXPECT_FALSE(f->ModEditareActiv());
    });
    PeSectie(fCV, 1, [&] {
        auto* gol = cv()->findChild<QLabel*>(QStringLiteral("Gol"));
        ASSERT_NE(gol, nullptr);
        EXPECT_FALSE(gol->isVisibleTo(cv()));
    });
}
