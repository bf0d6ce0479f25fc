/*
 * Prints one chosen code's hours per employee, with a column for each day of the month.
 * ListeazaPeCauzal connects to the time clock, asks for the code, has UmpleArhiva replace the
 * contents of arhiva, then opens the server's function through dm->qManevra and previews
 * TqrListaCausala over it. The order matters: arhiva must be committed before the query is opened,
 * and the query must stay open while the report lives.
 */
#include "timesheet/uListaCausala.h"

#include "components/uQuenorPreview.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"
#include "timesheet/uPontajPrezenta.h"
#include "timesheet/uSelCausale.h"

#include <QProgressBar>

using namespace timesheet;


TqrListaCausala::TqrListaCausala() : RaportTabel(QStringLiteral("qrListaCausala"), A4, poLandscape)
{
    TitluRaport->Caption = QStringLiteral("Lista personal");
    causala = Eticheta(Titlu, QStringLiteral("causala"), QString(), 120, 8, 10, true);
    Eticheta(Titlu, QStringLiteral("EtichetaSectia"), QStringLiteral("Sectia:"), 0, 15, 9, true);
    Sectia = Eticheta(Titlu, QStringLiteral("Sectia"), QString(), 14, 15, 9, true);
    std::vector<ColoanaRaport> coloane{{QStringLiteral("Nume"), QStringLiteral("nume"), 50, {}, {}, taLeftJustify, QStringLiteral("nume"), {}},
                                       {QStringLiteral("Marca"), QStringLiteral("marca"), 15, {}, {}, taLeftJustify, QStringLiteral("marca"), {}}};
    // All 31 day columns are laid out whatever the month, so the query has to supply zl1 to zl31
    // even for February. Together with the name and the number they take 50 + 15 + 31 * 6.5 =
    // 266.5 of the width.
    for (int d = 1; d <= 31; ++d)
        coloane.push_back({QString::number(d), QStringLiteral("zl%1").arg(d), 6.5, QStringLiteral("0.##"), {}, taRightJustify,
                           QStringLiteral("zl%1").arg(d), {}});
    Coloane(coloane, QStringLiteral("Nr.crt"), 6);
    Eticheta(CapTabel, QStringLiteral("OreZilnice"), QStringLiteral("Ore zilnice"), 75 + 90, 0, 6, true);
    Rezumat->Enabled = false;
    if (auto* p = dynamic_cast<TQRSysData*>(SubsolPagina->FindComponent(QStringLiteral("Pagina"))))
        p->Text = QStringLiteral("Pagina:");
}

// The minutes are fetched before the transaction starts, so a failed read leaves arhiva as it was.
int UmpleArhiva(const QString& sediu, const QString& cod)
{
    const QDate inceput(dm->AnulCurent, dm->LunaCurenta, 1);
    // The last day is found by going one month on and one day back: 1 February 2024 becomes 1
    // March, then 29 February.
    const std::vector<TTrelmax_dm::Minute> minute =
        Trelmax_dm->MinutePeCauzal(inceput, inceput.addMonths(1).addDays(-1), sediu, cod);
    // The progress bar belongs to the attendance grid's window; without that window the rows are
    // written with no progress shown.
    QProgressBar* pb = PontajPrezenta() ? PontajPrezenta()->pb : nullptr;
    if (pb) {
        pb->setRange(0, int(minute.size()));
        pb->setValue(0);
        pb->show();
    }
    // Hides the bar on every way out, including the exception thrown for bad minutes.
    struct Ascunde {
        QProgressBar* pb;
        ~Ascunde()
        {
            if (pb)
                pb->hide();
        }
    } ascunde{pb};
    // The delete and all the inserts share this transaction. Commit is reached only when every row
    // has been written, so a bad value halfway leaves the loop before it.
    TransactionGuard tranzactie(*dm->db);
    dm->db->Exec(QStringLiteral("delete from %1arhiva").arg(dm->PrefixSchema), {});
    for (const TTrelmax_dm::Minute& m : minute) {
        bool ok = false;
        // The minutes arrive as text: " 480 " is trimmed and gives 480, while an empty text is not
        // a number and stops the whole run. Fractions are rounded on insert, so 479.5 is stored as
        // 480.
        const double valoare = m.minute.trimmed().toDouble(&ok);
        if (!ok)
            throw Exception(QStringLiteral("Minutele \"%1\" ale marcii %2 din %3 nu sunt un numar.")
                                .arg(m.minute, m.marca, m.data.toString(QStringLiteral("dd/MM/yyyy"))));
        dm->db->Exec(QStringLiteral("insert into %1arhiva(marca, data, minute) values ($1, $2, $3)").arg(dm->PrefixSchema),
                     {m.marca, m.data, qRound(valoare)});
        if (pb) {
            pb->setValue(pb->value() + 1);
            TApplication::ProcessMessages();
        }
    }
    tranzactie.Commit();
    return int(minute.size());
}

bool ListeazaPeCauzal()
{
    if (!Trelmax_dm->ConecteazaPrezenta())
        return false;
    TfSelCausale* sel = SelCausale();
    if (sel->ShowModal() != mrOk || sel->Aleasa().codice.isEmpty())
        return false;
    const Causala aleasa = sel->Aleasa();
    TZTable* site = dm->tContrateCercetare;
    // With no current site the text is empty, and it is passed on like that to the reading of the
    // minutes and to the report's heading.
    const QString sediu = site->Active() && !site->IsEmpty() ? site->FieldByName(QStringLiteral("numar")).AsString() : QString();
    UmpleArhiva(sediu, aleasa.codice);

    TZQuery* q = dm->qManevra;
    q->Close();
    q->SQL.SetText(QStringLiteral("select * from %1prezenta_pe_causale() order by nume ").arg(dm->PrefixSchema));
    q->Open();
    // Declared before raport and therefore destroyed after it: the query is closed only once the
    // report that reads it is gone, also when the preview throws.
    struct Inchide {
        TZQuery* q;
        ~Inchide() { q->Close(); }
    } inchide{q};
    TqrListaCausala raport;
    raport.PuneFirma();
    raport.causala->Caption = aleasa.codice + QStringLiteral(" - ") + aleasa.descrizione;
    raport.Sectia->Caption = sediu;
    raport.DataSet = q;
    Previzualizeaza(&raport);
    return true;
}
