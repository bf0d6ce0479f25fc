/*
 * Prints a section's payslips on A3 landscape, four blocks side by side for each row of dm's
 * qManevra, and closes with a summary in eight columns. The fixed sums of the summary are report
 * expressions set up once in the constructor. Its allowances, deductions and bank amounts are
 * empty label pairs, which QRBand4BeforePrint fills from separate queries. Both the headings and
 * those queries take the section from the current record of tSectii, so it must stay on that
 * section during the run.
 */
#include "payroll/uqrFlutNorvila.h"

#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payroll;

TqrFlutNorvila* qrFlutNorvila = nullptr;

namespace {
constexpr double kNvPas = 3.5;
constexpr double kNvPuncte = 7;
}  // namespace

// Gives the section's name with the current month and year, read from the data module at the
// moment of the call. The other payslip report, uqrFlutFeltrana, uses it too.
QString AntetSectieFluturas()
{
    return dm->tSectii->FieldByName(QStringLiteral("denumire")).AsString() + QStringLiteral("   ") +
           dm->NumeLuna[dm->LunaCurenta] + u' ' + QString::number(dm->AnulCurent);
}

TqrFlutNorvila::TqrFlutNorvila(TComponent* owner) : TQuickRep(owner, QStringLiteral("qrFlutNorvila"))
{
    qrFlutNorvila = this;
    PaperSize = A3;
    Orientation = poLandscape;
    TopMargin = BottomMargin = 7.62;
    LeftMargin = RightMargin = 12.7;
    ReportTitle = QStringLiteral("Fluturasi");
    DataSet = dm->qManevra;

    QRBand3 = Banda(this, rbDetail, QStringLiteral("QRBand3"), 13 + BlocFluturas::Linii * kNvPas + 3);
    QRBand3->Frame.DrawBottom = true;
    const double latime = BandWidth() / 4;
    // The fourth block takes 4, not 3, so the loop index cannot stand in for this table.
    // Subtracting 3 from the width leaves a gap between neighbouring blocks.
    const int blocuri[] = {0, 1, 2, 4};
    for (int k = 0; k < 4; ++k)
        Blocuri[k] = CreeazaBloc(QRBand3, k + 1, blocuri[k], k * latime, latime - 3, 13, kNvPas, BlocFluturas::Linii,
                                 latime - 3);

    QRBand4 = Banda(this, rbSummary, QStringLiteral("QRBand4"), 58);
    // Eight groups side by side: each its fixed sums and its variable lines.
    const double col = BandWidth() / 8;
    struct Suma {
        const char* text;
        const char* coloana;
    };
    // A group's position in this list is its column on the band. The two empty groups keep columns
    // 2 and 6 free for the allowance and deduction labels placed below; removing them would shift
    // the groups that follow.
    const std::vector<std::vector<Suma>> grupe = {
        {{"Ore lucrate", "orelucrate"}, {"Ore odihna", "zileco"}, {"Ore medical", "zilecmu"},
         {"Ore acc. munca", "zilecmriscu"}, {"Ore CFS", "zilecfs"}, {"Invoiri", "oreinvoire"},
         {"Ore nemotivate", "orenemotivate"}, {"Ore noapte", "orenoapte"}, {"Ore suplim100%", "oresup1"},
         {"Ore suplim75%", "oresup2"}},
        {{"Sal. de baza", "tarifar"}, {"Sal. lucrat", "seflucrat"}, {"Suma suplim.", "sumaoresuplim"},
         {"Suma noapte", "sumanoapte"}, {"Suma cercetare", "sumacercetare"}, {"Drepturi brute", "drepturibrute"},
         {"Suma CO", "sumaco"}},
        {},
        {{"Prima", "primabruta"}, {"Salariul 13", "salariul13"}, {"Majorari", "sumaacord"}, {"Diminuari", "diferente"},
         {"Penalizari", "penalizari_suma"}, {"Ajutoare", "ajutordeces"}, {"Venit brut salarii", "stimulente"}},
        {{"Suma plata cu ora", "sumaplora"}, {"Suma cumul", "sumacumul"}, {"Suma IDD", "sumamasterat"},
         {"Total VBL", "brutfaramedicale"}, {"Suma medicale", "suma_cmu"}, {"Suma acc. munca", "suma_cmru"},
         {"Total brut + CB", "brutfaramedicale+suma_cmu+suma_cmru"}},
        {{"Ajutor somaj", "somaj"}, {"CAS", "cas"}, {"CASS", "cass"}, {"Venit net", "venitnet"},
         {"Ded.impozit", "deducere"}, {"Ven.de baza", "venitdebaza"}, {"Impozit", "impozit"}, {"Sal. net", "salnet"}},
        {},
        {{"Prime acordate", "primaneta"}, {"Avans", "avans"}, {"Avans CO", "avansco"}, {"Rest plata", "restplata"}},
    };
    for (size_t g = 0; g < grupe.size(); ++g)
        for (size_t i = 0; i < grupe[g].size(); ++i) {
            const QString coloane = QString::fromLatin1(grupe[g][i].coloana);
            QStringList sume;
            // A row holds four sets of amounts, told apart by the suffixes none, 2, 3 and 4, and
            // the summary adds them all. For "cas" the expression is
            // SUM(cas)+SUM(cas2)+SUM(cas3)+SUM(cas4); an entry joined with + gives four terms for
            // each of its columns. A column added to the table must therefore exist in all four
            // forms.
            for (const QString& c : coloane.split(u'+'))
                for (const QString& sufix : {QString(), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")})
                    sume << QStringLiteral("SUM(%1%2)").arg(c, sufix);
            const double y = 1 + i * kNvPas;
            Eticheta(QRBand4, QString(), QString::fromLatin1(grupe[g][i].text), g * col, y, kNvPuncte);
            // The _cb ending keeps names apart: "brutfaramedicale" alone gives s_brutfaramedicale,
            // and the joined entry that begins with the same column gives s_brutfaramedicale_cb.
            Celula(QRBand4, QStringLiteral("s_") + coloane.section(u'+', 0, 0) + (coloane.contains(u'+') ? QStringLiteral("_cb") : QString()),
                   sume.join(u'+'), g * col + col * 0.55, y, col * 0.42, kNvPuncte);
        }
    // Makes a text label and its amount label, both still empty. AutoSize is off so that the
    // widths hold whatever is written later and the amounts line up on the right; 55% and 42% of
    // the column leave a small gap before the next one.
    auto pereche = [&](const QString& numeText, const QString& numeSuma, double x, double y) {
        TQRLabel* t = Eticheta(QRBand4, numeText, QString(), x, y, kNvPuncte);
        t->AutoSize = false;
        t->Width = col * 0.55;
        TQRLabel* s = Eticheta(QRBand4, numeSuma, QString(), x + col * 0.55, y, kNvPuncte);
        s->AutoSize = false;
        s->Width = col * 0.42;
        s->Alignment = taRightJustify;
        return std::pair{t, s};
    };
    for (int j = 0; j < 10; ++j) {
        // The text label comes first in the pair: ts and sr receive names, st and tr the amounts.
        std::tie(ts[j], st[j]) = pereche(QStringLiteral("ts%1").arg(j + 1), QStringLiteral("st%1").arg(j + 1), 2 * col,
                                         1 + j * kNvPas);
        std::tie(sr[j], tr[j]) = pereche(QStringLiteral("sr%1").arg(j + 1), QStringLiteral("tr%1").arg(j + 1), 6 * col,
                                         1 + j * kNvPas);
    }
    // Union dues go under the eight fixed sums of column 5, so they start at row 8, y = 1 + 8 *
    // 3.5 = 29. The banks below likewise follow the four sums of column 7. A fixed sum added to
    // either group means moving these rows down as well.
    for (int j = 0; j < 2; ++j)
        std::tie(sind[j], ssind[j]) = pereche(QStringLiteral("sind%1").arg(j + 1), QStringLiteral("ssind%1").arg(j + 1),
                                              5 * col, 1 + (8 + j) * kNvPas);
    for (int j = 0; j < 3; ++j)
        std::tie(LB[j], SLB[j]) = pereche(QStringLiteral("LB%1").arg(j + 1), QStringLiteral("SLB%1").arg(j + 1), 7 * col,
                                          1 + (4 + j) * kNvPas);
    total = Eticheta(QRBand4, QStringLiteral("total"), QString(), 0, 45, 11, true);

    QRBand2 = Banda(this, rbPageFooter, QStringLiteral("QRBand2"), 6);
    auto* pagina = NumarPaginiiCentrat(this, QRBand2, QStringLiteral("Pagina "));
    pagina->Left = BandWidth() - pagina->Width;
    pagina->Alignment = taRightJustify;

    BeforePrint = [this](TQuickRep&, bool&) { QuickRepBeforePrint(); };
    QRBand3->BeforePrint = [this](TQRBand&, bool&) { QRBand3BeforePrint(); };
    QRBand4->BeforePrint = [this](TQRBand&, bool&) { QRBand4BeforePrint(); };
}

TqrFlutNorvila::~TqrFlutNorvila()
{
    if (qrFlutNorvila == this)
        qrFlutNorvila = nullptr;
}

void TqrFlutNorvila::QuickRepBeforePrint() { NrCrt = 1; }

void TqrFlutNorvila::QRBand3BeforePrint()
{
    const QString antet = AntetSectieFluturas();
    // The four blocks show the same row. The first reads it with no suffix and layout 1, the
    // others with their own number for both, so k = 2 goes with suffix "3" and layout 3.
    for (int k = 0; k < 4; ++k) {
        Blocuri[k].Goleste();
        UmpleBloc(Blocuri[k], *DataSet, k == 0 ? QString() : QString::number(k + 1), k + 1, ReguliFluturas{true}, NrCrt,
                  antet, QString());
    }
}

void TqrFlutNorvila::QRBand4BeforePrint()
{
    const int idsectie = dm->tSectii->FieldByName(QStringLiteral("id")).AsInteger();
    total->Caption = QStringLiteral("Total ") + dm->tSectii->FieldByName(QStringLiteral("denumire")).AsString();
    // The queries may return fewer rows than there are labels, and a label left unfilled would
    // still show the text of an earlier printing.
    for (auto* lista : {&ts, &st, &sr, &tr})
        for (TQRLabel* l : *lista)
            l->Caption.clear();
    for (auto* lista : {&sind, &ssind})
        for (TQRLabel* l : *lista)
            l->Caption.clear();
    for (auto* lista : {&LB, &SLB})
        for (TQRLabel* l : *lista)
            l->Caption.clear();
    // The section's own allowances (the company's would not belong in a
    // section's summary), then its deductions, union dues apart.
    auto totaluri = [&](TZQuery* q, const std::function<void()>& rand) {
        q->Close();
        q->ParamByName(QStringLiteral("tip")).SetAsInteger(100);
        q->ParamByName(QStringLiteral("punctlucru")).SetAsInteger(idsectie);
        q->Open();
        for (q->First(); !q->Eof(); q->Next())
            rand();
        q->Close();
    };
    int j = 0;
    TZQuery* sp = extra_dm->qCalculTotalSporuri;
    totaluri(sp, [&] {
        // There are ten label pairs, so the guard keeps j inside the arrays and later rows are
        // passed over.
        if (j >= 10)
            return;
        ts[j]->Caption = sp->FieldByName(QStringLiteral("denumirespor")).AsString();
        st[j]->Caption = sp->FieldByName(QStringLiteral("sumastat")).AsCurrency().Round(0).ToString();
        ++j;
    });
    int r = 0, s = 0;
    TZQuery* rt = extra_dm->qCalculTotalRetineri;
    TZTable* retineri = dm->tRetineri;
    totaluri(rt, [&] {
        if (r >= 10)
            return;
        const QVariant id = rt->FieldByName(QStringLiteral("idspor")).Value();
        // Locate moves the current record of tRetineri. When the id is not found the flag is not
        // read, and the deduction is listed with the ordinary ones.
        const bool sindicat = retineri->Locate(QStringLiteral("id"), {id}) &&
                              retineri->FieldByName(QStringLiteral("edesindicat")).AsBoolean();
        const QString nume = rt->FieldByName(QStringLiteral("denumirespor")).AsString();
        const QString suma = rt->FieldByName(QStringLiteral("sumastat")).AsCurrency().Round(0).ToString();
        if (sindicat) {
            // Union dues have their own counter and two pairs of labels, so they take no place
            // among the ordinary deductions.
            if (s < 2) {
                sind[s]->Caption = nume;
                ssind[s]->Caption = suma;
                ++s;
            }
            return;
        }
        sr[r]->Caption = nume;
        tr[r]->Caption = suma;
        ++r;
    });
    // What the settlement put on the cards of the section, bank by bank.
    TZTable* banci = dm->tBanci;
    // A second query is used because qManevra is the one being printed; changing its text here
    // would disturb the report's rows.
    TZQuery* q = dm->qManevra2;
    int b = 0;
    // The first three banks, in the table's order, fill the three LB and SLB pairs; b stops the
    // loop when the table has more.
    for (banci->First(); !banci->Eof() && b < 3; banci->Next(), ++b) {
        LB[b]->Caption = banci->FieldByName(QStringLiteral("denumire")).AsString();
        q->Close();
        // The text is set before the parameters because they are found by the names in it, and
        // arg() replaces both places of %1 with the schema prefix. A sum without grouping returns
        // exactly one row, so the result is read without an Eof test. Employees count towards the
        // section that personal gives them.
        q->SQL.SetText(QStringLiteral("select sum(cb.sumalichidare) as suma from %1conturilabanci as cb where cb.idbanca = "
                                      ":idbanca and cb.luna = :luna and cb.anul = :anul and cb.idpers in (select id from "
                                      "%1personal where idsectie = :idsectie)")
                           .arg(dm->PrefixSchema));
        q->ParamByName(QStringLiteral("idbanca")).SetValue(banci->FieldByName(QStringLiteral("id")).Value());
        q->ParamByName(QStringLiteral("luna")).SetAsInteger(dm->LunaCurenta);
        q->ParamByName(QStringLiteral("anul")).SetAsInteger(dm->AnulCurent);
        q->ParamByName(QStringLiteral("idsectie")).SetAsInteger(idsectie);
        q->Open();
        SLB[b]->Caption = q->FieldByName(QStringLiteral("suma")).AsCurrency().Round(0).ToString();
        q->Close();
    }
}
