/*
 * Builds the bands and labels that a listing prints, in millimetres, on top of the free helpers of
 * BenziRaport.h. The constructor makes the fixed bands first, because the labels, the column
 * layout and the page number are placed on them. The columns then put a head, a detail cell and,
 * where asked, a total at the same left edge on three bands. The company name stays empty until it
 * is filled from the monitor table.
 */
#include "shell/RaportTabel.h"

#include "platform/db/ZTable.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"

RaportTabel::RaportTabel(const QString& nume, TQRPaperSize hartie, TPrinterOrientation orientare)
    : TQuickRep(nullptr, nume)
{
    PaperSize = hartie;
    Orientation = orientare;
    Titlu = Banda(rbTitle, QStringLiteral("Titlu"), 22);
    Firma = Eticheta(Titlu, QStringLiteral("Firma"), QString(), 0, 1, 9, true);
    TitluRaport = Eticheta(Titlu, QStringLiteral("TitluRaport"), QString(), 0, 8, 12, true);
    CapTabel = Banda(rbColumnHeader, QStringLiteral("CapTabel"), 8);
    CapTabel->Frame.DrawTop = CapTabel->Frame.DrawBottom = true;
    Detaliu = Banda(rbDetail, QStringLiteral("Detaliu"), 5);
    Rezumat = Banda(rbSummary, QStringLiteral("Rezumat"), 12);
    Rezumat->Frame.DrawTop = true;
    SubsolPagina = Banda(rbPageFooter, QStringLiteral("SubsolPagina"), 6);
    // Starts 10 mm left of the middle: on a band 190 mm wide, at 85 mm.
    NumarulPaginii(SubsolPagina, QStringLiteral("Pagina: "), BandWidth() / 2 - 10, 8);
    // Stays null unless the columns are laid out with a head for the running number, so test it
    // before use.
    NrCrt = nullptr;
}

TQRBand* RaportTabel::Banda(TQRBandType tip, const QString& nume, double inaltime)
{
    // The :: reaches the free function, which the member of the same name hides.
    return ::Banda(this, tip, nume, inaltime);
}

TQRLabel* RaportTabel::Eticheta(TQRBand* banda, const QString& nume, const QString& text, double stanga, double sus,
                                double puncte, bool ingrosat)
{
    return ::Eticheta(banda, nume, text, stanga, sus, puncte, ingrosat);
}

TQRExpr* RaportTabel::Expresie(TQRBand* banda, const QString& nume, const QString& expresie, double stanga, double sus,
                               double latime, const QString& masca, TAlignment aliniere, double puncte)
{
    return ::Expresie(banda, nume, expresie, stanga, sus, latime, aliniere, puncte, masca);
}

TQRSysData* RaportTabel::ListatLa(TQRBand* banda, double stanga, double sus, const QString& text)
{
    return DataListarii(banda, QStringLiteral("ListatLa"), text, stanga, sus, 8);
}

void RaportTabel::Coloane(const std::vector<ColoanaRaport>& coloane, const QString& capNrCrt, double fontPuncte)
{
    // The left edge of the next column; the running number, when printed, takes the first 10 mm.
    double x = 0;
    if (!capNrCrt.isEmpty()) {
        Eticheta(CapTabel, QStringLiteral("capNrCrt"), capNrCrt, x, 1.5, fontPuncte, true);
        NrCrt = new TQRSysData(Detaliu, QStringLiteral("NrCrt"));
        NrCrt->Data = qrsDetailNo;
        NrCrt->Left = x;
        NrCrt->Top = 0.5;
        NrCrt->Font.setPointSizeF(fontPuncte);
        x += 10;
    }
    // Counts named columns too, so an unnamed third column is col2 whatever the first two are
    // called.
    int i = 0;
    TAlignment inainte = taLeftJustify;
    for (const ColoanaRaport& c : coloane) {
        const QString nume = c.Nume.isEmpty() ? QStringLiteral("col%1").arg(i) : c.Nume;
        // A column read from its left edge that follows one read from its
        // right keeps a gap, or the two captions and values run together.
        const double spatiu = inainte == taRightJustify && c.Aliniere != taRightJustify ? 2 : 0;
        // The gap comes out of the column's own width, so later columns do not move. After a
        // right-aligned column ending at 30 mm, a left-aligned one of 30 mm starts at 32, is 28
        // wide, and the next still begins at 60.
        const double stanga = x + spatiu, latime = c.Latime - spatiu;
        auto* l = Eticheta(CapTabel, c.NumeCap.isEmpty() ? QStringLiteral("cap_") + nume : c.NumeCap, c.Cap, stanga, 1.5,
                           fontPuncte, true);
        l->AutoSize = false;
        l->Width = latime;
        l->WordWrap = false;
        l->Alignment = c.Aliniere;
        // One cell per column, in the order given; the totals hold entries just for columns that
        // have one, so the two lists do not share indexes.
        Celule.push_back(Expresie(Detaliu, nume, c.Expresie, stanga, 0.5, latime, c.Masca, c.Aliniere, fontPuncte));
        if (!c.Total.isEmpty())
            Totaluri.push_back(Expresie(Rezumat, QStringLiteral("total_") + nume, c.Total, stanga, 1, latime, c.Masca,
                                        c.Aliniere, fontPuncte));
        x += c.Latime;
        inainte = c.Aliniere;
        ++i;
    }
}

void RaportTabel::PuneFirma()
{
    // A closed or empty table gives an empty name instead of a field read without a row.
    TZTable* m = dm->tMonitor;
    Firma->Caption = m->Active() && !m->IsEmpty() ? m->FieldByName(QStringLiteral("numefirma")).AsString() : QString();
}

TQRGroup* RaportTabel::Grupa(const QString& expresie, const QString& eticheta, const QString& campAfisat)
{
    auto* g = new TQRGroup(this, QStringLiteral("Grupa"));
    g->Expression = expresie;
    g->Height = 6;
    Eticheta(g, QStringLiteral("EtichetaGrupa"), eticheta, 0, 1, 9, true);
    Expresie(g, QStringLiteral("ValoareGrupa"), campAfisat, 20, 1, 120, QString(), taLeftJustify, 9);
    return g;
}
