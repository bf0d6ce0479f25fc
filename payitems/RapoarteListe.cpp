#include "payitems/RapoarteListe.h"

#include "payitems/Comune.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payitems;

TqrLista *qListaPersonal = nullptr, *qrStatMedicale = nullptr, *qrConcediiMedicale = nullptr,
         *qrAngajatiPlecati = nullptr, *qrListaVechime = nullptr;
TqrLista *qrStatPrime = nullptr, *qrStatStimulente = nullptr, *qrCentralizatorPrime = nullptr,
         *qrCentralizatorStimulente = nullptr;
TqrFluturasSume *qrFluturasPrime = nullptr, *qrFluturasStimulente = nullptr;
TqListaConcedii* qListaConcedii = nullptr;
bool DoarAsigurari = false;

namespace {

// The group of a statement grouped on the section id: its name in the
// header, "TOTAL " and its name in the footer.
void GrupaPeSectie(TqrLista* r, TDataSet* date, const QString& camp = QStringLiteral("idsectie"))
{
    r->Grupa->BeforePrint = [r, date, camp](TQRBand&, bool&) {
        r->sect->Caption = PuneSectia(date->FieldByName(camp).AsInteger());
    };
    r->SubsolGrupa->BeforePrint = [r, date, camp](TQRBand&, bool&) {
        r->totalsectie->Caption = QStringLiteral("TOTAL ") + PuneSectia(date->FieldByName(camp).AsInteger());
    };
}

// The group shows the value of a field of its rows.
void GrupaPeCamp(TqrLista* r, TDataSet* date, const QString& camp, const QString& inainte = QString())
{
    r->Grupa->BeforePrint = [r, date, camp, inainte](TQRBand&, bool&) {
        r->sect->Caption = inainte + date->FieldByName(camp).AsString();
    };
}

// A statement of premiums or bonuses: the gross, its contributions and
// tax, the net and the card part, named after the gross column.
std::vector<ColoanaRaport> coloanePrime(const char* brut)
{
    const QString b = QString::fromLatin1(brut);
    auto c = [&b](const char* cap, const char* coada) {
        const QString camp = b + QString::fromLatin1(coada);
        return ColoanaRaport{QString::fromUtf8(cap), camp, 22, kMascaLei, QStringLiteral("SUM(") + camp + u')', taRightJustify,
                             camp, {}};
    };
    return {ColoanaText("Nume si prenume", "nume + ' ' + prenume", 50, "nume"), ColoanaText("Functia", "functia", 40, "functia"),
            c(brut[0] == 'p' ? "Prima" : "Stimulente", ""), c("Somaj", "_somaj"), c("CAS", "_cas"), c("CASS", "_sanatate"),
            c("Impozit", "_impozit"), c("Rest de plata", "_nete"), c("Card", "_card")};
}

}  // namespace

// ---- the leave list ----

namespace {

const char* const kFeluriConcediu[][2] = {
    {"Zile odihna", "zileco"},
    {"Zile medical (din fondul unitatii)", "zilecmu"},
    {"Zile medical asigurari", "zilecmbfunass"},
    {"Zile accidente de munca", "zilecmfambp"},
    {"Zile odihna neefectuate", "zileconeefectuat"},
    {"Zile concediu fara salariu (C.F.S.)", "zilecfs"},
};

int intregSql(const QString& sql, const TPgParams& p)
{
    const TPgResult r = dm->db->ExecuteParams(sql, p);
    return PQntuples(r.get()) > 0 ? QByteArray(PQgetvalue(r.get(), 0, 0)).toInt() : 0;
}

// Adds one half and drops the fraction, for the whole numbers of the rule.
int rotunjitZile(qint64 numarator, qint64 numitor) { return int((2 * numarator + numitor) / (2 * numitor)); }

}  // namespace

