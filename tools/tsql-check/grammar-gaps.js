'use strict';
// Known gaps of the T-SQL grammar: statements that SQL Server accepts but the grammar rejects.
//
// Each gap rewrites the batch before parsing so that the grammar sees an equivalent statement it
// knows. A rewrite only blanks characters out (every character that is not a line break becomes a
// space), so the batch keeps its length and every later error keeps its line and column.
//
// Add a gap only for a statement that is valid T-SQL and that the grammar wrongly rejects, with
// a comment saying what SQL Server does with it. Anything else is a real error and must stay one.

// A table name as ALTER TABLE takes it: one to four parts, each plain, [bracketed] or "quoted".
const part = String.raw`(?:\[[^\]]*\]|"[^"]*"|[\p{L}\p{N}_@#$]+)`;
const tableName = String.raw`${part}(?:\s*\.\s*${part}){0,3}`;

const gaps = [
  {
    // ALTER TABLE t WITH CHECK CHECK CONSTRAINT c enables constraint c and validates the rows
    // already in t. The grammar knows "ALTER TABLE t CHECK CONSTRAINT c" but not the WITH CHECK
    // option in front of it, so the option is blanked out.
    name: 'ALTER TABLE ... WITH CHECK CHECK CONSTRAINT',
    pattern: new RegExp(String.raw`\bALTER\s+TABLE\s+${tableName}\s+(WITH\s+CHECK)\s+CHECK\s+CONSTRAINT\b`, 'giu'),
  },
];

// Replaces every character of text except line breaks by a space.
function blank(text) {
  return text.replace(/[^\r\n]/g, ' ');
}

// Returns sql with every known gap rewritten. The first capture group of a gap's pattern is the
// part that is blanked out.
function rewriteGaps(sql) {
  let result = sql;
  for (const gap of gaps) {
    result = result.replace(gap.pattern, (match, part) => {
      const at = match.lastIndexOf(part);
      return match.slice(0, at) + blank(part) + match.slice(at + part.length);
    });
  }
  return result;
}

module.exports = { gaps, rewriteGaps };
