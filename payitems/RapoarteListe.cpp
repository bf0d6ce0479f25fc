/*
 * Builds the reports of the lists menu once and keeps them in global pointers.
 * CreeazaRapoarteleListe lays out each report and attaches handlers, which read the dataset's
 * current row only when the report prints. Three of the lists share dm->qManevra, so that query
 * has to hold the rows of the list about to be printed. The leave list does arithmetic of its own:
 * for each person its detail handler adds up the holiday days taken and hands them to
 * CalculeazaZileCuvenite, which queries the database for the days due and left.
 */
#include "payitems/RapoarteListe.h"

#include "payitems/Comune.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payitems;

// These stay null until CreeazaRapoarteleListe runs. qListaPersonal also serves as the mark that
// the whole set was built, so it must not be set anywhere else beforehand.
TqrLista *qListaPersonal = nullptr, *qrConcediiMedicale = nullptr, *qrAngajatiPlecati = nullptr,
         *qrListaVechime = nullptr;
TqrFluturasSume *qrFluturasPrime = nullptr, *qrFluturasStimulente = nullptr;
TqListaConcedii* qListaConcedii = nullptr;
// Second names for the group labels inside qrAngajatiPlecati. The labels belong to that report, so
// these pointers are valid only as long as it exists.
TQRLabel *tipAngajati = nullptr, *tttipAngajati = nullptr;

namespace {

// The group of a statement grouped on the section id: its name in the
// header, "TOTAL " and its name in the footer.
void GrupaPeSectie(TqrLista* r, TDataSet* date, const QString& camp = QStringLiteral("idsectie"))
{
    // The handler keeps the raw pointers `r` and `date` and runs at print time, so both the list
    // and its dataset have to outlive every print. The list must have been built with a group
    // field, otherwise `Grupa` and `SubsolGrupa` are null here.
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
    // The field name and the prefix are captured by value because the handler is called long after
    // this function has returned. With the prefix "Sectia: " and a row holding "Contabilitate" the
    // header reads "Sectia: Contabilitate".
    r->Grupa->BeforePrint = [r, date, camp, inainte](TQRBand&, bool&) {
        r->sect->Caption = inainte + date->FieldByName(camp).AsString();
    };
}

}  // namespace

// ---- the leave list ----

namespace {

// Each pair is the printed caption and the stem of twelve field names: "zileco" stands for zileco1
// to zileco12. A new kind needs those twelve fields in the dataset and a taller detail band, whose
// height is worked out for six rows.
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
    // No row gives 0, and so does a null, which libpq returns as empty text. Text that is not a
    // plain whole number, such as 12.5, also converts to 0, so the statement has to return an
    // integer.
    return PQntuples(r.get()) > 0 ? QByteArray(PQgetvalue(r.get(), 0, 0)).toInt() : 0;
}

// Adds one half and drops the fraction, for the whole numbers of the rule.
int rotunjitZile(qint64 numarator, qint64 numitor) { return int((2 * numarator + numitor) / (2 * numitor)); }

}  // namespace

