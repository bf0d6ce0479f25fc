// The whole road through the real windows: a new company from the chooser,
// its month's parameters, three employees hired on the card (one with a
// dependant, one part-time), the timesheet of both sections from the
// settlement menu, then "Stat lichidare" for the two sections: the sheets
// hold calcul_stat's figures and their totals add up across the persons,
// the sections and the grand-totals page.
#include "StatDb.h"
#include "tests/shell/TabelDrepturi.h"
#include "tests/support/ArataModal.h"

#include "components/uQuenorGrid.h"
#include "payroll/FerestreCentralizatoare.h"
#include "payroll/RulareFluturasi.h"
#include "payroll/uIntrebare.h"
#include "personnel/FerestreDrepturi.h"
#include "personnel/FerestrePersonal.h"
#include "components/uPelornAutoCompletitionEdit.h"
#include "payments/uCarduri.h"
#include "personnel/uContBancar.h"
#include "personnel/uCoasigurati.h"
#include "personnel/uPersoanaRetineri.h"
#include "personnel/uPersonal.h"
#include "personnel/uPersonalDrepturiBanesti.h"
#include "personnel/uProcentSpor.h"
#include "platform/ui/DbControls.h"
#include "settings/FerestreParametri.h"
#include "settings/uActualizareLocalitati.h"
#include "settings/uCaseSanatate.h"
#include "settings/uFunctii.h"
#include "settings/uGrila.h"
#include "settings/uInstalareAplicatie.h"
#include "settings/uParametrii.h"
#include "shell/Legare.h"
#include "shell/Setari.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/uMonitor.h"
#include "shell/uSelSectie.h"
#include "tests/support/TestFiles.h"
#include "timesheet/FerestrePontaj.h"
#include "timesheet/uEsalonareCo.h"
#include "timesheet/uPontajSalarizare.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <deque>
#include <QKeyEvent>

