// Annex 1.2 printed from the declaration file: the menu, the section A and
// C pages with their codes turned into text, and the two section-B pages of
// every person ticked in the picker, with the person's certificates found
// by a bound idasig.
#include "EcranD112.h"

#include "d112/quPagina5.h"
#include "d112/quPagina6.h"
#include "d112/uAnexa12.h"
#include "platform/db/ZTable.h"
#include "platform/sys/Process.h"
#include "shell/uextra_dm.h"

#include <QDir>
#include <QPrinter>
#include <QPushButton>

namespace {

QString PersoanaDeMana(int id, const QString& copii, const QString& extra = {})
{
    return QStringLiteral(
               "<asigurat idAsig=\"%1\" cnpAsig=\"18001012267%2\" numeAsig=\"NUME%1\" prenAsig=\"PREN%1\"%3>"
               "%4</asigurat>")
        .arg(id)
        .arg(id, 2, 10, QChar(u'0'))
        .arg(extra, copii);
}

// The texts of the printables named, each as expected.
void Texte(const Previzualizare& p, std::initializer_list<std::pair<const char*, const char*>> asteptate)
{
    for (const auto& [nume, text] : asteptate)
        EXPECT_EQ(p.Text(QString::fromLatin1(nume)), QString::fromUtf8(text)) << p.raport.toStdString() << " " << nume;
}

}  // namespace

class Anexa12 : public D112Ecran {
protected:
    // The file of the current period, written by hand.
    void Fisier(const QString& persoane)
    {
        QDir().mkpath(work->file("d112"));
        testsupport::WriteFile(QDir(work->file("d112")).filePath("d112_18547290_2012_03.xml"),
                               ("<declaratieUnica><angajator/>" + persoane + "</declaratieUnica>").toUtf8());
    }

    // "Listeaza Anexa 1.2", then in its menu the buttons given (1 A, 2 B, 3
    // C); the picker ticks `bifate` and presses its preview button.
    void Listeaza(const QList<int>& butoane, const QList<int>& bifate = {})
    {
        aratate.clear();
        Arata([] { ecran()->JvXPButton3->click(); },
              [&](TForm& f) {
                  if (&f == fAnexa12) {
                      auto* m = static_cast<TfAnexa12*>(fAnexa12);
                      for (int b : butoane)
                          b == 1 ? m->JvXPButton1Click() : b == 2 ? m->JvXPButton2Click() : m->JvXPButton3Click();
                  } else if (&f == fCereSalariat) {
                      pickerLinii.clear();
                      for (int i = 0; i < fCereSalariat->jclb->Linii(); ++i)
                          pickerLinii << fCereSalariat->jclb->item(i)->text();
                      EXPECT_TRUE(fCereSalariat->listeaza1->isVisibleTo(fCereSalariat));
                      for (int linie : bifate)
                          fCereSalariat->jclb->SetBifat(linie, true);
                      fCereSalariat->listeaza1Click();
                  }
                  f.SetModalResult(mrCancel);
              });
    }

    QStringList pickerLinii;
};

TEST_F(Anexa12, SectiunileAsiCDinDeclaratiaGenerata)
{
    const d112::RezultatRulare rez = Ruleaza();
    Listeaza({1, 3});
    EXPECT_EQ(ferestre, (QStringList{"fDeclUnica", "fAnexa12", "fQuenorPreview", "fQuenorPreview"}));
    ASSERT_EQ(aratate.size(), 2u);
    const Previzualizare& a = aratate[0];
    const Previzualizare& c = aratate[1];
    EXPECT_EQ(a.raport, "qPagina4");
    EXPECT_EQ(c.raport, "qPagina7");
    // One person a page, as the file has them.
    const FisierXml f = CitesteXml(rez.fisier);
    QStringList numeA, a9, numeC, c19;
    for (int i : f.Toate("asiguratA")) {
        numeA << f.elemente[f.elemente[i].parinte].At("numeAsig");
        a9 << f.elemente[i].At("A_9");
    }
    for (int i : f.Toate("asiguratC")) {
        numeC << f.elemente[f.elemente[i].parinte].At("numeAsig");
        c19 << f.elemente[i].At("C_19");
    }
    ASSERT_FALSE(numeA.isEmpty());
    EXPECT_EQ(int(a.pagini.size()), numeA.size());
    EXPECT_EQ(a.Texte("numeasig"), numeA);
    EXPECT_EQ(a.Texte("a_9"), a9);
    EXPECT_EQ(c.Texte("numeasig"), numeC);
    EXPECT_EQ(c.Texte("c_19"), c19);
    // The annex's title on the first page only; every page numbered.
    EXPECT_EQ(a.Texte("Anexa"), QStringList{"Anexa nr. 1.2 - Asigurat"});
    EXPECT_EQ(size_t(a.Texte("Pagina").size()), a.pagini.size());
    // Agreements of civil code: category 18 in words.
    EXPECT_EQ(c.Texte("c_1"), QStringList{"18-Pers. care realizeaza ven.prof. din contracte/conventii"});
    // The four tables are closed again.
    EXPECT_FALSE(extra_dm->tAsigurata->Active());
    EXPECT_FALSE(extra_dm->tAsiguratd->Active());
}

