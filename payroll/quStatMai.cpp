#include "payroll/quStatMai.h"

#include "platform/core/Currency.h"
#include "platform/core/SysUtils.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "settings/BandaSemnaturi.h"
#include "settings/DenumireFirma.h"
#include "shell/Functii.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QHash>

TqStatMai* qStatMai = nullptr;

namespace {

const double kLinie = 3.2;      // mm between two lines of figures
const double kSus = 0.8;        // the first line's top in its band
const double kCapSus = 16;      // the heading box's top in the title band
const double kLatimePersoana = 62;
const double kLatimeParte = 27;
const double kLatimeColoana = 18.3;

QFont litera(double puncte = 6, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puncte);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// One row of a function's result by column name, as the text the server
// returns; empty when the function gave no row.
struct RandText {
    QHash<QString, QString> v;
    bool gasit = false;
    QString text(const char* c) const { return v.value(QString::fromLatin1(c)); }
    int64_t intreg(const char* c) const { return int64_t(TextLaInt(text(c))); }
};

RandText primulRand(const TPgResult& r)
{
    RandText rand;
    if (PQntuples(r.get()) == 0)
        return rand;
    rand.gasit = true;
    for (int c = 0; c < PQnfields(r.get()); ++c)
        rand.v.insert(QString::fromUtf8(PQfname(r.get(), c)),
                      PQgetisnull(r.get(), 0, c) ? QString() : QString::fromUtf8(PQgetvalue(r.get(), 0, c)));
    return rand;
}

// The shortest decimal text of a percent, with the program's separator.
QString procentScurt(const QString& text)
{
    QString t = Currency::FromString(text.isEmpty() ? QStringLiteral("0") : text).ToString();
    t.replace(u'.', FormatSettings.DecimalSeparator);
    return t;
}

class Constructor {
public:
    explicit Constructor(TqStatMai* r) : r_(r) {}

    TQRBand* banda(TQRBandType tip, const char* nume, double inaltime)
    {
        auto* b = new TQRBand(r_, QString::fromLatin1(nume));
        b->BandType = tip;
        b->Height = inaltime;
        return b;
    }
    TQRLabel* eticheta(TQRBand* b, const QString& nume, const QString& text, double x, double y, double latime,
                       TAlignment aliniere = taLeftJustify, const QFont& f = litera())
    {
        auto* l = new TQRLabel(b, nume);
        l->Caption = text;
        l->Left = x;
        l->Top = y;
        l->Width = latime;
        l->Height = kLinie;
        l->AutoSize = false;
        l->WordWrap = false;
        l->Alignment = aliniere;
        l->Font = f;
        return l;
    }
    TQRExpr* expresie(TQRBand* b, const QString& text, double x, double y, double latime,
                      TAlignment aliniere = taRightJustify, const QFont& f = litera())
    {
        auto* e = new TQRExpr(b, QStringLiteral("e%1").arg(++numar_));
        e->Expression = text;
        e->Left = x;
        e->Top = y;
        e->Width = latime;
        e->Height = kLinie;
        e->AutoSize = false;
        e->WordWrap = false;
        e->Alignment = aliniere;
        e->Font = f;
        return e;
    }
    QString nume(const char* prefix) { return QString::fromLatin1(prefix) + QString::number(++numar_); }

private:
    TqStatMai* r_;
    int numar_ = 0;
};

// A column of figures: its headings (bold in the heading box), the person's
// values and the totals, line by line. A value or total "a|b" prints a / b;
// "@name" is a label the handlers fill.
struct Coloana {
    double x, latime;
    QStringList titluri, valori, totaluri;
    QString cadru;  // a framed heading above the column
};

}  // namespace

