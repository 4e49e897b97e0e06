// The translation portal's stand-in as a server among clients that misbehave: requests larger than
// it takes, clients that stall half-way or send nothing, and a real client that must not wait
// for them. Misbehaving clients speak plain TCP, as no HTTP client would send such requests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/TranslationPortal.h"
#include "soap/wsTranslationPortal.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One TCP connection to the stand-in, written and read byte for byte.
class Verbatim {
 public:
  explicit Verbatim(uint16_t port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = socket_ >= 0 && ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Verbatim() {
    if (socket_ >= 0) ::close(socket_);
  }
  Verbatim(const Verbatim&) = delete;
  Verbatim& operator=(const Verbatim&) = delete;

  bool Connected() const { return connected_; }
  // False once the stand-in no longer takes bytes (it closed the connection).
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }
  // What arrives until the stand-in closes the connection, or nullopt when it is still open
  // after `wait`.
  std::optional<std::string> UntilClosed(std::chrono::milliseconds wait) {
    const Clock::time_point end = Clock::now() + wait;
    std::string received;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      pollfd ready{socket_, POLLIN, 0};
      if (left <= 0ms || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char buffer[4096];
      const ssize_t read = ::recv(socket_, buffer, sizeof buffer, 0);
      if (read <= 0) return received;
      received.append(buffer, static_cast<size_t>(read));
    }
  }

 private:
  int socket_;
  bool connected_ = false;
};

std::string Head(std::string_view lines) {
  return "POST /preklady/wsTranslationPortal.asmx HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/soap+xml; charset=utf-8; "
         "action=\"http://preklady.ostrel.example/preklady/Login\"\r\n" +
         std::string(lines);
}

// A Login request's envelope, filled up with white space after it to `size` bytes.
std::string LoginOfSize(size_t size) {
  std::string body =
      "<?xml version=\"1.0\"?><soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
      "<soap12:Body><Login xmlns=\"http://preklady.ostrel.example/preklady/\"><LoginName>PlugKorvex2Brenol</LoginName>"
      "<Password>x</Password><ApiVer>2</ApiVer></Login></soap12:Body></soap12:Envelope>";
  body.resize(size, ' ');
  return body;
}

std::string Chunked(const std::string& body) {
  std::string out;
  constexpr size_t kPiece = 64 * 1024;
  char size[32];
  for (size_t at = 0; at < body.size(); at += kPiece) {
    const size_t length = std::min(kPiece, body.size() - at);
    std::snprintf(size, sizeof size, "%zx\r\n", length);
    out += size + body.substr(at, length) + "\r\n";
  }
  return out + "0\r\n\r\n";
}

wsSoap Client(const TranslationPortal& portal, std::chrono::milliseconds timeout) {
  return wsSoap({FromUtf8(portal.Origin()) + String(kPortalPath), u"PlugKorvex2Brenol", timeout});
}

constexpr size_t kLimit = TranslationPortal::kRequestLimit;

TEST(PortalRequests, ABodyOfTheLimitIsServed) {
  const TranslationPortal portal;
  Verbatim client(portal.Port());
  ASSERT_TRUE(client.Connected());
  const std::string body = LoginOfSize(kLimit);
  ASSERT_TRUE(client.Send(Head("Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n") +
                          body));
  const std::optional<std::string> answer = client.UntilClosed(5s);
  ASSERT_TRUE(answer);
  EXPECT_THAT(*answer, StartsWith("HTTP/1.1 200 "));
  EXPECT_THAT(portal.Operations(), ::testing::ElementsAre("Login"));
}

