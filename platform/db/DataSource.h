#pragma once
// The link between a dataset and what shows it: windows connect to its
// signals (or set its handlers) to hear of reopening, scrolling, edits and
// state changes. Detail queries whose MasterSource it is re-open through it.
// Nothing is sent while the dataset's controls are disabled.
#include "platform/core/Component.h"
#include "platform/db/DataSet.h"

#include <QObject>
#include <functional>
#include <vector>

// A control that holds typed text until it writes it into the record. The
// dataset asks its controls to write (UpdateRecord) before it posts, so a
// post never loses what is still in an edit box.
class TDataControl {
public:
    virtual ~TDataControl() = default;
    // Writes what was typed into the field; may raise (a text that is no number).
    virtual void UpdateRecord() = 0;
    // The clerk changed the control's value in the record being edited
    // (typed, ticked, chose), written into the field yet or not.
    virtual bool Typed() const { return false; }
};

class TDataSource : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TDataSource(TComponent* owner = nullptr, const QString& name = QString());
    ~TDataSource() override;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // The dataset's state; dsInactive without an open dataset.
    TDataSetState State() const;

    // The controls asked to write their typed text; a control registers
    // while it is bound to this source.
    void AddControl(TDataControl* control);
    void RemoveControl(TDataControl* control);

    // Field is set for a field's change, null for a change of record or data.
    std::function<void(TDataSource&, TField*)> OnDataChange;
    std::function<void(TDataSource&)> OnStateChange;

Q_SIGNALS:
    // Opened, closed, refreshed, filtered, sorted, a record added or removed.
    void dataSetChanged();
    // Moved to another record, or the record's values changed by post or cancel.
    void recordChanged();
    void fieldChanged(TField* field);
    void stateChanged();

private:
    friend class TDataSet;
    void DataEvent(TDataEvent event, TField* field);
    void DataSetGone() { dataSet_ = nullptr; }
    void UpdateControls();
    void AddDetail(TDataSet* detail);
    void RemoveDetail(TDataSet* detail);

    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    std::vector<TDataSet*> details_;
    std::vector<TDataControl*> controls_;
};
