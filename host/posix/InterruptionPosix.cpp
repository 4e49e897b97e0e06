// Interruption on Linux: SIGINT and SIGTERM blocked (and so inherited blocked by the threads made
// afterwards) and taken with sigwait by the waiting thread.
#include <pthread.h>
#include <signal.h>

#include "host/Interruption.h"

struct Interruption::Platform {
  sigset_t signals{};
  sigset_t previous{};
};

Interruption::Interruption() : platform_(std::make_unique<Platform>()) {
  sigemptyset(&platform_->signals);
  sigaddset(&platform_->signals, SIGINT);
  sigaddset(&platform_->signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &platform_->signals, &platform_->previous);
}

Interruption::~Interruption() { pthread_sigmask(SIG_SETMASK, &platform_->previous, nullptr); }

void Interruption::Wait() {
  int signal = 0;
  sigwait(&platform_->signals, &signal);
}
