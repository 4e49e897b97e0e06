// TypInfo: published properties, readable and writable by name and kind.
//
// Each class that publishes properties declares a TPropertyTable whose parent is its base class's
// table; a look-up walks from the object's class up to TComponent, without regard to case, so a
// property that a class does not have is found missing (GetPropInfo returns null). Kinds carry the
// platform's type-kind numbers, which error texts quote. Booleans are enumerations with the names
// "False" and "True". Class properties take and give TObject pointers; a setter raises when the
// object is of the wrong class.
//
// Declaring a class's table:
//   const TPropertyTable& TButton::StaticProperties() {
//     static const TPropertyTable table(TWinControl::StaticProperties(), {
//         BoolProperty<TButton>(u"Default", &TButton::Default, &TButton::SetDefault), ...});
//     return table;
//   }
// and overriding Published() to return it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/String.h"
#include "vcl/Classes.h"

enum class TTypeKind : uint8_t {
  tkUnknown = 0,
  tkInteger = 1,
  tkChar = 2,
  tkEnumeration = 3,
  tkFloat = 4,
  tkString = 5,
  tkSet = 6,
  tkClass = 7,
  tkMethod = 8,
  tkWChar = 9,
  tkLString = 10,
  tkWString = 11,
  tkVariant = 12,
  tkInt64 = 16,
  tkUString = 18,
};

// Raised when a property is missing, read or written as a kind it is not, or given an invalid value.
class EPropertyError : public Exception {
 public:
  using Exception::Exception;
};

struct TPropInfo {
  String name;
  TTypeKind kind = TTypeKind::tkUnknown;
  std::vector<String> enumNames;  // enumerations: the names of the ordinals 0, 1, ...
  std::function<int64_t(const TObject&)> getOrdinal;  // integers, enumerations, characters
  std::function<void(TObject&, int64_t)> setOrdinal;
  std::function<String(const TObject&)> getText;  // strings
  std::function<void(TObject&, const String&)> setText;
  std::function<TObject*(const TObject&)> getObject;  // classes
  std::function<void(TObject&, TObject*)> setObject;
};

class TPropertyTable {
 public:
  TPropertyTable() = default;
  TPropertyTable(const TPropertyTable& parent, std::initializer_list<TPropInfo> properties);
  TPropertyTable(const TPropertyTable&) = delete;
  TPropertyTable& operator=(const TPropertyTable&) = delete;

  // The property of that name here or in a base class, or null.
  const TPropInfo* Find(StringView name) const;
  // Every property, base classes first.
  std::vector<const TPropInfo*> All() const;

 private:
  const TPropertyTable* parent_ = nullptr;
  std::vector<TPropInfo> properties_;
};

// --- Declaring properties. Getters and setters are member functions of C.
inline TPropInfo MakePropInfo(String name, TTypeKind kind, std::vector<String> enumNames = {}) {
  TPropInfo p;
  p.name = std::move(name);
  p.kind = kind;
  p.enumNames = std::move(enumNames);
  return p;
}
template <class C, class G, class S>
TPropInfo IntProperty(String name, G get, S set) {
  TPropInfo p = MakePropInfo(std::move(name), TTypeKind::tkInteger);
  p.getOrdinal = [get](const TObject& o) { return static_cast<int64_t>((static_cast<const C&>(o).*get)()); };
  p.setOrdinal = [set](TObject& o, int64_t v) {
    using Arg = decltype((std::declval<const C&>().*get)());
    (static_cast<C&>(o).*set)(static_cast<Arg>(v));
  };
  return p;
}

template <class C, class G, class S>
TPropInfo BoolProperty(String name, G get, S set) {
  TPropInfo p = MakePropInfo(std::move(name), TTypeKind::tkEnumeration, {u"False", u"True"});
  p.getOrdinal = [get](const TObject& o) { return (static_cast<const C&>(o).*get)() ? int64_t{1} : int64_t{0}; };
  p.setOrdinal = [set](TObject& o, int64_t v) { (static_cast<C&>(o).*set)(v != 0); };
  return p;
}

