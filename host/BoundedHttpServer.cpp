// BoundedHttpServer: the stream that bounds each request, the loop over a connection's requests
// and the queue of connections.
#include "host/BoundedHttpServer.h"

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

#include "host/ConnectionQueue.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Set by a handler when its connection is to close after the answer; each connection is served
// on one thread from its first request to its last.
thread_local bool tCloseAfterAnswer = false;
// Set by a handler whose answer is to go out one byte at a time, this long apart.
thread_local milliseconds tTrickle{0};

#if defined(_WIN32)
// Winsock's names for what the rest of this unit uses.
constexpr int MSG_NOSIGNAL = 0;  // Windows raises no signal for a closed peer
constexpr int SHUT_RDWR = SD_BOTH;
int poll(pollfd* sockets, unsigned long count, int timeout) { return WSAPoll(sockets, count, timeout); }
int close(socket_t socket) { return closesocket(socket); }
#endif

// True when the socket is ready for `events` within `wait`.
bool Ready(socket_t socket, short events, milliseconds wait) {
  pollfd ready{socket, events, 0};
  for (;;) {
    const int result = poll(&ready, 1, static_cast<int>(std::max(wait, milliseconds(0)).count()));
    if (result >= 0 || errno != EINTR) return result > 0;
  }
}

void Address(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// One connection's bytes, read ahead in small pieces, each request within its bounds.
class BoundedStream : public httplib::Stream {
 public:
  BoundedStream(socket_t socket, const BoundedHttpServer::Limits& limits, std::function<bool()> running)
      : socket_(socket), limits_(limits), running_(std::move(running)) {}

  // A request begins: its bytes and its time count from here. Bytes read ahead of it belong to it.
  void BeginRequest() {
    inHead_ = true;
    headEnd_ = 0;
    left_ = limits_.headBytes;
    deadline_ = Clock::now() + limits_.requestTime;
    Count(buffer_.data() + begin_, end_ - begin_);
  }
  // Whether a next request begins within the pause; `running` is asked now and then, so that a
  // stopping server need not wait the pause out.
  bool AwaitRequest() {
    const Clock::time_point end = Clock::now() + limits_.pause;
    while (begin_ == end_ && running_()) {
      const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
      if (left <= milliseconds(0)) return false;
      if (Ready(socket_, POLLIN, std::min(left, milliseconds(50)))) return true;
    }
    return begin_ != end_;
  }

  // Whether a read failed for want of bytes or time: what is left of the connection is no longer
  // a request's beginning.
  bool Broken() const { return broken_; }

  bool is_readable() const override {
    const milliseconds wait = ReadWait();
    return begin_ != end_ || (wait > milliseconds(0) && Ready(socket_, POLLIN, wait));
  }
  bool is_writable() const override { return Ready(socket_, POLLOUT, limits_.pause); }

  ssize_t read(char* data, size_t size) override {
    if (begin_ == end_) {
      const milliseconds wait = ReadWait();
      if (left_ == 0 || wait <= milliseconds(0) || !Ready(socket_, POLLIN, wait)) {
        broken_ = true;
        return -1;
      }
      const ssize_t received = ::recv(socket_, buffer_.data(), static_cast<int>(std::min(buffer_.size(), left_)), 0);
      if (received <= 0) return received;
      begin_ = 0;
      end_ = static_cast<size_t>(received);
      Count(buffer_.data(), end_);
    }
    const size_t taken = std::min(size, end_ - begin_);
    std::memcpy(data, buffer_.data() + begin_, taken);
    begin_ += taken;
    return static_cast<ssize_t>(taken);
  }

  ssize_t write(const char* data, size_t size) override {
    if (tTrickle > milliseconds(0)) return Trickle(data, size);
    if (!is_writable()) return -1;
    return ::send(socket_, data, static_cast<int>(size), MSG_NOSIGNAL);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) Address(address, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) Address(address, ip, port);
  }
  socket_t socket() const override { return socket_; }

 private:
  // Counts bytes against the request's bounds: the head's until the blank line that ends it, the
  // body's after it.
  void Count(const char* bytes, size_t count) {
    static constexpr std::string_view kEndOfHead = "\r\n\r\n";
    const bool wasInHead = inHead_;
    size_t head = 0;
    while (inHead_ && head < count) {
      const char byte = bytes[head++];
      headEnd_ = byte == kEndOfHead[headEnd_] ? headEnd_ + 1 : (byte == '\r' ? 1 : 0);
      inHead_ = headEnd_ < kEndOfHead.size();
    }
    left_ -= std::min(left_, head);
    if (wasInHead && !inHead_) left_ = limits_.bodyBytes;
    left_ -= std::min(left_, count - head);
  }

  // Sends the bytes one at a time, tTrickle apart; a stopping server ends it.
  ssize_t Trickle(const char* data, size_t size) {
    for (size_t sent = 0; sent < size; ++sent) {
      for (const Clock::time_point next = Clock::now() + tTrickle; Clock::now() < next;) {
        if (!running_()) return -1;
        std::this_thread::sleep_for(std::min(milliseconds(20), std::chrono::duration_cast<milliseconds>(next - Clock::now())));
      }
      if (!is_writable() || ::send(socket_, data + sent, 1, MSG_NOSIGNAL) != 1) return -1;
    }
    return static_cast<ssize_t>(size);
  }

  // How long a read may wait: the pause, and no longer than the request's time allows.
  milliseconds ReadWait() const {
    return std::min(limits_.pause, std::chrono::duration_cast<milliseconds>(deadline_ - Clock::now()));
  }

  socket_t socket_;
  const BoundedHttpServer::Limits& limits_;
  std::function<bool()> running_;
  bool inHead_ = true;
  size_t headEnd_ = 0;  // how much of the blank line after the headers came last
  size_t left_ = 0;     // the bytes the part being read (head or body) may still have
  Clock::time_point deadline_;
  std::array<char, 4096> buffer_{};
  size_t begin_ = 0;
  size_t end_ = 0;
  bool broken_ = false;
};

