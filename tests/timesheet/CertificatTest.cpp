// The certificate screen as the timesheet opens it: the days counted on the
// calendar, the daily average from the employee's base, each payer's amount
// by code and percent, the checks of "De acord", and the certificate in the
// timesheet's summary and in calcul_stat's medical-leave columns.
#include "ConcediiDb.h"

#include <QTextBrowser>

using namespace timesheet;

class Certificat : public ConcediiDb {
protected:
    void SetUp() override
    {
        ConcediiDb::SetUp();
        Calendar(9, 2012);
        Calendar(10, 2012);
        // ALBU's window as the take-over of October 2012 leaves it: slot k
        // is the k-th month before October. Slot 1 (September) 3000 lei over
        // 21 days; slots 2..7 (August back to March) 2000, 2050, 2100, 2020,
        // 2075, 2100 over 21, 20, 22, 21, 21, 21 days: 12345 lei over 126.
        // Slots 8..12 (February back to October 2011) 1900 over 20.
        //   Stored window, slots 1..6: 3000 + 2000 + 2050 + 2100 + 2020 + 2075
        //   = 13245 over 21 + 21 + 20 + 22 + 21 + 21 = 126 days: 105.119...,
        //   kept as 105.12.
        QStringList coloane, valori;
        const int baza[12] = {3000, 2000, 2050, 2100, 2020, 2075, 2100, 1900, 1900, 1900, 1900, 1900};
        const int zile[12] = {21, 21, 20, 22, 21, 21, 21, 20, 20, 20, 20, 20};
        for (int k = 1; k <= 12; ++k) {
            const QDate luna = QDate(2012, 10, 1).addMonths(-k);
            coloane << QStringLiteral("luna%1, anul%1, zc%1, zl%1, bazacm%1").arg(k);
            valori << QStringLiteral("%1, %2, %3, 21, %4").arg(luna.month()).arg(luna.year()).arg(zile[k - 1]).arg(baza[k - 1]);
        }
        pg->exec(QStringLiteral("insert into salarii0001.bazacalcul(idpers, %1) values (1, %2)")
                     .arg(coloane.join(QStringLiteral(", ")), valori.join(QStringLiteral(", "))));
        Reciteste({dm->tBazaCm, dm->tConcediiMedicale});
    }

    QString Certificate(const QString& coloane)
    {
        return Valoare(QStringLiteral("select string_agg(%1, ';' order by id) from salarii0001.concediimedicale "
                                      "where idpers = 1")
                           .arg(coloane));
    }
};

TEST_F(Certificat, AnInitialCertificateFromTheWindowReachesTheSummaryAndThePay)
{
    QString medie;
    AdaugaCertificat([&] {
        TfConcediiMedicale* c = certificat();
        EXPECT_TRUE(c->Afisat);
        medie = c->EtichetaMedie->text();
        EXPECT_TRUE(c->StagiuIncomplet->isHidden());
        Scrie(c->Serie, QStringLiteral("AB"));
        Scrie(c->Numar, QStringLiteral("123456"));
        AlegeCod(QStringLiteral("01"));
        // Monday 8 to Friday 19 October: ten working days.
        Perioada(QDate(2012, 10, 8), QDate(2012, 10, 19));
        EXPECT_EQ(c->NumarZile->text(), QStringLiteral("10"));
        EXPECT_FALSE(c->DinAltaLuna->isChecked());
        EXPECT_TRUE(c->MedieSugerata->isHidden());
        // The first five days the employer's, the rest the fund's; nothing
        // computed before "De acord".
        Zile(5, 5);
        c->DeAcordClick();
    });
    EXPECT_EQ(medie, QStringLiteral("Media zilnica curenta este: 105.12"));
    EXPECT_FALSE(certificat()->Afisat);
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'|').toStdString();
    // 5 x 105.12 x 0.75 = 394.2 for each payer; the base behind the
    // average kept with it.
    EXPECT_EQ(Certificate("serie || ' ' || numar || ' ' || cod || ' ' || nrzile || ' ' || zilecmu || ' ' || zilecma "
                          "|| ' ' || sumacmu || ' ' || sumacma || ' ' || medie || ' ' || baza_calc || ' ' || "
                          "zi_bz_calc || ' ' || dinaltaluna || ' ' || loc_pres || ' ' || luna || ' ' || anul"),
              QStringLiteral("AB 123456 01 10 5 5 394 394 105.1200 13245 126 false 1 10 2012"));
    // The timesheet shows it; calcul_stat pays it.
    const QString sumar = pontaj()->SumarConcedii->toPlainText();
    EXPECT_TRUE(sumar.contains(QStringLiteral("5 zile suportate unitate"))) << sumar.toStdString();
    EXPECT_TRUE(sumar.contains(QStringLiteral("5 zile suportate BFUNASS")));
    EXPECT_TRUE(sumar.contains(QStringLiteral("394 suma suportata unitate")));
    EXPECT_TRUE(sumar.contains(QStringLiteral("394 suma suportata BFUNASS")));
    EXPECT_EQ(pontaj()->ZileMedicale, 10);
    EXPECT_EQ(Valoare("select zilecmu || ' ' || zilecmbfunass || ' ' || suma_cmu || ' ' || suma_cma "
                      "from salarii0001.calcul_stat(-1, 10, 2012, 1, 0, 1)"),
              QStringLiteral("5 5 394 394"));
}