TqStatMai::TqStatMai(TComponent* owner) : TQuickRep(owner, QStringLiteral("qStatMai"))
{
    qStatMai = this;
    DataSet = extra_dm->qCalcul;
    Orientation = poLandscape;
    LeftMargin = RightMargin = 8;
    Options.FirstPageHeader = false;
    Constructor c(this);

    QRBand1 = c.banda(rbTitle, "QRBand1", 16 + 6 * kLinie);
    QRBand2 = c.banda(rbPageHeader, "QRBand2", 6 + 6 * kLinie);
    QRBand4 = c.banda(rbDetail, "QRBand4", Unitate(109));
    QRBand7 = c.banda(rbSummary, "QRBand7", 7 * kLinie + 22);
    QRBand3 = c.banda(rbPageFooter, "QRBand3", 5);

    numefirma = c.eticheta(QRBand1, QStringLiteral("numefirma"), QString(), 0, 0, 150, taLeftJustify, litera(9, true));
    c.eticheta(QRBand1, QStringLiteral("QRLabel1"), QStringLiteral("Stat plata lichidare"), 0, 4, BandWidth(),
               taCenter, litera(12, true));
    QRLabel2 = c.eticheta(QRBand1, QStringLiteral("QRLabel2"), QString(), 0, 9, BandWidth(), taCenter, litera(9));
    auto sectia = [&](TQRBand* b, double y) {
        auto* e = c.expresie(b, QStringLiteral("'Sectia: ' + tSectii.denumire"), 0, y, 120, taLeftJustify,
                             litera(8, false, true));
        e->Height = 4;
    };
    sectia(QRBand1, 12);
    sectia(QRBand2, 0);
    AddDataSet(dm->tSectii);

    // The columns, left to right.
    double x = kLatimePersoana;
    auto urmatoarea = [&](double latime) {
        const double stanga = x;
        x += latime;
        return stanga;
    };
    std::vector<Coloana> grila;
    grila.push_back({urmatoarea(kLatimeParte), kLatimeParte,
                     {"Ore.luc/Incadrare", "Diminuari/Majorari", "Plata cu ora", "Cumul", "Sal.lucr./Sal.brut"},
                     {"@oreluc1|@tarifar1", "@diminuari|@majorari", "@oreplora1|@sumaplora1", "@orecumul1|@sumacumul1",
                      "@salluc1|@salbaza1"},
                     {"@Ttarifar1", "@tdiminuari|@tmajorari", "@Toreplora1|@Tsumaplora1", "@Torecumul1|@Tsumacumul1",
                      "@tsalluc1|@Tsalbaza1"},
                     QStringLiteral("Drepturi(1-12)")});
    grila.push_back({urmatoarea(kLatimeParte), kLatimeParte,
                     {"Ore.luc/Incadrare", "Sal baza", "Plata cu ora", "Cumul", "Sal.lucr./Sal.brut"},
                     {"orelucrate|tarifar", "salbazalucrat", "oreplora|sumaplora", "|sumacumul", "seflucrat|@salbrut2"},
                     {"SUM(tarifar)", "SUM(salbazalucrat)", "SUM(sumaplora)", "SUM(sumacumul)",
                      "SUM(seflucrat)|@tsalbrut2"},
                     QStringLiteral("Drepturi(13-31)")});
    auto simpla = [&](QStringList titluri, QStringList valori) {
        QStringList totaluri;
        for (const QString& v : valori) {
            if (v.contains(u'|')) {
                const QStringList p = v.split(u'|');
                totaluri << QStringLiteral("SUM(%1)|SUM(%2)").arg(p[0], p[1]);
            } else {
                totaluri << QStringLiteral("SUM(%1)").arg(v);
            }
        }
        grila.push_back({urmatoarea(kLatimeColoana), kLatimeColoana, titluri, valori, totaluri, QString()});
    };
    simpla({"Suma CO", "Suma CMU", "Suma CMA", "Suma CML", "Acc. munca"},
           {"sumaco", "suma_cmu+suma_cmru", "suma_cma", "suma_cml", "suma_cmr"});
    simpla({"Prima", "Suma suplim.", "Ore/suma S/D"}, {"primabruta", "sumaoresuplim", "oresd|sumaoresd"});
    grila.back().totaluri[2] = QStringLiteral("SUM(sumaoresd)");
    simpla({"Suma noapte", "Diferente", "Penalizari", "Salariul brut", "Stimulente"},
           {"sumanoapte", "diferente", "penalizari_suma", "", ""});
    grila.back().totaluri[3] = QStringLiteral("SUM(prima8)");
    grila.back().totaluri[4] = QStringLiteral("SUM(participarelaprofit)");
    simpla({"Venit brut", "Ajutor somaj", "CAS", "CASS"},
           {"salbrut+stimulente+IF(cs_st, 0, suma_st)", "somaj", "cas", "cass"});
    simpla({"Pensie ocup.", "Valoare tichete"}, {"pensieocupationala", "valoare_tichete"});
    simpla({"Venit net", "Ded.impozit", "Ven.de baza", "Impozit", "Sal. net"},
           {"venitnet", "deducere", "venitdebaza", "impozit", "salnet"});
    simpla({"Avans", "Avans CO", "Prime+stimu. acordate", "Drepturi nete", "Retineri"},
           {"avans", "avansco", "primaneta+stimulente_nete+primavacantaacordata+salariul13net", "drnete", "retineri"});
    simpla({"Debit luna prec.", "Debit urm. luna ", "CARD", "Rest plata", "Semnatura"},
           {"debit_anterior", "debit_urmator", "cardlichidare", "restplata", ""});
    grila.back().totaluri[4] = QString();

    QHash<QString, TQRLabel*> etichete;
    auto valoare = [&](TQRBand* b, const QString& text, double stanga, double y, double latime, const QFont& f) {
        if (text.isEmpty())
            return;
        if (text.startsWith(u'@')) {
            etichete.insert(text.mid(1), c.eticheta(b, text.mid(1), QString(), stanga, y, latime, taRightJustify, f));
            return;
        }
        c.expresie(b, text, stanga, y, latime, taRightJustify, f);
    };
    auto rand = [&](TQRBand* b, const Coloana& col, const QString& text, double y, bool bold) {
        if (!text.contains(u'|')) {
            valoare(b, text, col.x, y, col.latime - 0.5, litera(6, bold));
            return;
        }
        const QStringList p = text.split(u'|');
        const double jumatate = col.latime / 2;
        valoare(b, p[0], col.x, y, jumatate - 1.2, litera(6, bold));
        c.eticheta(b, c.nume("bara"), QStringLiteral("/"), col.x + jumatate - 1, y, 2, taCenter, litera(6, true));
        valoare(b, p[1], col.x + jumatate + 1, y, jumatate - 1.5, litera(6, bold));
    };

    // The heading box, in the title and on the following pages.
    auto antet = [&](TQRBand* b, double y0) {
        auto* cutie = new TQRShape(b, c.nume("cutie"));
        cutie->Shape = qrsRectangle;
        cutie->Top = y0;
        cutie->Height = 5 * kLinie + 0.8;
        cutie->Width = BandWidth();
        const QStringList persoana[] = {{"Crt.", "Nume si prenume", "Marca"},
                                        {"functia"},
                                        {"CNP", "NOR", "Ore/zi", "Ore L329"},
                                        {"[ CO]", "[CMU]", "[CMA]", "[CMR]", "[NEM]", "[INV]", "[INVR]", "[NEL]"},
                                        {"[CFS]", "[NPT]", "[DEL]", "[SUP]", "[SUP]", "[STP]", "[CC]", "[ZLP]"}};
        for (int l = 0; l < 5; ++l) {
            const double pas = kLatimePersoana / std::max<qsizetype>(persoana[l].size(), 1);
            for (int i = 0; i < persoana[l].size(); ++i)
                c.eticheta(b, c.nume("cap"), persoana[l][i], i * pas + 0.5, y0 + kSus + l * kLinie, pas - 0.5,
                           taLeftJustify, litera(6, true));
        }
        for (const Coloana& col : grila) {
            for (int l = 0; l < col.titluri.size(); ++l) {
                TQRLabel* t = c.eticheta(b, c.nume("cap"), col.titluri[l], col.x, y0 + kSus + l * kLinie, col.latime - 0.5,
                                         taRightJustify, litera(6, true));
                if (col.titluri[l] == QLatin1String("Penalizari"))
                    (b == QRBand1 ? penalizari1 : penalizari2) = t;
            }
            if (!col.cadru.isEmpty()) {
                TQRLabel* t = c.eticheta(b, c.nume("parte"), col.cadru, col.x, y0 - 4, col.latime, taCenter,
                                         litera(7, true));
                t->Frame.SetAll(true);
            }
        }
    };
    antet(QRBand1, kCapSus);
    antet(QRBand2, 5);

    // The person band: the person's columns, then the figures.
    const QStringList persoana[] = {{"@nr", "nume+' '+prenume", "marca"},
                                    {"functia"},
                                    {"cnp", "orenormale", "orepezi", "orel329"},
                                    {"zileco", "zilecmu+zilecmriscu", "zilecmbfunass", "zilecmfambp", "orenemotivate",
                                     "oreinvoire", "ore_invoire_retribuite", "zilenel"},
                                    {"zilecfs", "orenoapte", "ziledelegatie", "oresup1", "oresup2", "orestopproductie",
                                     "zile_crestere_copil", "zlp"}};
    for (int l = 0; l < 5; ++l) {
        const double pas = kLatimePersoana / persoana[l].size();
        for (int i = 0; i < persoana[l].size(); ++i) {
            const QString& v = persoana[l][i];
            const double y = kSus + l * kLinie;
            if (v == QLatin1String("@nr")) {
                auto* nr = new TQRSysData(QRBand4, QStringLiteral("nrcrt"));
                nr->Data = qrsDetailNo;
                nr->Left = 0.5;
                nr->Top = y;
                nr->Font = litera(6);
            } else if (l == 0 && i == 1) {
                c.expresie(QRBand4, v, 6, y, 40, taLeftJustify, litera(6, true));
            } else {
                c.expresie(QRBand4, v, i * pas + 0.5, y, pas - 0.5, l < 3 ? taLeftJustify : taRightJustify,
                           litera(6, false, l == 1));
            }
        }
    }
    for (const Coloana& col : grila)
        for (int l = 0; l < col.valori.size(); ++l)
            rand(QRBand4, col, col.valori[l], kSus + l * kLinie, false);

    // The detail lines, three a line on each half, under a rule.
    QRShape11 = new TQRShape(QRBand4, QStringLiteral("QRShape11"));
    QRShape11->Shape = qrsHorLine;
    QRShape11->Top = Unitate(109) - 1;
    QRShape11->Height = 1;
    QRShape11->Width = BandWidth();
    QRShape11->Enabled = false;
    const double jumatate = grila[5].x;  // the allowances reach the bonus column
    for (int k = 0; k < 21; ++k) {
        const double y = Unitate(114) + (k / 3) * Unitate(20) - Unitate(20);
        const double latimeStanga = jumatate / 3, latimeDreapta = (BandWidth() - jumatate) / 3;
        sporuri[size_t(k)] = c.eticheta(QRBand4, QStringLiteral("ql%1").arg(11 + k), QString(),
                                        (k % 3) * latimeStanga, y, latimeStanga - 1, taRightJustify);
        retineri[size_t(k)] = c.eticheta(QRBand4, QStringLiteral("ql%1").arg(51 + k), QString(),
                                         jumatate + (k % 3) * latimeDreapta, y, latimeDreapta - 1, taRightJustify);
    }
    auto verticala = [&](const char* nume, double stanga) {
        auto* s = new TQRShape(QRBand4, QString::fromLatin1(nume));
        s->Shape = qrsVertLine;
        s->Left = stanga;
        s->Width = 0.5;
        s->Height = Unitate(109);
        return s;
    };
    QRShape50 = verticala("QRShape50", -0.25);
    QRShape17 = verticala("QRShape17", jumatate - 0.25);
    QRShape58 = verticala("QRShape58", BandWidth() - 0.25);
    QRShape49 = new TQRShape(QRBand4, QStringLiteral("QRShape49"));
    QRShape49->Shape = qrsHorLine;
    QRShape49->Height = 0.5;
    QRShape49->Width = BandWidth();
    QRShape49->Enabled = false;
    for (const char* n : {"oreluc1", "tarifar1", "diminuari", "majorari", "oreplora1", "sumaplora1", "orecumul1",
                          "sumacumul1", "salluc1", "salbaza1", "salbrut2"})
        Q_ASSERT(etichete.contains(QString::fromLatin1(n)));
    oreluc1 = etichete.value(QStringLiteral("oreluc1"));
    tarifar1 = etichete.value(QStringLiteral("tarifar1"));
    diminuari = etichete.value(QStringLiteral("diminuari"));
    majorari = etichete.value(QStringLiteral("majorari"));
    oreplora1 = etichete.value(QStringLiteral("oreplora1"));
    sumaplora1 = etichete.value(QStringLiteral("sumaplora1"));
    orecumul1 = etichete.value(QStringLiteral("orecumul1"));
    sumacumul1 = etichete.value(QStringLiteral("sumacumul1"));
    salluc1 = etichete.value(QStringLiteral("salluc1"));
    salbaza1 = etichete.value(QStringLiteral("salbaza1"));
    salbrut2 = etichete.value(QStringLiteral("salbrut2"));

    // The summary: the section's total, the totals, the signatures.
    auto* cadru = c.eticheta(QRBand7, QStringLiteral("cadruTotal"), QString(), 0, 0.5, kLatimePersoana - 1);
    cadru->Frame.SetAll(true);
    cadru->Height = kLinie + 0.5;
    QRLabel49 = c.eticheta(QRBand7, QStringLiteral("QRLabel49"), QStringLiteral("TOTAL"), 1, 0.7,
                           kLatimePersoana - 3, taLeftJustify, litera(7, true));
    c.eticheta(QRBand7, QStringLiteral("QRLabel50"), QStringLiteral("Total ore lucrate"), 1, kSus + kLinie, 30,
               taLeftJustify, litera(6, true));
    c.expresie(QRBand7, QStringLiteral("SUM(orelucrate)"), 30, kSus + kLinie, 20, taRightJustify, litera(6, true));
    for (const Coloana& col : grila)
        for (int l = 0; l < col.totaluri.size(); ++l)
            rand(QRBand7, col, col.totaluri[l], kSus + l * kLinie, true);
    Ttarifar1 = etichete.value(QStringLiteral("Ttarifar1"));
    Tsalbaza1 = etichete.value(QStringLiteral("Tsalbaza1"));
    Toreplora1 = etichete.value(QStringLiteral("Toreplora1"));
    Tsumaplora1 = etichete.value(QStringLiteral("Tsumaplora1"));
    Torecumul1 = etichete.value(QStringLiteral("Torecumul1"));
    Tsumacumul1 = etichete.value(QStringLiteral("Tsumacumul1"));
    tdiminuari = etichete.value(QStringLiteral("tdiminuari"));
    tmajorari = etichete.value(QStringLiteral("tmajorari"));
    tsalluc1 = etichete.value(QStringLiteral("tsalluc1"));
    tsalbrut2 = etichete.value(QStringLiteral("tsalbrut2"));
    const double ySemnaturi = 6 * kLinie + 1;
    certifica = c.eticheta(QRBand7, QStringLiteral("certifica"), QStringLiteral("Certificam corectitudinea si "
                                                                             "exactitatea datelor,"),
                           0, ySemnaturi, BandWidth(), taLeftJustify, litera(8, true));
    QRLabel75 = c.eticheta(QRBand7, QStringLiteral("QRLabel75"), QString(), 0, ySemnaturi + 4, BandWidth(),
                           taLeftJustify, QFont(QStringLiteral("Courier New"), 8));
    QRLabel76 = c.eticheta(QRBand7, QStringLiteral("QRLabel76"), QString(), 0, ySemnaturi + 8, BandWidth(),
                           taLeftJustify, QFont(QStringLiteral("Courier New"), 8));
    QRLabel77 = c.eticheta(QRBand7, QStringLiteral("QRLabel77"), QString(), 0, ySemnaturi + 12, BandWidth(),
                           taLeftJustify, QFont(QStringLiteral("Courier New"), 8));
    Datal = new TQRSysData(QRBand7, QStringLiteral("Datal"));
    Datal->Data = qrsDateTime;
    Datal->Text = QStringLiteral("Listat la ");
    Datal->Alignment = taRightJustify;
    Datal->Left = BandWidth() - 60;
    Datal->Width = 60;
    Datal->Top = ySemnaturi + 16;
    Datal->Font = litera(7);

    QRLabel157 = c.eticheta(QRBand3, QStringLiteral("QRLabel157"), QString(), 0, 0.5, 100, taLeftJustify,
                            litera(7, false, true));
    auto* pagina = new TQRSysData(QRBand3, QStringLiteral("pagina"));
    pagina->Text = QStringLiteral("Pagina: ");
    pagina->Left = BandWidth() / 2 - 10;
    pagina->Top = 0.5;
    pagina->Font = litera(7, false, true);
    QRLabel163 = c.eticheta(QRBand3, QStringLiteral("QRLabel163"), QString(), BandWidth() - 100, 0.5, 100,
                            taRightJustify, litera(7, false, true));

    BeforePrint = [this](TQuickRep&, bool& p) { QuickRepBeforePrint(p); };
    QRBand4->BeforePrint = [this](TQRBand&, bool& p) { QRBand4BeforePrint(p); };
    QRBand7->BeforePrint = [this](TQRBand&, bool& p) { QRBand7BeforePrint(p); };
}

