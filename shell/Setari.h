#pragma once
// The stores outside the database: salarii.xml (connection, looks, hints,
// update choice, company schema script), app.ini section Configurari
// (options of the workstation), update.xml (schema upgrades), the client
// code of the user's key store and text_stat.txt (certification text).
#include "platform/files/XmlDocument.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <limits>

// ---- salarii.xml -----------------------------------------------------------

// "salarii.xml" in the current folder.
QString CaleSalariiXml();

// Loads the settings document; a missing or malformed file raises an error
// that names the file and what is wrong. Adds aplicatie/descarcActualizarile
// with valoare 0 when it is missing.
void IncarcaSetari(TXMLDocument& document, const QString& cale = CaleSalariiXml());

// Adds aplicatie/descarcActualizarile with valoare 0 when it is missing.
void AsiguraDescarcActualizarile(XmlNode radacina);

// The element at a path of names below the root; null when any is missing.
XmlNode NodSetare(const XmlNode& radacina, const QStringList& cale);
// The element at the path, or an error that says which element is missing.
XmlNode NodSetareObligatoriu(const XmlNode& radacina, const QStringList& cale);

// The "valoare" attribute of the element at the path; an error when the
// element is missing.
QString ValoareSetare(const XmlNode& radacina, const QStringList& cale);
// As above, read as an integer; an error names the element when it is not
// one or when it falls outside minim..maxim.
int ValoareSetareInt(const XmlNode& radacina, const QStringList& cale, int minim = std::numeric_limits<int>::min(),
                     int maxim = std::numeric_limits<int>::max());

// Connection settings of informatiiutilizator.
struct SetariConexiune {
    QString gazda;
    int port = 5432;
    QString utilizator;
    QString protocol;
    QString bazadedate;
};
SetariConexiune CitesteConexiune(const XmlNode& radacina);

// aplicatie/fundal, else "fundal.bmp".
QString CitesteCaleFundal(const XmlNode& radacina);

// aplicatie/descarcActualizarile: 0 none, 1 stable, other values the test
// channel.
int CitesteDescarcActualizarile(const XmlNode& radacina);
void ScrieDescarcActualizarile(XmlNode radacina, int valoare);

// The looks: colour (red + 256 green + 65536 blue), alpha (one byte: a value
// outside 0..255 is an error naming the element), the banner speed and the
// font of the windows.
struct SetariAspect {
    int culoareFundal = 0xFFFFFF;
    unsigned char alpha = 255;
    int vitezaBaner = 0;
    QString fontNume;
    int fontSetCaractere = 0;
    int fontMarime = 8;
    bool fontBold = false;
    bool fontItalic = false;
};
SetariAspect CitesteAspect(const XmlNode& radacina);

// The script that creates a company schema (sql/scheme); an error when the
// element is missing.
QString ScriptSchema(const XmlNode& radacina);

// ---- app.ini ---------------------------------------------------------------

// app.ini in the program's folder.
QString CaleAppIni();
inline const char* const SectiuneConfigurari = "Configurari";

// The program options kept in app.ini, as the main data module holds them.
struct OptiuniProgram {
    bool DetaliiStat = false;
    bool DetaliiFluturas = false;
    bool DataPeListe = false;
    bool StimulenteAvans = false;
    bool PrimeAvans = false;
    bool Atentionare = false;
    bool NetBrutFaraConcedii = false;
    bool InitializarePontaj = false;
    bool AsiguratUnicLaSomaj = false;
    bool FluturasImprimat = false;
    bool DeclaratieSomajSumeNule = false;
    bool AdaosNegativ = false;
    bool PunePlecatiInZero = false;
    bool Strech = false;
    uint8_t SortareListe = 0;
    uint8_t SortareSelectie = 0;
};

// Reads the options with their start defaults: a switch is true only for
// "1"; StimulenteAvans and PrimeAvans are true for any integer but 0. A
// value that is not an integer where one is read, or a sort order outside
// 0..255 (they are kept in a byte), raises EConvertError naming the key.
void CitesteOptiuni(OptiuniProgram& optiuni, const QString& caleIni = CaleAppIni());

// A key of Configurari as text, with the reader's default.
QString CitesteConfigurare(const QString& cheie, const QString& implicit);
// A key of Configurari read as an integer (EConvertError naming the key).
int CitesteConfigurareInt(const QString& cheie, const QString& implicit);
// A switch of Configurari: true only when the text is "1".
bool CitesteComutator(const QString& cheie, const QString& implicit);
void ScrieConfigurare(const QString& cheie, const QString& valoare);
void ScrieComutator(const QString& cheie, bool valoare);

// ---- registry --------------------------------------------------------------

// The client code (\Software\Brevanta\Comune, value CodClient); empty when
// the key or the value is missing, silently.
QString CitesteCodClient();

// ---- update.xml ------------------------------------------------------------

QString CaleUpdateXml();

struct PasActualizare {
    int major = 0;
    int minor = 0;
    QString text;
    bool areMesaj = false;
    QString mesaj;
    QString sql;
};

struct ScripturiActualizare {
    // Scripts of the public schema, in the order they run; a missing one is
    // empty.
    QString principal, principal_1, principal_2;
    bool areParams = false;
    QString params;
    bool areScoli = false;
    QString scoli;
    QVector<PasActualizare> pasi;  // in document order
};

// Reads update.xml; an error when the file is unreadable, when sql,
// postgresql or inscheme is missing, or when a step's major or minor is
// not a number.
ScripturiActualizare CitesteActualizari(const QString& cale = CaleUpdateXml());

// The statements update.xml runs once for every new month (sql/postgresql/
// params, ":schema" standing for the company's schema); empty when the
// file, one of these elements or their text is missing. A file that is
// there but cannot be read raises an error naming it.
QString CitesteScriptParametri(const QString& cale = CaleUpdateXml());

// ---- text_stat.txt ---------------------------------------------------------

QString CaleTextStat();
// The lines of text_stat.txt; empty when it is missing or unreadable.
QStringList CitesteTextStat();
// The whole file, each line followed by CR LF (as the band tests it).
QString TextStatIntreg();
// Rewrites the file (Windows-1250, CR LF); false when it cannot be written.
bool ScrieTextStat(const QStringList& linii);
