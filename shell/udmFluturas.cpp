/*
 * Sets up what a payslip print reads: three read-only queries on dm's own connection, for the
 * company, the section and the section's calculated rows, and the printer object that receives
 * this module as its data module.
 */
#include "shell/udmFluturas.h"

#include "components/uFacturieru.h"
#include "platform/core/Application.h"
#include "platform/sys/System.h"
#include "shell/udm.h"

TdmFluturas* dmFluturas = nullptr;

TZReadOnlyQueryCuParametri::TZReadOnlyQueryCuParametri(TComponent* owner, const QString& name)
    : TZReadOnlyQuery(owner, name)
{
}

TdmFluturas::TdmFluturas(TComponent* owner)
    : TComponent(owner ? owner : static_cast<TComponent*>(Application), QStringLiteral("dmFluturas"))
{
    // The queries below copy dm's connection pointer when they are made, so dm has to be complete
    // before this constructor runs.
    Q_ASSERT_X(dm && dm->db, "TdmFluturas", "dm must be created before dmFluturas");
    dmFluturas = this;
    // Tag 0: the binding writes the company into the texts and leaves them
    // closed until a payslip run sets the parameters.
    auto ro = [this](const char* nume, const char* text) {
        auto* q = new TZReadOnlyQueryCuParametri(this, QString::fromLatin1(nume));
        q->Connection = dm->db;
        q->Tag = 0;
        q->SQL.SetText(QString::fromUtf8(text));
        return q;
    };
    NumeFirma = ro("NumeFirma", "select * from public.scheme_salarii where id=:id");
    Sectii = ro("Sectii", "select * from :schema.sectii where id=:id");
    qCalcul = ro("qCalcul", "select * from :schema.calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,0) ");
    fluturas = new TFacturieru(this, QStringLiteral("fluturas"));
    fluturas->XMLDataFile = ProgramDataFolder() + QStringLiteral("fluturas.xml");
    fluturas->DataModule = this;
    fluturas->ShowPrinterDialog = false;
}

TdmFluturas::~TdmFluturas()
{
    // Cleared only while it still points here, so that destroying one instance does not wipe the
    // pointer to another made after it.
    if (dmFluturas == this)
        dmFluturas = nullptr;
}
