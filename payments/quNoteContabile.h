#pragma once
// The accounting note of the month ("Nota contabila salarii"): one line per
// obligation with its debit and credit accounts, amount and name.
#include "platform/report/QuickRep.h"

class TqrNoteContabile : public TQuickRep {
public:
    TqrNoteContabile();
    ~TqrNoteContabile() override;
    TQRLabel* sectie;
    // The note kind's heading, printed only for the split note.
    TQRGroup* qgr;
    TQRLabel* denumire;
};

extern TqrNoteContabile* qrNoteContabile;
// The report, made the first time it is asked for.
TqrNoteContabile* NoteContabile();
