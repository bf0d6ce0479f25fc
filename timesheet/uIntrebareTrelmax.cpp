/*
 * Shows a dialog whose buttons each run a check on employees and their minutes and preview the
 * result grouped by section. The first three take their SQL from TextAnomaliiTrelmax and their
 * layout from TqrAnomaliiTrelmax, both chosen by a list number from 1 to 3. The fourth copies
 * min.dbf into a temporary table and lists the employees missing from it. They all work through
 * dm's shared qManevra, so each run closes it before setting new text and again at the end.
 */
#include "timesheet/uIntrebareTrelmax.h"

#include "components/uQuenorPreview.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZQuery.h"
#include "platform/files/DbfTable.h"
#include "shell/Setari.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {


// Parallel to kConditii: both are read at the list number minus one, so their entries must keep
// the same order.
const char* const kTitluri[] = {
    "Lista cu persoanele salarizate in regie care au minute acord",
    "Lista cu persoanele salarizate in acord care nu au minute acord",
    "Lista cu persoanele plecate care au minute lucrate",
};

// Each is appended to a finished where clause, hence the leading " and". Sorting by se.id keeps a
// section's rows together for the report's group. In the third, coalesce lets 15 minutes of pause
// count even if the other columns are null; a single null would otherwise make the sum null and
// drop the row.
const char* const kConditii[] = {
    " and p.inacord = false and (sal.min_acord > 0 or sal.min_regie > 0) order by se.cod, se.denumire, se.id, p.nume",
    " and p.inacord = true and sal.min_acord <= 0 and sal.orelucrate > 0 order by se.cod, se.denumire, se.id, p.nume",
    " and se.tip = 0 and (coalesce(sal.min_acord, 0) + coalesce(sal.min_regie, 0) + coalesce(sal.min_pauza, 0) + "
    "coalesce(sal.orelucrate_regie, 0) > 0) order by se.cod, se.denumire, se.id, p.nume",
};

// Any key on a list button closes the dialog, as it always did.
class ButonLista : public QPushButton {
public:
    ButonLista(const QString& text, TForm* dialog) : QPushButton(text, dialog), dialog_(dialog) {}

protected:
    // The base handler is not called, so Space and Enter do not click the button either; the lists
    // are started with the mouse. Guard is there because an exception must not travel through Qt's
    // event dispatch.
    void keyPressEvent(QKeyEvent*) override
    {
        TApplication::Guard([this] { dialog_->Close(); });
    }

private:
    // Also the button's parent, which deletes its children, so the pointer stays valid as long as
    // the button lives.
    TForm* dialog_;
};

}  // namespace

TForm* fIntrebareTrelmax = nullptr;

// Null while no dialog exists, so callers have to test the result.
TfIntrebareTrelmax* IntrebareTrelmax() { return dynamic_cast<TfIntrebareTrelmax*>(fIntrebareTrelmax); }

// lista must be 1, 2 or 3, as the array is read without a range check. The text leaves :luna and
// :anul for the caller to bind.
QString TextAnomaliiTrelmax(int lista)
{
    return QStringLiteral("select se.id as idsectie, se.cod, se.denumire, p.nume, p.prenume, p.marca, sal.min_acord, "
                          "sal.min_regie, sal.min_pauza, sal.orelucrate_regie, sal.orelucrate from %1sectii as se, "
                          "%1personal as p, %1salarizare as sal where se.id = p.idsectie and sal.idpers = p.id and "
                          "sal.luna = :luna and sal.anul = :anul")
               .arg(dm->PrefixSchema) +
           QString::fromUtf8(kConditii[lista - 1]);
}

