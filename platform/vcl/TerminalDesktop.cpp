#include "platform/vcl/TerminalDesktop.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/vcl/AnswerFile.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileCtrl.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/Shell.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "platform/vcl/UserActions.h"

namespace {

const char* kHelp =
    "actions, several joined by ';': click NAME | dblclick NAME | tick NAME | untick NAME | focus NAME |\n"
    "  type NAME TEXT | caret NAME N [shift] | keys TEXT | select NAME INDEX | pick NAME TEXT | row NAME INDEX [shift] [ctrl] | rows NAME INDEX... |\n"
    "  dblrow NAME INDEX | tab NAME INDEX | node NAME PARENT/CHILD | cell NAME COL ROW | menu NAME |\n"
    "  button NAME | key KEY [shift] [ctrl] [alt] | close    (empty line: show the form again)\n";

// Keeps any text on one output line: a line feed becomes the two characters \n and a carriage
// return is dropped, so "a", CR, LF, "b" prints as "a\nb". Quotes and backslashes get a backslash
// in front, which keeps the closing quote recognisable.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\r') continue;
    if (c == '\n') { out += "\\n"; continue; }
    out += c;
  }
  return out + "\"";
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  // A blank text has no first character to keep; without this return, npos would reach substr as a
  // start position and throw.
  if (a == std::string::npos) return std::string();
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// A list's items on one line, the current one marked with '*'.
std::string Items(const TNotifyStrings& items, int current) {
  // With items A and B and current 1 the result is [0 "A", 1* "B"]. A current index outside the
  // list, such as -1, marks nothing. The printed numbers are the zero-based indexes.
  std::string out = "[";
  for (int i = 0; i < items.Count(); ++i) {
    if (i) out += ", ";
    out += std::to_string(i) + (i == current ? "*" : "") + " " + Quote(items[i]);
  }
  return out + "]";
}

std::string Joined(const std::vector<std::string>& cells) {
  std::string out;
  for (size_t i = 0; i < cells.size(); ++i) out += (i ? " | " : "") + cells[i];
  return out;
}

const char* ButtonsName(unsigned flags) {
  // The flags combine a button set and an icon, so each part is masked out first: 0x24 gives 0x4
  // here, "yes/no", and 0x20 in IconName, "question". MB_OK and unlisted button sets fall to "ok".
  switch (flags & MB_BUTTONS_MASK) {
    case MB_OKCANCEL: return "ok/cancel";
    case MB_YESNO: return "yes/no";
    case MB_YESNOCANCEL: return "yes/no/cancel";
    default: return "ok";
  }
}

const char* IconName(unsigned flags) {
  // MB_ICONERROR and MB_ICONEXCLAMATION share their values with MB_ICONSTOP and MB_ICONWARNING, so
  // they are covered already; adding them as cases would not compile.
  switch (flags & MB_ICON_MASK) {
    case MB_ICONSTOP: return "error";
    case MB_ICONQUESTION: return "question";
    case MB_ICONWARNING: return "warning";
    case MB_ICONINFORMATION: return "information";
    default: return "message";
  }
}

// A tree node's state image as text: none, an empty box or a ticked box.
std::string Mark(int stateIndex) {
  switch (stateIndex) {
    case kNodeUnmarked: return "[ ] ";
    case kNodeMarked: return "[x] ";
    default: return "";
  }
}

// Prints the controls of a form, one line each, children indented.
class TFormPrinter {
 public:
  // Holds references only, so the form and the stream must outlive the printer; PrintForm uses it
  // as a temporary.
  TFormPrinter(TForm& form, std::ostream& out) : FForm(form), FOut(out) {}

  void Print() {
    FOut << "form " << (FForm.Name().empty() ? FForm.ClassName() : FForm.Name()) << " " << FForm.ClassName() << " "
         << Quote(FForm.Caption()) << "\n";
    for (int i = 0; i < FForm.ControlCount(); ++i) Control(*FForm.Controls(i), 1);
    // Menus are not among the form's controls, so a second pass over its components finds them and
    // prints them after the control tree.
    for (int i = 0; i < FForm.ComponentCount(); ++i)
      if (auto* menu = dynamic_cast<TMenu*>(FForm.Components(i))) Menu(*menu);
  }

 private:
  std::string Indent(int depth) const { return std::string(static_cast<size_t>(depth) * 2, ' '); }

