/*
 * Shows a menu of twelve tiles that open the application's lists and a few operations. The base
 * class receives the tiles as a table, each with its own action, and some change with the salary
 * type through cuGrila. Several actions do more than open a window: they ask for a choice first,
 * prepare a list or reload a table afterwards.
 */
#include "settings/uOperatiiBancaDate.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorButton.h"
#include "platform/core/Application.h"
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

// The employee card lists the functions with their studies and grade for
// schools and health units, plain names otherwise; always plain names
// after it closes.
void arataFisaSalariatului()
{
    if (!fPersonal)
        return;
    // Found by object name, so renaming that control on the employee card breaks the link without
    // a compile error. When it is missing or of another type the pointer is null and alege does
    // nothing, but the card still opens.
    auto* functia = dynamic_cast<TPelornAutoCompletitionEdit*>(
        fPersonal->FindComponent(QStringLiteral("PelornAutoCompletitionEdit1")));
    const auto alege = [functia](TDataSource* sursa, const QString& coloana) {
        if (!functia)
            return;
        functia->SetListSource(sursa);
        functia->SetListField(coloana);
    };
    // Puts the plain list back from its destructor, so this happens on a normal return and also
    // when an exception leaves the function. It is created before the list is changed and keeps
    // its own copy of alege. Type 0 selects the plain names.
    struct Refacere {
        std::function<void(TDataSource*, const QString&)> alege;
        ~Refacere() { ListaFunctiiFisei(0, alege); }
    } refacere{alege};
    ListaFunctiiFisei(TipSalarizare(), alege);
    ArataPeSectie(fSelSectie, fPersonal);
}

// Universities (salary type 3) pay by the salary grid: it stands instead of
// the piece-work operations, and they have no organisation chart.
bool cuGrila() { return TipSalarizare() == 3; }

}  // namespace

// A tile gives its key, caption, row, column, right and action, then optional variants made of a
// condition, a caption and an action. Rows and columns count from 0, so "8" at 2, 3 is the last
// tile of the third row. With salary type 3, "6" becomes "Grila salarizare" and opens fGrila.
TfOperatiiBancaDate::TfOperatiiBancaDate(TComponent* owner)
    // Three rows of four; the personnel records' catalogues ask their right.
    : TFereastraDale(
          owner, QStringLiteral("fOperatiiBancaDate"), QStringLiteral("Liste Aplicatie"),
          {
              {"1", "State", 0, 0, Operatie::CataloagePersonal, [] { ArataFereastra(fActualizareSectii); }},
              {"2", "Salariati", 0, 1, Operatie::CataloagePersonal, [] { arataFisaSalariatului(); }},
              {"3", "Sporuri", 0, 2, Operatie::CataloagePersonal,
               [] {
                   ArataFereastra(fActualizareSporuri);
                   // Reopened once ArataFereastra returns, so that dm->tSporuri reads its rows
                   // again after the editing.
                   dm->tSporuri->Close();
                   dm->tSporuri->Open();
               }},
              {"4", "Definire retineri / Drepturi nete", 1, 0, Operatie::CataloagePersonal,
               [] { ArataFereastra(fActualizareRetineriForm); }},
              {"A", "Schema organizatorica", 2, 2, Operatie::Cataloage, [] { ArataFereastra(fOrganizare); }, {{cuGrila, "-"}}},
              {"6", "Operatii acord", 1, 2, {}, [] { ArataFereastra(fActualizareOperatii); },
               {{cuGrila, "Grila salarizare", [] { ArataFereastra(fGrila); }}}},
              {"7", "Baze calcul sporuri", 2, 0, Operatie::CataloagePersonal,
               [] {
                   // The calculation bases open only after a choice confirmed with mrOk;
                   // cancelling leaves the menu as it was. The null test must stay first, since
                   // ShowModal is called on the same pointer.
                   if (fSelSporuri && fSelSporuri->ShowModal() == mrOk)
                       ArataFereastra(fBazeCalcul);
               }},
              // A person's money rights, as the employee hub's "Drepturi banesti".
              {"5", "Personal drepturi banesti", 1, 1, Operatie::DatePersonal,
               [] { ArataPeSectie(fSelSectie, fPersonalDrepturiBanesti); }},
              {"8", "Baza concedii medicale", 2, 3, Operatie::Pontaj, [] { ArataPeSectie(fSelSectie, fBazaCm); }},
              {"9", "Baza concedii odihna", 2, 1, Operatie::Pontaj, [] { ArataPeSectie(fSelSectie, fBazaCo); }},
              {"B", "Majorare L.285/2010", 1, 3, Operatie::CalculSalarii, [] { MajorareL285(); }},
              {"C", "Puncte de lucru", 0, 3, {}, [] { ArataFereastra(fActualizarePuncteLucru); }},
          },
          4, 3)
    , instanta_(fOperatiiBancaDate, this)
{
}

void TfOperatiiBancaDate::mousePressEvent(QMouseEvent*)
{
    // The event is not examined, so any button at any position that reaches the window itself runs
    // the action. It goes through Guard because an exception must not escape a Qt event handler.
    TApplication::Guard([this] { Action1Execute(); });
}

