/*
 * Prints the split month's payroll sheets one section at a time. The schema name from the
 * parameters row is checked before the section dialog appears, so a wrong name ends the run with a
 * message. Each chosen section then reopens the shared query extra_dm->qCalcul and refills the
 * shared report qStatMai, which makes the order within the loop matter: parameters, query,
 * captions, preview, close.
 */
#include "payroll/StatMai.h"

#include "components/uQuenorPreview.h"
#include "payroll/quStatMai.h"
#include "platform/db/SqlText.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/ui/Dialogs.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

namespace payroll {

std::optional<QString> SchemaPrimaParte()
{
    const QString nume = dm->tParametrii->FieldByName(QStringLiteral("schemacealalta")).AsString().trimmed();
    if (!IsValidSchemaName(nume))
        return std::nullopt;
    // The schema name cannot be bound where a statement needs an identifier, so it has to be well
    // formed and also listed in scheme_salarii before it is quoted and returned.
    const TPgResult r = dm->db->ExecuteParams(QStringLiteral("select 1 from public.scheme_salarii where nume = $1"),
                                              {nume.toUtf8()});
    if (PQntuples(r.get()) == 0)
        return std::nullopt;
    return QuoteIdent(nume);
}

void StatLunaMai()
{
    const std::optional<QString> schema = SchemaPrimaParte();
    if (!schema) {
        ShowMessage(MesajSchemaPrimaParte());
        return;
    }
    fCereSectii->ToateSectiile = false;
    if (fCereSectii->ShowModal() != mrOk)
        return;
    const QString luna = dm->NumeLuna[size_t(dm->LunaCurenta)];
    TZQuery* q = extra_dm->qCalcul;
    for (int id : fCereSectii->SectiiSelectate()) {
        // Locate also moves tSectii to the section's row, from which the name is read below; an id
        // without a row is skipped.
        if (!dm->tSectii->Locate(QStringLiteral("id"), {id}))
            continue;
        const QString sectia = dm->tSectii->FieldByName(QStringLiteral("denumire")).AsString();
        q->Close();
        q->ParamByName(QStringLiteral("idsectie")).SetAsInteger(id);
        q->ParamByName(QStringLiteral("ordonare")).SetAsInteger(dm->SortareListe);
        q->Open();
        qStatMai->SchemaPrimaParte = *schema;
        // One report object serves every section, so its totals are cleared before each preview.
        qStatMai->ZeroTotaluri();
        qStatMai->ArataDetalii = dm->DetaliiStat;
        qStatMai->Datal->Enabled = dm->DataPeListe;
        qStatMai->QRLabel2->Caption = luna + QStringLiteral(" - ") + QString::number(dm->AnulCurent);
        qStatMai->QRLabel49->Caption = QStringLiteral("Total ") + sectia;
        qStatMai->QRLabel157->Caption = sectia + QStringLiteral(" - ") + luna + u' ' + QString::number(dm->AnulCurent);
        qStatMai->QRLabel163->Caption = QStringLiteral("Editat cu Paxtor Brevanta versiunea %1.%2")
                                            .arg(dm->VersiuneMajora)
                                            .arg(dm->VersiuneMinora);
        Previzualizeaza(qStatMai);
        // The query stays open until the preview returns, because the report reads from it.
        q->Close();
    }
}

QString MesajSchemaPrimaParte()
{
    return QStringLiteral("Schema primei parti a lunii (\"%1\") nu este a unei firme din aplicatie! "
                          "Verificati parametrii lunii.")
        .arg(dm->tParametrii->FieldByName(QStringLiteral("schemacealalta")).AsString().trimmed());
}

}  // namespace payroll