  void Control(TControl& c, int depth) {
    // Returning here also skips the children, so nothing inside a hidden container is printed.
    if (!c.Showing()) return;
    std::ostringstream line;
    line << Indent(depth) << (c.Name().empty() ? "-" : c.Name()) << " " << c.ClassName();
    // Rows are collected rather than written at once because " disabled" and " focused" are still
    // to be added to the control's own line, which must come out first.
    std::vector<std::string> rows;  // list contents, under the control
    Describe(c, line, rows, depth + 1);
    if (!c.Enabled()) line << " disabled";
    // Both sides are compared as TControl pointers; when no control is active the left side is
    // null and matches nothing.
    if (static_cast<const TControl*>(FForm.ActiveControl()) == &c) line << " focused";
    FOut << line.str() << "\n";
    for (const std::string& r : rows) FOut << r << "\n";
    if (auto* w = dynamic_cast<TWinControl*>(&c))
      for (int i = 0; i < w->ControlCount(); ++i) Control(*w->Controls(i), depth + 1);
  }

  // Appends the type-specific part to the control's line and puts list contents into rows, already
  // indented one level deeper. The first matching cast wins, so a class derived from one tested
  // here is described by its base's branch unless it is tested earlier. Controls that match no
  // branch show just their caption, if they have one.
  void Describe(TControl& c, std::ostream& line, std::vector<std::string>& rows, int depth) {
    const std::string in = Indent(depth);
    if (auto* b = dynamic_cast<const TButton*>(&c)) {
      line << " " << Quote(b->Caption()) << (b->Default() ? " default" : "") << (b->Cancel() ? " cancel" : "");
    } else if (auto* box = dynamic_cast<const TCheckBox*>(&c)) {
      line << (box->Checked() ? " [x] " : " [ ] ") << Quote(box->Caption());
    } else if (auto* radio = dynamic_cast<const TRadioButton*>(&c)) {
      line << (radio->Checked() ? " (o) " : " ( ) ") << Quote(radio->Caption());
    } else if (auto* edit = dynamic_cast<const TEdit*>(&c)) {
      // A password edit shows one asterisk per byte of its text, so the content never reaches the
      // terminal; a character of several bytes counts more than once.
      const std::string text = edit->PasswordChar() ? std::string(edit->Text().size(), '*') : edit->Text();
      line << " " << Quote(text) << (edit->ReadOnly() ? " read-only" : "");
      // TComboEdit derives from TEdit and so lands in this branch; the suffix tells the reader
      // that there is a button to click as well.
      if (dynamic_cast<const TComboEdit*>(&c)) line << " [button]";
    } else if (auto* memo = dynamic_cast<const TMemo*>(&c)) {
      line << " " << memo->Lines().Count() << " lines" << (memo->ReadOnly() ? " read-only" : "");
      for (int i = 0; i < memo->Lines().Count(); ++i) rows.push_back(in + "| " + memo->Lines()[i]);
    } else if (auto* combo = dynamic_cast<const TComboBox*>(&c)) {
      line << " " << Quote(combo->Text()) << " index " << combo->ItemIndex() << " "
           << Items(combo->Items(), combo->ItemIndex());
    } else if (auto* group = dynamic_cast<const TRadioGroup*>(&c)) {
      line << " " << Quote(group->Caption()) << " index " << group->ItemIndex() << " "
           << Items(group->Items(), group->ItemIndex());
    } else if (auto* list = dynamic_cast<TListView*>(&c)) {
      ListView(*list, line, rows, in);
    } else if (auto* tree = dynamic_cast<const TTreeView*>(&c)) {
      // Numbers the nodes in GetNext order, while the indentation comes from each node's level.
      // After the loop the same counter is the node total for the heading line.
      int index = 0;
      for (TTreeNode* n = tree->Items().GetFirstNode(); n; n = n->GetNext(), ++index)
        rows.push_back(in + std::to_string(index) + (n->Selected() ? " * " : "   ") + Indent(n->Level()) +
                       Mark(n->StateIndex()) + n->Text());
      line << " " << index << " nodes";
    } else if (auto* grid = dynamic_cast<TwwDBGrid*>(&c)) {
      DataGrid(*grid, line, rows, in);
    } else if (auto* sg = dynamic_cast<const TStringGrid*>(&c)) {
      line << " " << sg->ColCount() << "x" << sg->RowCount() << " cell " << sg->Col() << " " << sg->Row();
      for (int r = 0; r < sg->RowCount(); ++r) {
        std::vector<std::string> cells;
        for (int col = 0; col < sg->ColCount(); ++col) cells.push_back(sg->Cells(col, r));
        rows.push_back(in + std::to_string(r) + (r == sg->Row() ? " > " : "   ") + Joined(cells));
      }
    } else if (auto* pages = dynamic_cast<const TPageControl*>(&c)) {
      line << " tabs [";
      bool first = true;
      for (int i = 0; i < pages->PageCount(); ++i) {
        const TTabSheet* page = pages->Pages(i);
        // Hidden tabs are left out but the others keep their real page index: with page 1 hidden,
        // the list shows 0 and 2. The separate first flag places the commas, since i cannot tell
        // whether a tab was printed before.
        if (!page->TabVisible()) continue;
        line << (first ? "" : ", ") << i << (page == pages->ActivePage() ? "* " : " ") << Quote(page->Caption());
        first = false;
      }
      line << "]";
    } else if (auto* files = dynamic_cast<const TFileListBox*>(&c)) {
      line << " " << Quote(files->Directory()) << " mask " << Quote(files->Mask());
      for (int i = 0; i < files->Count(); ++i)
        rows.push_back(in + std::to_string(i) + (files->Selected(i) ? " * " : "   ") + files->Items()[static_cast<size_t>(i)]);
    } else if (auto* dirs = dynamic_cast<const TDirectoryListBox*>(&c)) {
      line << " " << Quote(dirs->Directory());
    } else if (auto* bar = dynamic_cast<const TProgressBar*>(&c)) {
      line << " " << bar->Position() << "/" << bar->Max();
    } else if (auto* status = dynamic_cast<const TStatusBar*>(&c)) {
      line << " " << Quote(status->SimpleText());
    } else if (auto* speed = dynamic_cast<const TSpeedButton*>(&c)) {
      line << " " << Quote(speed->Caption()) << (speed->Down() ? " down" : "");
    } else if (auto* tool = dynamic_cast<const TToolButton*>(&c)) {
      line << " " << Quote(tool->Caption()) << (tool->Down() ? " down" : "");
    } else if (!c.Caption().empty()) {
      line << " " << Quote(c.Caption());
    }
  }

