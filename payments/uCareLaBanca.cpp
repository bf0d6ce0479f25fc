/*
 * Turns one bank's card amounts for the current month into a printed slip or a payment file. Both
 * ways start with PregatesteRaportarea, which writes the SQL for the chosen kind of amount into
 * the shared query qTransferaLaBanca, and then take the bank's settings and the month from
 * Context. The slip reads the open query directly, while the file takes its rows from Randuri,
 * which puts them in the order the bank's format needs. Context copies TextPlata, which
 * PregatesteRaportarea sets, so the preparation has to come first. The slip is one report object,
 * made with the window and deleted with it.
 */
#include "payments/uCareLaBanca.h"

#include "components/uQuenorPreview.h"
#include "payments/Comune.h"
#include "platform/core/Application.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Dialogs.h"
#include "rules/FormateBanca.h"
#include "rules/ValoriFisiere.h"
#include "shell/BenziRaport.h"
#include "shell/Declaratii.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace payments;

namespace {

QString Lit(const char* n) { return QString::fromLatin1(n); }

// One kind of amount: the radio button's caption, the SQL column that holds the amount, and the
// payment text that Context passes on for the file.
struct FelSuma {
    const char* eticheta;
    const char* coloana;
    const char* plata;
};
// The position in this table is the number used everywhere else: the index in rg1, the result of
// Suma and the k of the queries and captions. Entry 6 is special, since its column belongs to
// alias s, which only the conventions query has; the others use alias c of the staff query. Moving
// an entry means changing the tests on 6 and the captions in butClick too.
const FelSuma kSume[7] = {{"&lichidare", "c.sumalichidare", "Plata lichidare"},
                          {"&avans", "c.sumaavans", "Plata avans"},
                          {"&prime", "c.sumaprima", "Plata prima"},
                          {"&stimulente", "c.sumastimulent", "Plata stimulente"},
                          {"&salariul 13", "c.sumasal13", "Plata salariu13"},
                          {"avansco", "c.avansco", "Plata Avans CO"},
                          {"conventii", "s.suma_card", "Plata lichidare"}};

// The slip, its labels by name.
class TqrTransferLaBanca : public TQuickRep {
public:
    // Lays the slip out once; butClick later fills the captions and switches columns on or off for
    // each printing. It binds to extra_dm's query, so extra_dm must exist before the first window
    // is built.
    TqrTransferLaBanca() : TQuickRep(nullptr, QStringLiteral("qrTransferLaBanca"))
    {
        DataSet = extra_dm->qTransferaLaBanca;
        TQRBand* t = Banda(this, rbTitle, QStringLiteral("titlu"), 36);
        firma = Eticheta(t, QStringLiteral("firma"), QString(), 0, 0, 10, true);
        firma->Font.setItalic(true);
        Eticheta(t, QStringLiteral("QRLabel1"), QStringLiteral("TRANSFER LA BANCA"), 70, 6, 14, true);
        banca = Eticheta(t, QStringLiteral("banca"), QString(), 0, 13, 10, false, taCenter);
        finantare = Eticheta(t, QStringLiteral("finantare"), QString(), 0, 19, 9);
        luna = Eticheta(t, QStringLiteral("luna"), QString(), 0, 19, 10, true, taCenter);
        // A fixed width makes the centred text sit in the middle of the line; a label that shrinks
        // to its text would have nothing to be centred in.
        for (TQRLabel* c : {banca, luna}) {
            c->AutoSize = false;
            c->Width = 190;
        }
        const double y = 29;
        Eticheta(t, QStringLiteral("QRLabel2"), QStringLiteral("Nr. Crt"), 0, y, 8, true);
        Eticheta(t, QStringLiteral("QRLabel3"), QStringLiteral("Nume"), 12, y, 8, true);
        Eticheta(t, QStringLiteral("QRLabel4"), QStringLiteral("CNP"), 67, y, 8, true);
        QRLabel5 = Eticheta(t, QStringLiteral("QRLabel5"), QStringLiteral("Suma"), 92, y, 8, true);
        Eticheta(t, QStringLiteral("QRLabel6"), QStringLiteral("Cont"), 115, y, 8, true);
        comision = Eticheta(t, QStringLiteral("comision"), QStringLiteral("Comision"), 158, y, 8, true);
        total = Eticheta(t, QStringLiteral("total"), QStringLiteral("Total"), 178, y, 8, true);
        QRLabel9 = Eticheta(t, QStringLiteral("QRLabel9"), QStringLiteral("Nr./ID Cont"), 158, y - 5, 8, true);

        QRGroup1 = new TQRGroup(this, QStringLiteral("QRGroup1"));
        // Starts a new group whenever idsectie changes from one row to the next, so rows of a
        // section have to be adjacent for it to get a single subtotal.
        QRGroup1->Expression = QStringLiteral("idsectie");
        QRGroup1->Height = 6;
        QRLabel8 = Eticheta(QRGroup1, QStringLiteral("QRLabel8"), QString(), 0, 1, 9, true);
        // The query carries only the section's id, so its name is looked up in tSectii as each
        // group header prints. This moves the cursor of that shared table.
        QRGroup1->BeforePrint = [this](TQRBand&, bool&) {
            TZTable* s = dm->tSectii;
            const int id = extra_dm->qTransferaLaBanca->FieldByName(QStringLiteral("idsectie")).AsInteger();
            if (s->Locate(QStringLiteral("id"), {id}))
                QRLabel8->Caption = s->FieldByName(QStringLiteral("denumire")).AsString();
        };
        TQRBand* d = Banda(this, rbDetail, QStringLiteral("detaliu"), 5);
        auto* nr = new TQRSysData(d, QStringLiteral("nrcrt"));
        nr->Data = qrsDetailNo;
        nr->Font = QFont(QStringLiteral("Arial"), 8);
        Celula(d, QStringLiteral("nume"), QStringLiteral("nume"), 12, 0, 54, 8, false, taLeftJustify);
        Celula(d, QStringLiteral("cnp"), QStringLiteral("cnp"), 67, 0, 24, 8, false, taLeftJustify);
        Celula(d, QStringLiteral("suma"), QStringLiteral("suma"), 92, 0, 20, 8);
        Celula(d, QStringLiteral("cont"), QStringLiteral("cont"), 115, 0, 42, 8, false, taLeftJustify);
        scomision = Celula(d, QStringLiteral("scomision"), QStringLiteral("comision"), 158, 0, 18, 8);
        // Both queries always deliver a comision column, 0 when the employer does not bear it, so
        // this expression can be evaluated even when the cell is hidden. With 1200 and a
        // commission of 6 it prints 1206.
        stotal = Celula(d, QStringLiteral("stotal"), QStringLiteral("suma+comision"), 178, 0, 20, 8);
        QRDBText7 = Celula(d, QStringLiteral("QRDBText7"), QStringLiteral("nr_cont"), 158, 0, 40, 8, false, taLeftJustify);
        TQRBand* g = Banda(this, rbGroupFooter, QStringLiteral("subgrup"), 6);
        QRGroup1->FooterBand = g;
        Celula(g, QStringLiteral("tsuma"), QStringLiteral("SUM(suma)"), 92, 1, 20, 8, true);
        tcomision = Celula(g, QStringLiteral("tcomision"), QStringLiteral("SUM(comision)"), 158, 1, 18, 8, true);
        ttotal = Celula(g, QStringLiteral("ttotal"), QStringLiteral("SUM(suma)+SUM(comision)"), 178, 1, 20, 8, true);
        TQRBand* s = Banda(this, rbSummary, QStringLiteral("rezumat"), 20);
        Eticheta(s, QStringLiteral("QRLabel10"), QStringLiteral("Total:"), 12, 1, 9, true);
        Celula(s, QStringLiteral("ttsuma"), QStringLiteral("SUM(suma)"), 92, 1, 20, 9, true);
        ttcomision = Celula(s, QStringLiteral("ttcomision"), QStringLiteral("SUM(comision)"), 158, 1, 18, 9, true);
        tttotal = Celula(s, QStringLiteral("tttotal"), QStringLiteral("SUM(suma)+SUM(comision)"), 178, 1, 20, 9, true);
        Eticheta(s, QStringLiteral("QRLabel11"), QStringLiteral("Iban colector:"), 12, 8, 9);
        iban = Eticheta(s, QStringLiteral("iban"), QString(), 40, 8, 9);
        DataListarii(s, QStringLiteral("Datal"), QStringLiteral("Listat la "), 12, 14, 8);
        TQRBand* p = Banda(this, rbPageFooter, QStringLiteral("subsol"), 6);
        NumarulPaginii(p, QStringLiteral("Pagina "), 170, 8);
    }
    TQRLabel *firma, *banca, *finantare, *luna, *QRLabel5, *comision, *total, *QRLabel9, *QRLabel8, *iban;
    TQRExpr *scomision, *stotal, *QRDBText7, *tcomision, *ttotal, *ttcomision, *tttotal;
    TQRGroup* QRGroup1;
};

// A single slip shared through TransferLaBanca; null until the first window is built and again
// after the window is destroyed.
TqrTransferLaBanca* qrTransferLaBanca = nullptr;

// Clears the slip's busy flag however the slip ends.
struct Eliberare {
    // A reference, because the destructor has to reset the window's own Ocupat and not a copy of
    // it.
    bool& f;
    ~Eliberare() { f = false; }
};

}  // namespace

