/*
 * Builds the checks on the yearly sheets and the tax list, as SQL texts and as the printed reports
 * that show them. UmpleVerif gathers its findings in the temporary table verif, which a
 * VerifTemporar must have created on the same connection, and SqlVerif reads them back while that
 * object lives. The other two queries read the permanent tables directly. The reports bind to
 * query columns by name, so a column renamed in a query must be renamed in its report too.
 */
#include "fiscal/VerificareFise.h"

#include "platform/db/ZConnection.h"
#include "shell/BenziRaport.h"

// Each points to the latest report of its kind still registered: the constructor sets it and the
// destructor clears it.
TqrVerificareFise* qrVerificareFise = nullptr;
TqrCnp_eronat* qrCnp_eronat = nullptr;
TqrListaImpozit* qrListaImpozit = nullptr;

namespace fiscal {

// The three one-character columns are flags: a finding puts 'X' in the one of its check and leaves
// the other two NULL.
VerifTemporar::VerifTemporar(TZConnection& db)
    : TabelTemporar(db, QStringLiteral("verif"),
                    QStringLiteral("id int2, sectia varchar(50), nume varchar(50), suma varchar(1), venit varchar(1), "
                                   "negativ varchar(1)"))
{
}

// Returns the number of findings, not of people, since one employee can be listed once by each of
// the three checks. Numbering continues across them: if the first check adds 3 rows, the second
// starts at id 4, because the count is taken before its own rows go in. The hiring and leaving
// months themselves count as worked: for someone hired on 15 May of `anul`, amounts in months 1 to
// 4 are reported and those of May are not. Names and sections are cut to 50 characters to fit
// their columns.
int UmpleVerif(TZConnection& db, const QString& prefix, int anul)
{
    // Each check appends its rows after those already there, numbered on.
    const QString adauga = QStringLiteral(
        "insert into pg_temp.verif (id, sectia, nume, %1) select (select count(*) from pg_temp.verif) + "
        "row_number() over (order by x.nume, x.id), left(x.denumire, 50), left(x.nume, 50), 'X' from (%2) x");
    // Without coalesce a NULL first name would turn the whole joined name into NULL.
    const QString nume = QStringLiteral("coalesce(p.nume, '') || ' ' || coalesce(p.prenume, '')");
    // 1. Amounts in the months of `anul` before the hiring month or after
    // the leaving month of that year.
    db.ExecuteParams(
        adauga.arg(QStringLiteral("suma"),
                   QStringLiteral("select p.id, sect.denumire, %2 as nume from %1personal p join %1sectii sect on "
                                  "p.idsectie = sect.id where (select sum(coalesce(s.venitdebaza, 0) + "
                                  "coalesce(s.impozit, 0) + coalesce(s.deducere, 0)) from %1salarizare s where "
                                  "s.idpers = p.id and s.anul = $1 and ((extract(year from p.dataangajarii) = $1 and "
                                  "extract(month from p.dataangajarii) > s.luna) or (extract(year from "
                                  "p.dataplecarii) = $1 and extract(month from p.dataplecarii) < s.luna))) > 0")
                       .arg(prefix, nume)),
        {QByteArray::number(anul)});
    // 2. No main job here and no type of income among the seven (a type
    // zeroed by the completion, or beyond the boxes, counts as missing).
    db.ExecuteDirect(adauga.arg(
        QStringLiteral("venit"),
        QStringLiteral("select p.id, sect.denumire, %2 as nume from %1personal p join %1sectii sect on p.idsectie = "
                       "sect.id where p.arefunctiedebaza = false and (p.tipvenitff2 is null or p.tipvenitff2 not "
                       "between 1 and 7)")
            .arg(prefix, nume)));
    // 3. A negative deduction, base or tax in a month of `anul`: the surname alone.
    db.ExecuteParams(
        adauga.arg(QStringLiteral("negativ"),
                   QStringLiteral("select p.id, sect.denumire, p.nume from %1personal p join %1sectii sect on "
                                  "p.idsectie = sect.id where exists (select 1 from %1salarizare s where s.idpers = "
                                  "p.id and s.anul = $1 and (s.deducere < 0 or s.venitdebaza < 0 or s.impozit < 0))")
                       .arg(prefix)),
        {QByteArray::number(anul)});
    const TPgResult r = db.Execute(QStringLiteral("select count(*) from pg_temp.verif"));
    return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
}

// Ordering by id keeps the findings grouped by check, and by name within each check. pg_temp
// belongs to the session, so this must run on the connection that filled the table.
QString SqlVerif() { return QStringLiteral("select * from pg_temp.verif order by id"); }

// Lists only codes for which check_cui returns false; a NULL result fails the comparison and
// leaves the person out. In "order by", nume means the joined name of the select list, not the
// surname column.
QString SqlCnpEronate(const QString& prefix)
{
    return QStringLiteral(
        "select coalesce(p.nume, '') || ' ' || coalesce(p.prenume, '') as nume, p.cnp, s.denumire from "
        "%1personal as p join %1sectii as s on p.idsectie = s.id where %1check_cui(p.cnp) = false "
        "order by s.denumire, nume, p.id").arg(prefix);
}

// The list is cumulative: with :luna = 3 it gives one row for each month from January to March
// that has pay rows, or one per section and month with `peSectii`. :luna and :anul stay in the
// text as named parameters for the caller to bind. Both forms return the same column names, so one
// report can print either.
QString SqlListaImpozit(const QString& prefix, bool peSectii)
{
    const QString luna = QStringLiteral(
        "(case luna when 1 then 'Ianuarie' when 2 then 'Februarie' when 3 then 'Martie' when 4 then 'Aprilie' "
        "when 5 then 'Mai' when 6 then 'Iunie' when 7 then 'Iulie' when 8 then 'August' when 9 then 'Septembrie' "
        "when 10 then 'Octombrie' when 11 then 'Noiembrie' when 12 then 'Decembrie' end)");
    const QString sume = QStringLiteral(
        "cast(sum(s.tb) as numeric) as tb, cast(sum(s.venitnet) as numeric) as venitnet, "
        "cast(sum(s.venitdebaza) as numeric) as venitdebaza, cast(sum(s.impozit) as numeric) as impozit, s.luna, s.anul");
    const QString din = QStringLiteral(
        "from %1salarizare s join %1personal p on s.idpers = p.id where p.sedepuneff = true and "
        "s.luna <= :luna and s.anul = :anul").arg(prefix);
    // Sorting by section first keeps a section's months together, which the report's grouping on
    // idsectie needs; otherwise a section would break into several groups.
    if (peSectii)
        return QStringLiteral("select q.impozit, q.venitnet, q.venitdebaza, q.tb, q.luna, %1 as den_luna, q.anul, "
                              "q.idsectie, sect.denumire from (select %2, p.idsectie %3 group by s.luna, s.anul, "
                              "p.idsectie) q join %4sectii sect on sect.id = q.idsectie "
                              "order by q.idsectie, q.luna, q.anul")
            .arg(luna, sume, din, prefix);
    // The constant idsectie puts all the months into a single group, and the blank denumire stands
    // in for the section name.
    return QStringLiteral("select q.*, %1 as den_luna, 0 as idsectie, cast(' ' as text) as denumire from (select %2 %3 "
                          "group by s.luna, s.anul) q order by q.luna, q.anul")
        .arg(luna, sume, din);
}

}  // namespace fiscal