  // The caption is the first cell and the subitems follow, in line with the column titles. A row
  // reads like "2 * [x] name | size": index, selection mark, tick box if the list has them, then
  // the cells.
  static void ListView(TListView& list, std::ostream& line, std::vector<std::string>& rows, const std::string& in) {
    TListColumns& columns = list.Columns();
    std::vector<std::string> titles;
    for (int i = 0; i < columns.Count(); ++i) titles.push_back(columns[i]->Caption());
    line << " " << list.Items().Count() << " rows" << (list.MultiSelect() ? " multi" : "");
    if (!titles.empty()) line << " (" << Joined(titles) << ")";
    for (int i = 0; i < list.Items().Count(); ++i) {
      const TListItem* item = list.Items()[i];
      std::vector<std::string> cells{item->Caption()};
      for (int s = 0; s < item->SubItems().Count(); ++s) cells.push_back(item->SubItems()[s]);
      std::string mark = item->Selected() ? " * " : "   ";
      if (list.Checkboxes()) mark += item->Checked() ? "[x] " : "[ ] ";
      rows.push_back(in + std::to_string(i) + mark + Joined(cells));
    }
  }

  // Rows are numbered from 0, as list views and trees are, and as the row
  // actions take them.
  static void DataGrid(TwwDBGrid& grid, std::ostream& line, std::vector<std::string>& rows, const std::string& in) {
    TDataSet* ds = grid.DataSet();
    // The record count and position are asked only of an open dataset; a grid without one, or with
    // a closed one, is reported as closed and gets no rows.
    if (!ds || !ds->Active()) {
      line << " closed";
      return;
    }
    std::vector<std::string> titles;
    for (const TwwGridColumn& col : grid.Columns()) titles.push_back(col.Title);
    // RecNo counts from 1, so one is taken off here and for each row below: record 3 is printed as
    // row 2.
    line << " " << ds->RecordCount() << " rows, current " << ds->RecNo() - 1 << ", column " << grid.SelectedIndex();
    if (!titles.empty()) line << " (" << Joined(titles) << ")";
    const bool editing = ds->State() != TDataSetState::dsBrowse;
    for (const TwwGridRow& r : grid.ShownRows())
      rows.push_back(in + std::to_string(r.RecNo - 1) + (r.Selected ? " *" : "  ") + (r.Current ? " > " : "   ") +
                     Joined(r.Cells) + (editing ? "   (editing)" : ""));
  }

  void Menu(TMenu& menu) {
    std::vector<std::string> items;
    MenuItems(menu.Items(), std::string(), items);
    // A menu with no visible entries prints nothing, not even its name.
    if (items.empty()) return;
    FOut << "  menu " << (menu.Name().empty() ? "-" : menu.Name()) << ": ";
    for (size_t i = 0; i < items.size(); ++i) FOut << (i ? ", " : "") << items[i];
    FOut << "\n";
  }

