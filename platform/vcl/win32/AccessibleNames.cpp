// AccessibleNames: the names of the controls, and the system's accessible objects under them.
#include "vcl/win32/AccessibleNames.h"

#include <oleacc.h>

namespace win32driver {

namespace {

// A hint as one line: its lines joined by spaces.
std::u16string OneLine(const std::u16string& text) {
  // A line break is turned into one space unless the text built so far is empty or already ends in
  // a space. "One\r\nTwo" thus becomes "One Two": the \r adds the space and the \n is dropped.
  // Leading breaks are dropped as well.
  std::u16string line;
  for (const char16_t c : text) {
    const bool breaks = c == u'\r' || c == u'\n';
    if (breaks && (line.empty() || line.back() == u' ')) continue;
    line += breaks ? u' ' : c;
  }
  while (!line.empty() && line.back() == u' ') line.pop_back();
  return line;
}

// Only these view kinds are named by label, hint or surrounding caption; buttons and groups are
// handled separately in AccessibleName.
bool IsField(const ControlView& v) {
  return v.kind == u"edit" || v.kind == u"memo" || v.kind == u"combo" || v.kind == u"list" || v.kind == u"tree";
}

// A field's name: its label's caption, else its hint, else the caption around it.
std::u16string FieldName(const ControlView& v, const std::u16string& around) {
  // A label caption wins even over a hint. An empty `around` with no label and no hint yields an
  // empty name, which keeps the system's own name.
  if (!v.label.empty()) return v.label;
  return v.hint.empty() ? around : OneLine(v.hint);
}

// The field's name before a glyph: without the colon a label ends with ("Číslo:" -> "Číslo").
std::u16string NameBeforeGlyph(const ControlView& v, const std::u16string& around) {
  // Strips every trailing colon and space, so "Číslo: " and "Číslo::" both become "Číslo"; a name
  // made only of colons ends up empty.
  std::u16string name = FieldName(v, around);
  while (!name.empty() && (name.back() == u':' || name.back() == u' ')) name.pop_back();
  return name;
}

// The system's accessible object of a window's client area under another name. Everything but
// the name of the object itself is the system's object's answer; it also gives the window
// (IOleWindow) and its children (IEnumVARIANT) as the system's does.
class NamedObject final : public IAccessible, public IOleWindow, public IEnumVARIANT {
 public:
  // Takes over the caller's reference on `system` (released in the destructor) without adding one.
  // The child enumerator is looked up once here; when the system object has none, children_ stays
  // null and IEnumVARIANT is refused in QueryInterface.
  NamedObject(HWND window, IAccessible* system, std::u16string name)
      : window_(window), system_(system), name_(std::move(name)) {
    void* children = nullptr;
    if (SUCCEEDED(system_->QueryInterface(IID_IEnumVARIANT, &children))) children_ = static_cast<IEnumVARIANT*>(children);
  }
  NamedObject(const NamedObject&) = delete;
  NamedObject& operator=(const NamedObject&) = delete;

  // --- IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // IDispatch and IUnknown resolve to the IAccessible base, so every query for those identities
    // returns the same pointer, as COM identity rules require.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *object = static_cast<IAccessible*>(this);
    } else if (iid == IID_IOleWindow) {
      *object = static_cast<IOleWindow*>(this);
    } else if (iid == IID_IEnumVARIANT && children_) {
      *object = static_cast<IEnumVARIANT*>(this);
    } else {
      return E_NOINTERFACE;
    }
    // Each successful query hands out its own reference, which the receiver must release.
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  // The count starts at 1 for the creator, and the private destructor lets only the last Release
  // delete the object.
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // --- IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return system_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return system_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return system_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* wrong) override {
    return system_->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
  }

  // --- IAccessible
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_POINTER;
    // Only the name of the object itself (CHILDID_SELF) is replaced. Names of children and any
    // non-integer child id are answered by the system object.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return system_->get_accName(child, name);
    *name = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(name_.data()), static_cast<UINT>(name_.size()));
    return *name ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return system_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return system_->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return system_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override { return system_->get_accValue(child, value); }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return system_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override { return system_->get_accRole(child, role); }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return system_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return system_->get_accHelp(child, help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return system_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return system_->get_accKeyboardShortcut(child, keys);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return system_->get_accFocus(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return system_->get_accSelection(children); }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return system_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return system_->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return system_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return system_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override { return system_->accHitTest(x, y, child); }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return system_->accDoDefaultAction(child); }
  // The name cannot be changed through this object; no call is passed on to the system object.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override { return system_->put_accValue(child, value); }

  // --- IOleWindow
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    // Reports the window given at construction, not the system object's answer.
    if (!window) return E_POINTER;
    *window = window_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // --- IEnumVARIANT: the system object's children, as it enumerates them.
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override {
    // Only reachable when children_ is set, because QueryInterface hands out IEnumVARIANT only
    // then.
    return children_->Next(count, items, fetched);
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override { return children_->Skip(count); }
  HRESULT STDMETHODCALLTYPE Reset() override { return children_->Reset(); }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override { return children_->Clone(copy); }

 private:
  // Releases in reverse order of acquisition: first the enumerator obtained from the system
  // object, then the system object itself.
  ~NamedObject() {
    if (children_) children_->Release();
    system_->Release();
  }

  LONG references_ = 1;
  HWND window_;
  IAccessible* system_;  // owned reference
  IEnumVARIANT* children_ = nullptr;
  std::u16string name_;
};

}  // namespace

std::u16string AccessibleName(const NativeControl& c, HWND window, const std::u16string& around) {
  const ControlView& v = c.last;
  // The button check comes first because the button window is matched before the field's own
  // windows. c.button is tested too, so a null window never matches a missing button. An empty
  // field name gives an empty result, and the system's name stays.
  if (window == c.button && c.button) {
    const std::u16string field = NameBeforeGlyph(v, around);
    // The ellipsis trait adds the ellipsis character directly after the name. Any other glyph adds
    // a space and a downward triangle character.
    return field.empty() ? std::u16string() : field + (HasTrait(v, u"ellipsis") ? u"\u2026" : u" \u25BC");
  }
  if (IsField(v) && (window == c.input || window == c.window)) return FieldName(v, around);
  // Only owner-drawn buttons are renamed; others already carry their caption as window text. The
  // caption wins, and a button without one is named by its hint on one line.
  if (v.kind == u"button" && c.ownerDrawn && window == c.window) return v.text.empty() ? OneLine(v.hint) : v.text;
  if (v.kind == u"group" && window == c.window) return v.text;
  return {};
}

// Comparing only the low 32 bits makes OBJID_CLIENT match whether the sender put it in lParam
// sign-extended or zero-extended.
bool AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam, const std::u16string& name, LRESULT& result) {
  // The object id travels as a 32-bit value, sign-extended or not depending on the sender.
  if (name.empty() || static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return false;
  void* system = nullptr;
  if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, &system)) || !system) return false;
  // The new object takes over the system object's reference, so there is no separate Release for
  // `system` on this path.
  auto* named = new NamedObject(window, static_cast<IAccessible*>(system), name);
  // LresultFromObject takes its own reference on success, so the Release below leaves the reader's
  // reference alone. On failure that Release is the last one and deletes the object.
  const LRESULT handed = LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(named));
  named->Release();
  // A failure is a negative HRESULT: the window's own procedure answers then.
  if (handed <= 0) return false;
  result = handed;
  return true;
}

}  // namespace win32driver