ZileCuvenite payitems::CalculeazaZileCuvenite(int idpers, int vechimeAni, int vechimeLuni, int orepezi, int zileLuate,
                                                bool proratat)
{
    const QString p = dm->PrefixSchema;
    const QByteArray an = QByteArray::number(dm->AnulCurent), luna = QByteArray::number(dm->LunaCurenta);
    const int zl = intregSql(QStringLiteral("select coalesce(sum(zilelucratoare), 0) from zilelucratoare where anul = $1 and "
                                         "luna <= $2"),
                          {an, luna});
    const int benzi = intregSql(QStringLiteral("select count(id) from %1transev").arg(p), {});
    const int ore = intregSql(QStringLiteral("select coalesce(sum(orelucrate), 0) from %1salarizare where idpers = $1 and "
                                          "anul = $2 and luna <= $3")
                               .arg(p),
                           {QByteArray::number(idpers), an, luna});
    const int lucrate = orepezi != 0 ? ore / orepezi : 0;
    const TPgResult b = dm->db->ExecuteParams(
        QStringLiteral("select zileco from %1transev where dela <= $1 and $1 <= panala order by dela, id limit 1").arg(p),
        {QByteArray::number(vechimeAni)});
    const int zileBanda = PQntuples(b.get()) > 0 ? QByteArray(PQgetvalue(b.get(), 0, 0)).toInt() : 21;
    int cuvenite = vechimeAni == 0 && benzi != 0 ? rotunjitZile(qint64(vechimeLuni) * zileBanda, 12) : zileBanda;
    if (zl != 0 && proratat)
        cuvenite = rotunjitZile(qint64(cuvenite) * (lucrate + zileLuate), zl);
    return {cuvenite, cuvenite - zileLuate};
}

TqListaConcedii::TqListaConcedii() : RaportTabel(QStringLiteral("qListaConcedii"), A4, poLandscape)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = extra_dm->qConcedii;
    // The head on every page.
    Titlu->BandType = rbPageHeader;
    TitluRaport->Caption = QStringLiteral("Concedii efectuate in anul");
    TitluRaport->Left = 90;
    an = Eticheta(Titlu, QStringLiteral("an"), QString(), 150, 8, 12, true);
    const char* const luni[] = {"Ian", "Feb", "Mar", "Apr", "Mai", "Iun", "Iul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const double stangaLuni = 115, latLuna = 11;
    Eticheta(CapTabel, QStringLiteral("capNume"), QStringLiteral("Nume"), 0, 1.5, 8, true);
    for (int m = 0; m < 12; ++m) {
        auto* l = Eticheta(CapTabel, QStringLiteral("capLuna%1").arg(m + 1), QString::fromLatin1(luni[m]),
                           stangaLuni + m * latLuna, 1.5, 8, true);
        l->AutoSize = false;
        l->Width = latLuna;
        l->Alignment = taRightJustify;
    }
    auto* lt = Eticheta(CapTabel, QStringLiteral("capTotal"), QStringLiteral("Total"), stangaLuni + 12 * latLuna, 1.5, 8, true);
    lt->AutoSize = false;
    lt->Width = latLuna + 2;
    lt->Alignment = taRightJustify;
    Detaliu->Height = 6 * 4.5 + 2;
    Detaliu->Frame.DrawBottom = true;
    Detaliu->Frame.Width = 0.5;
    Expresie(Detaliu, QStringLiteral("pers"), QStringLiteral("pers"), 0, 0.5, 60, {}, taLeftJustify, 9);
    concediu = Eticheta(Detaliu, QStringLiteral("concediu"), QString(), 0, 6, 8);
    concediu2 = Eticheta(Detaliu, QStringLiteral("concediu2"), QString(), 0, 10.5, 8);
    int k = 0;
    for (const auto& [cap, camp] : kFeluriConcediu) {
        const double sus = 0.5 + 4.5 * k;
        Eticheta(Detaliu, QStringLiteral("fel_%1").arg(QLatin1String(camp)), QString::fromUtf8(cap), 60, sus, 7);
        QStringList termeni;
        for (int m = 1; m <= 12; ++m) {
            const QString c = QString::fromLatin1(camp) + QString::number(m);
            termeni << c;
            Expresie(Detaliu, c, c, stangaLuni + (m - 1) * latLuna, sus, latLuna, QStringLiteral("0"), taRightJustify, 8);
        }
        Expresie(Detaliu, QStringLiteral("total_%1").arg(QLatin1String(camp)), termeni.join(u'+'),
                 stangaLuni + 12 * latLuna, sus, latLuna + 2, QStringLiteral("0"), taRightJustify, 8);
        ++k;
    }
    Rezumat->Frame.DrawTop = true;
    ListatLa(Rezumat, BandWidth() - 50, 1, QStringLiteral("Listat la :"));
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
    Detaliu->BeforePrint = [this](TQRBand&, bool&) {
        TDataSet* d = DataSet;
        int luate = 0;
        for (int m = 1; m <= 12; ++m)
            luate += d->FieldByName(QStringLiteral("zileco%1").arg(m)).AsInteger();
        const ZileCuvenite z = CalculeazaZileCuvenite(
            d->FieldByName(QStringLiteral("idpers")).AsInteger(), d->FieldByName(QStringLiteral("vechime_aa")).AsInteger(),
            d->FieldByName(QStringLiteral("vechime_ll")).AsInteger(), d->FieldByName(QStringLiteral("orepezi")).AsInteger(),
            luate, DeterminaZileCuvenite);
        concediu->Caption = QStringLiteral("ZileCO cuvenite ") + QString::number(z.cuvenite);
        concediu2->Caption = QStringLiteral("ZileCO ramase   ") + QString::number(z.ramase);
    };
}

