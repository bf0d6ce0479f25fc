/*
 * Passes a dataset's events on to its listeners: first the signal, then the handler, then the
 * detail datasets. The dataset and the source point to each other, so changing or destroying one
 * end has to clear the other. While the source is disabled, neither events nor requests to write
 * typed text go through.
 */
#include "platform/db/DataSource.h"

#include <algorithm>

TDataSource::TDataSource(TComponent* owner, const QString& name) : QObject(nullptr), TComponent(owner, name)
{
    setObjectName(name);
}

TDataSource::~TDataSource()
{
    // Both the dataset and the details hold a pointer to this source, which must not outlive it.
    if (dataSet_)
        dataSet_->DetachSource(this);
    for (TDataSet* detail : details_)
        detail->masterSource_ = nullptr;
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        dataSet_->DetachSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->AttachSource(this);
    // Sent for a null dataset as well, so listeners learn that there is nothing left to show.
    DataEvent(TDataEvent::StateChanged, nullptr);
    DataEvent(TDataEvent::DataSetChanged, nullptr);
}

void TDataSource::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Events missed while disabled are not kept; these two make listeners read everything again.
    if (enabled_) {
        DataEvent(TDataEvent::StateChanged, nullptr);
        DataEvent(TDataEvent::DataSetChanged, nullptr);
    }
}

TDataSetState TDataSource::State() const { return dataSet_ ? dataSet_->State() : dsInactive; }

void TDataSource::DataEvent(TDataEvent event, TField* field)
{
    if (!enabled_)
        return;
    switch (event) {
    case TDataEvent::DataSetChanged:
        Q_EMIT dataSetChanged();
        break;
    case TDataEvent::RecordChanged:
        Q_EMIT recordChanged();
        break;
    case TDataEvent::FieldChanged:
        Q_EMIT fieldChanged(field);
        break;
    case TDataEvent::StateChanged:
        Q_EMIT stateChanged();
        if (OnStateChange)
            OnStateChange(*this);
        break;
    }
    if (event != TDataEvent::StateChanged && OnDataChange)
        OnDataChange(*this, event == TDataEvent::FieldChanged ? field : nullptr);
    // Loops over a copy, since a detail may be added or removed while the event is handled.
    for (TDataSet* detail : std::vector<TDataSet*>(details_))
        detail->MasterEvent(event);
}

void TDataSource::AddDetail(TDataSet* detail)
{
    if (std::find(details_.begin(), details_.end(), detail) == details_.end())
        details_.push_back(detail);
}

void TDataSource::RemoveDetail(TDataSet* detail) { std::erase(details_, detail); }

void TDataSource::AddControl(TDataControl* control)
{
    if (control && std::find(controls_.begin(), controls_.end(), control) == controls_.end())
        controls_.push_back(control);
}

void TDataSource::RemoveControl(TDataControl* control) { std::erase(controls_, control); }

void TDataSource::UpdateControls()
{
    if (!enabled_)
        return;
    // A copy here too, as a control may unregister during its write.
    for (TDataControl* control : std::vector<TDataControl*>(controls_))
        control->UpdateRecord();
}
