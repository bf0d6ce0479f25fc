/*
 * Prints a sheet on one employee from two queries of dm, both filtered by the same id. The single
 * row in qManevra feeds the title and the summary, while the rows of qManevra2 drive the detail
 * band, one printed line for each row. Deschide replaces the SQL of both queries and opens them,
 * so it has to run before the report prints. During printing a handler looks at the kind of the
 * current row and adapts the look of the line.
 */
#include "personnel/uqrFisaEvidenta.h"

#include "personnel/RaportPersonal.h"
#include "platform/db/ZQuery.h"
#include "shell/udm.h"

using namespace personnel;

namespace {

constexpr double kPunctEvidenta = 9;

// The birth date of a personal numeric code: its century by the first digit
// (1, 2: 1900s; 3, 4: 1800s; 5, 6: 2000s; residents and foreigners, whose
// code does not tell, 1900s).
const char* const kDataNasteriiCnp =
    "substr(p.cnp, 6, 2) || '/' || substr(p.cnp, 4, 2) || '/' || "
    "(case when left(p.cnp, 1) in ('3', '4') then '18' when left(p.cnp, 1) in ('5', '6') then '20' else '19' end) "
    "|| substr(p.cnp, 2, 2)";

// Married or not, in the form of the person's sex (odd first digit: a man).
const char* const kStareCivila =
    "(case when left(p.cnp, 1) in ('1', '3', '5', '7') then (case when p.starecivila then 'casatorit' "
    "when not p.starecivila then 'necasatorit' end) when left(p.cnp, 1) in ('2', '4', '6', '8') then (case when "
    "p.starecivila then 'casatorita' when not p.starecivila then 'necasatorita' end) end)";

// Locality, county and function come from subselects and not from joins, so the person's row is
// returned even when those links are null; a dash then stands in for the name. An id that matches
// no row gives null, not the dash.
QString sqlIdentitate()
{
    QString s = QStringLiteral(
        "select p.nume, p.prenume, p.cnp, p.seriabi, p.numarulbi, p.strada, p.nr, p.bloc, p.scara, p.etaj, p.ap, "
        "p.sector, p.telefon, p.email, p.codpostal, p.elibde, p.elibla, "
        "(case when p.idlocalitate is null then '-' else (select l.nume from %1localitati l where l.id = "
        "p.idlocalitate) end) as localitate, "
        "(case when p.idlocalitate is null then '-' else (select j.nume from %1judete j where j.id = (select "
        "l.idjudet from %1localitati l where l.id = p.idlocalitate)) end) as judet, "
        "(case when p.id_functie is null then '-' else (select f.denumire from %1functii f where f.id = "
        "p.id_functie) end) as functie, "
        "(case when p.id_functie is null then '-' else (select f.gradatia from %1functii f where f.id = "
        "p.id_functie) end) as gradatie, ");
    // A null marital flag, or a code whose first digit is not 1 to 8, falls through the cases and
    // gives null, so nothing is claimed about the person.
    s += QString::fromLatin1(kStareCivila) + QStringLiteral(" as stare, ");
    // In these pieces %1 is the language and is filled at once, before the piece joins s, giving
    // for instance "(case when p.engleza then 'engleza' else '' end) as engleza". Were it left for
    // the last arg, the schema prefix would land there. The aliases must match the names the
    // summary band prints.
    for (const char* limba : {"engleza", "franceza", "germana", "italiana", "rusa"})
        s += QStringLiteral("(case when p.%1 then '%1' else '' end) as %1, ").arg(QString::fromLatin1(limba));
    // The date is cut out of the code as text: a code starting with 2850312 gives 12/03/1985, day
    // from places 6 and 7, month from 4 and 5, year from 2 and 3.
    s += QString::fromLatin1(kDataNasteriiCnp) + QStringLiteral(" as data from %1personal p where p.id = :id");
    return s.arg(dm->PrefixSchema);
}

// The dependants, a heading, the studies; `ordine` keeps them in that order.
QString sqlLiniiEvidenta()
{
    // The first select names the columns for the whole union, so a study's specialization arrives
    // as prenume, its locality as cnp and its year of graduation as start. Dates are turned into
    // text to fit beside those values, without padding zeros: 5/3/2010. The heading row depends on
    // no table, so at least one line comes back even for an employee without dependants or
    // studies.
    return QStringLiteral(
               "select 1 as ordine, c.id as rand, c.nume, c.prenume, c.cnp, to_char(c.startintretinere, "
               "'FMDD/FMMM/YYYY') as start, to_char(c.stopintretinere, 'FMDD/FMMM/YYYY') as stop from "
               "%1coasigurati c where c.idpers = :id "
               "union all select 2, 0, '', '', 'STUDII SI SPECIALIZARI', ' ', ' ' "
               "union all select 3, s.id, s.nume, s.specializare, s.localitate, s.promotia, ' ' from %1studii s "
               "where s.idpers = :id order by ordine, rand")
        .arg(dm->PrefixSchema);
}

// The text is set before the parameter because :id is looked up by name in it; the one value
// serves both places where the lines' query uses :id.
void deschideEvidenta(TZQuery* q, const QString& sql, int idpers)
{
    q->Close();
    q->SQL.SetText(sql);
    q->ParamByName(QStringLiteral("id")).SetValue(idpers);
    q->Open();
}

// The qualifier is needed because the report's own dataset is qManevra2, which also has nume,
// prenume and cnp: a bare name would print the line's field instead of the employee's.
TQRExpr* campEvidenta(TQRBand* b, const char* nume, double x, double y, double latime)
{
    return ValoareRaport(b, QString::fromLatin1(nume), QStringLiteral("qManevra.") + QString::fromLatin1(nume), x, y,
                         latime, taLeftJustify, kPunctEvidenta);
}

// The value starts latimeEticheta to the right of the caption: "Numele:" at 0 with 16 for the
// caption puts the name at 16, and its width of 60 ends it at 76.
void cuEtichetaEvidenta(TQRBand* b, const char* eticheta, const char* nume, double x, double y, double latimeEticheta,
                double latime)
{
    TextRaport(b, QStringLiteral("et_") + QString::fromLatin1(nume), QString::fromLatin1(eticheta), x, y, kPunctEvidenta);
    campEvidenta(b, nume, x + latimeEticheta, y, latime);
}

TQRShape* casetaEvidenta(TQRBand* b, const QString& nume, double x, double y, double w, double h)
{
    auto* s = new TQRShape(b, nume);
    s->Left = x;
    s->Top = y;
    s->Width = w;
    s->Height = h;
    return s;
}

}  // namespace

