/*
 * Lays out the landscape form of Annex 1.1, on which each insured person takes two stacked lines.
 * The constructor does all the work: a title band with the declaration's heading and the column
 * captions, a detail band with the fields, and a page footer with the legend, signature and page
 * number. The same two column tables drive the captions and the fields, so a change of width or
 * order moves both together. No data is read here; the boxes only name the fields they print.
 */
#include "declarations/uqrAnexa11.h"

#include "shell/BenziRaport.h"

using namespace declarations;

TqrAnexa11* qrAnexa11 = nullptr;

namespace {

// One column of the block: its caption, the field printed under it and its width. Positions are
// not stored, as the loops add up the widths from the left.
struct ColoanaA11 {
    const char* titlu;
    // Null stands for the running number, which has no field. Only the loops over kSus test for
    // it, so each column of kJos needs a field name.
    const char* camp;
    double latime;
};

// The block's two lines: the codes and days, then the person and the money.
const ColoanaA11 kSus[] = {
    {"NR. CRT.", nullptr, 10},
    {"Tip rectificare **)", "tipr", 13},
    {"Contract de munca", "cm", 13},
    {"Contract de munca cu timp partial ***)", "cv", 15},
    {"Pensionar ****)", "pe", 13},
    {"Somer", "som", 10},
    {"NORMA zilnica *)", "norma", 12},
    {"CFP conf. art6 alin. 1. OUG 148/2005******)", "nrz_cfp", 20},
    {"TOTAL ZILE", "tt", 12},
    {"ZILE IN CONDITII NORMALE", "nn", 16},
    {"ZILE IN CONDITII DEOSEBITE", "dd", 16},
    {"ZILE IN CONDITII SPECIALE", "ss", 16},
    {"Indicativ conditii  spec.     *****)", "ind_cs", 15},
    {"TOTAL ZILE PRESTATII in conditii NORMALE", "pp", 18},
    {"TOTAL ZILE PRESTATII in conditii DEOSEBITE", "ppd", 18},
    {"TOTAL ZILE PRESTATII in conditii SPECIALE", "pps", 18},
    {"din care: ZILE PRESTATII SUPORTATE din BAAS", "ppcas", 19},
    {"din care: ZILE PRESTATII SUPORTATE din FAAMBP", "ppfaambp", 19},
};
// These widths add up to 277, the width also given to the centred title, and those of kSus to 273;
// a column added to either table has to be made up for in the others. Field names must not repeat
// between the tables, because the box names are made from them and both lines share a band.
const ColoanaA11 kJos[] = {
    {"NUME SI PRENUME ASIGURAT", "nume", 44},
    {"NUME SI PRENUME ASIGURAT (inainte de rectificare)", "numeant", 38},
    {"COD ASIGURAT", "cnp", 24},
    {"COD ASIGURAT (inainte de rectificare)", "cnpant", 24},
    {"TOTAL din care :", "tv", 19},
    {"VENIT REALIZAT DE ASIGURAT IN CONDITII NORMALE", "tvn", 19},
    {"VENIT REALIZAT DE ASIGURAT IN CONDITII DEOSEBITE", "tvd", 19},
    {"VENIT REALIZAT DE ASIGURAT IN CONDITII SPECIALE", "tvs", 19},
    {"CAS DATORATA DE ASIGURAT", "casat", 17},
    {"TOTAL PRESTATII DE ASIGURARI SOCIALE, din care :", "castot", 19},
    {"SUPORTATE DIN BASS", "bass", 17},
    {"SUPORTATE DIN FAAMBP", "faambp", 18},
};


}  // namespace