// Gives the slip without handing over ownership: the pointer is null when there is no window and
// ends with the window's destructor.
TQuickRep* TransferLaBanca() { return qrTransferLaBanca; }

TfCareLaBanca::TfCareLaBanca(TComponent* owner) : TForm(owner, QStringLiteral("fCareLaBanca"))
{
    fCareLaBanca = this;
    SetCaption(QStringLiteral("Raportare banca"));
    resize(420, 430);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("banca  pentru raportare:"), this));
    DBLookupComboBox1 = new QComboBox(this);
    l->addWidget(DBLookupComboBox1);
    FaraBanci = new QLabel(QStringLiteral("Nu exista banci: adaugati-le din Carduri - Banci (1)."), this);
    FaraBanci->setObjectName(QStringLiteral("FaraBanci"));
    FaraBanci->hide();
    l->addWidget(FaraBanci);
    l->addWidget(new QLabel(QStringLiteral("Data alimentarii:"), this));
    data = new QDateEdit(this);
    data->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    data->setCalendarPopup(true);
    l->addWidget(data);
    auto* grup = new QGroupBox(QStringLiteral(" Sume ce se raporteaza"), this);
    auto* lg = new QVBoxLayout(grup);
    for (int i = 0; i < 7; ++i) {
        rg1[i] = new QRadioButton(QString::fromLatin1(kSume[i].eticheta), grup);
        lg->addWidget(rg1[i]);
    }
    l->addWidget(grup);
    comision = new QCheckBox(QStringLiteral("comision suportat de unitate"), this);
    surse = new QCheckBox(QStringLiteral("Pe surse de finantare"), this);
    l->addWidget(comision);
    l->addWidget(surse);
    auto* h = new QHBoxLayout;
    but = new QPushButton(QStringLiteral("Borderou"), this);
    b2 = new QPushButton(QStringLiteral("Discheta"), this);
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    WayOut(j4);
    for (QPushButton* b : {but, b2, j4}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    l->addLayout(h);
    connect(but, &QPushButton::clicked, this, Guarded([this] { butClick(); }));
    connect(b2, &QPushButton::clicked, this, Guarded([this] { b2Click(); }));
    connect(j4, &QPushButton::clicked, this, Guarded([this] { Close(); }));
    // Kept as a replaceable function so that b2Click can run without a dialog. The standard
    // chooser returns an empty string when cancelled, which b2Click takes as giving up.
    AlegeFolder = [this] { return QFileDialog::getExistingDirectory(this, QStringLiteral("Alegeti directorul")); };
    if (!qrTransferLaBanca)
        qrTransferLaBanca = new TqrTransferLaBanca();
}