class DrumComplet : public StatDb {
protected:
    void SetUp() override
    {
        StatDb::SetUp();
        RepornireAplicatie = [] {};
        AdaugaInCatalog.CaseSanatate = AdaugaPrin<TfCaseSanatate>(fCaseSanatate);
        AdaugaInCatalog.Functii = AdaugaPrin<TfFunctii>(fFunctii);
        AdaugaInCatalog.Grila = AdaugaPrin<TfGrila>(fGrila);
        AdaugaInCatalog.Localitati = AdaugaPrin<TfActualizareLocalitati>(fActualizareLocalitati);
        CreeazaFerestreleParametri();
        CreeazaFerestrelePersonal();
        CreeazaFerestrelePontaj();
        CreeazaFerestreleDrepturi();
        new TfCereSalariat(nullptr);
        new TfCeTransfera(nullptr);
        CreeazaFerestreleCentralizatoare();
    }
    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fPontajSalarizare, fEsalonareCo, fCV, fPersonal, fCoasigurati,
                                                      fParametrii, fInstalareAplicatie, fPersonalDrepturiBanesti,
                                                      fPersoanaRetineri, fProcentSpor, fCereSalariat,
                                                      fCeTransfera})
            delete f;
        DistrugeFerestreleCentralizatoare();
        dm->DetaliiFluturas = false;
        AdaugaInCatalog = EditoareCatalog();
        RepornireAplicatie = RepornesteAplicatia;
        StatDb::TearDown();
    }

    static void Tasta(QWidget* control, int key)
    {
        QKeyEvent apasare(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(control, &apasare);
    }
    static void Scrie(QWidget* edit, const QString& text)
    {
        auto* e = static_cast<TDBEdit*>(edit);
        e->setText(text);
        e->UpdateRecord();
    }
    template <class C>
    static C* Camp(TForm* f, const char* nume)
    {
        auto* c = dynamic_cast<C*>(f->FindComponent(QString::fromLatin1(nume)));
        EXPECT_NE(c, nullptr) << nume;
        return c;
    }

    // Hires a person on the card of the section chosen first.
    void Angajeaza(int sectie, const QString& nume, const QString& prenume, const QString& orePeZi,
                   const QString& coasigurat = {})
    {
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fSelSectie) {
                ASSERT_TRUE(dm->tSectii->Locate("id", {sectie}));
                f.SetModalResult(mrOk);
            } else if (&f == fPersonal) {
                TfPersonal* p = FisaPersonal();
                Tasta(p->dbg, Qt::Key_Insert);
                Scrie(p->DBEditNume, nume);
                Scrie(Camp<TDBEdit>(fPersonal, "DBEdit2"), prenume);
                Scrie(Camp<TDBEdit>(fPersonal, "DBEdit11"), orePeZi);
                if (!coasigurat.isEmpty())
                    p->AdaugaCoasiguratClick();
                p->navigator->Salveaza();
                f.SetModalResult(mrOk);
            } else if (&f == fCoasigurati) {
                fCoasigurati->DBEdit1->setText(nume);
                Camp<TDBEdit>(fCoasigurati, "DBEdit2")->setText(coasigurat);
                fCoasigurati->BitBtn1Click();
            } else
                f.SetModalResult(mrCancel);
        });
        ArataPeSectie(fSelSectie, fPersonal);
        QStringList asteptate{"fSelSectie", "fPersonal"};
        if (!coasigurat.isEmpty())
            asteptate << QStringLiteral("fCoasigurati");
        EXPECT_EQ(hook.Shown(), asteptate);
    }

    // The timesheet of a section from the settlement menu's "Pontaj
    // lichidare": the hours worked of each person typed and accepted.
    void Ponteaza(int sectie, const QList<QPair<int, QString>>& ore)
    {
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fSelSectie) {
                ASSERT_TRUE(dm->tSectii->Locate("id", {sectie}));
                fSelSectie->dbgDblClick();
            } else if (&f == fPontajSalarizare) {
                TfPontajSalarizare* p = PontajSalarizare();
                for (const auto& [idpers, oreLucrate] : ore) {
                    ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {idpers}));
                    int key = Qt::Key_Return;
                    p->dbgKeyDown(key, 0);
                    Scrie(p->OreLucrate, oreLucrate);
                    p->DeAcordClick();
                }
                int key = Qt::Key_Escape;
                p->dbgKeyDown(key, 0);
            } else
                f.SetModalResult(mrCancel);
        });
        meniu()->QuenorButton1Click();
        EXPECT_EQ(hook.Shown(), (QStringList{"fSelSectie", "fPontajSalarizare"}));
    }

    QString Firma2(const QString& sql) { return pg->scalar(sql); }

    // A line of the line dialog: the item, the percent and the amount.
    struct Linie {
        QString item, procent, suma;
    };
    static void ScrieLinie(const Linie& l)
    {
        TfProcentSpor* d = fProcentSpor;
        if (d->DBLookupComboBox1->isVisibleTo(d)) {
            const int i = d->DBLookupComboBox1->findText(l.item);
            ASSERT_GE(i, 0) << l.item.toStdString();
            // chosen as the clerk chooses it
            d->DBLookupComboBox1->setCurrentIndex(i);
            Q_EMIT d->DBLookupComboBox1->activated(i);
        }
        Scrie(d->DBEdit1, l.procent);
        Scrie(d->DBEdit2, l.suma);
        d->BitBtn1->click();  // "&De acord"
        ASSERT_EQ(d->ModalResult(), mrOk) << l.item.toStdString();
    }

    // The money-rights window of a section, as the catalogue hub opens it:
    // each person's salary typed, his allowance lines added through the
    // line dialog, F12.
    struct Drepturi {
        int idpers;
        QString tarifar;
        std::vector<Linie> sporuri;
        // A card account of the month to add, in the bank the company has.
        QString cont = {};
    };
    void DrepturiBanesti(int sectie, const std::vector<Drepturi>& persoane)
    {
        std::deque<Linie> linii;
        std::deque<QString> conturi;
        ModalHookScope hook([&](TForm& f) {
            if (&f == fSelSectie) {
                ASSERT_TRUE(dm->tSectii->Locate("id", {sectie}));
                fSelSectie->dbgDblClick();  // the section chosen, its rows read
            } else if (&f == fPersonalDrepturiBanesti) {
                auto* d = static_cast<TfPersonalDrepturiBanesti*>(fPersonalDrepturiBanesti);
                for (const Drepturi& p : persoane) {
                    ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {p.idpers}));
                    Tasta(d->dbg, Qt::Key_Return);
                    ASSERT_TRUE(d->panel->isEnabled());
                    Scrie(d->DBEditTarifar, p.tarifar);
                    for (const Linie& l : p.sporuri) {
                        linii.push_back(l);
                        d->b1Click();
                    }
                    if (!p.cont.isEmpty()) {
                        conturi.push_back(p.cont);
                        d->bc1Click();
                    }
                    d->Action1->Execute();  // F12
                    ASSERT_FALSE(d->panel->isEnabled());
                }
                f.SetModalResult(mrOk);
            } else if (&f == fProcentSpor) {
                ASSERT_FALSE(linii.empty());
                ScrieLinie(linii.front());
                linii.pop_front();
            } else if (&f == fContBancar) {
                // The account, then its bank chosen and Enter.
                ASSERT_FALSE(conturi.empty());
                Scrie(fContBancar->DBEdit1, conturi.front());
                conturi.pop_front();
                auto* banca = fContBancar->PelornAutoCompletitionEdit1;
                banca->setText(QStringLiteral("BANCA PROBA"));
                banca->Change();
                Tasta(banca, Qt::Key_Return);
                ASSERT_EQ(f.ModalResult(), mrOk);
            } else {
                f.SetModalResult(mrCancel);
            }
        });
        ArataPeSectie(fSelSectie, fPersonalDrepturiBanesti);
        EXPECT_TRUE(linii.empty());
        EXPECT_TRUE(conturi.empty());
    }

    // "Transfer/Anulare sume": the final pay of the sections ticked onto
    // the month's card accounts, the bankless rows kept.
    void TreceLichidareaPeCard(int linie)
    {
        mesaje = std::make_unique<MessageScript>();
        mesaje->Answer(mrNo);
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fCeTransfera) {
                fCeTransfera->lichidare->setChecked(true);
                fCeTransfera->b1Click();
            } else if (&f == fCereSectii) {
                fCereSectii->jclb->SetBifat(linie, true);
                f.SetModalResult(mrOk);
            } else {
                f.SetModalResult(mrCancel);
            }
        });
        fCeTransfera->ShowModal();
        EXPECT_EQ(hook.Shown(), (QStringList{"fCeTransfera", "fCereSectii"}));
    }

    // A deduction line in the deductions window of a section.
    void Retine(int sectie, int idpers, const Linie& retinere)
    {
        ModalHookScope hook([&](TForm& f) {
            if (&f == fSelSectie) {
                ASSERT_TRUE(dm->tSectii->Locate("id", {sectie}));
                fSelSectie->dbgDblClick();  // the section chosen, its rows read
            } else if (&f == fPersoanaRetineri) {
                auto* r = static_cast<TfPersoanaRetineri*>(fPersoanaRetineri);
                ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {idpers}));
                Tasta(r->dbg, Qt::Key_Return);
                Tasta(r->DBLookupListBox1, Qt::Key_Insert);
                r->j1Click();
                f.SetModalResult(mrOk);
            } else if (&f == fProcentSpor) {
                ScrieLinie(retinere);
            } else {
                f.SetModalResult(mrCancel);
            }
        });
        ArataPeSectie(fSelSectie, fPersoanaRetineri);
    }

    // The payslips of the section on the checklist's line, with the
    // allowance and deduction lines.
    std::vector<Previzualizare> Fluturasi(int linie)
    {
        std::vector<Previzualizare> aratate;
        ModalHookScope hook([&](TForm& f) {
            if (&f == fCereSectii) {
                fCereSectii->jclb->SetBifat(linie, true);
                f.SetModalResult(mrOk);
            } else if (&f == fCereSalariat) {
                f.SetModalResult(mrOk);
            } else if (&f == fQuenorPreview) {
                TQuickRep* r = fQuenorPreview->RaportCurent;
                aratate.push_back({{r->Name, r->Pages()}});
                f.SetModalResult(mrCancel);
            } else {
                f.SetModalResult(mrCancel);
            }
        });
        payroll::RuleazaFluturasi();
        return aratate;
    }


    // The clerks of the walk, when each part is done by its own clerk
    // connected as his role; none when the administrator does it all.
    std::unique_ptr<tabel_drepturi::UtilizatoriFeluri> functionari;

    // The part that follows is done by this kind of clerk: the program
    // connected again as his role and the new company chosen again.
    void Ca(tabel_drepturi::Fel fel)
    {
        if (!functionari)
            return;
        ASSERT_NO_FATAL_FAILURE(ConecteazaProgramulCa(*pg, functionari->rol[fel], functionari->parola[fel]));
        Firma(QStringLiteral("salarii0002"));
        ASSERT_TRUE(AlegeFirma());
        const TPgResult r = dm->db->Execute(QStringLiteral("select current_user"));
        ASSERT_EQ(QString::fromUtf8(PQgetvalue(r.get(), 0, 0)), functionari->rol[fel]);
    }

    void Drumul();
};

