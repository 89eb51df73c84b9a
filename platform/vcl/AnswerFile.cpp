#include "platform/vcl/AnswerFile.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace {

[[noreturn]] void Fail(int line, const std::string& message) {
  throw Exception("answer file line " + std::to_string(line) + ": " + message);
}

std::vector<std::string> Words(const std::string& text, int line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::string word;
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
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
      if (!closed) Fail(line, "unterminated quote");
    } else {
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) word += text[i++];
    }
    words.push_back(word);
  }
  return words;
}

int Number(const std::string& word, int line) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end) Fail(line, "a number expected, not " + word);
  return static_cast<int>(v);
}

Word KeyCode(const std::string& name, int line) {
  static const std::map<std::string, Word> keys = {
      {"enter", VK_RETURN}, {"esc", VK_ESCAPE}, {"tab", VK_TAB},     {"space", VK_SPACE}, {"up", VK_UP},
      {"down", VK_DOWN},    {"left", VK_LEFT},  {"right", VK_RIGHT}, {"home", VK_HOME},   {"end", VK_END},
      {"pgup", VK_PRIOR},   {"pgdn", VK_NEXT},  {"del", VK_DELETE},  {"ins", VK_INSERT},  {"f1", VK_F1},
      {"back", VK_BACK}};
  auto it = keys.find(name);
  if (it != keys.end()) return it->second;
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return static_cast<Word>(std::toupper(static_cast<unsigned char>(name[0])));
  return static_cast<Word>(Number(name, line));
}

TShiftState Shift(const std::vector<std::string>& w, size_t from, int line) {
  TShiftState s = 0;
  for (size_t i = from; i < w.size(); ++i) {
    if (w[i] == "shift") s |= ssShift;
    else if (w[i] == "ctrl") s |= ssCtrl;
    else if (w[i] == "alt") s |= ssAlt;
    else Fail(line, "unknown modifier " + w[i]);
  }
  return s;
}

using TAction = std::function<void(TUser&)>;

TAction ParseAction(const std::vector<std::string>& w, int line) {
  auto need = [&](size_t n) {
    if (w.size() < n) Fail(line, "too few words for " + w[0]);
  };
  const std::string& verb = w[0];
  if (verb == "close") return [](TUser& u) { u.Close(); };
  if (verb == "key") {
    need(2);
    const Word key = KeyCode(w[1], line);
    const TShiftState shift = Shift(w, 2, line);
    return [key, shift](TUser& u) { u.Press(key, shift); };
  }
  need(2);
  const std::string name = w[1];
  if (verb == "click") return [name](TUser& u) { u.Click(name); };
  if (verb == "dblclick") return [name](TUser& u) { u.DoubleClick(name); };
  if (verb == "tick") return [name](TUser& u) { u.Tick(name, true); };
  if (verb == "untick") return [name](TUser& u) { u.Tick(name, false); };
  if (verb == "focus") return [name](TUser& u) { u.Focus(name); };
  if (verb == "menu") return [name](TUser& u) { u.ClickMenu(name); };
  if (verb == "button") return [name](TUser& u) { u.ClickEditButton(name); };
  if (verb == "type") {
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
    const int index = Number(w[2], line);
    if (verb == "select") return [name, index](TUser& u) { u.Select(name, index); };
    if (verb == "tab") return [name, index](TUser& u) { u.PickTab(name, index); };
    return [name, index](TUser& u) { u.DoubleClickRow(name, index); };
  }
  if (verb == "row") {
    need(3);
    const int index = Number(w[2], line);
    const TShiftState shift = Shift(w, 3, line);
    return [name, index, shift](TUser& u) { u.ClickRow(name, index, shift); };
  }
  if (verb == "rows") {
    need(3);
    std::vector<int> rows;
    for (size_t i = 2; i < w.size(); ++i) rows.push_back(Number(w[i], line));
    return [name, rows](TUser& u) { u.SelectRows(name, rows); };
  }
  if (verb == "node") {
    need(3);
    const std::string path = w[2];
    return [name, path](TUser& u) { u.SelectNode(name, path); };
  }
  if (verb == "cell") {
    need(4);
    const int col = Number(w[2], line), row = Number(w[3], line);
    return [name, col, row](TUser& u) { u.ClickCell(name, col, row); };
  }
  Fail(line, "unknown action " + verb);
}

}  // namespace

void LoadAnswerFile(ScriptedDesktop& desktop, const std::string& text) {
  int line = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string content = text.substr(start, end - start);
    start = end + 1;
    ++line;
    if (!content.empty() && content.back() == '\r') content.pop_back();
    const size_t first = content.find_first_not_of(" \t");
    if (first == std::string::npos || content[first] == '#') continue;

    const std::vector<std::string> w = Words(content, line);
    const std::string& kind = w[0];
    if (kind == "form") {
      const size_t colon = content.find(':');
      if (colon == std::string::npos) Fail(line, "form WINDOW: ACTIONS expected");
      const std::vector<std::string> window = Words(content.substr(first + 4, colon - first - 4), line);
      if (window.size() != 1) Fail(line, "one window name expected before ':'");
      std::vector<TAction> actions;
      const std::string rest = content.substr(colon + 1);
      size_t from = 0;
      while (from <= rest.size()) {
        size_t semi = rest.find(';', from);
        if (semi == std::string::npos) semi = rest.size();
        const std::vector<std::string> aw = Words(rest.substr(from, semi - from), line);
        if (!aw.empty()) actions.push_back(ParseAction(aw, line));
        from = semi + 1;
      }
      if (actions.empty()) Fail(line, "a step needs an action");
      desktop.OnForm(window[0], [actions](TUser& u) {
        for (const TAction& a : actions) a(u);
      });
    } else if (kind == "box") {
      if (w.size() != 2) Fail(line, "box ok|cancel|yes|no expected");
      static const std::map<std::string, int> answers = {{"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}};
      auto it = answers.find(w[1]);
      if (it == answers.end()) Fail(line, "unknown box answer " + w[1]);
      desktop.Box(it->second);
    } else if (kind == "choice") {
      if (w.size() != 2) Fail(line, "choice N expected");
      desktop.Choice(Number(w[1], line));
    } else if (kind == "files") {
      if (w.size() < 2) Fail(line, "files PATH... expected");
      desktop.Open(std::vector<std::string>(w.begin() + 1, w.end()));
    } else if (kind == "save" || kind == "dir") {
      if (w.size() != 2) Fail(line, kind + " PATH expected");
      if (kind == "save") desktop.Save(w[1]);
      else desktop.Directory(w[1]);
    } else if (kind == "cancel") {
      desktop.Cancel();
    } else {
      Fail(line, "unknown line " + kind);
    }
  }
}
