/*
 * Edits a person's premium in the current row of dm->qSalarizare and works between gross and net
 * in both directions. Leaving the gross field passes the row to BrutLaNetRand when premiums go
 * with the advance. Enter on the wanted net runs CautaBrutDinNet, which takes the gross from
 * BrutPrimaAvans or, without the advance, from brutDinLuna over the whole month's calculation. The
 * gross found is written to the row and goes through the same exit handler as a typed one. Both
 * searches read the rates from the current row of dm->tParametrii, so the month's parameters have
 * to be found first.
 */
#include "payitems/uPrime.h"

#include "components/uAsteptati.h"
#include "payitems/Comune.h"
#include "platform/core/Application.h"
#include "platform/db/ZConnection.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QLineEdit>
#include <QPushButton>

using namespace payitems;

namespace {

// The braces fill Cote by position: unemployment, CAS, health, tax. The rates come from whatever
// row tParametrii stands on, which is why CautaBrutDinNet calls this only after
// LaParametriiLunii() has answered true.
payitems::Cote coteLunii()
{
    const TZTable* p = dm->tParametrii;
    auto cota = [p](const char* c) { return p->FieldByName(QString::fromLatin1(c)).AsCurrency(); };
    return {cota("procentsomajangajat"), cota("procentcasangajat"), cota("procentcassangajat"), cota("procentimpozit")};
}

int persoaneInIntretinere(int idpers)
{
    // A count gives one row even for a person with nobody insured through him, so the first cell
    // can be read without a check and is then 0.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select count(id) from %1coasigurati as co where co.idpers = $1 and co.esteinintretinere = true")
            .arg(dm->PrefixSchema),
        {QByteArray::number(idpers)});
    return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
}

// The gross premium of the wanted net against the person's whole month:
// the row is saved first so that the month's calculation sees what was
// typed, and is in edit again afterwards whatever happens. Nothing when his
// month cannot be computed or no gross leaves exactly that net.
std::optional<int64_t> brutDinLuna(int64_t net, const payitems::Cote& cote)
{
    TZQuery* q = dm->qSalarizare;
    q->Post();
    // Built only after Post has succeeded, so a refused Post leaves by its exception with the row
    // untouched by this guard. From here on the early returns and exceptions all pass through the
    // destructor, which calls Edit only on an open, non-empty query in browse state.
    struct InapoiInEditare {
        TZQuery* q;
        ~InapoiInEditare()
        {
            if (q->Active() && q->State() == dsBrowse && !q->IsEmpty())
                q->Edit();
        }
    } inapoi{q};
    AsteptatiPeDurata asteptati;
    const int idpers = q->FieldByName(QStringLiteral("idpers")).AsInteger();
    const RandCalcul c = extra_dm->CalculPersoana(idpers);
    if (!c.Exista())
        return std::nullopt;
    const TZTable* p = dm->tParametrii;
    payitems::LunaPrima l;
    // The lambda holds c by reference, so l, and whatever keeps a copy of the lambda, must not
    // outlive this call.
    l.calcul = [&c](const char* coloana) { return c.Suma(QString::fromLatin1(coloana)); };
    l.netDorit = net;
    l.csSt = q->FieldByName(QStringLiteral("cs_st")).AsBoolean();
    l.cuRealizari = q->FieldByName(QStringLiteral("procrealizari")).AsCurrency() > Currency();
    l.functieDeBaza = q->FieldByName(QStringLiteral("arefunctiedebaza")).AsBoolean();
    l.platesteSomaj = q->FieldByName(QStringLiteral("platestesomaj")).AsBoolean();
    // The tax debt enters the search in whole units, rounded before the fraction is dropped: 12.70
    // goes in as 13, not 12.
    l.debitImpozit = q->FieldByName(QStringLiteral("debit_impozit")).AsCurrency().Round(0).WholePart();
    l.persoane = persoaneInIntretinere(idpers);
    l.tipSalarizare = p->FieldByName(QStringLiteral("tipsalarizare")).AsInteger();
    l.acord = p->FieldByName(QStringLiteral("acord")).AsBoolean();
    l.cote = cote;
    l.deducerePersonala = p->FieldByName(QStringLiteral("deducerepersonala")).AsCurrency();
    const payitems::CautarePrima cautare = payitems::PregatesteCautarea(l);
    // The search aims at cautare.tinta, prepared from the month's figures, and not directly at the
    // premium's net. Messages are processed meanwhile, so the window keeps repainting.
    const RezultatNetBrut r = CautaBrut(cautare.date, cautare.tinta, net, [] { TApplication::ProcessMessages(); });
    if (!r.gasit)
        return std::nullopt;
    return r.brut;
}

}  // namespace