TfCareLaBanca::~TfCareLaBanca()
{
    if (fCareLaBanca == this)
        fCareLaBanca = nullptr;
    // The slip has no owner (it is built with a null one), so it is deleted here and its pointer
    // cleared, which lets the next window build a new one.
    delete qrTransferLaBanca;
    qrTransferLaBanca = nullptr;
}

// Gives the index of the chosen radio button, which is also the index in kSume. With none chosen
// it gives 0, so the result is always a valid index.
int TfCareLaBanca::Suma() const
{
    for (int i = 0; i < 7; ++i)
        if (rg1[i]->isChecked())
            return i;
    return 0;
}

// Brings the window back to its starting choices: first kind of amount, today's date, first bank.
// The bank list is read again at each showing, so banks added since the last one appear. The radio
// buttons share one group box, so ticking the first unticks the others.
void TfCareLaBanca::FormShow()
{
    rg1[0]->setChecked(true);
    rg1[0]->setFocus();
    data->setDate(QDate::currentDate());
    // The choice by funding sources is offered only for pay type 3; for the others it is unticked
    // as well as hidden, so no earlier tick stays behind unseen.
    if (payments::TipSalarizare() != 3) {
        surse->setVisible(false);
        surse->setChecked(false);
    }
    UmpleCombo(DBLookupComboBox1, QStringLiteral("select id, denumire from %1banci order by id"));
    if (DBLookupComboBox1->count() > 0)
        DBLookupComboBox1->setCurrentIndex(0);
    FaraBanci->setVisible(DBLookupComboBox1->count() == 0);
    Ocupat = false;
}

