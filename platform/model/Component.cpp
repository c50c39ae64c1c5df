/*
 * Keeps the ownership tree of components and the mutual links through which they learn of each
 * other's end. Constructing with an owner inserts the component and announces it down the owner's
 * tree; destruction first tells the linked partners, then deletes the owned components, then
 * leaves the owner. The links are raw pointers, so both ends must be updated together.
 */
#include "platform/model/Component.h"

#include <algorithm>

#include "platform/model/Published.h"
#include "platform/model/Text.h"

// Name is written as part of each object's heading, never as a value.
DEFINE_CLASS_INFO(TComponent, TPersistent,
                  TProperties{
                      published::String<&TComponent::Name, &TComponent::SetName>("Name").Stored([](const TObject&) {
                        return false;
                      }),
                      published::Integer<&TComponent::Tag, &TComponent::SetTag>("Tag").Default(0),
                  })

namespace {
void EraseOne(std::vector<TComponent*>& list, TComponent* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Does nothing if a derived destructor has already called it; partners are told while the owned
  // components still exist.
  BeginDestruction();
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    // With the owner cleared, the child's destructor skips RemoveComponent and does not call back
    // into this half-destroyed object.
    last->owner_ = nullptr;
    delete last;
  }
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::BeginDestruction() {
  if (destroying_) return;
  destroying_ = true;
  // Partners unlink themselves in RemoveFreeNotification, so work on a copy.
  const std::vector<TComponent*> partners = free_notifies_;
  for (TComponent* partner : partners) {
    // Both ends are unlinked before the call, so neither object keeps a pointer to the other
    // afterwards.
    EraseOne(free_notifies_, partner);
    EraseOne(partner->free_notifies_, this);
    partner->Notification(this, TOperation::Remove);
  }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_) {
    if (SameText(c->Name(), name)) return c;
  }
  return nullptr;
}

void TComponent::FreeNotification(TComponent* other) {
  if (other == nullptr || other == this) return;
  // Links are made and removed in pairs, so checking one side is enough, and EraseOne need remove
  // only one entry.
  if (std::find(free_notifies_.begin(), free_notifies_.end(), other) == free_notifies_.end()) {
    free_notifies_.push_back(other);
    other->free_notifies_.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  if (other == nullptr) return;
  EraseOne(free_notifies_, other);
  EraseOne(other->free_notifies_, this);
}

void TComponent::SetDesigning(bool designing) {
  designing_ = designing;
  for (TComponent* c : components_) c->SetDesigning(designing);
}

void TComponent::SetDesignPosition(int left, int top) {
  design_left_ = left;
  design_top_ = top;
}

void TComponent::RegisterStoredValues(TFiler& filer) {
  // The last argument is evaluated now, at registration: at position (40, 0) it is true for Left
  // and false for Top.
  filer.RegisterValue(
      "Left", [this](TValueReader& r) { design_left_ = static_cast<int>(r.ReadInteger()); },
      [this](TValueWriter& w) { w.WriteInteger(design_left_); }, design_left_ != 0);
  filer.RegisterValue(
      "Top", [this](TValueReader& r) { design_top_ = static_cast<int>(r.ReadInteger()); },
      [this](TValueWriter& w) { w.WriteInteger(design_top_); }, design_top_ != 0);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  for (TComponent* c : components_) c->Notification(component, operation);
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const {
  // Only the root lists what it owns; for any other component this base version yields nothing.
  if (root != this) return;
  for (TComponent* c : components_) {
    if (!c->HasParent()) proc(c);
  }
}

void TComponent::InsertComponent(TComponent* component) {
  component->owner_ = this;
  components_.push_back(component);
  // This runs inside the new component's base constructor, so its derived part does not exist yet
  // and virtual calls on it reach TComponent's versions. Being in the list already, it also
  // receives its own Insert.
  Notification(component, TOperation::Insert);
}

void TComponent::RemoveComponent(TComponent* component) {
  EraseOne(components_, component);
  component->owner_ = nullptr;
  // The component is out of the list by now, so only the owner and the remaining components hear
  // of it.
  Notification(component, TOperation::Remove);
}
