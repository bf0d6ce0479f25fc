#pragma once
// Whether a takeover from an older program is running. The personnel's
// after-insert defaults and the month's "Valori implicite" behave differently
// during a takeover; they read this flag rather than which window is active,
// so that a message box shown during a run changes nothing.

// True while a PreluareInCurs guard lives.
bool PreluareInDesfasurare();

// Sets the flag for its own lifetime (nested guards keep it set until the
// outermost one ends).
class PreluareInCurs {
public:
    PreluareInCurs();
    ~PreluareInCurs();
    PreluareInCurs(const PreluareInCurs&) = delete;
    PreluareInCurs& operator=(const PreluareInCurs&) = delete;
};
