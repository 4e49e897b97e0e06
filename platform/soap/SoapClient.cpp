// SoapClient: envelopes built and read with pugixml, posted with one libcurl handle per client.
#include "soap/SoapClient.h"

#include <curl/curl.h>

#include <cctype>

#include "rtl/Convert.h"
#include "rtl/Format.h"

namespace {

constexpr int kMaxRedirects = 3;

std::string Utf8(StringView text) { return ToUtf8(text); }

// The parts of an address that make its origin; empty parts when it cannot be read.
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  bool operator==(const Origin&) const = default;
};

std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text) return {};
  std::string value(text);
  curl_free(text);
  return value;
}

std::optional<Origin> OriginOf(const std::string& address) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return std::nullopt;
  Origin origin{UrlPart(url.get(), CURLUPART_SCHEME), UrlPart(url.get(), CURLUPART_HOST),
                UrlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)};
  for (std::string* part : {&origin.scheme, &origin.host})
    for (char& c : *part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return origin;
}

// Keeps what arrives up to the answer's limit; past it, a short count makes libcurl stop reading.
size_t Append(char* data, size_t size, size_t count, void* target) {
  return static_cast<SoapAnswerBytes*>(target)->Append(std::string_view(data, size * count)) ? size * count : 0;
}

// Writes the document into a string, without indentation.
struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// The namespace a prefix stands for at this element.
std::string Resolve(pugi::xml_node element, std::string_view prefix) {
  const std::string attribute = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
  for (pugi::xml_node node = element; node && node.type() == pugi::node_element; node = node.parent()) {
    if (const pugi::xml_attribute declared = node.attribute(attribute.c_str())) return declared.value();
  }
  return {};
}

std::string_view Prefix(pugi::xml_node element) {
  const std::string_view name = element.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

}  // namespace

std::string_view LocalName(pugi::xml_node element) {
  const std::string_view name = element.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string NamespaceOf(pugi::xml_node element) { return Resolve(element, Prefix(element)); }

pugi::xml_node ChildElement(pugi::xml_node parent, std::string_view ns, std::string_view localName) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && LocalName(child) == localName && NamespaceOf(child) == ns) return child;
  }
  return {};
}

pugi::xml_node FirstChildElement(pugi::xml_node parent) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) return child;
  }
  return {};
}

// --- The HTTP side: one easy handle, its cookie store and its connection.

struct SoapClient::Http {
  Http() : handle(curl_easy_init()) {}
  ~Http() {
    if (handle) curl_easy_cleanup(handle);
  }
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  CURL* handle;
  char error[CURL_ERROR_SIZE] = {};
};

SoapClient::SoapClient(Settings settings) : settings_(std::move(settings)), http_(std::make_unique<Http>()) {
  const std::optional<Origin> origin = OriginOf(Utf8(settings_.address));
  if (!origin || (origin->scheme != "http" && origin->scheme != "https"))
    throw ESoapError(Format(u"The address %s is not an http:// or https:// address.", {settings_.address}));
  if (const String fault = SoapLimitsFault(settings_.timeout, settings_.answerLimit); !fault.empty())
    throw ESoapError(Format(u"The client of %s cannot start: %s.", {settings_.address, fault}));
  if (!http_->handle) throw ESoapError(u"libcurl cannot start a connection.");
  CURL* const curl = http_->handle;
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, http_->error);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Only the scheme the address names, for the request and for any redirect.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, origin->scheme.c_str());
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, origin->scheme.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // cookies in memory, for this client only
  curl_easy_setopt(curl, CURLOPT_USERAGENT, Utf8(settings_.userAgent).c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.timeout.count()));
  // An answer that states a larger size is refused before its body is read.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.answerLimit));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
}

SoapClient::~SoapClient() = default;

void SoapClient::Fail(std::string_view operation, StringView why) const {
  throw ESoapError(Format(u"%s at %s failed: %s", {FromUtf8(operation), settings_.address, String(why)}));
}

