/*
 * Ties a calendar drop-down to a dataset field in both directions, with kGol standing for an empty
 * field on screen. A change of date, picked or set through SetData, fires dateChanged and goes to
 * write; a change in the dataset comes back through showField. The loading_ flag keeps the second
 * path from feeding the first.
 */
#include "timesheet/CampData.h"

#include "platform/core/Application.h"
#include "platform/db/DataSet.h"

namespace timesheet {

namespace campdata {
// The blank shown for an empty field stands at the bottom of the range.
const QDate kGol(1900, 1, 1);
}  // namespace campdata


TDBDateEdit::TDBDateEdit(QWidget* parent, TComponent* owner, const QString& name)
    : QDateEdit(parent), TComponent(owner ? owner : dynamic_cast<TComponent*>(parent), name)
{
    setObjectName(name);
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setMinimumDate(campdata::kGol);
    setSpecialValueText(QStringLiteral(" "));
    setDate(campdata::kGol);
    link_.OnDataChange = [this] { showField(); };
    connect(this, &QDateEdit::dateChanged, this, Guarded([this](const QDate& d) {
        if (!loading_)
            TApplication::Guard([&] { write(d); });
    }));
}

TDBDateEdit::~TDBDateEdit() = default;

QDate TDBDateEdit::Data() const { return date() == campdata::kGol ? QDate() : date(); }

void TDBDateEdit::SetData(const QDate& data) { setDate(data.isValid() ? data : campdata::kGol); }

void TDBDateEdit::showField()
{
    const TField* f = link_.Field();
    // setDate emits dateChanged before it returns; without the flag, merely showing a record would
    // put the dataset into edit and write the value back.
    loading_ = true;
    setDate(f && !f->IsNull() ? f->AsDate() : campdata::kGol);
    loading_ = false;
}

void TDBDateEdit::write(const QDate& d)
{
    // When the dataset does not go into edit, the picker returns to the field's value, so it does
    // not keep a date that was not stored.
    if (!link_.Edit()) {
        showField();
        return;
    }
    TField* f = link_.Field();
    if (d == campdata::kGol)
        f->Clear();
    else
        f->SetAsDate(d);
    link_.MarkTyped();
}

}  // namespace timesheet
