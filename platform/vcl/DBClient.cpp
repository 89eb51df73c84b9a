/*
 * Holds a table's rows in memory behind a cursor and collects edits until they go to an
 * application server as one delta. Open fetches a packet, converts its values to the column types
 * and builds View, the filtered and sorted pointers into Records. Edit and Insert fill Buffer,
 * field writes change Buffer alone, and Post stores it in a record and marks the record's status.
 * ApplyUpdates sends the marked records and clears the marks of those accepted; CancelUpdates
 * restores the original values. Observers hear of changes through notify, which DisableControls
 * holds back.
 */
#include "platform/vcl/DBClient.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <strings.h>

namespace {

// ---------------------------------------------------------------- values

bool sameName(const std::string& a, const std::string& b) {
  // Field names and the filter words match in any letter case, so custno finds CUSTNO.
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string trimSpaces(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  // Text made of blanks alone ends here, so the search from the end below is sure to find a
  // character.
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Takes an optional sign and digits, with blanks around them: " +42 " gives 42. Empty text, a lone
// "-" and "4.0" are refused.
bool parseInteger(const std::string& text, std::int64_t& out) {
  const std::string s = trimSpaces(text);
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  if (i == s.size()) return false;
  for (std::size_t k = i; k < s.size(); ++k)
    if (!isDigit(s[k])) return false;
  // from_chars accepts a leading minus but not a plus, so a plus is stepped over. A number too
  // large for 64 bits comes back as an error in ec and gives false.
  const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
  auto [end, ec] = std::from_chars(begin, s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// [+-]?(d+(.d*)?|.d+)([eE][+-]?d+)?, finite.
bool parseFloat(const std::string& text, double& out) {
  const std::string s = trimSpaces(text);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t mantissa = i;
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." fails.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
    // An exponent mark needs digits after it: "1e5" is a number, "1e" and "1e+" are not.
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  // The conversion below starts after the sign because from_chars refuses a plus; a minus is
  // therefore remembered here and applied to the result.
  const bool negative = mantissa > 0 && s[0] == '-';
  auto [end, ec] = std::from_chars(s.data() + mantissa, s.data() + s.size(), out);
  // Text can have the right form and still not fit a double: "1e400" is refused here.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(out)) return false;
  if (negative) out = -out;
  return true;
}

std::string formatFloat(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

// Null becomes "", so after this call a null and an empty text look the same. Callers that must
// tell them apart test the value itself.
std::string valueText(const TValue& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return formatFloat(*d);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return "";
}

[[noreturn]] void raise(const std::string& message) { throw EDatabaseError(message); }

// Converts a value to what a column of `type` holds; false when it cannot.
bool tryCoerce(const TValue& v, TFieldType type, TValue& out) {
  // Null fits a column of any type and stays null.
  if (IsNull(v)) {
    out = v;
    return true;
  }
  switch (type) {
    case TFieldType::ftString:
      out = valueText(v);
      return true;
    case TFieldType::ftInteger: {
      if (std::holds_alternative<std::int64_t>(v)) {
        out = v;
        return true;
      }
      if (const auto* d = std::get_if<double>(&v)) {
        // Whole numbers alone convert: 3.0 becomes 3, 3.5 is refused. The bound lies just under
        // the 64-bit limit, so the cast below cannot overflow; NaN and infinity are refused too.
        if (std::nearbyint(*d) != *d || std::fabs(*d) >= 9.2e18) return false;
        out = static_cast<std::int64_t>(*d);
        return true;
      }
      const std::string& s = std::get<std::string>(v);
      std::int64_t i = 0;
      // Blank text in a numeric column means no value and is stored as null, not as 0.
      if (trimSpaces(s).empty()) out = TValue{};
      else if (parseInteger(s, i)) out = i;
      else return false;
      return true;
    }
    case TFieldType::ftFloat: {
      if (const auto* i = std::get_if<std::int64_t>(&v)) {
        out = static_cast<double>(*i);
        return true;
      }
      if (std::holds_alternative<double>(v)) {
        out = v;
        return true;
      }
      const std::string& s = std::get<std::string>(v);
      double d = 0;
      if (trimSpaces(s).empty()) out = TValue{};
      else if (parseFloat(s, d)) out = d;
      else return false;
      return true;
    }
  }
  return false;
}

// The raising form of tryCoerce. The field name serves the message alone.
TValue coerce(const TValue& v, TFieldType type, const std::string& fieldName) {
  TValue out;
  if (!tryCoerce(v, type, out))
    raise("'" + valueText(v) + "' is not a valid " + (type == TFieldType::ftInteger ? "integer" : "floating point") +
          " value for field '" + fieldName + "'");
  return out;
}

// Orders values of one column: null first, numbers numerically, texts by bytes
// (UTF-8 byte order is code point order).
int compareValues(const TValue& a, const TValue& b) {
  // Two nulls count as equal, which gives the sort a consistent order and keeps null rows together
  // at the front.
  if (IsNull(a) || IsNull(b)) return IsNull(a) == IsNull(b) ? 0 : (IsNull(a) ? -1 : 1);
  const auto* sa = std::get_if<std::string>(&a);
  const auto* sb = std::get_if<std::string>(&b);
  if (sa && sb) return sa->compare(*sb) < 0 ? -1 : (*sa == *sb ? 0 : 1);
  if (!sa && !sb) {
    // Two integers are compared as integers, because a double cannot hold all 64-bit values
    // exactly and could make two different large ones look equal.
    if (std::holds_alternative<std::int64_t>(a) && std::holds_alternative<std::int64_t>(b)) {
      const auto x = std::get<std::int64_t>(a), y = std::get<std::int64_t>(b);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = std::holds_alternative<double>(a) ? std::get<double>(a) : double(std::get<std::int64_t>(a));
    const double y = std::holds_alternative<double>(b) ? std::get<double>(b) : double(std::get<std::int64_t>(b));
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  // A text against a number is compared as text, so 10 sorts before "9". Both sides are texts in
  // this second call, so it goes no deeper.
  return compareValues(valueText(a), valueText(b));
}

// Changes the letters a to z and leaves other bytes alone, so multi-byte UTF-8 characters stay
// intact but accented letters still differ by case.
std::string upperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// Splits at semicolons, trims blanks and drops empty entries: "Name; City;" gives Name and City,
// and an empty list gives no names.
std::vector<std::string> splitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    const auto semi = list.find(';', start);
    const std::string name = trimSpaces(list.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (!name.empty()) names.push_back(name);
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return names;
}

// ---------------------------------------------------------------- edit masks

// One character position of an edit mask such as ">AAAAAAAA;1;_".
struct MaskSlot {
  char Kind = 0;        // 'L' letter, 'A' letter or digit, '0' digit, '#' digit or sign, 'C' any, 0 literal
  bool Required = false;
  int Case = 0;         // +1 upper, -1 lower, 0 as typed
  char Literal = 0;
};

struct ParsedMask {
  std::vector<MaskSlot> Slots;
  // The character that stands for a position not yet filled in.
  char Blank = '_';
};

// Reads the three parts of a mask: the positions, whether literals are saved in the value, and the
// blank character. In ">AAA;1;_" these are three required upper-case slots, saved literals and
// "_". A mask without semicolons saves literals and uses "_".
ParsedMask parseMask(const std::string& mask) {
  ParsedMask result;
  const auto semi = mask.find(';');
  const std::string body = mask.substr(0, semi);
  bool saveLiterals = true;
  if (semi != std::string::npos) {
    const auto semi2 = mask.find(';', semi + 1);
    const std::string save = mask.substr(semi + 1, semi2 == std::string::npos ? std::string::npos : semi2 - semi - 1);
    // Anything but "0" in the second part keeps the literals.
    saveLiterals = save != "0";
    if (semi2 != std::string::npos && semi2 + 1 < mask.size()) result.Blank = mask[semi2 + 1];
  }
  int caseMode = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    MaskSlot slot;
    // The case mode in force is copied into the slot, so ">" and "<" affect the positions after
    // them and not those before.
    slot.Case = caseMode;
    switch (c) {
      case '>':
        // The pair "<>" written as "><" ends case conversion and is consumed as one mark, hence
        // the extra step of i.
        if (i + 1 < body.size() && body[i + 1] == '<') ++i, caseMode = 0;
        else caseMode = 1;
        continue;
      case '<': caseMode = -1; continue;
      case '!': continue;
      case 'L': case 'l': slot.Kind = 'L'; slot.Required = c == 'L'; break;
      case 'A': case 'a': slot.Kind = 'A'; slot.Required = c == 'A'; break;
      case 'C': case 'c': slot.Kind = 'C'; slot.Required = c == 'C'; break;
      case '0': case '9': slot.Kind = '0'; slot.Required = c == '0'; break;
      case '#': slot.Kind = '#'; break;
      case '\\':
        // A backslash makes the next character a literal, so "\A" stands for the letter A. At the
        // very end of the mask the backslash stands for itself.
        if (i + 1 < body.size()) ++i;
        slot.Literal = body[i];
        break;
      default: slot.Literal = c; break;
    }
    // With "00-00;0;_" four slots remain and the value is "1234"; with "1" as the second part
    // there are five and the value is "12-34".
    if (slot.Kind == 0 && !saveLiterals) continue;  // literals are not part of the value
    result.Slots.push_back(slot);
  }
  return result;
}

// Applies the case of each slot to the byte at the same position: "ab1" under ">AAA" becomes
// "AB1". Text beyond the last slot is left as typed.
std::string applyMaskCase(const std::string& mask, const std::string& value) {
  const ParsedMask m = parseMask(mask);
  std::string out = value;
  for (std::size_t i = 0; i < out.size() && i < m.Slots.size(); ++i) {
    char& c = out[i];
    if (m.Slots[i].Case > 0 && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (m.Slots[i].Case < 0 && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

bool matchesMask(const std::string& mask, const std::string& value) {
  const ParsedMask m = parseMask(mask);
  // A value may be shorter than the mask, as the missing positions are judged one by one below,
  // but not longer.
  if (value.size() > m.Slots.size()) return false;
  for (std::size_t i = 0; i < m.Slots.size(); ++i) {
    const MaskSlot& slot = m.Slots[i];
    // A space or the mask's blank character counts as not filled in, just like a position past the
    // end of the value.
    const bool present = i < value.size() && value[i] != ' ' && value[i] != m.Blank;
    if (slot.Kind == 0) {
      // A literal must match where the value reaches it. A value that stops earlier does not fail
      // for the missing literal.
      if (i < value.size() && value[i] != slot.Literal) return false;
      continue;
    }
    if (!present) {
      // Required slots are the upper-case letters and "0" of the mask; "#" and the lower-case
      // kinds may stay empty.
      if (slot.Required) return false;
      continue;
    }
    const char c = value[i];
    bool ok = true;
    switch (slot.Kind) {
      case 'L': ok = isLetter(c); break;
      case 'A': ok = isLetter(c) || isDigit(c); break;
      case '0': ok = isDigit(c); break;
      case '#': ok = isDigit(c) || c == '+' || c == '-'; break;
      default: ok = static_cast<unsigned char>(c) < 0x80;  // one whole character per slot
    }
    if (!ok) return false;
  }
  return true;
}

// ---------------------------------------------------------------- filters

struct FilterTerm {
  std::string Field;
  bool NotEqual = false;
  // Null when the filter compares with the bare word null.
  TValue Value;
};

// Reads terms of the form field = value or field <> value joined by "and", with no brackets for
// grouping and no "or". Anything else raises, and the message quotes the whole text.
std::vector<FilterTerm> parseFilter(const std::string& text) {
  std::vector<FilterTerm> terms;
  std::size_t i = 0;
  auto skip = [&] { while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i; };
  auto fail = [&]() -> void { raise("Invalid filter expression: " + text); };
  skip();
  // A blank filter has no terms, and a record passes when no term rejects it.
  if (i == text.size()) return terms;
  while (true) {
    FilterTerm term;
    skip();
    if (i < text.size() && text[i] == '[') {
      // Square brackets let a name contain blanks or other characters, as in [Order No] = 5.
      const auto close = text.find(']', i);
      if (close == std::string::npos) fail();
      term.Field = text.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      const std::size_t start = i;
      while (i < text.size() && (isLetter(text[i]) || isDigit(text[i]) || text[i] == '_')) ++i;
      term.Field = text.substr(start, i - start);
    }
    if (term.Field.empty()) fail();
    skip();
    if (text.compare(i, 2, "<>") == 0) term.NotEqual = true, i += 2;
    else if (i < text.size() && text[i] == '=') ++i;
    else fail();
    skip();
    if (i < text.size() && text[i] == '\'') {
      std::string v;
      ++i;
      while (true) {
        if (i >= text.size()) fail();
        if (text[i] == '\'') {
          // A doubled quote stands for one quote within the text: 'O''Brien' is read as O'Brien. A
          // single quote ends the value.
          if (i + 1 < text.size() && text[i + 1] == '\'') v += '\'', i += 2;
          else { ++i; break; }
        } else {
          v += text[i++];
        }
      }
      term.Value = v;
    } else {
      // A value without quotes runs to the next blank, so in "Qty=5 and Size=3" the first word is
      // "5".
      const std::size_t start = i;
      while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
      const std::string word = text.substr(start, i - start);
      std::int64_t n = 0;
      double d = 0;
      // The integer form is tried before the float, so "5" is held as an integer and "5.0" as a
      // double. A word that is neither needs quotes.
      if (sameName(word, "null")) term.Value = TValue{};
      else if (parseInteger(word, n)) term.Value = n;
      else if (parseFloat(word, d)) term.Value = d;
      else fail();
    }
    terms.push_back(term);
    skip();
    if (i == text.size()) break;
    // The word must be followed by a blank or the end, so "android" is not taken for "and". A
    // filter that ends with "and" goes round once more and fails for lack of a field name.
    if (i + 3 <= text.size() && sameName(text.substr(i, 3), "and") &&
        (i + 3 == text.size() || text[i + 3] == ' ' || text[i + 3] == '\t')) {
      i += 3;
      continue;
    }
    fail();
  }
  return terms;
}

// Equality of a stored value and a searched one, in the column's terms:
// texts compare as texts (null reads as ""), numbers numerically.
bool valueMatches(const TValue& stored, const TValue& wanted, TFieldType type, unsigned options) {
  if (type == TFieldType::ftString || std::holds_alternative<std::string>(stored)) {
    std::string a = valueText(stored), b = valueText(wanted);
    // Both sides are folded, so the stored text keeps its own case.
    if (options & loCaseInsensitive) a = upperAscii(a), b = upperAscii(b);
    // The stored text need only begin with the wanted one: "Ber" matches "Berlin", and an empty
    // wanted text matches any text.
    if (options & loPartialKey) return a.compare(0, b.size(), b) == 0;
    return a == b;
  }
  if (IsNull(wanted) || IsNull(stored)) return IsNull(wanted) && IsNull(stored);
  // The wanted value is read as a float even for an integer column, so 2.5 just fails to match 2
  // instead of being refused. The text "12" does match a stored 12.
  TValue w;
  return tryCoerce(wanted, TFieldType::ftFloat, w) && !IsNull(w) && compareValues(stored, w) == 0;
}

}  // namespace

// ---------------------------------------------------------------- dataset state

namespace {

// Status against the server's data, not against the last post. An inserted record stays Inserted
// when edited again, and one changed several times stays Modified.
enum class TRecordStatus { Unchanged, Inserted, Modified, Deleted };

// Id is what a bookmark holds. Original is empty for an inserted record until the server accepts
// it, so it may be read for the other states alone.
struct TRecord {
  std::size_t Id = 0;
  std::vector<TValue> Values;    // as they stand now
  std::vector<TValue> Original;  // as fetched, or as last accepted by the server
  TRecordStatus Status = TRecordStatus::Unchanged;
  std::uint64_t ChangeSeq = 0;   // when the record first changed; orders the delta
};

}  // namespace

// The state that TDataSet, TField and TClientDataSet work on together. View points into Records,
// so code that erases a visible record has to call rebuildView before anything uses the cursor.
// Buffer holds a record's values while State is dsEdit or dsInsert, and is empty in browse mode.
struct TDataSet::Impl {
  TDataSet* Self = nullptr;
  bool Active = false;
  TDataSetState State = TDataSetState::dsInactive;
  bool ReadOnly = false;
  bool ValidateMasks = true;

  std::vector<TFieldDef> Columns;                 // the provider's columns
  // Pointers that are not owned here. A field adds itself when attached to the dataset and removes
  // itself when destroyed.
  std::vector<TField*> Fields;                    // persistent or created at open
  std::vector<std::unique_ptr<TField>> AutoFields;

  // Each record is allocated on its own, so the pointers in View and InsertBefore stay good when
  // this vector grows or shifts.
  std::vector<std::unique_ptr<TRecord>> Records;  // fetch order, deleted ones included
  std::vector<TRecord*> View;                     // visible records, filtered and ordered
  // -1 when there is no current row.
  int Cur = -1;                                   // index into View
  bool Bof = true, Eof = true;
  // Starts at 1 because a bookmark of 0 means none. It is not reset by Close, so a bookmark taken
  // before reopening matches no later record.
  std::size_t NextId = 1;
  std::uint64_t NextSeq = 1;

  std::vector<TValue> Buffer;       // the record being edited or inserted
  bool BufferModified = false;
  // The visible record that the new one goes in front of.
  TRecord* InsertBefore = nullptr;  // nullptr: append

  std::string IndexFieldNames;
  std::string Filter;
  std::vector<FilterTerm> FilterTerms;
  bool Filtered = false;

  int DisableCount = 0;
  // Remembers that at least one event was swallowed, so that EnableControls sends a single change
  // event for all of them.
  bool ChangedWhileDisabled = false;
  std::vector<TDataSetObserver*> Observers;

  void notify(TDataEvent event, TField* field = nullptr) {
    // Destruction is reported even while controls are disabled, since an observer has to let go of
    // the dataset before it is gone.
    if (DisableCount > 0 && event != TDataEvent::deDataSetDestroy) {
      ChangedWhileDisabled = true;
      return;
    }
    const auto observers = Observers;  // an observer may detach while told
    for (TDataSetObserver* o : observers)
      if (std::find(Observers.begin(), Observers.end(), o) != Observers.end()) o->DataSetEvent(Self, event, field);
  }

  void setState(TDataSetState s) {
    // Setting the same state again is silent, so observers hear of real transitions.
    if (State == s) return;
    State = s;
    notify(TDataEvent::deUpdateState);
  }

  void checkActive() const {
    if (!Active) raise("Cannot perform this operation on a closed dataset");
  }

  // Checks both ends, so a cursor of -1 or an empty view gives nullptr.
  TRecord* current() const { return Cur >= 0 && Cur < int(View.size()) ? View[std::size_t(Cur)] : nullptr; }

  // During an edit or insert the fields read Buffer, which is how unposted values become visible.
  // The stored record keeps its old values until Post.
  const std::vector<TValue>* currentValues() const {
    if (State == TDataSetState::dsEdit || State == TDataSetState::dsInsert) return &Buffer;
    const TRecord* r = current();
    return r ? &r->Values : nullptr;
  }

  int columnOf(const std::string& name) const {
    for (std::size_t i = 0; i < Columns.size(); ++i)
      if (sameName(Columns[i].Name, name)) return int(i);
    return -1;
  }

  TField* findField(const std::string& name) const {
    for (TField* f : Fields)
      if (sameName(f->FieldName(), name)) return f;
    return nullptr;
  }

  TField* fieldByName(const std::string& name) const {
    TField* f = findField(name);
    if (!f) raise("Field '" + name + "' not found");
    return f;
  }

  std::vector<int> indexColumns() const {
    std::vector<int> cols;
    // The lookup goes through Fields, so a column that has no field on this dataset cannot serve
    // as an index and raises.
    for (const std::string& name : splitNames(IndexFieldNames)) cols.push_back(fieldByName(name)->FColumn);
    return cols;
  }

  bool passesFilter(const TRecord& r, const std::vector<std::pair<int, const FilterTerm*>>& terms) const {
    for (const auto& [col, term] : terms) {
      const bool eq = valueMatches(r.Values[std::size_t(col)], term->Value, Columns[std::size_t(col)].Type, 0);
      // Rejects when the outcome is not the one asked for: equal values under "<>" and different
      // values under "=". One rejected term is enough, since the terms are joined by "and".
      if (eq == term->NotEqual) return false;
    }
    return true;
  }

  // Rebuilds the visible rows and keeps `keep` current when it is still
  // visible, else the row at the same position.
  void rebuildView(const TRecord* keep) {
    std::vector<std::pair<int, const FilterTerm*>> terms;
    if (Filtered)
      for (const FilterTerm& t : FilterTerms) terms.emplace_back(fieldByName(t.Field)->FColumn, &t);
    // Field names are resolved before View is cleared, so an unknown index or filter field raises
    // with the old view still in place.
    const std::vector<int> index = indexColumns();
    // The old position is read before the cursor is reset, as the fallback for a row that has
    // dropped out.
    const int oldCur = Cur;
    View.clear();
    for (const auto& r : Records)
      if (r->Status != TRecordStatus::Deleted && passesFilter(*r, terms)) View.push_back(r.get());
    if (!index.empty())
      std::stable_sort(View.begin(), View.end(), [&](const TRecord* a, const TRecord* b) {
        for (int c : index) {
          const int cmp = compareValues(a->Values[std::size_t(c)], b->Values[std::size_t(c)]);
          if (cmp != 0) return cmp < 0;
        }
        // Equal rows report neither as smaller; the stable sort then leaves them in the order of
        // Records.
        return false;
      });
    Cur = -1;
    if (keep)
      for (std::size_t i = 0; i < View.size(); ++i)
        if (View[i] == keep) Cur = int(i);
    // With the cursor at 4 and three rows left it lands on 2; from -1 it goes to 0.
    if (Cur < 0 && !View.empty()) Cur = std::clamp(oldCur, 0, int(View.size()) - 1);
    // An empty view is at both ends at once. With rows present the two flags are left for the
    // caller to set.
    if (View.empty()) Bof = Eof = true;
  }

  // Index order of two records, on the index columns.
  static int compareOnIndex(const TRecord& a, const TRecord& b, const std::vector<int>& index) {
    for (int c : index) {
      const int cmp = compareValues(a.Values[std::size_t(c)], b.Values[std::size_t(c)]);
      if (cmp != 0) return cmp;
    }
    return 0;
  }

  // Puts a record just added to Records where rebuildView would, without
  // sorting again: after its equals in index order (a stable sort keeps
  // fetch order, and the new record is the last fetched), else before the
  // record it was inserted before. Rebuilds when that cannot be told.
  void placeNewRecord(TRecord* posted) {
    const std::vector<int> index = indexColumns();
    // A filter may hide the new record, and an insert position within an index clashes with the
    // sort order, so both cases take the full rebuild.
    if (Filtered || (!index.empty() && InsertBefore)) {
      rebuildView(posted);
      return;
    }
    // The end serves a plain append. With index values A, B, B, C a new B goes to position 3,
    // behind both of its equals.
    auto at = View.end();
    if (!index.empty())
      at = std::upper_bound(View.begin(), View.end(), posted, [&](const TRecord* a, const TRecord* b) {
        return compareOnIndex(*a, *b, index) < 0;
      });
    else if (InsertBefore)
      at = std::find(View.begin(), View.end(), InsertBefore);
    const auto placed = View.insert(at, posted);
    Cur = int(placed - View.begin());
  }

  // Locate on the leading fields of the index, exact texts: the sorted view
  // is searched. The position of the first match, -1 for none, -2 when the
  // search does not apply (other fields, options, numbers, an empty text,
  // which also matches a null).
  int searchIndex(const std::vector<int>& cols, const std::vector<TValue>& values, unsigned options) const {
    const std::vector<int> index = indexColumns();
    // Locating by Name can use the index "Name;City", while locating by City cannot, because its
    // matches are scattered through the view.
    if (options != 0 || cols.size() > index.size()) return -2;
    std::vector<TValue> key;
    for (std::size_t k = 0; k < cols.size(); ++k) {
      if (cols[k] != index[k] || Columns[std::size_t(cols[k])].Type != TFieldType::ftString) return -2;
      std::string text = valueText(values[k]);
      // The general search matches a null with an empty text, but the two sort to different
      // places, so a single range cannot hold both.
      if (text.empty()) return -2;
      key.emplace_back(std::move(text));
    }
    auto compare = [&](const TRecord* r) {
      for (std::size_t k = 0; k < key.size(); ++k) {
        const int cmp = compareValues(r->Values[std::size_t(cols[k])], key[k]);
        if (cmp != 0) return cmp;
      }
      return 0;
    };
    // View is sorted on these columns, so the rows below the key form one block at the front and
    // halving finds its end. This relies on View being re-sorted whenever an index column changes.
    auto at = std::partition_point(View.begin(), View.end(), [&](const TRecord* r) { return compare(r) < 0; });
    if (at == View.end() || compare(*at) != 0) return -1;
    return int(at - View.begin());
  }

  TRecord* findRecord(std::size_t id) const {
    for (const auto& r : Records)
      if (r->Id == id) return r.get();
    return nullptr;
  }

  void scrolled() {
    // Observers are told before the handler runs, so AfterScroll starts with the controls already
    // on the new row.
    notify(TDataEvent::deDataSetScroll);
    if (Self->AfterScroll) Self->AfterScroll(Self);
  }

  void discardAutoFields() {
    // Persistent fields remain after closing but lose their column, and so read as null until the
    // next Open binds them again.
    for (TField* f : Fields) f->FColumn = -1;
    // Destroying an automatic field changes Fields, so the loop above has to be finished first.
    std::vector<std::unique_ptr<TField>> autos = std::move(AutoFields);
    AutoFields.clear();
    autos.clear();  // each removes itself from Fields
  }

  // Validates the masks of the pending record before it is stored.
  void checkMasks(const TRecord* editing) const {
    if (!ValidateMasks) return;
    for (TField* f : Fields) {
      if (f->EditMask().empty() || f->FColumn < 0) continue;
      const TValue& v = Buffer[std::size_t(f->FColumn)];
      // A value left as it was is not checked, so a fetched record whose text does not fit the
      // mask can still be edited in its other fields. An insert has no earlier values and is
      // checked in full.
      if (editing && compareValues(v, editing->Values[std::size_t(f->FColumn)]) == 0 &&
          v.index() == editing->Values[std::size_t(f->FColumn)].index())
        continue;
      if (!matchesMask(f->EditMask(), valueText(v)))
        raise("Invalid input value for field '" + f->DisplayLabel() + "'. Press Esc to abandon the changes.");
    }
  }
};

// ---------------------------------------------------------------- TField

TField::TField(TComponent* Owner, TDataSet* DataSet, const std::string& fieldName, TFieldType type, int size)
    : TComponent(Owner), FDataSet(nullptr), FFieldName(fieldName), FType(type), FSize(size) {
  if (type != TFieldType::ftString) FAlignment = TAlignment::taRightJustify;
  SetDataSet(DataSet);
}

TField::~TField() {
  if (FDataSet) {
    // The dataset must not keep a pointer to a dead field, so the field takes itself out. When the
    // dataset dies first, it clears FDataSet and this step is skipped.
    auto& fields = FDataSet->FImpl->Fields;
    fields.erase(std::remove(fields.begin(), fields.end(), this), fields.end());
  }
}

void TField::SetDataSet(TDataSet* dataSet) {
  if (dataSet == FDataSet) return;
  // Neither the old nor the new dataset may be open, because fields are bound to columns once, in
  // Open. Open creates its own fields before it sets Active, so they pass.
  if ((FDataSet && FDataSet->Active()) || (dataSet && dataSet->Active()))
    raise("Cannot perform this operation on an open dataset");
  if (FDataSet) {
    auto& fields = FDataSet->FImpl->Fields;
    fields.erase(std::remove(fields.begin(), fields.end(), this), fields.end());
  }
  FDataSet = dataSet;
  if (FDataSet) FDataSet->FImpl->Fields.push_back(this);
}

void TField::SetFieldName(const std::string& name) {
  if (FDataSet && FDataSet->Active()) raise("Cannot perform this operation on an open dataset");
  FFieldName = name;
}

void TField::SetSize(int size) {
  if (FDataSet && FDataSet->Active()) raise("Cannot perform this operation on an open dataset");
  FSize = size;
}

const std::string& TField::FieldName() const { return FFieldName; }
TFieldType TField::DataType() const { return FType; }
int TField::Size() const { return FSize; }

// The position among the dataset's fields, not among the columns the server sent; -1 without a
// dataset.
int TField::Index() const {
  if (!FDataSet) return -1;
  const auto& fields = FDataSet->FImpl->Fields;
  return int(std::find(fields.begin(), fields.end(), this) - fields.begin());
}

TValue TField::Value() const {
  // A field without a dataset, or not bound to a column, reads as null and does not raise.
  if (!FDataSet || FColumn < 0) return TValue{};
  const auto* values = FDataSet->FImpl->currentValues();
  return values ? (*values)[std::size_t(FColumn)] : TValue{};
}

bool TField::IsNull() const { return ::IsNull(Value()); }
std::string TField::AsString() const { return valueText(Value()); }

// Null and blank text read as 0. A float is rounded with halves away from zero, so 2.5 gives 3 and
// -2.5 gives -3. Text that is not a whole number raises.
int TField::AsInteger() const {
  const TValue v = Value();
  std::int64_t n = 0;
  if (const auto* i = std::get_if<std::int64_t>(&v)) n = *i;
  else if (const auto* d = std::get_if<double>(&v)) n = std::llround(*d);
  else if (const auto* s = std::get_if<std::string>(&v)) {
    if (trimSpaces(*s).empty()) return 0;
    if (!parseInteger(*s, n)) raise("'" + *s + "' is not a valid integer value for field '" + FFieldName + "'");
  }
  // Values are held in 64 bits, so one that does not fit an int raises here instead of being cut
  // off.
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
    raise("Value of field '" + FFieldName + "' is out of the integer range");
  return int(n);
}

// Null and blank text read as 0, as in AsInteger; other text must be a number in full.
double TField::AsFloat() const {
  const TValue v = Value();
  if (const auto* i = std::get_if<std::int64_t>(&v)) return double(*i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* s = std::get_if<std::string>(&v)) {
    if (trimSpaces(*s).empty()) return 0;
    double d = 0;
    if (!parseFloat(*s, d)) raise("'" + *s + "' is not a valid floating point value for field '" + FFieldName + "'");
    return d;
  }
  return 0;
}

// Writes to Buffer, so the record itself is untouched until Post. The conversion comes first, and
// a value that does not fit the column raises with Buffer unchanged.
void TField::SetValue(const TValue& value) {
  if (!FDataSet || !FDataSet->Active()) raise("Cannot perform this operation on a closed dataset");
  auto& impl = *FDataSet->FImpl;
  if (impl.State != TDataSetState::dsEdit && impl.State != TDataSetState::dsInsert)
    raise("Dataset not in edit or insert mode");
  TValue v = coerce(value, impl.Columns[std::size_t(FColumn)].Type, FFieldName);
  // Case is adjusted now, so the control shows it at once; whether the text fits the mask is
  // checked at Post, since a half-typed value would fail.
  if (!FEditMask.empty())
    if (auto* s = std::get_if<std::string>(&v)) *s = applyMaskCase(FEditMask, *s);
  impl.Buffer[std::size_t(FColumn)] = std::move(v);
  // Set even when the new value equals the old, so CheckBrowseMode will post and not cancel.
  impl.BufferModified = true;
  impl.notify(TDataEvent::deFieldChange, this);
}

void TField::SetAsString(const std::string& value) { SetValue(value); }
void TField::SetAsInteger(int value) { SetValue(std::int64_t(value)); }
void TField::SetAsFloat(double value) { SetValue(value); }
void TField::Clear() { SetValue(TValue{}); }

std::string TField::DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }

void TField::SetDisplayLabel(const std::string& label) {
  FDisplayLabel = label;
  if (FDataSet) FDataSet->FImpl->notify(TDataEvent::deLayoutChange, this);
}

int TField::DisplayWidth() const {
  // A width set by hand wins. Otherwise a text field uses its size, or 20 when it has none, and a
  // number uses 10.
  if (FDisplayWidth > 0) return FDisplayWidth;
  if (FType == TFieldType::ftString) return FSize > 0 ? FSize : 20;
  return 10;
}

void TField::SetDisplayWidth(int width) {
  FDisplayWidth = width;
  if (FDataSet) FDataSet->FImpl->notify(TDataEvent::deLayoutChange, this);
}

TAlignment TField::Alignment() const { return FAlignment; }
void TField::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  if (FDataSet) FDataSet->FImpl->notify(TDataEvent::deLayoutChange, this);
}

bool TField::Visible() const { return FVisible; }
void TField::SetVisible(bool visible) {
  FVisible = visible;
  if (FDataSet) FDataSet->FImpl->notify(TDataEvent::deLayoutChange, this);
}

const std::string& TField::EditMask() const { return FEditMask; }
void TField::SetEditMask(const std::string& mask) { FEditMask = mask; }

TStringField::TStringField(TComponent* Owner, TDataSet* DataSet, const std::string& fieldName, int size)
    : TField(Owner, DataSet, fieldName, TFieldType::ftString, size) {}

TStringField::TStringField(TComponent* Owner) : TField(Owner, nullptr, "", TFieldType::ftString, 20) {}

// ---------------------------------------------------------------- TDataSet

TDataSet::TDataSet(TComponent* Owner) : TComponent(Owner), FImpl(std::make_unique<Impl>()) { FImpl->Self = this; }

TDataSet::~TDataSet() {
  // Observers are told first, while the dataset can still be asked about its fields and state.
  FImpl->notify(TDataEvent::deDataSetDestroy);
  FImpl->Observers.clear();
  FImpl->discardAutoFields();
  // What is left after the automatic fields are gone are fields owned elsewhere. They are cut
  // loose so that their destructors do not reach back into this dataset.
  for (TField* f : FImpl->Fields) f->FDataSet = nullptr;  // persistent fields outlive us
  FImpl->Fields.clear();
}

void TDataSet::Open() {
  Impl& d = *FImpl;
  if (d.Active) return;
  // Fetched before anything is changed, so a failing server call leaves the dataset closed as it
  // was.
  TDataPacket packet = FetchRows();
  try {
    d.Columns = packet.Fields;
    // Fields attached beforehand switch off the automatic ones completely; columns without a field
    // are then still held and sent, but not reachable by name.
    if (d.Fields.empty()) {
      for (const TFieldDef& def : d.Columns) {
        // The constructor attaches the field to this dataset, so Fields fills up without a further
        // call.
        auto f = std::make_unique<TField>(nullptr, this, def.Name, def.Type, def.Size);
        d.AutoFields.push_back(std::move(f));
      }
    }
    for (TField* f : d.Fields) {
      // The match is by name, so fields may stand in another order than the server's columns. A
      // field that has no column fails the whole open.
      f->FColumn = d.columnOf(f->FieldName());
      if (f->FColumn < 0) raise("Field '" + f->FieldName() + "' not found");
    }
    d.Records.clear();
    for (auto& row : packet.Rows) {
      if (row.size() != d.Columns.size()) raise("The server sent a row of the wrong width");
      auto r = std::make_unique<TRecord>();
      r->Id = d.NextId++;
      // Each value is brought to its column's type here, which later comparisons and the index
      // search count on.
      for (std::size_t c = 0; c < row.size(); ++c) row[c] = coerce(row[c], d.Columns[c].Type, d.Columns[c].Name);
      r->Values = std::move(row);
      r->Original = r->Values;
      d.Records.push_back(std::move(r));
    }
    // Set after the fields have been created and bound, because attaching a field to an active
    // dataset raises.
    d.Active = true;
    d.State = TDataSetState::dsBrowse;
    d.Cur = -1;
    d.rebuildView(nullptr);
    d.Cur = d.View.empty() ? -1 : 0;
    d.Bof = true;
    d.Eof = d.View.empty();
  } catch (...) {
    // Undoes the partial open. The automatic fields have to go too, or the next Open would take
    // them for persistent ones.
    d.Active = false;
    d.State = TDataSetState::dsInactive;
    d.Records.clear();
    d.View.clear();
    d.discardAutoFields();
    d.Columns.clear();
    throw;
  }
  // The events come after the try block, so an exception from an observer or a handler does not
  // close the dataset again.
  d.notify(TDataEvent::deUpdateState);
  d.notify(TDataEvent::deDataSetChange);
  if (AfterOpen) AfterOpen(this);
  if (AfterScroll) AfterScroll(this);
}

void TDataSet::Close() {
  Impl& d = *FImpl;
  if (!d.Active) return;
  // Cleared first, since the fields and observers called further down ask Active. An edit still
  // pending is dropped without being posted.
  d.Active = false;
  d.Records.clear();
  d.View.clear();
  d.Buffer.clear();
  d.BufferModified = false;
  d.InsertBefore = nullptr;
  d.Cur = -1;
  d.Bof = d.Eof = true;
  d.discardAutoFields();
  d.Columns.clear();
  // Observers hear of the closing after the data is gone, so they redraw from an empty dataset.
  d.setState(TDataSetState::dsInactive);
  d.notify(TDataEvent::deDataSetChange);
}

bool TDataSet::Active() const { return FImpl->Active; }
void TDataSet::SetActive(bool active) { active ? Open() : Close(); }
TDataSetState TDataSet::State() const { return FImpl->State; }

int TDataSet::FieldCount() const { return int(FImpl->Fields.size()); }
TField* TDataSet::Fields(int index) const {
  if (index < 0 || index >= FieldCount()) raise("Field index out of range");
  return FImpl->Fields[std::size_t(index)];
}
TField* TDataSet::FieldByName(const std::string& name) const { return FImpl->fieldByName(name); }
TField* TDataSet::FindField(const std::string& name) const { return FImpl->findField(name); }

void TDataSet::First() {
  Impl& d = *FImpl;
  d.checkActive();
  // A pending edit is posted or cancelled before the cursor leaves the row; if the post raises,
  // the cursor stays where it is.
  CheckBrowseMode();
  d.Cur = d.View.empty() ? -1 : 0;
  d.Bof = true;
  d.Eof = d.View.empty();
  d.scrolled();
}

void TDataSet::Last() {
  Impl& d = *FImpl;
  d.checkActive();
  CheckBrowseMode();
  d.Cur = int(d.View.size()) - 1;
  d.Eof = true;
  d.Bof = d.View.empty();
  d.scrolled();
}

int TDataSet::MoveBy(int distance) {
  Impl& d = *FImpl;
  d.checkActive();
  CheckBrowseMode();
  if (d.View.empty()) {
    d.Bof = d.Eof = true;
    return 0;
  }
  // The flags are judged by the target and the cursor by the clamped value. With five rows, the
  // cursor at 3 and a distance of 4, the target is 7: the cursor stops at 4, the result is 1 and
  // Eof is set.
  const int target = d.Cur + distance;
  const int reached = std::clamp(target, 0, int(d.View.size()) - 1);
  const int moved = reached - d.Cur;
  d.Cur = reached;
  d.Bof = distance < 0 && target < 0;
  // Reaching the last row does not set Eof; trying to go beyond it does. A loop that calls Next
  // until Eof therefore still handles the last row.
  d.Eof = distance > 0 && target >= int(d.View.size());
  if (moved != 0) d.scrolled();
  return moved;
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }
bool TDataSet::Eof() const { return FImpl->Eof; }
bool TDataSet::Bof() const { return FImpl->Bof; }
int TDataSet::RecordCount() const { return int(FImpl->View.size()); }
// Counts from 1, with 0 for no current row.
int TDataSet::RecNo() const { return FImpl->current() ? FImpl->Cur + 1 : 0; }
// A record being inserted counts as content even though it is not yet in the view.
bool TDataSet::IsEmpty() const { return FImpl->View.empty() && FImpl->State != TDataSetState::dsInsert; }

bool TDataSet::Locate(const std::string& fields, const std::vector<TValue>& values, unsigned options) {
  Impl& d = *FImpl;
  d.checkActive();
  CheckBrowseMode();
  std::vector<int> cols;
  for (const std::string& name : splitNames(fields)) cols.push_back(d.fieldByName(name)->FColumn);
  // A name list with no usable names is refused here as well, as it would match any row.
  if (cols.empty() || cols.size() != values.size()) raise("Locate needs one value per field");
  const int found = d.searchIndex(cols, values, options);
  if (found != -2) {
    // A failed search leaves the cursor and both flags alone and fires no scroll.
    if (found < 0) return false;
    d.Cur = found;
    d.Bof = d.Eof = false;
    d.scrolled();
    return true;
  }
  // The general search, from the top of the view; the first row on which all fields match wins.
  for (std::size_t i = 0; i < d.View.size(); ++i) {
    bool all = true;
    for (std::size_t k = 0; k < cols.size() && all; ++k) {
      const auto c = std::size_t(cols[k]);
      all = valueMatches(d.View[i]->Values[c], values[k], d.Columns[c].Type, options);
    }
    if (all) {
      d.Cur = int(i);
      d.Bof = d.Eof = false;
      d.scrolled();
      return true;
    }
  }
  return false;
}

// Moves to the first row that is not below the key in index order. The result is true for that row
// even when it is greater than the key and not equal to it.
bool TDataSet::FindNearest(const std::vector<TValue>& values) {
  Impl& d = *FImpl;
  d.checkActive();
  CheckBrowseMode();
  const std::vector<int> index = d.indexColumns();
  if (index.empty()) raise("FindNearest needs IndexFieldNames");
  std::vector<TValue> key;
  // Fewer values than index fields make a partial key, and surplus values are ignored.
  for (std::size_t k = 0; k < values.size() && k < index.size(); ++k) {
    TValue v;
    // A value that does not fit the column is kept as text, and compareValues then compares both
    // sides as text, so half-typed input moves the cursor instead of raising.
    if (!tryCoerce(values[k], d.Columns[std::size_t(index[k])].Type, v)) v = valueText(values[k]);
    key.push_back(std::move(v));
  }
  for (std::size_t i = 0; i < d.View.size(); ++i) {
    int cmp = 0;
    // Later fields are looked at while the earlier ones are equal, the same way the view was
    // sorted.
    for (std::size_t k = 0; k < key.size() && cmp == 0; ++k)
      cmp = compareValues(d.View[i]->Values[std::size_t(index[k])], key[k]);
    if (cmp >= 0) {
      d.Cur = int(i);
      d.Bof = d.Eof = false;
      d.scrolled();
      return true;
    }
  }
  // All rows lie below the key: the cursor goes to the last one, Eof is set and the result is
  // false.
  if (!d.View.empty()) {
    d.Cur = int(d.View.size()) - 1;
    d.Bof = false;
    d.Eof = true;
    d.scrolled();
  }
  return false;
}

const std::string& TDataSet::IndexFieldNames() const { return FImpl->IndexFieldNames; }

void TDataSet::SetIndexFieldNames(const std::string& fields) {
  Impl& d = *FImpl;
  if (d.Active) {
    CheckBrowseMode();
    // Names are checked before the new order is stored, so a wrong one raises and leaves the old
    // order working. On a closed dataset they are first checked by Open.
    for (const std::string& name : splitNames(fields)) d.fieldByName(name);
  }
  d.IndexFieldNames = fields;
  if (d.Active) {
    // The current record stays current and merely gets a new position.
    d.rebuildView(d.current());
    d.notify(TDataEvent::deDataSetChange);
  }
}

const std::string& TDataSet::Filter() const { return FImpl->Filter; }

void TDataSet::SetFilter(const std::string& filter) {
  Impl& d = *FImpl;
  // Parsed before anything is stored, so a malformed text raises and the earlier filter stays in
  // force.
  std::vector<FilterTerm> terms = parseFilter(filter);
  // While the filter is switched off, its field names are not looked up; SetFiltered does that
  // when it is switched on.
  if (d.Active && d.Filtered) {
    CheckBrowseMode();
    for (const FilterTerm& t : terms) d.fieldByName(t.Field);
  }
  d.Filter = filter;
  d.FilterTerms = std::move(terms);
  if (d.Active && d.Filtered) {
    d.rebuildView(d.current());
    d.notify(TDataEvent::deDataSetChange);
  }
}

bool TDataSet::Filtered() const { return FImpl->Filtered; }

void TDataSet::SetFiltered(bool filtered) {
  Impl& d = *FImpl;
  if (d.Filtered == filtered) return;
  if (d.Active) {
    CheckBrowseMode();
    for (const FilterTerm& t : d.FilterTerms) d.fieldByName(t.Field);
  }
  d.Filtered = filtered;
  if (d.Active) {
    d.rebuildView(d.current());
    d.notify(TDataEvent::deDataSetChange);
  }
}

TBookmark TDataSet::GetBookmark() const {
  // A record being inserted has no Id yet, so it has no bookmark. The Id survives sorting and
  // filtering, unlike a position.
  const TRecord* r = FImpl->State == TDataSetState::dsInsert ? nullptr : FImpl->current();
  return r ? r->Id : 0;
}

void TDataSet::GotoBookmark(TBookmark bookmark) {
  Impl& d = *FImpl;
  d.checkActive();
  CheckBrowseMode();
  for (std::size_t i = 0; i < d.View.size(); ++i)
    if (d.View[i]->Id == bookmark) {
      d.Cur = int(i);
      d.Bof = d.Eof = false;
      d.scrolled();
      return;
    }
  // The record may be deleted or hidden by the filter; BookmarkValid tells this beforehand without
  // raising.
  raise("Record not found");
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const {
  if (bookmark == 0) return false;
  for (const TRecord* r : FImpl->View)
    if (r->Id == bookmark) return true;
  return false;
}

void TDataSet::DisableControls() {
  // Calls nest, and the outermost one starts with a clean flag. Each call needs its own
  // EnableControls.
  if (FImpl->DisableCount++ == 0) FImpl->ChangedWhileDisabled = false;
}

void TDataSet::EnableControls() {
  Impl& d = *FImpl;
  if (d.DisableCount == 0) return;
  // The last matching call sends one change event in place of all those held back, or none when
  // nothing happened. Surplus calls are ignored above.
  if (--d.DisableCount == 0 && d.ChangedWhileDisabled) {
    d.ChangedWhileDisabled = false;
    d.notify(TDataEvent::deDataSetChange);
  }
}

bool TDataSet::ControlsDisabled() const { return FImpl->DisableCount > 0; }

void TDataSet::Insert() {
  Impl& d = *FImpl;
  d.checkActive();
  if (d.ReadOnly) raise("Cannot modify a read-only dataset");
  CheckBrowseMode();
  // Read after CheckBrowseMode, because posting a pending edit can move the cursor. In an empty
  // view this is nullptr, which makes the insert an append.
  d.InsertBefore = d.current();
  d.Buffer.assign(d.Columns.size(), TValue{});
  d.BufferModified = false;
  d.Bof = d.Eof = false;
  d.setState(TDataSetState::dsInsert);
  d.notify(TDataEvent::deDataSetChange);
}

void TDataSet::Append() {
  Insert();
  // Insert does the work; clearing the position afterwards sends the record to the end, or to its
  // place in the index.
  FImpl->InsertBefore = nullptr;
}

void TDataSet::Edit() {
  Impl& d = *FImpl;
  d.checkActive();
  if (d.State == TDataSetState::dsEdit || d.State == TDataSetState::dsInsert) return;
  if (d.ReadOnly) raise("Cannot modify a read-only dataset");
  // With no row to edit, editing starts a new record.
  if (d.View.empty()) {
    Insert();
    return;
  }
  // A copy, so Cancel can drop it and the stored record has lost nothing.
  d.Buffer = d.current()->Values;
  d.BufferModified = false;
  d.setState(TDataSetState::dsEdit);
}

void TDataSet::Post() {
  Impl& d = *FImpl;
  d.checkActive();
  // Observers write the text they still hold into the fields now, before the handler and the mask
  // check read them.
  UpdateRecord();
  if (d.State != TDataSetState::dsEdit && d.State != TDataSetState::dsInsert) return;
  if (BeforePost) BeforePost(this);  // may raise EAbort: the edit stays pending
  const bool inserting = d.State == TDataSetState::dsInsert;
  TRecord* editing = inserting ? nullptr : d.current();
  // Raises before anything is stored, so after a bad value the dataset is still in edit or insert
  // mode with the input intact.
  d.checkMasks(editing);

  TRecord* posted = nullptr;
  bool viewKept = false;  // the edit changed nothing the view's order or filter reads
  if (inserting) {
    auto r = std::make_unique<TRecord>();
    r->Id = d.NextId++;
    r->Values = std::move(d.Buffer);
    r->Status = TRecordStatus::Inserted;
    // The number is given at the first change and kept through later edits, so the delta follows
    // the order in which records were first touched.
    r->ChangeSeq = d.NextSeq++;
    posted = r.get();
    auto at = d.Records.end();
    // The insert position is kept in Records too, so a later rebuild without an index shows the
    // record at the same place.
    if (d.InsertBefore)
      at = std::find_if(d.Records.begin(), d.Records.end(),
                        [&](const std::unique_ptr<TRecord>& x) { return x.get() == d.InsertBefore; });
    d.Records.insert(at, std::move(r));
    d.placeNewRecord(posted);
  } else {
    posted = editing;
    // Posting without a real difference leaves the status alone and sends nothing to the server.
    if (posted->Values != d.Buffer) {
      const std::vector<int> index = d.indexColumns();
      // Under a filter the changed record may no longer qualify, so the view is rebuilt. Otherwise
      // it can stay when all index columns kept their value and type.
      viewKept = !d.Filtered;
      for (int c : index)
        viewKept = viewKept && compareValues(posted->Values[std::size_t(c)], d.Buffer[std::size_t(c)]) == 0 &&
                   posted->Values[std::size_t(c)].index() == d.Buffer[std::size_t(c)].index();
      posted->Values = std::move(d.Buffer);
      // An inserted record stays Inserted, since the server does not know it yet and needs an
      // insert with the latest values.
      if (posted->Status == TRecordStatus::Unchanged) {
        posted->Status = TRecordStatus::Modified;
        posted->ChangeSeq = d.NextSeq++;
      }
    } else {
      viewKept = true;
    }
    if (!viewKept) d.rebuildView(posted);
  }
  d.Buffer.clear();
  d.BufferModified = false;
  d.InsertBefore = nullptr;
  d.Bof = d.Eof = false;
  d.setState(TDataSetState::dsBrowse);
  d.notify(TDataEvent::deDataSetChange);
  if (AfterPost) AfterPost(this);
}

void TDataSet::Cancel() {
  Impl& d = *FImpl;
  if (d.State != TDataSetState::dsEdit && d.State != TDataSetState::dsInsert) return;
  const bool inserting = d.State == TDataSetState::dsInsert;
  d.Buffer.clear();
  d.BufferModified = false;
  d.InsertBefore = nullptr;
  d.setState(TDataSetState::dsBrowse);
  d.notify(TDataEvent::deDataSetChange);
  // Leaving an insert puts the cursor back on the row that was current before it, which counts as
  // a scroll. Cancelling an edit stays on its row.
  if (inserting) d.scrolled();
}

void TDataSet::Delete() {
  Impl& d = *FImpl;
  d.checkActive();
  // Deleting a record that is still being inserted just abandons it.
  if (d.State == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (d.ReadOnly) raise("Cannot modify a read-only dataset");
  if (d.View.empty()) raise("Cannot perform this operation on an empty dataset");
  if (d.State == TDataSetState::dsEdit) Cancel();
  TRecord* r = d.current();
  const int at = d.Cur;
  // The server has not seen this record, so it is removed outright and leaves no trace in the
  // delta.
  if (r->Status == TRecordStatus::Inserted) {
    d.Records.erase(std::find_if(d.Records.begin(), d.Records.end(),
                                 [&](const std::unique_ptr<TRecord>& x) { return x.get() == r; }));
  } else {
    // A record that was modified earlier keeps its number, so its delete goes out at the place of
    // that first change.
    if (r->Status == TRecordStatus::Unchanged) r->ChangeSeq = d.NextSeq++;
    // The record stays in Records, hidden from the view, until the server accepts the delete or
    // CancelUpdates brings it back.
    r->Status = TRecordStatus::Deleted;
  }
  d.Cur = at;
  // Nothing is passed to keep, as the record may be freed by now. The cursor stays at the same
  // position, which is now the following row.
  d.rebuildView(nullptr);
  d.Bof = d.View.empty();
  // Deleting the last of three rows gives at 2 with two rows left: the cursor drops to 1 and Eof
  // is set. Deleting the first leaves Eof off.
  d.Eof = d.View.empty() || at >= int(d.View.size());
  d.notify(TDataEvent::deDataSetChange);
  if (AfterDelete) AfterDelete(this);
  d.scrolled();
}

// Called before operations that need a settled record. Changes are posted, which may raise and so
// stop the caller, and an untouched edit is cancelled.
void TDataSet::CheckBrowseMode() {
  Impl& d = *FImpl;
  if (d.State != TDataSetState::dsEdit && d.State != TDataSetState::dsInsert) return;
  // Comes before the test, because text still held by a control sets BufferModified when it is
  // written to its field.
  UpdateRecord();
  if (d.BufferModified) Post();
  else Cancel();
}

void TDataSet::UpdateRecord() {
  Impl& d = *FImpl;
  if (d.State == TDataSetState::dsEdit || d.State == TDataSetState::dsInsert) d.notify(TDataEvent::deUpdateRecord);
}

bool TDataSet::Modified() const { return FImpl->BufferModified; }

void TDataSet::Refresh() {
  Impl& d = *FImpl;
  d.checkActive();
  CheckBrowseMode();
  // Fetching again would throw away changes that have not been sent.
  if (auto* cds = dynamic_cast<TClientDataSet*>(this); cds && cds->ChangeCount() > 0)
    raise("Must apply updates before refreshing data");
  const int at = d.Cur;
  // Closing and reopening would make the controls flash empty; held back, they get one change
  // event at the end.
  DisableControls();
  // The destructor enables the controls again on each way out, including an exception from Open,
  // and runs after the cursor has been restored.
  struct Enable {
    TDataSet* ds;
    ~Enable() { ds->EnableControls(); }
  } enable{this};
  Close();
  Open();
  if (!d.View.empty()) {
    // The position is restored by number, not by record: row 7 of a table that now has five rows
    // becomes the last one.
    d.Cur = std::clamp(at, 0, int(d.View.size()) - 1);
    d.Bof = d.Cur == 0;
    d.Eof = false;
  }
}

bool TDataSet::ReadOnly() const { return FImpl->ReadOnly; }
void TDataSet::SetReadOnly(bool readOnly) { FImpl->ReadOnly = readOnly; }
bool TDataSet::ValidateWithMask() const { return FImpl->ValidateMasks; }
void TDataSet::SetValidateWithMask(bool validate) { FImpl->ValidateMasks = validate; }

void TDataSet::AttachObserver(TDataSetObserver* observer) {
  auto& obs = FImpl->Observers;
  // Null and an observer already present are ignored, so an observer is told once for each event.
  if (observer && std::find(obs.begin(), obs.end(), observer) == obs.end()) obs.push_back(observer);
}

void TDataSet::DetachObserver(TDataSetObserver* observer) {
  auto& obs = FImpl->Observers;
  obs.erase(std::remove(obs.begin(), obs.end(), observer), obs.end());
}

// ---------------------------------------------------------------- TClientDataSet

TClientDataSet::TClientDataSet(TComponent* Owner) : TDataSet(Owner) {}
TClientDataSet::~TClientDataSet() = default;

IAppServer* TClientDataSet::RemoteServer() const { return FRemoteServer; }
void TClientDataSet::SetRemoteServer(IAppServer* server) { FRemoteServer = server; }
const std::string& TClientDataSet::ProviderName() const { return FProviderName; }
void TClientDataSet::SetProviderName(const std::string& name) { FProviderName = name; }

TDataPacket TClientDataSet::FetchRows() {
  // Open calls this before it changes anything, so a missing setting raises with the dataset still
  // closed.
  if (!FRemoteServer) raise("Missing remote server");
  if (FProviderName.empty()) raise("Missing data provider");
  return FRemoteServer->AS_GetRecords(FProviderName);
}

// Counts records, not edits: one posted three times counts once, and one inserted and then deleted
// does not count.
int TClientDataSet::ChangeCount() const {
  int n = 0;
  for (const auto& r : FImpl->Records) n += r->Status != TRecordStatus::Unchanged;
  return n;
}

const std::vector<std::string>& TClientDataSet::LastErrors() const { return FLastErrors; }

int TClientDataSet::ApplyUpdates(int maxErrors) {
  Impl& d = *FImpl;
  d.checkActive();
  CheckBrowseMode();
  FLastErrors.clear();
  std::vector<TRecord*> changed;
  for (const auto& r : d.Records)
    if (r->Status != TRecordStatus::Unchanged) changed.push_back(r.get());
  // With nothing to send, neither the server nor the provider name is needed.
  if (changed.empty()) return 0;
  if (!FRemoteServer) raise("Missing remote server");
  if (FProviderName.empty()) raise("Missing data provider");
  std::stable_sort(changed.begin(), changed.end(),
                   [](const TRecord* a, const TRecord* b) { return a->ChangeSeq < b->ChangeSeq; });

  TDelta delta;
  for (const TFieldDef& c : d.Columns) delta.FieldNames.push_back(c.Name);
  for (const TRecord* r : changed) {
    TDeltaRow row;
    switch (r->Status) {
      // An insert carries new values, a delete the original ones and a modification both. Old is
      // the last accepted state, not the one before the latest post.
      case TRecordStatus::Inserted: row.Kind = TUpdateKind::ukInsert, row.New = r->Values; break;
      case TRecordStatus::Modified: row.Kind = TUpdateKind::ukModify, row.Old = r->Original, row.New = r->Values; break;
      default: row.Kind = TUpdateKind::ukDelete, row.Old = r->Original; break;
    }
    delta.Rows.push_back(std::move(row));
  }

  // Local records are still unchanged here, so if the call raises, the changes remain pending and
  // can be sent again.
  const TApplyResult result = FRemoteServer->AS_ApplyUpdates(FProviderName, delta, maxErrors);

  std::vector<bool> rejected(changed.size(), false);
  for (std::size_t i = 0; i < result.Rejected.size(); ++i) {
    const std::size_t at = result.Rejected[i];
    // Positions refer to the rows of the delta, which run parallel to changed. One outside the
    // range or named twice is skipped, so an error is counted once.
    if (at >= changed.size() || rejected[at]) continue;
    rejected[at] = true;
    // Errors is matched with Rejected by index, and a missing text becomes an empty one, which
    // keeps the returned count right.
    FLastErrors.push_back(i < result.Errors.size() ? result.Errors[i] : std::string());
  }
  for (const std::size_t at : result.Withheld)
    if (at < changed.size()) rejected[at] = true;
  TRecord* keep = d.current();
  for (std::size_t i = 0; i < changed.size(); ++i) {
    if (rejected[i]) continue;
    TRecord* r = changed[i];
    if (r->Status == TRecordStatus::Deleted) {
      // Deleted records are not in the view, so erasing one leaves no stale pointer there, and
      // keep stays good.
      d.Records.erase(std::find_if(d.Records.begin(), d.Records.end(),
                                   [&](const std::unique_ptr<TRecord>& x) { return x.get() == r; }));
    } else {
      // The accepted values become the base for the next delta and for CancelUpdates.
      r->Original = r->Values;
      r->Status = TRecordStatus::Unchanged;
      r->ChangeSeq = 0;
    }
  }
  d.rebuildView(keep);
  d.notify(TDataEvent::deDataSetChange);
  return int(FLastErrors.size());
}

void TClientDataSet::CancelUpdates() {
  Impl& d = *FImpl;
  if (!d.Active) return;
  // A pending edit is dropped, not posted, before the cursor's record is looked up.
  Cancel();
  TRecord* keep = d.current();
  for (auto it = d.Records.begin(); it != d.Records.end();) {
    TRecord* r = it->get();
    if (r->Status == TRecordStatus::Inserted) {
      // The current record may itself be an insert about to be freed, so it must not be handed to
      // rebuildView.
      if (r == keep) keep = nullptr;
      it = d.Records.erase(it);
      continue;
    }
    // Covers deleted records too: they return with the values last accepted by the server.
    r->Values = r->Original;
    r->Status = TRecordStatus::Unchanged;
    r->ChangeSeq = 0;
    ++it;
  }
  // The view still points at the erased records until this call, so nothing before it may read the
  // cursor.
  d.rebuildView(keep);
  if (d.View.empty()) d.Cur = -1;
  d.notify(TDataEvent::deDataSetChange);
}
