/// @file
/// TComponent: a persistent object with an owner, a name and a tag.
///
/// An owner keeps its components in creation order and destroys them, last
/// first, in its own destructor; a component destroyed earlier leaves its
/// owner's list. A component that refers to another one asks for a free
/// notification (other->FreeNotification(this)) and learns through
/// Notification(other, TOperation::Remove) that the other is being destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/model/Export.h"
#include "platform/model/Persistent.h"

/// What happened to a component a Notification() tells of.
enum class TOperation { Insert, Remove };

/// A persistent object with an owner that destroys it, a name and a tag.
class OGL_EXPORT TComponent : public TPersistent {
  DECLARE_CLASS_INFO(TComponent)

 public:
  /// Makes a component owned by `owner` (none: the caller owns it).
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  /// The component that owns and destroys this one; nullptr for none.
  TComponent* Owner() const { return owner_; }
  /// How many components this one owns.
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  /// The owned component at `index`, in creation order.
  TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
  /// Case-insensitive lookup among the owned components; nullptr when none has the name.
  TComponent* FindComponent(std::string_view name) const;

  ///@{
  /// The name a description matches the component by; may be empty.
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  ///@}
  ///@{
  /// A number free for the program's own use.
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  ///@}

  ///@{
  /// Ensures `other` is told (Notification(this, Remove)) before this component goes.
  /// The link is mutual: whichever of the two is destroyed first tells the other.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);
  ///@}

  ///@{
  /// Design mode: the component is being edited in a form designer.
  bool IsDesigning() const { return designing_; }
  void SetDesigning(bool designing);
  ///@}
  ///@{
  /// Set while a description is read into this component, cleared before Loaded().
  bool IsLoading() const { return loading_; }
  void SetLoading(bool loading) { loading_ = loading; }
  ///@}
  /// Set from the start of destruction.
  bool IsDestroying() const { return destroying_; }

  ///@{
  /// Position on the design surface of a non-visual component (stored as "Left"/"Top").
  int DesignLeft() const { return design_left_; }
  int DesignTop() const { return design_top_; }
  void SetDesignPosition(int left, int top);
  ///@}

  void RegisterStoredValues(TFiler& filer) override;

  /// Called by the reader once the whole description has been read and references resolved.
  virtual void Loaded() { loading_ = false; }
  /// Whether a newly made component of this class reads a description of its
  /// own (a form does): the writer then makes none to learn its constructor's
  /// values from.
  virtual bool ReadsDescriptionWhenMade() const { return false; }

  /// The components written inside this one's block of a description, in order.
  /// The base lists the owned components that have no parent control.
  virtual void GetChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const;
  ///@{
  /// A component with a parent (a control inside a windowed control) is written
  /// inside its parent's block and gets its parent back when read.
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* /*parent*/) {}
  ///@}

  /// Told of components inserted into or removed from the owner tree, and of free
  /// notifications. The base forwards to every owned component.
  virtual void Notification(TComponent* component, TOperation operation);

 protected:
  /// Called first in the destructor of the most derived class that needs it, so
  /// that overrides still see the whole object. Safe to call more than once.
  void BeginDestruction();

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> free_notifies_;
  std::string name_;
  int tag_ = 0;
  int design_left_ = 0;
  int design_top_ = 0;
  bool designing_ = false;
  bool loading_ = false;
  bool destroying_ = false;
};
