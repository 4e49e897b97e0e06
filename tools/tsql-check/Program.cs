// tsql-check: checks T-SQL batches with SQL Server's own parser (ScriptDom's TSql100Parser, the
// grammar of SQL Server 2008, the oldest server the plug-in supports) and reports every syntax
// error with its batch, line and column. Nothing is executed; the check is purely syntactic.
//
// A batch is what one call sends to SQL Server. GO is no T-SQL: only script tools (sqlcmd, SSMS)
// take a GO line as the end of a batch, so a GO line inside a batch is reported as an error.
// Lines and columns count from 1; columns count UTF-16 code units, as the plug-in's texts do.
// CR, LF and CR LF each end a line (the plug-in's SQL templates separate lines with CR alone).
// Identifiers in double quotes are quoted identifiers (QUOTED_IDENTIFIER ON, as client
// libraries connect).
//
// Command line:
//   tsql-check FILE...         each FILE (or - for standard input) is one batch
//   tsql-check --go FILE...    each FILE is a script whose batches end at GO lines (a line of
//                              GO, any case, with an optional count); lines are the file's
//   Prints "batch N (FILE): line L, column C: message" per error; batches are numbered from 1
//   across all files. Exit status 0 when every batch parses, 1 when one does not, 2 on misuse.
//
// Server (for the test suite's client, which starts one checker and checks many batches):
//   tsql-check --serve
//   Answers "ready". Then reads requests: a line holding the length of a batch in bytes,
//   followed by the batch in UTF-8. Answers each with a line holding the number of errors N
//   followed by N lines "LINE<TAB>COLUMN<TAB>message" (no tab or line break in a message).
//   Ends at the end of its input; a malformed request ends it with status 2.
//   tsql-check --connect PORT
//   The same over a TCP connection that it opens to 127.0.0.1:PORT.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text;
using Microsoft.SqlServer.TransactSql.ScriptDom;

namespace TsqlCheck;

// One syntax error at a line and column of the text that was checked.
internal readonly record struct SyntaxError(int Line, int Column, string Message);

// The start offsets of a text's lines, which turn an offset into a line and a column.
internal sealed class LineMap {
  private readonly List<int> starts = new() { 0 };

  public LineMap(string text) {
    for (int i = 0; i < text.Length; ++i) {
      if (text[i] == '\r' && i + 1 < text.Length && text[i + 1] == '\n') ++i;
      if (text[i] == '\r' || text[i] == '\n') starts.Add(i + 1);
    }
  }

  public int Count => starts.Count;
  public int Start(int line) => starts[line - 1];

  public (int Line, int Column) Position(int offset) {
    int index = starts.BinarySearch(offset);
    if (index < 0) index = ~index - 1;
    return (index + 1, offset - starts[index] + 1);
  }
}

internal static class Checker {
  private const string GoInBatch =
      "GO ends a batch only in script tools; inside a batch sent to the server it is a syntax error";

  // The errors of one batch in the order of the text.
  public static List<SyntaxError> CheckBatch(string sql) {
    var lines = new LineMap(sql);
    return Check(sql)
        .Select(e => {
          var (line, column) = lines.Position(Math.Clamp(e.Offset, 0, sql.Length));
          return new SyntaxError(line, column, e.Message);
        })
        .ToList();
  }

  // The errors of a text as offsets into it, in the order of the text: the parser's own, its GO
  // lines, and those of the SQL that an EXEC in it runs.
  private static List<(int Offset, string Message)> Check(string sql) {
    var parser = new TSql100Parser(initialQuotedIdentifiers: true);
    TSqlFragment? script = parser.Parse(new StringReader(sql), out IList<ParseError> parseErrors);
    var found = parseErrors.Select(e => (e.Offset, Message: OneLine(e.Message))).ToList();
    // After some errors the parser gives no fragment, or one without tokens.
    if (script?.ScriptTokenStream is IList<TSqlParserToken> tokens) {
      found.AddRange(tokens.Where(t => t.TokenType == TSqlTokenType.Go).Select(t => (t.Offset, Message: GoInBatch)));
      var dynamicSql = new DynamicSql(sql);
      script.Accept(dynamicSql);
      foreach (var text in dynamicSql.Texts) {
        found.AddRange(Check(text.Sql).Select(e => (text.OffsetInBatch(e.Offset), "in the SQL that EXEC runs: " + e.Message)));
      }
    }
    return found.OrderBy(e => e.Offset).ToList();
  }

