// TranslationPortal: the stand-in's server (cpp-httplib) and its handling of each operation.
#include "host/TranslationPortal.h"

#include "host/BoundedHttpServer.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include <pugixml.hpp>

#include "rtl/Base64.h"
#include "soap/SoapClient.h"
#include "soap/wsTranslationPortal.h"

namespace {

// Converted to UTF-8 once. Both POST handlers are registered on this path, and a RedirectElsewhere
// answer points back to it.
const std::string kPath = ToUtf8(kPortalPath);
const std::string kNamespace(kPortalNamespace);
// Login sets this cookie and SessionOf reads it back. Every operation other than Login is refused
// unless the cookie names an open session.
constexpr const char* kSessionCookie = "PortalSession";
constexpr const char* kSoapContentType = "application/soap+xml; charset=utf-8";

// A refusal of the request, answered as a SOAP fault with this HTTP status: below 500 the
// client's mistake (soap:Sender), else the service's (soap:Receiver).
struct Refusal {
  // Decides both the HTTP status and whether AnswerFault blames the client or the service. Handle,
  // Serve and the helpers throw it, and Handle or the POST handler turn it into the answer.
  int status;
  std::string text;
};

// Collects what pugixml writes into one string, so that Envelope::Text can hand the answer to
// httplib.
struct Writer : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// A document with the envelope and body written; `body` receives the content.
struct Envelope {
  pugi::xml_document document;
  pugi::xml_node body;
  // The soap prefix is declared once on the envelope, so "soap:Body", "soap:Fault" and their
  // children written by name all fall in the SOAP 1.2 namespace.
  Envelope() {
    pugi::xml_node envelope = document.append_child("soap:Envelope");
    envelope.append_attribute("xmlns:soap") = std::string(kSoap12Namespace).c_str();
    body = envelope.append_child("soap:Body");
  }
  std::string Text() const {
    Writer writer;
    // format_raw writes the document without indentation or line breaks.
    document.save(writer, "", pugi::format_raw);
    return writer.text;
  }
};

// Builds a SOAP 1.2 fault with Code/Value and an English Reason/Text. For example, a 400 refusal
// becomes soap:Sender and a 500 becomes soap:Receiver.
void AnswerFault(httplib::Response& res, const Refusal& refusal) {
  Envelope answer;
  pugi::xml_node fault = answer.body.append_child("soap:Fault");
  const bool sender = refusal.status < 500;
  fault.append_child("soap:Code").append_child("soap:Value").text().set(sender ? "soap:Sender" : "soap:Receiver");
  pugi::xml_node text = fault.append_child("soap:Reason").append_child("soap:Text");
  text.append_attribute("xml:lang") = "en";
  text.text().set(refusal.text.c_str());
  res.status = refusal.status;
  res.set_content(answer.Text(), kSoapContentType);
}

// The action parameter of a SOAP 1.2 content type, or nullopt when the type is another.
std::optional<std::string> ActionOf(const std::string& contentType) {
  // Example: "application/soap+xml; charset=utf-8; action=\"ns/Login\"" gives ns/Login, and an
  // unquoted value ends at the next ';'. A SOAP type with no action parameter gives an empty
  // string, which Handle then refuses because it names no operation.
  if (!contentType.starts_with("application/soap+xml")) return std::nullopt;
  const size_t at = contentType.find("action=");
  if (at == std::string::npos) return std::string();
  std::string action = contentType.substr(at + 7);
  if (action.starts_with('"')) action = action.substr(1, action.find('"', 1) - 1);
  return action.substr(0, action.find(';'));
}

// Takes the first "PortalSession=" in the Cookie header, up to the next ';' or the end. Without
// the cookie it returns empty, which never matches a session because every session Login makes
// begins with "s".
std::string SessionOf(const httplib::Request& req) {
  const std::string cookies = req.get_header_value("Cookie");
  const std::string key = std::string(kSessionCookie) + "=";
  const size_t at = cookies.find(key);
  if (at == std::string::npos) return {};
  const size_t end = cookies.find(';', at);
  return cookies.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

// Looks only for children in the portal's namespace, so an element of the same name in another
// namespace counts as missing.
pugi::xml_node Child(pugi::xml_node parent, const char* name) { return ChildElement(parent, kNamespace, name); }

// A missing element is the client's mistake (400). A present but empty element yields empty text
// and is left to the caller to judge.
std::string Required(pugi::xml_node parent, const char* name) {
  const pugi::xml_node child = Child(parent, name);
  if (!child) throw Refusal{400, std::string("The request lacks ") + name + "."};
  return child.text().get();
}

// The whole text must be consumed and must fit in 32 bits. For example, "12x" stops after 2 of 3
// characters and "3000000000" exceeds int32_t, so both become the same 400 refusal. Exceptions
// from stol land there too.
int32_t Number(pugi::xml_node parent, const char* name) {
  const std::string text = Required(parent, name);
  try {
    size_t used = 0;
    const long value = std::stol(text, &used);
    if (used == text.size() && value == static_cast<int32_t>(value)) return static_cast<int32_t>(value);
  } catch (const std::exception&) {
  }
  throw Refusal{400, std::string(name) + " is not a 32-bit integer."};
}

// Appends a child element with the value as its text. It is used for every field of the answers
// Serve builds.
void Add(pugi::xml_node parent, const char* name, const std::string& value) {
  parent.append_child(name).text().set(value.c_str());
}

// A GetLanguageFile answer whose base64 result is 1 MiB longer than a client's answer limit,
// streamed in pieces without a stated length: the stand-in never holds it whole, and stops as soon
// as the client stops reading.
void HugeAnswer(httplib::Response& res) {
  // Written by hand rather than through Envelope, so the result element can be streamed between
  // head and tail without pugixml holding the whole text.
  const std::string head = "<soap:Envelope xmlns:soap=\"" + std::string(kSoap12Namespace) +
                           "\"><soap:Body><GetLanguageFileResponse xmlns=\"" + kNamespace +
                           "\"><GetLanguageFileResult>";
  const std::string tail = "</GetLanguageFileResult></GetLanguageFileResponse></soap:Body></soap:Envelope>";
  constexpr size_t kPiece = 64 * 1024;
  // The limit in 64 KiB pieces plus 16 more, which is 1 MiB over. For example, a 4 MiB limit gives
  // 64 + 16 = 80 pieces.
  constexpr size_t kPieces = (kSoapAnswerLimit >> 16) + 16;
  // Shared so that copies of the provider lambda reuse one 64 KiB buffer of 'A', which is valid
  // base64.
  const auto piece = std::make_shared<const std::string>(kPiece, 'A');
  // Called once, and writes everything in that call. A failed write means the client has stopped
  // reading, and returning false ends the answer there.
  res.set_chunked_content_provider(kSoapContentType, [head, tail, piece](size_t, httplib::DataSink& sink) {
    if (!sink.write(head.data(), head.size())) return false;
    for (size_t i = 0; i < kPieces; ++i)
      if (!sink.write(piece->data(), piece->size())) return false;
    sink.write(tail.data(), tail.size());
    sink.done();
    return true;
  });
}

// The request's body, read only while it stays within the limit; a refusal otherwise (the rest
// is never read, so the connection closes after the answer).
std::string Body(const httplib::Request& req, const httplib::ContentReader& content) {
  // The stated limit is shown in whole MiB (shifted by 20).
  const Refusal tooLarge{413, "The request is larger than " +
                                  std::to_string(TranslationPortal::kRequestLimit >> 20) + " MiB."};
  // A stated length over the limit, or one too large to parse into 64 bits, is refused before any
  // of the body is read. A length that does not parse otherwise falls through, and the body is
  // measured as it arrives.
  if (req.has_header("Content-Length")) {
    const std::string stated = req.get_header_value("Content-Length");
    uint64_t length = 0;
    const auto [end, error] = std::from_chars(stated.data(), stated.data() + stated.size(), length);
    if (error == std::errc::result_out_of_range || (error == std::errc() && length > TranslationPortal::kRequestLimit))
      throw tooLarge;
  }
  std::string body;
  bool large = false;
  // Written as size > limit - body.size() so the sum cannot overflow. body.size() never exceeds
  // the limit, so the subtraction cannot wrap. Returning false stops the reader at the first piece
  // that would cross the limit.
  const bool whole = content([&](const char* data, size_t size) {
    large = size > TranslationPortal::kRequestLimit - body.size();
    if (!large) body.append(data, size);
    return !large;
  });
  // Tested before `whole`, because stopping the reader for size also makes it report that the body
  // was not read whole.
  if (large) throw tooLarge;
  if (!whole) throw Refusal{400, "The request's body did not arrive whole."};
  return body;
}

}  // namespace

// Everything the server thread and the test thread share. The fields from mutex onward are guarded
// by `mutex`, and the report callback runs with it held, so a report callback must not call the
// portal's locking methods.
struct TranslationPortal::State {
  // A fault queued by FailNext. An empty operation matches whichever request comes next.
  struct Planned {
    std::string operation;
    Fault fault;
    std::string text;
  };

