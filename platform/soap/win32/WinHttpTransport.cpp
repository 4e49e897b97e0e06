// HttpTransport on Windows: WinHTTP. One session per transport keeps the connection pool and the
// cookies the server sets; WinHTTP's own redirect handling is off, so a 3xx answer comes back with
// its Location for SoapClient to judge.
//
// The timeout bounds the whole request, whatever the peer does: WinHTTP's own timeouts bound each
// phase only (a peer that sends a byte now and then, of its head or of its body, never trips
// them), so the session is asynchronous, every step (sending, the head, each read) is awaited no
// longer than the request's deadline, and a request still running then is closed, which cancels
// it. Each phase's own timeout is still set to the time left, so WinHTTP lets go of a cancelled
// request soon.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "rtl/win32/WideText.h"
#include "soap/HttpTransport.h"
#include "soap/SoapLimits.h"

namespace {

// The system's text for a WinHTTP or Win32 error code.
std::string ErrorText(DWORD code) {
  wchar_t* text = nullptr;
  DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  HMODULE const winhttp = GetModuleHandleW(L"winhttp.dll");
  if (code >= WINHTTP_ERROR_BASE && code <= WINHTTP_ERROR_LAST && winhttp != nullptr) flags |= FORMAT_MESSAGE_FROM_HMODULE;
  const DWORD length = FormatMessageW(flags, winhttp, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string result = length != 0 ? Utf8Text(std::wstring_view(text, length)) : std::string();
  if (text != nullptr) LocalFree(text);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' ')) result.pop_back();
  const std::string number = "WinHTTP error " + std::to_string(code);
  return result.empty() ? number : result + " (" + number + ")";
}

[[noreturn]] void Fail(DWORD code) {
  switch (code) {
    case ERROR_WINHTTP_TIMEOUT:
    case WSAETIMEDOUT:  // Wine's WinHTTP may pass on the socket's own
      throw HttpFailure(HttpFailure::Kind::Timeout, ErrorText(code));
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      throw HttpFailure(HttpFailure::Kind::NoConnection, ErrorText(code));
    case ERROR_WINHTTP_CONNECTION_ERROR:
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
      throw HttpFailure(HttpFailure::Kind::BrokenOff, ErrorText(code));
    default:
      throw HttpFailure(HttpFailure::Kind::Other, ErrorText(code));
  }
}

// A WinHTTP handle, closed when it goes out of scope.
class Handle {
 public:
  explicit Handle(HINTERNET h = nullptr) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (h_ != nullptr) WinHttpCloseHandle(h_);
  }
  HINTERNET get() const { return h_; }

 private:
  HINTERNET h_;
};

// The parts of an address as WinHTTP reads it.
struct Url {
  INTERNET_SCHEME scheme = INTERNET_SCHEME_HTTP;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring pathAndQuery;
};

bool Crack(const std::string& address, Url& url) {
  const std::wstring text = WideText(address);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  parts.dwSchemeLength = static_cast<DWORD>(-1);
  if (text.empty() || !WinHttpCrackUrl(text.c_str(), static_cast<DWORD>(text.size()), 0, &parts)) return false;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return false;
  if (parts.lpszHostName == nullptr || parts.dwHostNameLength == 0) return false;
  url.scheme = parts.nScheme;
  url.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  url.port = parts.nPort;
  url.pathAndQuery.assign(parts.lpszUrlPath != nullptr ? parts.lpszUrlPath : L"", parts.dwUrlPathLength);
  if (parts.lpszExtraInfo != nullptr) url.pathAndQuery.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (url.pathAndQuery.empty()) url.pathAndQuery = L"/";
  return true;
}

using Clock = std::chrono::steady_clock;

// What one request shares with WinHTTP's callback, which runs on the system's threads: the
// outcome of the step in progress (sending, the headers, one read) and the buffer a read fills.
// The request's handle holds a reference until WinHTTP reports the handle closed, so a step that
// completes after the caller gave up at its deadline still finds all of this.
class Exchange {
 public:
  static constexpr DWORD kBufferSize = 16384;

