/*
 * Lays out the printed accounting note once, in the constructor, and leaves the changing texts to
 * handlers that run at print time. The detail band prints contd, contc, suma and nume from the
 * report's data set, and the group heading also needs id_sectie and denumire. One global pointer
 * tracks the current report: the constructor sets it and the destructor clears it.
 */
#include "payments/quNoteContabile.h"

#include "platform/db/ZTable.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"

TqrNoteContabile* qrNoteContabile = nullptr;

// The new object is not stored here because its constructor registers itself in qrNoteContabile;
// after the report is deleted, the next call builds another.
TqrNoteContabile* NoteContabile() { return qrNoteContabile ? qrNoteContabile : new TqrNoteContabile(); }

TqrNoteContabile::TqrNoteContabile() : TQuickRep(nullptr, QStringLiteral("qrNoteContabile"))
{
    qrNoteContabile = this;
    TQRBand* t = Banda(this, rbTitle, QStringLiteral("titlu"), 28);
    TQRLabel* firma = Eticheta(t, QStringLiteral("firma"), QString(), 0, 0, 10, true);
    Eticheta(t, QStringLiteral("QRLabel1"), QStringLiteral("Nota contabila salarii"), 60, 7, 14, true);
    sectie = Eticheta(t, QStringLiteral("sectie"), QStringLiteral("Nota contabila salarii"), 150, 0, 9, false);
    const char* const capete[] = {"Cont debitor", "Cont creditor", "Suma", "Explicatie"};
    const double x[] = {0, 30, 60, 90};
    for (int i = 0; i < 4; ++i)
        Eticheta(t, QStringLiteral("cap%1").arg(i), QString::fromLatin1(capete[i]), x[i], 20, 9, true);
    qgr = new TQRGroup(this, QStringLiteral("qgr"));
    qgr->Expression = QStringLiteral("id_sectie");
    qgr->Height = 6;
    // Off by default, so the plain note prints without headings; a caller that wants them must
    // enable the group.
    qgr->Enabled = false;
    denumire = Eticheta(qgr, QStringLiteral("denumire"), QString(), 0, 1, 9, true);
    qgr->BeforePrint = [this](TQRBand&, bool&) {
        if (DataSet)
            denumire->Caption = DataSet->FieldByName(QStringLiteral("denumire")).AsString();
    };
    TQRBand* d = Banda(this, rbDetail, QStringLiteral("detaliu"), 5);
    Expresie(d, QStringLiteral("contd"), QStringLiteral("contd"), 0, 0, 28, taLeftJustify, 9);
    Expresie(d, QStringLiteral("contc"), QStringLiteral("contc"), 30, 0, 28, taLeftJustify, 9);
    Expresie(d, QStringLiteral("suma"), QStringLiteral("suma"), 60, 0, 25, taRightJustify, 9);
    Expresie(d, QStringLiteral("nume"), QStringLiteral("nume"), 90, 0, 100, taLeftJustify, 9);
    TQRBand* p = Banda(this, rbPageFooter, QStringLiteral("subsol"), 6);
    NumarulPaginii(p, QStringLiteral("Pagina "), 170, 8);
    TQRBand* s = Banda(this, rbSummary, QStringLiteral("rezumat"), 8);
    TQRSysData* datal = DataListarii(s, QStringLiteral("Datal"), QStringLiteral("Listat la "), 0, 2, 8);
    // firma and datal are locals of the constructor, so the pointers are captured by value. Name
    // and date setting are read at each print, which picks up later changes.
    BeforePrint = [firma, datal](TQuickRep&, bool&) {
        firma->Caption = dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString();
        datal->Enabled = dm->DataPeListe;
    };
}

TqrNoteContabile::~TqrNoteContabile()
{
    // If a newer report has taken over the pointer, destroying this one must not clear it.
    if (qrNoteContabile == this)
        qrNoteContabile = nullptr;
}