// An enumeration whose ordinals 0..n-1 are named by `names` in order.
template <class C, class G, class S>
TPropInfo EnumProperty(String name, std::vector<String> names, G get, S set) {
  TPropInfo p = MakePropInfo(std::move(name), TTypeKind::tkEnumeration, std::move(names));
  p.getOrdinal = [get](const TObject& o) { return static_cast<int64_t>((static_cast<const C&>(o).*get)()); };
  p.setOrdinal = [set](TObject& o, int64_t v) {
    using Arg = decltype((std::declval<const C&>().*get)());
    (static_cast<C&>(o).*set)(static_cast<Arg>(v));
  };
  return p;
}

template <class C, class G, class S>
TPropInfo StringProperty(String name, G get, S set) {
  TPropInfo p = MakePropInfo(std::move(name), TTypeKind::tkUString);
  p.getText = [get](const TObject& o) { return String((static_cast<const C&>(o).*get)()); };
  p.setText = [set](TObject& o, const String& v) { (static_cast<C&>(o).*set)(v); };
  return p;
}

template <class C, class G, class S>
TPropInfo CharProperty(String name, G get, S set) {
  TPropInfo p = MakePropInfo(std::move(name), TTypeKind::tkWChar);
  p.getOrdinal = [get](const TObject& o) { return static_cast<int64_t>((static_cast<const C&>(o).*get)()); };
  p.setOrdinal = [set](TObject& o, int64_t v) { (static_cast<C&>(o).*set)(static_cast<char16_t>(v)); };
  return p;
}

// A class property of type P (a TObject descendant). Setting an object of another class raises.
// A null setter makes the property read-only by reference (sub-objects such as Font are set by
// copying them with Assign).
template <class C, class P, class G>
TPropInfo ObjectProperty(String name, G get, void (C::*set)(P*)) {
  TPropInfo p = MakePropInfo(std::move(name), TTypeKind::tkClass);
  p.getObject = [get](const TObject& o) -> TObject* { return (static_cast<const C&>(o).*get)(); };
  p.setObject = [set, n = p.name](TObject& o, TObject* v) {
    P* typed = dynamic_cast<P*>(v);
    if (v && !typed) throw EPropertyError(u"Invalid class " + v->ClassName() + u" for property " + n);
    (static_cast<C&>(o).*set)(typed);
  };
  return p;
}
// A sub-object property (Font, Constraints, Lines): writing copies the given object into it.
template <class C, class G>
TPropInfo PersistentProperty(String name, G get) {
  TPropInfo p = MakePropInfo(std::move(name), TTypeKind::tkClass);
  p.getObject = [get](const TObject& o) -> TObject* {
    return const_cast<TPersistent*>(static_cast<const TPersistent*>(&(static_cast<const C&>(o).*get)()));
  };
  p.setObject = [get, n = p.name](TObject& o, TObject* v) {
    auto* source = dynamic_cast<TPersistent*>(v);
    if (!source) throw EPropertyError(u"Invalid value for property " + n);
    auto& target = const_cast<TPersistent&>(static_cast<const TPersistent&>((static_cast<const C&>(o).*get)()));
    target.Assign(*source);
  };
  return p;
}

// --- Reading and writing by name. Each raises EPropertyError when the property is missing or of
// another kind.
const TPropInfo* GetPropInfo(const TObject& object, StringView name);
bool IsPublishedProp(const TObject& object, StringView name);
TTypeKind PropType(const TObject& object, StringView name);
// Integers, enumerations (their ordinal) and characters.
int64_t GetOrdProp(const TObject& object, StringView name);
void SetOrdProp(TObject& object, StringView name, int64_t value);
// Enumerations by name ("True", "bsDialog"); an unknown name raises.
String GetEnumProp(const TObject& object, StringView name);
void SetEnumProp(TObject& object, StringView name, StringView value);
String GetStrProp(const TObject& object, StringView name);
void SetStrProp(TObject& object, StringView name, StringView value);
TObject* GetObjectProp(const TObject& object, StringView name);
void SetObjectProp(TObject& object, StringView name, TObject* value);
// Any property as text: integers in decimal, enumerations by name, characters as themselves,
// classes as the component's name (or the class name for sub-objects), empty for null.
String GetPropText(const TObject& object, StringView name);
