/*
 * Builds the list of column and value pairs for one month's parameters, in layers. ValoriImplicite
 * takes the rates from app.ini and from rules fixed by year and month; ValoriImpliciteLuna adds
 * the working days and the days of the advance. ValoriPrimaLuna then puts the figures of
 * CifreLegaleLuna over that list, finding each by its column name, so the names must be spelled
 * the same in both places. Nothing here writes to the database.
 */
#include "shell/ValoriImplicite.h"

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/files/IniFile.h"
#include "shell/Setari.h"
#include "shell/udm.h"

#include <QDate>
#include <cmath>

// Every year after 2007 shares one section: 2012 also reads "2008".
QString SectiuneAnImplicit(int anul) { return anul <= 2007 ? QStringLiteral("2007") : QStringLiteral("2008"); }

std::vector<ValoareImplicita> ValoriImplicite(int luna, int anul, const QString& caleIni)
{
    const TIniFile ini(caleIni);
    const QString sectiune = SectiuneAnImplicit(anul);
    // The fallback is parsed like a value from the file. A throw here abandons the whole list, so
    // the caller never gets part of it.
    auto cheie = [&](const char* nume, const QString& implicit) {
        const QString text = ini.ReadString(sectiune, QString::fromLatin1(nume), implicit);
        double v = 0;
        if (!TryStrToFloat(text, v))
            throw EConvertError(QStringLiteral("Valoarea \"%1\" a cheii %2 din sectiunea %3 a fisierului app.ini nu "
                                               "este un numar")
                                    .arg(text, QString::fromLatin1(nume), sectiune));
        return v;
    };
    // The period is the month given or a later one.
    auto dinLuna = [&](int an, int lu) { return anul > an || (anul == an && luna >= lu); };

    std::vector<ValoareImplicita> v;
    auto pune = [&v](const char* coloana, double valoare) { v.push_back({QString::fromLatin1(coloana), valoare}); };

    // The key is read even for 2007 to 2009, where the result is replaced, so a bad text in it
    // raises for those years too. Decimals are cut, not rounded: 540.7 gives 540.
    double salminim = std::trunc(cheie("SalariuMinim", QStringLiteral("500")));
    if (anul == 2007)
        salminim = 390;
    else if (anul == 2008)
        salminim = luna <= 9 ? 500 : 540;
    else if (anul == 2009)
        salminim = 600;
    pune("salminim", salminim);

    double salmediu = cheie("SalariuMediu", QStringLiteral("1550"));
    double casAngajator = cheie("CASAngajator3", QStringLiteral("19.5"));
    double casGrupa2 = cheie("CASAngajator2", QStringLiteral("24.5"));
    double casGrupa1 = cheie("CASAngajator1", QStringLiteral("29.5"));
    double casAngajat = cheie("CASAngajat", QStringLiteral("9.5"));
    // January 2009 still takes the values of app.ini; from February on these five are fixed and
    // the file no longer counts.
    if (dinLuna(2009, 2)) {
        salmediu = 1693;
        casAngajator = 20.8;
        casGrupa2 = 25.8;
        casGrupa1 = 30.8;
        casAngajat = 10.5;
    }
    // Has to follow the block above, which also holds for 2010 and later: the average wage goes
    // from 1693 to 1836 while the four percentages stay.
    if (anul >= 2010)
        salmediu = 1836;
    pune("salmediu", salmediu);
    pune("procentcasangajator", casAngajator);
    pune("procentcasgrupa2", casGrupa2);
    pune("procentcasgrupa1", casGrupa1);
    pune("procentcasangajat", casAngajat);

    pune("procentcassangajat", dinLuna(2008, 7) ? 5.5 : 6.5);
    // Here the month changes only the default; a value in app.ini wins over both. The employee's
    // percentage above never looks at the file.
    pune("procentcassangajator",
         cheie("SanatateAngajator", dinLuna(2008, 12) ? QStringLiteral("5.2") : QStringLiteral("5.5")));

    pune("procentimpozit", cheie("ProcentImpozit", QStringLiteral("16")));
    pune("deducerepersonala", cheie("Deducere", QStringLiteral("250")));
    pune("procentfambp", cheie("FAMBP", QStringLiteral("0.5")));
    pune("procentcci", cheie("CCI", QStringLiteral("0.85")));
    pune("procentcomisionitm", cheie("ITM", QStringLiteral("0.75")));
    pune("procentoresup1", cheie("OS1", QStringLiteral("175")));
    pune("procentoresup2", cheie("OS2", QStringLiteral("200")));
    pune("procentoranoapte", cheie("Noapte", QStringLiteral("15")));
    pune("procentoresd", cheie("OSD", QStringLiteral("100")));
    pune("procentorastop", cheie("OSP", QStringLiteral("75")));
    pune("procentgarantare", cheie("Garantare", QStringLiteral("0.25")));
    pune("procentsomajangajat", cheie("SomajAngajat", QStringLiteral("0.5")));
    pune("procentsomajangajator", cheie("SomajAngajator", QStringLiteral("1")));

    pune("procgarda1", 150);
    pune("procgarda2", 200);
    pune("normamedie", 170);
    pune("tichetnet", 7);
    return v;
}