  // The body's bound leaves room for the framing of a body sent in chunks; the handler holds the
  // body itself to kRequestLimit.
  BoundedHttpServer server{{kHeadLimit, kRequestLimit + kHeadLimit, kRequestTime, kReadTimeout, kConnectionsServed,
                            kConnectionsWaiting}};
  std::thread thread;
  // The port actually bound, filled in by the constructor from Bind's result.
  uint16_t port = 0;

  mutable std::mutex mutex;
  std::condition_variable wake;
  // Set once by the destructor. It ends SlowAnswer waits and trickles early, through `wake`.
  bool stopping = false;
  std::vector<LanguageFile> languages;
  // With no password set, Login accepts any password that is not empty.
  std::optional<std::string> password;
  // Committed texts, ID to Czech text. AddStoredText seeds it and Commit merges into it.
  std::map<std::string, std::string> stored;
  // The texts of the latest PutTexts. Each PutTexts replaces them and Commit empties them.
  std::vector<ReceivedText> pending;
  std::set<std::string> sessions;
  // Only ever grows, so session names stay unique even after Logoff.
  int sessionCount = 0;
  std::deque<Planned> planned;
  std::chrono::milliseconds slowDelay{5000};
  std::chrono::milliseconds trickleInterval{100};
  std::function<void(const std::string&)> report;
  std::vector<Call> calls;
  std::vector<std::vector<ReceivedText>> uploads;
  std::vector<ReceivedCommit> commits;

