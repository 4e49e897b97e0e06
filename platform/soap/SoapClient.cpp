// SoapClient: envelopes built and read with pugixml, posted through the platform's HTTP transport
// (one per client), with the rules for addresses and redirects kept here.
#include "soap/SoapClient.h"

#include "rtl/Convert.h"
#include "rtl/Format.h"

namespace {

// Post follows at most this many redirects. With redirects counting 0, 1, 2 and 3, the fourth 3xx
// answer fails, so one call sends at most four requests.
constexpr int kMaxRedirects = 3;

std::string Utf8(StringView text) { return ToUtf8(text); }

// Writes the document into a string, without indentation.
struct StringWriter : pugi::xml_writer {
  std::string text;
  // pugixml may call write several times during one save; the pieces are appended in the order
  // they arrive.
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// The namespace a prefix stands for at this element.
std::string Resolve(pugi::xml_node element, std::string_view prefix) {
  // An empty prefix looks up the default declaration "xmlns"; a prefix "soap12" looks up
  // "xmlns:soap12".
  const std::string attribute = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
  // The walk runs from the element up through its element ancestors, so the nearest declaration
  // wins. It stops at the document node, whose type is not node_element.
  for (pugi::xml_node node = element; node && node.type() == pugi::node_element; node = node.parent()) {
    if (const pugi::xml_attribute declared = node.attribute(attribute.c_str())) return declared.value();
  }
  return {};
}

std::string_view Prefix(pugi::xml_node element) {
  const std::string_view name = element.name();
  const size_t colon = name.find(':');
  // "soap12:Body" gives "soap12"; "Body" gives an empty prefix, which Resolve treats as the
  // default namespace.
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

}  // namespace

std::string_view LocalName(pugi::xml_node element) {
  const std::string_view name = element.name();
  const size_t colon = name.find(':');
  // Only the first colon splits the name: "a:b" gives "b", and "Body" stays "Body".
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string NamespaceOf(pugi::xml_node element) { return Resolve(element, Prefix(element)); }

pugi::xml_node ChildElement(pugi::xml_node parent, std::string_view ns, std::string_view localName) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    // Children match by namespace URI rather than by prefix, so an answer that binds any prefix to
    // the same URI is found. An empty parent has no children and gives an empty node.
    if (child.type() == pugi::node_element && LocalName(child) == localName && NamespaceOf(child) == ns) return child;
  }
  return {};
}

pugi::xml_node FirstChildElement(pugi::xml_node parent) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    // Text, comment and other non-element nodes are skipped.
    if (child.type() == pugi::node_element) return child;
  }
  return {};
}

SoapClient::SoapClient(Settings settings) : settings_(std::move(settings)) {
  // The address is parsed once here for its scheme. The transport then speaks only that scheme,
  // for the first request and for every redirect.
  const std::optional<HttpOrigin> origin = HttpOriginOf(Utf8(settings_.address));
  if (!origin || (origin->scheme != "http" && origin->scheme != "https"))
    throw ESoapError(Format(u"The address %s is not an http:// or https:// address.", {settings_.address}));
  // The bounds are checked before the transport exists, so a timeout below the shortest, which a
  // transport could read as no timeout at all, never reaches it.
  if (const String fault = SoapLimitsFault(settings_.timeout, settings_.answerLimit); !fault.empty())
    throw ESoapError(Format(u"The client of %s cannot start: %s.", {settings_.address, fault}));
  try {
    http_ = HttpTransport::Open({origin->scheme, Utf8(settings_.userAgent), settings_.timeout, settings_.answerLimit});
  } catch (const HttpFailure& failure) {
    // Only a start failure of the transport is turned into ESoapError here; the message is the
    // transport's own detail.
    throw ESoapError(FromUtf8(failure.what()));
  }
}

SoapClient::~SoapClient() = default;

void SoapClient::Fail(std::string_view operation, StringView why) const {
  throw ESoapError(Format(u"%s at %s failed: %s", {FromUtf8(operation), settings_.address, String(why)}));
}

