/*
 * Edits the additional acts of the current employee and fills the printed act from them. The
 * fields are bound to the acts' data source, and the base class drives the list, the edit mode and
 * the saving, calling back here before a save and for printing. Listeaza hands the template the
 * list built by Valori, which joins the current act, the company row, the employee row and the
 * month's parameters.
 */
#include "documents/ufActe_aditionale.h"

#include "components/uQuenorGrid.h"
#include "documents/Documente.h"
#include "documents/uqAdeverinta.h"
#include "platform/core/Currency.h"
#include "platform/ui/DbControls.h"
#include "shell/DenumireFirma.h"
#include "shell/Ecrane.h"
#include "shell/LunaDeLucru.h"
#include "shell/udm.h"

#include <QFormLayout>

using namespace documents;

namespace documents {

// Joins the parts in a fixed order, each optional one bringing its own separator. Locality A,
// street B, number 5, flat 3 and county C, the rest empty, give "A Str. B nr.5, ap.3, C".
QString AdresaFirmei(const QString& localitate, const QString& strada, const QString& nr, const QString& bloc,
                     const QString& scara, const QString& etaj, const QString& apartament, const QString& judet)
{
    QString a = localitate + QStringLiteral(" Str. ") + strada + QStringLiteral(" nr.") + nr;
    // The pairs hold pointers to the parameters, so no text is copied. Their order here is the
    // order in the address, and the county has a bare comma as its label.
    const std::pair<const char*, const QString*> parti[] = {
        {", bl.", &bloc}, {", sc.", &scara}, {", et.", &etaj}, {", ap.", &apartament}, {", ", &judet}};
    for (const auto& [eticheta, valoare] : parti)
        if (!valoare->isEmpty())
            a += QLatin1String(eticheta) + *valoare;
    return a;
}

}  // namespace documents

namespace {


// Makes an edit bound to one column of the acts. The column name is also the control's name, so
// the two cannot differ.
TDBEdit* CampAct(QWidget* parinte, TComponent* owner, const QString& coloana)
{
    auto* e = new TDBEdit(parinte, owner, coloana);
    e->SetDataSource(dm->sActe_aditionale);
    e->SetDataField(coloana);
    return e;
}

// The employee's address: "localitatea " and the locality, the parts given,
// and always " judet " and the county.
QString AdresaSalariatului()
{
    // The locality and the county come from the idlocality code of the current tPersonal row, the
    // other parts from the employee's own columns. The caller must have that row current.
    const Localitate loc = LocalitateaPersoanei(dm->tPersonal->FieldByName(QStringLiteral("idlocalitate")).Value());
    QString a = QStringLiteral("localitatea ") + loc.nume;
    const std::pair<const char*, const char*> parti[] = {{" str.", "strada"}, {" nr.", "nr"},     {" bl.", "bloc"},
                                                         {" sc.", "scara"},   {" et.", "etaj"},   {" ap.", "ap"}};
    for (const auto& [eticheta, coloana] : parti) {
        const QString v = Pers(coloana);
        if (!v.isEmpty())
            a += QLatin1String(eticheta) + v;
    }
    return a + QStringLiteral(" judet ") + loc.judet;
}

}  // namespace

TfActe_aditionale::TfActe_aditionale()
    : RanduriPersoana(QStringLiteral("fActe_aditionale"), QStringLiteral("Acte aditionale"), dm->tActe_aditionale,
                      dm->qActe_aditionale, dm->sqActe_aditionale),
      instanta_(fActe_aditionale, this)
{
    dbg_decizii->SetColumns({TColumn(QStringLiteral("data"), QStringLiteral("Data"), 100)});
    auto* f = new QFormLayout;
    campuri->addLayout(f);
    data = CampAct(panel, this, QStringLiteral("data"));
    conformcu = CampAct(panel, this, QStringLiteral("conformcu"));
    dela = CampAct(panel, this, QStringLiteral("dela"));
    salariuvechi = CampAct(panel, this, QStringLiteral("salariuvechi"));
    salariunou = CampAct(panel, this, QStringLiteral("salariunou"));
    altemodificari = new TDBMemo(panel, this, QStringLiteral("altemodificari"));
    altemodificari->SetDataSource(dm->sActe_aditionale);
    altemodificari->SetDataField(QStringLiteral("altemodificari"));
    f->addRow(QStringLiteral("Incheiat la data de "), data);
    f->addRow(QStringLiteral("Conform cu (cazuri speciale)"), conformcu);
    f->addRow(QStringLiteral("Incepand cu data de"), dela);
    f->addRow(QStringLiteral("Salariul vechi"), salariuvechi);
    f->addRow(QStringLiteral("Salariul nou"), salariunou);
    f->addRow(QStringLiteral("Alte modificari"), altemodificari);
    primulCamp = data;
    LegaTastePanou();
}

