#pragma once
// The component base: a named, tagged object owned by another, which frees
// what it owns. A data module or a window walks its components in the
// order they were created.
#include <QString>
#include <vector>

class TComponent {
public:
    explicit TComponent(TComponent* owner = nullptr, const QString& name = QString());
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    QString Name;
    int Tag = 0;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
    const std::vector<TComponent*>& ComponentList() const { return components_; }

    // The owned component of that name (case-insensitive), or null.
    TComponent* FindComponent(const QString& name) const;

    // Moves a component under this owner (removing it from its old owner).
    void InsertComponent(TComponent* component);
    // Takes a component out of this owner's list without freeing it.
    void RemoveComponent(TComponent* component);

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
};
