/*
 * Runs the slip of one deduction for the current month. Two windows come first, the kind of slip
 * and the deduction, and cancelling either ends the run before the query or the report is touched.
 * The kind then decides whether qBorderouRetinere keeps its own text or borrows another, and which
 * parameters and report elements go with it. The rows are opened and the pages prepared before the
 * preview, and the query is closed after it.
 */
#include "payroll/RulareBorderou.h"

#include "components/uAsteptati.h"
#include "components/uQuenorPreview.h"
#include "payroll/Interogari.h"
#include "payroll/RulareCentralizator.h"
#include "payroll/uIntrebare.h"
#include "payroll/uSelPunctLucru.h"
#include "payroll/uSelRetineri.h"
#include "payroll/uqrBorderouRetineri.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

namespace payroll {

void RuleazaBorderouRetineri()
{
    // The window is shared with the summary runs, which set these switches their own way, so both
    // are set before it is shown.
    fIntrebare->PentruSporuri = false;
    fIntrebare->CuConcediiAsigurari = true;
    if (fIntrebare->ShowModal() != mrOk)
        return;
    const int fel = fIntrebare->Fel();
    if (fSelRetineri->ShowModal() != mrOk)
        return;
    // The choice is the row the window leaves current in tRetineri; its id and name are copied at
    // once and used further down.
    TZTable* retinere = dm->tRetineri;
    const int idretinere = retinere->FieldByName(QStringLiteral("id")).AsInteger();
    const QString denumire = retinere->FieldByName(QStringLiteral("denumire")).AsString();

    TZQuery* q = extra_dm->qBorderouRetinere;
    const QString functie = QStringLiteral("%1calcul_borderou_retinere(:luna,:anul, :idretinere, ").arg(dm->PrefixSchema);
    // Empty for the general, staff type and insured leave kinds, which run on the query's own
    // text. Declared at this level so that a borrowed text lasts until the query is closed.
    std::optional<TextImprumutat> text;
    if (fel == TfIntrebare::Selectiv) {
        const QList<int> sectii = SectiiAlese().value_or(QList<int>());
        // Cancelling the picker and ticking nothing both give an empty list, and the text then has
        // no section condition. Ticking 1 and 4 binds "{1,4}".
        text.emplace(q, QStringLiteral("select * from ") + functie + QStringLiteral("false,:proportie)") +
                            (sectii.isEmpty() ? QString()
                                              : QStringLiteral(" where idsectie = any(cast(:sectii as integer[]))")));
        if (!sectii.isEmpty())
            q->ParamByName(QStringLiteral("sectii")).SetAsString(TablouIduri(sectii));
    } else if (fel == TfIntrebare::PePuncteLucru) {
        if (fSelPunctLucru->ShowModal() != mrOk)
            return;
        // The section's own columns are left out: its name is the report's
        // to look up, and no column of the slip is read twice.
        text.emplace(q, QStringLiteral("select cb.* from ") + dm->PrefixSchema + QStringLiteral("sectii as se, ") +
                            functie +
                            QStringLiteral("false,false) as cb where se.id = cb.idsectie and se.id_punctlucru = "
                                           ":id_punctlucru;"));
        // The parameter belongs to the text just lent, so it can be bound only after emplace.
        q->ParamByName(QStringLiteral("id_punctlucru")).SetValue(dm->tPuncteLucru->FieldByName(QStringLiteral("id")).Value());
    } else {
        q->ParamByName(QStringLiteral("functie")).SetAsBoolean(fel == TfIntrebare::PeTipuriPersonal);
    }
    if (text)
        LeagaLunaCurenta(q);
    // The work point text passes a literal false here and has no such parameter.
    if (fel != TfIntrebare::PePuncteLucru)
        q->ParamByName(QStringLiteral("proportie")).SetAsBoolean(fel == TfIntrebare::ConcediiAsigurari);

    TqrBorderouRetineri* r = qrBorderouRetineri;
    const bool punct = fel == TfIntrebare::PePuncteLucru;
    // The report object is reused, so both states are written on each run; for the remaining kinds
    // the label is off and its caption does not matter.
    r->lm->Enabled = punct || fel == TfIntrebare::ConcediiAsigurari;
    r->lm->Caption = punct ? dm->tPuncteLucru->FieldByName(QStringLiteral("denumire")).AsString()
                           : QStringLiteral("medicale asigurari");
    for (TQRPrintable* p : std::initializer_list<TQRPrintable*>{r->QRLabel8, r->QRExpr5, r->QRExpr8, r->QRExpr3})
        p->Enabled = !punct;
    {
        AsteptatiPeDurata asteptati;
        q->ParamByName(QStringLiteral("idretinere")).SetAsInteger(idretinere);
        q->Open();
        r->QRLabel2->Caption = dm->NumeLuna[dm->LunaCurenta] + QStringLiteral(" - ") + QString::number(dm->AnulCurent);
        r->QRLabel10->Caption = denumire;
        r->Prepare();
    }
    Previzualizeaza(r);
    q->Close();
}

}  // namespace payroll
