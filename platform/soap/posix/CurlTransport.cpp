// HttpTransport on Linux: one libcurl easy handle per transport, keeping its connection and an
// in-memory cookie store; its URL parser tells origins.
#include <curl/curl.h>

#include <cctype>

#include "soap/HttpTransport.h"
#include "soap/SoapLimits.h"

namespace {

// Gives an empty string when libcurl cannot give the part, for example a port the address does not
// name when CURLU_DEFAULT_PORT is not passed.
std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text) return {};
  std::string value(text);
  curl_free(text);
  return value;
}

// Keeps what arrives up to the answer's limit; past it, a short count makes libcurl stop reading.
size_t Append(char* data, size_t size, size_t count, void* target) {
  // Returning any count other than size * count makes libcurl abort with a write error; Post then
  // sees received.TooLarge() and reports TooLarge.
  return static_cast<SoapAnswerBytes*>(target)->Append(std::string_view(data, size * count)) ? size * count : 0;
}

class CurlTransport final : public HttpTransport {
 public:
  explicit CurlTransport(const Options& options) : handle_(curl_easy_init()), limit_(options.answerLimit) {
    if (!handle_) throw HttpFailure(HttpFailure::Kind::Other, "libcurl cannot start a connection");
    // On a failure, libcurl writes its detailed message here, and Fail prefers it to the generic
    // text of the code.
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, error_);
    // libcurl is kept from using signals, which matters when other threads run in the process.
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    // Only the scheme the address names, for the request and for any redirect.
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, options.scheme.c_str());
    curl_easy_setopt(handle_, CURLOPT_REDIR_PROTOCOLS_STR, options.scheme.c_str());
    // Redirects are never followed here; CURLINFO_REDIRECT_URL still supplies the target of a 3xx
    // answer.
    curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 0L);
    // An empty file name turns on the cookie engine without reading a file, so cookies persist
    // across the Post calls on this handle.
    curl_easy_setopt(handle_, CURLOPT_COOKIEFILE, "");  // cookies in memory, for this client only
    curl_easy_setopt(handle_, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
    // An answer that states a larger size is refused before its body is read.
    curl_easy_setopt(handle_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit_));
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(handle_, CURLOPT_POST, 1L);
  }
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;
  ~CurlTransport() override { curl_easy_cleanup(handle_); }

  Answer Post(const std::string& address, const std::string& contentType, std::string_view body) override {
    const std::string header = "Content-Type: " + contentType;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
    // An empty "Expect:" removes libcurl's Expect: 100-continue header, so the body is sent
    // without waiting for the server's go-ahead.
    for (const char* line : {header.c_str(), "Expect:"}) {
      curl_slist* const longer = curl_slist_append(headers.get(), line);
      if (!longer) throw HttpFailure(HttpFailure::Kind::Other, "out of memory");
      // curl_slist_append returns the same head once the list exists; calling reset without
      // release would free the list that was just extended.
      headers.release();
      headers.reset(longer);
    }
    // The handle must not keep pointers to the headers, the body and the answer after this call.
    struct Forget {
      CURL* curl;
      ~Forget() {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
      }
    } const forget{handle_};
    // A fresh buffer is used for each request, so bytes from an earlier answer or a redirect never
    // mix in.
    SoapAnswerBytes received(limit_);
    // The buffer is cleared so that a message from an earlier call is not reported for this one.
    error_[0] = '\0';
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, body.data());
    // The size is given explicitly, so the body need not end in a NUL and may hold zero bytes.
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(handle_, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &received);
    const CURLcode result = curl_easy_perform(handle_);
    if (result != CURLE_OK) Fail(result, received.TooLarge());
    Answer answer;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &answer.status);
    char* location = nullptr;
    // With following off, libcurl still reports the Location target here, or null when there is
    // none. The text belongs to the handle, so it is copied.
    curl_easy_getinfo(handle_, CURLINFO_REDIRECT_URL, &location);
    if (location) answer.location = location;
    answer.bytes = std::move(received.Bytes());
    return answer;
  }

 private:
  [[noreturn]] void Fail(CURLcode result, bool tooLarge) const {
    const std::string detail = error_[0] ? error_ : curl_easy_strerror(result);
    // TooLarge is checked before the switch, since the write callback's abort arrives as a write
    // error and a stated size past the limit arrives as CURLE_FILESIZE_EXCEEDED.
    if (tooLarge || result == CURLE_FILESIZE_EXCEEDED) throw HttpFailure(HttpFailure::Kind::TooLarge, detail);
    switch (result) {
      case CURLE_OPERATION_TIMEDOUT:
        throw HttpFailure(HttpFailure::Kind::Timeout, detail);
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_CONNECT:
        throw HttpFailure(HttpFailure::Kind::NoConnection, detail);
      case CURLE_PARTIAL_FILE:
      case CURLE_RECV_ERROR:
      case CURLE_GOT_NOTHING:
      case CURLE_SEND_ERROR:
        throw HttpFailure(HttpFailure::Kind::BrokenOff, detail);
      default:
        throw HttpFailure(HttpFailure::Kind::Other, detail);
    }
  }

  CURL* handle_;
  std::size_t limit_;
  char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace

std::optional<HttpOrigin> HttpOriginOf(const std::string& address) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  // Without flags the parser requires a scheme, so a relative address or one with no scheme gives
  // nothing.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return std::nullopt;
  HttpOrigin origin{UrlPart(url.get(), CURLUPART_SCHEME), UrlPart(url.get(), CURLUPART_HOST),
                    UrlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)};
  for (std::string* part : {&origin.scheme, &origin.host})
    for (char& c : *part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return origin;
}

std::unique_ptr<HttpTransport> HttpTransport::Open(const Options& options) {
  // The constructor raises HttpFailure when libcurl cannot create a handle.
  return std::make_unique<CurlTransport>(options);
}
