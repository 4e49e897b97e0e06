// ScriptedDriver: plays declared user steps on modal forms and records failures.
#include "host/ScriptedDriver.h"

#include "rtl/Convert.h"

namespace {

// Joins the parts with "/" and no leading or trailing slash, so {u"Root", u"Child"} gives
// "Root/Child" and an empty path gives an empty text.
std::u16string Path(const std::vector<std::u16string>& path) {
  std::u16string text;
  for (const auto& part : path) text += (text.empty() ? u"" : u"/") + part;
  return text;
}

// Class name, then the caption in quotes, e.g. TfrmLogin "Log in"; every log line and failure text
// for the form uses this label.
std::u16string FormLabel(const IFormView& form) { return form.ClassName() + u" \"" + form.Caption() + u"\""; }

// The answer of an unattended host: OK, or Cancel/No where OK is not offered.
int32_t UnattendedAnswer(uint32_t flags) {
  // The low four bits pick the button set: Yes/No gives IDNO, Yes/No/Cancel gives IDCANCEL, and
  // any other value gives IDOK.
  switch (flags & 0xF) {
    case MB_YESNO:
      return IDNO;
    case MB_YESNOCANCEL:
      return IDCANCEL;
    default:
      return IDOK;
  }
}

}  // namespace

using Script = ScriptedDriver::FormScript;

// Steps are kept in declaration order, and returning the script lets the calls chain.
Script& Script::Add(std::u16string what, std::function<std::u16string(IFormView&)> run) {
  steps_.push_back(Step{std::move(what), std::move(run)});
  return *this;
}

Script& Script::Focus(std::u16string c) {
  // The control name is captured by value, so the step still has it when it is played long after
  // this call returns.
  return Add(u"focus " + c, [c](IFormView& f) { return f.Focus(c); });
}

Script& Script::Type(std::u16string c, std::u16string text) {
  // Typing happens only when the focus step succeeded; otherwise the focus error is this step's
  // error and nothing is typed.
  return Add(u"type " + c + u" \"" + text + u"\"", [c, text](IFormView& f) {
    std::u16string error = f.Focus(c);
    return error.empty() ? f.TypeText(text) : error;
  });
}

Script& Script::TypeKeys(std::u16string text) {
  // Unlike Type, this step moves no focus.
  return Add(u"type \"" + text + u"\"", [text](IFormView& f) { return f.TypeText(text); });
}

Script& Script::Scan(std::u16string text) {
  // Goes through TypeKeystrokes rather than TypeText, so the form sees key presses rather than
  // inserted text.
  return Add(u"scan \"" + text + u"\"", [text](IFormView& f) { return f.TypeKeystrokes(text); });
}

Script& Script::Press(uint16_t shortcut) {
  // The step text shows the shortcut as four hex digits, e.g. 0x0D gives "press 000D".
  return Add(u"press " + IntToHex(shortcut, 4), [shortcut](IFormView& f) { return f.PressKey(shortcut); });
}

Script& Script::Click(std::u16string c) {
  return Add(u"click " + c, [c](IFormView& f) { return f.Click(c); });
}

Script& Script::DoubleClick(std::u16string c) {
  return Add(u"double-click " + c, [c](IFormView& f) { return f.DoubleClick(c); });
}

Script& Script::Tick(std::u16string c, bool checked) {
  return Add((checked ? u"tick " : u"untick ") + c, [c, checked](IFormView& f) { return f.Tick(c, checked); });
}

Script& Script::Choose(std::u16string c, std::u16string item) {
  return Add(u"choose " + c + u" \"" + item + u"\"", [c, item](IFormView& f) { return f.Choose(c, item); });
}

Script& Script::ClickNode(std::u16string c, std::vector<std::u16string> path) {
  // The false flag makes ClickNode click the node itself; ClickStateImage passes true for the
  // node's state image.
  return Add(u"click node " + c + u" " + Path(path), [c, path](IFormView& f) { return f.ClickNode(c, path, false); });
}

Script& Script::ClickStateImage(std::u16string c, std::vector<std::u16string> path) {
  return Add(u"click state image " + c + u" " + Path(path),
             [c, path](IFormView& f) { return f.ClickNode(c, path, true); });
}