TEST_F(Certificat, AmountsFollowTheCodeAndItsPercentWithTheEmployerAndFundParts)
{
    struct Caz {
        const char* cod;
        bool cu80;
        // Employer, fund, accident fund, employer's accident days over the
        // ten days 8..19 October.
        int zile[4];
        // Each x 105.12 x the percent, half up.
        const char* sume;
    };
    const Caz cazuri[] = {
        // 5 x 105.12 x 0.75 = 394.2; 5 x the same.
        {"01", false, {5, 5, 0, 0}, "394 394 0 0"},
        // Work accident at 80 %: 3 x 105.12 x 0.8 = 252.288 by the employer,
        // 7 x 105.12 x 0.8 = 588.672 by the accident fund.
        {"03", true, {0, 0, 7, 3}, "0 0 589 252"},
        // The same at 100 %: 315.36 and 735.84.
        {"03", false, {0, 0, 7, 3}, "0 0 736 315"},
        // Pregnancy, 85 % from the fund: 10 x 105.12 x 0.85 = 893.52.
        {"08", false, {0, 10, 0, 0}, "0 894 0 0"},
        // Code 16 pays nothing.
        {"16", false, {5, 5, 0, 0}, "0 0 0 0"},
    };
    for (const Caz& caz : cazuri) {
        pg->exec("delete from salarii0001.concediimedicale");
        Reciteste({dm->tConcediiMedicale});
        AdaugaCertificat([&] {
            TfConcediiMedicale* c = certificat();
            Scrie(c->Serie, QStringLiteral("XY"));
            Scrie(c->Numar, QStringLiteral("1"));
            AlegeCod(QString::fromLatin1(caz.cod));
            EXPECT_EQ(c->Cu80->isEnabled(), QByteArray(caz.cod) == "03") << caz.cod;
            if (caz.cu80)
                c->Cu80->click();
            Perioada(QDate(2012, 10, 8), QDate(2012, 10, 19));
            Zile(caz.zile[0], caz.zile[1], caz.zile[2], caz.zile[3]);
            // "Calcul concediu" shows them before they are saved.
            c->CalculConcediuClick();
            EXPECT_EQ(QStringList({c->SumaUnitate->text(), c->SumaBfunass->text(), c->SumaFambp->text(),
                                   c->SumaAccUnitate->text()})
                          .join(u' '),
                      QString::fromLatin1(caz.sume))
                << caz.cod;
            c->DeAcordClick();
        });
        EXPECT_EQ(Certificate("sumacmu || ' ' || sumacma || ' ' || sumacmr || ' ' || sumacmru"),
                  QString::fromLatin1(caz.sume))
            << caz.cod << (caz.cu80 ? " cu 80%" : "");
    }
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'|').toStdString();
}

