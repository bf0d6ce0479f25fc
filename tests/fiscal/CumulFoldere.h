/*
 * Holds the payroll data of two small firms as field-to-text maps and writes them out as folders
 * of dBase files for the engine tests and the window tests. FolderA and FolderB build the rows, a
 * test may change the returned Folder, and Scrie then puts it on disk. Parametri supplies the
 * rates and firm data for the engine tests. Expected totals in those tests are worked by hand from
 * these values, down to the rows read (12 from A, 11 from B), so a changed figure or an added row
 * must be followed there.
 */
#pragma once
// Folders of declaration files for the cumulation tests, written with the
// shared layouts: A (two insured persons, houses CJ and B) and B (one
// person, houses "cj" and AB, its cap1 month named LD); December 2012, tax
// code 1234567. Every person has his code and his names, as the files of a
// payroll hold them.
#include "fiscal/CumulDeclaratii.h"
#include "rules/DeclaratiiSanatate.h"
#include "shell/Declaratii.h"

#include <QDir>
#include <QHash>
#include <QString>

namespace cumultest {

using RandFisier = QHash<QString, QString>;
inline QString S(const char* s) { return QString::fromLatin1(s); }

// December 2012, tax code 1234567, settlement on the 10th of the next month.
inline fiscal::ParametriCumul Parametri()
{
    fiscal::ParametriCumul p;
    p.luna = 12;
    p.anul = 2012;
    p.cui = S("1234567");
    p.numeFirma = S("GRUP SA");
    p.ziuaLichidarii = 10;
    // The next month may fall in the next year: December 2012 with day 10 gives 10 January 2013.
    p.lichidareInLuna = false;
    // Rates are percentages, not fractions: 0.85 on a base of 10000 gives 85.
    p.procentcci = Currency::FromString(S("0.85"));
    p.procentfambp = Currency::FromString(S("0.4"));
    p.procentsomajangajator = Currency::FromString(S("0.5"));
    p.procentcasangajator = Currency::FromString(S("20.8"));
    p.procentcasgrupa2 = Currency::FromString(S("25.8"));
    p.procentcasgrupa1 = Currency::FromString(S("30.8"));
    // Differs from the 1111 in A's a12, so a test can tell whether the code came from the file or
    // from here.
    p.caen = S("6201");
    return p;
}

// Two-digit month and year, then the tax code; it has to agree with luna, anul and cui in
// Parametri.
inline const QString kSufix = S("_1212_1234567.dbf");

// The layout of cap1 with its month field named LD, as older files have it.
inline std::vector<TDbfFieldDef> Cap1CuLD()
{
    auto v = StructuraCap1();
    // Relies on the month being the first field of the layout; v is a copy, so the shared layout
    // keeps its own name.
    v[0].Name = S("LD");
    return v;
}

// Single maps become one-record files; vectors may hold several rows or none, as with a3b in
// folder B.
struct Folder {
    RandFisier a1, a12, cap2, vir;
    std::vector<RandFisier> a3a, a3b, a3c, a2, a11, cap1;
    // Chooses the layout of cap1.dbf, so the rows of cap1 must then name their month ld instead of
    // ln.
    bool cap1LD = false;
    bool faraCap2 = false;
};

// Folder A: two insured persons, houses CJ and B.
inline Folder FolderA()
{
    Folder f;
    f.a3a = {{{S("ln"), S("12")}, {S("an"), S("2012")}, {S("nume"), S("ALBU")}, {S("prenume"), S("ANA")},
              {S("cnp"), S("1800101123456")}},
             {{S("ln"), S("12")}, {S("an"), S("2012")}, {S("nume"), S("BADEA")}, {S("prenume"), S("ION")},
              {S("cnp"), S("1790202123457")}, {S("sdl"), S("21")}}};
    f.a3b = {{{S("ln"), S("12")}, {S("cnp"), S("1800101123456")}, {S("numec"), S("ALBU ION")}}};
    f.a3c = {{{S("ln"), S("12")}, {S("an"), S("2012")}, {S("cf"), S("1234567")}, {S("rj"), S("J40")}, {S("rn"), S("1")},
              {S("ra"), S("2000")}, {S("cas_asig"), S("CJ")}, {S("sdla"), S("1000")}, {S("svta"), S("100")},
              {S("sdl_asig"), S("200")}, {S("svt_asig"), S("20")}, {S("nrep"), S("POP")}, {S("prep"), S("ION")}},
             {{S("ln"), S("12")}, {S("an"), S("2012")}, {S("cas_asig"), S("B")}, {S("sdla"), S("500")},
              {S("svta"), S("50")}, {S("sdl_asig"), S("0")}, {S("svt_asig"), S("0")}}};
    // faambp 5000 at 0.85% is 42.5, which must round up to 43. The date differs from the computed
    // settlement date, so a replaced date is visible.
    f.a1 = {{S("cas_ang"), S("CJ")},   {S("ln"), S("12")},        {S("an"), S("2012")},
            {S("reg_com"), S("J40/1")}, {S("nr_angaj"), S("3")},   {S("tot_sal_br"), S("10000")},
            {S("faambp"), S("5000")},   {S("caz_g1"), S("1")},     {S("fn_g1"), S("300")},
            {S("tot_sum"), S("300")},   {S("tot_anter"), S("40")}, {S("tot_cuant_"), S("50")},
            {S("data_lichi"), S("2012-12-05")}};
    f.a2 = {{{S("ln"), S("12")}, {S("den_ang"), S("FIRMA A")}, {S("nume_asig"), S("ALBU ANA")},
             {S("cnp"), S("2800101123456")}, {S("fn"), S("300")}}};
    f.a11 = {{{S("an"), S("2012")}, {S("ln"), S("12")}, {S("nume"), S("ALBU ANA")}, {S("cnp"), S("2800101123456")},
              {S("tv"), S("3000")}}};
    f.a12 = {{S("an"), S("2012")}, {S("ln"), S("12")},       {S("den"), S("FIRMA A")},   {S("nrm"), S("2.5")},
             {S("fsn"), S("10000")}, {S("fsd"), S("0")},     {S("fss"), S("0")},         {S("bass"), S("50")},
             {S("casan_cm"), S("100")}, {S("sumad"), S("7")}, {S("datorat"), S("0")}, {S("codcaen"), S("1111")},
             {S("pcambp"), S("0.5")}};
    f.cap1 = {{{S("ln"), S("12")}, {S("ad"), S("2012")}, {S("nume"), S("ALBU ANA")}, {S("cnp"), S("2800101123456")},
               {S("bc"), S("3000")}}};
    f.cap2 = {{S("ld"), S("12")}, {S("ad"), S("2012")}, {S("den"), S("FIRMA A")}, {S("fs1"), S("10000")},
              {S("fs2"), S("2000")}, {S("ssrr"), S("0")}, {S("sub80res"), S("3")}};
    f.vir = {{S("sal_incadr"), S("1000")}, {S("retineri"), S("10")}, {S("bazacci"), S("900")}};
    return f;
}

// Folder B: one insured person, house "cj" in lower case and a new one AB;
// its cap1 names the month LD.
inline Folder FolderB()
{
    Folder f;
    f.a3a = {{{S("ln"), S("12")}, {S("an"), S("2012")}, {S("nume"), S("CAZAN")}, {S("prenume"), S("DAN")},
              {S("cnp"), S("1750303123458")}}};
    // The cj row must join A's CJ (1000 + 300 = 1300), while AB is appended with its own cf.
    f.a3c = {{{S("ln"), S("12")}, {S("an"), S("2012")}, {S("cas_asig"), S("cj")}, {S("sdla"), S("300")},
              {S("svta"), S("30")}, {S("sdl_asig"), S("60")}, {S("svt_asig"), S("6")}},
             {{S("ln"), S("12")}, {S("an"), S("2012")}, {S("cf"), S("7654321")}, {S("cas_asig"), S("AB")},
              {S("sdla"), S("70")}, {S("svta"), S("7")}, {S("sdl_asig"), S("1")}, {S("svt_asig"), S("0")}}};
    // reg_com differs from A's on purpose: the merged row keeps J40/1 while the numbers add up,
    // such as 3 + 1 employees.
    f.a1 = {{S("cas_ang"), S("AB")},    {S("ln"), S("12")},        {S("an"), S("2012")},
            {S("reg_com"), S("J12/9")}, {S("nr_angaj"), S("1")},   {S("tot_sal_br"), S("2000")},
            {S("faambp"), S("1000")},   {S("caz_g1"), S("2")},     {S("fn_g1"), S("100")},
            {S("tot_sum"), S("100")},   {S("tot_anter"), S("5")},  {S("tot_cuant_"), S("10")}};
    f.a2 = {{{S("ln"), S("12")}, {S("den_ang"), S("FIRMA B")}, {S("nume_asig"), S("CAZAN DAN")},
             {S("cnp"), S("1750303123458")}}};
    f.a11 = {{{S("an"), S("2012")}, {S("ln"), S("12")}, {S("nume"), S("CAZAN DAN")}, {S("cnp"), S("1750303123458")}},
             {{S("an"), S("2012")}, {S("ln"), S("12")}, {S("nume"), S("DUMA EVA")}, {S("cnp"), S("2850404123459")}}};
    // A non-zero fsd brings in the second pension rate: with A, 15000 x 20.8% + 1000 x 25.8% =
    // 3120 + 258 = 3378.
    f.a12 = {{S("an"), S("2012")},    {S("ln"), S("12")},    {S("den"), S("FIRMA B")}, {S("nrm"), S("1.25")},
             {S("fsn"), S("5000")},   {S("fsd"), S("1000")}, {S("bass"), S("10")},     {S("casan_cm"), S("20")},
             {S("sumad"), S("3")},    {S("datorat"), S("0")}};
    f.cap1 = {{{S("ld"), S("12")}, {S("ad"), S("2012")}, {S("nume"), S("CAZAN DAN")}, {S("cnp"), S("1750303123458")}}};
    f.cap1LD = true;
    f.cap2 = {{S("ld"), S("12")}, {S("ad"), S("2012")}, {S("den"), S("FIRMA B")}, {S("fs1"), S("4000")},
              {S("fs2"), S("0")}, {S("sub80res"), S("2")}};
    // With no bazacci here, the group's base stays at A's 900.
    f.vir = {{S("sal_incadr"), S("500")}, {S("retineri"), S("5")}};
    return f;
}

// The suffix changes only the names of five files, not the month inside the rows: the window tests
// write _1012_ names over rows of month 12. The default is qualified because the parameter hides
// the constant of the same name.
inline void Scrie(const QString& dir, const Folder& f, const QString& kSufix = cumultest::kSufix)
{
    std::vector<FisierDbf> v = {
        {S("1a") + kSufix, Structura3A(), f.a3a},
        {S("1b") + kSufix, Structura3B(), f.a3b},
        {S("1c") + kSufix, Structura3C(), f.a3c},
        {S("a1") + kSufix, StructuraConcediiA1(), {f.a1}},
        {S("a2") + kSufix, StructuraConcediiA2(), f.a2},
        {S("a11.dbf"), StructuraA11(), f.a11},
        {S("a12.dbf"), StructuraA12(), {f.a12}},
        {S("cap1.dbf"), f.cap1LD ? Cap1CuLD() : StructuraCap1(), f.cap1},
        {S("viramente.dbf"), StructuraViramente(), {f.vir}}};
    // Leaving the file out altogether, rather than writing it empty, is what lets a test check
    // that a missing file stops the cumulation.
    if (!f.faraCap2)
        v.push_back({S("cap2.dbf"), StructuraCap2(), {f.cap2}});
    QDir().mkpath(dir);
    ScrieFisiereDbf(dir, v);
}

}  // namespace cumultest