  Exchange() : completed_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), closed_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;
  ~Exchange() {
    if (completed_ != nullptr) CloseHandle(completed_);
    if (closed_ != nullptr) CloseHandle(closed_);
  }
  bool Ready() const { return completed_ != nullptr && closed_ != nullptr; }

  char* Buffer() { return buffer_; }
  // Keeps what a request sends for as long as WinHTTP may read it.
  const std::wstring& KeepHeaders(std::wstring headers) { return headers_ = std::move(headers); }
  const std::string& KeepBody(std::string_view body) { return body_.assign(body); }

  // The step in progress ends: with a WinHTTP error code, or 0 and the bytes it read.
  void Complete(DWORD error, DWORD bytes) {
    {
      const std::lock_guard lock(mutex_);
      error_ = error;
      bytes_ = bytes;
    }
    SetEvent(completed_);
  }
  // The step ends within the time left: the bytes it read; raises HttpFailure on its error or
  // when the deadline comes first (the caller then closes the request, which cancels the step).
  DWORD Await(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const DWORD wait = left <= 0 ? 0 : static_cast<DWORD>(std::min<long long>(left, INFINITE - 1));
    if (WaitForSingleObject(completed_, wait) != WAIT_OBJECT_0) Fail(ERROR_WINHTTP_TIMEOUT);
    const std::lock_guard lock(mutex_);
    if (error_ != 0) Fail(error_);
    return bytes_;
  }

  // The handle's own reference, given up when WinHTTP reports the handle closed.
  void HoldWhileOpen(std::shared_ptr<Exchange> self) { whileOpen_ = std::move(self); }
  void Closed() {
    const std::shared_ptr<Exchange> last = std::move(whileOpen_);
    SetEvent(closed_);
  }
  // Waits for the report that the handle is closed, at most `wait`; false when it did not come.
  bool AwaitClosed(DWORD wait) const { return WaitForSingleObject(closed_, wait) == WAIT_OBJECT_0; }

 private:
  HANDLE completed_;
  HANDLE closed_;
  std::mutex mutex_;
  DWORD error_ = 0;
  DWORD bytes_ = 0;
  std::shared_ptr<Exchange> whileOpen_;
  std::wstring headers_;
  std::string body_;
  char buffer_[kBufferSize] = {};
};

void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID information, DWORD length) {
  auto* const exchange = reinterpret_cast<Exchange*>(context);
  if (exchange == nullptr) return;
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
      exchange->Complete(0, 0);
      break;
    case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
      exchange->Complete(0, *static_cast<const DWORD*>(information));
      break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
      exchange->Complete(0, length);
      break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
      exchange->Complete(static_cast<const WINHTTP_ASYNC_RESULT*>(information)->dwError, 0);
      break;
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
      exchange->Closed();
      break;
    default:
      break;
  }
}

constexpr DWORD kReported = WINHTTP_CALLBACK_FLAG_SENDREQUEST_COMPLETE | WINHTTP_CALLBACK_FLAG_HEADERS_AVAILABLE |
                            WINHTTP_CALLBACK_FLAG_DATA_AVAILABLE | WINHTTP_CALLBACK_FLAG_READ_COMPLETE |
                            WINHTTP_CALLBACK_FLAG_REQUEST_ERROR | WINHTTP_CALLBACK_FLAG_HANDLES;

// How much longer than the time left WinHTTP's own wait for a phase may be.
constexpr long long kPhaseGrace = 100;

// How long closing a request waits for WinHTTP to let go of it. A finished request goes at once;
// a cancelled one as soon as the receipt in progress ends, which Wine lets run on.
constexpr DWORD kClosingWait = 250;

// Keeps this module loaded for the rest of the process: WinHTTP may still call OnStatus for a
// request it has not let go of, and the code must be there when it does.
void StayLoaded() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&OnStatus), &module);
}

// An asynchronous request and its exchange. Closing the handle cancels a step in progress; the
// exchange outlives the handle until WinHTTP reports it closed.
class Request {
 public:
  Request(HINTERNET connection, const Url& url) : exchange_(std::make_shared<Exchange>()) {
    if (!exchange_->Ready()) Fail(GetLastError());
    handle_ = WinHttpOpenRequest(connection, L"POST", url.pathAndQuery.c_str(), nullptr, WINHTTP_NO_REFERER,
                                 WINHTTP_DEFAULT_ACCEPT_TYPES,
                                 url.scheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    if (handle_ == nullptr) Fail(GetLastError());
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(exchange_.get());
    if (!WinHttpSetOption(handle_, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context) ||
        WinHttpSetStatusCallback(handle_, &OnStatus, kReported, 0) == WINHTTP_INVALID_STATUS_CALLBACK) {
      const DWORD error = GetLastError();
      WinHttpCloseHandle(handle_);
      Fail(error);
    }
    exchange_->HoldWhileOpen(exchange_);
  }
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  ~Request() {
    WinHttpCloseHandle(handle_);
    if (!exchange_->AwaitClosed(kClosingWait)) StayLoaded();
  }

  HINTERNET get() const { return handle_; }
  Exchange& exchange() const { return *exchange_; }
  DWORD_PTR Context() const { return reinterpret_cast<DWORD_PTR>(exchange_.get()); }

 private:
  std::shared_ptr<Exchange> exchange_;
  HINTERNET handle_ = nullptr;
};

class WinHttpTransport final : public HttpTransport {
 public:
  explicit WinHttpTransport(const Options& options)
      : scheme_(options.scheme == "https" ? INTERNET_SCHEME_HTTPS : INTERNET_SCHEME_HTTP),
        timeout_(options.timeout),
        limit_(options.answerLimit),
        session_(WinHttpOpen(WideText(options.userAgent).c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                             WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC)) {
    if (session_.get() == nullptr) Fail(GetLastError());
  }

