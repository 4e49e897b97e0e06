// Interruption on Windows: a console control handler (Ctrl+C, Ctrl+Break, the console closing)
// that signals an event instead of ending the process.
#include <windows.h>

#include "host/Interruption.h"

namespace {

HANDLE stopRequested = nullptr;

BOOL WINAPI OnControl(DWORD) {
  SetEvent(stopRequested);
  return TRUE;
}

}  // namespace

struct Interruption::Platform {};

Interruption::Interruption() : platform_(std::make_unique<Platform>()) {
  stopRequested = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnControl, TRUE);
}

Interruption::~Interruption() {
  SetConsoleCtrlHandler(OnControl, FALSE);
  CloseHandle(stopRequested);
  stopRequested = nullptr;
}

void Interruption::Wait() { WaitForSingleObject(stopRequested, INFINITE); }
