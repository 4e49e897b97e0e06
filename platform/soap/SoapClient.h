// SoapClient: calls of one SOAP 1.2 endpoint over HTTP or HTTPS, document style (the platform's
// HTTP transport, HttpTransport.h; pugixml for XML).
//
// A client speaks to one address, http:// or https:// and nothing else, with the user agent it is
// given; the timeout bounds each whole call, and an answer has at most the answer limit's bytes
// (soap/SoapLimits.h; a timeout below 1 ms or a limit of 0 is refused when the client is made).
// An answer past the limit is not read on: the call fails saying so. The calls of one client
// share a connection and keep the cookies the endpoint sets, so a session begun by a login call
// carries over to the later calls. HTTPS verifies the peer's certificate and host name (the
// transport's defaults, never switched off). A redirect is followed only to the same scheme, host
// and port, at most three times; a redirect anywhere else is an error and is not followed.
//
// Call wraps the request element in an envelope, posts it with the action in the content type
// (application/soap+xml; charset=utf-8; action="<namespace><operation>") and hands back the
// answer's body element, which must be "<operation>Response" in the same namespace. A SOAP fault
// in the answer, whatever the HTTP status, raises ESoapFault with the fault's reason text.
// Everything else that goes wrong (no connection, timeout, a connection cut off, an HTTP error
// status without a fault, an answer that is no SOAP 1.2 envelope or lacks the response) raises
// ESoapError; messages name the operation and the address. Request bodies, which may hold a
// password, are never written anywhere: no message, log or trace contains them.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "rtl/Exceptions.h"
#include "rtl/String.h"
#include "soap/HttpTransport.h"
#include "soap/SoapLimits.h"

// Any failure of a SOAP call.
class ESoapError : public Exception {
 public:
  using Exception::Exception;
};

// The endpoint answered with a SOAP fault: its code (the value of Code/Value, such as
// "soap:Receiver") and its reason text.
class ESoapFault : public ESoapError {
 public:
  ESoapFault(String message, String code, String reason)
      : ESoapError(std::move(message)), code_(std::move(code)), reason_(std::move(reason)) {}
  const String& Code() const { return code_; }
  const String& Reason() const { return reason_; }

 private:
  String code_;
  String reason_;
};

inline constexpr std::string_view kSoap12Namespace = "http://www.w3.org/2003/05/soap-envelope";

class SoapClient {
 public:
  struct Settings {
    String address;     // the endpoint's full address
    String userAgent;
    std::chrono::milliseconds timeout{60000};  // at least kSoapShortestTimeout
    size_t answerLimit = kSoapAnswerLimit;      // the most bytes an answer may have
  };

  // Raises ESoapError for an address that is not an http:// or https:// address, and for bounds
  // SoapLimitsFault refuses.
  explicit SoapClient(Settings settings);
  ~SoapClient();
  SoapClient(const SoapClient&) = delete;
  SoapClient& operator=(const SoapClient&) = delete;

  // The answer of one call: the response element, valid as long as the answer.
  class Answer {
   public:
    explicit Answer(std::unique_ptr<pugi::xml_document> document, pugi::xml_node response)
        : document_(std::move(document)), response_(response) {}
    pugi::xml_node Response() const { return response_; }

   private:
    std::unique_ptr<pugi::xml_document> document_;
    pugi::xml_node response_;
  };

  // Calls `operation` of the port in namespace `ns` (the action is ns + operation). `fill` adds
  // the parameters to the request element, which is in that namespace (its children inherit it).
  Answer Call(std::string_view ns, std::string_view operation, const std::function<void(pugi::xml_node)>& fill);

  const String& Address() const { return settings_.address; }
  // Raises ESoapError "<operation> at <address> failed: <why>" (for answers that are not what
  // the operation promises).
  [[noreturn]] void Fail(std::string_view operation, StringView why) const;

 private:
  // Posts the body and returns the HTTP status and the answer's bytes, following redirects
  // within the endpoint's origin.
  std::pair<long, std::string> Post(std::string_view operation, const std::string& action, const std::string& body);

  Settings settings_;
  std::unique_ptr<HttpTransport> http_;
};

// --- Reading XML with namespaces (pugixml keeps prefixes as they are written).

// The element's name without its prefix.
std::string_view LocalName(pugi::xml_node element);
// The namespace URI of the element's prefix (or of the default namespace), from its own and its
// ancestors' xmlns declarations; empty when none is declared.
std::string NamespaceOf(pugi::xml_node element);
// The first child element with this namespace and local name, or an empty node.
pugi::xml_node ChildElement(pugi::xml_node parent, std::string_view ns, std::string_view localName);
// The first child that is an element, or an empty node.
pugi::xml_node FirstChildElement(pugi::xml_node parent);