// Holidays are not taken off. June 2009 began on a Monday, so the 1st to 5th, the 8th to 12th and
// the 15th give 11. The month must be 1 to 12: dayOfWeek is 0 for an invalid date and would be
// counted.
int ZileAvans(int luna, int anul)
{
    int zile = 0;
    for (int zi = 1; zi <= 15; ++zi)
        if (QDate(anul, luna, zi).dayOfWeek() <= 5)
            ++zile;
    return zile;
}

std::vector<ValoareImplicita> ValoriImpliciteLuna(int luna, int anul)
{
    std::vector<ValoareImplicita> v = ValoriImplicite(luna, anul, CaleAppIni());
    TZTable* zile = dm->tzilelucratoare;
    // An open table is refreshed so that the lookup sees working days changed since it was opened.
    if (zile->Active())
        zile->Refresh();
    else
        zile->Open();
    const QVariant zileLuna = zile->Lookup(QStringLiteral("luna;anul"), {luna, anul}, QStringLiteral("zilelucratoare"));
    v.push_back({QStringLiteral("zilelucratoare"), zileLuna.isNull() ? 21.0 : zileLuna.toDouble()});
    v.push_back({QStringLiteral("zileavans"), double(ZileAvans(luna, anul))});
    return v;
}

// A figure left unset means "keep the default", which is why these are optionals and not zeros.
CifreLegale CifreLegaleLuna(int luna, int anul)
{
    CifreLegale c;
    switch (anul) {
    case 2007: c.salminim = 390; break;
    case 2008: c.salminim = luna < 10 ? 500 : 540; break;
    case 2009: c.salminim = 600; break;
    case 2012:
        c.salminim = 700;
        c.salmediu = 2117;
        break;
    default: break;
    }
    // For this month alone; the other months are left to ValoriImplicite.
    if (anul == 2008 && luna == 7)
        c.procentcassangajat = 5.5;
    return c;
}

std::vector<ValoareImplicita> ValoriPrimaLuna(int luna, int anul)
{
    std::vector<ValoareImplicita> v = ValoriImpliciteLuna(luna, anul);
    const CifreLegale c = CifreLegaleLuna(luna, anul);
    for (ValoareImplicita& x : v) {
        // For 2012 this puts 700 over the minimum wage from app.ini and 2117 over the fixed 1836;
        // for 2010 no figure is set and the list passes unchanged.
        if (x.coloana == QLatin1String("salminim") && c.salminim)
            x.valoare = double(*c.salminim);
        else if (x.coloana == QLatin1String("salmediu") && c.salmediu)
            x.valoare = double(*c.salmediu);
        else if (x.coloana == QLatin1String("procentcassangajat") && c.procentcassangajat)
            x.valoare = *c.procentcassangajat;
    }
    return v;
}

// Exact comparison works because 0, 0.75 and 0.25 have exact binary forms.
bool ComisionItmUzual(double procent) { return procent == 0 || procent == 0.75 || procent == 0.25; }