TqrFisaEvidenta::TqrFisaEvidenta() : TQuickRep(nullptr, QStringLiteral("qrFisaEvidenta"))
{
    PaperSize = Letter;
    Orientation = poPortrait;
    // The lines' query sets how many times the detail band prints; qManevra is added beside it so
    // that expressions can name its fields.
    DataSet = dm->qManevra2;
    AddDataSet(dm->qManevra);

    TQRBand* t = Banda(this, rbTitle, QStringLiteral("QRBand1"), 122);
    Firma = TextRaport(t, QStringLiteral("Firma"), QString(), 0, 0, 10, true);
    TextRaport(t, QStringLiteral("Titlu"), QStringLiteral("FISA DE EVIDENTA NR:"), 60, 8, 14, true);
    cuEtichetaEvidenta(t, "Numele:", "nume", 0, 20, 16, 60);
    cuEtichetaEvidenta(t, "Prenumele", "prenume", 90, 20, 20, 70);
    cuEtichetaEvidenta(t, "Data nasterii", "data", 0, 27, 22, 30);

    // The box runs from 35 to 69 and encloses the address rows below, which start at 42, 49, 56
    // and 63; moving a row means checking the box too.
    casetaEvidenta(t, QStringLiteral("CasetaAdresa"), 0, 35, 190, 34);
    TextRaport(t, QStringLiteral("Adresa"), QStringLiteral("ADRESA"), 85, 36, kPunctEvidenta, true);
    cuEtichetaEvidenta(t, "Localitate", "localitate", 2, 42, 18, 60);
    cuEtichetaEvidenta(t, "Judet", "judet", 85, 42, 12, 45);
    cuEtichetaEvidenta(t, "Sector", "sector", 150, 42, 13, 20);
    cuEtichetaEvidenta(t, "Strada", "strada", 2, 49, 18, 60);
    cuEtichetaEvidenta(t, "Numar", "nr", 85, 49, 12, 15);
    cuEtichetaEvidenta(t, "Bloc", "bloc", 115, 49, 10, 15);
    cuEtichetaEvidenta(t, "Scara", "scara", 150, 49, 13, 15);
    cuEtichetaEvidenta(t, "Etaj", "etaj", 2, 56, 18, 15);
    cuEtichetaEvidenta(t, "Ap:", "ap", 40, 56, 8, 15);
    cuEtichetaEvidenta(t, "Cod postal", "codpostal", 85, 56, 20, 25);
    cuEtichetaEvidenta(t, "Telefon", "telefon", 2, 63, 18, 50);

    casetaEvidenta(t, QStringLiteral("CasetaBuletin"), 0, 72, 190, 28);
    TextRaport(t, QStringLiteral("Buletin"), QStringLiteral("BULETIN IDENTITATE"), 75, 73, kPunctEvidenta, true);
    cuEtichetaEvidenta(t, "Seria:", "seriabi", 2, 79, 14, 20);
    cuEtichetaEvidenta(t, "Nmar:", "numarulbi", 50, 79, 12, 30);
    cuEtichetaEvidenta(t, "CNP", "cnp", 110, 79, 10, 40);
    cuEtichetaEvidenta(t, "Data elib:", "elibla", 2, 86, 20, 30);
    cuEtichetaEvidenta(t, "Elib. pol", "elibde", 60, 86, 18, 80);
    cuEtichetaEvidenta(t, "Starecivila:", "stare", 0, 104, 22, 40);
    TextRaport(t, QStringLiteral("Copii"), QStringLiteral("Copii si persoane deduse"), 0, 114, 10, true);

    TQRBand* d = Banda(this, rbDetail, QStringLiteral("QRBand2"), 6);
    ValoareRaport(d, QStringLiteral("nume_linie"), QStringLiteral("nume"), 0, 0.5, 40, taLeftJustify, kPunctEvidenta);
    ValoareRaport(d, QStringLiteral("prenume_linie"), QStringLiteral("prenume"), 42, 0.5, 45, taLeftJustify, kPunctEvidenta);
    cnp = ValoareRaport(d, QStringLiteral("cnp_linie"), QStringLiteral("cnp"), 89, 0.5, 45, taLeftJustify, kPunctEvidenta);
    ValoareRaport(d, QStringLiteral("start"), QStringLiteral("start"), 136, 0.5, 22, taLeftJustify, kPunctEvidenta);
    // The expression is a quoted constant, so the dash does not depend on any field; InainteLinie
    // decides where it stops being shown.
    Liniuta = ValoareRaport(d, QStringLiteral("Liniuta"), QStringLiteral("'-'"), 159, 0.5, 3, taCenter, kPunctEvidenta);
    ValoareRaport(d, QStringLiteral("stop"), QStringLiteral("stop"), 163, 0.5, 22, taLeftJustify, kPunctEvidenta);

    TQRBand* s = Banda(this, rbSummary, QStringLiteral("QRBand3"), 24);
    TextRaport(s, QStringLiteral("Limbi"), QStringLiteral("Limbi straine cunoscute:"), 0, 3, kPunctEvidenta, true);
    // The languages stand at fixed places, 45, 67, 89, 111 and 133; one the employee does not know
    // has an empty text and leaves its gap.
    double x = 45;
    for (const char* limba : {"engleza", "franceza", "germana", "italiana", "rusa"}) {
        campEvidenta(s, limba, x, 3, 20);
        x += 22;
    }
    cuEtichetaEvidenta(s, "Functia:", "functie", 0, 10, 16, 100);
    cuEtichetaEvidenta(s, "Gradatia", "gradatie", 0, 16, 16, 40);

    // The dash is switched on again for each run, since the line handler only ever hides it;
    // without this a second printing of the same report would lose it on the dependants' lines.
    BeforePrint = [this](TQuickRep&, bool&) {
        Firma->Caption = NumeFirma();
        Liniuta->Visible = true;
    };
    d->BeforePrint = [this](TQRBand&, bool&) { InainteLinie(); };
}

// Works only with the rows sorted by ordine: the dash is hidden at row kind 2 and stays hidden for
// the kind 3 rows that follow.
void TqrFisaEvidenta::InainteLinie()
{
    // The dependants' lines carry the dash; the heading of the studies is
    // shaded and the studies after it go without.
    const bool antet = DataSet->FieldByName(QStringLiteral("ordine")).AsInteger() == 2;
    // The fill shows only on a field that is not transparent. Both settings are made anew on every
    // line, so the grey of the heading does not carry over to the studies.
    cnp->Transparent = !antet;
    cnp->Color = antet ? QColor(192, 192, 192) : QColor(Qt::white);
    if (antet)
        Liniuta->Visible = false;
}

void TqrFisaEvidenta::Deschide(int idpers)
{
    // Both queries take the same id, so title and lines speak of the same person. For an id
    // without a person the first is empty, while the second still returns its heading row.
    deschideEvidenta(dm->qManevra, sqlIdentitate(), idpers);
    deschideEvidenta(dm->qManevra2, sqlLiniiEvidenta(), idpers);
}
