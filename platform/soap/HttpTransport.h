// HttpTransport: the HTTP side of the SOAP client, one per client and platform: libcurl on Linux
// (posix/), WinHTTP on Windows (win32/). SoapClient keeps the rules (which addresses, redirects
// only within the origin, how failures read); a transport only posts and reports.
//
// A transport speaks the one scheme it was made for, keeps the cookies the server sets for its
// later requests, verifies an HTTPS peer's certificate and host name (the system's or libcurl's
// defaults, never switched off), bounds each request by the timeout, and never follows a redirect
// itself: a 3xx answer comes back with its Location. Failures raise HttpFailure.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The parts of an address that make its origin, scheme and host in lower case and the port
// explicit (the scheme's default when the address names none).
struct HttpOrigin {
  std::string scheme;
  std::string host;
  std::string port;
  bool operator==(const HttpOrigin&) const = default;
};

// The origin of an absolute http(s) address as the platform's URL parser reads it; nothing when it
// cannot read it.
std::optional<HttpOrigin> HttpOriginOf(const std::string& address);

class HttpFailure : public std::runtime_error {
 public:
  enum class Kind { Timeout, NoConnection, BrokenOff, TooLarge, Other };
  HttpFailure(Kind kind, const std::string& detail) : std::runtime_error(detail), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

class HttpTransport {
 public:
  struct Options {
    std::string scheme;  // "http" or "https": the only one spoken
    std::string userAgent;
    std::chrono::milliseconds timeout{60000};
    std::size_t answerLimit = SIZE_MAX;  // larger answers fail (TooLarge), their rest unread (SoapLimits.h)
  };
  struct Answer {
    long status = 0;
    std::string bytes;
    std::string location;  // of a redirect (3xx); empty when it names none
  };

  virtual ~HttpTransport() = default;
  // POSTs `body` with the given Content-Type header and hands back the answer.
  virtual Answer Post(const std::string& address, const std::string& contentType, std::string_view body) = 0;

  // The platform's transport; raises HttpFailure when it cannot start.
  static std::unique_ptr<HttpTransport> Open(const Options& options);
};
