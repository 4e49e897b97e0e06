#!/usr/bin/env node
'use strict';
// tsql-check: checks T-SQL batches against the T-SQL grammar and reports every syntax error
// with its batch, line and column. Nothing is executed; the check is purely syntactic.
//
// A batch is what one call sends to SQL Server: it never contains GO. Lines and columns count
// from 1; columns count UTF-16 code units, as the plug-in's texts do. A lone CR ends a line as
// CR LF and LF do, since the plug-in's SQL templates separate lines with CR alone.
//
// Command line:
//   tsql-check.js FILE...         each FILE (or - for standard input) is one batch
//   tsql-check.js --go FILE...    each FILE is a script whose batches are separated by GO lines
//   Prints "batch N (FILE): line L, column C: message" per error; batches are numbered from 1
//   across all files. Exit status 0 when every batch parses, 1 when one does not, 2 on misuse.
//
// Server (for the test suite's client, which starts node once and checks many batches):
//   tsql-check.js --serve
//   Answers "ready" once loaded. Then reads requests, one a line, each a JSON object
//   {"sql": "<batch>"}, and answers each with a line holding the number of errors N followed by
//   N lines "LINE<TAB>COLUMN<TAB>message" (the message has no tab or line break). Ends at the end
//   of its input.

const fs = require('fs');
const path = require('path');
const { rewriteGaps } = require('./grammar-gaps');

// Loads the pinned grammar packages, or stops with a message that says how to get them.
function loadGrammar() {
  try {
    const grammarDir = 'antlr4ts-sql/dist/src/grammar-output/tsql';
    return {
      antlr: require('antlr4ts'),
      PredictionMode: require('antlr4ts/atn/PredictionMode').PredictionMode,
      ParseCancellationException: require('antlr4ts/misc/ParseCancellationException').ParseCancellationException,
      TSqlLexer: require(`${grammarDir}/TSqlLexer`).TSqlLexer,
      TSqlParser: require(`${grammarDir}/TSqlParser`).TSqlParser,
    };
  } catch (error) {
    process.stderr.write(`tsql-check: cannot load the T-SQL grammar packages (${error.message}); ` +
                         `run scripts/setup-deps.sh\n`);
    process.exit(2);
  }
}

const grammar = loadGrammar();

// The lexer knows keywords in upper case only, while T-SQL is case-insensitive: the lexer sees
// every character upper-cased, and token texts (and so error messages) keep the original case.
class UpperCaseCharStream {
  constructor(stream) { this.stream = stream; }
  get index() { return this.stream.index; }
  get size() { return this.stream.size; }
  get sourceName() { return this.stream.sourceName; }
  LA(offset) {
    const c = this.stream.LA(offset);
    if (c <= 0) return c;
    const upper = String.fromCharCode(c).toUpperCase();
    // A character whose upper case is longer (German sharp s) stays as it is.
    return upper.length === 1 ? upper.charCodeAt(0) : c;
  }
  consume() { this.stream.consume(); }
  mark() { return this.stream.mark(); }
  release(marker) { this.stream.release(marker); }
  seek(index) { this.stream.seek(index); }
  getText(interval) { return this.stream.getText(interval); }
  toString() { return this.stream.toString(); }
}

// Makes the grammar's message one short line. Expected-token sets of this grammar run to
// hundreds of names, of which a few tell enough; "no viable alternative" quotes every token of
// the statement run together, of which the one where the parse stopped tells enough.
function shortenMessage(message, symbol) {
  let oneLine = message.replace(/[\t\r\n]+/g, ' ');
  if (oneLine.startsWith('no viable alternative') && symbol && symbol.text !== undefined) {
    oneLine = `no viable alternative at input '${symbol.text}'`;
  }
  return oneLine.replace(/expecting \{([^}]*)\}/, (whole, list) => {
    const items = list.split(', ');
    const shown = 8;
    if (items.length <= shown) return whole;
    return `expecting {${items.slice(0, shown).join(', ')}, ... ${items.length - shown} more}`;
  });
}

