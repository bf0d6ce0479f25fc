#pragma once
// A value written into a file that another program reads (a bank's payment
// file, a declaration) is checked against its field first: a line break, a
// tab or a NUL, the file's separator or a quote, a character the file's
// code page cannot hold, or more characters than the field takes would let
// one value spill into the next field or line, or be read as something
// else. A file with such a value is not written at all; the clerk is told
// every value, by person and field.
#include "platform/core/Exceptions.h"
#include "platform/core/TextCodec.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// The kind of value a field holds, and so the characters it takes.
enum class FelCamp {
    Text,   // printable characters of the file's code page
    Cont,   // letters and digits: an account, a code
    Cifre,  // digits only
    Numar,  // a number: an optional minus, digits, a point and digits
    Cnp,    // a personal code: 13 digits
    Nume,   // a person's name (or a part of it): a text, compared as names are
    Marca,  // a person's number in the company (his marca): digits, written as a whole number
    Suma,   // an amount that cannot be below zero: a number
};

struct RegulaCamp {
    FelCamp fel = FelCamp::Text;
    int lungime = 0;       // the most characters; 0: no limit
    QString interzise = {};  // the file's separators and quotes
    bool obligatoriu = false;
    // The field says who the record's person is: his personal code, his
    // marca, or a part of his name (the parts in the record's order make the
    // name). A file's writer tells its persons apart by these.
    bool persoana = false;
    // The field says who the record's dependant (co-insured person) is:
    // his code or a part of his name. A dependant is a person too.
    bool coasigurat = false;
    // The person the field's value is of when he is not the record's own
    // (the signatory, on the company's record or on every person's): a
    // refusal of the field names him; empty: the record's person.
    QString cine = {};
};

// The signatory of a declaration (the person who signs it for the company)
// is a person of the file, as an employee is: where a file names him, each
// of his names is a required name, so that a name of blanks only is
// missing ("lipseste") as an employee's is, and a refusal of it names him
// (kSemnatarul), whichever record holds the field. `interzise` and
// `lungime` are the file's, as for any text of it.
inline const QString kSemnatarul = QStringLiteral("semnatarul declaratiei");
RegulaCamp RegulaSemnatar(const QString& interzise = {}, int lungime = 0);

// Why the value cannot go into the field ("contine un sfarsit de rand" ...);
// empty when it can. The value is judged in its composed form
// (ComposedText), the form every writer puts into its file.
QString MotivRefuz(const QString& valoare, const RegulaCamp& regula, CodePage codePage = CodePage::Windows1250);

// A name as a message shows it: composed, its control and invisible
// characters as blanks, a letter of another alphabet that looks like a
// Latin one (a Cyrillic O, a Greek A) as its code point ("[U+041E]"), so
// that two names a reader would take for one read apart.
QString NumeInMesaj(const QString& nume);

// A blank: a space of any kind (the plain one, the no-break space, the
// thin, wide and ideographic ones ...) or a character that shows nothing
// (a zero-width character, a direction mark, the byte order mark, the soft
// hyphen).
bool Blanc(QChar c);
// Nothing but blanks, or nothing at all: a value no reader can take for a
// name or a code.
bool Gol(const QString& valoare);

// A part of a person's name as every file takes it where it says who the
// file's person is (an employee's NUME, PRENUME, NUME_ASIG ...): required,
// so that one of blanks only, of any kind, is missing ("lipseste").
inline const RegulaCamp kNumePersoanei{FelCamp::Nume, 0, {}, true, true};
// Why a part of a person's name names nobody, by that rule: "lipseste"
// when it is nothing but blanks (or nothing); empty when it names him. The
// employee's card refuses such a name where it is typed, as every file
// would refuse him.
QString MotivNumeLipsa(const QString& nume);

