/*
 * Prints the month's payroll summaries and allowance breakdown, and gives the other runs their
 * section choice and id arrays. A run asks for the kind, lends the query a text when its own does
 * not fit, binds the parameters, opens the rows and previews a report over them. The payroll
 * summary can hand its preview to a layout registered in CentralizatorVariante. The month, the
 * year and the customer switches come from dm, and the question window is shared, so each run sets
 * it up again.
 */
#include "payroll/Interogari.h"
#include "payroll/RulareCentralizator.h"

#include "components/uAsteptati.h"
#include "components/uQuenorPreview.h"
#include "payroll/uIntrebare.h"
#include "payroll/uqrCentralizatorLichidare.h"
#include "payroll/uqrDetaliiSporuri.h"
#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QStringList>

namespace payroll {

// Both functions start empty, and calling an empty std::function throws, so the runs test them
// first.
VarianteCentralizator CentralizatorVariante;

// Keeps a cancelled window (nullopt) apart from OK with nothing ticked (an empty list). The
// summaries merge the two with value_or, while the payslip run relies on the difference.
std::optional<QList<int>> SectiiAlese()
{
    if (fCereSectii->ShowModal() != mrOk)
        return std::nullopt;
    return fCereSectii->SectiiSelectate();
}

// An empty list gives "{}", which matches no row under "= any", so callers leave the condition out
// when nothing is chosen.
QString TablouIduri(const QList<int>& iduri)
{
    QStringList t;
    for (int id : iduri)
        t << QString::number(id);
    return u'{' + t.join(u',') + u'}';
}

namespace {

// The month caption of the summaries: "Octombrie - 2012".
QString LunaCentralizator() { return dm->NumeLuna[dm->LunaCurenta] + QStringLiteral(" - ") + QString::number(dm->AnulCurent); }

// A summary function's rows of the current month, the month and year bound
// as parameters, with `filtru` after it.
void TextFunctieLunii(std::optional<TextImprumutat>& text, TZQuery* q, const QString& functie,
                      const QString& argumente, const QString& filtru)
{
    // With calcul_centralizator and ":functie,0" the call ends in "(:luna,:anul,:functie,0) "; the
    // trailing space lets the filter start directly with "where".
    text.emplace(q, QStringLiteral("select * from %1%2(:luna,:anul,%3) ").arg(dm->PrefixSchema, functie, argumente) +
                        filtru);
    // The parameters come from the text, so they are bound after it is set.
    LeagaLunaCurenta(q);
}

// The columns summed by work point.
const char* const kColoanePuncteLucru[] = {
    "orelucrate", "orenemotivate", "oreinvoire", "orenoapte", "orestopproductie", "ziledelegatie", "orenormale",
    "orepezi", "zileco", "zilecmu", "zilecmbfunass", "zilecmfambp", "zileconeefectuat", "zilecmriscu", "zilecfs",
    "tarifar", "seflucrat", "salbazalucrat", "sumaoresuplim", "sumanoapte", "primabruta", "salariul13",
    "sumastopproducetie", "sumaco", "suma_cmu", "suma_cma", "suma_cmr", "surplus_co", "drepturibrute", "sporuri1",
    "sporuri2", "sumaacord", "diferente", "numartichete", "participarelaprofit", "primaneimpozabila", "ajutordeces",
    "ajutorunitate", "diferentediurna", "salbrut", "somaj", "cas", "cass", "min_acord", "min_regie", "min_pauza",
    "suma_min_acord", "suma_min_regie", "suma_min_pauza", "pensieocupationala", "venitnet", "deducere",
    "venitdebaza", "impozit", "salnet", "primaneta", "salariul13net", "avans", "avansco", "cardlichidare",
    "cardavans", "cardavansco", "cardprime", "cardstimulente", "cardsalariul13", "zilecmneplatit", "zilecmfarasomaj",
    "oresup1", "oresup2", "retineri", "drnete", "restplata", "salbaza", "bazaco", "norma_somaj", "baza_somaj",
    "zilenel", "cassperantd", "cassperantv", "plusbazacas", "suma_cmru", "oresd", "sumaoresd", "stimulente",
    "stimulente_somaj", "stimulente_cas", "stimulente_sanatate", "stimulente_impozit", "stimulente_nete",
    "penalizari_procent", "penalizari_suma", "restplata_cu_card", "indcs", "debit_impozit", "prima_somaj",
    "prima_cas", "prima_sanatate", "prima_impozit", "primavacanta", "primavacantaacordata", "zile_cml", "suma_cml",
    "oreplora", "sumaplora", "orecumul", "sumacumul", "oregarda1", "oregarda2", "sumagarda1", "sumagarda2",
    "sumacercetare", "oremasterat", "sumamasterat", "orepsiho", "sumapsiho", "venituriproprii",
    "indprofconsultanti", "valoarecuponpensie", "prima8", "prima10", "sumacursuri", "sumacercetareacordata",
    "sumacursuriacordata"};

// Expects qCentralizator to be open already; both callers open it and leave only the caption, the
// date and the preview to this step.
void ArataCentralizator(const QString& luna)
{
    qrCentralizatorLichidare->QRLabel2->Caption = luna;
    qrCentralizatorLichidare->Datal->Enabled = dm->DataPeListe;
    Previzualizeaza(qrCentralizatorLichidare);
}

}  // namespace

bool LunaMai2011Impartita()
{
    TZTable* p = dm->tParametrii;
    // The other schema's name counts from 11 characters after trimming: 10 is still taken as no
    // split.
    return p->FieldByName(QStringLiteral("schemacealalta")).AsString().trimmed().size() > 10 && dm->LunaCurenta == 5 &&
           dm->AnulCurent == 2011 && p->FieldByName(QStringLiteral("tipsalarizare")).AsInteger() == 1;
}

// The joins are inner, so a section without a work point adds to no row. Grouping by p.id as well
// as by name keeps two work points of the same name on separate rows.
QString TextCentralizatorPuncteLucru()
{
    // The calculation's columns are named with their source: the work points
    // and the sections have columns of the same names (impozit).
    QStringList sume;
    // The alias repeats the column name, so "avans" becomes "sum(cast(centr.avans as numeric))  as
    // avans" and a report finds the sum under the usual field name.
    for (const char* c : kColoanePuncteLucru)
        sume << QStringLiteral("sum(cast(centr.%1 as numeric))  as %1").arg(QString::fromLatin1(c));
    // The staff type argument is a literal false, which leaves the month and the year as the
    // parameters to bind.
    return QStringLiteral("select ") + sume.join(QStringLiteral(",")) + QStringLiteral(",p.denumire as nume from ") +
           dm->PrefixSchema +
           QStringLiteral("calcul_centralizator(:luna,:anul, false,0) as centr,") +
           dm->PrefixSchema + QStringLiteral("punctelucru as p,") + dm->PrefixSchema +
           QStringLiteral("sectii as s where s.id=centr.idsectie and s.id_punctlucru=p.id "
                          "group by p.id,p.denumire order by p.denumire");
}

// The work point kind has its own text and returns early; the other kinds share one path, where a
// section choice replaces the text and the rest stays the same.
void RuleazaCentralizatorState()
{
    fIntrebare->PentruSporuri = false;
    // The insured-leave kind prints nothing here: it is not offered.
    fIntrebare->CuConcediiAsigurari = false;
    if (fIntrebare->ShowModal() != mrOk)
        return;
    const int fel = fIntrebare->Fel();
    TZQuery* q = extra_dm->qCentralizator;
    const QString luna = LunaCentralizator();

    if (fel == TfIntrebare::PePuncteLucru) {
        AsteptatiPeDurata asteptati;
        TextImprumutat text(q, TextCentralizatorPuncteLucru());
        LeagaLunaCurenta(q);
        q->Open();
        // With the switch on but no layout registered, the plain summary is shown.
        if (dm->Trelmax && CentralizatorVariante.Trelmax)
            CentralizatorVariante.Trelmax(luna);
        else
            ArataCentralizator(luna);
        return;
    }

    // Stays empty for the general and staff type kinds, for a cancelled picker and for no tick;
    // the query then runs on its own text for all sections.
    QList<int> sectii;
    if (fel == TfIntrebare::Selectiv)
        sectii = SectiiAlese().value_or(QList<int>());
    AsteptatiPeDurata asteptati;
    std::optional<TextImprumutat> text;
    if (!sectii.isEmpty()) {
        // Keeps :functie as a parameter, so the binding below serves the borrowed text and the
        // query's own alike.
        TextFunctieLunii(text, q, QStringLiteral("calcul_centralizator"), QStringLiteral(":functie,0"),
                         QStringLiteral("where idsectie = any(cast(:sectii as integer[]))"));
        q->ParamByName(QStringLiteral("sectii")).SetAsString(TablouIduri(sectii));
    }
    q->ParamByName(QStringLiteral("functie")).SetAsBoolean(fel == TfIntrebare::PeTipuriPersonal);
    q->Open();
    // Lets waiting window messages, such as repaints, through after the blocking open.
    Application->ProcessMessages();
    // The Trelmax layout goes first, the split of May 2011 is considered only with that switch
    // off, and whatever is left gets the plain summary.
    if (dm->Trelmax && CentralizatorVariante.Trelmax)
        CentralizatorVariante.Trelmax(luna);
    else if (!dm->Trelmax && LunaMai2011Impartita() && CentralizatorVariante.Mai2011)
        CentralizatorVariante.Mai2011(luna);
    else
        ArataCentralizator(luna);
    // The layouts read the open rows, so the query is closed after the preview.
    q->Close();
}

void RuleazaCentralizatorSporuri()
{
    // Turns the shared window to allowances; the other runs set the switch back to false before
    // they ask.
    fIntrebare->PentruSporuri = true;
    if (fIntrebare->ShowModal() != mrOk)
        return;
    const int fel = fIntrebare->Fel();
    TZQuery* q = extra_dm->qDesfasuratorSporuri;
    std::optional<TextImprumutat> text;
    if (fel == TfIntrebare::Selectiv) {
        const QList<int> sectii = SectiiAlese().value_or(QList<int>());
        // Unlike the payroll summary, the selective kind borrows a text even with nothing ticked.
        // That text has a literal false in place of :functie, which is why the parameter is bound
        // in the other branch alone.
        TextFunctieLunii(text, q, QStringLiteral("calcul_desfasurator_sporuri"), QStringLiteral("false"),
                         sectii.isEmpty() ? QString()
                                          : QStringLiteral("where idsectie = any(cast(:sectii as integer[]))"));
        if (!sectii.isEmpty())
            q->ParamByName(QStringLiteral("sectii")).SetAsString(TablouIduri(sectii));
    } else {
        q->ParamByName(QStringLiteral("functie")).SetAsBoolean(fel == TfIntrebare::PeTipuriPersonal);
    }
    {
        // The wait covers both the opening and the preparation, and ends before the preview. The
        // month caption has to be set before Prepare, which lays out the pages.
        AsteptatiPeDurata asteptati;
        q->Open();
        qrDetaliiSporuri->QRLabel3->Caption = LunaCentralizator();
        qrDetaliiSporuri->Prepare();
    }
    Previzualizeaza(qrDetaliiSporuri);
    q->Close();
}

}  // namespace payroll