  Answer Post(const std::string& address, const std::string& contentType, std::string_view body) override {
    const Clock::time_point deadline = Clock::now() + timeout_;
    Url url;
    if (!Crack(address, url)) throw HttpFailure(HttpFailure::Kind::Other, "the address " + address + " cannot be read");
    if (url.scheme != scheme_) throw HttpFailure(HttpFailure::Kind::Other, "the address " + address + " has another scheme");
    const Handle connection(WinHttpConnect(session_.get(), url.host.c_str(), url.port, 0));
    if (connection.get() == nullptr) Fail(GetLastError());
    const Request request(connection.get(), url);
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(request.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);

    const std::wstring& header = request.exchange().KeepHeaders(L"Content-Type: " + WideText(contentType));
    const std::string& sent = request.exchange().KeepBody(body);
    Bound(request.get(), deadline);
    if (!WinHttpSendRequest(request.get(), header.c_str(), static_cast<DWORD>(header.size()),
                            const_cast<char*>(sent.data()), static_cast<DWORD>(sent.size()),
                            static_cast<DWORD>(sent.size()), request.Context()))
      Fail(GetLastError());
    request.exchange().Await(deadline);
    Bound(request.get(), deadline);
    if (!WinHttpReceiveResponse(request.get(), nullptr)) Fail(GetLastError());
    request.exchange().Await(deadline);

    Answer answer;
    answer.status = static_cast<long>(Status(request.get()));
    if (answer.status >= 300 && answer.status < 400) answer.location = Header(request.get(), WINHTTP_QUERY_LOCATION);
    answer.bytes = Body(request, deadline);
    return answer;
  }

 private:
  // Gives each of WinHTTP's own waits (name, connection, sending, each receipt, the whole head of
  // the answer) what is left until the deadline and a little more: the deadline itself is kept by
  // Exchange::Await, and these only make WinHTTP let go of a cancelled request soon after.
  static void Bound(HINTERNET request, Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) Fail(ERROR_WINHTTP_TIMEOUT);
    const int ms = static_cast<int>(std::min<long long>(left + kPhaseGrace, 0x7FFFFFFF));
    if (!WinHttpSetTimeouts(request, ms, ms, ms, ms)) Fail(GetLastError());
    DWORD head = static_cast<DWORD>(ms);
    WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &head, sizeof head);
  }

  static DWORD Status(HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                             &status, &size, WINHTTP_NO_HEADER_INDEX))
      Fail(GetLastError());
    return status;
  }

  static std::string Header(HINTERNET request, DWORD which) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                        WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return {};
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (!WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size, WINHTTP_NO_HEADER_INDEX))
      return {};
    return Utf8Text(std::wstring_view(text.data(), size / sizeof(wchar_t)));
  }

  std::string Body(const Request& request, Clock::time_point deadline) const {
    SoapAnswerBytes answer(limit_);
    Exchange& exchange = request.exchange();
    for (;;) {
      // What has arrived, then that much: each step waits for one receipt at most, so a
      // cancelled request ends with it.
      Bound(request.get(), deadline);
      if (!WinHttpQueryDataAvailable(request.get(), nullptr)) Fail(GetLastError());
      const DWORD available = std::min(exchange.Await(deadline), Exchange::kBufferSize);
      DWORD got = 0;
      if (available != 0) {
        if (!WinHttpReadData(request.get(), exchange.Buffer(), available, nullptr)) Fail(GetLastError());
        got = exchange.Await(deadline);
      }
      if (got == 0) {
        // A connection that closes early can read as the answer's end: the length it promised
        // tells the two apart.
        DWORD promised = 0;
        DWORD size = sizeof promised;
        if (WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &promised, &size, WINHTTP_NO_HEADER_INDEX) &&
            answer.Bytes().size() < promised)
          throw HttpFailure(HttpFailure::Kind::BrokenOff, "the answer ended after " +
                                                              std::to_string(answer.Bytes().size()) + " of " +
                                                              std::to_string(promised) + " bytes");
        return std::move(answer.Bytes());
      }
      if (!answer.Append(std::string_view(exchange.Buffer(), got)))
        throw HttpFailure(HttpFailure::Kind::TooLarge, "the answer is larger than the limit");
    }
  }

  INTERNET_SCHEME scheme_;
  std::chrono::milliseconds timeout_;
  std::size_t limit_;
  Handle session_;
};

}  // namespace

std::optional<HttpOrigin> HttpOriginOf(const std::string& address) {
  Url url;
  if (!Crack(address, url)) return std::nullopt;
  HttpOrigin origin{url.scheme == INTERNET_SCHEME_HTTPS ? "https" : "http", Utf8Text(url.host),
                    std::to_string(url.port)};
  for (char& c : origin.host) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return origin;
}

std::unique_ptr<HttpTransport> HttpTransport::Open(const Options& options) {
  return std::make_unique<WinHttpTransport>(options);
}