TEST_F(Certificat, MaternityKeepsItsAmountApartAndCodesDropWhatTheyDoNotUse)
{
    AdaugaCertificat([&] {
        TfConcediiMedicale* c = certificat();
        Scrie(c->Serie, QStringLiteral("MA"));
        Scrie(c->Numar, QStringLiteral("7"));
        AlegeCod(QStringLiteral("06"));
        EXPECT_TRUE(c->CodUrgent->isEnabled());
        EXPECT_FALSE(c->CodContag->isEnabled());
        Scrie(c->CodUrgent, QStringLiteral("U12"));
        AlegeCod(QStringLiteral("08"));
        EXPECT_FALSE(c->CodUrgent->isEnabled());
        Perioada(QDate(2012, 10, 1), QDate(2012, 10, 5));
        Zile(0, 5);
        c->DeAcordClick();
    });
    // 5 x 105.12 x 0.85 = 446.76.
    EXPECT_EQ(Certificate("cod || ' ' || sumacma || ' ' || sumacml || ' ' || coalesce(codurgent, '-') || ' ' || loc_pres"),
              QStringLiteral("08 447 447 - 1"));
    EXPECT_EQ(Valoare("select zilecmbfunass || ' ' || suma_cma || ' ' || zile_cml || ' ' || suma_cml "
                      "from salarii0001.calcul_stat(-1, 10, 2012, 1, 0, 1)"),
              QStringLiteral("0 0 5 447"));
}

TEST_F(Certificat, DeAcordRecomputesFromTheFinalDaysAndRefusesWhatDoesNotAddUp)
{
    AdaugaCertificat([&] {
        TfConcediiMedicale* c = certificat();
        Scrie(c->Serie, QStringLiteral("AB"));
        Scrie(c->Numar, QStringLiteral("9"));
        // One working day, Monday the 8th; two employer's accident days do
        // not fit in it, though the other payers' days (0) do.
        Perioada(QDate(2012, 10, 8), QDate(2012, 10, 8));
        Zile(0, 0, 0, 2);
        c->CalculConcediuClick();
        EXPECT_EQ(c->SumaAccUnitate->text(), QString());
        c->DeAcordClick();
        EXPECT_EQ(c->ModalResult(), int(mrNone));
        // The amounts computed for 3 + 2 days over a week...
        Perioada(QDate(2012, 10, 8), QDate(2012, 10, 12));
        Zile(3, 2);
        c->CalculConcediuClick();
        EXPECT_EQ(c->SumaUnitate->text(), QStringLiteral("237"));  // 3 x 105.12 x 0.75 = 236.52
        // ...then the period cut to four days and the days moved: "De acord"
        // counts again and pays what the certificate finally says.
        Perioada(QDate(2012, 10, 9), QDate(2012, 10, 12));
        Zile(2, 2);
        c->DeAcordClick();
    });
    EXPECT_EQ(mesaje->Texts().count(QStringLiteral("Zilele suportate (unitate, BFUNASS, FAMBP, accident unitate) "
                                                   "trebuie sa insumeze numarul de zile!")),
              2);
    // 2 x 105.12 x 0.75 = 157.68 each.
    EXPECT_EQ(Certificate("nrzile || ' ' || zilecmu || ' ' || zilecma || ' ' || zilecmru || ' ' || sumacmu || ' ' || "
                          "sumacma || ' ' || sumacmru"),
              QStringLiteral("4 2 2 0 158 158 0"));
}

