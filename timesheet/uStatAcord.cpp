/*
 * Asks for a date interval and previews one employee's piece-work in it, with a total for each
 * day. FormShow proposes the whole current month; AfiseazaClick puts the employee and both dates
 * into dm's qrStatAcord, opens it and hands it to a report that lives only for that call. The
 * report's constructor just lays out bands and expressions, so the captions and DataSet must be
 * set before the preview. Rows need to arrive grouped by date, as a day's total is printed when
 * the date changes.
 */
#include "timesheet/uStatAcord.h"

#include "components/uQuenorPreview.h"
#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

const QString kMasca = QStringLiteral("###,###,###.00");

}  // namespace

TqrStatAcord::TqrStatAcord() : RaportTabel(QStringLiteral("qrStatAcord"), A4, poPortrait)
{
    TitluRaport->Caption = QStringLiteral("Raport operatii executate");
    QRLabel5 = Eticheta(Titlu, QStringLiteral("QRLabel5"), QString(), 0, 15, 10, true);
    QRLabel8 = Eticheta(Titlu, QStringLiteral("QRLabel8"), QString(), 90, 15, 10);
    Coloane({{QStringLiteral("Data"), QStringLiteral("''"), 25, {}, {}, taLeftJustify, QStringLiteral("celulaData"), {}},
             {QStringLiteral("Operatie"), QStringLiteral("denumire"), 70, {}, {}, taLeftJustify, QStringLiteral("denumire"), {}},
             {QStringLiteral("Bucati"), QStringLiteral("bucati"), 20, {}, {}, taRightJustify, QStringLiteral("bucati"), {}},
             {QStringLiteral("Valoare/Bucata"), QStringLiteral("valoare"), 25, {}, {}, taRightJustify, QStringLiteral("valoare"), {}},
             {QStringLiteral("Suma"), QStringLiteral("bucati*valoare"), 30, kMasca, QStringLiteral("SUM(bucati*valoare)"), taRightJustify, QStringLiteral("suma"), {}}},
            QStringLiteral(" Nr.Crt."), 9);
    // The date is made of the entry's year, month and day.
    Data = Eticheta(Detaliu, QStringLiteral("Data"), QString(), 10, 0.5, 9);
    // Runs as detail lines are printed, so DataSet is looked up then: it is not yet assigned when
    // the constructor runs. An empty result, or fields that form no real date such as month 0,
    // leave the label blank.
    Detaliu->BeforePrint = [this](TQRBand&, bool&) {
        TDataSet* ds = DataSet;
        const QDate d(ds->FieldByName(QStringLiteral("anul")).AsInteger(), ds->FieldByName(QStringLiteral("luna")).AsInteger(),
                      ds->FieldByName(QStringLiteral("ziua")).AsInteger());
        Data->Caption = ds->IsEmpty() || !d.isValid() ? QString() : d.toString(QStringLiteral("d/M/yyyy"));
    };
    // Packs the date into one number that differs for each day: 7 March 2024 gives 2024*10000 +
    // 3*100 + 7 = 20240307.
    TQRGroup* zi = Grupa(QStringLiteral("anul*10000+luna*100+ziua"), QString(), QStringLiteral("''"));
    zi->Height = 0.1;
    auto* subsol = new TQRBand(this, QStringLiteral("TotalZi"));
    subsol->BandType = rbGroupFooter;
    subsol->Height = 6;
    Eticheta(subsol, QStringLiteral("EtichetaTotalZi"), QStringLiteral("TOTAL"), 40, 0.5, 9, true);
    // Adds up the day's lines: 10 pieces at 2.50 and 4 at 3.00 give 25 + 12 = 37.
    Expresie(subsol, QStringLiteral("SumaZi"), QStringLiteral("SUM(bucati*valoare)"), 160, 0.5, 30, kMasca, taRightJustify, 9);
    zi->FooterBand = subsol;
    Eticheta(Rezumat, QStringLiteral("TotalGeneral"), QStringLiteral("TOTAL GENERAL"), 40, 1, 9, true);
    ListatLa(Rezumat, 10, 6, QStringLiteral("Listat la "));
    if (auto* p = dynamic_cast<TQRSysData*>(SubsolPagina->FindComponent(QStringLiteral("Pagina"))))
        p->Text = QStringLiteral("Pagina ");
}

TForm* fSelAcord = nullptr;

TfSelAcord* SelAcord() { return dynamic_cast<TfSelAcord*>(fSelAcord); }

TfSelAcord::TfSelAcord(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fSelAcord"))
{
    fSelAcord = this;
    SetCaption(QStringLiteral("Fisa individuala"));
    auto* layout = new QFormLayout(this);
    DeLa = new QDateEdit(this);
    PanaLa = new QDateEdit(this);
    for (QDateEdit* d : {DeLa, PanaLa}) {
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setCalendarPopup(true);
    }
    layout->addRow(QStringLiteral("De La"), DeLa);
    layout->addRow(QStringLiteral("Pana La"), PanaLa);
    auto* butoane = new QHBoxLayout;
    Afiseaza = new QPushButton(QStringLiteral("Afiseaza"), this);
    Terminare = new QPushButton(QStringLiteral("Terminare"), this);
    WayOut(Terminare);
    connect(Afiseaza, &QPushButton::clicked, this, Guarded([this] { AfiseazaClick(); }));
    connect(Terminare, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
    butoane->addWidget(Afiseaza);
    butoane->addWidget(Terminare);
    layout->addRow(butoane);
}

TfSelAcord::~TfSelAcord()
{
    // A dialog created later takes over the pointer, so it is cleared only while it still refers
    // to this one.
    if (fSelAcord == this)
        fSelAcord = nullptr;
}

void TfSelAcord::FormShow()
{
    TDialogKelbo::FormShow();
    const QDate prima(dm->AnulCurent, dm->LunaCurenta, 1);
    DeLa->setDate(prima);
    // Adding the month's length less one lands on its last day: 1 February 2024 plus 28 days is
    // the 29th.
    PanaLa->setDate(prima.addDays(prima.daysInMonth() - 1));
    DeLa->setFocus();
}

void TfSelAcord::AfiseazaClick()
{
    TZQuery* q = dm->qrStatAcord;
    TZTable* p = dm->tPersonal;
    // Closed before the parameters change, so that Open runs the query afresh for this employee
    // and interval.
    q->Close();
    q->ParamByName(QStringLiteral("idpers")).SetValue(p->FieldByName(QStringLiteral("id")).AsInteger());
    // Dates go to the server as dates.
    q->ParamByName(QStringLiteral("date1")).SetAsDate(DeLa->date());
    q->ParamByName(QStringLiteral("date2")).SetAsDate(PanaLa->date());
    q->Open();
    // Closes the query on every way out, exceptions included. It is declared before raport and so
    // destroyed after it, which keeps the data open for as long as the report exists.
    struct Inchide {
        TZQuery* q;
        ~Inchide() { q->Close(); }
    } inchide{q};
    TqrStatAcord raport;
    raport.PuneFirma();
    raport.QRLabel5->Caption = p->FieldByName(QStringLiteral("nume")).AsString() + u' ' + p->FieldByName(QStringLiteral("prenume")).AsString();
    raport.QRLabel8->Caption = QStringLiteral("in intervalul ") + DeLa->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") +
                               PanaLa->date().toString(QStringLiteral("dd/MM/yyyy"));
    raport.DataSet = q;
    Previzualizeaza(&raport);
    SetModalResult(mrOk);
}