  // Lists only entries without children; a submenu contributes its caption to the path, so "Open"
  // under "File" appears as "File/Open". Skipping an invisible submenu drops everything below it
  // too.
  static void MenuItems(const TMenuItem& parent, const std::string& path, std::vector<std::string>& out) {
    for (int i = 0; i < parent.Count(); ++i) {
      const TMenuItem* item = parent.Items(i);
      if (!item->Visible() || item->IsLine()) continue;
      const std::string caption = path + item->Caption();
      if (item->Count() > 0) {
        MenuItems(*item, caption + "/", out);
        continue;
      }
      out.push_back((item->Name().empty() ? std::string("-") : item->Name()) + " " + Quote(caption) +
                    (item->Checked() ? " checked" : "") + (item->Enabled() ? "" : " disabled"));
    }
  }

  TForm& FForm;
  std::ostream& FOut;
};

}  // namespace

bool TerminalDesktop::ReadLine(const std::string& prompt, std::string& line) {
  for (;;) {
    FOut << prompt << std::flush;
    if (!std::getline(FIn, line)) {
      FOut << "\n";
      return false;
    }
    ++FLinesRead;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A terminal in another code page would hand its bytes on raw.
    if (IsValidUtf8(line)) return true;
    FOut << "error: input line " << FLinesRead << " is not valid UTF-8 text\n";
  }
}

void PrintForm(TForm& form, std::ostream& out) { TFormPrinter(form, out).Print(); }

void TerminalDesktop::PrintForm(TForm& form) { ::PrintForm(form, FOut); }

// Nothing to print yet: NextAction prints the form as soon as input is wanted.
void TerminalDesktop::FormShown(TForm&, THandle) {}

// Returns true once a step has run, handing control back to the caller, and false only at the end
// of input. Help, blank lines and failed steps normally stay in the loop; just the blank line
// prints the form again, so after an error the next line is typed against the earlier printout.
bool TerminalDesktop::NextAction(TForm& form) {
  PrintForm(form);
  std::string line;
  for (;;) {
    if (!ReadLine("> ", line)) return false;
    line = Trim(line);
    if (line.empty()) {
      PrintForm(form);
      continue;
    }
    if (line == "?" || line == "help") {
      FOut << kHelp;
      continue;
    }
    try {
      ScriptedDesktop::TStep step = ParseFormActions(line);
      TUser user(form);
      step(user);
      return true;
    } catch (const EUserAction& e) {
      FOut << "error: " << e.what() << "\n";
      // Actions before the impossible one may have closed the form.
      if (form.ModalResult() != mrNone || !form.Visible()) return true;
    } catch (const Exception& e) {
      FOut << "error: " << e.what() << "\n";
    }
  }
}

void TerminalDesktop::FormClosed(TForm& form, int modalResult) {
  FOut << "closed " << (form.Name().empty() ? form.ClassName() : form.Name()) << " result " << modalResult << "\n";
}

int TerminalDesktop::MessageBox(const TBoxRequest& request) {
  FOut << IconName(request.Flags) << " " << Quote(request.Caption) << "\n";
  std::istringstream text(request.Text);
  for (std::string l; std::getline(text, l);) FOut << "  " << l << "\n";
  const std::string prompt = std::string("answer (") + ButtonsName(request.Flags) + "): ";
  std::string line;
  while (ReadLine(prompt, line)) {
    const int answer = BoxAnswer(Trim(line));
    // A zero from BoxAnswer means the word was not understood. A known word is still refused if
    // the box lacks that button, such as "cancel" for a yes/no box.
    if (answer && BoxHasButton(request.Flags, answer)) return answer;
    FOut << "error: answer " << ButtonsName(request.Flags) << "\n";
  }
  return BoxCloseAnswer(request.Flags);
}

int TerminalDesktop::Choice(const TChoiceRequest& request) {
  FOut << "question " << Quote(request.Caption) << "\n";
  std::istringstream text(request.Text);
  for (std::string l; std::getline(text, l);) FOut << "  " << l << "\n";
  for (size_t i = 0; i < request.Buttons.size(); ++i) FOut << "  " << i + 1 << " " << request.Buttons[i] << "\n";
  std::string line;
  while (ReadLine("button (0 closes): ", line)) {
    line = Trim(line);
    char* end = nullptr;
    const long n = std::strtol(line.c_str(), &end, 10);
    // The whole line must be a number: strtol stops at the first other character, so "2x" leaves
    // end on the x and is refused. The empty test is needed because an empty line would parse as 0
    // and close the question. Buttons are numbered from 1, so with three buttons 0 to 3 are
    // accepted, and a huge number, which strtol clamps, fails the upper bound.
    if (!line.empty() && !*end && n >= 0 && n <= static_cast<long>(request.Buttons.size())) return static_cast<int>(n);
    FOut << "error: a number from 0 to " << request.Buttons.size() << "\n";
  }
  return 0;
}