TEST_F(Certificat, ASeriesTooShortOrAPeriodBackwardsIsRefusedInTheScreen)
{
    AdaugaCertificat([&] {
        TfConcediiMedicale* c = certificat();
        Scrie(c->Serie, QStringLiteral(" A "));
        Scrie(c->Numar, QStringLiteral("1"));
        Perioada(QDate(2012, 10, 8), QDate(2012, 10, 8));
        Zile(1, 0);
        c->DeAcordClick();
        EXPECT_EQ(c->ModalResult(), int(mrNone));
        EXPECT_TRUE(mesaje->Shown(QStringLiteral("Seria certificatului trebuie sa aiba cel putin 2 caractere!")));
        // A series that a text would close is kept as it is typed.
        Scrie(c->Serie, QStringLiteral("A');drop table x;--"));
        Perioada(QDate(2012, 10, 12), QDate(2012, 10, 8));
        EXPECT_TRUE(mesaje->Shown(QStringLiteral("Data de sfarsit a concediului este inaintea datei de inceput!")));
        EXPECT_EQ(c->NumarZile->text(), QStringLiteral("1"));
        c->DeAcordClick();
        EXPECT_EQ(c->ModalResult(), int(mrNone));
        Perioada(QDate(2012, 10, 8), QDate(2012, 10, 8));
        c->DeAcordClick();
    });
    EXPECT_EQ(mesaje->Texts().count(QStringLiteral("Data de sfarsit a concediului este inaintea datei de inceput!")), 2);
    EXPECT_EQ(Certificate("serie || ' ' || nrzile || ' ' || sumacmu"), QStringLiteral("A');drop table x;-- 1 79"));

    // Esc leaves nothing behind.
    AdaugaCertificat([&] {
        Scrie(certificat()->Serie, QStringLiteral("ZZ"));
        int key = Qt::Key_Escape;
        certificat()->CampKeyDown(certificat()->Serie, key, 0);
    });
    EXPECT_EQ(Valoare("select count(*) from salarii0001.concediimedicale"), QStringLiteral("1"));
}

TEST_F(Certificat, APeriodEndingInAnotherMonthSuggestsTheAverageOfTheMonthsBeforeItWithoutWritingTheBase)
{
    const QString inainte = BazaStocata(1);
    AdaugaCertificat([&] {
        TfConcediiMedicale* c = certificat();
        Scrie(c->Serie, QStringLiteral("SE"));
        Scrie(c->Numar, QStringLiteral("2"));
        // Monday 17 to Friday 21 September: slot 1 of the base. The window
        // that starts with slot 2 averages 12345 lei over 126 days.
        Perioada(QDate(2012, 9, 17), QDate(2012, 9, 21));
        EXPECT_TRUE(c->DinAltaLuna->isChecked());
        EXPECT_FALSE(c->MedieSugerata->isHidden());
        EXPECT_EQ(c->MedieSugerata->text(), QStringLiteral("97.98"));
        Zile(5, 0);
        c->DeAcordClick();
    });
    // 5 x 97.98 x 0.75 = 367.425; the base row was never written.
    EXPECT_EQ(Certificate("nrzile || ' ' || dinaltaluna || ' ' || medie || ' ' || baza_calc || ' ' || zi_bz_calc "
                          "|| ' ' || sumacmu"),
              QStringLiteral("5 true 97.9800 12345 126 367"));
    EXPECT_EQ(BazaStocata(1), inainte);

    // A period of this month leaves the base alone and suggests nothing.
    AdaugaCertificat([&] {
        TfConcediiMedicale* c = certificat();
        Perioada(QDate(2012, 10, 22), QDate(2012, 10, 26));
        EXPECT_FALSE(c->DinAltaLuna->isChecked());
        EXPECT_TRUE(c->MedieSugerata->isHidden());
        c->AnuleazaClick();
    });
    EXPECT_EQ(BazaStocata(1), inainte);
}

