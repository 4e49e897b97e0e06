// The portal's port over SOAP 1.2 against the local stand-in: what goes on the wire (actions,
// user agent, session cookie, optional fields left out, base64 bytes), what comes back, and every
// way a call can fail, each turned into an error that says what happened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "host/TranslationPortal.h"
#include "soap/wsTranslationPortal.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using Fault = TranslationPortal::Fault;
using namespace std::chrono_literals;

// Turns an exception's message into UTF-8, so matchers such as HasSubstr can compare it with
// narrow literals.
std::string Message(const Exception& error) { return ToUtf8(error.Message()); }

// gtest builds a new fixture for each test, so each test gets its own portal and its own record of
// calls, uploads and sessions.
class Port : public ::testing::Test {
 protected:
  // Tests that expect a call to fail pass a short timeout, 300 ms or 1 s, so the call ends
  // quickly; the others keep 10 s.
  wsSoap Client(std::chrono::milliseconds timeout = 10s) {
    // The address is the portal's origin plus kPortalPath. The second setting is the user agent
    // that calls[0].userAgent checks, and the third is the timeout.
    return wsSoap({FromUtf8(portal.Origin()) + String(kPortalPath), u"PlugKorvex2Brenol", timeout});
  }
  // The message of the ESoapError (not a fault) that `call` raises.
  template <class F>
  std::string ErrorOf(F call) {
    try {
      call();
    } catch (const ESoapFault& fault) {
      ADD_FAILURE() << "a fault instead of another error: " << Message(fault);
    } catch (const ESoapError& error) {
      return Message(error);
    }
    ADD_FAILURE() << "no error";
    return {};
  }

  TranslationPortal portal;
};

TEST_F(Port, ASessionDownloadsTheLanguagesInTheirOrderWithTheirBytes) {
  std::string bytes;
  // All 256 byte values, so the base64 transfer of GetLanguageFile is checked for every byte, zero
  // and the high ones included.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // ID 5 is added before ID 2, so the expected order 5, 2 shows the list keeps the portal's order
  // instead of sorting by ID.
  portal.AddLanguage({5, "SK", "Slovenčina", bytes});
  portal.AddLanguage({2, "EN", "English", "PK"});
  wsSoap client = Client();
  // Login opens the session that the later calls carry. The last argument reaches the portal as
  // apiVer.
  client.Login(u"PlugKorvex2Brenol", u"tajné heslo", 2);
  const ArrayOfLanguage languages = client.GetLanguages();
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].ID, 5);
  EXPECT_EQ(languages[0].SysName, u"SK");
  EXPECT_EQ(languages[0].PubName, u"Slovenčina");
  EXPECT_EQ(languages[1].ID, 2);
  EXPECT_EQ(client.GetLanguageFile(5, TypeOfFile::PluginDll), bytes);
  client.Logoff();

  // The portal records operations in call order, and Calls() lines up with them, so calls[2] is
  // GetLanguageFile.
  EXPECT_THAT(portal.Operations(), ElementsAre("Login", "GetLanguages", "GetLanguageFile", "Logoff"));
  const auto calls = portal.Calls();
  // The action is the portal's namespace followed by the operation name.
  EXPECT_EQ(calls[0].action, "http://preklady.ostrel.example/preklady/Login");
  EXPECT_EQ(calls[2].action, "http://preklady.ostrel.example/preklady/GetLanguageFile");
  EXPECT_EQ(calls[0].userAgent, "PlugKorvex2Brenol");
  EXPECT_EQ(calls[0].loginName, "PlugKorvex2Brenol");
  EXPECT_EQ(calls[0].apiVer, 2);
  // Logoff ended the session that Login opened, so none stays open.
  EXPECT_EQ(portal.OpenSessions(), 0);
}

TEST_F(Port, EveryOperationButLoginNeedsTheSessionThatLoginBegan) {
  wsSoap client = Client();
  try {
    // Called before any Login, so there is no session to send.
    client.GetLanguages();
    ADD_FAILURE() << "served without a session";
  } catch (const ESoapFault& fault) {
    // The Sender code puts the fault on the request. The error message also names the operation
    // and the address it went to.
    EXPECT_EQ(fault.Reason(), u"Not logged in.");
    EXPECT_EQ(fault.Code(), u"soap:Sender");
    EXPECT_THAT(Message(fault), HasSubstr("GetLanguages at http://127.0.0.1:"));
  }
  // Another client does not share the first one's session.
  client.Login(u"PlugKorvex2Brenol", u"x", 2);
  // A fresh Client() keeps its own session state, so it is refused even after the first client has
  // logged in.
  EXPECT_THROW(Client().CheckTexts(), ESoapFault);
  EXPECT_NO_THROW(client.CheckTexts());
}

