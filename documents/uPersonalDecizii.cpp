#include "documents/uPersonalDecizii.h"

#include "components/uQuenorGrid.h"
#include "documents/Documente.h"
#include "documents/uqAdeverinta.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/DbControls.h"
#include "shell/DenumireFirma.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>

using namespace documents;

namespace {

const QString kSomajTehnic = QStringLiteral("Somaj tehnic");
const QString kSuspendare = QStringLiteral("Suspendare");
const QString kIncetare = QStringLiteral("Incetare");


TDBEdit* CampDecizie(QWidget* parinte, TComponent* owner, const QString& nume, const QString& coloana)
{
    auto* e = new TDBEdit(parinte, owner, nume);
    e->SetDataSource(dm->sDecizii);
    e->SetDataField(coloana);
    return e;
}

// The days from dela to panala, both counted; nullopt when a date is missing.
std::optional<qint64> ZilePerioada(const TDataSet* d)
{
    const TField& dela = d->FieldByName(QStringLiteral("dela"));
    const TField& panala = d->FieldByName(QStringLiteral("panala"));
    if (dela.IsNull() || panala.IsNull())
        return std::nullopt;
    return dela.AsDate().daysTo(panala.AsDate()) + 1;
}

}  // namespace

TfPersonalDecizii::TfPersonalDecizii()
    : RanduriPersoana(QStringLiteral("fPersonalDecizii"), QStringLiteral("Listare decizii"), dm->tDecizii,
                      dm->qDecizii, dm->sqDecizii),
      instanta_(fPersonalDecizii, this)
{
    dbg_decizii->SetColumns({TColumn(QStringLiteral("nr"), QStringLiteral("Numar"), 70),
                             TColumn(QStringLiteral("data"), QStringLiteral("Data"), 90),
                             TColumn(QStringLiteral("tip"), QStringLiteral("Tip"), 120)});
    auto* f = new QFormLayout;
    campuri->addLayout(f);
    nr = CampDecizie(panel, this, QStringLiteral("nr"), QStringLiteral("nr"));
    data = CampDecizie(panel, this, QStringLiteral("data"), QStringLiteral("data"));
    combo = new TDBComboBox(panel, this, QStringLiteral("combo"));
    combo->SetDataSource(dm->sDecizii);
    combo->SetDataField(QStringLiteral("tip"));
    combo->SetItems({kSomajTehnic, kSuspendare, kIncetare});
    combo->OnChange = [this] { comboClick(); };
    f->addRow(QStringLiteral("Numar"), nr);
    f->addRow(QStringLiteral("Din data"), data);
    f->addRow(QStringLiteral("Tip"), combo);
    primulCamp = nr;

    pg = new QStackedWidget(panel);
    pg->setObjectName(QStringLiteral("pg"));
    campuri->addWidget(pg);
    sst = new QWidget(pg);
    sst->setObjectName(QStringLiteral("sst"));
    auto* fs = new QFormLayout(sst);
    fs->addRow(new QLabel(QStringLiteral("Suspendare somaj tehnic"), sst));
    nr_dc = CampDecizie(sst, this, QStringLiteral("nr_dc"), QStringLiteral("nr_dc"));
    data_dc = CampDecizie(sst, this, QStringLiteral("data_dc"), QStringLiteral("data_dc"));
    activitate_suspendata = CampDecizie(sst, this, QStringLiteral("activitate_suspendata"), QStringLiteral("activitate_suspendata"));
    dela_sst = CampDecizie(sst, this, QStringLiteral("dela_sst"), QStringLiteral("dela"));
    panala_sst = CampDecizie(sst, this, QStringLiteral("panala_sst"), QStringLiteral("panala"));
    DBEdit7 = CampDecizie(sst, this, QStringLiteral("DBEdit7"), QStringLiteral("nr_zile"));
    DBEdit7->OnEnter = [this] { DBEdit7Enter(); };
    fs->addRow(QStringLiteral("Decizia numarul"), nr_dc);
    fs->addRow(QStringLiteral("din data"), data_dc);
    fs->addRow(QStringLiteral("privind intreruperea temporara a activitatii"), activitate_suspendata);
    auto* perioada = new QHBoxLayout;
    perioada->addWidget(new QLabel(QStringLiteral("in perioada"), sst));
    perioada->addWidget(dela_sst);
    perioada->addWidget(new QLabel(QStringLiteral("-"), sst));
    perioada->addWidget(panala_sst);
    perioada->addWidget(new QLabel(QStringLiteral("pentru"), sst));
    perioada->addWidget(DBEdit7);
    perioada->addWidget(new QLabel(QStringLiteral("zile."), sst));
    fs->addRow(QStringLiteral("Suspendare"), perioada);
    pg->addWidget(sst);

    suspendare = new QWidget(pg);
    suspendare->setObjectName(QStringLiteral("suspendare"));
    auto* fp = new QHBoxLayout(suspendare);
    dela_suspendare = CampDecizie(suspendare, this, QStringLiteral("dela_suspendare"), QStringLiteral("dela"));
    panala_suspendare = CampDecizie(suspendare, this, QStringLiteral("panala_suspendare"), QStringLiteral("panala"));
    fp->addWidget(new QLabel(QStringLiteral("In perioada"), suspendare));
    fp->addWidget(dela_suspendare);
    fp->addWidget(new QLabel(QStringLiteral("-"), suspendare));
    fp->addWidget(panala_suspendare);
    pg->addWidget(suspendare);

    incetare = new QWidget(pg);
    incetare->setObjectName(QStringLiteral("incetare"));
    auto* fi = new QHBoxLayout(incetare);
    dela_incetare = CampDecizie(incetare, this, QStringLiteral("dela_incetare"), QStringLiteral("dela"));
    fi->addWidget(new QLabel(QStringLiteral("Incepand cu data de"), incetare));
    fi->addWidget(dela_incetare);
    pg->addWidget(incetare);
    LegaTastePanou();
}

