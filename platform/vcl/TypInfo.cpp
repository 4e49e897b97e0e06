// TypInfo: property look-up along the class chain and access by kind.
#include "vcl/TypInfo.h"

#include "rtl/Convert.h"

// Keeps only the parent's address, so the parent table must outlive this one; the function-local
// static tables of each class meet that. The properties are copied into this table's own vector,
// which never changes after construction, so pointers into it stay valid.
TPropertyTable::TPropertyTable(const TPropertyTable& parent, std::initializer_list<TPropInfo> properties)
    : parent_(&parent), properties_(properties) {}

// Walks from this table up through its parents and returns the first match, so a derived class's
// property hides a base property of the same name. SameText makes the match ignore case, so
// "caption" finds "Caption".
const TPropInfo* TPropertyTable::Find(StringView name) const {
  for (const TPropertyTable* table = this; table; table = table->parent_) {
    for (const TPropInfo& p : table->properties_) {
      if (SameText(p.name, name)) return &p;
    }
  }
  return nullptr;
}

std::vector<const TPropInfo*> TPropertyTable::All() const {
  // Recursing first puts the root table's properties at the front. For a chain TComponent →
  // TControl → TButton, the result is TComponent's properties, then TControl's, then TButton's.
  std::vector<const TPropInfo*> result = parent_ ? parent_->All() : std::vector<const TPropInfo*>{};
  for (const TPropInfo& p : properties_) result.push_back(&p);
  return result;
}

namespace {

// Missing properties raise here instead of returning null. GetPropInfo and IsPublishedProp are the
// only entry points that report absence without raising.
const TPropInfo& Require(const TObject& object, StringView name) {
  const TPropInfo* p = object.Published().Find(name);
  if (!p) throw EPropertyError(u"Property " + String(name) + u" does not exist");
  return *p;
}

bool IsOrdinal(TTypeKind kind) {
  return kind == TTypeKind::tkInteger || kind == TTypeKind::tkEnumeration || kind == TTypeKind::tkChar ||
         kind == TTypeKind::tkWChar || kind == TTypeKind::tkInt64;
}

bool IsText(TTypeKind kind) {
  return kind == TTypeKind::tkString || kind == TTypeKind::tkLString || kind == TTypeKind::tkWString ||
         kind == TTypeKind::tkUString;
}

// Finds the property and checks its kind with the given predicate, so each accessor rejects a
// wrong kind before it calls a getter that kind may not have filled in.
const TPropInfo& RequireKind(const TObject& object, StringView name, bool (*fits)(TTypeKind), const char16_t* what) {
  const TPropInfo& p = Require(object, name);
  if (!fits(p.kind)) throw EPropertyError(u"Property " + p.name + u" is not " + what);
  return p;
}

bool IsEnumeration(TTypeKind kind) { return kind == TTypeKind::tkEnumeration; }
bool IsClass(TTypeKind kind) { return kind == TTypeKind::tkClass; }

}  // namespace

const TPropInfo* GetPropInfo(const TObject& object, StringView name) { return object.Published().Find(name); }

bool IsPublishedProp(const TObject& object, StringView name) { return GetPropInfo(object, name) != nullptr; }

TTypeKind PropType(const TObject& object, StringView name) { return Require(object, name).kind; }

int64_t GetOrdProp(const TObject& object, StringView name) {
  return RequireKind(object, name, IsOrdinal, u"an ordinal").getOrdinal(object);
}

void SetOrdProp(TObject& object, StringView name, int64_t value) {
  const TPropInfo& p = RequireKind(object, name, IsOrdinal, u"an ordinal");
  // Only enumerations are range-checked here, against the number of names. For a boolean with the
  // names "False" and "True", 2 raises while 0 and 1 pass; integer and character values go to the
  // setter unchecked.
  if (p.kind == TTypeKind::tkEnumeration && (value < 0 || value >= static_cast<int64_t>(p.enumNames.size()))) {
    throw EPropertyError(u"Invalid value " + IntToStr(value) + u" for property " + p.name);
  }
  p.setOrdinal(object, value);
}

String GetEnumProp(const TObject& object, StringView name) {
  const TPropInfo& p = RequireKind(object, name, IsEnumeration, u"an enumeration");
  const int64_t ordinal = p.getOrdinal(object);
  // An ordinal outside the names comes back as its decimal text. An enumeration of three names
  // holding 5 reads as "5" and does not raise.
  if (ordinal < 0 || ordinal >= static_cast<int64_t>(p.enumNames.size())) return IntToStr(ordinal);
  return p.enumNames[static_cast<size_t>(ordinal)];
}

void SetEnumProp(TObject& object, StringView name, StringView value) {
  const TPropInfo& p = RequireKind(object, name, IsEnumeration, u"an enumeration");
  // Compares names without regard to case and takes the first that matches, so "true" sets ordinal
  // 1 on a boolean.
  for (size_t i = 0; i < p.enumNames.size(); ++i) {
    if (SameText(p.enumNames[i], value)) {
      p.setOrdinal(object, static_cast<int64_t>(i));
      return;
    }
  }
  throw EPropertyError(u"Invalid property value " + String(value) + u" for " + p.name);
}

String GetStrProp(const TObject& object, StringView name) {
  return RequireKind(object, name, IsText, u"a string").getText(object);
}

void SetStrProp(TObject& object, StringView name, StringView value) {
  RequireKind(object, name, IsText, u"a string").setText(object, String(value));
}

TObject* GetObjectProp(const TObject& object, StringView name) {
  return RequireKind(object, name, IsClass, u"a class").getObject(object);
}

void SetObjectProp(TObject& object, StringView name, TObject* value) {
  RequireKind(object, name, IsClass, u"a class").setObject(object, value);
}

// Everything is read through the getter that matches the kind. Kinds with no text form here, such
// as tkFloat, tkSet, tkMethod and tkVariant, fall to the default branch and give an empty string.
String GetPropText(const TObject& object, StringView name) {
  const TPropInfo& p = Require(object, name);
  switch (p.kind) {
    case TTypeKind::tkEnumeration:
      return GetEnumProp(object, name);
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar: {
      const int64_t c = p.getOrdinal(object);
      // Ordinal 0 gives an empty string rather than a one-character string holding a null
      // character.
      return c == 0 ? String() : String(1, static_cast<char16_t>(c));
    }
    case TTypeKind::tkClass: {
      const TObject* value = p.getObject(object);
      if (!value) return String();
      // A component reads as its Name, which may be empty. Any other object, such as a Font
      // sub-object, reads as its class name.
      if (const auto* component = dynamic_cast<const TComponent*>(value)) return component->Name();
      return value->ClassName();
    }
    default:
      if (IsText(p.kind)) return p.getText(object);
      if (IsOrdinal(p.kind)) return IntToStr(p.getOrdinal(object));
      return String();
  }
}