TEST_F(Port, UploadedTextsCarryOnlyTheFieldsThatAreSetInTheTypesOrder) {
  // One stored text, so CheckTexts has exactly one old text to report.
  portal.AddStoredText("5050500", "stary");
  wsSoap client = Client();
  client.Login(u"PlugKorvex2Brenol", u"x", 2);
  // Every field is set. CZ holds three raw bytes, compared byte for byte after the round trip
  // through GetTexts.
  Text full{u"5050000", std::string("\x01\xC5\x98", 3), "note", "EN", "DE", "SK", "PL", "RO", u"autor", u"kat"};
  // Only the ID and CZ are set; the eight {} leave the optional fields unset.
  Text bare{u"5050001", "Cesky", {}, {}, {}, {}, {}, {}, {}, {}};
  client.PutTexts({full, bare});
  const ArrayOfOldText old = client.CheckTexts();
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].ID, u"5050500");
  EXPECT_EQ(old[0].CZ, "stary");
  // An optional field the portal did not send reads as std::nullopt.
  EXPECT_EQ(old[0].SK, std::nullopt);
  // The first list holds the IDs resolved by deleting, which deactivates 5050500. The two uploaded
  // texts count as new.
  const CommitResult result = client.Commit({u"5050500"}, {});
  EXPECT_EQ(result.New, 2);
  EXPECT_EQ(result.Deactivated, 1);
  // The uploaded texts come back in upload order, with their bytes unchanged.
  const ArrayOfTrText stored = client.GetTexts(4);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].I, u"5050000");
  EXPECT_EQ(stored[0].T, std::string("\x01\xC5\x98", 3));
  EXPECT_EQ(stored[1].I, u"5050001");
  EXPECT_EQ(stored[1].T, "Cesky");

  // One PutTexts call is one upload, here holding both texts.
  const auto uploads = portal.Uploads();
  ASSERT_EQ(uploads.size(), 1u);
  ASSERT_EQ(uploads[0].size(), 2u);
  using Field = std::pair<std::string, std::string>;
  // The fields go on the wire in the Text type's order, under their wire names. The ID is not
  // among them.
  EXPECT_THAT(uploads[0][0].fields, ElementsAre(Field{"CZ", std::string("\x01\xC5\x98", 3)}, Field{"I", "note"},
                                                Field{"EN", "EN"}, Field{"DE", "DE"}, Field{"SK", "SK"},
                                                Field{"PL", "PL"}, Field{"RO", "RO"}, Field{"A", "autor"},
                                                Field{"C", "kat"}));
  // Unset optional fields are left out entirely, so only CZ remains for the bare text.
  EXPECT_THAT(uploads[0][1].fields, ElementsAre(Field{"CZ", "Cesky"}));
  const auto commits = portal.Commits();
  ASSERT_EQ(commits.size(), 1u);
  EXPECT_THAT(commits[0].resolveByDeleting, ElementsAre("5050500"));
  EXPECT_THAT(commits[0].resolveByPreserving, IsEmpty());
}

TEST_F(Port, AFaultBecomesAnErrorCarryingTheFaultsText) {
  // With a password set, Login checks it and answers a wrong one with a fault.
  portal.SetPassword("spravne");
  try {
    Client().Login(u"PlugKorvex2Brenol", u"spatne", 2);
    ADD_FAILURE() << "a wrong password was taken";
  } catch (const ESoapFault& fault) {
    EXPECT_EQ(fault.Reason(), u"Login failed: wrong password.");
    EXPECT_THAT(Message(fault), HasSubstr("the service reported a fault: Login failed: wrong password."));
    // The error text quotes the fault's reason but never the password that was sent.
    EXPECT_THAT(Message(fault), Not(HasSubstr("spatne")));
  }
  // FailNext arms one failure for the next GetLanguages call only, so the Login just after it
  // succeeds.
  portal.FailNext("GetLanguages", Fault::SoapFault, "Databáze portálu neodpovídá.");
  wsSoap client = Client();
  client.Login(u"PlugKorvex2Brenol", u"spravne", 2);
  try {
    client.GetLanguages();
    ADD_FAILURE() << "no fault";
  } catch (const ESoapFault& fault) {
    EXPECT_EQ(fault.Reason(), u"Databáze portálu neodpovídá.");
    // The Receiver code marks a fault raised on the portal's own side.
    EXPECT_EQ(fault.Code(), u"soap:Receiver");
  }
}

