/*
 * Turns the text of an answer file into steps and answers queued on a scripted desktop.
 * LoadAnswerFile decodes the bytes, cuts them into lines and passes those that are neither blank
 * nor comments to LoadLine, which dispatches on the first word. A form line goes on through
 * Actions and ParseAction, which check the words at once and return closures that act on a TUser
 * later. Syntax faults travel up as TSyntaxError, and the entry points turn them into Exception,
 * LoadAnswerFile adding the line number. ParseFormActions, SplitAnswerWords and BoxAnswer reuse
 * the same helpers, so both routes share one syntax.
 */
#include "platform/vcl/AnswerFile.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/vcl/Encoding.h"
#include "platform/vcl/Paths.h"

namespace {

// A syntax fault without its place; the caller names the line.
struct TSyntaxError {
  std::string Message;
};

// Being noreturn, it can end a function that must return a value, as in ParseAction.
[[noreturn]] void Fail(const std::string& message) { throw TSyntaxError{message}; }

// The one test of what separates words, so a line the word splitter finds
// empty is also passed over as blank.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A quote opens a quoted word only at the start of a word; inside a bare word it is an ordinary
// character. So a "b c" "" gives three words: a, b c and an empty one.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    std::string word;
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        // The backslash is dropped and the next character kept whatever it is, so a quoted path
        // needs its backslashes doubled. In a bare word backslashes stay as they are.
        if (text[i] == '\\' && i + 1 < text.size()) {
          word += text[i + 1];
          i += 2;
        } else if (text[i] == '"') {
          ++i;
          closed = true;
          break;
        } else {
          word += text[i++];
        }
      }
      if (!closed) Fail("unterminated quote");
    } else {
      while (i < text.size() && !IsBlank(text[i])) word += text[i++];
    }
    words.push_back(word);
  }
  return words;
}

int Number(const std::string& word) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  // strtol stops at the first character it can't use, so 12x leaves end on x and fails. An empty
  // word leaves end on the terminator and needs its own test.
  if (word.empty() || *end) Fail("a number expected, not " + word);
  return static_cast<int>(v);
}

Word KeyCode(const std::string& name) {
  static const std::map<std::string, Word> keys = {
      {"enter", VK_RETURN}, {"esc", VK_ESCAPE}, {"tab", VK_TAB},     {"space", VK_SPACE}, {"up", VK_UP},
      {"down", VK_DOWN},    {"left", VK_LEFT},  {"right", VK_RIGHT}, {"home", VK_HOME},   {"end", VK_END},
      {"pgup", VK_PRIOR},   {"pgdn", VK_NEXT},  {"del", VK_DELETE},  {"ins", VK_INSERT},  {"f1", VK_F1},
      {"back", VK_BACK}};
  auto it = keys.find(name);
  if (it != keys.end()) return it->second;
  // Virtual-key codes of letters and digits equal their uppercase characters, so a gives 'A'. A
  // single digit is caught here too: 7 means the 7 key (code 55), while 13 falls through and is
  // taken as code 13.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return static_cast<Word>(std::toupper(static_cast<unsigned char>(name[0])));
  return static_cast<Word>(Number(name));
}

// Reads the words from index from to the end as modifiers. None gives 0, and order or repeats make
// no difference.
TShiftState Shift(const std::vector<std::string>& w, size_t from) {
  TShiftState s = 0;
  for (size_t i = from; i < w.size(); ++i) {
    if (w[i] == "shift") s |= ssShift;
    else if (w[i] == "ctrl") s |= ssCtrl;
    else if (w[i] == "alt") s |= ssAlt;
    else Fail("unknown modifier " + w[i]);
  }
  return s;
}

using TAction = std::function<void(TUser&)>;