// An empty list has no current data, and an invalid QVariant converts to 0, so no separate test is
// needed.
int TfCareLaBanca::IdBanca() const { return DBLookupComboBox1->currentData().toInt(); }

// Only builds the query and its parameters; butClick and Randuri open it. It must run again after
// any change of bank, kind, commission or month, because the text and parameters keep the values
// they were given here.
void TfCareLaBanca::PregatesteRaportarea()
{
    const int k = Suma();
    coloana_ = QString::fromLatin1(kSume[k].coloana);
    TextPlata = QString::fromLatin1(kSume[k].plata);
    const QString s = dm->PrefixSchema;
    // The commission in lei with two decimals (0 when the employer does not
    // bear it), so every list has the same columns.
    const QString com = comision->isChecked()
                            ? QStringLiteral("cast(round((b.comision*%1)/100,2) as numeric)").arg(coloana_)
                            : QStringLiteral("cast(0 as numeric)");
    // The beneficiary's name of its two parts; a part never typed (NULL) is
    // left out, not the whole name. The file takes the two parts apart, to
    // write them as every file writes a name.
    QString lista;
    if (k == 6) {
        // Conventions take the account and bank from the person's record and the amount from the
        // month's record. The constants for marca, idsectie and nr_cont stand in for columns this
        // source does not supply, so that the slip and Randuri find the same field names in either
        // query.
        lista = QStringLiteral("select concat_ws(' ', p.nume, p.prenume) as nume, p.nume as nume_familie, p.prenume as prenume_familie, "
                               "p.id as idcard, ' ' as marca, p.cnp as cnp, 0 as idsectie, "
                               "b.cont_banca as conventie, s.suma_card as suma, %1 as comision, p.cont as cont, "
                               "p.idbanca, ' ' as nr_cont from %2dda as p, %2banci as b, %2sdda as s "
                               "where s.idpers = p.id and s.luna = :luna and s.anul = :anul and p.idbanca = :id and "
                               "s.suma_card != 0 and b.id = p.idbanca order by p.nume, p.id")
                    .arg(com, s);
    } else {
        const bool plora = payments::TipSalarizare() == 3;
        // The month's accounts drive this list, so a person with two accounts at the bank that
        // both hold an amount appears twice. Rows with amount 0 are left out, negative ones are
        // not. The order puts sections first, which the slip's subtotals rely on, except for pay
        // type 3, where it goes by name alone.
        lista = QStringLiteral("select concat_ws(' ', p.nume, p.prenume) as nume, p.nume as nume_familie, p.prenume as prenume_familie, "
                               "p.id as idcard, p.cnp as cnp, p.marca, p.idsectie, "
                               "b.cont_banca as conventie, %1 as suma, %2 as comision, c.simbol as cont, c.idbanca, "
                               "c.nr_cont from %3personal as p, %3conturilabanci as c, %3sectii as sect, %3banci as b "
                               "where sect.id = p.idsectie and c.idpers = p.id and c.luna = :luna and c.anul = :anul "
                               "and c.idbanca = :id and %1 != 0 and b.id = c.idbanca order by %4")
                    .arg(coloana_, com, s, plora ? Lit("p.nume, p.id") : Lit("p.idsectie, p.nume, p.id"));
    }
    TZQuery* q = extra_dm->qTransferaLaBanca;
    // Closed before its text changes: the query is shared, and a list still open would belong to
    // the former choice.
    q->Close();
    q->SQL.SetText(lista);
    // Parameters come from the query's text, so they are filled after SetText. Both texts use the
    // same three names, which lets one loop serve both.
    for (TZQuery* x : {q})
        for (const auto& [n, v] : {std::pair{Lit("id"), IdBanca()}, {Lit("luna"), dm->LunaCurenta}, {Lit("anul"), dm->AnulCurent}})
            x->ParamByName(n).SetValue(v);
}

