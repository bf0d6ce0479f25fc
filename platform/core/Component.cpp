/*
 * Keeps both sides of ownership in step: a component's owner_ pointer and its place in the owner's
 * list change together in InsertComponent and RemoveComponent, which the constructor and
 * destructor also use. Destroying a component frees what it owns first and then unlinks it from
 * its own owner.
 */
#include "platform/core/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner, const QString& name) : Name(name)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Free the owned components, last created first; each one takes itself
    // out of the list as it goes.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        delete last;
        if (!components_.empty() && components_.back() == last)
            components_.pop_back();
    }
    if (owner_)
        owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (TComponent* c : components_)
        if (c->Name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component || component->owner_ == this)
        return;
    // The old owner must let go first, or two lists would hold the component and both would free
    // it.
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    component->owner_ = this;
    components_.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component)
{
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it != components_.end()) {
        components_.erase(it);
        component->owner_ = nullptr;
    }
}