// cpp-httplib's task queue on a ConnectionQueue.
class Queue : public httplib::TaskQueue {
 public:
  Queue(size_t served, size_t waiting) : queue_(served, waiting) {}
  void enqueue(std::function<void()> task) override { queue_.Add(std::move(task)); }
  void shutdown() override { queue_.Stop(); }

 private:
  ConnectionQueue queue_;
};

}  // namespace

BoundedHttpServer::BoundedHttpServer(const Limits& limits) : limits_(limits) {
  set_read_timeout(limits_.pause);
  set_write_timeout(limits_.pause);
  set_payload_max_length(limits_.bodyBytes);
  // cpp-httplib takes the queue as a pointer it owns and deletes.
  new_task_queue = [this]() -> httplib::TaskQueue* {
    return std::make_unique<Queue>(limits_.served, limits_.waiting).release();
  };
}

int BoundedHttpServer::Bind(const std::string& host, int port) {
  const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
  if (bound <= 0) return -1;
  // Listening again on a listening socket changes the length of its queue.
  if (::listen(svr_sock_, static_cast<int>(std::min<size_t>(limits_.waiting, SOMAXCONN))) != 0) return -1;
  return bound;
}

void BoundedHttpServer::CloseAfterAnswer() { tCloseAfterAnswer = true; }

void BoundedHttpServer::TrickleAnswer(std::chrono::milliseconds every) { tTrickle = every; }

bool BoundedHttpServer::process_and_close_socket(socket_t socket) {
  BoundedStream stream(socket, limits_, [this] { return svr_sock_ != INVALID_SOCKET; });
  for (size_t served = 0; served < keep_alive_max_count_ && stream.AwaitRequest(); ++served) {
    stream.BeginRequest();
    tCloseAfterAnswer = false;
    tTrickle = milliseconds(0);
    bool closedByClient = false;
    const bool answered = process_request(stream, served + 1 == keep_alive_max_count_, closedByClient, nullptr);
    if (!answered || closedByClient || tCloseAfterAnswer || stream.Broken()) break;
  }
  ::shutdown(socket, SHUT_RDWR);
  close(socket);
  return true;
}