TqrAnomaliiTrelmax::TqrAnomaliiTrelmax(int lista)
    : RaportTabel(QStringLiteral("qrAnomaliiTrelmax%1").arg(lista), A4, poPortrait)
{
    TitluRaport->Caption = QString::fromUtf8(kTitluri[lista - 1]);
    QRLabel7 = Eticheta(Titlu, QStringLiteral("QRLabel7"), QString(), 0, 15, 10, true);
    const QString nume = QStringLiteral("nume + ' ' + prenume");
    std::vector<ColoanaRaport> coloane{{QStringLiteral("Nume si prenume"), nume, 70, {}, {}, taLeftJustify, QStringLiteral("nume"), {}}};
    // The second list selects rows with min_acord of 0 or less, so it has no sums, and for the
    // same reason gets no total caption further down.
    if (lista == 1) {
        coloane.push_back({QStringLiteral("Minute acord"), QStringLiteral("min_acord"), 30, {}, QStringLiteral("SUM(min_acord)"), taRightJustify, QStringLiteral("min_acord"), {}});
        coloane.push_back({QStringLiteral("Minute regie"), QStringLiteral("min_regie"), 30, {}, QStringLiteral("SUM(min_regie)"), taRightJustify, QStringLiteral("min_regie"), {}});
    } else if (lista == 2) {
        coloane.push_back({QStringLiteral("Minute acord"), QStringLiteral("min_acord"), 30, {}, {}, taRightJustify, QStringLiteral("min_acord"), {}});
    } else {
        coloane.push_back({QStringLiteral("Min. acord"), QStringLiteral("min_acord"), 22, {}, QStringLiteral("SUM(min_acord)"), taRightJustify, QStringLiteral("min_acord"), {}});
        coloane.push_back({QStringLiteral("Min.regie diverse"), QStringLiteral("min_regie"), 26, {}, QStringLiteral("SUM(min_regie)"), taRightJustify, QStringLiteral("min_regie"), {}});
        coloane.push_back({QStringLiteral("Min.pauza"), QStringLiteral("min_pauza"), 22, {}, QStringLiteral("SUM(min_pauza)"), taRightJustify, QStringLiteral("min_pauza"), {}});
        coloane.push_back({QStringLiteral("Ore regie"), QStringLiteral("orelucrate_regie"), 22, {}, QStringLiteral("SUM(orelucrate_regie)"), taRightJustify,
                           QStringLiteral("orelucrate_regie"), {}});
    }
    Coloane(coloane, QStringLiteral("Nr.crt"), 9);
    // Grouped by id but headed by name, so two sections of the same name stay apart.
    Grupa(QStringLiteral("idsectie"), QStringLiteral("Sectia:"), QStringLiteral("denumire"));
    if (lista != 2)
        Eticheta(Rezumat, QStringLiteral("Total"), lista == 1 ? QStringLiteral("Total minute") : QStringLiteral("Total"), 10, 1, 9, true);
    TQRSysData* listat = ListatLa(Rezumat, 120, 6, QStringLiteral("Listat la: "));
    // The setting is read at each print, so a change counts from the next one on. The third list
    // has no such switch and keeps the line as ListatLa made it.
    if (lista != 3)
        BeforePrint = [listat](TQuickRep&, bool&) {
            listat->Enabled = CitesteComutator(QStringLiteral("DataPeListe"), QStringLiteral("0"));
        };
    if (auto* p = dynamic_cast<TQRSysData*>(SubsolPagina->FindComponent(QStringLiteral("Pagina"))))
        p->Text = QStringLiteral("Pagina ");
}