TEST_F(DrumComplet, FirmaNouaAngajatiPontajSiStatulPeDouaSectii) { Drumul(); }

// The same month, each part by the clerk whose work it is, as his own role:
// the personnel clerk hires (a dependant too) and types the money rights,
// the payroll clerk the month's figures, the deduction, the timesheet, the
// sheet and the payslips. Every save is taken and the figures are the same.
TEST_F(DrumComplet, FiecareParteDeFunctionarulEi)
{
    functionari = std::make_unique<tabel_drepturi::UtilizatoriFeluri>(*pg);
    ASSERT_FALSE(HasFatalFailure());
    Drumul();
    dm->Logat = false;
}

void DrumComplet::Drumul()
{
    // ---- the company, from the chooser ----
    auto* monitor = new TfMonitor(nullptr);
    {
        ModalAsteptat alegere([&](TForm&) {
            monitor->j1Click();  // "Doriti sa adaugati o firma noua?": Yes
            ASSERT_TRUE(dm->tMonitor->Locate("nume", {"salarii0002"}));
            monitor->j2Click();
        });
        ASSERT_TRUE(SchimbaFirma([&] { return monitor->ShowModal(); }));
    }
    delete monitor;
    fMonitor = nullptr;
    ASSERT_EQ(dm->PrefixSchema, QStringLiteral("salarii0002."));
    ASSERT_EQ(dm->LunaCurenta, 1);
    ASSERT_EQ(dm->AnulCurent, 2012);

    // ---- its month: 21 working days and the rates of the month ----
    ASSERT_NO_FATAL_FAILURE(Ca(tabel_drepturi::Salarizare));
    {
        ModalAsteptat parametri([&](TForm&) {
            const struct {
                const char* coloana;
                const char* valoare;
            } campuri[] = {{"zilelucratoare", "21"},      {"salmediu", "2117"},
                           {"procentsomajangajat", "0.5"}, {"procentcasangajat", "10.5"},
                           {"procentcassangajat", "5.5"},  {"procentimpozit", "16"},
                           {"deducerepersonala", "250"}};
            for (const auto& c : campuri) {
                QWidget* w = fParametrii->Control(QString::fromLatin1(c.coloana));
                ASSERT_NE(w, nullptr) << c.coloana;
                Scrie(w, QString::fromLatin1(c.valoare));
            }
            fParametrii->JvXPButton1Click();
        });
        EXPECT_EQ(fParametrii->ShowModal(), mrOk);
    }
    EXPECT_EQ(Firma2("select zilelucratoare || ' ' || procentimpozit::numeric(5,2) from salarii0002.parametri "
                     "where luna = 1 and anul = 2012"),
              QStringLiteral("21 16.00"));

    // The catalogues of the company: two sections, two allowance kinds (a
    // permanent one by percent, a fixed one that is not permanent) and a
    // deduction kind.
    pg->exec("insert into salarii0002.sectii(denumire, tip) values ('PRODUCTIE', 1), ('BIROU', 1);"
             "insert into salarii0002.sporuri(denumire, permanent, modcalcul, labaza2009) values "
             " ('Spor vechime', true, 0, false), ('Spor fidelitate', false, 2, false);"
             "insert into salarii0002.retineri(denumire, einprocent, seaplicala, prioritate, dreptnet, dinavans) "
             " values ('Chirie', false, 3, 1, false, false)");
    Reciteste({dm->tSectii, dm->tSporuri, dm->tRetineri});
    const int productie = Firma2("select id from salarii0002.sectii where denumire = 'PRODUCTIE'").toInt();
    const int birou = Firma2("select id from salarii0002.sectii where denumire = 'BIROU'").toInt();

    // ---- three employees, hired on the card ----
    ASSERT_NO_FATAL_FAILURE(Ca(tabel_drepturi::Personal));
    Angajeaza(productie, "ALBU", "ANA", "8", "MIHAI");
    Angajeaza(productie, "BALAN", "ION", "4");
    Angajeaza(birou, "CODRU", "DAN", "8");
    const auto id = [&](const char* nume) {
        return Firma2(QStringLiteral("select id from salarii0002.personal where nume = '%1'").arg(QString::fromLatin1(nume)))
            .toInt();
    };
    const int albu = id("ALBU"), balan = id("BALAN"), codru = id("CODRU");
    ASSERT_GT(albu, 0);
    ASSERT_GT(balan, 0);
    ASSERT_GT(codru, 0);
    EXPECT_EQ(Firma2("select count(*) from salarii0002.salarizare where luna = 1 and anul = 2012"), QStringLiteral("3"));
    EXPECT_EQ(Firma2(QStringLiteral("select string_agg(nume || ' ' || prenume || ' ' || esteinintretinere, ',') "
                                    "from salarii0002.coasigurati where idpers = %1").arg(albu)),
              QStringLiteral("ALBU MIHAI true"));
    // Their money rights of the month, entered in the money-rights window:
    // the salaries of their contracts, CODRU's seniority allowance of 10 %
    // and his loyalty allowance of 200 lei; his rent of 100 lei in the
    // deductions window.
    pg->exec("insert into salarii0002.banci(denumire, tip_raportare) values ('BANCA PROBA', 1)");
    Reciteste({dm->tBanci});
    DrepturiBanesti(productie, {{albu, "2000", {}, "RO49AAAA1B31007593840000"}, {balan, "1000", {}}});
    EXPECT_EQ(Firma2(QStringLiteral("select string_agg(c.simbol || ' ' || b.denumire, ',') from "
                                    "salarii0002.conturilabanci c join salarii0002.banci b on b.id = c.idbanca "
                                    "where c.idpers = %1 and c.luna = 1 and c.anul = 2012")
                         .arg(albu)),
              QStringLiteral("RO49AAAA1B31007593840000 BANCA PROBA"));
    DrepturiBanesti(birou, {{codru, "1500", {{"Spor vechime", "10", "0"}, {"Spor fidelitate", "0", "200"}}}});
    ASSERT_NO_FATAL_FAILURE(Ca(tabel_drepturi::Salarizare));
    Retine(birou, codru, {"Chirie", "0", "100"});
    EXPECT_EQ(Firma2("select string_agg(idpers || '=' || tarifar, ',' order by idpers) from salarii0002.salarizare"),
              QStringLiteral("%1=2000,%2=1000,%3=1500").arg(albu).arg(balan).arg(codru));
    EXPECT_EQ(Firma2("select string_agg(s.denumire || ' ' || ps.procent::numeric(5,2) || ' ' || ps.suma, ',' "
                     "order by s.denumire) from salarii0002.persoanesporuri ps join salarii0002.sporuri s "
                     "on s.id = ps.idspor"),
              QStringLiteral("Spor fidelitate 0.00 200,Spor vechime 10.00 0"));
    EXPECT_EQ(Firma2("select string_agg(r.denumire || ' ' || pr.suma, ',') from salarii0002.persoaneretineri pr "
                     "join salarii0002.retineri r on r.id = pr.idretinere"),
              QStringLiteral("Chirie 100"));
    Reciteste({dm->tSalarizare});

    // ---- the timesheet, from the settlement menu ----
    Ponteaza(productie, {{albu, "168"}, {balan, "84"}});
    Ponteaza(birou, {{codru, "168"}});
    EXPECT_EQ(Firma2("select string_agg(orelucrate::text, ',' order by idpers) from salarii0002.salarizare"),
              QStringLiteral("168,84,168"));

    // ---- "Stat lichidare" for both sections, with the lines ----
    dm->DetaliiStat = true;
    mesaje = std::make_unique<MessageScript>();
    RuleazaStat(0, {0, 1});  // BIROU, PRODUCTIE
    ASSERT_EQ(previzualizari.size(), 3u) << aratate.join(u',').toStdString();
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'|').toStdString();

    // By the month's rules (R(x) = floor(x + 0.5)):
    // ALBU, 2000 for 168 of 21 x 8 hours: gross 2000; somaj R(10) = 10,
    //   cas R(210) = 210, cass R(110) = 110, net income 1670; one dependant:
    //   (250 + 100) x (3000 - 2000) / 2000 = 175 -> 180; base 1490, tax
    //   R(238.4) = 238, net 1432.
    // BALAN, part-time, 1000 for 84 of 21 x 4 hours: gross 1000; somaj 5,
    //   cas 105, cass 55, net income 835; gross up to 1000: the whole 250;
    //   base 585, tax R(93.6) = 94, net 741.
    // CODRU, 1500, 10 % seniority (150, permanent) and the loyalty
    //   allowance (200, not permanent): gross 1850; somaj R(9.25) = 9,
    //   cas R(194.25) = 194, cass R(101.75) = 102, net income 1545;
    //   250 x (3000 - 1850) / 2000 = 143.75 -> 150; base 1395, tax
    //   R(223.2) = 223, net 1322; the rent 100 leaves 1222 to pay.
    const Previzualizare& b = previzualizari.at(0);
    EXPECT_EQ(b.Texte("d_nume"), QStringList{"CODRU DAN"});
    EXPECT_EQ(b.Texte("d_sporuri1"), QStringList{"150"});
    EXPECT_EQ(b.Texte("d_salbrut"), QStringList{"1850"});
    EXPECT_EQ(b.Texte("d_cas"), QStringList{"194"});
    EXPECT_EQ(b.Texte("d_deducere"), QStringList{"150"});
    EXPECT_EQ(b.Texte("d_impozit"), QStringList{"223"});
    EXPECT_EQ(b.Texte("d_salnet"), QStringList{"1322"});
    EXPECT_EQ(b.Texte("d_retineri"), QStringList{"100"});
    EXPECT_EQ(b.Texte("d_restplata"), QStringList{"1222"});
    // The kinds in the catalogue's order by name; the non-permanent one has
    // no "Compensatii" column in a standard company (salary type 0).
    EXPECT_EQ(b.Texte("ql11"), QStringList{"Spor fidelitate  200"});
    EXPECT_EQ(b.Texte("ql12"), QStringList{"Spor vechime (10%)  150"});
    EXPECT_EQ(b.Texte("ql51"), QStringList{"Chirie  100"});
    EXPECT_FALSE(b.Are(QStringLiteral("Compensatii")));
    EXPECT_EQ(b.Texte("s_restplata"), QStringList{"1222"});

    const Previzualizare& p = previzualizari.at(1);
    EXPECT_EQ(p.Texte("d_nume"), (QStringList{"ALBU ANA", "BALAN ION"}));
    EXPECT_EQ(p.Texte("d_orepezi"), (QStringList{"8", "4"}));
    EXPECT_EQ(p.Texte("d_seflucrat"), (QStringList{"2000", "1000"}));
    EXPECT_EQ(p.Texte("d_deducere"), (QStringList{"180", "250"}));
    EXPECT_EQ(p.Texte("d_impozit"), (QStringList{"238", "94"}));
    EXPECT_EQ(p.Texte("d_salnet"), (QStringList{"1432", "741"}));
    // Neither has an allowance: no detail line names one.
    EXPECT_TRUE(p.Texte("ql11").isEmpty());
    EXPECT_TRUE(p.Texte("ql12").isEmpty());
    // The section: 2000 + 1000; 238 + 94; 1432 + 741; 168 + 84 hours.
    EXPECT_EQ(p.Texte("s_salbrut"), QStringList{"3000"});
    EXPECT_EQ(p.Texte("s_impozit"), QStringList{"332"});
    EXPECT_EQ(p.Texte("s_salnet"), QStringList{"2173"});
    EXPECT_EQ(p.Texte("s_restplata"), QStringList{"2173"});
    EXPECT_EQ(p.Texte("s_orelucrate"), QStringList{"252"});

    // The grand totals: 1850 + 3000; 223 + 332; 1322 + 2173; 1222 + 2173;
    // the permanent allowances 150, the others 200, the deduction 100.
    const Previzualizare& t = previzualizari.at(2);
    EXPECT_EQ(t.Texte("nume"), (QStringList{"BIROU", "PRODUCTIE"}));
    EXPECT_EQ(t.Texte("sum6_2"), QStringList{"4850"});
    EXPECT_EQ(t.Texte("sum4_2"), QStringList{"150"});
    EXPECT_EQ(t.Texte("sum4_3"), QStringList{"200"});
    EXPECT_EQ(t.Texte("sum8_4"), QStringList{"555"});
    EXPECT_EQ(t.Texte("sum8_5"), QStringList{"3495"});
    EXPECT_EQ(t.Texte("sum9_5"), QStringList{"100"});
    EXPECT_EQ(t.Texte("sum10_4"), QStringList{"3395"});
    EXPECT_EQ(t.Texte("ql11"), QStringList{"Spor fidelitate  200"});
    EXPECT_EQ(t.Texte("ql12"), QStringList{"Spor vechime  150"});
    EXPECT_EQ(t.Texte("ql51"), QStringList{"Chirie  100"});

    // ---- CODRU's payslip, with the lines ----
    // Whatever kind the allowance is, the payslip names it and the
    // deduction: the figures of the sheet.
    dm->DetaliiFluturas = true;
    const std::vector<Previzualizare> fluturasi = Fluturasi(0);  // BIROU
    ASSERT_EQ(fluturasi.size(), 1u);
    const Previzualizare& f = fluturasi.front();
    EXPECT_EQ(f.Texte("nume"), QStringList{"CODRU DAN"});
    EXPECT_EQ(f.Texte("v_salbrut"), QStringList{"1850"});
    EXPECT_EQ(f.Texte("v_restplata"), QStringList{"1222"});
    EXPECT_EQ(f.Texte("ql11"), QStringList{"Spor fidelitate  200"});
    EXPECT_EQ(f.Texte("ql12"), QStringList{"Spor vechime (10%)  150"});
    EXPECT_EQ(f.Texte("ql51"), QStringList{"Chirie  100"});

    // The same figures as calcul_stat's, row by row.
    EXPECT_EQ(Firma2("select string_agg(salnet::text || '/' || restplata::text, ',' order by nume) from "
                     "salarii0002.calcul_stat(0, 1, 2012, 0, 0)"),
              QStringLiteral("1432/1432,741/741,1322/1222"));

    // ---- ALBU's final pay onto his card ----
    // PRODUCTIE is the second section of the picker's list (BIROU first):
    // ALBU's 1432 left to pay goes onto his account of the month.
    TreceLichidareaPeCard(1);
    EXPECT_EQ(Firma2(QStringLiteral("select sumalichidare from salarii0002.conturilabanci where idpers = %1").arg(albu)),
              QStringLiteral("1432"));
    EXPECT_EQ(mesaje->Texts().size(), 2) << mesaje->Texts().join(u'|').toStdString();
    EXPECT_TRUE(mesaje->Texts().last().startsWith(QStringLiteral("Sumele au fost trecute pe card. Persoane cu cont la "
                                                                 "banca: 1.")))
        << mesaje->Texts().join(u'|').toStdString();
}
