#include "timesheet/uSarbatori.h"

#include "platform/core/Application.h"
#include "platform/db/ZConnection.h"
#include "shell/Ecrane.h"
#include "shell/TasteEditare.h"
#include "shell/udm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace timesheet::sarbatori {

const QColor kSarbatoare(Qt::red);
const QColor kZiObisnuita(205, 237, 214);

}  // namespace timesheet::sarbatori

using namespace timesheet;

TfSarbatori::TfSarbatori(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fSarbatori")), instanta_(fSarbatori, this)
{
    SetCaption(QStringLiteral("Sarbatori legale"));
    KeyPreview = true;
    auto* layout = new QVBoxLayout(this);
    auto* cap = new QHBoxLayout;
    Precedenta = new QPushButton(QStringLiteral("<"), this);
    Precedenta->setObjectName(QStringLiteral("Precedenta"));
    Urmatoarea = new QPushButton(QStringLiteral(">"), this);
    Urmatoarea->setObjectName(QStringLiteral("Urmatoarea"));
    nume_luna = new QLabel(this);
    nume_luna->setObjectName(QStringLiteral("nume_luna"));
    nume_luna->setAlignment(Qt::AlignCenter);
    nume_luna->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 11pt; }"));
    for (QPushButton* b : {Precedenta, Urmatoarea})
        b->setFixedWidth(36);
    cap->addWidget(Precedenta);
    cap->addWidget(nume_luna, 1);
    cap->addWidget(Urmatoarea);
    layout->addLayout(cap);

    auto* grila = new QGridLayout;
    grila->setHorizontalSpacing(4);
    grila->setVerticalSpacing(4);
    // The heading's letters over the seven columns.
    const QStringList zile = QStringLiteral("L       M      M      J        V       S         D").split(u' ', Qt::SkipEmptyParts);
    for (int c = 0; c < 7; ++c) {
        auto* l = new QLabel(zile.value(c), this);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
        grila->addWidget(l, 0, c);
    }
    for (int b = 0; b < 42; ++b) {
        auto* zi = new QCheckBox(this);
        zi->setObjectName(QStringLiteral("z%1").arg(b + 1));
        zi->setMinimumSize(44, 28);
        z[size_t(b)] = zi;
        grila->addWidget(zi, b / 7 + 1, b % 7);
        connect(zi, &QCheckBox::clicked, this, Guarded([this, zi] { ZiClick(zi); }));
    }
    layout->addLayout(grila);
    connect(Urmatoarea, &QPushButton::clicked, this, Guarded([this] { UrmatoareaClick(); }));
    connect(Precedenta, &QPushButton::clicked, this, Guarded([this] { PrecedentaClick(); }));
    resize(420, 300);
}

TfSarbatori::~TfSarbatori() = default;

void TfSarbatori::FormShow()
{
    TDialogKelbo::FormShow();
    luniAfisate_.clear();
    AfiseazaLuna(dm->LunaCurenta, dm->AnulCurent);
}

void TfSarbatori::UrmatoareaClick()
{
    const QDate d = QDate(AnulAfisat, LunaAfisata, 1).addMonths(1);
    AfiseazaLuna(d.month(), d.year());
}

void TfSarbatori::PrecedentaClick()
{
    const QDate d = QDate(AnulAfisat, LunaAfisata, 1).addMonths(-1);
    AfiseazaLuna(d.month(), d.year());
}

namespace timesheet::sarbatori {

// The server's sarbatori for the month that begins on `prima`: every day of
// it the calendar lacks is added, marked when it is a legal holiday of its
// year; the days there keep their mark. It takes the last day of the month
// before ("2012-2-29") and the days of the month.
void TineLuna(const QDate& prima)
{
    const QDate ultimaPrecedenta = prima.addDays(-1);
    dm->db->ExecuteParams(QStringLiteral("select * from %1sarbatori($1::text, $2::integer)").arg(dm->PrefixSchema),
                          {QStringLiteral("%1-%2-%3")
                               .arg(ultimaPrecedenta.year())
                               .arg(ultimaPrecedenta.month())
                               .arg(ultimaPrecedenta.day())
                               .toUtf8(),
                           QByteArray::number(prima.daysInMonth())});
}

}  // namespace timesheet::sarbatori