// Takes the days of the seniority band, cuts them to the months served in a first year, then
// optionally scales them by the share of the year worked, and subtracts the days taken. With 21
// days, 100 days worked, 5 taken and 125 working days so far, the scaled right is 21 * 105 / 125 =
// 17.64, rounded to 18, which leaves 13. Each call runs four queries, and the leave list calls it
// for each detail row.
ZileCuvenite payitems::CalculeazaZileCuvenite(int idpers, int vechimeAni, int vechimeLuni, int orepezi, int zileLuate,
                                                bool proratat)
{
    const QString p = dm->PrefixSchema;
    const QByteArray an = QByteArray::number(dm->AnulCurent), luna = QByteArray::number(dm->LunaCurenta);
    // Working days from the start of the year up to and including the current month, the same span
    // as the hours summed below; the two must cover the same months for the proportion to hold.
    // Unlike the other queries, this one reads a table without the schema prefix.
    const int zl = intregSql(QStringLiteral("select coalesce(sum(zilelucratoare), 0) from zilelucratoare where anul = $1 and "
                                         "luna <= $2"),
                          {an, luna});
    // The count only tells whether bands are defined at all, which decides how a person in the
    // first year of service is treated.
    const int benzi = intregSql(QStringLiteral("select count(id) from %1transev").arg(p), {});
    const int ore = intregSql(QStringLiteral("select coalesce(sum(orelucrate), 0) from %1salarizare where idpers = $1 and "
                                          "anul = $2 and luna <= $3")
                               .arg(p),
                           {QByteArray::number(idpers), an, luna});
    // Whole days only: 165 hours at 8 a day give 20. The test avoids a division by zero for a
    // person without hours a day, who then counts as having worked no days.
    const int lucrate = orepezi != 0 ? ore / orepezi : 0;
    // Both ends of a band are included. Where bands overlap, the one with the lowest start wins,
    // then the lowest id, so the answer does not depend on the order of the rows.
    const TPgResult b = dm->db->ExecuteParams(
        QStringLiteral("select zileco from %1transev where dela <= $1 and $1 <= panala order by dela, id limit 1").arg(p),
        {QByteArray::number(vechimeAni)});
    // 21 days apply when no band covers the years served.
    const int zileBanda = PQntuples(b.get()) > 0 ? QByteArray(PQgetvalue(b.get(), 0, 0)).toInt() : 21;
    // In the first year the band's days are shared out by month: 6 months of 21 days give 10.5,
    // rounded to 11. Without any bands the default of 21 is given whole, whatever the months
    // served.
    int cuvenite = vechimeAni == 0 && benzi != 0 ? rotunjitZile(qint64(vechimeLuni) * zileBanda, 12) : zileBanda;
    // The days of leave taken count as worked, so going on leave does not lower the right to it. A
    // year without recorded working days skips the step, since the sum is the divisor. This rounds
    // a second time when the first-year share was rounded above.
    if (zl != 0 && proratat)
        cuvenite = rotunjitZile(qint64(cuvenite) * (lucrate + zileLuate), zl);
    // The days left go negative when more were taken than are due, and the list prints them so.
    return {cuvenite, cuvenite - zileLuate};
}

