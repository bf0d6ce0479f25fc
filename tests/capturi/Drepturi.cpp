// The money rights of a section in modify on an employee with allowance
// lines, a card account and note shares, on each of the three pages of the
// payroll kinds (standard, schools, universities).
#include "Captura.h"
#include "tests/personnel/DrepturiDb.h"

#include "components/uQuenorGrid.h"

// Employee 1 is prepared once through SQL; then, for each of three tipsalarizare values, the data
// is read again, the form is opened on his row with Enter and a picture is saved. DrepturiDb
// supplies the database and the opening, and the lambda given to Arata does its work while the
// form is shown, ending by hiding it.
class CapturaDrepturi : public DrepturiDb {};

TEST_F(CapturaDrepturi, TheMoneyRights)
{
    // The salarizare update filters by idpers alone, so it reaches each month the employee has,
    // while the allowance and account rows belong to October 2012. The two note shares, 70 and 30,
    // add up to 100.
    pg->exec("update salarii0001.salarizare set tarifar = 2350, pensiiocupationale = 0, baza2009 = 2100,"
             " participarelaprofit = 0, prima8 = 0 where idpers = 1;"
             "update salarii0001.personal set vechime_aa = 12, vechime_ll = 4, tarifarlamedie = false,"
             " inacord = false where id = 1;"
             "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, datamodificarii) values"
             " (1, 1, 10, 2012, 15, 0, '2012-03-01'), (1, 2, 10, 2012, 25, 0, '2012-10-01');"
             "insert into salarii0001.conturilabanci(idpers, idbanca, luna, anul, simbol, nr_cont) values"
             " (1, 1, 10, 2012, 'RO49RNCB0082004512340001', '4140');"
             "insert into salarii0001.persoane_note(idpers, idnota, procent) values (1, 1, 70), (1, 2, 30)");
    // The kinds are not consecutive, so each value carries its own picture name: 3 gives
    // "drepturi-universitati".
    const struct {
        int tip;
        const char* nume;
    } feluri[] = {{0, "drepturi"}, {1, "drepturi-scoli"}, {3, "drepturi-universitati"}};
    for (const auto& fel : feluri) {
        // Without a where clause, each row of parametri takes the kind, whichever month is read by
        // Citeste() below.
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1").arg(fel.tip));
        Citeste();
        auto* f = drepturi();
        Arata(fPersonalDrepturiBanesti, [&] {
            capturi::PeEcran(*f);
            dm->qSalarizare->Locate("idpers", {1});
            int tasta = Qt::Key_Return;
            f->QuenorGrid1KeyDown(tasta, 0);
            capturi::Salveaza(f, QString::fromLatin1(fel.nume));
            // Runs after the picture, which has to show the row still in edit.
            f->j2Click();
            f->hide();
        });
    }
}