TqrAnexa11::TqrAnexa11() : TQuickRep(nullptr, QStringLiteral("qrAnexa11"))
{
    qrAnexa11 = this;
    Orientation = poLandscape;
    TQRBand* t = new TQRBand(this, QStringLiteral("QRBand1"));
    t->BandType = rbTitle;
    // The captions fill the band exactly to its end: the upper line takes 39 to 57 and the lower
    // one 57 to 76. A change to either height must be carried over to this one.
    t->Height = 76;
    Text(t, QStringLiteral("t_anexa"), QStringLiteral("ANEXA 1.1"), 250, 0, 10, true);
    Text(t, QStringLiteral("t_nr"), QStringLiteral("Nr. ............ din ziua ....... ,luna ....... ,anul ........."),
         0, 0, 8);
    Text(t, QStringLiteral("t_decl"), QStringLiteral("DECLARATIE initiala"), 95, 7, 10, true);
    // The two tick marks, this one and bifa, are kept in members so that they can be reached after
    // the construction; nothing here chooses between initial and rectifying.
    bifainit = Bifa(t, QStringLiteral("bifainit"), 137, 7);
    Text(t, QStringLiteral("t_rect"), QStringLiteral("rectificativa"), 145, 7, 10, true);
    bifa = Bifa(t, QStringLiteral("bifa"), 172, 7);
    Text(t, QStringLiteral("t_titlu"),
         QStringLiteral("privind evidenta nominala a asiguratilor si a obligatiilor de plata catre bugetul asigurarilor "
                        "sociale de stat"),
         0, 13, 9, true, 277, taCenter);
    Text(t, QStringLiteral("t_luna"), QStringLiteral("pentru luna"), 110, 19, 9);
    // Values that change with the declaration go through Antet under a name, while the fixed
    // wording is placed with Text.
    Antet.Adauga(t, QStringLiteral("ln"), 130, 19, 10, 9);
    Text(t, QStringLiteral("t_anul"), QStringLiteral("anul"), 143, 19, 9);
    Antet.Adauga(t, QStringLiteral("an"), 152, 19, 14, 9);
    Text(t, QStringLiteral("t_den"), QStringLiteral("DENUMIRE ANGAJATOR"), 0, 26, 8, true);
    Antet.Adauga(t, QStringLiteral("den"), 40, 26, 90, 8);
    Text(t, QStringLiteral("t_cui"), QStringLiteral("CUI (COD FISCAL)"), 140, 26, 8, true);
    Antet.Adauga(t, QStringLiteral("cod"), 172, 26, 32, 8);
    Text(t, QStringLiteral("t_reg"), QStringLiteral("NR. INREG. REG. COMERTULUI"), 0, 32, 8, true);
    Antet.Adauga(t, QStringLiteral("rj"), 50, 32, 12, 8);
    Text(t, QStringLiteral("t_s1"), QStringLiteral("/"), 63, 32, 8);
    Antet.Adauga(t, QStringLiteral("rn"), 66, 32, 16, 8);
    Text(t, QStringLiteral("t_s2"), QStringLiteral("/"), 83, 32, 8);
    Antet.Adauga(t, QStringLiteral("ra"), 86, 32, 14, 8);
    double x = 0;
    for (const ColoanaA11& c : kSus) {
        // The column without a field gets the name h_nrcrt; the others are named after their
        // field, such as h_norma.
        Caseta(t, QStringLiteral("h_%1").arg(QString::fromLatin1(c.camp ? c.camp : "nrcrt")),
               QString::fromLatin1(c.titlu), x, 39, c.latime, 18, 5);
        // Each box starts where the one before ended: the first three columns stand at 0, 10 and
        // 23.
        x += c.latime;
    }
    x = 0;
    for (const ColoanaA11& c : kJos) {
        Caseta(t, QStringLiteral("h_%1").arg(QString::fromLatin1(c.camp)), QString::fromLatin1(c.titlu), x, 57,
               c.latime, 19, 5);
        x += c.latime;
    }

    TQRBand* d = new TQRBand(this, QStringLiteral("QRBand2"));
    d->BandType = rbDetail;
    // Two lines of 5, at 0 and at 5, with 1 left over to part one person from the next.
    d->Height = 11;
    x = 0;
    for (const ColoanaA11& c : kSus) {
        // A column without a field prints the row's number in place of a value.
        if (c.camp)
            CasetaCamp(d, QStringLiteral("d_") + QString::fromLatin1(c.camp), QString::fromLatin1(c.camp), x, 0,
                       c.latime, 5, 7, taCenter);
        else
            NumarRand(d, x, 0, c.latime, 5);
        x += c.latime;
    }
    x = 0;
    for (const ColoanaA11& c : kJos) {
        // The prefix matches nume and numeant, which are set to the left; the codes and the
        // amounts of this line go to the right.
        const bool text = QByteArray(c.camp).startsWith("nume");
        CasetaCamp(d, QStringLiteral("d_") + QString::fromLatin1(c.camp), QString::fromLatin1(c.camp), x, 5,
                   c.latime, 5, 7, text ? taLeftJustify : taRightJustify);
        x += c.latime;
    }

    TQRBand* f = new TQRBand(this, QStringLiteral("QRBand3"));
    f->BandType = rbPageFooter;
    f->Height = 24;
    const char* const legende[] = {
        "*) Norma zilnica de lucru, in ore: 8, 7 sau 6.",
        "**) Tip rectificare: M - modificare, A - adaugare, S - stergere.",
        "***) Contract de munca cu timp partial: numarul de ore pe zi (8 sub 2 ore pe zi).",
        "****) Pensionar: numarul de ore pe zi; 8 la norma intreaga, 9 sub 2 ore pe zi.",
        "*****) Indicativ conditii speciale, dupa locul de munca.",
        "******) Numarul de zile de concediu fara plata pentru cresterea copilului.",
    };
    double y = 0;
    int i = 0;
    for (const char* l : legende) {
        // The counter is raised before use, so the names run from legenda1 to legenda6.
        Text(f, QStringLiteral("legenda%1").arg(++i), QString::fromLatin1(l), 0, y, 6);
        y += 3.3;
    }
    // After six lines of 3.3, y is 19.8, so this line stands at 20.3, within the band's 24. One
    // more legend line would push it to 23.6 and call for a taller band.
    Text(f, QStringLiteral("versiune"), QStringLiteral("Anexe v. 10/2010"), 0, y + 0.5, 6);
    Text(f, QStringLiteral("semnatura"), QStringLiteral("Semnatura,"), 150, 4, 8);
    Text(f, QStringLiteral("fila"), QStringLiteral("Nr. fila:"), 235, 4, 8);
    // Top is set afterwards to bring the number level with its caption "Nr. fila:", which stands
    // at 4.
    NumarulPaginii(f, QString(), 250, 8)->Top = 4;
}

TqrAnexa11::~TqrAnexa11()
{
    // A report built later has taken over the global, and destroying this one must not clear it.
    if (qrAnexa11 == this)
        qrAnexa11 = nullptr;
}