  void Handle(const httplib::Request& req, const std::string& content, httplib::Response& res);
  // Answers the operation; the lock is held.
  void Serve(const std::string& operation, pugi::xml_node request, const httplib::Request& req,
             httplib::Response& res);
  // Takes the oldest queued plan that applies to this operation, so plans for different operations
  // can be queued in any order.
  std::optional<Planned> TakePlanned(const std::string& operation) {
    for (auto it = planned.begin(); it != planned.end(); ++it) {
      if (!it->operation.empty() && it->operation != operation) continue;
      Planned taken = *it;
      planned.erase(it);
      return taken;
    }
    return std::nullopt;
  }
  // Applies a planned fault; true when it answered the request (false: go on and serve it).
  bool Misbehave(const Planned& plan, std::unique_lock<std::mutex>& lock, httplib::Response& res);
  // Makes a served answer go out as a trickle fault asks.
  void Trickle(Fault fault, httplib::Response& res);
  // Every caller holds `mutex` while calling this.
  void Report(const std::string& line) const {
    if (report) report(line);
  }
};

// Holds the lock for the whole request, so requests are handled one at a time. Only a SlowAnswer
// wait releases it while waiting.
void TranslationPortal::State::Handle(const httplib::Request& req, const std::string& content,
                                     httplib::Response& res) {
  std::unique_lock lock(mutex);
  try {
    // Checks the content type first, so a non-SOAP request is refused before any XML parsing.
    const std::optional<std::string> action = ActionOf(req.get_header_value("Content-Type"));
    if (!action) throw Refusal{400, "The request is not SOAP 1.2 (application/soap+xml)."};
    pugi::xml_document document;
    if (!document.load_buffer(content.data(), content.size())) throw Refusal{400, "The request is not XML."};
    const pugi::xml_node root = document.document_element();
    const pugi::xml_node body = ChildElement(root, kSoap12Namespace, "Body");
    const pugi::xml_node request = FirstChildElement(body);
    if (LocalName(root) != "Envelope" || NamespaceOf(root) != kSoap12Namespace || !request ||
        NamespaceOf(request) != kNamespace)
      throw Refusal{400, "The request is not a SOAP 1.2 envelope with a request of the portal."};
    const std::string operation(LocalName(request));
    // Recorded before the action check, so Calls also lists requests refused for a wrong action.
    Call call{operation, *action, req.get_header_value("User-Agent"), {}, 0};
    if (operation == "Login") {
      call.loginName = Child(request, "LoginName").text().get();
      call.apiVer = Child(request, "ApiVer").text().as_int();
    }
    calls.push_back(call);
    // The action must be exactly the namespace text followed directly by the operation name, with
    // no separator added.
    if (*action != kNamespace + operation)
      throw Refusal{400, "The action \"" + *action + "\" does not name the operation " + operation + "."};
    // Taken only after the request has proved valid, so a refused request leaves the planned fault
    // for the next one.
    const std::optional<Planned> plan = TakePlanned(operation);
    if (plan) {
      Report(operation + ": fails on request");
      // A plan that returns false (a slow answer or a trickle) goes on to be served normally. A
      // SoapFault throws and reaches the catch below.
      if (Misbehave(*plan, lock, res)) return;
    }
    Serve(operation, request, req, res);
    // Applied to the answer Serve built. If Serve refuses, the fault answer goes out untouched,
    // and the plan is used up anyway.
    if (plan) Trickle(plan->fault, res);
  } catch (const Refusal& refusal) {
    Report("refused: " + refusal.text);
    AnswerFault(res, refusal);
  }
}

bool TranslationPortal::State::Misbehave(const Planned& plan, std::unique_lock<std::mutex>& lock,
                                         httplib::Response& res) {
  switch (plan.fault) {
    case Fault::SoapFault:
      // Answers with a 500 status, so AnswerFault marks it soap:Receiver and carries the plan's
      // text.
      throw Refusal{500, plan.text};
    case Fault::Http500:
      res.status = 500;
      res.set_content("<html><body><h1>500 Internal Server Error</h1></body></html>", "text/html");
      return true;
    case Fault::CutConnection: {
      // Promises more than it sends, then drops the connection.
      const std::string part = "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"" + std::string(kSoap12Namespace);
      // States a length of 4096 but writes only the short prefix, then returns false, which makes
      // httplib give up on the connection part-way.
      res.set_content_provider(4096, kSoapContentType, [part](size_t, size_t, httplib::DataSink& sink) {
        sink.write(part.data(), part.size());
        return false;
      });
      return true;
    }
    case Fault::SlowAnswer:
      // wait_for releases the lock, so other requests and the test's calls proceed meanwhile. It
      // returns early once stopping is set, and then the request is served normally.
      wake.wait_for(lock, slowDelay, [this] { return stopping; });
      return false;
    case Fault::MalformedEnvelope:
      // Well-formed up to the point where it breaks off inside an unfinished element, so the
      // client's parser fails.
      res.set_content("<soap:Envelope xmlns:soap=\"" + std::string(kSoap12Namespace) + "\"><soap:Body><Response",
                      kSoapContentType);
      return true;
    case Fault::Body:
      res.set_content(plan.text, kSoapContentType);
      return true;
    case Fault::HugeAnswer:
      HugeAnswer(res);
      return true;
    case Fault::RedirectElsewhere:
      res.status = 307;
      // The Location names the same port and path but the host localhost, where Origin uses
      // 127.0.0.1.
      res.set_header("Location", "http://localhost:" + std::to_string(port) + kPath);
      return true;
    case Fault::TrickleBody:
    case Fault::TrickleChunks:
    // These are served normally first, and Handle then calls Trickle on the finished answer.
    case Fault::TrickleHead:
      return false;
  }
  // Reached only for a value outside the enumeration.
  return false;
}

void TranslationPortal::State::Trickle(Fault fault, httplib::Response& res) {
  if (fault == Fault::TrickleHead) {
    // The slow head is left to BoundedHttpServer, and the body goes out unchanged.
    BoundedHttpServer::TrickleAnswer(trickleInterval);
    return;
  }
  if (fault != Fault::TrickleBody && fault != Fault::TrickleChunks) return;
  // The built answer moves into a shared string that the provider lambdas read by offset. The
  // Content-Type set by Serve is removed so the provider's content type is the only one sent.
  const auto body = std::make_shared<const std::string>(std::move(res.body));
  res.body.clear();
  res.headers.erase("Content-Type");
  // One byte, then a pause; false once the stand-in stops or the client is gone.
  const auto next = [this, body](size_t offset, httplib::DataSink& sink) {
    if (!sink.write(body->data() + offset, 1)) return false;
    std::unique_lock lock(mutex);
    return !wake.wait_for(lock, trickleInterval, [this] { return stopping; });
  };
  if (fault == Fault::TrickleBody) {
    // The length stays stated, and httplib asks again with the offset advanced by one byte each
    // time.
    res.set_content_provider(body->size(), kSoapContentType,
                             [next](size_t offset, size_t, httplib::DataSink& sink) { return next(offset, sink); });
  } else {
    // Each call sends a one-byte chunk. When the offset reaches the body's size, done() ends the
    // chunked answer.
    res.set_chunked_content_provider(kSoapContentType, [next, body](size_t offset, httplib::DataSink& sink) {
      if (offset == body->size()) {
        sink.done();
        return true;
      }
      return next(offset, sink);
    });
  }
}

void TranslationPortal::State::Serve(const std::string& operation, pugi::xml_node request,
                                     const httplib::Request& req, httplib::Response& res) {
  Envelope answer;
  // The response element is named after the operation, for example LoginResponse, and sits in the
  // portal's namespace.
  pugi::xml_node response = answer.body.append_child((operation + "Response").c_str());
  response.append_attribute("xmlns") = kNamespace.c_str();
  if (operation == "Login") {
    const std::string name = Required(request, "LoginName");
    const std::string given = Required(request, "Password");
    Number(request, "ApiVer");
    // An empty password is always refused. When no password is set, any other password is
    // accepted.
    if (given.empty() || (password && given != *password)) throw Refusal{400, "Login failed: wrong password."};
    // For example, the third Login gets "s3".
    const std::string session = "s" + std::to_string(++sessionCount);
    sessions.insert(session);
    res.set_header("Set-Cookie", std::string(kSessionCookie) + "=" + session + "; Path=/; HttpOnly");
    Report("Login " + name);
  } else {
    const std::string session = SessionOf(req);
    // Refusing here comes before the unknown-operation check, so a call without a session gets
    // "Not logged in" whatever its name.
    if (!sessions.contains(session)) throw Refusal{400, "Not logged in."};
    if (operation == "Logoff") {
      // The cookie's session is closed, and later calls carrying it are refused.
      sessions.erase(session);
      Report("Logoff");
    } else if (operation == "GetLanguages") {
      pugi::xml_node result = response.append_child("GetLanguagesResult");
      for (const LanguageFile& language : languages) {
        pugi::xml_node item = result.append_child("Language");
        Add(item, "ID", std::to_string(language.id));
        Add(item, "SysName", language.sysName);
        Add(item, "PubName", language.pubName);
      }
      Report("GetLanguages: " + std::to_string(languages.size()) + " languages");
    } else if (operation == "GetLanguageFile") {
      const int32_t id = Number(request, "Language");
      const std::string kind = Required(request, "Typ");
      if (kind != TypeOfFileName(TypeOfFile::PluginDll))
        throw Refusal{400, "The stand-in builds plug-in language libraries (PluginDll) only, not " + kind + "."};
      const auto found = std::find_if(languages.begin(), languages.end(),
                                      [&](const LanguageFile& language) { return language.id == id; });
      if (found == languages.end()) throw Refusal{400, "There is no language " + std::to_string(id) + "."};
      // The whole archive of the first language with that ID, sent base64-encoded in one element.
      Add(response, "GetLanguageFileResult", EncodeBase64(found->archive));
      Report("GetLanguageFile " + std::to_string(id) + " " + kind + ": " + std::to_string(found->archive.size()) +
             " bytes");
    } else if (operation == "PutTexts") {
      // Replaces any earlier upload that was not committed. Only element children of Texts count,
      // and each needs an ID.
      pending.clear();
      for (pugi::xml_node item = Child(request, "Texts").first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        ReceivedText text{Required(item, "ID"), {}};
        for (pugi::xml_node field = item.first_child(); field; field = field.next_sibling()) {
          const std::string name(LocalName(field));
          if (field.type() != pugi::node_element || name == "ID") continue;
          std::optional<std::string> value = field.text().get();
          // Fields A and C are taken as plain text. Every other field must be base64, and Serve
          // stores it decoded.
          if (name != "A" && name != "C") value = DecodeBase64(*value);
          if (!value) throw Refusal{400, "Text " + text.id + ": " + name + " is not base64."};
          text.fields.emplace_back(name, *value);
        }
        pending.push_back(std::move(text));
      }
      // Each upload is kept separately, in order, for Uploads.
      uploads.push_back(pending);
      Report("PutTexts: " + std::to_string(pending.size()) + " texts");
    } else if (operation == "CheckTexts") {
      pugi::xml_node result = response.append_child("CheckTextsResult");
      for (const auto& entry : stored) {
        // Named, not a structured binding: the lambda could not capture one with every compiler.
        const auto& id = entry.first;
        const bool uploaded = std::any_of(pending.begin(), pending.end(), [&](const ReceivedText& t) { return t.id == id; });
        if (uploaded) continue;
        pugi::xml_node item = result.append_child("OldText");
        Add(item, "ID", id);
        Add(item, "CZ", EncodeBase64(entry.second));
      }
      Report("CheckTexts");
    } else if (operation == "Commit") {
      ReceivedCommit commit;
      // Collects the IDs listed under each resolution element into the matching list of the
      // commit.
      for (auto [name, target] : {std::pair{"ResolveByDeleting", &commit.resolveByDeleting},
                                  std::pair{"ResolveByPreserving", &commit.resolveByPreserving}}) {
        for (pugi::xml_node item = Child(request, name).first_child(); item; item = item.next_sibling())
          if (item.type() == pugi::node_element) target->push_back(item.text().get());
      }
      int news = 0;
      int changed = 0;
      int deactivated = 0;
      // Merges the pending texts into stored, taking the last CZ field (empty when missing).
      // Example: with stored {a:"x"} and pending a:"y" and b:"z", Commit reports news 1 and
      // changed 1.
      for (const ReceivedText& text : pending) {
        std::string czech;
        for (const auto& [name, value] : text.fields)
          if (name == "CZ") czech = value;
        const auto old = stored.find(text.id);
        if (old == stored.end()) ++news;
        else if (old->second != czech) ++changed;
        stored[text.id] = czech;
      }
      // Deletion happens after the merge. erase returns 0 or 1, so only IDs that were actually
      // stored count as deactivated.
      for (const std::string& id : commit.resolveByDeleting) deactivated += static_cast<int>(stored.erase(id));
      pending.clear();
      commits.push_back(commit);
      pugi::xml_node result = response.append_child("CommitResult");
      // Only New, Changed and Deactivated are counted. The other four are always reported as 0.
      for (const auto& [name, value] :
           {std::pair{"New", news}, std::pair{"Changed", changed}, std::pair{"Activated", 0},
            std::pair{"Deactivated", deactivated}, std::pair{"InfosChanged", 0}, std::pair{"AuthorsChanged", 0},
            std::pair{"CategoriesChanged", 0}})
        Add(result, name, std::to_string(value));
      Report("Commit: " + std::to_string(news) + " new, " + std::to_string(changed) + " changed, " +
             std::to_string(deactivated) + " deactivated");
    } else if (operation == "GetTexts") {
      // The language must be a valid number, but all stored texts are returned whatever it is.
      Number(request, "Language");
      pugi::xml_node result = response.append_child("GetTextsResult");
      for (const auto& [id, czech] : stored) {
        pugi::xml_node item = result.append_child("TrText");
        Add(item, "I", id);
        Add(item, "T", EncodeBase64(czech));
      }
      Report("GetTexts");
    } else {
      throw Refusal{400, "The portal has no operation " + operation + "."};
    }
  }
  // Reached only when the operation succeeded, since every refusal throws past it.
  res.set_content(answer.Text(), kSoapContentType);
}

TranslationPortal::TranslationPortal(uint16_t port) : state_(std::make_unique<State>()) {
  State& state = *state_;
  // Sends small answers and trickled bytes at once, without Nagle's delay.
  state.server.set_tcp_nodelay(true);
  // Without SO_REUSEPORT (cpp-httplib's default sets it): a second stand-in on a port that is
  // taken must fail, not share the port's connections with the first one.
  state.server.set_socket_options([](socket_t socket) {
#if defined(_WIN32)
    // Windows' SO_REUSEADDR would let a second server take the port; exclusive use is its way.
    const int yes = 1;
    // Only Windows needs this, because there SO_REUSEADDR alone would let a second server take the
    // same port.
    setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
#else
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
#endif
  });
  // Chosen for requests that carry a body. The body is read under the size limit before the lock
  // is taken.
  state.server.Post(kPath, [&state](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& content) {
    std::string body;
    try {
      body = Body(req, content);
    } catch (const Refusal& refusal) {
      // The unread rest of the body makes the connection unusable, so it is closed once the fault
      // is sent.
      BoundedHttpServer::CloseAfterAnswer();
      const std::lock_guard lock(state.mutex);
      state.Report("refused: " + refusal.text);
      AnswerFault(res, refusal);
      return;
    }
    state.Handle(req, body, res);
  });
  // A request without a body (cpp-httplib gives those to handlers without a reader).
  state.server.Post(kPath, [&state](const httplib::Request& req, httplib::Response& res) {
    // The same handling applied to an empty body. Handle then refuses it as not XML.
    state.Handle(req, req.body, res);
  });
  // A positive result is the port actually bound, which Port and Origin report.
  const int bound = state.server.Bind("127.0.0.1", port);
  if (bound <= 0) throw std::runtime_error("the translation portal cannot listen on 127.0.0.1:" + std::to_string(port));
  state.port = static_cast<uint16_t>(bound);
  // Serves on its own thread, so the test can send requests from its own thread.
  state.thread = std::thread([&state] { state.server.listen_after_bind(); });
  // Stopping a server that has not begun to listen would not stop it: wait until it listens.
  for (int i = 0; i < 500 && !state.server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// stopping is set under the lock before notify_all, so a waiting SlowAnswer or trickle cannot miss
// it. The server is stopped and its thread joined only after that.
TranslationPortal::~TranslationPortal() {
  {
    const std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  state_->server.stop();
  state_->thread.join();
}

uint16_t TranslationPortal::Port() const { return state_->port; }

std::string TranslationPortal::Origin() const { return "http://127.0.0.1:" + std::to_string(state_->port); }

void TranslationPortal::AddLanguage(LanguageFile language) {
  const std::lock_guard lock(state_->mutex);
  state_->languages.push_back(std::move(language));
}

void TranslationPortal::SetPassword(std::string password) {
  const std::lock_guard lock(state_->mutex);
  state_->password = std::move(password);
}

void TranslationPortal::AddStoredText(std::string id, std::string czech) {
  const std::lock_guard lock(state_->mutex);
  state_->stored[std::move(id)] = std::move(czech);
}

// Queued in order, and each plan is used by one matching request only.
void TranslationPortal::FailNext(std::string operation, Fault fault, std::string text) {
  const std::lock_guard lock(state_->mutex);
  state_->planned.push_back({std::move(operation), fault, std::move(text)});
}

// Uses the Body fault, so the next matching request gets `body` verbatim as a SOAP answer.
void TranslationPortal::AnswerNextWith(std::string operation, std::string body) {
  FailNext(std::move(operation), Fault::Body, std::move(body));
}

void TranslationPortal::SetSlowAnswerDelay(std::chrono::milliseconds delay) {
  const std::lock_guard lock(state_->mutex);
  state_->slowDelay = delay;
}

void TranslationPortal::SetTrickleInterval(std::chrono::milliseconds interval) {
  const std::lock_guard lock(state_->mutex);
  state_->trickleInterval = interval;
}

void TranslationPortal::OnCall(std::function<void(const std::string&)> report) {
  const std::lock_guard lock(state_->mutex);
  state_->report = std::move(report);
}

// Returns a copy taken under the lock, so the test can read it while requests keep arriving.
std::vector<TranslationPortal::Call> TranslationPortal::Calls() const {
  const std::lock_guard lock(state_->mutex);
  return state_->calls;
}

std::vector<std::string> TranslationPortal::Operations() const {
  const std::lock_guard lock(state_->mutex);
  std::vector<std::string> operations;
  for (const Call& call : state_->calls) operations.push_back(call.operation);
  return operations;
}

std::vector<std::vector<TranslationPortal::ReceivedText>> TranslationPortal::Uploads() const {
  const std::lock_guard lock(state_->mutex);
  return state_->uploads;
}

std::vector<TranslationPortal::ReceivedCommit> TranslationPortal::Commits() const {
  const std::lock_guard lock(state_->mutex);
  return state_->commits;
}

// Sessions opened by Login and not yet ended by Logoff.
int TranslationPortal::OpenSessions() const {
  const std::lock_guard lock(state_->mutex);
  return static_cast<int>(state_->sessions.size());
}
