// ScriptedDriver: the window-system driver of tests. A test declares, per form, what a user does
// while that form is open; the driver plays it when the form is shown modally and records what
// went wrong instead of waiting.
//
//   ScriptedDriver driver;                        // installed until it goes out of scope
//   driver.When(u"TfrmLogin")                     // class name, component name or caption
//       .Type(u"EditName", u"novak")
//       .Expect(u"bOK", u"Enabled", u"True")
//       .Press(VK_RETURN);
//   driver.AnswerMessageBox(IDYES);
//   ... code that shows the forms ...
//   EXPECT_THAT(driver.Failures(), IsEmpty());
//
// Each When() scripts one showing: scripts are taken in declaration order by the first form that
// matches. Before every step (and after the last) the form's posted messages are delivered, as a
// message loop would. A step the form cannot take (a hidden or disabled control, a missing item),
// a failed expectation, a form without a script, a form still open after its last step, a form
// that closed before its last step and a script never used are failures; a form left open is then closed as an unattended host would.
// Message boxes take the queued answers in order; without one they get the unattended answer.
//
// A window shown without a loop of its own (modeless) takes its script too: each time the code
// that showed it serves messages or waits for the user, the driver plays the next step, one step
// between two pieces of the caller's work, while the window is enabled. A Wait() step holds the
// steps after it back until that code waits for the user (a window that stays open once its
// caller's work is done), so they act on the finished window. A window closed before
// its last step, or an unscripted one, is a failure as above; when its steps are used up, code
// waiting for the user goes on as with an unattended host.
// Save dialogs take the queued paths in order (none queued: cancelled, and a failure).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sysrt/WindowDriver.h"

class ScriptedDriver final : public IWindowDriver {
 public:
  class FormScript {
   public:
    explicit FormScript(std::u16string key) : key_(std::move(key)) {}
    FormScript& Focus(std::u16string control);
    // Focuses the control and types the text (a freshly focused edit is replaced).
    FormScript& Type(std::u16string control, std::u16string text);
    // Types into whatever has the focus.
    FormScript& TypeKeys(std::u16string text);
    // Presses the keys a US keyboard types the text with, as a bar-code reader does, into whatever
    // has the focus (the active keyboard layout decides the codes and characters).
    FormScript& Scan(std::u16string text);
    FormScript& Press(uint16_t shortcut);
    FormScript& Click(std::u16string control);
    FormScript& DoubleClick(std::u16string control);
    FormScript& Tick(std::u16string control, bool checked);
    FormScript& Choose(std::u16string control, std::u16string item);
    FormScript& ClickNode(std::u16string control, std::vector<std::u16string> path);
    FormScript& ClickStateImage(std::u16string control, std::vector<std::u16string> path);
    FormScript& SystemCommand(uint32_t command);
    FormScript& Close();
    // Plays nothing: on a modeless window the following steps wait until the code that showed it
    // waits for the user; in a modal loop, which always waits, it passes at once.
    FormScript& Wait();
    // Runs a check of the test's own (GoogleTest assertions work inside).
    FormScript& Check(std::function<void(IFormView&)> check);
    // A published property must read as `expected`.
    FormScript& Expect(std::u16string component, std::u16string property, std::u16string expected);
    // The focused control must be `control` (empty: none).
    FormScript& ExpectFocus(std::u16string control);

   private:
    friend class ScriptedDriver;
    struct Step {
      std::u16string what;  // for failure texts
      std::function<std::u16string(IFormView&)> run;
      bool untilWaiting = false;  // a Wait() step
    };
    FormScript& Add(std::u16string what, std::function<std::u16string(IFormView&)> run);
    std::u16string key_;
    std::vector<Step> steps_;
    bool used_ = false;
  };

  struct MessageBoxCall {
    std::u16string text;
    std::u16string caption;
    uint32_t flags = 0;
    int32_t answer = 0;
  };

  ScriptedDriver();
  ~ScriptedDriver();
  ScriptedDriver(const ScriptedDriver&) = delete;
  ScriptedDriver& operator=(const ScriptedDriver&) = delete;

  FormScript& When(std::u16string form);
  // Forms without a script are closed unattended without a failure.
  void AllowUnscriptedForms(bool allow) { allowUnscripted_ = allow; }
  void AnswerMessageBox(int32_t answer) { answers_.push_back(answer); }
  // The next folder pick answers this folder (nullopt: cancelled).
  void AnswerFolder(std::optional<std::u16string> folder) { folders_.push_back(std::move(folder)); }
  // The next save dialog answers this path (nullopt: cancelled).
  void AnswerSaveFile(std::optional<std::u16string> path) { saveFiles_.push_back(std::move(path)); }
  // The save dialogs asked, in order.
  const std::vector<SaveFileRequest>& SaveRequests() const { return saveRequests_; }

  // Everything that went wrong, including scripts that no form used.
  std::vector<std::u16string> Failures() const;
  // What happened, in order: "open <class> <caption>", each step, "close <modal result>".
  const std::vector<std::u16string>& Log() const { return log_; }
  const std::vector<MessageBoxCall>& MessageBoxes() const { return messageBoxes_; }

  int32_t MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) override;
  void RunModal(IFormView& form) override;
  bool PickFolder(const std::u16string& title, const std::u16string& start, std::u16string& chosen) override;
  bool SaveFile(SaveFileRequest& request, std::u16string& chosen) override;
  void FormShown(IFormView& form) override;
  void FormHidden(IFormView& form) override;
  bool Idle(bool waiting) override;
  // Noted only: what was asked is what counts.
  bool ShellOpen(const std::u16string& /*target*/) override { return true; }

 private:
  struct Modeless {
    IFormView* form;
    std::u16string label;
    FormScript* script;
    size_t next = 0;
  };
  FormScript* ScriptFor(const IFormView& form);
  // Plays a step of a script on a form; false when none was left.
  bool PlayStep(IFormView& form, const std::u16string& label, FormScript& script, size_t& next);

  std::vector<Modeless> modeless_;
  std::deque<std::optional<std::u16string>> saveFiles_;
  std::vector<SaveFileRequest> saveRequests_;
  IWindowDriver* previous_;
  std::deque<FormScript> scripts_;
  std::deque<int32_t> answers_;
  std::deque<std::optional<std::u16string>> folders_;
  std::vector<std::u16string> failures_;
  std::vector<std::u16string> log_;
  std::vector<MessageBoxCall> messageBoxes_;
  bool allowUnscripted_ = false;
};
