#pragma once
// The posts statement of a school: for every function with posts, its
// posts (occupied, cumulated, hourly paid, vacant), its grid salary and the
// monthly base fund of each kind of post, by staff type and function with
// their totals. The posts are counted anew for each statement, weighted by
// the part of each person's teaching norm at the level chosen, or plainly
// summed for the whole statement; nothing is written to the catalogue or to
// the people.
#include "personnel/RaportPersonal.h"

class TqrStatInvatamantPosturi : public TQuickRep {
public:
    TqrStatInvatamantPosturi();

    TQRLabel *judet, *data, *data1, *data2, *data3, *QRLabel30, *QRLabel27, *QRLabel28;

    // Opens dm's qManevra on the functions with posts: weighted by the
    // norm column of level `forma` (-1: plain sums), people without any
    // norm counted at the main level `principala`.
    static void Deschide(int forma, int principala);
};