bool TerminalDesktop::FileDialog(TFileDialogRequest& request) {
  namespace fs = std::filesystem;
  FOut << (request.Save ? "save " : "open ") << Quote(request.Title);
  if (!request.Filter.empty()) FOut << " filter " << Quote(request.Filter);
  if (!request.InitialDir.empty()) FOut << " in " << Quote(request.InitialDir);
  if (!request.FileName.empty()) FOut << " proposed " << Quote(request.FileName);
  FOut << "\n";
  const std::string prompt = request.Save || !request.MultiSelect ? "file (empty cancels): " : "files (empty cancels): ";
  std::string line;
  while (ReadLine(prompt, line)) {
    if (Trim(line).empty()) return false;
    std::vector<std::string> files;
    try {
      files = SplitAnswerWords(line);
    } catch (const Exception& e) {
      FOut << "error: " << e.what() << "\n";
      continue;
    }
    if (files.size() > 1 && (request.Save || !request.MultiSelect)) {
      FOut << "error: one file\n";
      continue;
    }
    std::string missing;
    for (std::string& f : files) {
      fs::path p = PathFromUtf8(f);
      if (p.is_relative() && !request.InitialDir.empty()) p = PathFromUtf8(request.InitialDir) / p;
      if (request.Save && !request.DefaultExt.empty() && !p.has_extension())
        p += PathFromUtf8("." + request.DefaultExt);
      f = Utf8FromPath(p);
      std::error_code ec;
      if (request.MustExist && !fs::is_regular_file(p, ec) && missing.empty()) missing = f;
    }
    if (!missing.empty()) {
      FOut << "error: no file " << missing << "\n";
      continue;
    }
    if (request.Save && request.OverwritePrompt && (FileExists(files[0]) || DirectoryExists(files[0]))) {
      std::string answer;
      if (!ReadLine(files[0] + " exists; replace it? (yes/no): ", answer)) return false;
      if (Trim(answer) != "yes") continue;
    }
    request.Files = files;
    request.FileName = files.front();
    return true;
  }
  return false;
}

bool TerminalDesktop::SelectDirectory(TDirectoryRequest& request) {
  FOut << "directory " << Quote(request.Caption) << " from " << Quote(request.Directory) << "\n";
  std::string line;
  while (ReadLine("directory (empty cancels): ", line)) {
    line = Trim(line);
    if (line.empty()) return false;
    if (!DirectoryExists(line)) {
      FOut << "error: no directory " << line << "\n";
      continue;
    }
    request.Directory = line;
    return true;
  }
  return false;
}

bool TerminalDesktop::ShellOpen(THandle, const std::string& path) {
  FOut << "open " << path << "\n";
  const char* open = std::getenv("MVTL_OPEN_FILES");
  // Any value other than exactly "1" counts as off. The call then still reports success, so
  // callers go on as if the file had been opened.
  if (open && std::string(open) == "1") return SystemShellOpen(path);
  return true;
}

void TerminalDesktop::PrintProgress(const TProgressState& state) {
  FOut << "progress " << state.Position << "/" << state.Max << " " << state.Prompt << "\n";
}

int TerminalDesktop::ProgressOpen(const TProgressState& state) {
  FOut << "progress " << Quote(state.Caption) << "\n";
  if (!state.Prompt.empty()) PrintProgress(state);
  // Ids start at 1 and are not reused after a close, so a late update for a closed window cannot
  // hit a newer one.
  const int id = ++FNextProgress;
  // Stored even when no prompt was printed, because ProgressUpdate compares against it.
  FProgress[id] = state;
  return id;
}

void TerminalDesktop::ProgressUpdate(int id, const TProgressState& state) {
  auto it = FProgress.find(id);
  if (it == FProgress.end()) return;
  // A change of Max or Caption alone prints nothing, though it is stored and the new Max shows in
  // the next printed line. Updates for an unknown or closed id are ignored above.
  if (state.Prompt != it->second.Prompt || state.Position != it->second.Position) PrintProgress(state);
  it->second = state;
}

void TerminalDesktop::ProgressClose(int id) { FProgress.erase(id); }

void TerminalDesktop::CursorChanged(int) {}
