/*
 * Reads and writes the settings kept in XML, ini, registry and text files, mostly as free
 * functions that hold no state between calls. For XML, the caller loads a document and passes its
 * root; NodSetare walks down from it, and the stricter readers build on that walk by turning a
 * null node or a bad number into an exception that names the element. Integers from salarii.xml
 * and app.ini share one parser, intregSetare, which receives the start of its error message from
 * the caller. The registry code and text_stat.txt are treated as optional: failing to open them
 * gives an empty result instead of an error.
 */
#include "shell/Setari.h"

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/files/IniFile.h"
#include "platform/files/Registry.h"
#include "platform/files/TextCodec.h"
#include "platform/sys/System.h"

#include <QFile>

#include <limits>

// ---- salarii.xml -----------------------------------------------------------

QString CaleSalariiXml() { return QStringLiteral("salarii.xml"); }

void IncarcaSetari(TXMLDocument& document, const QString& cale)
{
    // A failed load throws here, before anything is added. The element added next exists only in
    // the loaded document; this function does not write the file back.
    document.LoadFromFile(cale);
    AsiguraDescarcActualizarile(document.DocumentElement());
}

void AsiguraDescarcActualizarile(XmlNode radacina)
{
    // The two levels are checked separately, so an existing aplicatie keeps its other children.
    // The 0 is set only on a newly created element, which leaves a stored choice untouched. The
    // node is passed by value, yet the additions must reach the document: a copied XmlNode refers
    // to the same element.
    XmlNode aplicatie = radacina.ChildNode(QStringLiteral("aplicatie"));
    if (aplicatie.IsNull())
        aplicatie = radacina.AddChild(QStringLiteral("aplicatie"));
    if (aplicatie.ChildNode(QStringLiteral("descarcActualizarile")).IsNull())
        aplicatie.AddChild(QStringLiteral("descarcActualizarile")).SetAttribute(QStringLiteral("valoare"), 0);
}

XmlNode NodSetare(const XmlNode& radacina, const QStringList& cale)
{
    // An empty path returns the root itself.
    XmlNode n = radacina;
    for (const QString& nume : cale) {
        // Stops at the first missing level. For aspect/culori/alpha without culori, n becomes null
        // after the second name and alpha is not looked up.
        if (n.IsNull())
            break;
        n = n.ChildNode(nume);
    }
    return n;
}

XmlNode NodSetareObligatoriu(const XmlNode& radacina, const QStringList& cale)
{
    // Use this one where no default exists; optional settings call NodSetare and test for null
    // themselves. The message gives the whole path, such as sql/scheme, and not which level of it
    // was missing.
    XmlNode n = NodSetare(radacina, cale);
    if (n.IsNull())
        throw Exception(QStringLiteral("Fisierul salarii.xml nu contine elementul %1").arg(cale.join(u'/')));
    return n;
}

QString ValoareSetare(const XmlNode& radacina, const QStringList& cale)
{
    // Only the element is required here; what the attribute holds is left to the caller to judge.
    return NodSetareObligatoriu(radacina, cale).Attribute(QStringLiteral("valoare"));
}

namespace {

// The integer of a setting's text, or an error that begins with `ceSeCiteste`
// (which value of which setting) and says what is wrong with it.
int intregSetare(const QString& text, const QString& ceSeCiteste, int minim, int maxim)
{
    // Has a value only once TryStrToInt succeeds, so it is read after that test. Both limits are
    // inclusive: with 0 and 255, 255 passes and 256 raises. The limits are filled into their own
    // literal before it is joined to ceSeCiteste, so a percent sign in the user's text is not
    // taken for a placeholder.
    int v;
    if (!TryStrToInt(text, v))
        throw EConvertError(ceSeCiteste + QStringLiteral(" nu este un numar intreg"));
    // Kept in narrower types than int: a value out of range would wrap.
    if (v < minim || v > maxim)
        throw EConvertError(ceSeCiteste + QStringLiteral(" nu este intre %1 si %2").arg(minim).arg(maxim));
    return v;
}

}  // namespace

int ValoareSetareInt(const XmlNode& radacina, const QStringList& cale, int minim, int maxim)
{
    const QString v = ValoareSetare(radacina, cale);
    // The two-argument arg fills both places at once, so a value that itself contains "%2" is
    // shown as it was typed. The message start is built on every call, also when the number turns
    // out to be good.
    return intregSetare(
        v, QStringLiteral("Fisierul salarii.xml: valoarea \"%1\" a elementului %2").arg(v, cale.join(u'/')), minim,
        maxim);
}