void TfPersonalDecizii::FormShow()
{
    if (!dm->tDecizii->Active())
        dm->tDecizii->Open();
    dm->tPersonal->First();
    Reciteste();
    UltimaDataDc = Now();
    UltimulNrDc.clear();
    UltimaActivitateSuspendata.clear();
    ModEditare(false);
}

void TfPersonalDecizii::comboClick()
{
    const QString tip = dm->tDecizii->FieldByName(QStringLiteral("tip")).AsString();
    pg->setCurrentWidget(tip == kSuspendare ? suspendare : tip == kIncetare ? incetare : sst);
}

void TfPersonalDecizii::DBEdit7Enter()
{
    TZTable* d = dm->tDecizii;
    if (d->State() != dsEdit && d->State() != dsInsert)
        return;
    if (d->FieldByName(QStringLiteral("nr_zile")).AsInteger() != 0)
        return;
    if (const auto zile = ZilePerioada(d))
        d->FieldByName(QStringLiteral("nr_zile")).SetValue(*zile);
}

void TfPersonalDecizii::LaAdaugare()
{
    if (UltimulNrDc.isEmpty())
        return;
    TZTable* d = dm->tDecizii;
    d->FieldByName(QStringLiteral("nr_dc")).SetValue(UltimulNrDc);
    d->FieldByName(QStringLiteral("data_dc")).SetValue(UltimaDataDc.date());
    d->FieldByName(QStringLiteral("activitate_suspendata")).SetValue(UltimaActivitateSuspendata);
}

void TfPersonalDecizii::InainteDeSalvare()
{
    for (TDBEdit* e : findChildren<TDBEdit*>())
        e->UpdateRecord();
    TZTable* d = dm->tDecizii;
    if (d->FieldByName(QStringLiteral("tip")).AsString() != kSomajTehnic) {
        d->FieldByName(QStringLiteral("nr_dc")).SetValue(QString());
        d->FieldByName(QStringLiteral("data_dc")).SetValue(Date());
        d->FieldByName(QStringLiteral("activitate_suspendata")).SetValue(QString());
    }
}