TEST_F(Port, EveryOtherFailureSaysWhatHappened) {
  struct Case {
    Fault fault;
    const char* says;
  };
  const Case cases[] = {
      {Fault::Http500, "HTTP status 500 without a SOAP fault"},
      {Fault::CutConnection, "the connection broke off"},
      {Fault::SlowAnswer, "no answer within"},
      {Fault::MalformedEnvelope, "the answer is not well-formed XML"},
      {Fault::RedirectElsewhere, "another scheme, host or port; the redirect was not followed"},
  };
  // 3 s is far beyond the 300 ms client timeout, so the SlowAnswer case ends as "no answer
  // within".
  portal.SetSlowAnswerDelay(3s);
  for (const Case& c : cases) {
    portal.FailNext("Login", c.fault);
    // Counted before the call, so the check below sees exactly one new request per case, even for
    // the redirect.
    const size_t before = portal.Calls().size();
    const std::string message = ErrorOf([&] { Client(300ms).Login(u"PlugKorvex2Brenol", u"x", 2); });
    EXPECT_THAT(message, HasSubstr(c.says));
    // Every message gives the operation, the full address and "failed: " before the cause.
    EXPECT_THAT(message, HasSubstr("Login at " + portal.Origin() + "/preklady/wsTranslationPortal.asmx failed: "));
    // The redirect went to the same stand-in under another name: it must not have been followed.
    EXPECT_EQ(portal.Calls().size(), before + 1) << c.says;
  }
}

// The timeout bounds the whole call, however the portal stalls: the call ends close to it, not
// when the portal's answer would have ended (tens of seconds here) nor at a multiple of it.
TEST_F(Port, ACallEndsAtItsTimeoutHoweverThePortalStalls) {
  struct Case {
    const char* stall;
    Fault fault;
  };
  const Case cases[] = {
      {"silent after the head of the request", Fault::SlowAnswer},
      {"its head at once, then its body a byte every 100 ms", Fault::TrickleBody},
      {"its head at once, then its body in chunks of a byte every 100 ms", Fault::TrickleChunks},
      {"its status line, headers and body a byte every 100 ms", Fault::TrickleHead},
  };
  constexpr std::chrono::milliseconds kTimeout = 1s;
  // 60 s is far beyond the 1 s timeout, so a call that ends near 1 s shows the timeout cut it
  // short.
  portal.SetSlowAnswerDelay(60s);
  // At a byte every 100 ms the connection is never idle for 1 s. A timeout that restarted on each
  // byte would therefore never fire; only a bound on the whole call ends these cases.
  portal.SetTrickleInterval(100ms);
  for (const Case& c : cases) {
    // The stalling call follows a Login on the same connection, as a download's calls do.
    wsSoap client = Client(kTimeout);
    client.Login(u"PlugKorvex2Brenol", u"x", 2);
    // Armed after Login, so the Login itself gets a normal answer.
    portal.FailNext("GetLanguages", c.fault);
    const auto start = std::chrono::steady_clock::now();
    const std::string message = ErrorOf([&] { client.GetLanguages(); });
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_THAT(message, HasSubstr("GetLanguages at " + portal.Origin() + "/preklady/wsTranslationPortal.asmx "
                                   "failed: no answer within 1 s"))
        << c.stall;
    // The accepted range is 950 ms to 1.8 s. That allows 50 ms of timer slack below the timeout,
    // and stays under 2 s, so a timeout applied twice would fail.
    EXPECT_GE(took, kTimeout - 50ms) << c.stall;
    EXPECT_LT(took, kTimeout + 800ms) << c.stall;
  }
}