SetariConexiune CitesteConexiune(const XmlNode& radacina)
{
    const QString u = QStringLiteral("informatiiutilizator");
    // All five elements are required: the first one missing throws, and the struct's default port
    // 5432 does not replace an absent port.
    SetariConexiune s;
    s.gazda = ValoareSetare(radacina, {u, QStringLiteral("gazda")});
    s.port = ValoareSetareInt(radacina, {u, QStringLiteral("port")});
    s.utilizator = ValoareSetare(radacina, {u, QStringLiteral("utilizator")});
    s.protocol = ValoareSetare(radacina, {u, QStringLiteral("protocol")});
    s.bazadedate = ValoareSetare(radacina, {u, QStringLiteral("bazadedate")});
    return s;
}

QString CitesteCaleFundal(const XmlNode& radacina)
{
    const XmlNode fundal = NodSetare(radacina, {QStringLiteral("aplicatie"), QStringLiteral("fundal")});
    // The default applies only when the element is absent; an element with an empty valoare gives
    // an empty path.
    return fundal.IsNull() ? QStringLiteral("fundal.bmp") : fundal.Attribute(QStringLiteral("valoare"));
}

int CitesteDescarcActualizarile(const XmlNode& radacina)
{
    return ValoareSetareInt(radacina, {QStringLiteral("aplicatie"), QStringLiteral("descarcActualizarile")});
}

void ScrieDescarcActualizarile(XmlNode radacina, int valoare)
{
    // Must come first: it guarantees that the lookup below finds an element to write to. A 0 it
    // may have just added is overwritten at once.
    AsiguraDescarcActualizarile(radacina);
    NodSetare(radacina, {QStringLiteral("aplicatie"), QStringLiteral("descarcActualizarile")})
        .SetAttribute(QStringLiteral("valoare"), valoare);
}

SetariAspect CitesteAspect(const XmlNode& radacina)
{
    // The two colour elements are mandatory and strict, while the banner and the font are optional
    // and fall back to defaults.
    SetariAspect a;
    const QString aspect = QStringLiteral("aspect");
    a.culoareFundal = ValoareSetareInt(radacina, {aspect, QStringLiteral("culori"), QStringLiteral("fundal")});
    // The range is checked before the cast; without it 256 would become 0.
    a.alpha = static_cast<unsigned char>(
        ValoareSetareInt(radacina, {aspect, QStringLiteral("culori"), QStringLiteral("alpha")}, 0, 255));
    const XmlNode baner = NodSetare(radacina, {QStringLiteral("aplicatie"), QStringLiteral("baner_jos")});
    // An unreadable speed becomes 0 without an error, the same result as having no banner element.
    if (!baner.IsNull())
        a.vitezaBaner = StrToIntDef(baner.Attribute(QStringLiteral("viteza")), 0);
    const XmlNode font = NodSetare(radacina, {aspect, QStringLiteral("fonttexte")});
    // Without the element the struct's own defaults stay. An unreadable size gives 8 and an
    // unreadable character set 0, equal to those defaults.
    if (!font.IsNull()) {
        a.fontNume = font.Attribute(QStringLiteral("nume"));
        a.fontSetCaractere = StrToIntDef(font.Attribute(QStringLiteral("setcaractere")), 0);
        a.fontMarime = StrToIntDef(font.Attribute(QStringLiteral("marime")), 8);
        // Spaces and letter case are ignored, so " True " counts as true. Any text besides the
        // three accepted ones, an empty one included, is false.
        auto boolean = [&](const QString& nume) {
            const QString v = font.Attribute(nume).trimmed().toLower();
            return v == QStringLiteral("true") || v == QStringLiteral("1") || v == QStringLiteral("-1");
        };
        a.fontBold = boolean(QStringLiteral("bold"));
        a.fontItalic = boolean(QStringLiteral("italic"));
    }
    return a;
}

QString ScriptSchema(const XmlNode& radacina)
{
    return NodSetareObligatoriu(radacina, {QStringLiteral("sql"), QStringLiteral("scheme")}).Text();
}

// ---- app.ini ---------------------------------------------------------------

QString CaleAppIni() { return ProgramFolder() + QStringLiteral("app.ini"); }