TfPrime::TfPrime(TComponent* owner)
    : TEcranSuma(owner, fPrime, QStringLiteral("fPrime"), QStringLiteral("Prime"), 176, 168)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    DBEdit28 = Camp(QStringLiteral("DBEdit28"), QStringLiteral("Prima bruta"), QStringLiteral("primabruta"), 0, 0);
    Edit1 = new QLineEdit(QStringLiteral("0"), panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAlignment(Qt::AlignRight);
    Pune(Edit1, QStringLiteral("Prima neta"), 0, 1);
    LegaTaste(Edit1, [this](int& key, int shift) { Edit1KeyDown(key, shift); });
    TDBEdit* somaj = Camp(QStringLiteral("DBEdit1"), QStringLiteral("Somaj"), QStringLiteral("prima_somaj"), 1, 0);
    TDBEdit* cas = Camp(QStringLiteral("DBEdit2"), QStringLiteral("C.A.S."), QStringLiteral("prima_cas"), 1, 1);
    TDBEdit* cass = Camp(QStringLiteral("DBEdit3"), QStringLiteral("Contributie sanatate"), QStringLiteral("prima_sanatate"),
                         2, 0);
    TDBEdit* impozit = Camp(QStringLiteral("DBEdit4"), QStringLiteral("Impozit"), QStringLiteral("prima_impozit"), 2, 1);
    TDBEdit* neta = Camp(QStringLiteral("DBEdit5"), QStringLiteral("Prima acordata (avans)"), QStringLiteral("primaneta"),
                         3, 0);
    TDBEdit* neimpozabila = Camp(QStringLiteral("DBEdit6"), QStringLiteral("Prima neimpozabila"),
                                 QStringLiteral("primaneimpozabila"), 3, 1);
    neimpozabila->setEnabled(false);
    TDBEdit* vacanta = Camp(QStringLiteral("DBEdit7"), QStringLiteral("Prima vacanta bruta"), QStringLiteral("primavacanta"),
                            4, 0);
    TDBEdit* vacantaAcordata = Camp(QStringLiteral("DBEdit8"), QStringLiteral("Prima vacanta acordata (avans)"),
                                    QStringLiteral("primavacantaacordata"), 4, 1);
    // The unemployment field comes last in the Enter order, after the buttons.
    Butoane(5, QList<QWidget*>() << DBEdit28 << Edit1 << cas << cass << impozit << neta << neimpozabila << vacanta
                                   << vacantaAcordata << b2 << b3 << somaj);
    DBEdit28->OnExit = [this] { TApplication::Guard([this] { JvgShadow1ControlExit(); }); };
    // Inside a constructor this runs TfPrime's own ModEditare, which writes to Edit1, so it has to
    // stay after the field's creation.
    ModEditare(false);
}

void TfPrime::FormShow()
{
    TEcranSuma::FormShow();
    InceputRasfoire();
}

void TfPrime::ModEditare(bool editare)
{
    // Edit1 is bound to no column and would otherwise keep the net typed for the previous person.
    Edit1->setText(QStringLiteral("0"));
    TEcranSuma::ModEditare(editare);
}

void TfPrime::JvgShadow1ControlExit()
{
    // The columns are given in the order gross, unemployment, CAS, health, tax, net. Without the
    // advance the row's contributions and net stay as they are.
    if (dm->PrimeAvans)
        BrutLaNetRand(payitems::FelSuma::Prima,
                      {"primabruta", "prima_somaj", "prima_cas", "prima_sanatate", "prima_impozit", "primaneta"});
}

void TfPrime::Edit1KeyDown(int& key, int)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        TApplication::Guard([this] { CautaBrutDinNet(); });
    } else if (key == Qt::Key_Escape) {
        key = 0;
        b3Click();
    }
}

void TfPrime::CautaBrutDinNet()
{
    bool numar = false;
    // Only a whole number passes: "1500" does, while an empty field, "12,5" or a value beyond 64
    // bits gives the message and keeps the focus here.
    const qint64 net = Edit1->text().trimmed().toLongLong(&numar);
    if (!numar) {
        ShowMessage(QStringLiteral("Valoare eronata !!!"));
        return;
    }
    TZQuery* q = dm->qSalarizare;
    // A zero net means nothing is wanted, so Enter just moves on, as it does when the row is not
    // in edit.
    if (net == 0 || !q->Active() || q->State() != dsEdit) {
        focusNextChild();
        return;
    }
    std::optional<int64_t> brut;
    if (LaParametriiLunii()) {
        // A field left without Enter still counts.
        for (TDBEdit* e : Campuri)
            e->UpdateRecord();
        brut = dm->PrimeAvans ? payitems::BrutPrimaAvans(net, coteLunii()) : brutDinLuna(net, coteLunii());
    }
    // An empty result covers both missing month parameters and a search without an answer. A gross
    // of zero or less is dropped silently and the row keeps its premium.
    if (!brut)
        ShowMessage(QStringLiteral("Nu pot calcula!!!"));
    else if (*brut > 0) {
        q->FieldByName(QStringLiteral("primabruta")).SetAsLargeInt(*brut);
        JvgShadow1ControlExit();
    }
    focusNextChild();
}

void TfPrime::DupaSalvare()
{
    // The tickets are recalculated only if Ofera returns a timesheet screen; otherwise saving ends
    // here.
    if (auto* pontaj = Ofera<EcranPontaj>(fPontajSalarizare))
        pontaj->CompensareTichete();
}