// Reads the prepared query from start to end, closes it and returns the rows in the order of the
// file. PregatesteRaportarea must have run before. The result is empty when nobody has an amount
// at the bank.
std::vector<RandBanca> TfCareLaBanca::Randuri(int tipRaportare)
{
    std::vector<RandBanca> r;
    // The list's order (the section, when it goes by sections, the family
    // name, the card) with the name as the file writes it.
    std::vector<RandSubNume> ordine;
    // The same condition under which the query itself orders by section; the two have to change
    // together, or the file would follow another grouping than the list.
    const bool peSectii = Suma() != 6 && payments::TipSalarizare() != 3;
    TZQuery* q = extra_dm->qTransferaLaBanca;
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        TField& familie = q->FieldByName(Lit("nume_familie"));
        const int card = q->FieldByName(Lit("idcard")).AsInteger();
        // One sort key is added for each row of r, in step, so position i means the same person in
        // both. Where sections do not count, the key gets 0 for all rows and the name decides.
        ordine.push_back({peSectii ? q->FieldByName(Lit("idsectie")).AsInteger() : 0,
                          familie.IsNull() ? QString() : familie.AsString(), QString(), card});
        RandBanca x;
        x.nume = NumeScris(familie.AsString(), q->FieldByName(Lit("prenume_familie")).AsString());
        x.idcard = card;
        x.cnp = q->FieldByName(Lit("cnp")).AsString();
        x.marca = q->FieldByName(Lit("marca")).AsString();
        x.cont = q->FieldByName(Lit("cont")).AsString();
        x.nr_cont = q->FieldByName(Lit("nr_cont")).AsString();
        x.conventie = q->FieldByName(Lit("conventie")).AsString();
        x.idsectie = q->FieldByName(Lit("idsectie")).AsInteger();
        x.suma = q->FieldByName(Lit("suma")).AsCurrency();
        r.push_back(x);
    }
    q->Close();
    // A format that writes no name lists its rows by what it writes.
    if (payments::OrdoneazaDupaCeScrie(tipRaportare, r))
        return r;
    std::vector<RandBanca> scrise;
    scrise.reserve(r.size());
    // OrdineaSubNume returns positions in ordine, not rows. If it gives 2, 0, 1, the third row
    // read is written first. Rows are moved out of r, so each position may be used only once.
    for (int i : OrdineaSubNume(*dm->db, ordine, CodePage::Windows1250))
        scrise.push_back(std::move(r[size_t(i)]));
    return scrise;
}