  private static string OneLine(string message) =>
      message.Replace("\r\n", " ").Replace('\r', ' ').Replace('\n', ' ').Replace('\t', ' ');
}

// The SQL text that a batch runs as dynamic SQL when it is written out in string literals:
// EXEC('...' + N'...') and sp_executesql N'...'. The server parses such a text only when the
// batch runs, so a text the parser of the batch took for a mere string is checked on its own.
// A text built from variables is not known before it runs and stays unchecked.
internal sealed class DynamicSql : TSqlFragmentVisitor {
  private readonly string batch;

  public DynamicSql(string batch) => this.batch = batch;

  // One text with, for each of its characters (and its end), the offset in the batch where the
  // literal writes it.
  public sealed record Text(string Sql, int[] BatchOffsets) {
    public int OffsetInBatch(int offset) => BatchOffsets[Math.Clamp(offset, 0, Sql.Length)];
  }

  public List<Text> Texts { get; } = new();

  public override void Visit(ExecutableStringList node) {
    if (node.Strings.Count > 0 && node.Strings.All(s => s is StringLiteral)) Add(node.Strings.Cast<StringLiteral>());
  }

  public override void Visit(ExecutableProcedureReference node) {
    string? name = node.ProcedureReference?.ProcedureReference?.Name?.BaseIdentifier?.Value;
    if (!string.Equals(name, "sp_executesql", StringComparison.OrdinalIgnoreCase) || node.Parameters.Count == 0) return;
    var statement = node.Parameters[0];
    bool positional = statement.Variable == null ||
                      statement.Variable.Name.Equals("@stmt", StringComparison.OrdinalIgnoreCase) ||
                      statement.Variable.Name.Equals("@statement", StringComparison.OrdinalIgnoreCase);
    if (positional && statement.ParameterValue is StringLiteral literal) Add(new[] { literal });
  }

  // The literals' values run together; a doubled quote is one character of the value.
  private void Add(IEnumerable<StringLiteral> literals) {
    var sql = new StringBuilder();
    var offsets = new List<int>();
    int end = 0;
    foreach (var literal in literals) {
      int start = literal.StartOffset, stop = literal.StartOffset + literal.FragmentLength - 1;  // stop: closing quote
      for (int i = batch.IndexOf('\'', start) + 1; i < stop; ++i) {
        offsets.Add(i);
        sql.Append(batch[i]);
        if (batch[i] == '\'' && i + 1 < stop && batch[i + 1] == '\'') ++i;
      }
      end = stop;
    }
    offsets.Add(end);
    Texts.Add(new Text(sql.ToString(), offsets.ToArray()));
  }
}

// A script cut at its GO lines into batches, each with the line of the script it starts on.
internal static class Script {
  public readonly record struct Batch(string Text, int FirstLine);

  public static List<Batch> Split(string text) {
    var lines = new LineMap(text);
    var batches = new List<Batch>();
    int batchStart = 0, batchLine = 1;
    for (int line = 1; line <= lines.Count; ++line) {
      int start = lines.Start(line);
      int end = line < lines.Count ? lines.Start(line + 1) : text.Length;
      if (!IsSeparator(text.AsSpan(start, end - start))) continue;
      batches.Add(new Batch(text[batchStart..start], batchLine));
      batchStart = end;
      batchLine = line + 1;
    }
    batches.Add(new Batch(text[batchStart..], batchLine));
    return batches.Where(b => !string.IsNullOrWhiteSpace(b.Text)).ToList();
  }

  // "GO" or "GO count", any case, blanks around, with the line's own line break.
  private static bool IsSeparator(ReadOnlySpan<char> line) {
    var words = line.ToString().Split(new[] { ' ', '\t', '\r', '\n' }, StringSplitOptions.RemoveEmptyEntries);
    return words.Length is 1 or 2 && words[0].Equals("GO", StringComparison.OrdinalIgnoreCase) &&
           (words.Length == 1 || words[1].All(char.IsAsciiDigit));
  }
}