TfIntrebareTrelmax::TfIntrebareTrelmax(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fIntrebareTrelmax"))
{
    fIntrebareTrelmax = this;
    SetCaption(QStringLiteral("Anomalii acord"));
    auto* layout = new QVBoxLayout(this);
    // Takes either kind of button, so the list buttons and the plain one share the same wiring and
    // guarding.
    auto buton = [this, layout](QPushButton* b, const std::function<void()>& actiune) {
        b->setMinimumWidth(300);
        connect(b, &QPushButton::clicked, this, Guarded(actiune));
        layout->addWidget(b);
        return b;
    };
    Lista1 = buton(new ButonLista(QStringLiteral("Regie cu minute acord"), this), [this] { Listeaza(1); });
    Lista2 = buton(new ButonLista(QStringLiteral("Acord fara minute acord"), this), [this] { Listeaza(2); });
    Lista3 = buton(new ButonLista(QStringLiteral("Plecati prezenti"), this), [this] { Listeaza(3); });
    // A plain button, unlike the three above: the keyboard can press it, and other keys do not
    // close the dialog through it.
    Mindbf = buton(new QPushButton(QStringLiteral("Sal.in acord <> min.dbf !!!"), this), [this] { VerificaMindbf(); });
}

TfIntrebareTrelmax::~TfIntrebareTrelmax()
{
    // Cleared only if it still points here; a dialog created later has already put itself in its
    // place.
    if (fIntrebareTrelmax == this)
        fIntrebareTrelmax = nullptr;
}

void TfIntrebareTrelmax::Listeaza(int lista)
{
    TZQuery* q = dm->qManevra;
    q->Close();
    q->SQL.SetText(TextAnomaliiTrelmax(lista));
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    q->Open();
    // Destroyed after the report declared below it, so the query stays open for as long as the
    // report can read it.
    struct Inchide {
        TZQuery* q;
        ~Inchide() { q->Close(); }
    } inchide{q};
    TqrAnomaliiTrelmax raport(lista);
    raport.PuneFirma();
    raport.QRLabel7->Caption = dm->NumeLuna[size_t(dm->LunaCurenta)] + QStringLiteral(" - ") + QString::number(dm->AnulCurent);
    raport.DataSet = q;
    Previzualizeaza(&raport);
}

// Not tied to the current month: it compares the personnel table with whatever the file holds now.
void TfIntrebareTrelmax::VerificaMindbf()
{
    TDbfTable* t = extra_dm->tMindbf;
    t->Close();
    t->DatabaseName = CitesteConfigurare(QStringLiteral("Mindbf"), QString());
    t->TableName = QStringLiteral("min.dbf");
    try {
        // The throw merely leads to the handler below, so a missing file and one that fails to
        // open end in the same message. Returning from there leaves nothing to clean up, as the
        // work table has not been made yet.
        if (!t->Exists())
            throw Exception(t->FilePath());
        t->Open();
    } catch (const Exception&) {
        ShowMessage(QStringLiteral("Nu gasesc min.dbf!"));
        return;
    }
    TZQuery* q = dm->qManevra;
    // The work table goes, whatever happens, with the file and the query.
    struct Curata {
        TDbfTable* t;
        TZQuery* q;
        // The query goes first, since it reads the table being dropped. The drop runs under Guard
        // because an exception leaving a destructor would end the program.
        ~Curata()
        {
            q->Close();
            t->Close();
            TApplication::Guard([] { dm->db->ExecuteDirect(QStringLiteral("drop table if exists pg_temp.mindbf")); });
        }
    } curata{t, q};
    // A temporary table lives as long as the database session, so one left by an earlier run would
    // make the create fail. Curata already exists here and cleans up if this or a later step
    // throws.
    dm->db->ExecuteDirect(QString::fromUtf8("drop table if exists pg_temp.mindbf; "
                            "create temporary table mindbf( marca varchar(10), nume varchar(50))"));
    // PostgreSQL refuses text longer than the column, so left() cuts the values to 10 and 50
    // characters; one overlong name would otherwise stop the whole load.
    for (t->First(); !t->Eof(); t->Next())
        dm->db->Exec(QStringLiteral("insert into pg_temp.mindbf (marca, nume) values (left($1, 10), left($2, 50))"),
                     {t->FieldByName(QStringLiteral("marca")).AsString().trimmed(), t->FieldByName(QStringLiteral("nume")).AsString().trimmed()});
    q->Close();
    // With marks 101 and 103 in the file, employee 102 is listed and 101 is not. The null test
    // inside the subquery is essential: one null mark would make "not in" unknown for each
    // employee not found, and the list would come out empty.
    q->SQL.SetText(QStringLiteral("select p.marca, p.nume, p.prenume, s.id as idsectie, s.denumire from %1personal as p, "
                                  "%1sectii as s where s.tip = 1 and p.idsectie = s.id and p.inacord = true and "
                                  "p.marca not in (select marca from pg_temp.mindbf where marca is not null) "
                                  "order by s.denumire, s.id, p.nume, p.prenume")
                       .arg(dm->PrefixSchema));
    q->Open();
    // Declared after curata, so the report is gone before its query is closed and the table
    // dropped.
    RaportTabel raport(QStringLiteral("qrMindbf"), A4, poPortrait);
    raport.TitluRaport->Caption = QStringLiteral("Salariati in acord care lipsesc din min.dbf");
    raport.Coloane({{QStringLiteral("Marca"), QStringLiteral("marca"), 25, {}, {}, taLeftJustify, QStringLiteral("marca"), {}},
                    {QStringLiteral("Nume si prenume"), QStringLiteral("nume + ' ' + prenume"), 90, {}, {}, taLeftJustify, QStringLiteral("nume"), {}}},
                   QStringLiteral("Nr.crt"), 9);
    raport.Grupa(QStringLiteral("idsectie"), QStringLiteral("Sectia:"), QStringLiteral("denumire"));
    raport.Rezumat->Enabled = false;
    raport.PuneFirma();
    raport.DataSet = q;
    Previzualizeaza(&raport);
}
