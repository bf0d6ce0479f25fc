#pragma once
// The writers of every file another program reads (the declarations, the
// bank files, the exports, the hours, the fund's file): a dBase writer, a
// text writer and an XML writer. Each is told the kind of every field it
// writes (a personal code, a name, a marca, an amount, a code, a text) and
// judges every value by the one rule of ValoriFisiere before a byte is
// written: the value's own fault, and the persons of the file told apart by
// their code (one code under two names, where the file's persons are joined
// by it) and by their marca (two marcas a number makes one). A file with a
// value it cannot take is not written; the clerk is told every value, by
// person and field (ValoriRefuzate). A set of files is then made whole
// under temporary names and replaces its targets together, or not at all
// (ScriereFisiere). No file for another program is written any other way.
#include "platform/core/TextCodec.h"
#include "platform/files/DbfTable.h"
#include "rules/ValoriFisiere.h"

#include <QByteArray>
#include <QHash>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Told the path of each file the writers judged and are about to write (for
// tests: which files went through them).
extern std::function<void(const QString& tinta)> LaFisierJudecat;

// The persons of one file, told apart record by record by the fields that
// say who the record's person is (RegulaCamp::persoana): his code, where
// the file joins persons by it, under one name only (PersoaneDupaCnp); his
// marca, in one typing for each number (PersoaneDupaMarca). A record's
// dependant (RegulaCamp::coasigurat) is held to the same one code, one
// name, among the file's persons and dependants.
class PersoaneInFisier {
public:
    explicit PersoaneInFisier(bool dupaCnp) : dupaCnp_(dupaCnp) {}
    // A record begins; its fields follow, each with its kind and the value
    // as given.
    void Incepe();
    void Camp(const QString& camp, const RegulaCamp& regula, const QString& valoare);
    // The record's refusals, field and motive (`cine` names its person for
    // a later one); a code or a marca refused for itself is not compared.
    std::vector<std::pair<QString, QString>> Termina(const QString& cine);

private:
    bool dupaCnp_;
    PersoaneDupaCnp cnpuri_;
    PersoaneDupaMarca marci_;
    QString campCnp_, cnp_, campMarca_, marca_;
    QStringList nume_;
    // The record's dependant: his code's field and value, his names.
    QString campCoasigurat_, cnpCoasigurat_;
    QStringList numeCoasigurat_;
};

// ---- dBase -----------------------------------------------------------------

// One file to write: its name in the folder, its layout and its records,
// each a value by lower-case field name in PostgreSQL's text form (a field
// with no value stays blank).
struct FisierDbf {
    QString nume;
    std::vector<TDbfFieldDef> campuri;
    std::vector<QHash<QString, QString>> inregistrari;
    // The kind of a field whose name does not say it (RegulaDbf), by its
    // upper-case name.
    QHash<QString, RegulaCamp> reguli = {};
    // The records of one personal code are one person's: one code under
    // two names is refused. A file that pays or lists each row apart (a
    // bank's) writes two persons of one code as they are.
    bool persoaneDupaCnp = true;
    // An existing file whose layout the new one keeps (its fields, widths
    // and header), when it is there: the outside program's own file. A
    // field of its own that `campuri` does not name is the outside
    // program's: the writer leaves it as it is, blank in every record,
    // and judges nothing of it.
    QString structuraDin = {};
};

// The kind of a field of the authorities' layouts by its name: the
// person's code (CNP: required, 13 digits; CNPC, CNP_COPIL: 13 digits when
// given), his name (NUME, PRENUME, NUME_ASIG, NUMEPREN, NUME_PREN:
// required), a dependant's code and name (CNPC, NUMEC, PRENUMEC: the
// record's dependant), another person's name (the signatory's NUMEA, PREA,
// the representative's NREP, PREP, the former name NUMEANT: a name, when
// given; a writer whose records hold the signatory only when one is named
// gives his fields RegulaSemnatar), the employer's name (DEN,
// DEN_ANG), a fiscal code (CUI, CF: letters and digits), the marca of a
// numeric field; any other text printable and within its field (a name, an
// address or a title is cut to it, as the layouts mean), any other number a
// number.
RegulaCamp RegulaDbf(const TDbfFieldDef& camp);

// The person of a record another program wrote, judged as the dBase
// writer will judge him: his code and his names (the record's values of
// the file's fields cnp, nume, prenume, nume_asig, empty for none), and his
// code against the file's persons met before; so is the record's
// dependant (cnpc, numec, prenumec). The lines of the refusal, "campul CNP
// la POP ION (unde): lipseste"; none when he fits.
QStringList RefuzuriPersoanaDbf(const QHash<QString, QString>& rand, PersoaneInFisier& persoane, const QString& unde);

// Writes the set of files into the folder. Every value is judged first by
// its field's kind; a value a field cannot take stops the writing with
// every such value named by field and person ("campul CNP la POP ION
// (a11.dbf): lipseste") under `antet`, and nothing is written. A personal
// code is written as its digits stand (a leading zero kept), a marca as its
// number. The files are made whole under temporary names;
// `inainteDeInlocuire`, when given, runs once they all are (what must
// happen together with them: a transaction), and only then do they replace
// their targets, together. Throws Exception with the message for the clerk.
inline const QString kDeclaratieNesalvata =
    QStringLiteral("Declaratia nu a fost salvata. Valori care nu pot intra in ea:");
