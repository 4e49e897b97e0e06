// Classes: owner lists, naming rules, weak references and class names.
#include "vcl/Classes.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <typeindex>

#include "vcl/TypInfo.h"

namespace {

// Demangles once per type and caches the result in a function-local map; when demangling fails,
// the raw type name is used.
String DemangledName(const std::type_info& type) {
  static std::map<std::type_index, String> cache;
  const auto found = cache.find(type);
  if (found != cache.end()) return found->second;
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Keep the last qualified part: "(anonymous namespace)::TTestForm" reads "TTestForm".
  const auto colons = name.rfind("::");
  if (colons != std::string::npos) name = name.substr(colons + 2);
  return cache.emplace(type, FromUtf8(name)).first->second;
}

// The first character must be an ASCII letter or underscore, the rest letters, digits or
// underscores: "_a1" passes, while "1a" and an empty string fail.
bool IsIdentifier(StringView name) {
  if (name.empty()) return false;
  const auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
  if (!letter(name[0])) return false;
  return std::all_of(name.begin(), name.end(), [&](char16_t c) { return letter(c) || (c >= u'0' && c <= u'9'); });
}

}  // namespace

String TObject::ClassName() const { return DemangledName(typeid(*this)); }

const TPropertyTable& TObject::StaticProperties() {
  static const TPropertyTable none;
  return none;
}

const TPropertyTable& TObject::Published() const { return StaticProperties(); }

void TPersistent::Assign(const TPersistent& source) {
  // The base class accepts no source at all; classes that support copying override this.
  throw Exception(u"Cannot assign a " + source.ClassName() + u" to a " + ClassName());
}

// BeginDestroy runs while the object is still its full derived type, so BeforeDestruction reaches
// overrides before any destructor starts.
void ComponentDeleter::operator()(TComponent* component) const {
  component->BeginDestroy();
  std::default_delete<TComponent>()(component);
}

// The component lists itself with the owner without ownership; New then calls Adopt, which finds
// this entry and attaches the owning pointer. self_ is the cell that every Ref shares.
TComponent::TComponent(TComponent* owner) : owner_(owner), self_(std::make_shared<TComponent*>(this)) {
  if (owner_) owner_->components_.push_back(Entry{this, nullptr});
}

void TComponent::BeginDestroy() {
  // A second call does nothing; Refs go null before BeforeDestruction runs.
  if (destroying_) return;
  destroying_ = true;
  *self_ = nullptr;
  BeforeDestruction();
}

TComponent::~TComponent() {
  // Repeated here so Refs read null even when BeginDestroy did not run.
  destroying_ = true;
  *self_ = nullptr;
  DestroyComponents();
  // Remove releases the owner's entry without freeing it, so the owner never frees this object a
  // second time.
  if (owner_) owner_->Remove(*this);
}

void TComponent::DestroyComponents() {
  // Creation order. The list is taken first, so components freed meanwhile do not search it.
  // The listed (not owned) ones are let go first: freeing an owned one may free them.
  std::vector<Entry> entries = std::move(components_);
  // A moved-from vector is valid but not known to be empty, so it is cleared explicitly.
  components_.clear();
  for (Entry& entry : entries) {
    // Listed-only components forget this owner, so that their own later destruction does not call
    // Remove on it.
    if (!entry.owned) entry.component->owner_ = nullptr;
  }
  for (Entry& entry : entries) entry.owned.reset();
}

// Attaches ownership to the entry that the constructor listed; a component that is not yet listed
// is appended.
void TComponent::Adopt(TComponent& component, Owned<TComponent> owned) {
  for (Entry& entry : components_) {
    if (entry.component == &component) {
      entry.owned = std::move(owned);
      return;
    }
  }
  components_.push_back(Entry{&component, std::move(owned)});
}

void TComponent::Remove(TComponent& component) {
  const auto found = std::find_if(components_.begin(), components_.end(),
                                  [&](const Entry& e) { return e.component == &component; });
  if (found == components_.end()) return;
  // The component is being freed by whoever holds it; the entry must not free it again.
  (void)found->owned.release();
  components_.erase(found);
}

// Throws when the component is not listed or is only listed. The entry is erased before the reset,
// so the child's destructor finds nothing to remove.
void TComponent::FreeComponent(TComponent& component) {
  const auto found = std::find_if(components_.begin(), components_.end(),
                                  [&](const Entry& e) { return e.component == &component; });
  if (found == components_.end() || !found->owned) {
    throw EComponentError(u"Component " + component.Name() + u" is not owned by " + Name());
  }
  Owned<TComponent> owned = std::move(found->owned);
  components_.erase(found);
  owned.reset();
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) throw EComponentError(u"Component index out of bounds");
  return components_[static_cast<size_t>(index)].component;
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  for (int i = 0; i < owner_->ComponentCount(); ++i) {
    if (owner_->components_[static_cast<size_t>(i)].component == this) return i;
  }
  return -1;
}

TComponent* TComponent::FindComponent(StringView name) const {
  // An empty name never matches, so unnamed components are never found.
  if (name.empty()) return nullptr;
  for (const Entry& entry : components_) {
    if (SameText(entry.component->Name(), name)) return entry.component;
  }
  return nullptr;
}

void TComponent::SetName(const String& name) {
  // An empty name clears the name without further checks. Uniqueness goes through FindComponent,
  // so case is ignored: with a sibling "Button1", "BUTTON1" throws, while renaming "Edit1" to
  // "EDIT1" finds the component itself and is allowed.
  if (name == name_) return;
  if (!name.empty() && !IsIdentifier(name)) throw EComponentError(u"''" + name + u"'' is not a valid component name");
  if (owner_) {
    const TComponent* other = owner_->FindComponent(name);
    if (other && other != this) throw EComponentError(u"A component named " + name + u" already exists");
  }
  name_ = name;
}

const TPropertyTable& TComponent::StaticProperties() {
  static const TPropertyTable table(TObject::StaticProperties(), {
      StringProperty<TComponent>(u"Name", &TComponent::Name, &TComponent::SetName),
      IntProperty<TComponent>(u"Tag", &TComponent::Tag, &TComponent::SetTag),
  });
  return table;
}

const TPropertyTable& TComponent::Published() const { return StaticProperties(); }