std::pair<long, std::string> SoapClient::Post(std::string_view operation, const std::string& action,
                                              const std::string& body) {
  // With ns "urn:x/" and operation "Login", the header ends in action="urn:x/Login".
  const std::string contentType = "application/soap+xml; charset=utf-8; action=\"" + action + "\"";
  const std::string start = Utf8(settings_.address);
  // Every hop is compared with this origin of the configured address, not with the previous hop's.
  // The constructor has already checked that it can be read.
  const std::optional<HttpOrigin> origin = HttpOriginOf(start);
  std::string address = start;
  for (int redirects = 0;; ++redirects) {
    HttpTransport::Answer answer;
    try {
      answer = http_->Post(address, contentType, body);
    } catch (const HttpFailure& failure) {
      const String detail = FromUtf8(failure.what());
      // Fail never returns, so no case falls through into the next one.
      switch (failure.kind()) {
        case HttpFailure::Kind::Timeout:
          Fail(operation, Format(u"no answer within %s (%s)",
                                 {FloatToStr(static_cast<double>(settings_.timeout.count()) / 1000) + u" s", detail}));
        case HttpFailure::Kind::NoConnection:
          Fail(operation, u"no connection (" + detail + u")");
        case HttpFailure::Kind::BrokenOff:
          Fail(operation, u"the connection broke off (" + detail + u")");
        case HttpFailure::Kind::TooLarge:
          // The transport's detail is dropped here; the message names the limit instead.
          Fail(operation, SoapAnswerTooLarge(settings_.answerLimit));
        default:
          Fail(operation, detail);
      }
    }
    const long status = answer.status;
    // Every status outside 300 to 399 is returned, errors included, because Call looks for a SOAP
    // fault before it judges the status.
    if (status < 300 || status >= 400) return {status, std::move(answer.bytes)};

    if (answer.location.empty())
      Fail(operation, Format(u"HTTP status %d without a new address", {static_cast<int>(status)}));
    const std::string& target = answer.location;
    // A target that cannot be read has no origin, which never equals the start's origin, so it
    // fails here as well.
    if (HttpOriginOf(target) != origin)
      Fail(operation, Format(u"the endpoint redirects to %s, another scheme, host or port; the redirect was not followed",
                             {FromUtf8(target)}));
    // The origin check comes first, so a foreign redirect is reported as such even on the last
    // allowed hop.
    if (redirects == kMaxRedirects) Fail(operation, u"too many redirects");
    // The next POST sends the same body and content type to the new target.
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
  // The operation element has no prefix and declares ns as the default namespace, so the children
  // that fill adds without a prefix belong to ns.
  pugi::xml_node element = envelope.append_child("soap12:Body").append_child(std::string(operation).c_str());
  element.append_attribute("xmlns") = std::string(ns).c_str();
  if (fill) fill(element);
  StringWriter body;
  // format_raw writes no indentation or line breaks; the declaration node is written first.
  request.save(body, "", pugi::format_raw);

  const auto [status, bytes] = Post(operation, std::string(ns) + std::string(operation), body.text);

  // The document lives on the heap and moves into the Answer, which keeps the response node
  // pointing into live memory.
  auto answer = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result parsed = answer->load_buffer(bytes.data(), bytes.size());
  const pugi::xml_node root = answer->document_element();
  const pugi::xml_node answerBody = parsed ? ChildElement(root, kSoap12Namespace, "Body") : pugi::xml_node();
  // The answer counts as an envelope only when it parsed, its root is Envelope in the SOAP 1.2
  // namespace, and it has a Body child in that namespace.
  const bool envelopeOk = parsed && LocalName(root) == "Envelope" && NamespaceOf(root) == kSoap12Namespace && answerBody;
  if (envelopeOk) {
    const pugi::xml_node first = FirstChildElement(answerBody);
    // A fault is looked for before the status is judged, because the status that comes with it may
    // be an error. An empty Body gives an empty node with an empty name, which does not match.
    if (LocalName(first) == "Fault" && NamespaceOf(first) == kSoap12Namespace) {
      // A missing Code/Value or Reason/Text yields an empty node with empty text, so the fault is
      // still raised, with an empty code or reason.
      const String code = FromUtf8(
          ChildElement(ChildElement(first, kSoap12Namespace, "Code"), kSoap12Namespace, "Value").text().get());
      const String reason = FromUtf8(
          ChildElement(ChildElement(first, kSoap12Namespace, "Reason"), kSoap12Namespace, "Text").text().get());
      throw ESoapFault(Format(u"%s at %s failed: the service reported a fault: %s",
                              {FromUtf8(operation), settings_.address, reason}),
                       code, reason);
    }
  }
  // The status is checked first, so a 500 without a fault reports its status rather than a parse
  // error.
  if (status != 200) Fail(operation, Format(u"HTTP status %d without a SOAP fault", {static_cast<int>(status)}));
  if (!parsed) Fail(operation, u"the answer is not well-formed XML (" + FromUtf8(parsed.description()) + u")");
  if (!envelopeOk) Fail(operation, u"the answer is not a SOAP 1.2 envelope");
  const std::string responseName = std::string(operation) + "Response";
  // The response must be a direct child of Body in ns; for "Login" that is "LoginResponse".
  const pugi::xml_node response = ChildElement(answerBody, ns, responseName);
  if (!response) Fail(operation, u"the answer lacks " + FromUtf8(responseName));
  return Answer(std::move(answer), response);
}