namespace {

int integerOf(const QString& cheie, const QString& text, int minim = std::numeric_limits<int>::min(),
              int maxim = std::numeric_limits<int>::max())
{
    // Same parser as for salarii.xml; only the start of the message differs, naming the key and
    // app.ini.
    return intregSetare(text, QStringLiteral("Valoarea \"%1\" a cheii %2 din app.ini").arg(text, cheie), minim, maxim);
}

}  // namespace

void CitesteOptiuni(OptiuniProgram& o, const QString& caleIni)
{
    // The options are assigned one by one into the caller's struct, so an exception from a bad
    // number leaves the earlier ones already set and the later ones as they were.
    const TIniFile ini(caleIni);
    const QString sec = QString::fromLatin1(SectiuneConfigurari);
    // An exact comparison without trimming: the defaults "false" and "0" both give false, and so
    // would a stored "true".
    auto sw = [&](const char* cheie, const char* implicit) {
        return ini.ReadString(sec, QString::fromLatin1(cheie), QString::fromLatin1(implicit)) == QStringLiteral("1");
    };
    // The default is text as well and passes through the same parsing and range check as a stored
    // value.
    auto num = [&](const char* cheie, const char* implicit, int minim = std::numeric_limits<int>::min(),
                   int maxim = std::numeric_limits<int>::max()) {
        return integerOf(QString::fromLatin1(cheie),
                         ini.ReadString(sec, QString::fromLatin1(cheie), QString::fromLatin1(implicit)), minim, maxim);
    };
    constexpr int octetMaxim = std::numeric_limits<uint8_t>::max();
    o.DetaliiStat = sw("DetaliiStat", "false");
    o.DetaliiFluturas = sw("DetaliiFluturas", "false");
    o.DataPeListe = sw("DataPeListe", "false");
    // Bounded to one byte before the cast, so the stored order equals the one in the file.
    o.SortareListe = static_cast<uint8_t>(num("sortareliste", "1", 0, octetMaxim));
    o.SortareSelectie = static_cast<uint8_t>(num("sortareselectie", "1", 0, octetMaxim));
    // Differs from sw: "2" is true here but false there, and text that is no integer raises
    // instead of reading as false.
    o.StimulenteAvans = num("StimulenteAvans", "0") != 0;
    o.PrimeAvans = num("PrimeAvans", "0") != 0;
    o.Atentionare = sw("Atentionare", "1");
    o.FluturasImprimat = sw("FluturasImprimat", "0");
    o.NetBrutFaraConcedii = sw("NetBrutFaraConcedii", "1");
    o.InitializarePontaj = sw("InitializarePontaj", "1");
    o.AsiguratUnicLaSomaj = sw("AsiguratUnicLaSomaj", "0");
    o.DeclaratieSomajSumeNule = sw("DeclaratieSomajSumeNule", "0");
    o.AdaosNegativ = sw("AdaosNegativ", "0");
    o.PunePlecatiInZero = sw("PunePlecatiInZero", "0");
    o.Strech = sw("Strech", "0");
}

QString CitesteConfigurare(const QString& cheie, const QString& implicit)
{
    return TIniFile(CaleAppIni()).ReadString(QString::fromLatin1(SectiuneConfigurari), cheie, implicit);
}

int CitesteConfigurareInt(const QString& cheie, const QString& implicit)
{
    // The default is parsed too, so implicit must itself be an integer text.
    return integerOf(cheie, CitesteConfigurare(cheie, implicit));
}

bool CitesteComutator(const QString& cheie, const QString& implicit)
{
    return CitesteConfigurare(cheie, implicit) == QStringLiteral("1");
}

void ScrieConfigurare(const QString& cheie, const QString& valoare)
{
    TIniFile(CaleAppIni()).WriteString(QString::fromLatin1(SectiuneConfigurari), cheie, valoare);
}