void TfSarbatori::AfiseazaLuna(int luna, int anul)
{
    for (QCheckBox* zi : z)
        zi->hide();
    LunaAfisata = luna;
    AnulAfisat = anul;
    const QDate prima(anul, luna, 1);
    // The month shown is held whole by the calendar, then read from it.
    TransactionGuard tr(*dm->db);
    sarbatori::TineLuna(prima);
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select extract(day from data)::integer, coalesce(sarbatoare, false) from public.sarbatori "
                       "where data >= $1::date and data <= $2::date order by data"),
        {prima.toString(Qt::ISODate).toUtf8(), QDate(anul, luna, prima.daysInMonth()).toString(Qt::ISODate).toUtf8()});
    tr.Commit();
    luniAfisate_.insert(prima);
    // Day 1 stands in the column of its weekday.
    const int primaCaseta = prima.dayOfWeek();
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const int ziua = QByteArray(PQgetvalue(r.get(), i, 0)).toInt();
        QCheckBox* zi = z[size_t(primaCaseta + ziua - 2)];
        zi->setText(QString::number(ziua));
        zi->setChecked(QByteArray(PQgetvalue(r.get(), i, 1)) == "t");
        coloreaza(zi);
        zi->show();
    }
    nume_luna->setText(dm->NumeLuna[size_t(luna)] + u' ' + QString::number(anul));
}

QCheckBox* TfSarbatori::Caseta(int zi) const
{
    for (QCheckBox* c : z)
        if (!c->isHidden() && c->text() == QString::number(zi))
            return c;
    return nullptr;
}

void TfSarbatori::coloreaza(QCheckBox* zi)
{
    const QColor c = zi->isChecked() ? sarbatori::kSarbatoare : sarbatori::kZiObisnuita;
    zi->setProperty("culoare", c);
    // A style sheet: the window's colour, set on every showing, would
    // cover a palette of the box's own.
    zi->setStyleSheet(QStringLiteral("QCheckBox { background-color: %1; padding-left: 3px; }").arg(c.name()));
}

QColor TfSarbatori::Culoare(const QCheckBox* zi) { return zi->property("culoare").value<QColor>(); }

void TfSarbatori::ZiClick(QCheckBox* zi)
{
    if (zi->text().isEmpty())
        return;
    const QDate prima(AnulAfisat, LunaAfisata, 1);
    const QDate data(AnulAfisat, LunaAfisata, zi->text().toInt());
    // The month held again first: another workstation's calendar, closing,
    // may have taken its ordinary weekdays out since it was shown, and the
    // mark must land on a day that is there.
    TransactionGuard tr(*dm->db);
    sarbatori::TineLuna(prima);
    dm->db->ExecuteParams(QStringLiteral("update public.sarbatori set sarbatoare = $1::boolean where data = $2::date"),
                          {QByteArray(zi->isChecked() ? "t" : "f"), data.toString(Qt::ISODate).toUtf8()});
    tr.Commit();
    luniAfisate_.insert(prima);
    coloreaza(zi);
}

void TfSarbatori::FormKeyDown(int& key, int) { EscapeRenuntaSauInchide(*this, key); }

void TfSarbatori::FormClose(TCloseAction& action)
{
    // Only the months shown here: another window's months stay as they are.
    if (!luniAfisate_.isEmpty()) {
        QStringList luni;
        for (const QDate& d : luniAfisate_)
            luni << d.toString(Qt::ISODate);
        TApplication::Guard([&] {
            dm->db->ExecuteParams(
                QStringLiteral("delete from public.sarbatori where sarbatoare is not true "
                               "and extract(isodow from data) < 6 "
                               "and date_trunc('month', data)::date = any($1::date[])"),
                {(u'{' + luni.join(u',') + u'}').toUtf8()});
        });
        luniAfisate_.clear();
    }
    TDialogKelbo::FormClose(action);
}
