'use strict';
// Known gaps of the T-SQL grammar: statements that SQL Server accepts but the grammar rejects.
//
// Each gap rewrites the batch before parsing so that the grammar sees an equivalent statement it
// knows. A rewrite keeps the length of what it rewrites (characters are blanked out, or replaced
// one for one) and never touches a line break, so every later error keeps its line and column.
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
  {
    // ALTER TABLE t ADD CONSTRAINT c DEFAULT -1.5 FOR col: SQL Server takes any constant as the
    // default, but the grammar's rule for this form accepts only unsigned whole numbers (a signed
    // or decimal number passes everywhere else). The number is replaced by a 0 of the same length.
    name: 'ALTER TABLE ... ADD CONSTRAINT ... DEFAULT <signed or decimal number> FOR',
    pattern: new RegExp(
        String.raw`\bALTER\s+TABLE\s+${tableName}\s+ADD\s+CONSTRAINT\s+${part}\s+DEFAULT[\s(]*` +
            String.raw`([-+]?(?:\d+\.\d*|\.\d+|[-+]\d+)(?:[eE][-+]?\d+)?)[\s)]*FOR\b`,
        'giu'),
    replace: (part) => '0' + ' '.repeat(part.length - 1),
  },
];

// Replaces every character of text except line breaks by a space.
function blank(text) {
  return text.replace(/[^\r\n]/g, ' ');
}

// Returns sql with every known gap rewritten. The first capture group of a gap's pattern is the
// part that is rewritten: blanked out, or given to the gap's own replace function.
function rewriteGaps(sql) {
  let result = sql;
  for (const gap of gaps) {
    result = result.replace(gap.pattern, (match, part) => {
      const at = match.lastIndexOf(part);
      return match.slice(0, at) + (gap.replace || blank)(part) + match.slice(at + part.length);
    });
  }
  return result;
}

module.exports = { gaps, rewriteGaps };
