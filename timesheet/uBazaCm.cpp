/*
 * Keeps the twelve months from which an employee's sick-leave average is worked out, and prints
 * them for a certificate. DinConcedii decides how the screen behaves: opened by itself it shows
 * the employees in a grid; opened for a certificate it goes straight to editing one employee,
 * offers the printout and closes when the edit ends. PreluareClick fills the months from earlier
 * ones. ListeazaClick posts the row, reads it into a window of months, moves that window for a
 * continuation and fills a DateStagiu, which the report prints.
 */
#include "timesheet/uBazaCm.h"

#include "components/uQuenorGrid.h"
#include "components/uQuenorPreview.h"
#include "platform/core/Application.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Dialogs.h"
#include "shell/BazaCalcul.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"
#include "timesheet/quStagiuCotizare.h"
#include "timesheet/uSelectezaluna.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace timesheet::bazacm {

QString text(const char* t) { return QString::fromUtf8(t); }

// Month and year decide where the printed window starts; panala is used for the heading alone and
// may be an invalid date.
struct CertificatInitial {
    int luna = 0;
    int anul = 0;
    QDate panala;
};

// The initial certificate a continuation names, by its series and number
// as typed (blanks aside).
std::optional<CertificatInitial> certificatInitial(const QString& serie, const QString& numar)
{
    // Blanks are trimmed on both sides, in SQL for the stored values and here for the typed ones,
    // and the lowest id wins if several rows match. No match gives nullopt, which the callers
    // treat as a case of its own.
    const TPgResult r = dm->db->ExecuteParams(
        text("select luna, anul, panala from %1concediimedicale where trim(numar) = $1 and trim(serie) = $2 "
             "order by id limit 1")
            .arg(dm->PrefixSchema),
        {numar.trimmed().toUtf8(), serie.trimmed().toUtf8()});
    if (PQntuples(r.get()) == 0)
        return std::nullopt;
    // A missing end date comes back as empty text and becomes an invalid QDate, which certificatul
    // prints as a blank.
    return CertificatInitial{QByteArray(PQgetvalue(r.get(), 0, 0)).toInt(), QByteArray(PQgetvalue(r.get(), 0, 1)).toInt(),
                             QDate::fromString(QString::fromLatin1(PQgetvalue(r.get(), 0, 2)), Qt::ISODate)};
}

// Turns the numbered columns luna1 to luna12 and their companions into array places 0 to 11. The
// braces fill a slot by position, so the order month, year, zc, zl, base has to match the
// declaration of its type. The base stays 64-bit; the others are narrowed to int.
FereastraCm fereastraDinRand(const TDataSet* b)
{
    FereastraCm f{};
    for (int k = 1; k <= 12; ++k) {
        const auto v = [&](const char* c) { return b->FieldByName(text(c) + QString::number(k)).AsLargeInt(); };
        f[size_t(k - 1)] = {int(v("luna")), int(v("anul")), int(v("zc")), int(v("zl")), v("bazacm")};
    }
    return f;
}

// An id without a row gives an empty name, so the report can still be printed.
QString sectia(int idsectie)
{
    const TPgResult r = dm->db->ExecuteParams(text("select denumire from %1sectii where id = $1").arg(dm->PrefixSchema),
                                              {QByteArray::number(idsectie)});
    return PQntuples(r.get()) ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
}