internal static class Program {
  private static int Main(string[] args) {
    if (args.Length == 1 && args[0] == "--serve") return Serve(Console.OpenStandardInput(), Console.OpenStandardOutput());
    if (args.Length == 2 && args[0] == "--connect") return ServeConnection(args[1]);
    bool scripts = args.Length > 0 && args[0] == "--go";
    string[] files = scripts ? args[1..] : args;
    if (files.Length == 0 || files.Any(f => f.StartsWith("--"))) {
      Console.Error.WriteLine("usage: tsql-check [--go] FILE...  |  tsql-check --serve  |  tsql-check --connect PORT");
      return 2;
    }
    return CheckFiles(files, scripts);
  }

  private static int CheckFiles(string[] files, bool scripts) {
    int batchNumber = 0;
    bool failed = false;
    foreach (string file in files) {
      string text;
      try {
        text = file == "-" ? Console.In.ReadToEnd() : File.ReadAllText(file, Encoding.UTF8);
      } catch (Exception error) when (error is IOException or UnauthorizedAccessException) {
        Console.Error.WriteLine($"tsql-check: {error.Message}");
        return 2;
      }
      var batches = scripts ? Script.Split(text) : new List<Script.Batch> { new(text, 1) };
      foreach (var batch in batches) {
        ++batchNumber;
        foreach (var error in Checker.CheckBatch(batch.Text)) {
          failed = true;
          Console.WriteLine($"batch {batchNumber} ({file}): line {batch.FirstLine + error.Line - 1}, " +
                            $"column {error.Column}: {error.Message}");
        }
      }
    }
    return failed ? 1 : 0;
  }

  // The server over a TCP connection to 127.0.0.1:PORT instead of the standard streams: a client
  // that cannot give a process its standard streams (a Windows test program under Wine, which
  // starts the checker as a Unix process) listens there and is served until it closes.
  private static int ServeConnection(string portText) {
    if (!int.TryParse(portText, out int port) || port <= 0 || port > 65535) {
      Console.Error.WriteLine($"tsql-check: {portText} is no port number");
      return 2;
    }
    using var client = new System.Net.Sockets.TcpClient();
    try {
      client.Connect(System.Net.IPAddress.Loopback, port);
    } catch (System.Net.Sockets.SocketException error) {
      Console.Error.WriteLine($"tsql-check: cannot connect to 127.0.0.1:{port}: {error.Message}");
      return 2;
    }
    client.NoDelay = true;
    using var stream = client.GetStream();
    return Serve(stream, stream);
  }

  private static int Serve(Stream input, Stream output) {
    var answers = new StreamWriter(output, new UTF8Encoding(false)) { NewLine = "\n" };
    answers.WriteLine("ready");
    answers.Flush();
    var requests = new BufferedStream(input);
    try {
      while (ReadRequest(requests) is string batch) {
        var errors = Checker.CheckBatch(batch);
        answers.WriteLine(errors.Count);
        foreach (var error in errors) answers.WriteLine($"{error.Line}\t{error.Column}\t{error.Message}");
        answers.Flush();
      }
      return 0;
    } catch (InvalidDataException error) {
      Console.Error.WriteLine($"tsql-check: {error.Message}");
      return 2;
    }
  }

  // The next batch, or null at the end of the input.
  private static string? ReadRequest(Stream input) {
    const string Malformed = "a request is the batch's length in bytes, a line feed and the batch in UTF-8";
    var header = new StringBuilder();
    for (int b = input.ReadByte(); b != '\n'; b = input.ReadByte()) {
      if (b < 0 && header.Length == 0) return null;
      if (b < '0' || b > '9' || header.Length >= 9) throw new InvalidDataException(Malformed);
      header.Append((char)b);
    }
    if (header.Length == 0) throw new InvalidDataException(Malformed);
    var bytes = new byte[int.Parse(header.ToString())];
    try {
      input.ReadExactly(bytes);
    } catch (EndOfStreamException) {
      throw new InvalidDataException(Malformed);
    }
    return Encoding.UTF8.GetString(bytes);
  }
}
