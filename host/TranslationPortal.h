// TranslationPortal: a stand-in of the translation portal's web service, for tests and for people
// (ostrel portal). It listens on 127.0.0.1 only, on the port asked for or one the system picks,
// and serves the port wsSoap at kPortalPath with the operations and types of
// soap/wsTranslationPortal.h, read and written by its own code from the contract (SOAP 1.2,
// document style, the action in the content type), so the client's mistakes are not mirrored.
//
// The contract as served:
// - Login (LoginName, Password, ApiVer) begins a session kept in the cookie "PortalSession"; the
//   password must equal the one set (SetPassword), or be any non-empty text when none is set.
//   Every other operation needs a live session; Logoff ends it. A refusal is a SOAP fault.
// - GetLanguages lists the languages added, in the order added; GetLanguageFile (ID, PluginDll)
//   answers the language's archive; another file kind or an unknown language is a fault.
// - PutTexts keeps the texts as the pending upload; CheckTexts answers, as OldText, the stored
//   texts the upload lacks; Commit stores the upload, deletes the stored texts named in
//   ResolveByDeleting and counts what changed (New, Changed, Deactivated; the others stay 0).
//   Texts stay stored for the life of the stand-in (AddStoredText seeds them).
// - GetTexts answers the stored texts' ids with their Czech bytes.
// A request whose action, content type or envelope does not fit is answered with a fault.
//
// Failing on request: FailNext makes the next call of an operation (or of any) fail as asked:
// a SOAP fault with a text, HTTP 500 without an envelope, a connection cut off after part of the
// answer, an answer delayed past the client's timeout (SetSlowAnswerDelay), the answer trickled
// one byte every SetTrickleInterval (its head at once and its body with its length or in chunks,
// or all of it, status line and headers too), a malformed envelope, a redirect to another host,
// or an answer larger than the client takes. AnswerNextWith answers a call with any body a test
// writes.
//
// What it was sent is kept and can be read from any thread: each call (operation, action, user
// agent, login name), the texts of each PutTexts with their fields in the order they came, and
// each Commit's arrays. The password is compared, never kept.
//
// The server runs on threads of its own; every method is safe to call while it serves. The
// destructor stops it, cutting a delayed answer short.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TranslationPortal {
 public:
  // Body: the call is answered with the text given as the fault's text (see AnswerNextWith).
  // HugeAnswer: a well-formed answer a little larger than a SOAP client's answer limit
  // (kSoapAnswerLimit), streamed without a stated length and never held whole.
  // TrickleBody, TrickleChunks, TrickleHead: the call is served, but its answer goes out one byte
  // every trickle interval: the body after a head sent at once that states its length, the body
  // in chunks of one byte after a head sent at once, or the whole answer from its status line on.
  enum class Fault {
    SoapFault,
    Http500,
    CutConnection,
    SlowAnswer,
    MalformedEnvelope,
    RedirectElsewhere,
    Body,
    HugeAnswer,
    TrickleBody,
    TrickleChunks,
    TrickleHead,
  };

  // The bounds of every connection, so that no client can take the stand-in's memory or keep the
  // others waiting. A request's body has at most kRequestLimit bytes: a larger one is refused
  // with HTTP 413 and a SOAP fault, unread, and the connection is closed. Its line and headers
  // have at most kHeadLimit bytes; the request must arrive whole within kRequestTime and may
  // pause for no longer than kReadTimeout; a request that breaks a bound is cut off (answered
  // with HTTP 400 where it can be) and its connection closed. A kept connection that sends
  // nothing for kReadTimeout is closed. kConnectionsServed connections are served at once and
  // kConnectionsWaiting more wait for a turn; further ones wait in the system's listen queue, not
  // accepted, until a turn is free.
  static constexpr size_t kRequestLimit = size_t{4} << 20;
  static constexpr size_t kHeadLimit = size_t{64} << 10;
  static constexpr std::chrono::milliseconds kReadTimeout{1000};
  static constexpr std::chrono::milliseconds kRequestTime{3000};
  static constexpr size_t kConnectionsServed = 32;
  static constexpr size_t kConnectionsWaiting = 64;

  struct LanguageFile {
    int32_t id = 0;
    std::string sysName;
    std::string pubName;
    std::string archive;  // the bytes GetLanguageFile answers
  };

  struct Call {
    std::string operation;  // the request element's name
    std::string action;     // from the content type
    std::string userAgent;
    std::string loginName;  // Login only
    int32_t apiVer = 0;     // Login only
  };

  // One text of a PutTexts: its ID and its other fields in the order they came (byte arrays
  // decoded, strings as they are).
  struct ReceivedText {
    std::string id;
    std::vector<std::pair<std::string, std::string>> fields;
  };

  struct ReceivedCommit {
    std::vector<std::string> resolveByDeleting;
    std::vector<std::string> resolveByPreserving;
  };

  // Listens on 127.0.0.1:port (0: a free port); throws std::runtime_error when it cannot.
  explicit TranslationPortal(uint16_t port = 0);
  ~TranslationPortal();
  TranslationPortal(const TranslationPortal&) = delete;
  TranslationPortal& operator=(const TranslationPortal&) = delete;

  uint16_t Port() const;
  // "http://127.0.0.1:<port>", what the plug-in's portal setting takes.
  std::string Origin() const;

  void AddLanguage(LanguageFile language);
  void SetPassword(std::string password);
  void AddStoredText(std::string id, std::string czech);
  void FailNext(std::string operation, Fault fault, std::string text = "The stand-in fails on request.");
  void SetSlowAnswerDelay(std::chrono::milliseconds delay);
  // How far apart the bytes of a trickled answer go out (100 ms unless set).
  void SetTrickleInterval(std::chrono::milliseconds interval);
  // The next call of the operation is answered with this body (HTTP 200, the SOAP content type)
  // instead of being served: an answer of any shape a test needs.
  void AnswerNextWith(std::string operation, std::string body);
  // Told of every call as a line ("Login PlugKorvex2Brenol", "GetLanguageFile 5 PluginDll: 1234
  // bytes"), from the server's threads.
  void OnCall(std::function<void(const std::string&)> report);

  std::vector<Call> Calls() const;
  std::vector<std::string> Operations() const;
  std::vector<std::vector<ReceivedText>> Uploads() const;
  std::vector<ReceivedCommit> Commits() const;
  // The sessions begun and not ended.
  int OpenSessions() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