// What the report prints of the certificate being edited, as it stands.
void certificatul(const TDataSet* c, DateStagiu& d)
{
    const auto intreg = [c](const char* col) { return c->FieldByName(text(col)).AsInteger(); };
    QString tip = text("Certificat ") + c->FieldByName(text("serie")).AsString() + text("  numar ") +
                  c->FieldByName(text("numar")).AsString() + u' ';
    if (c->FieldByName(text("initial")).AsBoolean()) {
        tip += text("initial");
    } else {
        // The date stays blank when the initial certificate is not found or has no end date; the
        // rest of the heading is printed all the same.
        const auto ini = certificatInitial(c->FieldByName(text("seriei")).AsString(), c->FieldByName(text("numari")).AsString());
        tip += text("in continuare de la data de ") + (ini && ini->panala.isValid() ? DateToStr(ini->panala) : QString());
    }
    d.tip = tip;
    // A code that NumarCod cannot turn into a number leaves both the description and the percent
    // blank.
    const std::optional<int> cod = NumarCod(c->FieldByName(text("cod")).AsString());
    const bool cu80 = c->FieldByName(text("cu80")).AsBoolean();
    d.cod = cod ? DescriereCod(*cod, cu80) : QString();
    d.procent = cod ? TextProcentCod(*cod, cu80) : QString();
    // Places 0 and 2 are borne by the employer, 1 and 3 by the fund. The days line below adds them
    // up in those pairs, and the report labels them by the same places.
    d.zilePlatitori = {intreg("zilecmu"), intreg("zilecma"), intreg("zilecmru"), intreg("zilecmr")};
    d.sumePlatitori = {intreg("sumacmu"), intreg("sumacma"), intreg("sumacmru"), intreg("sumacmr")};
    const QDate dela = c->FieldByName(text("dela")).AsDate();
    const QDate panala = c->FieldByName(text("panala")).AsDate();
    // Both ends count: from the 1st to the 5th daysTo gives 4, and 1 more makes 5 days. If either
    // date is missing the result is 0.
    const qint64 calendaristice = dela.isValid() && panala.isValid() ? dela.daysTo(panala) + 1 : 0;
    d.zile = QString::number(calendaristice) + text(" zile calendaristice din care ") +
             QString::number(d.zilePlatitori[0] + d.zilePlatitori[2]) +
             text(" zile lucratoare suportate de unitate ") +
             QString::number(d.zilePlatitori[1] + d.zilePlatitori[3]) +
             text(" zile lucratoare suportate din fondul de CM");
}

// The month the printed window of a continuation ends before: the month
// before its initial certificate's, or the one the clerk picks among the
// three before the current month.
std::optional<QDate> lunaStart(const TDataSet* c)
{
    // addMonths crosses the year by itself: an initial certificate of January 2024 gives December
    // 2023.
    if (const auto ini = certificatInitial(c->FieldByName(text("seriei")).AsString(), c->FieldByName(text("numari")).AsString()))
        return QDate(ini->anul, ini->luna, 1).addMonths(-1);
    const QDate curenta(dm->AnulCurent, dm->LunaCurenta, 1);
    // The dialog is shared, so its list is refilled at each showing. Row 0 is the month before the
    // current one and row 2 is three months before, which the last line turns back into a date
    // with row + 1. In February the choices are January, December and November.
    fSelectezaluna->lb->clear();
    for (int i = 1; i <= 3; ++i) {
        const QDate l = curenta.addMonths(-i);
        fSelectezaluna->lb->addItem(dm->NumeLuna[size_t(l.month())] + u' ' + QString::number(l.year()));
    }
    fSelectezaluna->lb->setCurrentRow(0);
    // Leaving the dialog without a choice gives no month, and ListeazaClick then prints nothing.
    if (fSelectezaluna->ShowModal() != mrOk || fSelectezaluna->lb->currentRow() < 0)
        return std::nullopt;
    return curenta.addMonths(-(fSelectezaluna->lb->currentRow() + 1));
}

}  // namespace timesheet::bazacm

using namespace timesheet;