// Needs at least one word in w. Names, numbers and modifiers are checked here, so a bad script
// fails on loading and not halfway through a run; the closures capture copies because w is gone by
// the time they run.
TAction ParseAction(const std::vector<std::string>& w) {
  auto need = [&](size_t n) {
    if (w.size() < n) Fail("too few words for " + w[0]);
  };
  const std::string& verb = w[0];
  if (verb == "close") return [](TUser& u) { u.Close(); };
  if (verb == "key") {
    need(2);
    const Word key = KeyCode(w[1]);
    const TShiftState shift = Shift(w, 2);
    return [key, shift](TUser& u) { u.Press(key, shift); };
  }
  // The verbs below take at least one argument, so a lone word other than close fails here before
  // its verb is looked at.
  need(2);
  if (verb == "keys") {
    const std::string text = w[1];
    return [text](TUser& u) { u.TypeText(text); };
  }
  const std::string name = w[1];
  if (verb == "click") return [name](TUser& u) { u.Click(name); };
  if (verb == "dblclick") return [name](TUser& u) { u.DoubleClick(name); };
  if (verb == "tick") return [name](TUser& u) { u.Tick(name, true); };
  if (verb == "untick") return [name](TUser& u) { u.Tick(name, false); };
  if (verb == "focus") return [name](TUser& u) { u.Focus(name); };
  if (verb == "menu") return [name](TUser& u) { u.ClickMenu(name); };
  if (verb == "button") return [name](TUser& u) { u.ClickEditButton(name); };
  if (verb == "type") {
    // The text may be left out, which types an empty string and so empties the edit.
    const std::string text = w.size() > 2 ? w[2] : std::string();
    return [name, text](TUser& u) { u.Type(name, text); };
  }
  if (verb == "pick") {
    need(3);
    const std::string text = w[2];
    return [name, text](TUser& u) { u.Select(name, text); };
  }
  if (verb == "select" || verb == "tab" || verb == "dblrow") {
    need(3);
    const int index = Number(w[2]);
    if (verb == "select") return [name, index](TUser& u) { u.Select(name, index); };
    if (verb == "tab") return [name, index](TUser& u) { u.PickTab(name, index); };
    return [name, index](TUser& u) { u.DoubleClickRow(name, index); };
  }
  if (verb == "caret") {
    need(3);
    const int pos = Number(w[2]);
    const TShiftState shift = Shift(w, 3);
    return [name, pos, shift](TUser& u) { u.ClickAt(name, pos, shift); };
  }
  if (verb == "row") {
    need(3);
    const int index = Number(w[2]);
    const TShiftState shift = Shift(w, 3);
    return [name, index, shift](TUser& u) { u.ClickRow(name, index, shift); };
  }
  if (verb == "rows") {
    need(3);
    std::vector<int> rows;
    for (size_t i = 2; i < w.size(); ++i) rows.push_back(Number(w[i]));
    return [name, rows](TUser& u) { u.SelectRows(name, rows); };
  }
  if (verb == "node") {
    need(3);
    const std::string path = w[2];
    return [name, path](TUser& u) { u.SelectNode(name, path); };
  }
  if (verb == "cell") {
    need(4);
    const int col = Number(w[2]), row = Number(w[3]);
    return [name, col, row](TUser& u) { u.ClickCell(name, col, row); };
  }
  Fail("unknown action " + verb);
}

ScriptedDesktop::TStep Actions(const std::string& text) {
  std::vector<TAction> actions;
  size_t from = 0;
  // The <= lets empty text go round once and end in the fault below. Empty pieces are skipped, so
  // a trailing ';' does no harm.
  while (from <= text.size()) {
    size_t semi = text.find(';', from);
    if (semi == std::string::npos) semi = text.size();
    const std::vector<std::string> aw = Words(text.substr(from, semi - from));
    if (!aw.empty()) actions.push_back(ParseAction(aw));
    from = semi + 1;
  }
  if (actions.empty()) Fail("a step needs an action");
  // The closure owns a copy of the list, so the step can outlive this call.
  return [actions](TUser& u) {
    for (const TAction& a : actions) a(u);
  };
}