TEST_F(Port, AnswersThatDoNotFitTheirTypesAreRefused) {
  // Builds a SOAP 1.2 envelope whose Body holds the operation's Response element, in the portal's
  // namespace, around `inner`.
  const auto envelope = [](const std::string& operation, const std::string& inner) {
    return "<Envelope xmlns='http://www.w3.org/2003/05/soap-envelope'><Body><" + operation +
           "Response xmlns='http://preklady.ostrel.example/preklady/'>" + inner + "</" + operation +
           "Response></Body></Envelope>";
  };
  // Wraps the given fields into a GetLanguagesResult holding one Language.
  const auto language = [](const std::string& fields) {
    return "<GetLanguagesResult><Language>" + fields + "</Language></GetLanguagesResult>";
  };
  struct Case {
    std::string operation;
    std::string body;
    const char* says;
  };
  // 3000000000 is above 2147483647, the largest 32-bit integer, so it fails like "x". A response
  // element in another namespace counts as absent. The SOAP 1.1 envelope namespace is refused
  // outright.
  const std::vector<Case> cases = {
      {"GetLanguages", envelope("GetLanguages", language("<ID>x</ID><SysName/><PubName/>")),
       "ID is not a 32-bit integer"},
      {"GetLanguages", envelope("GetLanguages", language("<ID>3000000000</ID><SysName/><PubName/>")),
       "ID is not a 32-bit integer"},
      {"GetLanguages", envelope("GetLanguages", language("<ID>1</ID><PubName/>")), "the answer lacks SysName"},
      {"GetLanguages", envelope("GetLanguages", "<GetLanguagesResult><Jazyk/></GetLanguagesResult>"),
       "holds an item that is no Language"},
      {"GetLanguageFile", envelope("GetLanguageFile", "<GetLanguageFileResult>*!</GetLanguageFileResult>"),
       "GetLanguageFileResult is not base64"},
      {"GetLanguageFile", envelope("GetLanguageFile", ""), "the answer lacks GetLanguageFileResult"},
      {"GetLanguageFile",
       "<Envelope xmlns='http://www.w3.org/2003/05/soap-envelope'><Body><GetLanguageFileResponse xmlns='urn:jiny'/>"
       "</Body></Envelope>",
       "the answer lacks GetLanguageFileResponse"},
      {"GetLanguageFile", "<Envelope xmlns='http://schemas.xmlsoap.org/soap/envelope/'><Body/></Envelope>",
       "the answer is not a SOAP 1.2 envelope"},
      {"Commit", envelope("Commit", "<CommitResult><New>1</New></CommitResult>"), "the answer lacks Changed"},
  };
  for (const Case& c : cases) {
    // A fresh client and session for each case, so one refused answer cannot affect the next case.
    wsSoap client = Client();
    client.Login(u"PlugKorvex2Brenol", u"x", 2);
    // AnswerNextWith sends this raw body as the portal's next answer to the named operation.
    portal.AnswerNextWith(c.operation, c.body);
    const std::string message = ErrorOf([&] {
      // Only the operation the case names is called; the other two conditions are false.
      if (c.operation == "GetLanguages") client.GetLanguages();
      if (c.operation == "GetLanguageFile") client.GetLanguageFile(1, TypeOfFile::PluginDll);
      if (c.operation == "Commit") client.Commit({}, {});
    });
    EXPECT_THAT(message, HasSubstr(c.says)) << c.body;
  }
}

// A GetLanguageFile answer of exactly `size` bytes (white space after the envelope fills it up).
std::string AnswerOfSize(size_t size) {
  std::string body =
      "<Envelope xmlns='http://www.w3.org/2003/05/soap-envelope'><Body><GetLanguageFileResponse "
      "xmlns='http://preklady.ostrel.example/preklady/'><GetLanguageFileResult>UEs=</GetLanguageFileResult>"
      "</GetLanguageFileResponse></Body></Envelope>";
  // XML allows spaces after the closing tag, so the padding changes the length but not the parsed
  // result.
  body.resize(size, ' ');
  return body;
}

TEST_F(Port, AnAnswerUpToTheLimitIsTakenALargerOneIsRefused) {
  // The fourth setting caps an answer at 4096 bytes, which the message reports as 4 KiB.
  SoapClient::Settings settings{FromUtf8(portal.Origin()) + String(kPortalPath), u"PlugKorvex2Brenol", 10s, 4096};
  wsSoap client(settings);
  client.Login(u"PlugKorvex2Brenol", u"x", 2);
  // Exactly 4096 bytes is accepted; the 4097-byte answer below is refused.
  portal.AnswerNextWith("GetLanguageFile", AnswerOfSize(4096));
  EXPECT_EQ(client.GetLanguageFile(1, TypeOfFile::PluginDll), "PK");
  portal.AnswerNextWith("GetLanguageFile", AnswerOfSize(4097));
  const std::string message = ErrorOf([&] { client.GetLanguageFile(1, TypeOfFile::PluginDll); });
  EXPECT_THAT(message, HasSubstr("GetLanguageFile at " + portal.Origin()));
  EXPECT_THAT(message, HasSubstr("failed: the answer is larger than 4 KiB"));
  // The client goes on with the next call.
  EXPECT_NO_THROW(client.Logoff());
}