void ScrieFisiereDbf(const QString& folder, const std::vector<FisierDbf>& fisiere,
                     const std::function<void()>& inainteDeInlocuire = {},
                     const QString& antet = kDeclaratieNesalvata);

// ---- text ------------------------------------------------------------------

// How a value is laid out in a fixed-width format: padded to `latime`
// characters on the right (or on the left, `dreapta`) with `umplere`,
// never cut.
struct Asezare {
    int latime = 0;
    bool dreapta = false;
    QChar umplere = u' ';
};

// One line of a text file: the pieces of its format (separators, quotes,
// the format's own words, given as literals) and the values of its fields,
// each with its kind. A value reaches the file only as a field.
class LinieText {
public:
    // `cine`: whose the values are, as a refusal names him ("POP ION",
    // "banca", "firma").
    explicit LinieText(QString cine = {}) : cine_(std::move(cine)) {}
    LinieText& operator<<(QLatin1StringView format);
    LinieText& operator<<(QLatin1Char format);
    LinieText& Camp(const QString& camp, const RegulaCamp& regula, const QString& valoare, Asezare asezare = {});

    struct Bucata {
        QString text;  // the format's piece, or the field's value as given
        bool camp = false;
        QString nume;
        RegulaCamp regula;
        Asezare asezare;
    };
    const QString& Cine() const { return cine_; }
    const std::vector<Bucata>& Bucati() const { return bucati_; }

    // A line the file holds already and the program does not own (another
    // company's): written back as its bytes stand, judged by nothing.
    static LinieText Pastrata(const QByteArray& octeti);
    bool EstePastrata() const { return pastrata_; }
    const QByteArray& Octeti() const { return octeti_; }

private:
    QString cine_;
    std::vector<Bucata> bucati_;
    bool pastrata_ = false;
    QByteArray octeti_;
};

struct FisierText {
    // The file's name, for the clerk, and where it goes: one path, or
    // several copies written as one set.
    QString nume = {};
    QStringList cai = {};
    CodePage codePage = CodePage::Windows1250;
    QByteArray sfarsitRand = "\r\n";
    // As FisierDbf.
    bool persoaneDupaCnp = false;
    std::vector<LinieText> linii = {};
    // What the file kept after its last line, as it stands (a DOS
    // end-of-file mark): still its end.
    QByteArray dupaLinii = {};

    // A file that holds no person, its lines made and checked by its own
    // format: each line one text of `cine` (no line break, control or
    // invisible character, nothing the code page lacks).
    static FisierText DinLinii(const QString& nume, const QString& cale, const QStringList& linii, const QString& cine);
};

// A receipt file for the cash register's program (TCasieru): each line one
// text of the receipt, judged and written as every text file here.
void ScrieFisierBon(const QString& cale, const QStringList& linii);

// A field's value as the file holds it: a personal code as CnpInFisier, a
// marca as MarcaInFisier, a name as NumeScris, anything else composed.
QString ValoareInFisier(const RegulaCamp& regula, const QString& valoare);

// The file's bytes, once every field of every line is judged; raises
// ValoriRefuzate ("Fisierul X nu a fost scris. Valori care nu pot intra in
// el:", then "cine - campul camp: motiv" lines) when any is refused.
QByteArray ContinutText(const FisierText& fisier);
// Judges and writes the files as one set: each of its paths, or none.
void ScrieFisiereText(const std::vector<FisierText>& fisiere);

// ---- XML -------------------------------------------------------------------

// An element of an XML document as its reader meets it.
struct ElementCitit {
    QString nume;
    QHash<QString, QString> atribute;
};

// The fields of an XML document: each attribute's kind, whose it is and
// how a refusal names it, by the elements from the root down to its own.
struct SchemaXml {
    QString antet;  // the refusal's first line
    bool persoaneDupaCnp = true;
    std::function<RegulaCamp(const std::vector<ElementCitit>& cale, const QString& atribut)> regula;
    std::function<QString(const std::vector<ElementCitit>& cale)> cine;
    std::function<QString(const std::vector<ElementCitit>& cale, const QString& atribut)> camp;
};

// The refusals of an XML document's values, read back from the text to be
// written (what is judged is what the file holds): "cine - campul camp:
// motiv" lines, empty when every value fits.
QStringList RefuzuriXml(const QByteArray& continut, const SchemaXml& schema);
// Judges the document (UTF-8) and writes it; raises ValoriRefuzate with the
// schema's header when any value is refused.
void ScrieFisierXml(const QString& cale, const QByteArray& continut, const SchemaXml& schema);
// A document whose maker judges its values by the same rule as it holds
// them, each once, where it is made (declaration 112's own document, which
// escapes what it writes, so its text need not be read again): `refuzuri`
// the lines of the values that do not fit. Written when there are none;
// raises ValoriRefuzate under `antet` otherwise.
void ScrieFisierXml(const QString& cale, const QByteArray& continut, const QString& antet,
                    const QStringList& refuzuri);