void TfPersonalDecizii::DupaSalvare()
{
    TZTable* d = dm->tDecizii;
    UltimulNrDc = d->FieldByName(QStringLiteral("nr_dc")).AsString();
    UltimaDataDc = d->FieldByName(QStringLiteral("data_dc")).AsDateTime();
    UltimaActivitateSuspendata = d->FieldByName(QStringLiteral("activitate_suspendata")).AsString();
}

ListaInlocuiri TfPersonalDecizii::Valori(QString& sablon) const
{
    TZQuery* q = dm->qDecizii;
    const bool are = q->Active() && !q->IsEmpty();
    const auto dec = [&](const char* c) { return are ? q->FieldByName(QLatin1String(c)).AsString() : QString(); };
    const QString tip = dec("tip");
    const QString cor = Pers("cor").trimmed();
    const Ocupatie ocupatie = cor.isEmpty() ? Ocupatie{} : OcupatiaCodului(cor);
    ListaInlocuiri l{Prima("v01", dec("nr")), Prima("v02", dec("data")), Toate("v03", Firma("directorgeneral")),
                     Prima("v04", DenumireFirmaCompleta())};
    if (tip == kSomajTehnic) {
        sablon = QStringLiteral("decizietrelmax.rtf");
        l.insert(l.end(), {Prima("v05", Firma("localitate")), Prima("v06", Firma("strada")), Prima("v07", Firma("nr")),
                           Prima("v08", Firma("judet")), Prima("v09", Firma("registrucomertului")),
                           Prima("v10", Firma("cui")), Prima("v11", dec("nr_dc")), Prima("v12", dec("data_dc")),
                           Prima("v13", dec("activitate_suspendata")), Prima("v14", Pers("nr_contract")),
                           Prima("v15", Pers("serie_contract")), Prima("v16", Pers("nr_itm")),
                           Prima("v17", Pers("data_itm")), Prima("v18", NumePrenume()), Prima("v19", Pers("cnp")),
                           Prima("v20", cor.isEmpty() ? Pers("functia") : ocupatie.denumire),
                           Prima("v21", cor.isEmpty() ? QString() : ocupatie.cod.isEmpty() ? QStringLiteral("0") : ocupatie.cod),
                           Prima("v22", QString::number(are ? q->FieldByName(QStringLiteral("nr_zile")).AsInteger() : 0)),
                           Prima("v23", dec("dela") + QStringLiteral(" - ") + dec("panala"))});
        return l;
    }
    sablon = QStringLiteral("decizie.rtf");
    QString perioada;
    if (tip == kSuspendare) {
        // the days of the period, both ends counted, as the day count is
        const auto zile = are ? ZilePerioada(q) : std::nullopt;
        perioada = QStringLiteral("pentru ") + (zile ? QString::number(*zile) : QString()) +
                   QStringLiteral("zile, in perioada ") + dec("dela") + QStringLiteral(" - ") + dec("panala");
    } else {
        perioada = QStringLiteral("incepand cu data de ") + dec("dela");
    }
    l.insert(l.end(), {Prima("v05", tip == kSuspendare ? QStringLiteral(" suspenda") : QStringLiteral(" inceteaza")),
                       Prima("v13", perioada), Prima("v06", Pers("nr_contract")), Prima("v07", Pers("serie_contract")),
                       Prima("v08", Pers("nr_itm")), Prima("v09", Pers("data_itm")), Prima("v10", NumePrenume()),
                       Prima("v11", Pers("cnp")), Prima("v14", Firma("judet")), Prima("v12", ocupatie.denumire)});
    return l;
}

void TfPersonalDecizii::Listeaza()
{
    QString sablon;
    const ListaInlocuiri l = Valori(sablon);
    const QString tip = dm->qDecizii->Active() && !dm->qDecizii->IsEmpty()
                            ? dm->qDecizii->FieldByName(QStringLiteral("tip")).AsString()
                            : QString();
    // the panel shows the page of the decision printed
    if (tip == kSuspendare)
        pg->setCurrentWidget(suspendare);
    else if (tip != kSomajTehnic)
        pg->setCurrentWidget(incetare);
    ListeazaDinSablon(sablon, QStringLiteral("raport.rtf"), l, qAdeverinta);
}