Script& Script::SystemCommand(uint32_t command) {
  return Add(u"system command " + IntToHex(command, 4), [command](IFormView& f) { return f.SystemCommand(command); });
}

Script& Script::Close() {
  return Add(u"close", [](IFormView& f) { return f.Close(); });
}

Script& Script::Wait() {
  // The step itself does nothing; only the flag set next matters, and only Idle reads it, so a
  // modal loop plays it as an empty step.
  Add(u"wait", [](IFormView&) { return std::u16string(); });
  steps_.back().untilWaiting = true;
  return *this;
}

Script& Script::Check(std::function<void(IFormView&)> check) {
  // The step always reports success to the driver; anything the check finds must be reported by
  // the check itself.
  return Add(u"check", [check = std::move(check)](IFormView& f) {
    check(f);
    return std::u16string();
  });
}

Script& Script::Expect(std::u16string component, std::u16string property, std::u16string expected) {
  // Everything is captured by copy. A missing property and a wrong value give different failure
  // texts.
  return Add(u"expect " + component + u"." + property, [=](IFormView& f) -> std::u16string {
    const auto actual = f.Property(component, property);
    if (!actual) return component + u" has no property " + property;
    if (*actual != expected) return u"expected \"" + expected + u"\", found \"" + *actual + u"\"";
    return std::u16string();
  });
}

Script& Script::ExpectFocus(std::u16string control) {
  return Add(u"expect focus " + control, [control](IFormView& f) -> std::u16string {
    const std::u16string focused = f.FocusedControl();
    if (focused == control) return std::u16string();
    return u"the focus is on \"" + focused + u"\"";
  });
}

// Remembers the driver installed before this one and installs itself; the destructor puts the
// earlier one back, so nested drivers unwind in reverse order.
ScriptedDriver::ScriptedDriver() : previous_(SysGetWindowDriver()) { SysSetWindowDriver(this); }

ScriptedDriver::~ScriptedDriver() { SysSetWindowDriver(previous_); }

// scripts_ is a deque, so the returned reference stays valid while later When() calls add more
// scripts.
Script& ScriptedDriver::When(std::u16string form) { return scripts_.emplace_back(std::move(form)); }

// Returns the first unused script whose key equals the form's class name, component name or
// caption. Used scripts are skipped, so two When(u"TfrmX") calls serve two showings in turn. The
// caller marks the result used.
Script* ScriptedDriver::ScriptFor(const IFormView& form) {
  for (FormScript& script : scripts_) {
    if (script.used_) continue;
    if (script.key_ == form.ClassName() || script.key_ == form.Name() || script.key_ == form.Caption()) return &script;
  }
  return nullptr;
}

void ScriptedDriver::RunModal(IFormView& form) {
  const std::u16string label = FormLabel(form);
  log_.push_back(u"open " + label);
  FormScript* script = ScriptFor(form);
  if (script) {
    script->used_ = true;
  } else if (!allowUnscripted_) {
    failures_.push_back(u"no script for the form " + label);
  }
  size_t next = 0;
  // A true result from ProcessMessages means a message was delivered; the loop goes round again
  // without a step, so the queue is empty before each step is played.
  while (!form.ModalDone()) {
    if (form.ProcessMessages()) continue;
    // Reached with no script, or with every step played while the form is still open: the form is
    // closed unattended and the loop ends. Only the scripted case counts as a failure here, since
    // a missing script was already reported above.
    if (!script || next >= script->steps_.size()) {
      if (script) failures_.push_back(label + u" is still open after its last step");
      form.RunUnattended();
      break;
    }
    PlayStep(form, label, *script, next);
  }
  // The form finished while steps were left; the first unplayed step is named.
  if (script && next < script->steps_.size()) {
    failures_.push_back(label + u" closed before its step " + script->steps_[next].what);
  }
  log_.push_back(u"close " + IntToStr(form.ModalResult()));
}

// `next` is advanced before the step runs, so the caller's position already points past it even if
// the step re-enters the driver.
bool ScriptedDriver::PlayStep(IFormView& form, const std::u16string& label, FormScript& script, size_t& next) {
  if (next >= script.steps_.size()) return false;
  const FormScript::Step& step = script.steps_[next++];
  log_.push_back(step.what);
  const std::u16string error = step.run(form);
  if (!error.empty()) failures_.push_back(label + u", " + step.what + u": " + error);
  return true;
}