TEST_F(Anexa12, CoduriTransformateInText)
{
    Fisier(PersoanaDeMana(1, "<asiguratA A_1=\"1\" A_2=\"0\" A_3=\"N\" A_4=\"8\" A_6=\"160\" A_20=\"2100\"/>",
                          " asigCI=\" 1 \" asigSO=\"\"")
           +
           // An unknown category prints as stored, also after a known one.
           PersoanaDeMana(2,
                          "<coAsigurati tip=\"S\" cnp=\"2800101226701\" nume=\"SOTIA\" prenume=\"ANA\"/>"
                          "<asiguratA A_1=\"2\" A_2=\"\" A_3=\"p2\"/>",
                          " asigCI=\"2\" asigSO=\"1\"")
           + PersoanaDeMana(3, "<asiguratC C_1=\"17\"/>") + PersoanaDeMana(4, "<asiguratC C_1=\"18\"/>")
           + PersoanaDeMana(5, "<asiguratC C_1=\"19\" C_2=\"\"/>"));
    Listeaza({1, 3});
    ASSERT_EQ(aratate.size(), 2u);
    const Previzualizare& a = aratate[0];
    EXPECT_EQ(a.pagini.size(), 2u);
    EXPECT_EQ(a.Texte("a_1"), (QStringList{"1-Salariat", "2"}));
    EXPECT_EQ(a.Texte("a_2"), (QStringList{"0 - nu este pensionar", "1 - este pensionar"}));
    EXPECT_EQ(a.Texte("a_3"), (QStringList{"N-norma intreaga", "p2"}));
    EXPECT_EQ(a.Texte("asigci"), (QStringList{"1-asigurat", "2-neasigurat"}));
    EXPECT_EQ(a.Texte("asigso"), (QStringList{"2-neasigurat", "1-asigurat"}));
    // Item 5 prints A_6, item 8 A_20; an omitted figure prints empty.
    EXPECT_EQ(a.Texte("a_6"), (QStringList{"160", ""}));
    EXPECT_EQ(a.Texte("a_20"), (QStringList{"2100", ""}));
    // A spouse and no parents.
    EXPECT_EQ(a.Texte("sot_nume"), (QStringList{"", "SOTIA"}));
    EXPECT_EQ(a.Texte("parinte1_nume"), (QStringList{"", ""}));
    // Each on its own page, with the item's caption.
    ASSERT_EQ(a.pagini.size(), 2u);
    EXPECT_TRUE(a.pagini[1].FindText("15. Baza de calcul pentru plata fondului de garantare"));
    const Previzualizare& c = aratate[1];
    EXPECT_EQ(c.pagini.size(), 3u);
    EXPECT_EQ(c.Texte("c_1"), (QStringList{"17-Pers. care realizeaza ven.prof. din drepturi de autor",
                                           "18-Pers. care realizeaza ven.prof. din contracte/conventii", "19"}));
}

TEST_F(Anexa12, TabeleGoaleListeazaDoarTitlul)
{
    Fisier(QString());
    Listeaza({1, 3});
    ASSERT_EQ(aratate.size(), 2u);
    for (const Previzualizare& p : aratate) {
        EXPECT_EQ(p.pagini.size(), 1u);
        EXPECT_TRUE(p.Are("Anexa nr. 1.2 - Asigurat"));
        EXPECT_TRUE(p.Texte("numeasig").isEmpty());
    }
}

