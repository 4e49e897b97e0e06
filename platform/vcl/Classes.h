// Classes: the component model every window is written against.
//
// TObject is the root: it knows its class name (the C++ type name, so a form's class name is the
// name its code gives it). TPersistent adds copying of state between objects (Assign).
// TComponent adds the owner, the name and the tag:
// - An owner lists its components in creation order and frees the ones it owns in that order
//   when it is freed. Components are made with New<T>(owner, ...) (the owner owns it) or
//   Make<T>(owner, ...) (the caller owns it through Owned<T>; the owner, which may be null, only
//   lists it). A component leaves its owner's list when it is freed, whoever frees it.
// - Names are unique among the components of one owner, without regard to case.
// - Ref<T> is a weak reference to a component: it reads null once the component is being freed.
//   Properties that point at other components (focus control, active control, popup menu, action)
//   hold Refs, so freeing in any order never leaves a dangling pointer.
// - After construction a component gets AfterConstruction(), before destruction
//   BeforeDestruction(), both with the full object alive (forms fire OnCreate and OnDestroy there).
//
// Published properties (the run-time type information) are declared per class in a
// TPropertyTable, see TypInfo.h for reading and writing them by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/String.h"

class TComponent;
class TPropertyTable;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // The class name as the code names it ("TButton", "TfrmAbout"), without namespaces.
  String ClassName() const;
  template <class T>
  bool Is() const {
    return dynamic_cast<const T*>(this) != nullptr;
  }
  // The published properties of this object's class (none for a plain object).
  virtual const TPropertyTable& Published() const;
  static const TPropertyTable& StaticProperties();
};

// An error of the component model (a duplicate name, an invalid owner, ...).
class EComponentError : public Exception {
 public:
  using Exception::Exception;
};
// An operation that the object's state does not allow (showing a visible form modally, ...).
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

class TPersistent : public TObject {
 public:
  // Copies the state of `source`; raises EConvertError-like Exception when the classes do not fit.
  virtual void Assign(const TPersistent& source);
};

// Frees a component, giving it BeforeDestruction() first.
struct ComponentDeleter {
  void operator()(TComponent* component) const;
};
template <class T>
using Owned = std::unique_ptr<T, ComponentDeleter>;

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const String& Name() const { return name_; }
  // Raises EComponentError when the name is not an identifier or another component of the same
  // owner has it already.
  void SetName(const String& name);
  intptr_t Tag() const { return tag_; }
  void SetTag(intptr_t tag) { tag_ = tag; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const;
  // Index of this component in its owner's list, -1 without owner.
  int ComponentIndex() const;
  // The owned component with that name (without regard to case), or null.
  TComponent* FindComponent(StringView name) const;
  // True while BeforeDestruction or the destructor runs.
  bool Destroying() const { return destroying_; }

  // Frees `component`, which this component owns, now.
  void FreeComponent(TComponent& component);
  // Frees every owned component in creation order and lets go of the listed ones.
  void DestroyComponents();

  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}

  const TPropertyTable& Published() const override;
  static const TPropertyTable& StaticProperties();

 private:
  template <class T>
  friend class Ref;
  template <class T, class... A>
  friend T& New(TComponent& owner, A&&... args);
  friend struct ComponentDeleter;

  struct Entry {
    TComponent* component;
    Owned<TComponent> owned;
  };

  void Adopt(TComponent& component, Owned<TComponent> owned);
  void Remove(TComponent& component);
  void BeginDestroy();

  TComponent* owner_;
  String name_;
  intptr_t tag_ = 0;
  bool destroying_ = false;
  std::vector<Entry> components_;
  // Shared with every Ref to this component; reset when destruction begins.
  std::shared_ptr<TComponent*> self_;
};

// A weak reference to a component: null once the component is being freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component) : self_(component ? component->self_ : nullptr) {}  // NOLINT(implicit)
  T* get() const { return self_ && *self_ ? static_cast<T*>(*self_) : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  std::shared_ptr<TComponent*> self_;
};

// Makes a component that `owner` owns and frees; returns it.
template <class T, class... A>
T& New(TComponent& owner, A&&... args) {
  Owned<T> made(new T(&owner, std::forward<A>(args)...));
  T& result = *made;
  owner.Adopt(result, Owned<TComponent>(made.release()));
  result.AfterConstruction();
  return result;
}

// Makes a component the caller owns; `owner` (may be null) lists it until either is freed.
template <class T, class... A>
Owned<T> Make(TComponent* owner, A&&... args) {
  Owned<T> made(new T(owner, std::forward<A>(args)...));
  made->AfterConstruction();
  return made;
}

// Events are callables; the sender comes first, as the handlers of the platform expect.
using TNotifyEvent = std::function<void(TObject* sender)>;

// Calls an event when it is set.
template <class F, class... A>
void Fire(const F& event, A&&... args) {
  if (event) event(std::forward<A>(args)...);
}