TEST_F(Certificat, AContinuationIsPaidAtTheInitialCertificatesAverageAsStored)
{
    // The initial certificate, of September, at an average kept to four
    // decimals: 50.0462. Its copy on the continuation shows 50.05.
    pg->exec("insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, initial, cod, dela, panala, "
             "nrzile, zilecmu, medie, baza_calc, zi_bz_calc) values (1, 9, 2012, 'IN', '11', true, '05', '2012-09-24', "
             "'2012-09-28', 5, 5, 50.0462, 6005, 120)");
    Reciteste({dm->tConcediiMedicale});
    AdaugaCertificat(
        [&] {
            TfConcediiMedicale* c = certificat();
            Scrie(c->Serie, QStringLiteral("CO"));
            Scrie(c->Numar, QStringLiteral("12"));
            AlegeCod(QStringLiteral("05"));
            c->EInitial->click();
            EXPECT_TRUE(c->ConcediuInitial->isEnabled());
            c->ConcediuInitialClick();
            // Monday 1 to Friday 12 October, all from the fund.
            Perioada(QDate(2012, 10, 1), QDate(2012, 10, 12));
            Zile(0, 10);
            c->DeAcordClick();
        },
        [&](TForm& f) {
            ASSERT_EQ(&f, fCertificatInitial);
            EXPECT_EQ(fCertificatInitial->qInitiale->RecordCount(), 1);
            fCertificatInitial->PreiaClick();
            f.SetModalResult(mrOk);
        });
    // 10 x 50.0462 x 1 = 500.462 -> 500; the rounded copy would give 500.5
    // -> 501.
    EXPECT_EQ(Certificate("serie || ' ' || initial || ' ' || coalesce(seriei, '-') || ' ' || coalesce(numari, '-') "
                          "|| ' ' || medie || ' ' || baza_calc || ' ' || zi_bz_calc || ' ' || coalesce(sumacma, 0)"),
              QStringLiteral("IN true - - 50.0462 6005 120 0;CO false IN 11 50.0500 6005 120 500"));
}

TEST_F(Certificat, AnIncompleteStageShowsTheWarningAndPaysNothing)
{
    pg->exec("update salarii0001.bazacalcul set zc2 = 0, zc3 = 0, zc4 = 0, zc5 = 0, zc6 = 0, zc7 = 0, zc8 = 0 "
             "where idpers = 1");
    AdaugaCertificat([&] {
        TfConcediiMedicale* c = certificat();
        // Five months with contributions of twelve.
        EXPECT_FALSE(c->StagiuIncomplet->isHidden());
        EXPECT_TRUE(c->EtichetaMedie->isHidden());
        Scrie(c->Serie, QStringLiteral("AB"));
        Perioada(QDate(2012, 10, 8), QDate(2012, 10, 8));
        Zile(1, 0);
        c->DeAcordClick();
    });
    EXPECT_EQ(Certificate("sumacmu || ' ' || medie"), QStringLiteral("0 0.0000"));
}

TEST_F(Certificat, TheTimesheetsListAddsWithInsModifiesWithEnterAndDeletesWithDel)
{
    PeSectie(
        1,
        [&] {
            TfPontajSalarizare* p = pontaj();
            Editeaza(1);
            EXPECT_FALSE(p->ModificaCertificat->isEnabled());
            Tasta(p->ListaCertificate, Qt::Key_Insert);
            EXPECT_TRUE(p->ModificaCertificat->isEnabled());
            EXPECT_EQ(p->ZileMedicale, 3);
            // Enter on the list asks, and Yes opens the certificate.
            mesaje->Answer(mrYes);
            Tasta(p->ListaCertificate, Qt::Key_Return);
            // Del asks twice.
            mesaje->Answer(mrOk).Answer(mrOk);
            Tasta(p->ListaCertificate, Qt::Key_Delete);
            EXPECT_FALSE(p->ModificaCertificat->isEnabled());
            EXPECT_FALSE(p->StergeCertificat->isEnabled());
            EXPECT_EQ(p->ZileMedicale, 0);
            p->AnuleazaClick();
        },
        [&](TForm& f) {
            ASSERT_EQ(&f, fConcediiMedicale);
            TfConcediiMedicale* c = certificat();
            if (c->Serie->text().isEmpty()) {
                Scrie(c->Serie, QStringLiteral("AB"));
                Perioada(QDate(2012, 10, 1), QDate(2012, 10, 3));
                Zile(3, 0);
                c->DeAcordClick();
            } else {
                // The certificate opened again is the one added.
                EXPECT_EQ(c->NumarZile->text(), QStringLiteral("3"));
                c->AnuleazaClick();
            }
        });
    EXPECT_EQ(mesaje->Texts(),
              (QStringList{"Doriti modificarea certificatului?", "Doriti stergerea inregistrarii curente?", "SIGUR ?"}));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.concediimedicale"), QStringLiteral("0"));
}