// A person's personal code as every file writes it and as every file joins
// the person's rows by: composed, the blanks at its ends off. A file takes
// it when it is 13 digits.
QString CnpInFisier(const QString& cnp);
// Why the code cannot go into a file ("lipseste", "poate avea doar cifre",
// "\"...\" nu are 13 cifre"); empty when it can.
QString MotivCnp(const QString& cnp);

// A person's name in the one form two names are compared by, everywhere
// persons are grouped, matched or told apart: letter for letter as a clerk
// reads them, not code point by code point. Composed; the cedilla letters
// Ş ş Ţ ţ as the comma ones Ș ș Ț ț (one Romanian letter, typed either
// way, the same byte in a Windows-1250 file); the characters that show
// nothing left out; every run of spaces of any kind (and of control
// characters) one space, none at the ends; upper case.
QString FormaNume(const QString& nume);
// Two names a reader cannot tell apart.
inline bool AcelasiNume(const QString& a, const QString& b) { return FormaNume(a) == FormaNume(b); }

// A person's name, or a part of it, as every file writes it, whoever he is
// (an employee, an agreement, a dependant, a beneficiary, the signatory):
// composed, the spaces of any kind at its ends off. What is inside it stays
// as typed, and so does a character at an end that is no space (a tab, a
// line break, a mark that shows nothing), for the field to refuse. The
// dBase and text writers write every name field so (FelCamp::Nume); a
// writer that puts a name together or cuts it to its field's width first
// takes it so before.
QString NumeScris(const QString& nume);
// The family name and the first name in one field: each as NumeScris, one
// blank between them; one alone when the other is empty.
QString NumeScris(const QString& nume, const QString& prenume);

// A name, an address or a title kept in a column or a field of fixed
// width, which the authorities' layouts hold only so far: its first
// `latime` characters, the rest left out, never half a character (a letter
// beyond the basic plane is two code units). The one rule every writer
// cuts such a text by before a column of a table or a field of a file
// takes it (the dBase writer cuts its name and address fields so); a code,
// an account or a mail address is never cut: its field refuses it.
QString TaiatLaLatime(const QString& text, int latime);
// A person's name (or a part of it) so: as every file writes it
// (NumeScris) first, so that a blank typed at an end takes no place of the
// width. A column that holds a name (a signatory's, a dependant's, a
// former name) takes it only so, whoever he is.
QString NumeLaLatime(const QString& nume, int latime);

// A name as a file of the code page writes it, the form a file orders its
// rows by: NumeScris, and in a code page of one byte a letter it lacks as
// the one it writes instead (Ș ș Ț ț as Ş ş Ţ ţ, the same byte), as the
// file reads back. Two spellings a file writes alike are one here:
// retyping one for the other moves no row of it, and its rows stand in
// the order of its own letters.
QString NumeInFisier(const QString& nume, CodePage codePage);

// The persons of a file by their personal code. The rows of one code are
// one person (his contracts, his companies) and the file writes him once;
// two persons typed with one code would be made one, so a code met again
// under another name is refused, naming both.
class PersoaneDupaCnp {
public:
    // The code's file form, the key the person's rows are joined by; empty
    // when the row cannot be written, `motiv` saying why: the code's own
    // fault, or the person met first with it ("CNP-ul ... este si al lui
    // POP ION, cu alt nume"). Names are compared by FormaNume; a blank
    // name (nobody typed one) is compared with none.
    QString Cheie(const QString& cnp, const QString& nume, QString& motiv);

private:
    // The first name met with a code, as given; its compared form made
    // when another name is met with the code (most codes are met once,
    // most names again as typed the first time).
    struct Primul {
        QString nume;
        QString forma;
    };
    QHash<QString, Primul> primii_;  // by code
};

// A marca as a file writes it where it is a number: composed, the blanks at
// its ends off, its leading zeros off ("007" and " 7" are 7).
QString MarcaInFisier(const QString& marca);
// Why the marca cannot be written as a number ("lipseste", "poate avea doar
// cifre"); empty when it can.
QString MotivMarca(const QString& marca);