// Needs PregatesteRaportarea first, like Randuri. Context comes before the rows because it holds
// the format's number, by which they are ordered, and the settings SumaRand needs.
long long TfCareLaBanca::TotalLista()
{
    // The sum of the amounts as each row is written (commission included).
    const ContextBanca c = Context();
    long long t = 0;
    for (const RandBanca& r : Randuri(c.tip_raportare))
        t += SumaRand(r, c);
    return t;
}

// Gathers in one value what the file's writers need: the bank's record, the window's choices, the
// current month and the firm's data from tMonitor. TextPlata is copied as it stands, so
// PregatesteRaportarea has to run before this for the text to match the chosen kind.
ContextBanca TfCareLaBanca::Context()
{
    ContextBanca c;
    TZQuery* q = dm->qManevra;
    TextTemporar t(q, QStringLiteral("select * from %1banci where id = :id").arg(dm->PrefixSchema));
    q->ParamByName(Lit("id")).SetValue(IdBanca());
    q->Open();
    c.tip_raportare = q->FieldByName(Lit("tip_raportare")).AsInteger();
    c.cont_banca = q->FieldByName(Lit("cont_banca")).AsString();
    c.codois = q->FieldByName(Lit("codois")).AsString();
    c.comision = q->FieldByName(Lit("comision")).AsCurrency();
    c.cuComision = comision->isChecked();
    c.TextPlata = TextPlata;
    // The month is held between 1 and 12 only for this lookup, so that a 0 or 13 cannot index
    // outside the names; c.luna below keeps the value as it is.
    c.numeLuna = dm->NumeLuna[size_t(std::clamp(dm->LunaCurenta, 1, 12))];
    c.luna = dm->LunaCurenta;
    c.anul = dm->AnulCurent;
    c.dataAlimentarii = data->date();
    c.cui = dm->tMonitor->FieldByName(Lit("cui")).AsString().trimmed();
    c.contFirma = dm->tMonitor->FieldByName(Lit("c1")).AsString().trimmed();
    c.ziuaLichidarii = dm->tMonitor->FieldByName(Lit("ziualichidarii")).AsInteger();
    return c;
}

// Fits the one shared slip to the current choices and previews it. Every caption and visibility
// that depends on a choice is set again each time, because the report object still holds those of
// the last printing.
void TfCareLaBanca::butClick()
{
    if (Ocupat)
        return;
    Ocupat = true;
    // Created after the test on Ocupat, not before it: otherwise a second click, turned away while
    // the preview is open, would clear the flag of the first one. It also frees the flag when
    // something below throws.
    Eliberare e{Ocupat};
    PregatesteRaportarea();
    TqrTransferLaBanca* r = qrTransferLaBanca;
    const ContextBanca c = Context();
    const int k = Suma();
    const char* const capete[] = {"Suma lichidare", "Suma avans", "Suma prime", "Suma stimulente", "Suma salariul 13",
                                  "Suma", "Suma plata"};
    r->QRLabel5->Caption = QString::fromLatin1(capete[k]);
    const FormatBanca* format = FormatBancaDupaCod(c.tip_raportare);
    // A bank whose format number is not in the catalogue gives a null format, and the slip is then
    // printed without the account number column.
    const bool cuNrCont = format && format->borderouCuNrCont;
    // These formats use the shorter heading for the first two kinds only: k = 0 reads "Lichidare"
    // and not "Suma lichidare", while k = 2 keeps "Suma prime".
    if (cuNrCont && k <= 1)
        r->QRLabel5->Caption = k == 0 ? Lit("Lichidare") : Lit("Avans");
    // Conventions have idsectie 0 in every row, so a section header and subtotal would mean
    // nothing; both bands are switched off, and the summary still gives the total.
    r->QRGroup1->Enabled = k != 6;
    r->QRGroup1->FooterBand->Enabled = k != 6;
    r->finantare->Caption = QString();
    const bool cuComision = comision->isChecked();
    // Heading, row, subtotal and grand total of the commission are switched together; a new
    // commission cell on the slip has to join this list.
    for (TQRPrintable* p : std::initializer_list<TQRPrintable*>{r->comision, r->total, r->stotal, r->scomision,
                                                                r->tcomision, r->ttotal, r->ttcomision, r->tttotal})
        p->Visible = cuComision;
    r->QRLabel9->Visible = r->QRDBText7->Visible = cuNrCont;
    r->luna->Caption = LunaAnului(Lit(" - "));
    r->firma->Caption = dm->tMonitor->FieldByName(Lit("numefirma")).AsString();
    r->banca->Caption = DBLookupComboBox1->currentText();
    r->iban->Caption = c.cont_banca;
    // The report walks the open query itself, so the slip keeps the query's order and does not go
    // through Randuri. The query has to stay open until Previzualizeaza returns.
    extra_dm->qTransferaLaBanca->Open();
    Previzualizeaza(r);
    extra_dm->qTransferaLaBanca->Close();
}