TfBazaCm::TfBazaCm(TComponent* owner)
    : TEditorBaza(owner, QStringLiteral("fBazaCm"), QStringLiteral("Baza calcul concedii medicale"),
                  QStringLiteral("Baza medicale pentru : "),
                  QStringLiteral("Preluare automata din lunile anterioare")),
      instanta_(fBazaCm, this)
{
    // Built once with the form as its owner; a new printing just gives it a new Date.
    Raport = new TqrStagiuCotizare(this);
    auto* antet = new QHBoxLayout;
    Antet = new QLabel(QStringLiteral("Stagiul de cotizare"), this);
    Antet->setObjectName(QStringLiteral("Antet"));
    Antet->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    antet->addWidget(Antet, 1);
    antet->addWidget(new QLabel(QStringLiteral("Data angajarii:"), this));
    DataAngajarii = new TDBText(this, this, QStringLiteral("DataAngajarii"));
    DataAngajarii->SetDataSource(dm->sPersonal);
    DataAngajarii->SetDataField(QStringLiteral("dataangajarii"));
    antet->addWidget(DataAngajarii);
    dreapta_->insertLayout(0, antet);

    auto* g = new QGridLayout(panel);
    g->setVerticalSpacing(2);
    // The headings' words over their columns: the months' names, the
    // year, the two kinds of days, the base.
    const QStringList sus = QStringLiteral("Luna               anul     zile   zile      baza").split(u' ', Qt::SkipEmptyParts);
    // These two words belong to columns 2 and 3, hence the c + 2 below: contributed days over Zc,
    // norm days over Zl.
    const QStringList sub = QStringLiteral("cotiz. normate").split(u' ', Qt::SkipEmptyParts);
    for (int c = 0; c < sus.size(); ++c)
        g->addWidget(new QLabel(sus[c], panel), 0, c);
    for (int c = 0; c < sub.size(); ++c)
        g->addWidget(new QLabel(sub[c], panel), 1, c + 2);
    // The names passed on end in 1 to 12, like the table's columns, while the arrays start from 0
    // and the grid rows from 2, below the two heading rows.
    for (int k = 0; k < 12; ++k) {
        const QString n = QString::number(k + 1);
        Luna[size_t(k)] = ListaLuni(panel, QStringLiteral("luna") + n);
        Anul[size_t(k)] = Camp(panel, QStringLiteral("anul") + n, 55);
        Zc[size_t(k)] = Camp(panel, QStringLiteral("zc") + n, 40);
        Zl[size_t(k)] = Camp(panel, QStringLiteral("zl") + n, 40);
        Baza[size_t(k)] = Camp(panel, QStringLiteral("bazacm") + n, 80);
        g->addWidget(Luna[size_t(k)], k + 2, 0);
        g->addWidget(Anul[size_t(k)], k + 2, 1);
        g->addWidget(Zc[size_t(k)], k + 2, 2);
        g->addWidget(Zl[size_t(k)], k + 2, 3);
        g->addWidget(Baza[size_t(k)], k + 2, 4);
    }
    dreapta_->addLayout(butoane_);
    auto* jos = new QHBoxLayout;
    Listeaza = new QPushButton(QStringLiteral("Listeaza stagiu de cotizare"), this);
    Listeaza->setObjectName(QStringLiteral("Listeaza"));
    Inchide = new QPushButton(QStringLiteral("Inchide"), this);
    Inchide->setObjectName(QStringLiteral("Inchide"));
    WayOut(Inchide);
    jos->addWidget(Listeaza);
    jos->addStretch();
    jos->addWidget(Inchide);
    dreapta_->addLayout(jos);
    connect(Listeaza, &QPushButton::clicked, this, Guarded([this] { ListeazaClick(); }));
    connect(Inchide, &QPushButton::clicked, this, Guarded([this] { Close(); }));
}

TfBazaCm::~TfBazaCm() = default;

// For a certificate the employee is the one tPersonal already stands on; opened by itself, the
// form starts from the first row. In the certificate case ModEditare has to be called with true,
// as false would close the form at once.
void TfBazaCm::FormShow()
{
    TDialogKelbo::FormShow();
    Listeaza->setEnabled(DinConcedii);
    TZTable* p = dm->tPersonal;
    if (DinConcedii) {
        dbg->hide();
        Antet->setText(QStringLiteral("Stagiul de cotizare pentru ") + p->FieldByName(QStringLiteral("nume")).AsString() +
                       u' ' + p->FieldByName(QStringLiteral("prenume")).AsString());
        Listeaza->show();
        resize(420, height());
        ModEditare(true);
    } else {
        p->First();
        dbg->show();
        Antet->setText(QStringLiteral("Stagiul de cotizare"));
        Listeaza->hide();
        resize(820, height());
        AsiguraRandul();
        ModEditare(false);
    }
}