TEST_F(Anexa12, SectiuneaBPentruPersoaneleBifate)
{
    const QString cert = "<asiguratD D_1=\"CCMAM\" D_2=\"%1\" D_9=\"01\" D_21=\"%2\"/>";
    Fisier(PersoanaDeMana(1, "<asiguratB1 B1_1=\"1\" B1_3=\"P3\" B1_4=\"3\"/><asiguratB4 B4_4=\"11\"/>",
                          " asigCI=\"1\" asigSO=\"1\"")
           + PersoanaDeMana(2,
                            "<asiguratB1 B1_1=\"2\" B1_2=\"\"/><asiguratB2 B2_5=\"700\"/><asiguratB3 B3_8=\"4\" "
                            "B3_5=\"2\"/><asiguratB4 B4_14=\"900\"/>"
                                + cert.arg("101").arg("50") + cert.arg("102").arg("60") + cert.arg("103").arg("70"),
                            " asigCI=\"2\"")
           + PersoanaDeMana(3, "<coAsigurati tip=\"P\" cnp=\"5000101226700\" nume=\"FIU\"/><asiguratB1 B1_1=\"1\"/>") +
           // Nothing of section B written: every line "0".
           PersoanaDeMana(4, QString()));
    Listeaza({2}, {1, 3});
    EXPECT_EQ(pickerLinii, (QStringList{"NUME1 PREN1", "NUME2 PREN2", "NUME3 PREN3", "NUME4 PREN4"}));
    // Page 1 and page 2 of the second person, then of the fourth.
    ASSERT_EQ(aratate.size(), 4u);
    EXPECT_EQ(aratate[0].raport, "qPagina5");
    EXPECT_EQ(aratate[1].raport, "qPagina6");
    EXPECT_EQ(aratate[2].raport, "qPagina5");
    EXPECT_EQ(aratate[3].raport, "qPagina6");
    Texte(aratate[0], {{"numeasig", "NUME2"},
                       {"idasig", "2"},
                       {"b1_1", "2"},
                       {"b1_2", "1 - este pensionar"},
                       {"b1_3", "0"},
                       {"asigci", "2-neasigurat"},
                       {"b11_41", "0"}});
    const Previzualizare& p2 = aratate[1];
    // B.3 item 5 prints B3_8, item 7 B3_5.
    Texte(p2, {{"b2_5", "700"}, {"b3_8", "4"}, {"b3_5", "2"}, {"b4_14", "900"}});
    // Three certificates, three blocks, in the file's order.
    EXPECT_EQ(p2.Texte("d_2"), (QStringList{"101", "102", "103"}));
    EXPECT_EQ(p2.Texte("d_21"), (QStringList{"50", "60", "70"}));
    EXPECT_EQ(p2.Texte("et_d").size(), 3);
    // The fourth person: none of the second's values; every figure "0";
    // no certificate block.
    Texte(aratate[2], {{"numeasig", "NUME4"},
                       {"b1_1", "0"},
                       {"b1_2", "0 - nu este pensionar"},
                       {"b1_4", "0"},
                       {"asigci", "2-neasigurat"}});
    EXPECT_TRUE(aratate[3].Texte("d_1").isEmpty());
    EXPECT_EQ(aratate[3].Text("b4_4"), "0");
}

TEST_F(Anexa12, CertificateleDupaIdasigLegatNuScrisInText)
{
    // Rows as a hand-made table might hold them: an idasig with quotes.
    pg->exec(
        "insert into asiguratb(idasig, numeasig, prenasig) values ('7'' or ''1''=''1', 'A', 'B'), ('8', 'C', 'D');"
        "insert into asiguratd(idasig, d_2) values ('7'' or ''1''=''1', '71'), ('8', '81'), ('9', '91')");
    TZTable* b = extra_dm->tAsiguratb;
    b->SetSortedFields("id");
    b->Open();
    fCereSalariat->ModDeclaratie112 = true;
    fCereSalariat->FormShow();
    fCereSalariat->jclb->SetBifat(0, true);
    fCereSalariat->jclb->SetBifat(1, true);
    ModalHookScope hook([&](TForm& f) {
        TQuickRep* r = fQuenorPreview->RaportCurent;
        r->Prepare();
        aratate.push_back({r->Name, r->Pages()});
        f.SetModalResult(mrCancel);
    });
    TfAnexa12::ListeazaSectiuneaB(false);
    b->Close();
    fCereSalariat->ModDeclaratie112 = false;
    ASSERT_EQ(aratate.size(), 4u);
    EXPECT_EQ(aratate[1].Texte("d_2"), QStringList{"71"});
    EXPECT_EQ(aratate[3].Texte("d_2"), QStringList{"81"});
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join('|').toStdString();
}

TEST_F(Anexa12, DirectLaImprimantaSiCaPdf)
{
    Fisier(PersoanaDeMana(1, "<asiguratB1 B1_1=\"1\" B1_3=\"N\"/><asiguratD D_2=\"555\"/>"));
    const QString p5 = work->file("pagina5.pdf"), p6 = work->file("pagina6.pdf");
    // The printer of each page writes a PDF file here.
    qPagina5->Printer().setOutputFileName(p5);
    qPagina6->Printer().setOutputFileName(p6);
    Arata([] { ecran()->JvXPButton3->click(); },
          [&](TForm& f) {
              if (&f == fAnexa12) {
                  static_cast<TfAnexa12*>(fAnexa12)->JvXPButton2Click();
              } else if (&f == fCereSalariat) {
                  fCereSalariat->jclb->SetBifat(0, true);
                  fCereSalariat->listeazaClick();
              }
              f.SetModalResult(mrCancel);
          });
    // Nothing went through the preview.
    EXPECT_EQ(ferestre, (QStringList{"fDeclUnica", "fAnexa12", "fCereSalariat"}));
    // Read back by poppler's pdftotext.
    const auto text = [this](const QString& pdf) {
        const QString txt = pdf + ".txt";
        const ProcessResult r = RunProcess("/usr/bin/pdftotext", {"-layout", pdf, txt});
        EXPECT_TRUE(r.Succeeded()) << r.error.toStdString();
        return QString::fromUtf8(testsupport::ReadFile(txt));
    };
    const QString t5 = text(p5);
    EXPECT_TRUE(t5.contains("SECTIUNEA B"));
    EXPECT_TRUE(t5.contains("NUME1"));
    EXPECT_TRUE(t5.contains("N-norma intreaga"));
    const QString t6 = text(p6);
    EXPECT_TRUE(t6.contains("SECTIUNEA D - Concedii medicale conform O.U.G. 158/2005"));
    EXPECT_TRUE(t6.contains("555"));
}