void ScrieComutator(const QString& cheie, bool valoare)
{
    // Writes exactly "1" for true, the only text CitesteComutator accepts as true.
    ScrieConfigurare(cheie, valoare ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---- registry --------------------------------------------------------------

QString CitesteCodClient()
{
    // Everything is caught, so the caller cannot tell a missing key from a failed read; both give
    // an empty code.
    try {
        TRegistry reg;
        reg.RootKey = TRegistry::HKEY_CURRENT_USER;
        if (!reg.OpenKey(QStringLiteral("\\Software\\Brevanta\\Comune"), false))
            return {};
        const QString cod = reg.ReadString(QStringLiteral("CodClient"));
        reg.CloseKey();
        return cod;
    } catch (...) {
        return {};
    }
}

// ---- update.xml ------------------------------------------------------------

QString CaleUpdateXml() { return QStringLiteral("update.xml"); }

QString CitesteScriptParametri(const QString& cale)
{
    // Tested before loading, because an absent file is a normal case here while an error from
    // LoadFromFile is let through to the caller.
    if (!QFile::exists(cale))
        return {};
    TXMLDocument doc;
    doc.LoadFromFile(cale);
    const XmlNode params = NodSetare(doc.DocumentElement(), {QStringLiteral("sql"), QStringLiteral("postgresql"),
                                                             QStringLiteral("params")});
    return params.IsNull() ? QString() : params.Text();
}

ScripturiActualizare CitesteActualizari(const QString& cale)
{
    TXMLDocument doc;
    doc.LoadFromFile(cale);
    const XmlNode root = doc.DocumentElement();
    // Does the work of NodSetareObligatoriu, whose message would name salarii.xml instead of
    // update.xml.
    auto required = [&](const QStringList& path) {
        XmlNode n = NodSetare(root, path);
        if (n.IsNull())
            throw Exception(QStringLiteral("Fisierul update.xml nu contine elementul %1").arg(path.join(u'/')));
        return n;
    };
    const QString sql = QStringLiteral("sql"), pg = QStringLiteral("postgresql");
    // Both required elements are looked up before any script is read. When sql itself is missing,
    // the message still names sql/postgresql.
    const XmlNode postgresql = required({sql, pg});
    const XmlNode inscheme = required({sql, pg, QStringLiteral("inscheme")});

    ScripturiActualizare s;
    s.principal = postgresql.ChildNode(QStringLiteral("principal")).Text();
    s.principal_1 = postgresql.ChildNode(QStringLiteral("principal_1")).Text();
    s.principal_2 = postgresql.ChildNode(QStringLiteral("principal_2")).Text();
    const XmlNode params = postgresql.ChildNode(QStringLiteral("params"));
    // An absent element and an empty one both give empty text; the flag keeps them apart. The same
    // holds for areScoli.
    s.areParams = !params.IsNull();
    s.params = params.Text();
    const XmlNode scoli = postgresql.ChildNode(QStringLiteral("scoli"));
    s.areScoli = !scoli.IsNull();
    s.scoli = scoli.Text();
    // Every child node listed under inscheme becomes a step, whatever its name; the name serves
    // only the error message.
    for (const XmlNode& n : inscheme.ChildNodes()) {
        PasActualizare p;
        // One bad number abandons the whole read: the steps gathered so far are local and are
        // dropped with the exception, so no partial upgrade list is returned.
        auto number = [&](const QString& attr) {
            const QString v = n.Attribute(attr);
            int x;
            if (!TryStrToInt(v, x))
                throw EConvertError(QStringLiteral("Fisierul update.xml: pasul %1 are %2=\"%3\", care nu este un numar")
                                        .arg(n.NodeName(), attr, v));
            return x;
        };
        p.major = number(QStringLiteral("major"));
        p.minor = number(QStringLiteral("minor"));
        p.text = n.Attribute(QStringLiteral("text"));
        // Lets the caller tell a step without the attribute from one whose message is empty.
        p.areMesaj = n.HasAttribute(QStringLiteral("mesaj"));
        p.mesaj = n.Attribute(QStringLiteral("mesaj"));
        p.sql = n.Text();
        // Appended as met, with no sorting by major and minor and no check for duplicates.
        s.pasi.push_back(p);
    }
    return s;
}

// ---- text_stat.txt ---------------------------------------------------------

QString CaleTextStat() { return ProgramFolder() + QStringLiteral("text_stat.txt"); }

QStringList CitesteTextStat()
{
    QFile f(CaleTextStat());
    // To the caller, a file that cannot be opened looks the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return SplitTextLines(DecodeGuess(f.readAll(), CodePage::Windows1250));
}

QString TextStatIntreg()
{
    QString s;
    // The last line gets its ending too: "a" and "b" become a CR LF b CR LF, while no lines give
    // an empty string.
    for (const QString& l : CitesteTextStat())
        s += l + QStringLiteral("\r\n");
    return s;
}

// Uses the same code page that CitesteTextStat passes to DecodeGuess; change both together.
// Failure is reported through the returned value, so callers need to check it.
bool ScrieTextStat(const QStringList& linii) { return WriteTextLines(CaleTextStat(), linii, CodePage::Windows1250); }