std::pair<long, std::string> SoapClient::Post(std::string_view operation, const std::string& action,
                                              const std::string& body) {
  CURL* const curl = http_->handle;
  const std::string contentType = "Content-Type: application/soap+xml; charset=utf-8; action=\"" + action + "\"";
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  for (const char* header : {contentType.c_str(), "Expect:"}) {
    curl_slist* const longer = curl_slist_append(headers.get(), header);
    if (!longer) Fail(operation, u"out of memory");
    headers.release();
    headers.reset(longer);
  }
  // The handle must not keep pointers to the headers and the body once this call is over.
  struct Forget {
    CURL* curl;
    ~Forget() {
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    }
  } const forget{curl};
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));

  const std::string start = Utf8(settings_.address);
  const std::optional<Origin> origin = OriginOf(start);
  std::string address = start;
  SoapAnswerBytes answer(settings_.answerLimit);
  for (int redirects = 0;; ++redirects) {
    answer.Clear();
    http_->error[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) {
      const String detail = FromUtf8(http_->error[0] ? http_->error : curl_easy_strerror(result));
      if (answer.TooLarge() || result == CURLE_FILESIZE_EXCEEDED)
        Fail(operation, SoapAnswerTooLarge(settings_.answerLimit));
      switch (result) {
        case CURLE_OPERATION_TIMEDOUT:
          Fail(operation, Format(u"no answer within %s (%s)",
                                 {FloatToStr(static_cast<double>(settings_.timeout.count()) / 1000) + u" s", detail}));
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
          Fail(operation, u"no connection (" + detail + u")");
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
          Fail(operation, u"the connection broke off (" + detail + u")");
        default:
          Fail(operation, detail);
      }
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 300 || status >= 400) return {status, std::move(answer.Bytes())};

    char* location = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
    if (!location) Fail(operation, Format(u"HTTP status %d without a new address", {static_cast<int>(status)}));
    const std::string target = location;
    if (OriginOf(target) != origin)
      Fail(operation, Format(u"the endpoint redirects to %s, another scheme, host or port; the redirect was not followed",
                             {FromUtf8(target)}));
    if (redirects == kMaxRedirects) Fail(operation, u"too many redirects");
    address = target;
  }
}

SoapClient::Answer SoapClient::Call(std::string_view ns, std::string_view operation,
                                    const std::function<void(pugi::xml_node)>& fill) {
  pugi::xml_document request;
  pugi::xml_node declaration = request.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node envelope = request.append_child("soap12:Envelope");
  envelope.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  envelope.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  envelope.append_attribute("xmlns:soap12") = std::string(kSoap12Namespace).c_str();
  pugi::xml_node element = envelope.append_child("soap12:Body").append_child(std::string(operation).c_str());
  element.append_attribute("xmlns") = std::string(ns).c_str();
  if (fill) fill(element);
  StringWriter body;
  request.save(body, "", pugi::format_raw);

  const auto [status, bytes] = Post(operation, std::string(ns) + std::string(operation), body.text);

  auto answer = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result parsed = answer->load_buffer(bytes.data(), bytes.size());
  const pugi::xml_node root = answer->document_element();
  const pugi::xml_node answerBody = parsed ? ChildElement(root, kSoap12Namespace, "Body") : pugi::xml_node();
  const bool envelopeOk = parsed && LocalName(root) == "Envelope" && NamespaceOf(root) == kSoap12Namespace && answerBody;
  if (envelopeOk) {
    const pugi::xml_node first = FirstChildElement(answerBody);
    if (LocalName(first) == "Fault" && NamespaceOf(first) == kSoap12Namespace) {
      const String code = FromUtf8(
          ChildElement(ChildElement(first, kSoap12Namespace, "Code"), kSoap12Namespace, "Value").text().get());
      const String reason = FromUtf8(
          ChildElement(ChildElement(first, kSoap12Namespace, "Reason"), kSoap12Namespace, "Text").text().get());
      throw ESoapFault(Format(u"%s at %s failed: the service reported a fault: %s",
                              {FromUtf8(operation), settings_.address, reason}),
                       code, reason);
    }
  }
  if (status != 200) Fail(operation, Format(u"HTTP status %d without a SOAP fault", {static_cast<int>(status)}));
  if (!parsed) Fail(operation, u"the answer is not well-formed XML (" + FromUtf8(parsed.description()) + u")");
  if (!envelopeOk) Fail(operation, u"the answer is not a SOAP 1.2 envelope");
  const std::string responseName = std::string(operation) + "Response";
  const pugi::xml_node response = ChildElement(answerBody, ns, responseName);
  if (!response) Fail(operation, u"the answer lacks " + FromUtf8(responseName));
  return Answer(std::move(answer), response);
}
