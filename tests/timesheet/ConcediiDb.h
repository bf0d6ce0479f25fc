#pragma once
// The timesheet's company (PontajDb: October 2012, ALBU ANA id 1 and BALAN
// ION id 2 in section 1) with the windows of medical leave, the leave
// bases and the holidays calendar created as the start-up creates them.
// The calendar starts empty: a test writes the months it relies on.
#include "PontajDb.h"

#include "platform/ui/DbControls.h"
#include "shell/ZileLucratoare.h"
#include "timesheet/CampData.h"
#include "timesheet/FerestreConcedii.h"
#include "timesheet/uBazaCm.h"
#include "timesheet/uBazaCo.h"
#include "timesheet/uCertificatInitial.h"
#include "timesheet/uConcediiMedicale.h"
#include "timesheet/uSarbatori.h"
#include "timesheet/uSelCoduriBoli.h"
#include "timesheet/uSelectezaluna.h"

#include <QComboBox>

using namespace timesheet;

class ConcediiDb : public PontajDb {
protected:
    void SetUp() override
    {
        PontajDb::SetUp();
        CreeazaFerestreleConcedii();
        pg->exec("delete from public.sarbatori");
    }

    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fSarbatori, fConcediiMedicale, fBazaCo, fBazaCm})
            delete f;
        delete fSelectezaluna;
        delete fCertificatInitial;
        delete fSelCoduriBoli;
        PontajDb::TearDown();
    }

    static TfConcediiMedicale* certificat() { return ConcediiMedicale(); }

    // The calendar of a month as the holidays screen leaves it once closed:
    // its weekend days unmarked, the days listed marked as holidays.
    void Calendar(int luna, int anul, std::initializer_list<int> sarbatori = {})
    {
        pg->exec(QStringLiteral("insert into public.sarbatori(data, sarbatoare) select d::date, false "
                                "from generate_series(make_date(%2, %1, 1), make_date(%2, %1, 1) + interval '1 month' "
                                "- interval '1 day', interval '1 day') d where extract(isodow from d) >= 6 "
                                "on conflict (data) do nothing")
                     .arg(luna)
                     .arg(anul));
        for (int zi : sarbatori)
            pg->exec(QStringLiteral("insert into public.sarbatori(data, sarbatoare) values (make_date(%1, %2, %3), true) "
                                    "on conflict (data) do update set sarbatoare = true")
                         .arg(anul)
                         .arg(luna)
                         .arg(zi));
    }

    // A certificate typed into the screen as the clerk types it: the
    // series and number, the code, the period (leaving "Pana La" counts
    // it), then the days of each payer.
    static void Scrie(TDBEdit* camp, const QString& text)
    {
        camp->setText(text);
        camp->UpdateRecord();
    }
    static void AlegeCod(const QString& cod)
    {
        QComboBox* c = certificat()->CodBoala;
        c->setCurrentIndex(c->findText(cod));
        emit c->activated(c->currentIndex());
    }
    static void Perioada(const QDate& dela, const QDate& panala)
    {
        certificat()->DeLa->SetData(dela);
        certificat()->PanaLa->SetData(panala);
        certificat()->PanaLaExit();
    }
    static void Zile(int unitate, int bfunass, int fambp = 0, int accUnitate = 0)
    {
        TfConcediiMedicale* c = certificat();
        Scrie(c->ZileUnitate, QString::number(unitate));
        Scrie(c->ZileBfunass, QString::number(bfunass));
        Scrie(c->ZileFambp, QString::number(fambp));
        Scrie(c->ZileAccUnitate, QString::number(accUnitate));
    }

    // The timesheet on ALBU's row with "&Adauga certificat", the screen
    // filled by `completeaza` (which ends it with a button) and the
    // windows it opens answered by `imbricate`.
    void AdaugaCertificat(const std::function<void()>& completeaza,
                          const std::function<void(TForm&)>& imbricate = {},
                          std::source_location unde = std::source_location::current())
    {
        int completari = 0;
        PeSectie(
            1,
            [&] {
                Editeaza(1);
                pontaj()->AdaugaCertificatClick();
                pontaj()->AnuleazaClick();
            },
            [&](TForm& f) {
                if (&f == fConcediiMedicale) {
                    ++completari;
                    completeaza();
                } else if (imbricate) {
                    imbricate(f);
                } else {
                    f.SetModalResult(mrCancel);
                }
            },
            unde);
        if (completari == 0)
            ADD_FAILURE_AT(unde.file_name(), int(unde.line())) << "the certificate screen never showed";
    }

    // The base row of a person as the server holds it, and its version:
    // a row rewritten, even with the same values, has another.
    QString BazaStocata(int idpers)
    {
        return Valoare(QStringLiteral("select xmin || ' ' || row_to_json(b)::text from salarii0001.bazacalcul b "
                                      "where idpers = %1")
                           .arg(idpers));
    }
};