namespace {
// A column named after its field, printing the field.
ColoanaRaport coloana(const char* cap, const char* camp, double latime, TAlignment aliniere = taLeftJustify,
                      bool total = false)
{
    // Field, expression and column name are the same text, so "tb" with `total` set prints tb and
    // totals SUM(tb).
    ColoanaRaport c;
    c.Cap = QString::fromLatin1(cap);
    c.Expresie = c.Nume = QString::fromLatin1(camp);
    c.Latime = latime;
    c.Aliniere = aliniere;
    if (total)
        c.Total = QStringLiteral("SUM(%1)").arg(c.Expresie);
    return c;
}
}  // namespace

TqrVerificareFise::TqrVerificareFise() : RaportTabel(QStringLiteral("qrVerificareFise"), A4, poPortrait)
{
    qrVerificareFise = this;
    // The report is printed even when no finding exists, so a run without errors still gives a
    // sheet.
    PrintIfEmpty = true;
    TitluRaport->Caption = QStringLiteral("Raport verificare corectitudine date din fisele fiscale");
    // Leaves room for the legend: its four lines start at 16 and step by 5, so the last one stands
    // at 31.
    Titlu->Height = 40;
    const char* const legenda[] = {"Situatii analizate:",
                                   "1.Exista sume si coeficienti in lunile in care salariatul nu a lucrat.",
                                   "2.Tipul de venit nedefinit(numai pt.FF2).", "3.Venit sau deducere sau impozit<0"};
    double y = 16;
    int n = 0;
    for (const char* l : legenda) {
        Eticheta(Titlu, QStringLiteral("Legenda%1").arg(++n), QString::fromLatin1(l), 0, y, 8);
        y += 5;
    }
    // The three narrow columns show the flags of verif in the order of the legend's numbered
    // situations.
    Coloane({coloana("Sectia", "sectia", 50, taLeftJustify),
             coloana("Nume", "nume", 70, taLeftJustify),
             coloana("Sit1.", "suma", 15, taCenter),
             coloana("Sit2.", "venit", 15, taCenter),
             coloana("Sit.3", "negativ", 15, taCenter)},
            QStringLiteral("Nr.Crt"));
    LinieOrizontala(Rezumat, QStringLiteral("Linie"), 0, 1, BandWidth());
    // The company details are filled in when printing starts, not when the report is built.
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
}
TqrVerificareFise::~TqrVerificareFise()
{
    // A newer report may have taken over the pointer; it is cleared only if it still refers to
    // this one.
    if (qrVerificareFise == this)
        qrVerificareFise = nullptr;
}