// ---- the others ----

void CreeazaRapoarteleListe()
{
    if (qListaPersonal)
        return;
    TZQuery* calcul = extra_dm->qCalcul;
    qListaPersonal = new TqrLista(QStringLiteral("qListaPersonal"), QStringLiteral("Lista personal"), calcul, poLandscape,
                                  {ColoanaText("Marca", "marca", 18, "marca"), ColoanaText("Nume si prenume", "nume + ' ' + prenume", 60, "nume"),
                                   ColoanaText("Functia", "functia", 50, "functia"), ColoanaSuma("Sal.de incadrare", QStringLiteral("tarifar"), 28),
                                   ColoanaSuma("Ore lucrate", QStringLiteral("orelucrate"), 22), ColoanaSuma("Venit brut", QStringLiteral("salbrut"), 28),
                                   ColoanaSuma("Salariul net", QStringLiteral("salnet"), 28)},
                                  QStringLiteral("idsectie"));
    GrupaPeSectie(qListaPersonal, calcul);

    TZQuery* medicale = extra_dm->qCalculStatMedicale;
    qrStatMedicale = new TqrLista(
        QStringLiteral("qrStatMedicale"), QStringLiteral("STAT CONCEDII MEDICALE"), medicale, poLandscape,
        {ColoanaText("Marca", "marca", 15, "marca"), ColoanaText("Nume si prenume", "nume + ' ' + prenume", 50, "nume"),
         ColoanaNumar("Zile unitate", "zilecmu", 18), ColoanaNumar("Zile FNUASS", "zilecmbfunass", 18), ColoanaNumar("Zile FAAMBP", "zilecmfambp", 18),
         ColoanaSuma("Suma unitate", QStringLiteral("suma_cmu"), 22), ColoanaSuma("Suma FNUASS", QStringLiteral("suma_cma"), 22), ColoanaSuma("Suma FAAMBP", QStringLiteral("suma_cmr"), 22),
         ColoanaSuma("Brut", QStringLiteral("salbrut"), 22), ColoanaSuma("Rest plata", QStringLiteral("restplata"), 22)},
        QStringLiteral("idsectie"));
    GrupaPeSectie(qrStatMedicale, medicale);
    qrStatMedicale->BeforePrint = [](TQuickRep&, bool&) {
        qrStatMedicale->PuneFirma();
        // Only the leave paid from insurance: the unit's part is not shown.
        for (TQRPrintable* p : qrStatMedicale->Celule)
            if (p->Name == u"zilecmu" || p->Name == u"suma_cmu")
                p->Enabled = !DoarAsigurari;
        for (TQRPrintable* p : qrStatMedicale->Totaluri)
            if (p->Name == u"total_suma_cmu")
                p->Enabled = !DoarAsigurari;
    };

    TZQuery* m = dm->qManevra;
    qrConcediiMedicale = new TqrLista(
        QStringLiteral("qrConcediiMedicale"), QStringLiteral("CENTRALIZATOR CONCEDII MEDICALE"), m, poLandscape,
        {ColoanaText("Marca", "marca", 15, "marca"), ColoanaText("Nume si prenume", "nume + ' ' + prenume", 55, "nume"),
         ColoanaText("CNP", "cnp", 30, "cnp"), ColoanaText("Serie", "serie", 18, "serie"), ColoanaText("Numar", "numar", 22, "numar"),
         ColoanaNumar("Zile", "nrzile"), ColoanaNumar("Zile FNUASS", "zilecma", 18),
         {QStringLiteral("Media zilnica"), QStringLiteral("medie"), 25, QStringLiteral("#,##0.00"), {}, taRightJustify,
          QStringLiteral("medie"), {}}},
        QStringLiteral("denumire"));
    GrupaPeCamp(qrConcediiMedicale, m, QStringLiteral("denumire"));
    qrConcediiMedicale->SubsolGrupa->Enabled = false;

    qrAngajatiPlecati = new TqrLista(
        QStringLiteral("qrAngajatiPlecati"), QStringLiteral("Persoane angajate / plecate"), m, poPortrait,
        {ColoanaText("Nume si prenume", "nume + ' ' + prenume", 55, "nume"), ColoanaText("Sectia", "sectie", 35, "sectie"),
         ColoanaText("Functia", "denumire", 35, "functia"), ColoanaText("Data angajarii", "dataangajarii", 25, "dataangajarii"),
         ColoanaText("Data plecarii", "dataplecarii", 25, "dataplecarii")},
        QStringLiteral("angajat"));
    qrAngajatiPlecati->Grupa->BeforePrint = [m](TQRBand&, bool&) {
        qrAngajatiPlecati->sect->Caption = m->FieldByName(QStringLiteral("dataangajarii")).IsNull()
                                               ? QStringLiteral("Persoane plecate")
                                               : QStringLiteral("Persoane angajate");
    };
    qrAngajatiPlecati->SubsolGrupa->Enabled = false;
    qrAngajatiPlecati->Total->Caption = QString();

    qrListaVechime = new TqrLista(QStringLiteral("qrListaVechime"), QStringLiteral("Persoane cu sporul modificat"), m,
                                  poPortrait,
                                  {ColoanaText("Marca", "marca", 18, "marca"), ColoanaText("Nume si prenume", "nume + ' ' + prenume", 60, "nume"),
                                   ColoanaText("Functia", "functia", 50, "functia"),
                                   {QStringLiteral("Procent"), QStringLiteral("procent"), 20, QStringLiteral("0.##"), {},
                                    taRightJustify, QStringLiteral("procent"), {}}},
                                  QStringLiteral("denumire"));
    GrupaPeCamp(qrListaVechime, m, QStringLiteral("denumire"));
    qrListaVechime->SubsolGrupa->Enabled = false;
    qrListaVechime->Total->Caption = QString();

    qrStatPrime = new TqrLista(QStringLiteral("qrStatPrime"), QStringLiteral("STAT PLATA PRIME"), extra_dm->qStatPrime,
                               poLandscape, coloanePrime("prima"));
    qrStatStimulente = new TqrLista(QStringLiteral("qrStatStimulente"), QStringLiteral("STAT PLATA STIMULENTE"),
                                    extra_dm->qStatStimulente, poLandscape, coloanePrime("stimulente"));
    auto centralizator = [](const char* nume, const char* titlu, TZQuery* q, const char* sectie, const char* brut) {
        std::vector<ColoanaRaport> v = coloanePrime(brut);
        v.erase(v.begin(), v.begin() + 2);
        v.insert(v.begin(), ColoanaText("Sectia", sectie, 60, "sectia"));
        return new TqrLista(QString::fromLatin1(nume), QString::fromUtf8(titlu), q, poLandscape, v);
    };
    qrCentralizatorPrime = centralizator("qrCentralizatorPrime", "CENTRALIZATOR PRIME", extra_dm->qCentralizatorPrime,
                                         "denumire", "prima");
    qrCentralizatorStimulente = centralizator("qrCentralizatorStimulente", "CENTRALIZATOR STIMULENTE",
                                              extra_dm->qCentralizatorStimulente, "nume", "stimulente");
    auto fluturas = [](const char* nume, const char* titlu, TZQuery* q, const char* brut) {
        const QString b = QString::fromLatin1(brut);
        return new TqrFluturasSume(QString::fromLatin1(nume), QString::fromUtf8(titlu), q,
                                   {{QStringLiteral("Prima"), b, b},
                                    {QStringLiteral("Somaj"), b + QStringLiteral("_somaj"), b + QStringLiteral("_somaj")},
                                    {QStringLiteral("CAS"), b + QStringLiteral("_cas"), b + QStringLiteral("_cas")},
                                    {QStringLiteral("CASS"), b + QStringLiteral("_sanatate"), b + QStringLiteral("_sanatate")},
                                    {QStringLiteral("Impozit"), b + QStringLiteral("_impozit"), b + QStringLiteral("_impozit")},
                                    {QStringLiteral("Rest de plata"), b + QStringLiteral("_nete"), b + QStringLiteral("_nete")},
                                    {QStringLiteral("Prime pe card"), b + QStringLiteral("_card"), b + QStringLiteral("_card")}},
                                   QStringLiteral("###,###,##0"));
    };
    qrFluturasPrime = fluturas("qrFluturasPrime", "FLUTURAS PRIME", extra_dm->qStatPrime, "prima");
    qrFluturasStimulente = fluturas("qrFluturasStimulente", "FLUTURAS STIMULENTE", extra_dm->qStatStimulente, "stimulente");

    qListaConcedii = new TqListaConcedii;
}
