// MenuChooser: a window driver for tests that shows popup menus: it keeps what it was shown last
// and where every menu opened, and answers a set choice (none unless told).
#pragma once

#include <vector>

#include "sysrt/WindowDriver.h"

class MenuChooser : public IWindowDriver {
 public:
  MenuChooser() { SysSetWindowDriver(this); }
  ~MenuChooser() { SysSetWindowDriver(nullptr); }
  MenuChooser(const MenuChooser&) = delete;
  MenuChooser& operator=(const MenuChooser&) = delete;
  int32_t MessageBox(const char16_t*, const char16_t*, uint32_t) override { return IDOK; }
  std::vector<int32_t> PopupMenu(const std::vector<MenuItemView>& items, int32_t x, int32_t y) override {
    shown = items;
    at = {x, y};
    places.push_back(at);
    return answer;
  }
  std::vector<MenuItemView> shown;          // the items of the last menu
  std::vector<int32_t> at;                  // where it opened: x, y
  std::vector<std::vector<int32_t>> places; // where every menu opened
  std::vector<int32_t> answer;
};