TqrCnp_eronat::TqrCnp_eronat() : RaportTabel(QStringLiteral("qrCnp_eronat"), Letter, poPortrait)
{
    qrCnp_eronat = this;
    TitluRaport->Caption = QStringLiteral("CNP-uri incorecte");
    Coloane({coloana("Sectia", "denumire", 50, taLeftJustify),
             coloana("Nume si prenume", "nume", 80),
             coloana("CNP", "cnp", 40, taLeftJustify)},
            QStringLiteral(" Nr.Crt."));
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
}
TqrCnp_eronat::~TqrCnp_eronat()
{
    if (qrCnp_eronat == this)
        qrCnp_eronat = nullptr;
}

TqrListaImpozit::TqrListaImpozit() : RaportTabel(QStringLiteral("qrListaImpozit"), Letter, poPortrait)
{
    qrListaImpozit = this;
    PrintIfEmpty = true;
    TitluRaport->Caption = QStringLiteral("IMPOZIT PE SALARII");
    Coloane({coloana("Luna", "den_luna", 30, taLeftJustify),
             coloana("Anul", "anul", 15, taLeftJustify),
             coloana("Venit brut", "tb", 30, taRightJustify, true),
             coloana("Venit net", "venitnet", 30, taRightJustify, true),
             coloana("Venit impozabil", "venitdebaza", 30, taRightJustify, true),
             coloana("Impozit", "impozit", 30, taRightJustify, true)},
            QString());
    Eticheta(Rezumat, QStringLiteral("Total"), QStringLiteral("TOTAL"), 0, 1, 8, true);
    // Groups by the id and shows the name, so two sections with the same name stay apart.
    GrupaSectie = Grupa(QStringLiteral("idsectie"), QString(), QStringLiteral("denumire"));
    auto* subsol = new TQRBand(this, QStringLiteral("SubsolGrupa"));
    subsol->BandType = rbGroupFooter;
    subsol->Height = 6;
    subsol->Frame.DrawTop = true;
    // Starts at 2 to skip the month and year columns, which are not summed. It reads the cells
    // made by Coloane, so it must run after it, and reuses their left edge and width to set each
    // sum under its column. ResetAfterPrint restarts the sum for each section: sections of 100 and
    // 40 print 100 and 40, not 100 and 140.
    for (size_t i = 2; i < Celule.size(); ++i)
        Expresie(subsol, QStringLiteral("grupa_") + Celule[i]->Name, QStringLiteral("SUM(%1)").arg(Celule[i]->Expression),
                 Celule[i]->Left, 1, Celule[i]->Width, QString(), taRightJustify, 8)
            ->ResetAfterPrint = true;
    // Ties the band to the group, so that the subtotals come at the end of each section.
    GrupaSectie->FooterBand = subsol;
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
}
TqrListaImpozit::~TqrListaImpozit()
{
    if (qrListaImpozit == this)
        qrListaImpozit = nullptr;
}
