// FormView: a form as the window-system driver sees it (IFormView of sysrt/WindowDriver.h).
//
// Components are found by name (without regard to case), and for a click also by caption with
// the "&" marks removed, so a person at a console can say "click Storno". Input reaches the
// controls exactly as the user's would: a click on a control that takes the focus focuses it
// first (so a pending edit's OnExit runs), typed letters and digits are key presses, other
// characters are typed as they are. Exceptions from handlers go to the application's hook.
#pragma once

#include "sysrt/WindowDriver.h"

class TCustomForm;
class TComponent;

class FormView final : public IFormView {
 public:
  explicit FormView(TCustomForm& form) : form_(form) {}

  std::u16string ClassName() const override;
  std::u16string Name() const override;
  std::u16string Caption() const override;
  std::vector<ControlView> Controls() const override;
  std::optional<ControlView> Control(const std::u16string& name) const override;
  std::optional<std::u16string> Property(const std::u16string& component,
                                         const std::u16string& property) const override;
  std::u16string FocusedControl() const override;
  ControlView Self() const override;
  bool IsModal() const override;
  bool IsEnabled() const override;

  std::u16string Focus(const std::u16string& control) override;
  std::u16string TypeText(const std::u16string& text) override;
  std::u16string TypeKeystrokes(const std::u16string& text) override;
  std::u16string PressKey(uint16_t shortcut) override;
  std::u16string KeyDown(uint16_t shortcut, bool& taken) override;
  std::u16string KeyUp(uint16_t shortcut) override;
  std::u16string TypeCharacters(const std::u16string& text) override;
  std::u16string Click(const std::u16string& control) override;
  std::u16string DoubleClick(const std::u16string& control) override;
  std::u16string Tick(const std::u16string& control, bool checked) override;
  std::u16string Choose(const std::u16string& control, const std::u16string& item) override;
  std::u16string ClickNode(const std::u16string& control, const std::vector<std::u16string>& path,
                           bool onStateImage) override;
  std::u16string SystemCommand(uint32_t command) override;
  std::u16string Close() override;
  std::u16string PopUp(const std::u16string& control, int32_t x, int32_t y) override;
  std::u16string Place(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void AttachWindow(int64_t window) override;

  bool ProcessMessages() override;
  bool ModalDone() override;
  int32_t ModalResult() const override;
  void RunUnattended() override;
  void Abandon() override;

 private:
  std::vector<TComponent*> Components() const;
  TComponent* Find(const std::u16string& name, bool byCaption) const;
  ControlView Describe(TComponent& component, const std::vector<TComponent*>& all) const;
  // Why the form takes no input now (disabled while another window is up), or empty.
  std::u16string Refused() const;
  // Runs the paint handlers, as a repaint before a look at the form would.
  void PaintAll(const std::vector<TComponent*>& all) const;

  TCustomForm& form_;
};