TEST(PortalRequests, ALargerStatedBodyIsRefusedUnread) {
  const TranslationPortal portal;
  Verbatim client(portal.Port());
  ASSERT_TRUE(client.Connected());
  // 512 MiB announced, a little sent: the refusal comes at once, nothing more is waited for.
  ASSERT_TRUE(client.Send(Head("Content-Length: 536870912\r\n\r\n") + LoginOfSize(1024)));
  const std::optional<std::string> answer = client.UntilClosed(TranslationPortal::kReadTimeout / 2);
  ASSERT_TRUE(answer) << "the stand-in waits for the body";
  EXPECT_THAT(*answer, StartsWith("HTTP/1.1 413 "));
  EXPECT_THAT(*answer, HasSubstr("The request is larger than 4 MiB."));
  EXPECT_THAT(portal.Calls(), IsEmpty());
}

TEST(PortalRequests, ALargerBodyWithoutAStatedLengthIsRefused) {
  const TranslationPortal portal;
  Verbatim client(portal.Port());
  ASSERT_TRUE(client.Connected());
  // The whole request is sent when the stand-in reads it all; a refusal may cut the sending short.
  client.Send(Head("Transfer-Encoding: chunked\r\n\r\n") + Chunked(LoginOfSize(kLimit + 1)));
  EXPECT_TRUE(client.UntilClosed(5s)) << "the connection stays open";
  EXPECT_THAT(portal.Calls(), IsEmpty());
}

TEST(PortalRequests, AnEndlessHeaderIsCutOff) {
  const TranslationPortal portal;
  Verbatim client(portal.Port());
  ASSERT_TRUE(client.Connected());
  client.Send(Head("X-Padding: ") + std::string(TranslationPortal::kHeadLimit, 'a'));
  EXPECT_TRUE(client.UntilClosed(TranslationPortal::kReadTimeout / 2)) << "the stand-in goes on reading";
  EXPECT_THAT(portal.Calls(), IsEmpty());
}

TEST(PortalConnections, HalfRequestsDoNotKeepALoginWaiting) {
  const TranslationPortal portal;
  // Three times as many stalled clients as the stand-in once had workers.
  std::vector<std::unique_ptr<Verbatim>> stalled;
  for (int i = 0; i < 24; ++i) {
    stalled.push_back(std::make_unique<Verbatim>(portal.Port()));
    ASSERT_TRUE(stalled.back()->Connected());
    ASSERT_TRUE(stalled.back()->Send(Head("Content-Le")));
  }
  const Clock::time_point start = Clock::now();
  EXPECT_NO_THROW(Client(portal, 3s).Login(u"PlugKorvex2Brenol", u"x", 2));
  // Answered long before the stalled clients' pause could have ended their turn.
  EXPECT_LT(Clock::now() - start, TranslationPortal::kReadTimeout / 2);
}

TEST(PortalConnections, ClientsThatStallAreCutOff) {
  const TranslationPortal portal;
  const auto slack = 1s;
  {
    Verbatim silent(portal.Port());
    ASSERT_TRUE(silent.Connected());
    EXPECT_TRUE(silent.UntilClosed(TranslationPortal::kReadTimeout + slack)) << "a client that sends nothing";
  }
  {
    Verbatim half(portal.Port());
    ASSERT_TRUE(half.Send(Head("Content-Le")));
    EXPECT_TRUE(half.UntilClosed(TranslationPortal::kReadTimeout + slack)) << "a client that stops half-way";
  }
  {
    // A byte at a time, each well within the pause allowed: the request as a whole takes too long.
    Verbatim trickle(portal.Port());
    const Clock::time_point start = Clock::now();
    bool closed = false;
    for (const char byte : Head("Content-Length: 10\r\n\r\n")) {
      if (!trickle.Send(std::string_view(&byte, 1)) || trickle.UntilClosed(TranslationPortal::kReadTimeout / 4)) {
        closed = true;
        break;
      }
      if (Clock::now() - start > TranslationPortal::kRequestTime + slack) break;
    }
    EXPECT_TRUE(closed) << "a client that sends a byte at a time";
  }
  EXPECT_THAT(portal.Calls(), IsEmpty());
  // The stand-in still serves.
  EXPECT_NO_THROW(Client(portal, 3s).Login(u"PlugKorvex2Brenol", u"x", 2));
}

}  // namespace
