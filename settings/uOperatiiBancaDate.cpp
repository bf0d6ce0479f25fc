#include "settings/uOperatiiBancaDate.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorButton.h"
#include "platform/ui/Dialogs.h"
#include "settings/Majorare2010.h"
#include "settings/uActualizareOperatii.h"
#include "settings/uActualizarePuncteLucru.h"
#include "settings/uActualizareRetineri.h"
#include "settings/uActualizareSporuri.h"
#include "settings/uGrila.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/uEditorCatalog.h"
#include "shell/uSelSectie.h"
#include "shell/uSelSporuri.h"
#include "shell/udm.h"

namespace {

// The tiles in their rows and columns (three rows of four).
const std::vector<DalaFereastra> kDaleHub = {
    {"1", "State", 0, 0},
    {"2", "Salariati", 0, 1},
    {"3", "Sporuri", 0, 2},
    {"4", "Definire retineri / Drepturi nete", 1, 0},
    {"A", "Schema organizatorica", 2, 2},
    {"6", "Operatii acord", 1, 2},
    {"7", "Baze calcul sporuri", 2, 0},
    {"5", "Personal drepturi banesti", 1, 1},
    {"8", "Baza concedii medicale", 2, 3},
    {"9", "Baza concedii odihna", 2, 1},
    {"B", "Majorare L.285/2010", 1, 3},
    {"C", "Puncte de lucru", 0, 3},
};

// The tiles of the personnel records' catalogues.
bool refuzatDeDrepturi(int dala)
{
    switch (dala) {
    case 1: case 2: case 3: case 4: case 7: case 8:
        return !Permis(Operatie::CataloagePersonal);
    default:
        return false;
    }
}

// The employee card lists the functions with their studies and grade for
// schools and health units, plain names otherwise; always plain names
// after it closes.
void arataFisaSalariatului()
{
    if (!fPersonal)
        return;
    auto* functia = dynamic_cast<TPelornAutoCompletitionEdit*>(
        fPersonal->FindComponent(QStringLiteral("PelornAutoCompletitionEdit1")));
    const auto alege = [functia](TDataSource* sursa, const QString& coloana) {
        if (!functia)
            return;
        functia->SetListSource(sursa);
        functia->SetListField(coloana);
    };
    struct Refacere {
        std::function<void(TDataSource*, const QString&)> alege;
        ~Refacere() { ListaFunctiiFisei(0, alege); }
    } refacere{alege};
    ListaFunctiiFisei(TipSalarizare(), alege);
    ArataPeSectie(fSelSectie, fPersonal);
}

}  // namespace

TfOperatiiBancaDate::TfOperatiiBancaDate(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fOperatiiBancaDate"), QStringLiteral("Liste Aplicatie"), kDaleHub, 4, 3)
    , instanta_(fOperatiiBancaDate, this)
{
}

void TfOperatiiBancaDate::mousePressEvent(QMouseEvent*) { Action1Execute(); }

void TfOperatiiBancaDate::FormActivate()
{
    TFereastraDale::FormActivate();
    const bool grila = TipSalarizare() == 3;
    QuenorButton[6]->SetCaption(grila ? QStringLiteral("Grila salarizare") : QStringLiteral("Operatii acord"));
    QuenorButton[5]->SetCaption(grila ? QStringLiteral("-") : QStringLiteral("Schema organizatorica"));
    QuenorButton[5]->setEnabled(!grila);
}

void TfOperatiiBancaDate::QuenorButtonClick(int i)
{
    if (refuzatDeDrepturi(i)) {
        ShowMessage(QString::fromLatin1(kFaraDrepturi));
        return;
    }
    switch (i) {
    case 1: ArataFereastra(fActualizareSectii); break;
    case 2: arataFisaSalariatului(); break;
    case 3:
        ArataFereastra(fActualizareSporuri);
        dm->tSporuri->Close();
        dm->tSporuri->Open();
        break;
    case 4: ArataFereastra(fActualizareRetineriForm); break;
    case 5: ArataFereastra(fOrganizare); break;
    case 6:
        if (TipSalarizare() == 3)
            ArataFereastra(fGrila);
        else
            ArataFereastra(fActualizareOperatii);
        break;
    case 7:
        if (fSelSporuri && fSelSporuri->ShowModal() == mrOk)
            ArataFereastra(fBazeCalcul);
        break;
    case 8: ArataPeSectie(fSelSectie, fPersonalDrepturiBanesti); break;
    case 9: ArataPeSectie(fSelSectie, fBazaCm); break;
    case 10: ArataPeSectie(fSelSectie, fBazaCo); break;
    case 11: MajorareL285(); break;
    case 12: ArataFereastra(fActualizarePuncteLucru); break;
    default: break;
    }
}