// Checks one batch; returns its errors as {line, column, message}.
function checkBatch(sql) {
  // Lone CRs become LFs so that the lexer counts lines; the length stays, so columns stay.
  const text = rewriteGaps(sql).replace(/\r(?!\n)/g, '\n');
  const errors = [];
  const collector = {
    syntaxError(recognizer, symbol, line, column, message) {
      errors.push({ line, column: column + 1, message: shortenMessage(message, symbol) });
    },
  };
  const { antlr, TSqlLexer, TSqlParser, PredictionMode, ParseCancellationException } = grammar;
  const lexer = new TSqlLexer(new UpperCaseCharStream(new antlr.ANTLRInputStream(text)));
  lexer.removeErrorListeners();
  lexer.addErrorListener(collector);
  const tokens = new antlr.CommonTokenStream(lexer);
  tokens.fill();
  const parser = new TSqlParser(tokens);
  parser.removeErrorListeners();

  // The fast prediction mode decides nearly every batch; only a batch it fails on is parsed
  // again with full prediction, which also gives the precise error messages.
  parser.interpreter.setPredictionMode(PredictionMode.SLL);
  parser.errorHandler = new antlr.BailErrorStrategy();
  try {
    parser.tsql_file();
    return errors;
  } catch (error) {
    if (!(error instanceof ParseCancellationException)) throw error;
  }
  tokens.seek(0);
  parser.reset();
  parser.addErrorListener(collector);
  parser.interpreter.setPredictionMode(PredictionMode.LL);
  parser.errorHandler = new antlr.DefaultErrorStrategy();
  parser.tsql_file();
  // In the order found: the lexer's errors (found by fill()), then the parser's. The parser's
  // first error is where the batch breaks; the ones after it may follow from its recovery.
  return errors;
}

// Splits a script into its batches at lines that hold only GO. Each batch keeps its own line
// numbers, counted from its first line.
function splitAtGo(script) {
  return script.split(/^[ \t]*GO[ \t]*(?:\r\n|\r|\n|$)/gim).filter(batch => batch.trim() !== '');
}

function readInput(file) {
  return fs.readFileSync(file === '-' ? 0 : file, 'utf8');
}

function runCommandLine(args) {
  const splitScripts = args[0] === '--go';
  const files = splitScripts ? args.slice(1) : args;
  if (files.length === 0) {
    process.stderr.write(`usage: ${path.basename(process.argv[1])} [--go] FILE...  |  --serve\n`);
    return 2;
  }
  let batchNumber = 0;
  let failed = false;
  for (const file of files) {
    let input;
    try {
      input = readInput(file);
    } catch (error) {
      process.stderr.write(`tsql-check: ${error.message}\n`);
      return 2;
    }
    for (const batch of splitScripts ? splitAtGo(input) : [input]) {
      batchNumber += 1;
      for (const e of checkBatch(batch)) {
        failed = true;
        process.stdout.write(`batch ${batchNumber} (${file}): line ${e.line}, column ${e.column}: ${e.message}\n`);
      }
    }
  }
  return failed ? 1 : 0;
}

function answer(errors) {
  const lines = errors.map(e => `${e.line}\t${e.column}\t${e.message}`);
  process.stdout.write([String(errors.length), ...lines].join('\n') + '\n');
}

function answerRequest(line) {
  let request;
  try {
    request = JSON.parse(line);
  } catch (error) {
    request = undefined;
  }
  if (!request || typeof request.sql !== 'string') {
    answer([{ line: 0, column: 0, message: 'tsql-check: a request is a JSON object {"sql": "..."}' }]);
    return;
  }
  answer(checkBatch(request.sql));
}

function serve() {
  let pending = '';
  process.stdin.setEncoding('utf8');
  process.stdin.on('data', chunk => {
    pending += chunk;
    let end;
    while ((end = pending.indexOf('\n')) >= 0) {
      const line = pending.slice(0, end);
      pending = pending.slice(end + 1);
      if (line.trim() !== '') answerRequest(line);
    }
  });
  process.stdout.write('ready\n');
}

if (process.argv[2] === '--serve') {
  serve();
} else {
  process.exitCode = runCommandLine(process.argv.slice(2));
}