const std::map<std::string, int>& BoxAnswers() {
  static const std::map<std::string, int> answers = {{"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}};
  return answers;
}

// A real dialog returns absolute paths, so a relative one means the folder
// the file was loaded in, whatever folder a command moves to later.
std::string DialogPath(const std::string& path) { return AbsolutePath(path); }

void LoadLine(ScriptedDesktop& desktop, const std::string& content, size_t first) {
  const std::vector<std::string> w = Words(content);
  // There is a first word because the caller has already passed over blank lines using the same
  // IsBlank.
  const std::string& kind = w[0];
  if (kind == "form") {
    const size_t colon = content.find(':');
    if (colon == std::string::npos) Fail("form WINDOW: ACTIONS expected");
    // Takes what lies between the word form and the colon. For "form Main: close" first is 0 and
    // colon is 9, so substr(4, 5) gives " Main", which Words trims to Main.
    const std::vector<std::string> window = Words(content.substr(first + 4, colon - first - 4));
    if (window.size() != 1) Fail("one window name expected before ':'");
    desktop.OnForm(window[0], Actions(content.substr(colon + 1)));
  } else if (kind == "box") {
    if (w.size() != 2) Fail("box ok|cancel|yes|no expected");
    auto it = BoxAnswers().find(w[1]);
    if (it == BoxAnswers().end()) Fail("unknown box answer " + w[1]);
    desktop.Box(it->second);
  } else if (kind == "choice") {
    if (w.size() != 2) Fail("choice N expected");
    desktop.Choice(Number(w[1]));
  } else if (kind == "files") {
    if (w.size() < 2) Fail("files PATH... expected");
    std::vector<std::string> paths;
    for (size_t i = 1; i < w.size(); ++i) paths.push_back(DialogPath(w[i]));
    desktop.Open(paths);
  } else if (kind == "save") {
    if (w.size() != 2 && !(w.size() == 3 && w[2] == "replace")) Fail("save PATH [replace] expected");
    // The check above lets a third word through only if it is replace, so the count alone gives
    // the flag.
    desktop.Save(DialogPath(w[1]), w.size() == 3);
  } else if (kind == "dir") {
    if (w.size() != 2) Fail("dir PATH expected");
    desktop.Directory(DialogPath(w[1]));
  } else if (kind == "cancel") {
    desktop.Cancel();
  } else {
    Fail("unknown line " + kind);
  }
}

}  // namespace

void LoadAnswerFile(ScriptedDesktop& desktop, const std::string& bytes) {
  // A file saved in another code page would be stored as its raw bytes.
  std::string text;
  try {
    // The whole text is decoded before the first line is read, so an encoding fault is raised with
    // nothing queued.
    text = DecodeText(bytes, TCodePage::Utf8);
  } catch (const EDecodeError& e) {
    throw Exception("answer file line " + std::to_string(e.Line()) + ": the bytes are not valid UTF-8 text");
  }
  int line = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string content = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // one an editor shows.
    ++line;
    if (!content.empty() && content.back() == '\r') content.pop_back();
    size_t first = 0;
    while (first < content.size() && IsBlank(content[first])) ++first;
    // '#' marks a comment only as the first non-blank character; further along it belongs to a
    // word.
    if (first == content.size() || content[first] == '#') continue;
    try {
      LoadLine(desktop, content, first);
    } catch (const TSyntaxError& e) {
      throw Exception("answer file line " + std::to_string(line) + ": " + e.Message);
    }
  }
}

ScriptedDesktop::TStep ParseFormActions(const std::string& text) {
  try {
    return Actions(text);
  } catch (const TSyntaxError& e) {
    // TSyntaxError is private to this file, so it must not leave it; callers get an Exception with
    // the same text.
    throw Exception(e.Message);
  }
}

std::vector<std::string> SplitAnswerWords(const std::string& text) {
  try {
    return Words(text);
  } catch (const TSyntaxError& e) {
    throw Exception(e.Message);
  }
}

std::string QuoteAnswerWord(const std::string& word) {
  std::string quoted = "\"";
  for (char c : word) {
    // Escapes just the two characters Words treats specially within quotes: C:\a b becomes "C:\\a
    // b" and reads back unchanged.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

int BoxAnswer(const std::string& word) {
  auto it = BoxAnswers().find(word);
  // The four dialog codes are all non-zero, so 0 can't be mistaken for an answer.
  return it == BoxAnswers().end() ? 0 : it->second;
}
