// TsqlTransport on Windows, for test programs under Wine. The checker is a .NET program of the
// Linux machine; Wine starts a Unix program when asked to create a process from its path, but
// gives it none of the Windows process's handles. So the test program listens on an ephemeral
// port of 127.0.0.1, starts `dotnet program --connect PORT`, and takes the one connection that
// comes back as the checker's stream. The listening socket is closed once the checker is in, and
// a checker that does not connect within a minute is reported, never waited for forever.
#include "tools/tsql-check/TsqlTransport.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "tools/tsql-check/TsqlCheck.h"

namespace {

const char* const kSdkHint = "; the tests need the .NET SDK (dotnet on the PATH when CMake configures them)";
const char* const kBuildHint = "; build the tests again (cmake --build), which publishes it";
constexpr DWORD kConnectTimeoutMs = 60000;

// The Windows name of a path of the Linux machine: Wine shows its root as drive Z:.
std::wstring WindowsPath(const std::string& unixPath) {
  std::wstring path = L"Z:";
  for (const char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return path;
}

void RequireFile(const std::string& path, const std::string& what, const char* hint) {
  if (GetFileAttributesW(WindowsPath(path).c_str()) == INVALID_FILE_ATTRIBUTES)
    throw TsqlCheckUnavailable("tsql-check: " + what + hint);
}

std::string SocketError(const char* what) { return std::string("tsql-check: ") + what + " failed (Winsock error " +
                                                   std::to_string(WSAGetLastError()) + ")"; }

// Winsock for the life of the transport.
class Winsock {
 public:
  Winsock() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw TsqlCheckUnavailable("tsql-check: Winsock cannot start");
  }
  Winsock(const Winsock&) = delete;
  Winsock& operator=(const Winsock&) = delete;
  ~Winsock() { WSACleanup(); }
};

class Socket {
 public:
  explicit Socket(SOCKET s = INVALID_SOCKET) : s_(s) {}
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() {
    if (s_ != INVALID_SOCKET) closesocket(s_);
  }
  SOCKET get() const { return s_; }

 private:
  SOCKET s_;
};

// Listens on an ephemeral loopback port; returns the socket and writes the port.
SOCKET Listen(unsigned short& port) {
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) throw TsqlCheckUnavailable(SocketError("socket"));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  int length = sizeof address;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 1) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(s);
    throw TsqlCheckUnavailable(SocketError("listening on 127.0.0.1"));
  }
  port = ntohs(address.sin_port);
  return s;
}

void StartChecker(const std::string& dotnet, const std::string& program, unsigned short port) {
  const std::wstring application = WindowsPath(dotnet);
  // The arguments reach the Unix program as they are written: its own (Unix) path of the checker.
  std::wstring commandLine = L"\"" + application + L"\" \"" + std::wstring(program.begin(), program.end()) +
                             L"\" --connect " + std::to_wstring(port);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    throw TsqlCheckUnavailable("tsql-check: cannot start " + dotnet + " (Windows error " +
                               std::to_string(GetLastError()) + ")" + kSdkHint);
  // A Unix process has no Windows handles worth keeping.
  if (process.hProcess != nullptr) CloseHandle(process.hProcess);
  if (process.hThread != nullptr) CloseHandle(process.hThread);
}

SOCKET AcceptChecker(SOCKET listening) {
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(listening, &ready);
  timeval timeout{static_cast<long>(kConnectTimeoutMs / 1000), 0};
  if (select(0, &ready, nullptr, nullptr, &timeout) != 1)
    throw TsqlCheckUnavailable("tsql-check: the checker did not connect within a minute (see its message above)");
  const SOCKET s = accept(listening, nullptr, nullptr);
  if (s == INVALID_SOCKET) throw TsqlCheckUnavailable(SocketError("accepting the checker"));
  return s;
}

class LoopbackTransport final : public TsqlTransport {
 public:
  LoopbackTransport(const std::string& dotnet, const std::string& program) {
    unsigned short port = 0;
    const Socket listening(Listen(port));
    StartChecker(dotnet, program, port);
    stream_ = AcceptChecker(listening.get());
  }
  LoopbackTransport(const LoopbackTransport&) = delete;
  LoopbackTransport& operator=(const LoopbackTransport&) = delete;
  // Closing the stream ends the checker.
  ~LoopbackTransport() override {
    if (stream_ != INVALID_SOCKET) closesocket(stream_);
  }

  bool Send(std::string_view data) override {
    std::size_t sent = 0;
    while (sent < data.size()) {
      const int chunk = static_cast<int>(std::min<std::size_t>(data.size() - sent, 1 << 20));
      const int n = send(stream_, data.data() + sent, chunk, 0);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  std::size_t Receive(char* buffer, std::size_t size) override {
    const int n = recv(stream_, buffer, static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }

 private:
  Winsock winsock_;
  SOCKET stream_ = INVALID_SOCKET;
};

}  // namespace

std::unique_ptr<TsqlTransport> StartTsqlChecker(const std::string& dotnet, const std::string& program) {
  RequireFile(dotnet, "the .NET program " + dotnet + " is missing", kSdkHint);
  RequireFile(program, "the checker " + program + " is missing", kBuildHint);
  return std::make_unique<LoopbackTransport>(dotnet, program);
}
