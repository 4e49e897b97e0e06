// BoundedHttpServer: a cpp-httplib server whose every connection is served within bounds, so that
// no client can take the server's memory or keep the other clients waiting.
//
// cpp-httplib reads a request line or header of any length into memory, takes a body sent in
// chunks whatever its size, and waits for a client as long as it sends a byte now and then. This
// server reads each connection through a stream of its own, which enforces:
// - a request's line and headers have at most `headBytes` bytes, its body (as sent, with any
//   chunk framing) at most `bodyBytes`: past them reading fails and the connection is closed;
// - a request arrives whole within `requestTime`, with no pause longer than `pause` (the same
//   bound holds each write of the answer); a kept connection that sends nothing for `pause` is
//   closed;
// - `served` connections are served at once and `waiting` more wait in line (ConnectionQueue);
//   further ones are not accepted until there is room, and wait in the system's listen queue,
//   which is as long as the line (cpp-httplib's own holds 5, past which connections are retried
//   by their clients only after a second).
// A handler that refuses a request without reading all of it calls CloseAfterAnswer, so that the
// rest is never read as a next request. A handler that plays a slow peer calls TrickleAnswer: its
// answer, status line and headers included, goes out one byte at a time. A stopping server ends
// its connections between requests, and a trickled answer at once.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

class BoundedHttpServer : public httplib::Server {
 public:
  struct Limits {
    size_t headBytes;
    size_t bodyBytes;
    std::chrono::milliseconds requestTime;
    std::chrono::milliseconds pause;
    size_t served;
    size_t waiting;
  };

  explicit BoundedHttpServer(const Limits& limits);

  // Binds to host:port (port 0: a free one) and listens, with a listen queue as long as the line
  // of waiting connections; returns the port, or -1 when it cannot.
  int Bind(const std::string& host, int port);

  // From a handler, on the thread that serves the request: the connection is closed once the
  // answer is written.
  static void CloseAfterAnswer();
  // From a handler, on the thread that serves the request: the answer goes out one byte every
  // `every`.
  static void TrickleAnswer(std::chrono::milliseconds every);

 private:
  // cpp-httplib's hook for serving one accepted connection (it closes the socket, as here).
  bool process_and_close_socket(socket_t socket) override;

  Limits limits_;
};
