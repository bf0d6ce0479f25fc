#include "shell/uextra_dm.h"

#include "platform/db/DbErrors.h"
#include "platform/ui/Dialogs.h"
#include "shell/udm.h"

#include <QStringList>
#include <cmath>
#include <functional>

namespace {

// The monthly day counters of a leave work row, 1 to 12 each.
const char* const kExtraContoareConcedii[] = {
    "zileco", "zilecmu", "zilecmbfunass", "zilecmfambp", "zileconeefectuat", "zilecfs",
};

int extraInt(const TDataSet* ds, const QString& camp) { return ds->FieldByName(camp).AsInteger(); }

void extraSeteaza(TDataSet* ds, const char* camp, int valoare)
{
    ds->FieldByName(QString::fromLatin1(camp)).SetAsInteger(valoare);
}

// Restores the recomputation flag however the recomputation ends, so a
// failed save does not switch recomputation off for the rest of the run.
class ExtraFlagOprit {
public:
    explicit ExtraFlagOprit(bool& flag) : flag_(flag) { flag_ = false; }
    ~ExtraFlagOprit() { flag_ = true; }
    ExtraFlagOprit(const ExtraFlagOprit&) = delete;
    ExtraFlagOprit& operator=(const ExtraFlagOprit&) = delete;

private:
    bool& flag_;
};

// Runs `scrie`, which writes the day's split in the table: when the row
// met is another workstation's (written or changed since the table was
// read, as by the month's preparation), the table is read again and
// `scrie` runs once more, on that row. A person's day keeps one split.
void PeRandulZilei(TZTable* t, const std::function<void()>& scrie)
{
    try {
        const RandulAltuiaInFereastra spusAici(t);
        scrie();
        return;
    } catch (const EZSQLException& e) {
        if (!EsteRandulAltuia(e))
            throw;
    }
    t->Cancel();
    t->Refresh();
    scrie();
}

}  // namespace

Currency RandCalcul::Valoare(const QString& coloana) const
{
    const QString text = valori_.value(coloana);
    return text.isEmpty() ? Currency() : Currency::FromString(text);
}

bool RandCalcul::Logic(const QString& coloana) const { return valori_.value(coloana) == QLatin1String("1"); }

RandCalcul Textra_dm::CalculPersoana(int idpers)
{
    RandCalcul rand;
    TZQuery* q = qCalculPersoana;
    q->Close();
    q->ParamByName(QStringLiteral("idpers")).SetAsInteger(idpers);
    q->Open();
    struct Inchide {
        TZQuery* q;
        ~Inchide() { q->Close(); }
    } inchide{q};
    if (q->IsEmpty() || q->FieldByName(QStringLiteral("idpers")).AsInteger() != idpers)
        return rand;
    rand.exista_ = true;
    for (int i = 0; i < q->FieldCount(); ++i) {
        const TField& f = q->Fields(i);
        rand.valori_.insert(f.FieldName(), f.DataType() == ftBoolean ? QString::number(int(f.AsBoolean()))
                                           : f.IsNull()                ? QString()
                                                                       : f.AsString());
    }
    return rand;
}

void Textra_dm::LeagaEvenimente()
{
    auto leaga = [this](void (Textra_dm::*h)(TDataSet&)) { return [this, h](TDataSet& ds) { (this->*h)(ds); }; };
    tConcedii->AfterInsert = leaga(&Textra_dm::tConcediiAfterInsert);
    tCentreCost->AfterScroll = leaga(&Textra_dm::tCentreCostAfterScroll);
    tPrezenta->AfterPost = leaga(&Textra_dm::tPrezentaAfterPost);
}

void Textra_dm::tConcediiAfterInsert(TDataSet& DataSet)
{
    for (const char* c : kExtraContoareConcedii)
        for (int luna = 1; luna <= 12; ++luna)
            DataSet.FieldByName(QString::fromLatin1(c) + QString::number(luna)).SetAsInteger(0);
}

void Textra_dm::tCentreCostAfterScroll(TDataSet&) {}

void Textra_dm::tPrezentaAfterPost(TDataSet&)
{
    if (!recalculareActiva_ || !PrezentaActiva)
        return;
    int coloana = 0;
    bool editarePeZi = false;
    if (!PrezentaActiva(coloana, editarePeZi))
        return;
    bool defalcareModificata = false;
    RecalculeazaPrezenta(coloana, editarePeZi, defalcareModificata);
}

