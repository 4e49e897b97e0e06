// The realization of many loan documents at once, as the host runs it: the loan browse's command
// "Realizace" on N marked documents through the plug-in object and a scripted session that
// answers as host/fixtures/realizace.fix does, scaled up (every third document realized already,
// so its row ends in a warning and the result window waits). The run fills its result window
// row by row, and the cost per document must not grow with the number of documents.
//
// Building the session's answers is not timed. For instructions:
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*JednaRealizace*' ...
#include <benchmark/benchmark.h>

#include <string>

#include "bench/DelkaBehu.h"
#include "core/plgObjekt.h"
#include "host/Fixture.h"
#include "host/ScriptedSession.h"
#include "ostrel/ComError.h"

namespace {

constexpr int32_t kPrehledZapujcek = 100002;  // the loan browse "Zápůjčky nářadí"
constexpr int32_t kPrikazRealizace = 41;       // the host's command "Realizace" there

// The database of host/fixtures/realizace.fix with `n` marked documents of series A.
std::string Fixture(int n) {
  std::string text =
      "set hostVersion = 0x0000040020250101\n"
      "set sqlServerVersion = 0x0F00105C\n"
      "set browse.systemName = hvw_QDDokladyVydej\n"
      "set browse.currentId = 1\n"
      "query containing FROM TabPluginInfo\n"
      "  columns VerzePluginu | ZmenyOK\n"
      "  row '020020250301' | 1\n"
      "end\n"
      "query exact SELECT Legislativa FROM TabHGlob\n"
      "  columns Legislativa\n"
      "  row 1\n"
      "end\n"
      "query exact SELECT * FROM TabHGlob\n"
      "  columns DelkaPoziceKV | ZarovnaniPoziceKV | DelkaRegCislaZbozi | ZarovnaniRegCislaZbozi\n"
      "  row 4 | 2 | 6 | 2\n"
      "end\n"
      "query exact SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\\rFROM TabExtKom WHERE ID=41\n"
      "  columns ''\n"
      "  row '1433F315-8D7B-4D39-8C5B-7A31E6B78134'\n"
      "end\n"
      "query containing IF OBJECT_ID(N'dbo.epx_PlugKorvex2Brenol_\n"
      "  columns ''\n"
      "  row 0\n"
      "end\n";
  std::string oznacene;
  std::string radky;
  for (int i = 1; i <= n; ++i) {
    oznacene += (i > 1 ? "," : "") + std::to_string(i);
    radky += "  row " + std::to_string(i) + " | 'A' | " + std::to_string(i) + " | 0 | 0 | 'VY1' | 1 | 1 | 0 | " +
             (i % 3 == 2 ? "1" : "0") + "\n";
  }
  text += "set browse.markedIds = " + oznacene + "\n";
  text += "query containing FROM #TabKvrOznacIDProRealQD\n"
          "  columns ID | rada | cislo | IDZam | Vydejka | RadaOZ | RealizaceOZ | Polozky | CisloZam | Realizovano\n";
  text += radky;
  text += "end\n";
  return text;
}

// One run of the command, as the host starts it; not inlined, so a profiler can count just this.
[[gnu::noinline]] HRESULT JednaRealizace(ScriptedSession& session) {
  const ComPtr<IOxPlugin3> plugin = TPluginObject::Create();
  return plugin->Run(&session);
}

void Realizace(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const FixtureBlock databaze = ParseFixture(Fixture(n), "realizace");
  for (auto _ : state) {
    state.PauseTiming();
    {
      ScriptedSession session;
      ApplyFixtureBlock(databaze, session);
      session.browse.id = kPrehledZapujcek;
      session.browse.command = kPrikazRealizace;
      state.ResumeTiming();
      const HRESULT vysledek = JednaRealizace(session);
      state.PauseTiming();
      if (FAILED(vysledek)) {
        state.SkipWithError(ToUtf8(TakeErrorText()).c_str());
        break;
      }
      // Every document was sent to the server once, but those realized already.
      if (session.CallsOf(u"ExecSql").size() < static_cast<size_t>(n - n / 3)) {
        state.SkipWithError("the run did not realize every document");
        break;
      }
    }
    state.ResumeTiming();
  }
  state.counters["documents"] = static_cast<double>(n);
  state.counters["per document"] =
      benchmark::Counter(static_cast<double>(n),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const bool kZaregistrovano = [] {
  DelkaBehu(benchmark::RegisterBenchmark("Realizace", Realizace)
                ->ArgName("documents")
                ->Arg(1000)
                ->Arg(2000)
                ->Arg(4000)
                ->Arg(8000)
                ->Arg(16000)
                ->Unit(benchmark::kMillisecond),
            0.5);
  return true;
}();

}  // namespace
