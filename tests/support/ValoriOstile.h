#pragma once
// Values no file for an outside reader takes as they stand, however they
// reached the database: line ends of every kind, control characters, code
// points no encoding writes, and characters an 8-bit code page lacks. Each
// comes with the reason the one field check gives, so a writer's test runs
// them all through its real path and expects each refused by person and
// field (the field's own separators, lengths and kinds are the writer's
// test's).
#include "rules/ValoriFisiere.h"

#include <QString>
#include <initializer_list>
#include <vector>

struct ValoareOstila {
    const char* ce;
    QString valoare;
    QString motiv;            // as MotivRefuz words it
    bool doarOctet = false;   // refused by an 8-bit code page only (UTF-8 holds it)
    bool inBaza = true;       // a PostgreSQL text can hold it (not NUL, not half a pair)
};

inline std::vector<ValoareOstila> ValoriOstile()
{
    const QString rand = QStringLiteral("contine un sfarsit de rand");
    const QString control = QStringLiteral("contine un caracter de control");
    auto cu = [](char16_t c) { return QStringLiteral("ION") + QChar(c) + QStringLiteral("POP"); };
    const QString surogat = QStringLiteral("ION") + QChar(char16_t(0xD800)) + QStringLiteral("POP");
    const QString emoji = QStringLiteral("ION ") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" POP");
    return {
        {"CR LF", QStringLiteral("ION\r\nPOP"), rand},
        {"LF", cu(u'\n'), rand},
        {"CR", cu(u'\r'), rand},
        {"NEL U+0085", cu(0x85), rand},
        {"LS U+2028", cu(0x2028), rand},
        {"PS U+2029", cu(0x2029), rand},
        {"TAB", cu(u'\t'), QStringLiteral("contine un tab")},
        {"NUL", cu(0), QStringLiteral("contine caracterul NUL"), false, false},
        {"U+0001", cu(0x01), control},
        {"VT U+000B", cu(0x0B), control},
        {"FF U+000C", cu(0x0C), control},
        {"ESC U+001B", cu(0x1B), control},
        {"U+001F", cu(0x1F), control},
        {"DEL U+007F", cu(0x7F), control},
        {"U+009F", cu(0x9F), control},
        {"lone surrogate", surogat, QStringLiteral("contine \"U+D800\", pe care fisierul nu il poate scrie"), false,
         false},
        {"U+FFFE", cu(0xFFFE), QStringLiteral("contine \"U+FFFE\", pe care fisierul nu il poate scrie")},
        {"CJK U+674E", cu(0x674E), QStringLiteral("contine \"\u674E\", pe care fisierul nu il poate scrie"), true},
        {"emoji", emoji,
         QStringLiteral("contine \"") + QString::fromUcs4(U"\U0001F600") +
             QStringLiteral("\", pe care fisierul nu il poate scrie"),
         true},
    };
}

// Those a row of the database can hold: what a window, a takeover, an
// import or a hand edit can leave there.
inline std::vector<ValoareOstila> ValoriOstileDinBaza()
{
    std::vector<ValoareOstila> v;
    for (const ValoareOstila& o : ValoriOstile())
        if (o.inBaza)
            v.push_back(o);
    return v;
}

// A field of the database that takes every hostile value in turn: the
// statement writes the value ($1), `cine` is how the refusal names the
// person and the field ("firma - campul strada: "; "%1" stands for the
// value as a message shows it), `inapoi` puts the field's own value back.
struct CampOstil {
    const char* sql;
    const char* cine;
    const char* inapoi = nullptr;

    // The refusal's start for this value.
    QString Cine(const QString& valoare) const
    {
        QString c = QString::fromUtf8(cine ? cine : "");
        return c.contains(QStringLiteral("%1")) ? c.arg(NumeInMesaj(valoare)) : c;
    }
};

// Writes each value into each field through `pg` and runs `verifica` after
// each; the field's own value is put back before the next field.
template <class Pg, class Verifica>
void PentruFiecareValoare(Pg& pg, std::initializer_list<CampOstil> campuri, const std::vector<ValoareOstila>& ostile,
                          Verifica verifica)
{
    for (const CampOstil& c : campuri) {
        for (const ValoareOstila& o : ostile) {
            pg.scalar(QString::fromUtf8(c.sql), {o.valoare});
            verifica(c, o);
        }
        if (c.inapoi)
            pg.exec(QString::fromUtf8(c.inapoi));
    }
}
