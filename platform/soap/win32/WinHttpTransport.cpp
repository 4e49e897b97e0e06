// HttpTransport on Windows: WinHTTP. One session per transport keeps the connection pool and the
// cookies the server sets; WinHTTP's own redirect handling is off, so a 3xx answer comes back with
// its Location for SoapClient to judge. WinHTTP bounds each phase of a request, not the whole, so
// every wait is given what is left of the request's time and the reads stop at the deadline.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "soap/HttpTransport.h"
#include "soap/SoapLimits.h"

namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
  return text;
}

std::string Utf8(const wchar_t* text, size_t length) {
  if (length == 0) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

// The system's text for a WinHTTP or Win32 error code.
std::string ErrorText(DWORD code) {
  wchar_t* text = nullptr;
  DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  HMODULE const winhttp = GetModuleHandleW(L"winhttp.dll");
  if (code >= WINHTTP_ERROR_BASE && code <= WINHTTP_ERROR_LAST && winhttp != nullptr) flags |= FORMAT_MESSAGE_FROM_HMODULE;
  const DWORD length = FormatMessageW(flags, winhttp, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string result = length != 0 ? Utf8(text, length) : std::string();
  if (text != nullptr) LocalFree(text);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' ')) result.pop_back();
  const std::string number = "WinHTTP error " + std::to_string(code);
  return result.empty() ? number : result + " (" + number + ")";
}

[[noreturn]] void Fail(DWORD code) {
  switch (code) {
    case ERROR_WINHTTP_TIMEOUT:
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
  const std::wstring text = Wide(address);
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

class WinHttpTransport final : public HttpTransport {
 public:
  explicit WinHttpTransport(const Options& options)
      : scheme_(options.scheme == "https" ? INTERNET_SCHEME_HTTPS : INTERNET_SCHEME_HTTP),
        timeout_(options.timeout),
        limit_(options.answerLimit),
        session_(WinHttpOpen(Wide(options.userAgent).c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                             WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0)) {
    if (session_.get() == nullptr) Fail(GetLastError());
  }

  Answer Post(const std::string& address, const std::string& contentType, std::string_view body) override {
    const Clock::time_point deadline = Clock::now() + timeout_;
    Url url;
    if (!Crack(address, url)) throw HttpFailure(HttpFailure::Kind::Other, "the address " + address + " cannot be read");
    if (url.scheme != scheme_) throw HttpFailure(HttpFailure::Kind::Other, "the address " + address + " has another scheme");
    const Handle connection(WinHttpConnect(session_.get(), url.host.c_str(), url.port, 0));
    if (connection.get() == nullptr) Fail(GetLastError());
    const Handle request(WinHttpOpenRequest(connection.get(), L"POST", url.pathAndQuery.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                            url.scheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    if (request.get() == nullptr) Fail(GetLastError());
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(request.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);

    const std::wstring header = L"Content-Type: " + Wide(contentType);
    Bound(request.get(), deadline);
    if (!WinHttpSendRequest(request.get(), header.c_str(), static_cast<DWORD>(header.size()),
                            const_cast<char*>(body.data()), static_cast<DWORD>(body.size()),
                            static_cast<DWORD>(body.size()), 0))
      Fail(GetLastError());
    Bound(request.get(), deadline);
    if (!WinHttpReceiveResponse(request.get(), nullptr)) Fail(GetLastError());

    Answer answer;
    answer.status = static_cast<long>(Status(request.get()));
    if (answer.status >= 300 && answer.status < 400) answer.location = Header(request.get(), WINHTTP_QUERY_LOCATION);
    answer.bytes = Body(request.get(), deadline);
    return answer;
  }

 private:
  // Gives the next waits of the request what is left until the deadline (at least 1 ms).
  static void Bound(HINTERNET request, Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) Fail(ERROR_WINHTTP_TIMEOUT);
    const int ms = static_cast<int>(std::min<long long>(left, 0x7FFFFFFF));
    if (!WinHttpSetTimeouts(request, ms, ms, ms, ms)) Fail(GetLastError());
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
    return Utf8(text.data(), size / sizeof(wchar_t));
  }

  std::string Body(HINTERNET request, Clock::time_point deadline) const {
    SoapAnswerBytes answer(limit_);
    char chunk[16384];
    for (;;) {
      Bound(request, deadline);
      DWORD got = 0;
      if (!WinHttpReadData(request, chunk, sizeof chunk, &got)) Fail(GetLastError());
      if (got == 0) {
        // A connection that closes early can read as the answer's end: the length it promised
        // tells the two apart.
        DWORD promised = 0;
        DWORD size = sizeof promised;
        if (WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &promised, &size, WINHTTP_NO_HEADER_INDEX) &&
            answer.Bytes().size() < promised)
          throw HttpFailure(HttpFailure::Kind::BrokenOff, "the answer ended after " +
                                                              std::to_string(answer.Bytes().size()) + " of " +
                                                              std::to_string(promised) + " bytes");
        return std::move(answer.Bytes());
      }
      if (!answer.Append(std::string_view(chunk, got)))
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
  HttpOrigin origin{url.scheme == INTERNET_SCHEME_HTTPS ? "https" : "http", Utf8(url.host.data(), url.host.size()),
                    std::to_string(url.port)};
  for (char& c : origin.host) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return origin;
}

std::unique_ptr<HttpTransport> HttpTransport::Open(const Options& options) {
  return std::make_unique<WinHttpTransport>(options);
}
