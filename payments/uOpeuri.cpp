/*
 * Edits one payment document, picks a payment day and prints that day's documents. TfOpeuri works
 * straight on the current row of dm->topeuri: its fields write into the record, and the two
 * buttons post or cancel it. TfSelData proposes the pay day computed by ZiuaLichidarii and leaves
 * the choice in its calendar. TqrBorderouOPFV lays out its bands once in the constructor;
 * Pregateste must then run before printing, because it opens the query and fills the head,
 * including the date that the rows repeat.
 */
#include "payments/uOpeuri.h"

#include "platform/core/Application.h"
#include "platform/core/DateUtils.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/udm.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Each of these names the instance built last; a destructor clears its pointer only if it still
// names the object being destroyed.
TfOpeuri* fOpeuri = nullptr;
TfSelData* fSelData = nullptr;
TqrBorderouOPFV* qrBorderouOPFV = nullptr;

namespace {

QString Fo(const char* s) { return QString::fromLatin1(s); }

// True while the row has changes pending, in edit or insert. Post and Cancel are called only
// behind this test, so an untouched document is left alone.
bool OpeuriInLucru(TDataSet* t) { return t->State() == dsEdit || t->State() == dsInsert; }

}  // namespace

TfOpeuri::TfOpeuri(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fOpeuri"))
{
    fOpeuri = this;
    SetCaption(QStringLiteral("Ordin de plata / Foaie de varsamant"));
    resize(560, 330);
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    l->addLayout(f);
    // Builds one field bound to a column of dm->sopeuri, adds its row to the form and gives it its
    // keys. The order of the calls below is therefore the order on the screen.
    auto edit = [this, f](const char* nume, const char* camp, const char* eticheta) {
        auto* e = new TDBEdit(this, this, QString::fromLatin1(nume));
        e->SetDataSource(dm->sopeuri);
        e->SetDataField(QString::fromLatin1(camp));
        f->addRow(QString::fromLatin1(eticheta), e);
        LegaTaste(e, [this, e](int& key, int) {
            // Return is the main keyboard's key and Enter the keypad's. Setting key to 0 marks it
            // as used, and UpdateRecord hands the text to the record before the focus moves on.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                key = 0;
                e->UpdateRecord();
                focusNextChild();
            } else if (key == Qt::Key_Escape) {
                key = 0;
                JvXPButton2Click();
            }
        });
        return e;
    };
    DBEdit1 = edit("DBEdit1", "numar", "Numarul");
    DBEdit2 = edit("DBEdit2", "zi", "Ziua");
    DBEdit3 = edit("DBEdit3", "suma", "Suma");
    DBEdit4 = edit("DBEdit4", "beneficiar", "Beneficiar");
    DBEdit5 = edit("DBEdit5", "iban", "IBAN beneficiar");
    DBEdit6 = edit("DBEdit6", "bic", "Codul BIC");
    DBEdit7 = edit("DBEdit7", "banca", "Banca");
    DBEdit8 = edit("DBEdit8", "sucursala", "Sucursala");
    DBEdit9 = edit("DBEdit9", "explicatie", "Explicatie");
    for (TDBEdit* e : {DBEdit1, DBEdit2})
        e->setMaximumWidth(100);
    DBEdit3->setMaximumWidth(150);
    DBCheckBox1 = new TDBCheckBox(this, this, QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setText(QStringLiteral("Foaie de varsamant"));
    DBCheckBox1->SetDataSource(dm->sopeuri);
    // This column also decides the "FV" or "OP" put before the number in the printed list.
    DBCheckBox1->SetDataField(QStringLiteral("fv"));
    f->addRow(QString(), DBCheckBox1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    for (QPushButton* b : {JvXPButton1, JvXPButton2}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    l->addLayout(h);
    connect(JvXPButton1, &QPushButton::clicked, this, Guarded([this] { JvXPButton1Click(); }));
    connect(JvXPButton2, &QPushButton::clicked, this, Guarded([this] { JvXPButton2Click(); }));
}

TfOpeuri::~TfOpeuri()
{
    if (fOpeuri == this)
        fOpeuri = nullptr;
}

void TfOpeuri::FormShow()
{
    TDialogKelbo::FormShow();
    DBEdit1->setFocus();
}

// After either button the row is normally no longer in edit or insert, so the Cancel below has
// work only when the window was closed another way.
void TfOpeuri::FormClose(TCloseAction& action)
{
    TDialogKelbo::FormClose(action);
    // Closed by the window's own cross: nothing half typed stays pending.
    if (OpeuriInLucru(dm->topeuri))
        dm->topeuri->Cancel();
}

void TfOpeuri::JvXPButton1Click()
{
    // A button's Alt shortcut can fire while the cursor is still in a field, so the text of all
    // nine is handed to the record before Post.
    for (TDBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBEdit8, DBEdit9})
        e->UpdateRecord();
    if (OpeuriInLucru(dm->topeuri))
        dm->topeuri->Post();
    // Reached only if Post did not throw; otherwise the dialog stays open with the document still
    // in edit.
    SetModalResult(mrOk);
}

void TfOpeuri::JvXPButton2Click()
{
    if (OpeuriInLucru(dm->topeuri))
        dm->topeuri->Cancel();
    SetModalResult(mrCancel);
}

TfSelData::TfSelData(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fSelData"))
{
    fSelData = this;
    SetCaption(QStringLiteral("Selectare data ..."));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Data emiterii:"), this));
    mc1 = new QCalendarWidget(this);
    mc1->setObjectName(QStringLiteral("mc1"));
    mc1->setFirstDayOfWeek(Qt::Monday);
    l->addWidget(mc1);
    auto* h = new QHBoxLayout;
    j1 = new QPushButton(QStringLiteral("&De acord"), this);
    j2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    h->addWidget(j1);
    h->addWidget(j2);
    l->addLayout(h);
    connect(j1, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrOk); }));
    connect(j2, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
    // The calendar gets its own Escape handler, with the same result as "Re&nunta".
    LegaTaste(mc1, [this](int& key, int) {
        if (key == Qt::Key_Escape) {
            key = 0;
            SetModalResult(mrCancel);
        }
    });
}

TfSelData::~TfSelData()
{
    if (fSelData == this)
        fSelData = nullptr;
}

// With inLuna false the month moves on by one, and December rolls into January: day 15, month 12
// of 2023 gives 15 January 2024. With inLuna true the test stops before ++luna, so the month is
// kept. A day the month lacks, such as 31 in April, or a day of 0, makes an invalid date and azi
// is returned.
QDate ZiuaLichidarii(int ziua, bool inLuna, int luna, int an, const QDate& azi)
{
    if (!inLuna && ++luna > 12) {
        luna = 1;
        ++an;
    }
    const QDate d(an, luna, ziua);
    return d.isValid() ? d : azi;
}

void TfSelData::FormShow()
{
    TDialogKelbo::FormShow();
    TZTable* m = dm->tMonitor;
    // The day and the month rule come from the company's row in dm->tMonitor, the month and year
    // from the open period; today's date is only the fallback.
    mc1->setSelectedDate(ZiuaLichidarii(m->FieldByName(Fo("ziualichidarii")).AsInteger(),
                                        m->FieldByName(Fo("lichidareainluna")).AsBoolean(), dm->LunaCurenta,
                                        dm->AnulCurent, QDate::currentDate()));
    j1->setFocus();
}

namespace {

// One mask for the row amounts and the total, so both print alike.
const QString kMascaBorderou = QStringLiteral("### ##0.##");

}  // namespace

TqrBorderouOPFV::TqrBorderouOPFV() : RaportTabel(QStringLiteral("qrBorderouOPFV"), A4, poPortrait)
{
    qrBorderouOPFV = this;
    // Created without an owner, so the destructor deletes it.
    q = new TZQuery(nullptr, QStringLiteral("qBorderouOPFV"));
    q->Connection = dm->db;
    DataSet = q;
    TitluRaport->Caption = QStringLiteral("Borderou de plati");
    TitluRaport->Left = 70;
    Titlu->Height = 42;
    data = Eticheta(Titlu, QStringLiteral("data"), QString(), 75, 15, 10);
    // The payer's four lines stand 5 apart, at 22, 27, 32 and 37; labels on the left, values at
    // 48. Firma, which the base class provides, is moved onto the first.
    const double y = 22;
    Eticheta(Titlu, QStringLiteral("lPlatitor"), QStringLiteral("Platitor:"), 0, y, 9, true);
    Eticheta(Titlu, QStringLiteral("lCui"), QStringLiteral("Cod de identificare fiscala:"), 0, y + 5, 9, true);
    Eticheta(Titlu, QStringLiteral("lAdresa"), QStringLiteral("Adresa:"), 0, y + 10, 9, true);
    Eticheta(Titlu, QStringLiteral("lCont"), QStringLiteral("Cont IBAN platitor:"), 0, y + 15, 9, true);
    Firma->Top = y;
    Firma->Left = 48;
    cui = Eticheta(Titlu, QStringLiteral("cui"), QString(), 48, y + 5, 9);
    QRLabel17 = Eticheta(Titlu, QStringLiteral("QRLabel17"), QString(), 48, y + 10, 9);
    cont = Eticheta(Titlu, QStringLiteral("cont"), QString(), 48, y + 15, 9);
    CapTabel->Height = 12;
    // The column heads take two lines, at 1 and 6, because each document prints on two lines as
    // well, at 0.5 and 5. A column moved here must be moved in the detail band too.
    const struct {
        const char* text;
        double x, y;
    } capete[] = {{"Nr.ord.", 0, 1}, {"Data platii", 15, 1}, {"Natura obligatiei", 40, 1},
                  {"Nr. Op/Fv", 0, 6}, {"Cod IBAN beneficiar", 40, 6}, {"Nr. de evidenta a platii", 100, 6},
                  {"Suma", 170, 6}};
    int i = 0;
    for (const auto& c : capete)
        Eticheta(CapTabel, QStringLiteral("cap%1").arg(i++), QString::fromLatin1(c.text), c.x, c.y, 8, true);
    Detaliu->Height = 10;
    NrCrt = new TQRSysData(Detaliu, QStringLiteral("NrCrt"));
    NrCrt->Data = qrsDetailNo;
    NrCrt->Left = 0;
    NrCrt->Top = 0.5;
    NrCrt->Font.setPointSizeF(8);
    auto* zi = Eticheta(Detaliu, QStringLiteral("ziua"), QString(), 15, 0.5, 8);
    Expresie(Detaliu, QStringLiteral("explicatie"), QStringLiteral("explicatie"), 40, 0.5, 150, QString(), taLeftJustify, 8);
    felNumar = Eticheta(Detaliu, QStringLiteral("felNumar"), QString(), 0, 5, 8);
    Expresie(Detaliu, QStringLiteral("iban"), QStringLiteral("iban"), 40, 5, 60, QString(), taLeftJustify, 8);
    Expresie(Detaliu, QStringLiteral("suma"), QStringLiteral("suma"), 160, 5, 30, kMascaBorderou, taRightJustify, 8);
    // Runs before each detail band, when q stands on the row about to print.
    Detaliu->BeforePrint = [this, zi](TQRBand&, bool&) {
        // Cuts the 13 characters of "data platii: " off the head's label to leave the bare date.
        // The prefix must stay identical to the one Pregateste writes. One date serves all the
        // rows, since the query selects a single day.
        zi->Caption = data->Caption.mid(QStringLiteral("data platii: ").size());
        felNumar->Caption = (q->FieldByName(Fo("fv")).AsBoolean() ? QStringLiteral("FV ") : QStringLiteral("OP ")) +
                            q->FieldByName(Fo("numar")).AsString();
    };
    Eticheta(Rezumat, QStringLiteral("lTotal"), QStringLiteral("TOTAL:"), 130, 1, 9, true);
    Expresie(Rezumat, QStringLiteral("total"), QStringLiteral("SUM(suma)"), 160, 1, 30, kMascaBorderou, taRightJustify, 9);
}

TqrBorderouOPFV::~TqrBorderouOPFV()
{
    if (qrBorderouOPFV == this)
        qrBorderouOPFV = nullptr;
    delete q;
}

void TqrBorderouOPFV::Pregateste(const QDate& zi)
{
    // The query is closed before its text changes, which lets Pregateste be called again for
    // another day.
    q->Close();
    // The payment date is kept as three columns, so the day is matched by its parts; ordering by
    // id keeps the documents in the same order at each printing.
    q->SQL.SetText(QStringLiteral("select * from %1opeuri where zi = :zi and luna = :luna and an = :an order by id")
                  .arg(dm->PrefixSchema));
    q->ParamByName(QStringLiteral("zi")).SetValue(zi.day());
    q->ParamByName(QStringLiteral("luna")).SetValue(zi.month());
    q->ParamByName(QStringLiteral("an")).SetValue(zi.year());
    q->Open();
    PuneFirma();
    TZTable* m = dm->tMonitor;
    auto c = [m](const char* n) { return m->FieldByName(Fo(n)).AsString(); };
    QString adresa;
    if (!c("localitate").isEmpty())
        adresa += QStringLiteral("Loc.") + c("localitate");
    const struct {
        const char* prefix;
        const char* camp;
    } parti[] = {{"str. ", "strada"}, {" nr. ", "nr"}, {"bl. ", "bloc"}, {"sc. ", "scara"}, {"ap. ", "apartament"}};
    // A part left empty in the company's row drops its prefix too, so no bare "sc. " is printed.
    for (const auto& p : parti)
        if (!c(p.camp).isEmpty())
            adresa += QString::fromLatin1(p.prefix) + c(p.camp);
    QRLabel17->Caption = adresa;
    cui->Caption = c("cui");
    cont->Caption = c("c1");
    data->Caption = QStringLiteral("data platii: ") + DateToStr(zi);
}