TqStatMai::~TqStatMai()
{
    if (qStatMai == this)
        qStatMai = nullptr;
}

void TqStatMai::QuickRepBeforePrint(bool&)
{
    // A preparation for printing after the preview starts from nothing too.
    ZeroTotaluri();
    double h = 109;
    if (ArataDetalii) {
        const int a = dm->tSporuri->RecordCount();
        extra_dm->qRetineriLichidare->Open();
        const int r = extra_dm->qRetineriLichidare->RecordCount();
        extra_dm->qRetineriLichidare->Close();
        // Three labels a line, 20 apart; no kinds count as one line.
        const int hA = ((a - 1) / 3) * 20 + 114, hR = ((r - 1) / 3) * 20 + 114;
        h = std::max(hA, hR);
        for (int k = 0; k < 21; ++k) {
            sporuri[size_t(k)]->Enabled = k + 1 <= a;
            retineri[size_t(k)]->Enabled = k + 1 <= r;
        }
        QRShape49->Enabled = true;
        QRShape49->Top = Unitate(h) - 0.5;
    } else {
        QRShape49->Enabled = false;
        for (int k = 0; k < 21; ++k) {
            sporuri[size_t(k)]->Enabled = true;
            sporuri[size_t(k)]->Caption.clear();
            retineri[size_t(k)]->Enabled = true;
            retineri[size_t(k)]->Caption.clear();
        }
    }
    QRBand4->Height = Unitate(h);
    for (TQRShape* s : {QRShape58, QRShape17, QRShape50})
        s->Height = Unitate(h);
    const QString titlu = dm->tParametrii->FieldByName(QStringLiteral("diminuari")).AsBoolean() ? QStringLiteral("Diminuari")
                                                                                               : QStringLiteral("Penalizari");
    penalizari1->Caption = titlu;
    penalizari2->Caption = titlu;
    numefirma->Caption = DenumireFirmaCompleta();
}

