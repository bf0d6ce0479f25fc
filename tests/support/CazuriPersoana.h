#pragma once
// The person's values every writer of a file for an outside reader is run
// through: personal codes that are missing or of the wrong length, a name of
// blanks (plain or no-break), letters typed in their decomposed form, and the invisible
// characters that reorder or hide text. Each writer's test puts every case
// into its own person (the personal code into his code, the name into the
// name its reader needs) and expects either the refusal below, naming the
// person and the field, or the file written and read back with the value in
// its composed form. A new case added here runs through every writer.
#include <QString>
#include <vector>

struct CazPersoana {
    enum class Camp { Cnp, Nume };
    const char* ce;
    Camp camp;
    QString valoare;
    // The same value for a second person as well.
    bool doi = false;
    // The reason of the refusal as the one field check words it; empty: the
    // file is written.
    QString motiv;
    // Written: the value as a reader gets it back (its composed form).
    QString scris;
    // Refused by an 8-bit code page only; a UTF-8 file takes `scris`.
    bool doarOctet = false;
};

inline std::vector<CazPersoana> CazuriPersoana()
{
    using C = CazPersoana::Camp;
    const QString lipseste = QStringLiteral("lipseste");
    auto invizibil = [](char16_t c) {
        return QStringLiteral("contine un caracter invizibil (U+%1)")
            .arg(QString::number(int(c), 16).toUpper().rightJustified(4, u'0'));
    };
    auto cu = [](char16_t c) { return QStringLiteral("ION") + QChar(c) + QStringLiteral("POP"); };
    // Ș as S and the comma below, Ă as A and the breve, Ț as T and the comma.
    const QString descompus = QStringLiteral("S\u0326TEFA\u0306NESCU T\u0326UT\u0326U");
    // A mark no composed letter takes: the letter and its mark.
    const QString faraCompus = QStringLiteral("Q\u0326UINTUS");
    return {
        {"CNP gol", C::Cnp, QString(), false, lipseste, {}, false},
        {"doua persoane cu CNP din blancuri", C::Cnp, QStringLiteral("   "), true, lipseste, {}, false},
        {"CNP de 12 cifre", C::Cnp, QStringLiteral("180010122670"), false,
         QStringLiteral("\"180010122670\" nu are 13 cifre"), {}, false},
        {"CNP de 14 cifre", C::Cnp, QStringLiteral("18001012267090"), false,
         QStringLiteral("\"18001012267090\" nu are 13 cifre"), {}, false},
        {"nume din blancuri", C::Nume, QStringLiteral("   "), false, lipseste, {}, false},
        // Blanks of another kind are blanks all the same.
        {"nume din blancuri fara rupere U+00A0", C::Nume, QStringLiteral("\u00A0\u00A0\u00A0"), false, lipseste, {},
         false},
        {"litere descompuse", C::Nume, descompus, false, {}, QStringLiteral("ȘTEFĂNESCU ȚUȚU"), false},
        {"semn fara litera compusa", C::Nume, faraCompus, false,
         QStringLiteral("contine \"Q\u0326\", pe care fisierul nu il poate scrie"), faraCompus, true},
        {"RLO U+202E", C::Nume, cu(0x202E), false, invizibil(0x202E), {}, false},
        {"RLI U+2067", C::Nume, cu(0x2067), false, invizibil(0x2067), {}, false},
        {"ZWSP U+200B", C::Nume, cu(0x200B), false, invizibil(0x200B), {}, false},
        {"ZWJ U+200D", C::Nume, cu(0x200D), false, invizibil(0x200D), {}, false},
        {"BOM U+FEFF", C::Nume, cu(0xFEFF), false, invizibil(0xFEFF), {}, false},
    };
}
