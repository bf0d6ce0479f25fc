#pragma once
// A date picker over a date field: shows the field's date (a blank for an
// empty field) and writes the date chosen at once, putting a browsing
// dataset into edit first.
#include "platform/core/Component.h"
#include "platform/ui/DbControls.h"

#include <QDateEdit>

namespace timesheet {

class TDBDateEdit : public QDateEdit, public TComponent, public TFieldControl {
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget* parent = nullptr, TComponent* owner = nullptr, const QString& name = QString());
    ~TDBDateEdit() override;

    // The date shown; invalid for an empty field.
    QDate Data() const;
    // As the clerk picks a date.
    void SetData(const QDate& data);

private:
    void showField();
    void write(const QDate& data);

    bool loading_ = false;
};

}  // namespace timesheet