// Writes the payment file. Bank, format and rows are tested before the folder is asked for, so the
// clerk does not choose a folder for a file that cannot be made. Each refusal shows its own
// message and returns with nothing written.
void TfCareLaBanca::b2Click()
{
    if (!VerificaDrept(Operatie::FisiereBanca))
        return;
    PregatesteRaportarea();
    // The file needs a bank, its format and the amounts moved onto the
    // cards, each made in another screen of "Carduri": a missing one is
    // named with the screen that makes it.
    if (DBLookupComboBox1->count() == 0) {
        ShowMessage(QStringLiteral("Nu exista banci: adaugati-le din Carduri - Banci (1)."));
        return;
    }
    const ContextBanca c = Context();
    const FelFisier fel = FelFisierBanca(c.tip_raportare);
    if (fel == FelFisier::Niciunul) {
        // A format of the catalogue's list may take no file (Romexterra).
        const FormatBanca* format = FormatBancaDupaCod(c.tip_raportare);
        ShowMessage(format ? QStringLiteral("Tipul raportarii al bancii alese (%1) nu are un format de fisier: "
                                            "programul nu scrie fisier pentru aceasta banca.")
                                 .arg(QLatin1String(format->denumire))
                           : QStringLiteral("Banca aleasa nu are tipul raportarii: alegeti-l in Carduri - Banci (1)."));
        return;
    }
    std::vector<RandBanca> randuri;
    try {
        // Reading has its own try, so an error in the query or in ordering the rows is shown as a
        // message and the folder question is never reached.
        randuri = Randuri(c.tip_raportare);
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("Salvarea nu poate fi efectuata!\n") + ErrorMessage(e));
        return;
    }
    if (randuri.empty()) {
        ShowMessage(QStringLiteral("Nu sunt sume de raportat la aceasta banca: treceti-le intai pe card din Carduri - "
                                   "Transfer/Anulare sume (2)."));
        return;
    }
    // An empty std::function throws when called, so it is tested first; without a chooser the
    // result is the same as a cancelled dialog, a quiet return.
    const QString folder = AlegeFolder ? AlegeFolder() : QString();
    if (folder.isEmpty())
        return;
    // The clerk is told where the file is, or why it is not there.
    const QString fisier = QDir::toNativeSeparators(QDir(folder).filePath(NumeFisierBanca(c)));
    try {
        if (fel == FelFisier::Text) {
            ScrieFisierText(folder, c, randuri);
            ShowMessage(QStringLiteral("Salvarea incheiata cu succes!\nFisierul %1 (si copia din %2).")
                            .arg(fisier, QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("rez")))));
        } else {
            // The DBF writer takes the total ready made. It is summed with SumaRand over the very
            // rows being written, as TotalLista does, so the total and the rows follow the same
            // rule for the commission.
            long long total = 0;
            for (const RandBanca& r : randuri)
                total += SumaRand(r, c);
            ScrieFisierDbf(folder, c, randuri, total);
            ShowMessage(QStringLiteral("Salvarea s-a incheiat cu succes!\nFisierul %1.").arg(fisier));
        }
    } catch (const std::exception& e) {
        // Which person and field to mend, or why the folder took nothing.
        ShowMessage(QStringLiteral("Salvarea nu poate fi efectuata!\n") + ErrorMessage(e));
    }
}
