// TsqlTransport on Linux: the checker is a child process whose standard input and output are
// Unix socket pairs, so that writing to a child that has died fails with EPIPE (MSG_NOSIGNAL)
// instead of raising SIGPIPE in the test program.
#include "tools/tsql-check/TsqlTransport.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/tsql-check/TsqlCheck.h"

extern char** environ;

namespace {

const char* const kSdkHint = "; the tests need the .NET SDK (dotnet on the PATH when CMake configures them)";
const char* const kBuildHint = "; build the tests again (cmake --build), which publishes it";

// Owns one file descriptor.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// A connected pair of stream sockets, closed on exec.
std::pair<UniqueFd, UniqueFd> SocketPair() {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    throw TsqlCheckUnavailable(std::string("tsql-check: socketpair failed: ") + std::strerror(errno));
  }
  return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// A spawned process, waited for when this object ends. Whoever owns it closes the process's
// input first, so that it can exit.
class ChildProcess {
 public:
  // Starts program with argv; input and output become its standard input and output.
  ChildProcess(const std::string& program, std::vector<std::string> args, int input, int output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      throw TsqlCheckUnavailable("tsql-check: cannot start " + program + ": " + std::strerror(error) + kSdkHint);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits for the process to exit; one that does not within a few seconds is killed.
  ~ChildProcess() {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        return;
      }
      std::this_thread::sleep_for(10ms);
    }
  }

 private:
  pid_t pid_ = -1;
};

void RequireFile(const std::string& path, const std::string& what, const char* hint) {
  if (::access(path.c_str(), F_OK) != 0) throw TsqlCheckUnavailable("tsql-check: " + what + hint);
}

// The running checker and the two sockets to it. Members end in reverse order: the sockets close
// first, so the checker sees the end of its input and exits before it is waited for.
class SocketTransport final : public TsqlTransport {
 public:
  SocketTransport(const std::string& dotnet, const std::string& program, std::pair<UniqueFd, UniqueFd> requests,
                  std::pair<UniqueFd, UniqueFd> answers)
      : child_(dotnet, {dotnet, program, "--serve"}, requests.second.Get(), answers.second.Get()),
        requests_(std::move(requests.first)),
        answers_(std::move(answers.first)) {
    // The child's ends close when the pairs given here end, so that the checker holds the only
    // other ends and its exit shows as the end of the answers.
  }

  bool Send(std::string_view data) override {
    std::size_t sent = 0;
    while (sent < data.size()) {
      const auto n = ::send(requests_.Get(), data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  std::size_t Receive(char* buffer, std::size_t size) override {
    for (;;) {
      const auto n = ::read(answers_.Get(), buffer, size);
      if (n < 0 && errno == EINTR) continue;
      return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
  }

 private:
  ChildProcess child_;
  UniqueFd requests_;
  UniqueFd answers_;
};

}  // namespace

std::unique_ptr<TsqlTransport> StartTsqlChecker(const std::string& dotnet, const std::string& program) {
  RequireFile(dotnet, "the .NET program " + dotnet + " is missing", kSdkHint);
  RequireFile(program, "the checker " + program + " is missing", kBuildHint);
  return std::make_unique<SocketTransport>(dotnet, program, SocketPair(), SocketPair());
}
