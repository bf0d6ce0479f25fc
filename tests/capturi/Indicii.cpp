// The empty states and the endings a new clerk meets: the company chooser
// with a company not yet named, the two section pickers with no section,
// the payslips' picker with its detail switch, the company data with its
// legal form unset, and a dependant with his dates.
#include "Captura.h"
#include "tests/settings/SetariDb.h"

#include "personnel/uCoasigurati.h"
#include "settings/FerestreParametri.h"
#include "settings/uInstalareAplicatie.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/uMonitor.h"
#include "shell/uSelSectie.h"

#include <QCheckBox>

class CapturaIndicii : public SetariDb {};

TEST_F(CapturaIndicii, TheEmptyStatesAndTheSwitches)
{
    pg->exec("update scheme_salarii set numefirma = 'BRUTARIA MODEL SRL', prefix = null, sufix = null "
             "where nume = 'salarii0001';"
             "insert into scheme_salarii(id, nume, luna, anul) values (2, 'salarii0002', 1, 2012)");
    dm->tMonitor->Refresh();
    auto* monitor = new TfMonitor(nullptr);
    capturi::Captureaza(monitor, QStringLiteral("monitor-fara-nume"),
                        [] { dm->tMonitor->Locate("nume", {"salarii0002"}); });
    delete monitor;
    fMonitor = nullptr;

    capturi::Captureaza(fSelSectie, QStringLiteral("selectie-sectie-goala"));
    auto* sectii = new TfCereSectii(nullptr);
    capturi::Captureaza(sectii, QStringLiteral("cere-sectii-gol"));
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'BRUTARIE', 1), (2, 'MAGAZIN', 1)");
    dm->tSectii->Refresh();
    sectii->OferaOptiune(QStringLiteral("Detaliez sporurile si retinerile pe fluturas"), false);
    capturi::Captureaza(sectii, QStringLiteral("cere-sectii-fluturasi"));
    delete sectii;

    CreeazaFerestreleParametri();
    capturi::Captureaza(fInstalareAplicatie, QStringLiteral("date-societate-forma-nealeasa"), {},
                        [] { fInstalareAplicatie->j4Click(); });
    delete fInstalareAplicatie;

    auto* coasigurat = new TfCoasigurati(nullptr);
    dm->tCoasigurati->Open();
    dm->tCoasigurati->Append();
    capturi::Captureaza(coasigurat, QStringLiteral("persoana-in-intretinere"));
    dm->tCoasigurati->Cancel();
    delete coasigurat;
}
