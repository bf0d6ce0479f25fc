/*
 * Shows the month's payroll sheets section by section, with a joint total after two or more, or
 * else the pay list; StatLichidare asks which. It also prepares the sheet for differences against
 * another schema and builds the heading lines and SQL texts these statements need. The sheets read
 * extra_dm's qCalcul, while the attendance check, the total and the pay list take turns on dm's
 * qManevra, each with a borrowed text. The report objects are reused, so captions and switches are
 * set again before each preview.
 */
#include "payroll/RulareStatLichidare.h"

#include "components/uAsteptati.h"
#include "components/uQuenorPreview.h"
#include "payroll/Interogari.h"
#include "payroll/quStatLichidareUnivA3.h"
#include "payroll/uIntrebareStat.h"
#include "payroll/uqrListaPlata.h"
#include "payroll/uqrStatLichidare.h"
#include "payroll/uqrStatLichidareTotal.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/uEditorCatalog.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

namespace payroll {

namespace {

// Reads the current row of tMonitor, the company's own data, from which the heading lines are put
// together.
QString monitor(const char* coloana) { return dm->tMonitor->FieldByName(QString::fromLatin1(coloana)).AsString(); }

// Sections 1 and 4 give "{1,4}". An empty list would give "{}" and select nothing, so the callers
// pass at least one id.
QString textSectii(const QList<int>& sectii)
{
    QStringList ids;
    for (int id : sectii)
        ids << QString::number(id);
    return u'{' + ids.join(u',') + u'}';
}

// The statement texts of this file that it is used with all name these two parameters; a text may
// repeat them and still needs one binding.
void legaLuna(TZQuery* q)
{
    q->ParamByName(QStringLiteral("luna")).SetAsInteger(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetAsInteger(dm->AnulCurent);
}

// Names the first employee of the section whose month has no hours and no
// days; the sheet is printed all the same.
void VerificaPontaj(int idsectie)
{
    TZQuery* q = dm->qManevra;
    TextImprumutat text(q, TextPontajIncomplet(dm->PrefixSchema));
    legaLuna(q);
    q->ParamByName(QStringLiteral("idsectie")).SetAsInteger(idsectie);
    q->Open();
    // The rows come ordered by id, so the first is the employee with the lowest id among those
    // without attendance.
    if (!q->IsEmpty()) {
        q->First();
        // The name is copied before the query closes, and the query is closed before the message
        // waits for an answer.
        const QString nume = q->FieldByName(QStringLiteral("nume")).AsString() + u' ' +
                             q->FieldByName(QStringLiteral("prenume")).AsString();
        q->Close();
        ShowMessage(QStringLiteral("Pontaj incomplet la ") + nume);
    }
}

// Serves both the ordinary sheet and the one of differences. It writes each of these captions and
// switches anew, so nothing set for the previous section or the other kind of sheet stays on the
// report.
void PregatesteStat(bool itm, const QString& sectia)
{
    TqrStatLichidare* r = qrStatLichidare;
    // The three company lines show on the ITM listing alone; their captions are filled either way.
    for (TQRLabel* l : {r->t1, r->t2, r->t3})
        l->Enabled = itm;
    r->t1->Caption = LinieSediu();
    r->t2->Caption = LinieInregistrare();
    r->t3->Caption = LinieItm();
    r->ArataDetalii = dm->DetaliiStat;
    r->Datal->Enabled = dm->DataPeListe;
    const QString luna = dm->NumeLuna[size_t(dm->LunaCurenta)];
    r->QRLabel2->Caption = luna + QStringLiteral(" - ") + QString::number(dm->AnulCurent);
    r->QRLabel49->Caption = QStringLiteral("Total ") + sectia;
    r->QRLabel157->Caption = sectia + QStringLiteral(" - ") + luna + u' ' + QString::number(dm->AnulCurent);
    r->QRLabel163->Caption = QStringLiteral("Editat cu Paxtor Brevanta versiunea %1.%2")
                                 .arg(dm->VersiuneMajora)
                                 .arg(dm->VersiuneMinora);
}

}  // namespace

}  // namespace payroll

// Runs the ordinary sheet in difference mode, without the ITM lines. The mode is a switch on the
// shared report object, so it must not outlast this preview.
void TqrStatLichidare::PrevizualizeazaDiferente(const QString& sectia, const QString& schema)
{
    payroll::PregatesteStat(false, sectia);
    // Clears the switch when the function ends, also by an exception; otherwise the next ordinary
    // sheet would still be in difference mode.
    struct Iesire {
        TqrStatLichidare* r;
        ~Iesire() { r->StatDiferenta = false; }
    } iesire{this};
    StatDiferenta = true;
    SchemaDiferenta = schema;
    Previzualizeaza(this);
}

namespace payroll {

namespace {

void StatPlata()
{
    // The question comes up only when the ITM code has at least two characters; without one the
    // sheets print without the ITM lines.
    const bool itm = monitor("coditm").length() > 1 &&
                     MessageBox(QStringLiteral("          Listare stat pentru ITM ?"), QStringLiteral("Intrebare"),
                                MB_YESNO | MB_ICONQUESTION) == IDYES;
    // No question about the sources of finance: the sheets would be the same
    // whatever the answer.
    if (!fCereSectii || fCereSectii->ShowModal() != mrOk)
        return;
    // Holds the sections really found, and the total is built from these: with 1, 4 and 9 ticked
    // and 9 missing from tSectii, it covers "{1,4}".
    QList<int> tiparite;
    TZQuery* calcul = extra_dm->qCalcul;
    for (int id : fCereSectii->SectiiSelectate()) {
        // Locate also sets the current row, from which the section's name is read further down.
        if (!dm->tSectii->Locate(QStringLiteral("id"), {id}))
            continue;
        tiparite << id;
        if (dm->Atentionare)
            VerificaPontaj(id);
        // Closed before the parameters change, so that Open fetches the rows of this section.
        calcul->Close();
        calcul->ParamByName(QStringLiteral("idsectie")).SetAsInteger(id);
        calcul->ParamByName(QStringLiteral("ordonare")).SetAsInteger(dm->SortareListe);
        calcul->Open();
        // Lives for one pass of the loop, so it also covers the continue of the piece-work layout.
        InchideLaFinal inchide(calcul);
        const QString sectia = dm->tSectii->FieldByName(QStringLiteral("denumire")).AsString();
        // If the switch is on but this report does not exist, the ordinary sheet below is shown.
        if (dm->Trelmax && qrStatLichidareUnivA3) {
            // The customer's piece-work layout.
            TqrStatLichidareUnivA3* r = qrStatLichidareUnivA3;
            for (TQRLabel* l : {r->t1, r->t2, r->t3})
                l->Enabled = itm;
            r->t1->Caption = LinieSediu();
            r->t2->Caption = LinieInregistrare();
            r->t3->Caption = LinieItm();
            r->Datal->Enabled = dm->DataPeListe;
            r->QRLabel2->Caption = dm->NumeLuna[size_t(dm->LunaCurenta)] + QStringLiteral(" - ") + QString::number(dm->AnulCurent);
            r->QRLabel49->Caption = QStringLiteral("Total ") + sectia;
            Previzualizeaza(r);
            continue;
        }
        PregatesteStat(itm, sectia);
        Previzualizeaza(qrStatLichidare);
    }
    // A total over one section would repeat its sheet, so it takes at least two printed sections.
    if (tiparite.size() < 2 || dm->Trelmax || !qrStatLichidareTotal)
        return;
    TZQuery* q = dm->qManevra;
    TextImprumutat text(q, TextTotalSectii(dm->PrefixSchema));
    legaLuna(q);
    // The general summary, not the one by staff type.
    q->ParamByName(QStringLiteral("functie")).SetAsBoolean(false);
    q->ParamByName(QStringLiteral("sectii")).SetAsString(textSectii(tiparite));
    {
        AsteptatiPeDurata asteptati;
        q->Open();
    }
    // The report is told which sections the total stands for before it is previewed.
    qrStatLichidareTotal->Sectii = tiparite;
    Previzualizeaza(qrStatLichidareTotal);
}

void ListaPlata()
{
    TZQuery* q = dm->qManevra;
    // Held outside the block because the preview further down still reads the rows of this text.
    std::unique_ptr<TextImprumutat> text;
    {
        AsteptatiPeDurata asteptati;
        // Salary type 3 is not asked about sections and lists them all.
        if (TipSalarizare() == 3) {
            text = std::make_unique<TextImprumutat>(q, TextListaPlataTip3(dm->PrefixSchema));
        } else {
            // Cancelling the window does not stop the list: as with no tick, the list stays empty
            // and all sections print.
            QList<int> sectii;
            if (fCereSectii && fCereSectii->ShowModal() == mrOk)
                sectii = fCereSectii->SectiiSelectate();
            text = std::make_unique<TextImprumutat>(q, TextListaPlata(dm->PrefixSchema, !sectii.isEmpty()));
            // The :sectii parameter exists only in the text built for chosen sections, hence the
            // same test as above.
            if (!sectii.isEmpty())
                q->ParamByName(QStringLiteral("sectii")).SetAsString(textSectii(sectii));
        }
        legaLuna(q);
        q->Open();
    }
    if (!qrListaPlata)
        return;
    qrListaPlata->luna->Caption = QStringLiteral("pentru luna  ") + dm->NumeLuna[size_t(dm->LunaCurenta)] + u' ' +
                                  QString::number(dm->AnulCurent);
    Previzualizeaza(qrListaPlata);
}

}  // namespace

// The town and the street are written even when empty, while the other parts appear with their
// prefix only if filled. Number 5, no block and apartment 12 add " nr. 5 ap. 12".
QString LinieSediu()
{
    QString t = QStringLiteral("Sediu: ") + monitor("localitate") + QStringLiteral(" str. ") + monitor("strada");
    const struct {
        const char* prefix;
        const char* coloana;
    } parti[] = {{" nr. ", "nr"},     {" bloc ", "bloc"},       {" sc. ", "scara"},
                 {" ap. ", "apartament"}, {" jud. ", "judet"}};
    for (const auto& p : parti) {
        const QString v = monitor(p.coloana);
        if (!v.isEmpty())
            t += QString::fromLatin1(p.prefix) + v;
    }
    return t;
}

QString LinieInregistrare()
{
    return QStringLiteral("CUI ") + monitor("cui") + QStringLiteral("  Reg.comert ") + monitor("registrucomertului");
}

QString LinieItm() { return QStringLiteral("cod ITM ") + monitor("coditm"); }

// The left join keeps employees without a medical certificate. The coalesce calls matter because a
// single null would make the whole sum null, which is not equal to 0, and the employee would be
// missed. Eight hours worked and nothing else give 8, so that employee is not listed.
QString TextPontajIncomplet(const QString& p)
{
    // One row per certificate of the month (none: zeros); the section's
    // employees, by id, whose month sums to nothing.
    return QStringLiteral(
               "select foo.id as idpers, foo.nume, foo.prenume from (select p.id, p.idsectie, p.nume, p.prenume, "
               "coalesce(med.zilecma, 0) as zilecma, coalesce(med.zilecmu, 0) as zilecmu, "
               "coalesce(med.zilecmr, 0) as zilecmr, coalesce(med.sumacmru, 0) as sumacmru "
               "from %1personal as p left join %1concediimedicale as med on p.id = med.idpers and med.luna = :luna "
               "and med.anul = :anul) as foo, %1salarizare as s where s.idpers = foo.id and s.luna = :luna and "
               "s.anul = :anul and foo.idsectie = :idsectie and (coalesce(orelucrate, 0) + coalesce(orenoapte, 0) + "
               "coalesce(oreinvoire, 0) + coalesce(orenemotivate, 0) + coalesce(zilecfs, 0) + "
               "coalesce(ziledelegatie, 0) + coalesce(zile_crestere_copil, 0) + coalesce(zileco, 0) + foo.zilecmu + "
               "foo.zilecma + foo.zilecmr + foo.sumacmru + coalesce(zile_st, 0)) = 0 order by foo.id")
        .arg(p);
}

// Leaves four parameters to the caller: the month, the year, functie and the sections as array
// text.
QString TextTotalSectii(const QString& p)
{
    return QStringLiteral("select * from %1calcul_centralizator(:luna, :anul, :functie, 0) "
                          "where idsectie = any(cast(:sectii as integer[]))")
        .arg(p);
}

// Lists employees with a payroll row in the month who have no bank row for it, or whose first bank
// row by id has a settlement sum of 0 or null. The "order by id limit 1" keeps each subquery to
// one value, since a second row would make the comparison fail.
QString TextListaPlataTip3(const QString& p)
{
    return QStringLiteral(
               "select sect.id as idsectie, sect.denumire, nume, prenume, restplata, cnp, functia from %1personal as p, "
               "%1salarizare as s, %1sectii as sect where sect.id = p.idsectie and p.id = s.idpers and s.luna = :luna "
               "and s.anul = :anul and (s.idpers not in (select idpers from %1conturilabanci where luna = :luna and "
               "anul = :anul) or (select sumalichidare from %1conturilabanci where idpers = s.idpers and luna = :luna "
               "and anul = :anul order by id limit 1) = 0 or (select sumalichidare from %1conturilabanci where "
               "idpers = s.idpers and luna = :luna and anul = :anul order by id limit 1) is null) "
               "order by sect.id, nume, prenume")
        .arg(p);
}

// Lists those without a bank row in the month and those whose first bank row differs from
// restplata_cu_card: 900 against 1000 is listed, 1000 against 1000 is not. A null sum needs its
// own test, because a comparison with null is not true.
QString TextListaPlata(const QString& p, bool peSectii)
{
    const QString s4 =
        QStringLiteral("select * from %1calcul_stat(0, :luna, :anul, 0, 0, 1) as ca where ca.idpers not in "
                       "(select idpers from %1conturilabanci where luna = :luna and anul = :anul) or (select "
                       "sumalichidare from %1conturilabanci where idpers = ca.idpers and luna = :luna and anul = :anul "
                       "order by id limit 1) <> ca.restplata_cu_card or (select sumalichidare from %1conturilabanci "
                       "where idpers = ca.idpers and luna = :luna and anul = :anul order by id limit 1) is null")
            .arg(p);
    if (!peSectii)
        return s4 + QStringLiteral(" order by ca.idsectie, nume, prenume");
    // The conditions inside are joined by "or" without brackets, so an "and" added at their end
    // would bind to the last one alone. Wrapping the select applies the section filter to all of
    // its rows.
    return QStringLiteral("select * from (") + s4 +
           QStringLiteral(") as xx where xx.idsectie = any(cast(:sectii as integer[])) order by xx.idsectie, "
                          "xx.nume, xx.prenume");
}

void StatLichidare()
{
    // Puts the shared report back to the ordinary sheet before anything is asked.
    if (qrStatLichidare)
        qrStatLichidare->StatDiferenta = false;
    if (!fIntrebareStat || fIntrebareStat->ShowModal() != mrOk)
        return;
    // The first choice prints the sheets; any other index leads to the pay list.
    if (fIntrebareStat->ItemIndex() == 0)
        StatPlata();
    else
        ListaPlata();
}

}  // namespace payroll