TqListaConcedii::TqListaConcedii() : RaportTabel(QStringLiteral("qListaConcedii"), A4, poLandscape)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    // The dataset is fixed here, while its rows are read at print time. They have to carry the
    // person's data as well as one field for each kind and month.
    DataSet = extra_dm->qConcedii;
    // The head on every page.
    Titlu->BandType = rbPageHeader;
    TitluRaport->Caption = QStringLiteral("Concedii efectuate in anul");
    TitluRaport->Left = 90;
    // Created empty, and no handler of this class fills it, so the year has to be put into `an`
    // from outside before printing.
    an = Eticheta(Titlu, QStringLiteral("an"), QString(), 150, 8, 12, true);
    const char* const luni[] = {"Ian", "Feb", "Mar", "Apr", "Mai", "Iun", "Iul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const double stangaLuni = 115, latLuna = 11;
    Eticheta(CapTabel, QStringLiteral("capNume"), QStringLiteral("Nume"), 0, 1.5, 8, true);
    for (int m = 0; m < 12; ++m) {
        auto* l = Eticheta(CapTabel, QStringLiteral("capLuna%1").arg(m + 1), QString::fromLatin1(luni[m]),
                           stangaLuni + m * latLuna, 1.5, 8, true);
        // A label that sizes itself would shrink to its text and could not be aligned to the right
        // edge of the column of figures below it.
        l->AutoSize = false;
        l->Width = latLuna;
        l->Alignment = taRightJustify;
    }
    auto* lt = Eticheta(CapTabel, QStringLiteral("capTotal"), QStringLiteral("Total"), stangaLuni + 12 * latLuna, 1.5, 8, true);
    lt->AutoSize = false;
    lt->Width = latLuna + 2;
    lt->Alignment = taRightJustify;
    // Six kinds at 4.5 mm each plus 2 mm of slack. The last row starts at 0.5 + 4.5 * 5 = 23 mm,
    // so the figure 6 has to follow the number of pairs in kFeluriConcediu.
    Detaliu->Height = 6 * 4.5 + 2;
    Detaliu->Frame.DrawBottom = true;
    Detaliu->Frame.Width = 0.5;
    Expresie(Detaliu, QStringLiteral("pers"), QStringLiteral("pers"), 0, 0.5, 60, {}, taLeftJustify, 9);
    concediu = Eticheta(Detaliu, QStringLiteral("concediu"), QString(), 0, 6, 8);
    concediu2 = Eticheta(Detaliu, QStringLiteral("concediu2"), QString(), 0, 10.5, 8);
    int k = 0;
    // One row per kind: the caption at 60 mm, twelve month cells from 115 mm, and the total from
    // 115 + 12 * 11 = 247 mm.
    for (const auto& [cap, camp] : kFeluriConcediu) {
        const double sus = 0.5 + 4.5 * k;
        Eticheta(Detaliu, QStringLiteral("fel_%1").arg(QLatin1String(camp)), QString::fromUtf8(cap), 60, sus, 7);
        QStringList termeni;
        for (int m = 1; m <= 12; ++m) {
            // The field name doubles as the name of the cell and as its expression, so the month
            // number must be written without a leading zero, as in zilecfs3.
            const QString c = QString::fromLatin1(camp) + QString::number(m);
            termeni << c;
            Expresie(Detaliu, c, c, stangaLuni + (m - 1) * latLuna, sus, latLuna, QStringLiteral("0"), taRightJustify, 8);
        }
        // The total is an expression the report evaluates for the row, of the form
        // zileco1+zileco2+...+zileco12, so it needs no handler.
        Expresie(Detaliu, QStringLiteral("total_%1").arg(QLatin1String(camp)), termeni.join(u'+'),
                 stangaLuni + 12 * latLuna, sus, latLuna + 2, QStringLiteral("0"), taRightJustify, 8);
        ++k;
    }
    Rezumat->Frame.DrawTop = true;
    ListatLa(Rezumat, BandWidth() - 50, 1, QStringLiteral("Listat la :"));
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
    // Runs before each person is printed, with the dataset on that person's row. The labels must
    // be filled here because the days due come from queries and cannot be written as a report
    // expression.
    Detaliu->BeforePrint = [this](TQRBand&, bool&) {
        TDataSet* d = DataSet;
        int luate = 0;
        // Only the "zileco" kind reduces the holiday right; medical, unpaid and the other kinds
        // are printed but not subtracted.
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

namespace {

// The page footer's text of a list.
void textPagina(TqrLista* r, const QString& text)
{
    // The label is looked up by name and type; a footer without a "Pagina" component is left as it
    // is.
    if (auto* p = dynamic_cast<TQRSysData*>(r->SubsolPagina->FindComponent(QStringLiteral("Pagina"))))
        p->Text = text;
}

}  // namespace

void CreeazaRapoarteleListe()
{
    // A second call returns at once. Without this test every list would be built again and the
    // globals would lose the first set. The data modules must exist before the first call, because
    // their queries are bound below.
    if (qListaPersonal)
        return;
    TZQuery* calcul = extra_dm->qCalcul;
    qListaPersonal = new TqrLista(QStringLiteral("qListaPersonal"), QStringLiteral("Lista personal"), calcul, poLandscape,
                                  {ColoanaText("Marca", "marca", 18, "marca"), ColoanaText("Nume si prenume", "nume + ' ' + prenume", 60, "nume"),
                                   ColoanaText("Functia", "functia", 50, "functia"), ColoanaSuma("Sal.de incadrare", QStringLiteral("tarifar"), 28),
                                   ColoanaSuma("Ore lucrate", QStringLiteral("orelucrate"), 22), ColoanaSuma("Venit brut", QStringLiteral("salbrut"), 28),
                                   ColoanaSuma("Salariul net", QStringLiteral("salnet"), 28)},
                                  QStringLiteral("idsectie"));
    // Needed after construction: the list creates its group labels empty, and only this gives them
    // the section's name in place of the id the rows are grouped on.
    GrupaPeSectie(qListaPersonal, calcul);

    if (!qrStatMedicale)
        qrStatMedicale = new TqrStatMedicale;
    CreeazaRapoarteleSume();

    // The month's certificates by section.
    TZQuery* m = dm->qManevra;
    // The last column is written out in full because it needs two decimals, which the column
    // helpers do not offer. None of the columns has a total expression, so this list has no sums
    // to print.
    qrConcediiMedicale = new TqrLista(
        QStringLiteral("qrConcediiMedicale"), QStringLiteral("Centralizator Concedii Medicale"), m, poPortrait,
        {ColoanaText("Marca", "marca", 14, "marca"), ColoanaText("Nume", "nume + ' ' + prenume", 45, "nume"),
         ColoanaText("Cnp", "cnp", 27, "cnp"), ColoanaText("Numar", "numar", 18, "numar"), ColoanaText("Serie", "serie", 14, "serie"),
         ColoanaNumar("Nr. de zile", "nrzile"), ColoanaNumar("Sup.de FUNAS", "zilecma", 18),
         {QStringLiteral("Media"), QStringLiteral("medie"), 20, QStringLiteral("0.00"), {}, taRightJustify,
          QStringLiteral("medie"), {}}},
        QStringLiteral("denumire"), QStringLiteral("Nr.crt"));
    qrConcediiMedicale->CapTabel->Height = 6;
    qrConcediiMedicale->Firma->Font.setItalic(false);
    // The rows are grouped on the same field that is shown, so the query has to deliver them
    // ordered by `denumire`, or a section would come up in several groups.
    GrupaPeCamp(qrConcediiMedicale, m, QStringLiteral("denumire"), QStringLiteral("Sectia: "));
    qrConcediiMedicale->Grupa->Frame.DrawTop = true;
    // With no sums in any column the group footer would be an empty strip, and the "TOTAL" caption
    // cleared below would stand with nothing beside it.
    qrConcediiMedicale->SubsolGrupa->Enabled = false;
    qrConcediiMedicale->Total->Caption = QString();
    qrConcediiMedicale->Datal->Font.setItalic(true);
    qrConcediiMedicale->Datal->Text = QStringLiteral("Listat la ");
    textPagina(qrConcediiMedicale, QStringLiteral("Pagina "));

    // Hired, then gone: a group for each, counted, and both counted.
    qrAngajatiPlecati = new TqrLista(
        QStringLiteral("qrAngajatiPlecati"), QStringLiteral("Persoane angajate/plecate in luna curenta"), m, poPortrait,
        {ColoanaText("Nume", "nume + '  ' + prenume", 55, "nume"), ColoanaText("Sectia", "sectie", 35, "sectie"),
         ColoanaText("Functia", "denumire", 35, "functia"), ColoanaText("Data angajarii", "dataangajarii", 24, "dataangajarii"),
         ColoanaText("Data plecarii", "dataplecarii", 24, "dataplecarii")},
        QStringLiteral("angajat"));
    // This list does not use the helpers above for its groups. It renames the ready-made group
    // parts and drives both captions from one handler of its own.
    TqrLista* ap = qrAngajatiPlecati;
    ap->sect->Name = QStringLiteral("tip");
    tipAngajati = ap->sect;
    ap->Grupa->Name = QStringLiteral("grup");
    ap->Grupa->Height = 7;
    LinieOrizontala(ap->Grupa, QStringLiteral("linieGrup"), 0, 6, ap->BandWidth());
    ap->totalsectie->Name = QStringLiteral("tttip");
    tttipAngajati = ap->totalsectie;
    tttipAngajati->Left = 0;
    // COUNT stands in the group footer, so it gives the people of one group; the same expression
    // in the summary further down gives everyone listed.
    RaportTabel::Expresie(ap->SubsolGrupa, QStringLiteral("numarGrup"), QStringLiteral("COUNT"), 60, 1, 20, QStringLiteral("0"),
                          taRightJustify, 8)->Font.setBold(true);
    ap->SubsolGrupa->Frame.DrawBottom = true;
    ap->Total->Caption = QStringLiteral("TOTAL GENERAL");
    RaportTabel::Expresie(ap->Rezumat, QStringLiteral("numarTotal"), QStringLiteral("COUNT"), 60, 1, 20, QStringLiteral("0"),
                          taRightJustify, 8)->Font.setBold(true);
    ap->Datal->Text = QStringLiteral("Listat la:");
    textPagina(ap, QStringLiteral("Pagina "));
    TQRLabel* an = RaportTabel::Eticheta(ap->Titlu, QStringLiteral("anul"), QString(), ap->BandWidth() - 20, 1, 9, true);
    an->AutoSize = false;
    an->Width = 20;
    an->Alignment = taRightJustify;
    // The group field `angajat` is compared with the current month: equal means the hired group,
    // anything else the gone group. The footer's caption is set here too, while the header is
    // handled, so header and footer cannot disagree.
    ap->Grupa->BeforePrint = [m](TQRBand&, bool&) {
        const bool angajati = m->FieldByName(QStringLiteral("angajat")).AsInteger() == dm->LunaCurenta;
        tipAngajati->Caption = angajati ? QStringLiteral("Persoane angajate") : QStringLiteral("Persoane plecate");
        tttipAngajati->Caption = angajati ? QStringLiteral("Total persoane angajate:") : QStringLiteral("Total persoane plecate:");
    };
    ap->SubsolGrupa->BeforePrint = nullptr;
    // This replaces the handler the TqrLista constructor installed, so it has to call PuneFirma
    // itself or the company's name would no longer be filled in. The year is read at each print
    // and left blank when the company table is closed or empty.
    ap->BeforePrint = [ap, an](TQuickRep&, bool&) {
        ap->PuneFirma();
        TZTable* mon = dm->tMonitor;
        an->Caption = mon->Active() && !mon->IsEmpty() ? mon->FieldByName(QStringLiteral("anul")).AsString() : QString();
    };

    qrListaVechime = new TqrLista(QStringLiteral("qrListaVechime"), QStringLiteral("Persoane cu sporul modificat"), m,
                                  poPortrait,
                                  {ColoanaText("Marca", "marca", 18, "marca"), ColoanaText("Nume si prenume", "nume + ' ' + prenume", 60, "nume"),
                                   ColoanaText("Functia", "functia", 50, "functia"),
                                   {QStringLiteral("Procent nou"), QStringLiteral("procent"), 22, QStringLiteral("0.##"), {},
                                    taRightJustify, QStringLiteral("procent"), {}}},
                                  QStringLiteral("denumire"));
    // Groups on the text of `denumire` without a prefix. As in the medical list there are no
    // summed columns, so the group footer and the total caption are switched off below.
    GrupaPeCamp(qrListaVechime, m, QStringLiteral("denumire"));
    qrListaVechime->SubsolGrupa->Enabled = false;
    qrListaVechime->Total->Caption = QString();
    qrListaVechime->Datal->Enabled = false;
    qrListaVechime->Rezumat->Frame.DrawTop = false;

    // The amounts are given as {caption, expression, name, picture}. An entry that stops after the
    // name takes the picture "0" from the structure's default, so it prints without thousands
    // separators.
    auto fluturas = [](const char* nume, TZQuery* q, std::vector<TqrFluturasSume::Suma> sume) {
        return new TqrFluturasSume(QString::fromLatin1(nume), q, sume);
    };
    const QString masca = QStringLiteral("###,###,##0");
    // The premium payslip prints every part of the premium, the bonus
    // payslip the bonus, its health contribution, tax, net and card part.
    qrFluturasPrime = fluturas("qrFluturasPrime", extra_dm->qStatPrime,
                               {{QStringLiteral("Prima"), QStringLiteral("prima"), QStringLiteral("prima"), masca},
                                {QStringLiteral("Somaj"), QStringLiteral("prima_somaj"), QStringLiteral("prima_somaj"), masca},
                                {QStringLiteral("CAS"), QStringLiteral("prima_cas"), QStringLiteral("prima_cas"), masca},
                                {QStringLiteral("CASS"), QStringLiteral("prima_sanatate"), QStringLiteral("prima_sanatate")},
                                {QStringLiteral("Impozit"), QStringLiteral("prima_impozit"), QStringLiteral("prima_impozit")},
                                {QStringLiteral("Rest de plata"), QStringLiteral("prima_nete"), QStringLiteral("prima_nete")},
                                {QStringLiteral("Prime pe card"), QStringLiteral("prima_card"), QStringLiteral("prima_card")}});
    // Each name has to be unique within the payslip, because it names the amount's cell and, with
    // "l_" in front, its caption.
    qrFluturasStimulente = fluturas(
        "qrFluturasStimulente", extra_dm->qStatStimulente,
        {{QStringLiteral("Stimulente"), QStringLiteral("stimulente"), QStringLiteral("stimulente"), masca},
         {QStringLiteral("Sanatate"), QStringLiteral("stimulente_sanatate"), QStringLiteral("stimulente_sanatate"), masca},
         {QStringLiteral("Impozit"), QStringLiteral("stimulente_impozit"), QStringLiteral("stimulente_impozit")},
         {QStringLiteral("Rest de plata"), QStringLiteral("stimulente_nete"), QStringLiteral("stimulente_nete")},
         {QStringLiteral("Stimulente pe card"), QStringLiteral("stimulente_card"), QStringLiteral("stimulente_card")}});

    // The leave list comes last and takes nothing from the reports above; its
    // `DeterminaZileCuvenite` stays false until a caller asks for days in proportion.
    qListaConcedii = new TqListaConcedii;
}
