// Checks on SQL text that arrives from the library, and the quoting helper the
// client's own diagnostics use. The client's own SQL binds its values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/DataPacket.h"

namespace mvtl::client {

// One statement of library text, found in one pass over it. For a write
// (INSERT, UPDATE, DELETE, REPLACE) the pass also splits it into its shape,
// the text with each literal replaced by '?', and the literals with their
// types (text, integer, real; a NULL inside a value or argument list), so
// that statements differing only in their values share one prepared
// statement. Literals that name something rather than a value stay in the
// shape: everything after a BY (ORDER BY 1), blobs, E'..' texts, numbers out
// of range. `Shaped` is false when no shape may be used (not a write, or the
// text holds a parameter marker of its own).
struct TStatement {
  std::string Text;  // the statement, trimmed, without its ';'
  std::string Shape;
  std::vector<TValue> Literals;
  bool Shaped = false;
};

// Reads statement after statement into one TStatement whose buffers serve
// every one. A text that repeats the shape of one of the last few read, as a
// client's rows of one insert do (their shapes mixed row by row: a '-'
// before an amount is another shape), is recognised by comparing the text
// between its literals with that one's, and only its literals are read.
class TStatementReader {
 public:
  // False when `sql` holds no statement or more than one (ParseStatement).
  bool Read(const std::string& sql, bool postgres);
  TStatement& Statement() { return FStatement; }

  // Where a literal of the shape stood in the text read in full.
  struct TSlot {
    size_t Begin, End;
    bool Text;         // a quoted text, else a number or NULL
    bool NullAllowed;  // a NULL here is a literal
  };
  struct TLayout {
    std::vector<TSlot> Slots;
    size_t VerbEnd = 0;    // where the first word ends
    size_t TextBegin = 0;  // the statement's Text: from here
    size_t TextTail = 0;   // to this many bytes before the end
  };

 private:
  // A text read in full that a repeat is compared with.
  struct TTemplate {
    std::string Text;
    bool Postgres = false;
    TLayout Layout;
    std::string Shape;
  };
  bool ReadRepeat(const std::string& sql, const TTemplate& t);

  static constexpr size_t kTemplates = 8;
  TStatement FStatement;
  std::vector<TTemplate> FTemplates;  // the last used first
  bool FFrontShape = false;           // FStatement.Shape is the first template's
};

// The one statement of `sql`, or nothing when it holds none or more than one
// (the rules of SingleStatement).
std::optional<TStatement> ParseStatement(const std::string& sql, bool postgres);

// The text of the one statement in `sql` with a trailing ';' and blanks
// removed, or nothing when the text holds no statement or more than one.
// Quotes, double-quoted names and both comment forms are honoured. With
// `postgres`, E'..' escapes are honoured and a '$' outside a literal is
// refused, so dollar quoting cannot hide a second statement.
std::optional<std::string> SingleStatement(const std::string& sql, bool postgres);

// True when the statement's first word controls a transaction (BEGIN, COMMIT,
// ROLLBACK, SAVEPOINT, RELEASE, END, START); the client owns those.
bool IsTransactionControl(const std::string& statement);

// 'text' with single quotes doubled.
std::string QuoteLiteral(const std::string& text);

// The literals of an SQL in-list fragment such as " in ('a','b')" (the 'in' is
// optional); nothing when the fragment is anything else.
std::optional<std::vector<std::string>> ParseInList(const std::string& fragment);

// A table or column name we may splice: letters, digits and '_', not empty.
bool IsPlainName(const std::string& name);

std::string UpperAscii(std::string text);

}  // namespace mvtl::client