// The persons of a file by their marca as the file writes it. The personal
// table keeps "7", "007" and " 7" as three persons' marcas; a file that
// writes each as 7 would make them one, so a marca met again in another
// typing is refused, naming the person met first with it.
class PersoaneDupaMarca {
public:
    // The marca's file form; empty when the row cannot be written, `motiv`
    // saying why ("marca \"007\" se scrie 7, ca marca \"7\" a lui POP ION").
    // `cine` names the row's person in a later refusal.
    QString Cheie(const QString& marca, const QString& cine, QString& motiv);

private:
    struct Primul {
        QString tastat, cine;
    };
    QHash<QString, Primul> primii_;  // by file form
};

// The values a file cannot take, a line each.
class ValoriRefuzate : public Exception {
public:
    ValoriRefuzate(const QString& antet, const QStringList& linii);
    QStringList Linii;
};

class RefuzuriFisier {
public:
    // A line already noted (one person's fault met again in another of
    // his rows) is noted once.
    void Adauga(const QString& linie);
    // Checks the value against its field; one that does not fit is noted
    // as "cine - campul camp: motiv". True when it fits.
    bool Verifica(const QString& cine, const QString& camp, const QString& valoare, const RegulaCamp& regula,
                  CodePage codePage = CodePage::Windows1250);
    bool Gol() const { return linii_.isEmpty(); }
    const QStringList& Linii() const { return linii_; }
    // Raises ValoriRefuzate with the header and the lines (the first
    // twenty, then how many more) when there is any.
    void Ridica(const QString& antet) const;

private:
    QStringList linii_;
};

// ---- a person from all his rows -----------------------------------------

// One row a writer reads of a person: a contract of his, in the open
// company or in one cumulated with it.
struct RandPersoana {
    QString cnp, nume, prenume;  // as typed
    bool deBaza = false;         // his base function (arefunctiedebaza)
    int firma = 0;               // the company's place in the run: 0 the open one
    int id = 0;                  // the card's id in its company
};

// A dependant (co-insured person) of one of a person's contracts, as a
// writer reads him.
struct RandCoasigurat {
    int firma = 0, idpers = 0;  // the contract he is the dependant of
    QString cnp, nume, prenume;
};

// The persons of a file, each assembled once from all his rows, whatever
// order a statement reads them in. A person is his personal code: the rows
// of one code are one person, one code under two names is refused
// (PersoaneDupaCnp). His identity (the spelling of his name, his health
// house, his former identity of a rectification) is that of one row of
// his, by one rule: his base contract (the card marked as his base
// function); of several, or of none, the open company's before a
// cumulated one's, and the card made first (the lowest id). His dependants
// are those of all his rows, one per code, as the person's first row that
// names him says him: his rows taken in that same order (the identity's
// first), and the dependants of each row in the order the writer gives
// them. A dependant is a person too: his code names one person in the
// whole file, dependant or insured, under one name.
class PersoaneAsamblate {
public:
    // The row joined to its person: the code's file form; empty, `motiv`
    // saying why, when it cannot be (the code's own fault, or another
    // person met first with it).
    QString Adauga(const RandPersoana& rand, QString& motiv);
    // A person of the file who is not joined to the others by his code (an
    // agreement, an insured person of his own), held to its one name all
    // the same; empty, with `motiv`, as Adauga.
    QString Cunoscut(const QString& cnp, const QString& nume, QString& motiv);
    // An agreement, after every person's rows: a person of its own, held
    // to its code's one name as Cunoscut; its code's file form, empty with
    // `motiv` when refused.
    QString AdaugaConventie(const RandPersoana& rand, QString& motiv);
    // The name an agreement of the code (file form) is written under,
    // whatever order the agreements are read in: the identity of the
    // employee of that code, else its agreement made first (the lowest
    // id); null for a code no row has.
    const RandPersoana* NumeConventie(const QString& cod) const;
    // The row that gives the person of a code (file form) his identity;
    // null for a code no row has.
    const RandPersoana* Identitate(const QString& cod) const;
    // The person's rows in the order above, the identity's first (what a
    // row of his holds of the whole person, as a rectification, is the
    // first row's of them that holds it).
    std::vector<RandPersoana> Randuri(const QString& cod) const;
    // The person a contract's row belongs to (his code's file form);
    // empty when no row of it was joined.
    QString CodulRandului(int firma, int id) const;
    // The identity of the person a contract's row belongs to
    // (Identitate(CodulRandului(...)) without the code); null when no row
    // of it was joined.
    const RandPersoana* IdentitateaRandului(int firma, int id) const;
    // Some person has more than one row.
    bool CuMaiMulteRanduri() const { return randuri_.size() > persoane_.size(); }