void Textra_dm::RecalculeazaPrezenta(int coloana, bool editarePeZi, bool& defalcareModificata)
{
    ExtraFlagOprit oprit(recalculareActiva_);
    defalcareModificata = false;

    TZTable* const p = tPrezenta;
    TZTable* const personal = dm->tPersonal;
    TZTable* const justificari = dm->tJustificari;
    TZQuery* const q = dm->qManevra;
    const int idpers = extraInt(p, QStringLiteral("idpers"));
    const bool persoanaGasita = personal->Locate(QStringLiteral("id"), {idpers});
    const QString cheieZi = QStringLiteral("idpers;ziua");

    // The hours the row holds from its splits (overtime, night, production
    // stop, time off) are their sums, once a day's split changed: the time
    // within the norm is the days' hours less that overtime.
    const auto sumeleDefalcarilor = [&] {
        q->Close();
        q->SQL.SetText(QStringLiteral("select sum(lucr) as lucr, sum(suplim1) as suplim1, sum(suplim2) "
                                      "as suplim2, sum(noapte) as noapte, sum(stp) as stp, sum(nem) "
                                      "as nem, sum(ivr) as ivr     from %1justificari where idpers = "
                                      ":idpers")
                           .arg(dm->PrefixSchema));
        q->ParamByName(QStringLiteral("idpers")).SetValue(idpers);
        q->Open();
        p->Edit();
        extraSeteaza(p, "suplim1", extraInt(q, QStringLiteral("suplim1")));
        extraSeteaza(p, "suplim2", extraInt(q, QStringLiteral("suplim2")));
        extraSeteaza(p, "noapte", extraInt(q, QStringLiteral("noapte")));
        extraSeteaza(p, "stopproductie", extraInt(q, QStringLiteral("stp")));
        extraSeteaza(p, "invoire_neretribuita", extraInt(q, QStringLiteral("nem")));
        extraSeteaza(p, "invoire_retribuita", extraInt(q, QStringLiteral("ivr")));
        p->Post();
        q->Close();
    };

    // Day d shows its value in column 2d+1 and its code in column 2d+2.
    if (coloana % 2 == 1 && coloana >= 3 && coloana <= 63) {
        const int zi = (coloana - 1) / 2;
        const int valoare = extraInt(p, QStringLiteral("minute_%1").arg(zi));
        const QString cod = p->FieldByName(QStringLiteral("causal_%1").arg(zi)).AsString().trimmed();
        if (cod == QLatin1String("LUC")) {
            bool despartita = false;
            PeRandulZilei(justificari, [&] {
                despartita = false;
                if (justificari->Locate(cheieZi, {idpers, zi})) {
                    const int parti = extraInt(justificari, QStringLiteral("lucr")) +
                                      extraInt(justificari, QStringLiteral("suplim1")) +
                                      extraInt(justificari, QStringLiteral("suplim2")) +
                                      extraInt(justificari, QStringLiteral("noapte"));
                    const int stop = extraInt(justificari, QStringLiteral("stp"));
                    // The day agrees with its split as the server judges it
                    // (defalcare_potrivita): the per-day editor writes the
                    // day without its production stop, the grid's split
                    // with it. Without the person there is no daily norm
                    // to split by.
                    if (valoare != parti && valoare != parti + stop && persoanaGasita) {
                        const int norma = int(std::lround(personal->FieldByName(QStringLiteral("orepezi")).AsFloat()));
                        justificari->Edit();
                        extraSeteaza(justificari, "suplim2", 0);
                        extraSeteaza(justificari, "noapte", 0);
                        extraSeteaza(justificari, "stp", 0);
                        // Below the norm the whole value is normal time, so
                        // the parts still add up to the day's value.
                        const int lucr = valoare >= norma ? norma : valoare;
                        extraSeteaza(justificari, "lucr", lucr);
                        extraSeteaza(justificari, "suplim1", valoare - lucr);
                        justificari->Post();
                        despartita = true;
                    }
                } else {
                    justificari->Append();
                    extraSeteaza(justificari, "idpers", idpers);
                    extraSeteaza(justificari, "ziua", zi);
                    extraSeteaza(justificari, "lucr", valoare);
                    for (const char* c : {"suplim1", "suplim2", "nem", "noapte", "ivr", "stp"})
                        extraSeteaza(justificari, c, 0);
                    justificari->Post();
                }
            });
            if (despartita) {
                defalcareModificata = true;
                if (!editarePeZi)
                    sumeleDefalcarilor();
            }
        }
    } else if (coloana % 2 == 0 && coloana >= 4 && coloana <= 64) {
        // A day that is no longer worked keeps no split, and its overtime
        // leaves the row's: it is neither paid nor taken from the time
        // within the norm.
        const int zi = (coloana - 2) / 2;
        const QString cod = p->FieldByName(QStringLiteral("causal_%1").arg(zi)).AsString().trimmed();
        if (cod != QLatin1String("LUC")) {
            bool golita = false;
            PeRandulZilei(justificari, [&] {
                golita = false;
                if (justificari->Locate(cheieZi, {idpers, zi})) {
                    for (const char* c : {"suplim1", "suplim2", "nem", "noapte", "ivr", "stp"})
                        golita = golita || extraInt(justificari, QString::fromLatin1(c)) != 0;
                    justificari->Edit();
                } else {
                    justificari->Append();
                    extraSeteaza(justificari, "idpers", idpers);
                    extraSeteaza(justificari, "ziua", zi);
                }
                for (const char* c : {"lucr", "suplim1", "suplim2", "nem", "noapte", "ivr", "stp"})
                    extraSeteaza(justificari, c, 0);
                justificari->Post();
            });
            if (golita && !editarePeZi)
                sumeleDefalcarilor();
        }
    }

    // The row's totals by the one rule every writer of a row follows, the
    // server's (totaluri_foaie, db/chei_firma.sql): the leave by the codes
    // of its days, the time within the norm the days coded worked less the
    // overtime the row holds, the time worked that with the hours the row
    // holds. Read over the row as it was just saved.
    q->Close();
    q->SQL.SetText(QStringLiteral("select * from %1totaluri_foaie(:id)").arg(dm->PrefixSchema));
    q->ParamByName(QStringLiteral("id")).SetValue(extraInt(p, QStringLiteral("id")));
    q->Open();
    if (!q->IsEmpty()) {
        p->Edit();
        for (const char* c : {"orenel", "co", "st", "cc", "bo", "lehuzie", "cfs", "total_nelucrate",
                              "total_lucrate_norma", "total_lucrate"})
            extraSeteaza(p, c, extraInt(q, QString::fromLatin1(c)));
        p->Post();
    }
    q->Close();

    if (defalcareModificata)
        ShowMessage(QStringLiteral("S-a modificat automat defalcarea pe zi!"));
}