TEST_F(Certificat, OverlapsAreToldWhateverTheOrderTheyComeIn)
{
    struct Caz {
        const char* perioade;  // the certificates' periods, in the order inserted
        bool suprapuse;
    };
    const Caz cazuri[] = {
        {"('2012-10-01','2012-10-10'),('2012-10-10','2012-10-15')", true},
        {"('2012-10-10','2012-10-15'),('2012-10-01','2012-10-10')", true},
        {"('2012-10-01','2012-10-10'),('2012-10-11','2012-10-15')", false},
        {"('2012-10-05','2012-10-08'),('2012-10-01','2012-10-20')", true},
        {"('2012-10-01','2012-10-20'),('2012-10-05','2012-10-08')", true},
    };
    for (const Caz& c : cazuri) {
        pg->exec(QStringLiteral("delete from salarii0001.concediimedicale; insert into salarii0001.concediimedicale"
                                "(idpers, luna, anul, serie, numar, dela, panala) select 1, 10, 2012, 'AB', '1', "
                                "p.dela::date, p.panala::date from (values %1) as p(dela, panala)")
                     .arg(QString::fromLatin1(c.perioade)));
        Reciteste({dm->tConcediiMedicale});
        const QString mesaj = QStringLiteral("Perioade suprapuse in certificatele medicale!");
        const qsizetype inainte = mesaje->Texts().count(mesaj);
        PeSectie(1, [&] { Editeaza(1); });
        EXPECT_EQ(mesaje->Texts().count(mesaj) > inainte, c.suprapuse) << c.perioade;
    }
}

TEST_F(Certificat, TheCodePickersListTheirKindAndFillTheCodeField)
{
    pg->exec("insert into public.coduriboli(cod, denumire, tip) values ('U1', 'Apendicita acuta', true), "
             "('U2', 'Infarct', true), ('C1', 'Hepatita A', false)");
    Reciteste({dm->tCoduriBoli});
    QStringList urgente, contagioase;
    const auto lista = [](QStringList& coduri) {
        TZTable* t = dm->tCoduriBoli;
        for (t->First(); !t->Eof(); t->Next())
            coduri << t->FieldByName("cod").AsString();
    };
    AdaugaCertificat(
        [&] {
            TfConcediiMedicale* c = certificat();
            Scrie(c->Serie, QStringLiteral("AB"));
            AlegeCod(QStringLiteral("06"));
            c->VerificaUrgentClick();
            EXPECT_EQ(c->CodUrgent->text(), QStringLiteral("U2"));
            AlegeCod(QStringLiteral("05"));
            EXPECT_TRUE(c->CodContag->isEnabled());
            c->VerificaContagClick();
            EXPECT_EQ(c->CodContag->text(), QString()) << "Esc picks nothing";
            c->AnuleazaClick();
        },
        [&](TForm& f) {
            ASSERT_EQ(&f, fSelCoduriBoli);
            int key = Qt::Key_Return;
            if (fSelCoduriBoli->TipCoduri) {
                lista(urgente);
                ASSERT_TRUE(dm->tCoduriBoli->Locate("cod", {QStringLiteral("U2")}));
            } else {
                lista(contagioase);
                key = Qt::Key_Escape;
            }
            fSelCoduriBoli->dbgKeyDown(key, 0);
        });
    EXPECT_EQ(urgente, (QStringList{"U1", "U2"}));
    EXPECT_EQ(contagioase, QStringList{"C1"});
}