void TqStatMai::QRBand4BeforePrint(bool&)
{
    TZQuery* q = extra_dm->qCalcul;
    const QByteArray idpers = QByteArray::number(q->FieldByName(QStringLiteral("idpers")).AsInteger());
    const QString s = SchemaPrimaParte;
    const RandText p1 = primulRand(dm->db->ExecuteParams(
        QStringLiteral("select * from %1.calcul_stat(-1, $1, $2, $3, 0, 1)").arg(s),
        {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent), idpers}));
    oreluc1->Caption = p1.text("orelucrate");
    tarifar1->Caption = p1.text("tarifar");
    diminuari->Caption = p1.text("penalizari_suma");
    majorari->Caption = p1.text("suma_majorare_15");
    oreplora1->Caption = p1.text("oreplora");
    sumaplora1->Caption = p1.text("sumaplora");
    orecumul1->Caption = p1.text("orecumul");
    sumacumul1->Caption = p1.text("sumacumul");
    salluc1->Caption = p1.text("seflucrat");
    salbaza1->Caption = p1.text("salbrut");
    const char* const adunate[] = {"tarifar", "salbrut", "oreplora", "sumaplora", "orecumul", "sumacumul",
                                   "penalizari_suma", "suma_majorare_15", "seflucrat"};
    for (int i = 0; i < 9; ++i)
        Totaluri[size_t(i)] += p1.intreg(adunate[i]);

    // The first part's allowances: for May 2011, the staff type's place
    // taken by baza2009, the hours per day written with a point.
    const TPgResult sporuri1 = dm->db->ExecuteParams(
        QStringLiteral("select id, sumastat from %1.calcul_sporuri($1, 5, 2011, $2, $3, $4, $5, $6)").arg(s),
        {idpers, QByteArray::number(p1.intreg("orelucrate")),
         q->FieldByName(QStringLiteral("orepezi")).AsCurrency().ToString().toUtf8(),
         QByteArray::number(p1.intreg("tarifar")), QByteArray::number(p1.intreg("baza2009")),
         QByteArray::number(p1.intreg("sumaacord"))});
    QHash<int, int64_t> primaParte;
    for (int i = 0; i < PQntuples(sporuri1.get()); ++i)
        primaParte.insert(QByteArray(PQgetvalue(sporuri1.get(), i, 0)).toInt(),
                          int64_t(TextLaInt(QString::fromUtf8(PQgetvalue(sporuri1.get(), i, 1)))));

    const int64_t brut2 = TextLaInt(q->FieldByName(QStringLiteral("activitatiproprii")).AsString()) +
                          TextLaInt(q->FieldByName(QStringLiteral("sumaplora")).AsString()) +
                          TextLaInt(q->FieldByName(QStringLiteral("sumacumul")).AsString());
    salbrut2->Caption = QString::number(brut2);
    Totaluri[Salbrut2] += brut2;

    QRShape11->Enabled = ArataDetalii;
    if (!ArataDetalii)
        return;
    auto intreg = [q](const char* c) { return TextLaInt(q->FieldByName(QString::fromLatin1(c)).AsString()); };
    const int tarifar = intreg("tarifarut");

    // The second part's allowances, as the plain sheet asks for them.
    TZQuery* qs = extra_dm->qSporuri;
    qs->Close();
    qs->ParamByName(QStringLiteral("idpers")).SetAsInteger(idpers.toInt());
    qs->ParamByName(QStringLiteral("orepezi")).SetAsCurrency(q->FieldByName(QStringLiteral("orepezi")).AsCurrency());
    qs->ParamByName(QStringLiteral("orelucrate"))
        .SetAsInteger(int((q->FieldByName(QStringLiteral("orepezi")).AsCurrency() * Currency(intreg("zlp"))).WholePart()) +
                      intreg("orelucrate"));
    qs->ParamByName(QStringLiteral("tarifar")).SetAsInteger(tarifar);
    qs->ParamByName(QStringLiteral("tipcadru")).SetAsInteger(intreg("baza2009"));
    qs->ParamByName(QStringLiteral("sumaacord")).SetAsInteger(intreg("sumaacord"));
    qs->Open();
    TZTable* catalog = dm->tSporuri;
    catalog->First();
    for (TQRLabel* l : sporuri) {
        if (catalog->Eof()) {
            l->Caption.clear();
            continue;
        }
        const int id = catalog->FieldByName(QStringLiteral("id")).AsInteger();
        QString text = catalog->FieldByName(QStringLiteral("denumire")).AsString();
        l->Font.setItalic(false);
        if (qs->Locate(QStringLiteral("id"), {id})) {
            const QString procent = qs->FieldByName(QStringLiteral("procent")).AsString();
            const QString x = QString::number(TextLaInt(qs->FieldByName(QStringLiteral("sumastat")).AsString()));
            if (!procent.isEmpty() && Currency::FromString(procent) != Currency(0)) {
                text += QStringLiteral(" (") + procentScurt(procent) + u'%';
                if (qs->FieldByName(QStringLiteral("modcalcul")).AsInteger() == 1)
                    text += QStringLiteral(" pt. ") + qs->FieldByName(QStringLiteral("nrore")).AsString() +
                            QStringLiteral(" ore");
                text += QStringLiteral(") ") + x;
            } else {
                text += QStringLiteral("  ") + x;
            }
            if (primaParte.contains(id))
                text += QStringLiteral(" + ") + QString::number(primaParte.value(id));
        } else {
            // Held by the first part alone, it is printed as one he lacks.
            l->Font.setItalic(true);
        }
        l->Caption = text;
        catalog->Next();
    }
    qs->Close();

    // The deductions of the second part, by priority.
    TZQuery* qr = extra_dm->qRetineri;
    qr->Close();
    qr->ParamByName(QStringLiteral("idpers")).SetAsInteger(idpers.toInt());
    qr->ParamByName(QStringLiteral("tarifar")).SetAsInteger(tarifar);
    qr->ParamByName(QStringLiteral("net")).SetAsInteger(
        intreg("salnet") - intreg("avans") - intreg("avansco") - intreg("primaneta") - intreg("sumacercetareacordata") -
        intreg("sumacursuriacordata") - intreg("stimulente_nete") - intreg("primavacantaacordata") -
        intreg("salariul13net"));
    qr->ParamByName(QStringLiteral("salbaza")).SetAsInteger(intreg("salbaza"));
    qr->ParamByName(QStringLiteral("salbrut"))
        .SetAsInteger(intreg("salbrut") + (q->FieldByName(QStringLiteral("cs_st")).AsBoolean() ? 0 : intreg("suma_st")));
    qr->ParamByName(QStringLiteral("salnet")).SetAsInteger(intreg("salnet"));
    TZQuery* felul = extra_dm->qRetineriLichidare;
    felul->Open();
    qr->Open();
    felul->First();
    for (TQRLabel* l : retineri) {
        if (felul->Eof()) {
            l->Caption.clear();
            continue;
        }
        QString text = felul->FieldByName(QStringLiteral("denumire")).AsString();
        l->Font.setItalic(false);
        if (qr->Locate(QStringLiteral("id"), {felul->FieldByName(QStringLiteral("id")).AsInteger()})) {
            const int procent = TextLaInt(QString::number(qr->FieldByName(QStringLiteral("procent")).AsCurrency().WholePart()));
            const QString suma = QString::number(TextLaInt(qr->FieldByName(QStringLiteral("sumastat")).AsString()));
            text += procent != 0 ? QStringLiteral(" (%1%)  ").arg(procent) + suma : QStringLiteral("  ") + suma;
        } else {
            l->Font.setItalic(true);
        }
        l->Caption = text;
        felul->Next();
    }
    qr->Close();
    felul->Close();
}

void TqStatMai::QRBand7BeforePrint(bool&)
{
    const std::pair<TQRLabel*, Total> scrise[] = {{Ttarifar1, Tarifar},     {Tsalbaza1, Salbrut},
                                                  {Toreplora1, Oreplora},   {Tsumaplora1, Sumaplora},
                                                  {Torecumul1, Orecumul},   {Tsumacumul1, Sumacumul},
                                                  {tdiminuari, Penalizari}, {tmajorari, Majorari},
                                                  {tsalluc1, Seflucrat},    {tsalbrut2, Salbrut2}};
    for (const auto& [l, t] : scrise)
        l->Caption = QString::number(Totaluri[t]);
    ZeroTotaluri();
    FillSignatureBand(QRLabel75, QRLabel76, QRLabel77, certifica, 130, SursaCertificare::FisierTextStat,
                      TestCertificare::PesteDoi);
}
