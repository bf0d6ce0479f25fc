#pragma once
// Moving the cursor of a list of records the way datasets move: past the
// last record sets Eof (the cursor stays on the last), before the first
// sets Bof, and a move that cannot go on from Eof/Bof does nothing.
#include <algorithm>

struct TCursorMove {
    int target = -1;  // the record to move to; -1 = do not move
    int moved = 0;
};

// pos: the current position; count: the records; bof/eof updated in place.
inline TCursorMove StepCursor(int pos, int count, int distance, bool& bof, bool& eof)
{
    TCursorMove m;
    if (count == 0) {
        bof = eof = true;
    } else if (distance > 0 && !eof) {
        const int target = pos + distance;
        eof = target >= count;
        m.target = std::min(target, count - 1);
        m.moved = m.target - pos;
        if (m.moved)
            bof = false;
    } else if (distance < 0 && !bof) {
        const int target = pos + distance;
        bof = target < 0;
        m.target = std::max(target, 0);
        m.moved = m.target - pos;
        if (m.moved)
            eof = false;
    }
    return m;
}