    // Notes a dependant row, after every person's rows; false, `motiv`
    // saying why, when his code is another person's under another name
    // ("CNP-ul ... este si al lui ..., cu alt nume"). A dependant of a
    // contract no row was joined from is passed by; one whose code is not
    // a code (missing, not 13 digits) is a dependant of his own, for the
    // file to judge by its field.
    bool AdaugaCoasigurat(const RandCoasigurat& rand, QString& motiv);
    // The order the file lists the dependant rows noted in: their places
    // (AdaugaCoasigurat's calls counted from 0), each once, by the name
    // each is written under (CaInFisier) as the file writes it, then by
    // row. Given after every dependant row; without it they are listed in
    // the order they were noted in.
    void OrdoneazaCoasigurati(const std::vector<int>& locuri);
    // The dependant rows noted so far.
    int NumarCoasigurati() const { return int(coasigurati_.size()); }
    // The person's dependants, one row each: their places among the rows
    // noted, his rows' order first, then the order of OrdoneazaCoasigurati
    // (else the order they were noted in).
    std::vector<int> Coasigurati(const QString& cod) const;
    // The name a code is written under in the file: the identity of the
    // employee of that code, else its agreement made first, else the
    // dependant of that code as his first row noted that names him spells
    // him (a row without a name names nobody); nothing for a code none of
    // them has.
    std::optional<std::pair<QString, QString>> NumeleCodului(const QString& cod) const;
    // The dependant of the row at `loc` as the file writes him: his code's
    // file form and the name his code is written under (NumeleCodului),
    // whoever's dependant he is and whoever else he is (one person, one
    // spelling in the file).
    RandCoasigurat CaInFisier(int loc) const;

private:
    // A person's rows and dependants, each a chain through the flat lists
    // below (most persons have one row and no dependant: nothing is
    // allocated for him alone).
    struct Persoana {
        QString cod;
        int primulRand = -1, ultimulRand = -1, identitate = -1;
        int primulCoasigurat = -1, ultimulCoasigurat = -1;
    };
    // The order of a person's rows: the identity's first.
    static bool Inainte(const RandPersoana& a, const RandPersoana& b);
    const Persoana* Gaseste(const QString& cod) const;
    int RangulRandului(const Persoana& p, int firma, int id) const;

    PersoaneDupaCnp nume_;
    QHash<QString, int> dupaCod_;  // code -> person
    std::vector<Persoana> persoane_;
    std::vector<RandPersoana> randuri_;
    std::vector<int> urmatorulRand_;  // the person's next row
    QHash<qint64, int> dupaRand_;  // (company, card) -> person
    QHash<QString, RandPersoana> conventii_;  // code -> his agreement made first
    std::vector<RandCoasigurat> coasigurati_;
    std::vector<int> urmatorulCoasigurat_;  // the person's next dependant row, of those joined
    QHash<QString, int> primulCoasigurat_;  // code -> place of his first row
    std::vector<int> locCoasigurat_;  // dependant row -> its place in the file's order (OrdoneazaCoasigurati)
};