void TfActe_aditionale::FormShow()
{
    // The table is opened once and left open; each showing then rereads the rows and starts
    // outside edit mode.
    if (!dm->tActe_aditionale->Active())
        dm->tActe_aditionale->Open();
    Reciteste();
    ModEditare(false);
}

// Moves what the controls hold into the record before it is posted, so a field that still has the
// focus is saved too. The memo is asked separately from the search for TDBEdit children.
void TfActe_aditionale::InainteDeSalvare()
{
    for (TDBEdit* e : findChildren<TDBEdit*>())
        e->UpdateRecord();
    altemodificari->UpdateRecord();
}

// Builds the pairs of placeholder and text for the template. With no act selected the act's own
// values are empty and the amounts zero, while the company and employee values are still filled
// in.
ListaInlocuiri TfActe_aditionale::Valori() const
{
    TZQuery* q = dm->qActe_aditionale;
    const bool are = q->Active() && !q->IsEmpty();
    const auto act = [&](const char* c) { return are ? q->FieldByName(QLatin1String(c)).AsString() : QString(); };
    // Amounts are rounded to whole units for the choice of v18 alone; v19 and v20 print the stored
    // values. 2000.40 against 1500 is compared as 2000 > 1500 and gives "majoreaza".
    const auto suma = [&](const char* c) {
        return are ? q->FieldByName(QLatin1String(c)).AsCurrency().Round(0).WholePart() : 0;
    };
    const QString conform = act("conformcu");
    const QString lege = QStringLiteral("prevederilor Legii 53/2003  art.41(1) si(3)");
    // the copies: a third for the inspectorate when its commission is 0.75
    bool treiExemplare = false;
    // The commission is read only when the table stands on the month's row; otherwise the act
    // speaks of two copies. Comparing the raw integers keeps the test exact.
    if (LaParametriiLunii())
        treiExemplare = dm->tParametrii->FieldByName(QStringLiteral("procentcomisionitm")).AsCurrency().Raw() ==
                        Currency::FromRaw(7500).Raw();
    const QString alte = act("altemodificari");
    return {Prima("v01", act("data")),
            Toate("v02", DenumireFirmaCompleta()),
            Toate("v03", AdresaFirmei(Firma("localitate"), Firma("strada"), Firma("nr"), Firma("bloc"), Firma("scara"),
                                      Firma("etaj"), Firma("apartament"), Firma("judet"))),
            Prima("v04", Firma("cui")),
            Toate("v05", NumePrenume()),
            Toate("v06", AdresaSalariatului()),
            Prima("v14", Pers("seriabi")),
            Prima("v15", Pers("numarulbi")),
            Prima("v16", Pers("cnp")),
            Prima("v22", conform.isEmpty() ? QStringLiteral("Conform ") + lege
                                           : QStringLiteral("Conform prevederilor ") + conform +
                                                 QStringLiteral(" precum si ") + lege),
            Prima("v17", act("dela")),
            Prima("v18", suma("salariunou") > suma("salariuvechi") ? QStringLiteral("majoreaza")
                                                                   : QStringLiteral("micsoreaza")),
            Prima("v19", act("salariuvechi")),
            Prima("v20", act("salariunou")),
            Prima("v21", alte.isEmpty() ? QStringLiteral("   -   ") : alte),
            Prima("v24", treiExemplare ? QStringLiteral("trei exemplare, cate unul pentru fiecare parte (unul pentru "
                                                        "salariat, unul angajatorului si unul la I.T.M.)")
                                       : QStringLiteral("doua exemplare, cate unul pentru fiecare parte (unul pentru "
                                                        "salariat si unul angajatorului)")),
            Prima("v23", Firma("directorgeneral"))};
}

void TfActe_aditionale::Listeaza()
{
    ListeazaDinSablon(QStringLiteral("act_aditional.rtf"), QStringLiteral("raport.rtf"), Valori(), qAdeverinta);
}