void TfBazaCm::ModEditare(bool editare)
{
    TEditorBaza::ModEditare(editare);
    // For a certificate, printing stays possible in the middle of an edit, because ListeazaClick
    // posts the row itself.
    Listeaza->setEnabled(!editare || DinConcedii);
    // Leaving the edit means leaving the form when it was opened for a certificate.
    if (!editare && DinConcedii)
        Close();
}

void TfBazaCm::PreluareClick()
{
    // An id of 0 ends the method with nothing written.
    const int id = IncepePreluarea(QStringLiteral("Doriti preluarea automata a stagiului de cotizare?"));
    if (id == 0)
        return;
    // A month goes into the slot of its number n: l.n = 3 writes luna3, anul3, zc3, zl3 and
    // bazacm3. The month of hiring is itself still written, since the test for it comes after the
    // writes; the slots not reached keep what they held.
    for (const LunaBaza& l : LuniBaza(id, dm->LunaCurenta, dm->AnulCurent, 12)) {
        // A month without a row keeps what the slot held.
        if (!l.areRand)
            continue;
        const QString n = QString::number(l.n);
        Scrie(QStringLiteral("luna") + n, l.luna);
        Scrie(QStringLiteral("anul") + n, l.anul);
        Scrie(QStringLiteral("zc") + n, l.zc);
        Scrie(QStringLiteral("zl") + n, l.zl);
        Scrie(QStringLiteral("bazacm") + n, l.bazacm);
        // Nothing before the month he was hired in.
        if (l.angajatInLuna)
            break;
    }
}

void TfBazaCm::ListeazaClick()
{
    // The printout describes the current row of tConcediiMedicale, so it is refused when the form
    // was not opened for a certificate.
    if (!DinConcedii)
        return;
    TZTable* b = dm->tBazaCm;
    // What was typed is posted first, so the window is read from the saved row. That ends the edit
    // state, which is why both ways out below call Edit again and let the clerk go on.
    if (b->State() == dsEdit || b->State() == dsInsert)
        b->Post();
    TZTable* c = dm->tConcediiMedicale;
    FereastraCm f = bazacm::fereastraDinRand(b);
    // A continuation's stage ends before the month of its initial
    // certificate: the window printed starts there, moved in memory only.
    if (!c->FieldByName(QStringLiteral("initial")).AsBoolean()) {
        const std::optional<QDate> start = bazacm::lunaStart(c);
        if (!start) {
            b->Edit();
            return;
        }
        // If SlotulLunii does not find the month, slot 7 is taken as the start.
        f = FereastraDeLa(f, SlotulLunii(f, start->month(), start->year(), 6).value_or(7));
    }
    DateStagiu d;
    TZTable* firma = dm->tMonitor;
    d.firma = firma->FieldByName(QStringLiteral("numefirma")).AsString();
    d.anul = dm->AnulCurent;
    TZTable* p = dm->tPersonal;
    d.nume = p->FieldByName(QStringLiteral("nume")).AsString();
    d.prenume = p->FieldByName(QStringLiteral("prenume")).AsString();
    d.marca = p->FieldByName(QStringLiteral("marca")).AsString();
    d.dataAngajarii = p->FieldByName(QStringLiteral("dataangajarii")).AsDate();
    d.sectia = bazacm::sectia(p->FieldByName(QStringLiteral("idsectie")).AsInteger());
    d.fereastra = f;
    // Worked out from the window as already moved, so the average belongs to the months printed.
    // The payers' days and amounts are read from the certificate and are not recalculated from it.
    d.medie = MedieFereastra(f);
    bazacm::certificatul(c, d);
    // Date has to be set before the preview, as the report reads it when its band prints.
    Raport->Date = d;
    Previzualizeaza(Raport);
    b->Edit();
}