TEST_F(Port, AnAnswerWithoutAStatedLengthStopsAtTheLimit) {
  wsSoap client = Client();
  client.Login(u"PlugKorvex2Brenol", u"x", 2);
  // With no stated length, the client can only stop by counting bytes as they arrive. The limit
  // here is the default one, reported as 64 MiB.
  portal.FailNext("GetLanguageFile", Fault::HugeAnswer);
  const std::string message = ErrorOf([&] { client.GetLanguageFile(1, TypeOfFile::PluginDll); });
  EXPECT_THAT(message, HasSubstr("failed: the answer is larger than 64 MiB"));
  EXPECT_NO_THROW(client.Logoff());
}

TEST_F(Port, NilAndMissingOptionalValuesReadAsNotSet) {
  wsSoap client = Client();
  client.Login(u"PlugKorvex2Brenol", u"x", 2);
  // The s: and p: prefixes check that elements are matched by namespace, not by prefix. SK is
  // xsi:nil and RU is absent altogether.
  portal.AnswerNextWith("CheckTexts",
                        "<s:Envelope xmlns:s='http://www.w3.org/2003/05/soap-envelope' "
                        "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'><s:Body>"
                        "<p:CheckTextsResponse xmlns:p='http://preklady.ostrel.example/preklady/'><p:CheckTextsResult>"
                        "<p:OldText><p:ID>7</p:ID><p:CZ>QQ==</p:CZ><p:SK xsi:nil='true'/></p:OldText>"
                        "</p:CheckTextsResult></p:CheckTextsResponse></s:Body></s:Envelope>");
  const ArrayOfOldText old = client.CheckTexts();
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].ID, u"7");
  // CZ arrives as base64 and reads back decoded.
  EXPECT_EQ(old[0].CZ, "A");
  // A nil element and a missing one both read as std::nullopt.
  EXPECT_EQ(old[0].SK, std::nullopt);
  EXPECT_EQ(old[0].RU, std::nullopt);
}

TEST(PortAddress, OnlyHttpAndHttpsAddressesAreTaken) {
  // ftp and file schemes, a host and port with no scheme, and an empty address are all refused
  // when the port is constructed.
  for (const char16_t* address : {u"ftp://127.0.0.1/preklady", u"file:///etc/passwd", u"127.0.0.1:80", u""})
    EXPECT_THROW(wsSoap({address, u"x", 1s}), ESoapError) << ToUtf8(address);
}

TEST(PortAddress, ATimeoutBelowAMillisecondIsRefusedNeverTakenAsNone) {
  // Zero and negative timeouts must raise an error instead of being read as "no timeout".
  for (const std::chrono::milliseconds timeout : {0ms, -5ms}) {
    try {
      // The constructor throws before any connection, so port 1 is never contacted.
      wsSoap({u"http://127.0.0.1:1/preklady/wsTranslationPortal.asmx", u"x", timeout});
      ADD_FAILURE() << timeout.count() << " ms was taken";
    } catch (const ESoapError& error) {
      EXPECT_THAT(Message(error), HasSubstr("the timeout must be at least 1 ms")) << timeout.count();
    }
  }
}

TEST(PortAddress, NoListenerMeansNoConnection) {
  uint16_t port = 0;
  {
    // The portal is destroyed at the closing brace, so nothing listens on its port when the client
    // connects.
    const TranslationPortal closed;  // a port that was free a moment ago and is closed again
    port = closed.Port();
  }
  wsSoap client({u"http://127.0.0.1:" + FromUtf8(std::to_string(port)) + String(kPortalPath), u"x", 5s});
  try {
    client.Login(u"PlugKorvex2Brenol", u"x", 2);
    ADD_FAILURE() << "connected";
  } catch (const ESoapError& error) {
    EXPECT_THAT(Message(error), HasSubstr("failed: no connection ("));
  }
}

TEST(PortAddress, AnHttpsAddressNeverFallsBackToPlainHttp) {
  // The portal speaks plain HTTP. The https call must fail without retrying over http, which the
  // empty call record proves.
  const TranslationPortal portal;
  wsSoap client({u"https://127.0.0.1:" + FromUtf8(std::to_string(portal.Port())) + String(kPortalPath), u"x", 5s});
  EXPECT_THROW(client.Login(u"PlugKorvex2Brenol", u"x", 2), ESoapError);
  EXPECT_THAT(portal.Calls(), IsEmpty());
}

}  // namespace