// Matching and the missing-script failure work as in RunModal, but the form is only recorded in
// modeless_; Idle plays its steps later.
void ScriptedDriver::FormShown(IFormView& form) {
  const std::u16string label = FormLabel(form);
  log_.push_back(u"show " + label);
  FormScript* script = ScriptFor(form);
  if (script) {
    script->used_ = true;
  } else if (!allowUnscripted_) {
    failures_.push_back(u"no script for the form " + label);
  }
  modeless_.push_back(Modeless{&form, label, script, 0});
}

void ScriptedDriver::FormHidden(IFormView& form) {
  // Only the first entry for the form is handled, and a form that was never shown here is ignored.
  // The loop returns straight after erase, since the iterator is no longer valid.
  for (auto it = modeless_.begin(); it != modeless_.end(); ++it) {
    if (it->form != &form) continue;
    if (it->script && it->next < it->script->steps_.size())
      failures_.push_back(it->label + u" closed before its step " + it->script->steps_[it->next].what);
    log_.push_back(u"hide " + it->label);
    modeless_.erase(it);
    return;
  }
}

bool ScriptedDriver::Idle(bool waiting) {
  // The newest window first: it is the one in front.
  for (auto it = modeless_.rbegin(); it != modeless_.rend(); ++it) {
    // A window is passed over when it has no script, its steps are used up or it is disabled.
    if (!it->script || it->next >= it->script->steps_.size() || !it->form->IsEnabled()) continue;
    // Only the Wait step itself is held back; once a waiting call has played it, the steps after
    // it are played on later calls whether or not the caller waits.
    if (!waiting && it->script->steps_[it->next].untilWaiting) continue;
    IFormView& form = *it->form;
    // Copied out of the entry, which the step may erase.
    const std::u16string label = it->label;
    FormScript& script = *it->script;
    size_t next = it->next;
    it->next = next + 1;  // the step may hide the window, which drops it from the list
    // At most one step per call, on the newest window that can take one; true tells the caller
    // that a step was played.
    return PlayStep(form, label, script, next);
  }
  return false;
}

bool ScriptedDriver::SaveFile(SaveFileRequest& request, std::u16string& chosen) {
  // Every request is recorded, including one that finds no answer.
  saveRequests_.push_back(request);
  log_.push_back(u"save file \"" + request.title + u"\"");
  if (saveFiles_.empty()) {
    failures_.push_back(u"no save-file answer for \"" + request.title + u"\"");
    return false;
  }
  const std::optional<std::u16string> answer = std::move(saveFiles_.front());
  saveFiles_.pop_front();
  // A queued nullopt cancels the dialog without a failure; only an empty queue is a failure.
  if (!answer) return false;
  chosen = *answer;
  return true;
}

int32_t ScriptedDriver::MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) {
  // A queued answer is used whatever the button set; an empty queue falls back to the unattended
  // answer.
  int32_t answer = UnattendedAnswer(flags);
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  // Null texts are recorded as empty strings.
  messageBoxes_.push_back(MessageBoxCall{text ? text : u"", caption ? caption : u"", flags, answer});
  log_.push_back(u"message box " + IntToStr(answer));
  return answer;
}

bool ScriptedDriver::PickFolder(const std::u16string& title, const std::u16string& start, std::u16string& chosen) {
  log_.push_back(u"pick folder \"" + title + u"\" from \"" + start + u"\"");
  if (folders_.empty()) {
    failures_.push_back(u"no folder answer for \"" + title + u"\"");
    return false;
  }
  const std::optional<std::u16string> answer = std::move(folders_.front());
  folders_.pop_front();
  // As with SaveFile, a queued nullopt is a cancel without a failure.
  if (!answer) return false;
  chosen = *answer;
  return true;
}

std::vector<std::u16string> ScriptedDriver::Failures() const {
  // Built afresh on each call without changing state: recorded failures first, then one entry per
  // script no form took.
  std::vector<std::u16string> all = failures_;
  for (const FormScript& script : scripts_) {
    if (!script.used_) all.push_back(u"the script for " + script.key_ + u" was never used");
  }
  return all;
}
