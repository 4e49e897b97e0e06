// NativeControls: one vcl control as its native counterpart. Each kind of component the form
// library describes (ControlView::kind) becomes the system's control that a person knows for it,
// at the component's bounds in its parent's client area, in the form's own pixels:
//   label STATIC; edit EDIT (inside a frame with a button when it has one); memo multi-line EDIT;
//   button BUTTON (owner-drawn when it shows a picture, for tool and speed buttons); check
//   BUTTON with a check box; combo COMBOBOX; group a frame holding a group box; panel and page a
//   frame of our own that draws the bevels; pages SysTabControl32; list SysListView32; tree
//   SysTreeView32; progress msctls_progress32; status msctls_statusbar32 (owner-drawn panels where
//   the form draws them); toolbar a frame holding its buttons; image a frame of our own that
//   draws the picture and what the paint handler drew.
// Apply brings a control up to date with a new view and touches only what differs from the view
// it last applied, so what the user does to the native control alone (scrolling, an expanded
// node) stays until the form itself changes it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vcl/win32/SystemHeaders.h"
#include "sysrt/WindowViews.h"

namespace win32driver {

// The window classes of our own, registered once per process: top-level forms, frames (panels,
// pages, group boxes, tool bars, edits with a button) and pictures.
inline constexpr const wchar_t* kFormClass = L"BrenolForm";
inline constexpr const wchar_t* kFrameClass = L"BrenolFrame";
inline constexpr const wchar_t* kPictureClass = L"BrenolPicture";

// Fonts and brushes of one form, made once per distinct value and freed with the form.
class GdiCache {
 public:
  GdiCache() = default;
  ~GdiCache();
  GdiCache(const GdiCache&) = delete;
  GdiCache& operator=(const GdiCache&) = delete;
  HFONT Font(const FontView& font);
  HBRUSH Brush(COLORREF colour);

 private:
  std::map<std::u16string, HFONT> fonts_;
  std::map<COLORREF, HBRUSH> brushes_;
};

// A colour of the form library (0x00BBGGRR, or a system colour with the high byte 0xFF) on the
// screen; `fallback` for the default and "none" values.
COLORREF ScreenColour(int32_t colour, COLORREF fallback);
// The module that holds this code (the plug-in's DLL, or a program that links the form library):
// our window classes are registered for it, so two modules of one process never share them.
HINSTANCE OwnModule();
bool HasTrait(const ControlView& view, std::u16string_view trait);
// The screen's pixels per inch as the system gives them to this process (96 where the system
// scales a process's windows itself), read once: the forms are scaled to it when they are made.
int32_t ScreenPixelsPerInch();
const wchar_t* Wide(const std::u16string& text);

struct NativeControl {
  std::u16string name;
  std::u16string kind;
  HWND window = nullptr;  // the control's own window: its rectangle is the component's bounds
  HWND input = nullptr;   // where text, keys and the focus go (the edit of a frame), else `window`
  HWND button = nullptr;  // the button of an edit with a button
  HWND inner = nullptr;   // a group box's frame drawn inside its window
  int32_t id = 0;
  bool ownerDrawn = false;
  // Takes the keyboard focus when clicked; tool and speed buttons do not, as the form library's
  // graphic controls never hold the focus.
  bool focusable = true;
  std::u16string tip;  // the hint its tooltip shows now (empty: no tooltip)
  ControlView last;        // the view last applied
  std::u16string caption;  // the raw caption, with its "&" accelerator mark
  HIMAGELIST images = nullptr;
  HIMAGELIST states = nullptr;
  std::map<int32_t, int32_t> imageSlots;  // the form library's image index -> image list slot
  std::map<int32_t, int32_t> stateSlots;
  std::vector<HBITMAP> pictures;  // the view's pictures, decoded, in `last.images` order
  std::vector<HTREEITEM> treeItems;  // in the order of `last.nodes`

  NativeControl() = default;
  ~NativeControl();
  NativeControl(const NativeControl&) = delete;
  NativeControl& operator=(const NativeControl&) = delete;
};

// True for the kinds that get a window (menus, actions and components without bounds do not).
bool HasWindow(const ControlView& view);
// Creates the native windows of a component under `parent` (hidden; Apply shows them).
void CreateNative(NativeControl& control, const ControlView& view, HWND parent, const std::u16string& caption);
// Brings the control up to date with `view`; the first call after CreateNative applies all of it.
void ApplyView(NativeControl& control, const ControlView& view, const std::u16string& caption, GdiCache& gdi,
               bool first);
// The display area of a page control below its tabs, in its client coordinates.
RECT PageArea(HWND tabs);
// Whether the point (client coordinates) is on the arrow part of a drop-down tool button.
bool OnDropDownArrow(const NativeControl& control, int32_t x);

// Painting of our own classes and of owner-drawn controls.
void PaintFrame(const NativeControl& control, HDC dc, GdiCache& gdi);
void PaintPicture(const NativeControl& control, HDC dc, GdiCache& gdi);
void PaintDrawings(const ControlView& view, const std::vector<HBITMAP>& pictures, HDC dc, GdiCache& gdi);
void DrawOwnerButton(const NativeControl& control, const DRAWITEMSTRUCT& item, GdiCache& gdi);
void DrawStatusPanel(const NativeControl& control, const DRAWITEMSTRUCT& item, GdiCache& gdi);
// The custom drawing of a list view's rows in their colour and weight.
LRESULT CustomDrawList(const NativeControl& control, NMLVCUSTOMDRAW& draw, GdiCache& gdi);

// The path of texts from the root to a tree node (its index in `nodes`).
std::vector<std::u16string> NodePath(const std::vector<TreeNodeView>& nodes, size_t index);

}  // namespace win32driver
