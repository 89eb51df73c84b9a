/*
 * Plays the part of the person at the desktop from a prepared script and records what the program
 * shows. Steps are matched to a form by window name, while answers to boxes and dialogs form one
 * queue in which only the front entry is tried. A request that finds no fitting answer goes to
 * Fail, is marked as unanswered in its record and gets a fallback result; the unfit answer stays
 * queued. Open forms and progress windows are tracked by the index of their record, so later
 * events can update it. What the script still holds at destruction is reported as a failure too.
 */
#include "platform/vcl/ScriptedDesktop.h"

#include <sstream>

#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Paths.h"

namespace {

// Escapes quotes, backslashes and line ends, so that a text with several lines stays on one line
// of the record: a"b becomes "a\"b".
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\r') { out += "\\r"; continue; }
    if (c == '\n') { out += "\\n"; continue; }
    out += c;
  }
  return out + "\"";
}

std::string Hex(THandle h) {
  std::ostringstream s;
  s << "0x" << std::hex << h;
  return s.str();
}

const char* ButtonsName(unsigned flags) {
  // The flags carry buttons and icon together, so each name function masks out its own part before
  // comparing.
  switch (flags & MB_BUTTONS_MASK) {
    case MB_OKCANCEL: return "okcancel";
    case MB_YESNO: return "yesno";
    case MB_YESNOCANCEL: return "yesnocancel";
    default: return "ok";
  }
}

const char* IconName(unsigned flags) {
  switch (flags & MB_ICON_MASK) {
    case MB_ICONSTOP: return "error";
    case MB_ICONQUESTION: return "question";
    case MB_ICONWARNING: return "warning";
    case MB_ICONINFORMATION: return "information";
    default: return "none";
  }
}

const char* AnswerName(int answer) {
  switch (answer) {
    case IDOK: return "ok";
    case IDCANCEL: return "cancel";
    case IDYES: return "yes";
    case IDNO: return "no";
    default: return "?";
  }
}

// Some records, such as those of ShellOpen and CursorChanged, are made without an application, and
// Describe builds the owner text before it looks at the kind.
std::string AppName(const TApplication* app) { return app ? app->Title() : "?"; }

}  // namespace

// The fields change meaning with the kind: Name is a form's name but a file dialog's filter, Items
// holds buttons, chosen files or prompts, and Result may be an answer, a modal result or a cursor
// number. A box could read: box question yesno "Quit" "Save?" owner=0x1f app="Editor" -> yes.
std::string TDesktopRecord::Describe() const {
  std::ostringstream s;
  const std::string owner = " owner=" + Hex(Owner) + " app=" + Quote(AppName(App));
  switch (Kind) {
    case Form:
      s << "form " << Name << " " << Quote(Caption) << owner << " result=" << Result;
      break;
    case Box:
      s << "box " << IconName(Flags) << " " << ButtonsName(Flags) << " " << Quote(Caption) << " " << Quote(Text) << owner
        << " -> " << AnswerName(Result);
      break;
    case Choice:
      s << "choice " << Quote(Caption) << " " << Quote(Text);
      for (const auto& b : Items) s << " [" << b << "]";
      s << owner << " -> " << Result;
      break;
    case OpenDialog:
    case SaveDialog:
      s << (Kind == OpenDialog ? "open " : "save ") << Quote(Caption) << " filter=" << Quote(Name) << owner << " ->";
      // No items means that nothing was chosen, whether the script cancelled or had no fitting
      // answer; the "(unscripted)" at the end tells the two apart.
      if (Items.empty()) s << " cancel";
      for (const auto& f : Items) s << " " << f;
      break;
    case Directory:
      s << "dir " << Quote(Caption) << " " << Quote(Text) << owner << " -> " << (Items.empty() ? "cancel" : Items[0]);
      break;
    case ShellOpen:
      s << "shell open " << Text << " owner=" << Hex(Owner);
      break;
    case Progress:
      s << "progress " << Quote(Caption) << " max=" << Max << " position=" << Position << " prompts=" << Items.size()
        << owner << (Closed ? " closed" : " open");
      for (const auto& p : Items) s << "\n  prompt " << Quote(p);
      break;
    case Cursor:
      s << "cursor " << (Result == crHourGlass ? "hourglass" : Result == crDefault ? "default" : std::to_string(Result));
      break;
  }
  if (!Answered) s << " (unscripted)";
  return s.str();
}

std::string ScriptedDesktop::TAnswer::Describe() const {
  switch (Kind) {
    case Box: return std::string("box ") + AnswerName(Value);
    case Choice: return "choice " + std::to_string(Value);
    case Open: {
      std::string s = "files";
      for (const auto& f : Files) s += " " + f;
      return s;
    }
    // Save and Directory answers are queued with exactly one path, which at(0) relies on. Value is
    // the replace flag for Save and the answer or button number for Box and Choice.
    case Save: return "save " + Files.at(0) + (Value ? " replace" : "");
    case Directory: return "dir " + Files.at(0);
    case Cancel: return "cancel";
  }
  return "?";
}

ScriptedDesktop::~ScriptedDesktop() {
  // OnFailure is called from the destructor here, so whatever it refers to must still be alive,
  // and an exception leaving it would end the program.
  for (const std::string& u : Unused()) Fail("script left unused: " + u);
}

void ScriptedDesktop::Fail(const std::string& message) {
  FFailures.push_back(message);
  if (OnFailure) OnFailure(message);
}

// Steps have their own list, apart from the answers, so the order between a step and an answer is
// not kept. Among the steps for the same window the earliest goes first.
void ScriptedDesktop::OnForm(const std::string& window, TStep step) { FSteps.push_back({window, std::move(step)}); }
void ScriptedDesktop::Box(int answer) { FAnswers.push_back({TAnswer::Box, answer, {}}); }
void ScriptedDesktop::Choice(int button) { FAnswers.push_back({TAnswer::Choice, button, {}}); }
void ScriptedDesktop::Open(std::vector<std::string> files) { FAnswers.push_back({TAnswer::Open, 0, std::move(files)}); }
void ScriptedDesktop::Save(const std::string& path, bool replace) {
  // The flag travels in Value; FileDialog turns it into a Yes to the overwrite question when that
  // question is due.
  FAnswers.push_back({TAnswer::Save, replace ? 1 : 0, {path}});
}
void ScriptedDesktop::Directory(const std::string& path) { FAnswers.push_back({TAnswer::Directory, 0, {path}}); }
void ScriptedDesktop::Cancel() { FAnswers.push_back({TAnswer::Cancel, 0, {}}); }

std::vector<TDesktopRecord> ScriptedDesktop::Records(TDesktopRecord::TKind kind) const {
  std::vector<TDesktopRecord> out;
  for (const auto& r : FRecords)
    if (r.Kind == kind) out.push_back(r);
  return out;
}

std::vector<std::string> ScriptedDesktop::Unused() const {
  std::vector<std::string> out;
  for (const auto& s : FSteps) out.push_back("step for window " + s.Window);
  for (const auto& a : FAnswers) out.push_back("answer " + a.Describe());
  return out;
}

// Called before destruction, this keeps the destructor from reporting the leftovers as failures.
void ScriptedDesktop::DropUnused() {
  FSteps.clear();
  FAnswers.clear();
}

void ScriptedDesktop::Print(std::ostream& out) const {
  for (const auto& r : FRecords) out << r.Describe() << "\n";
  for (const auto& f : FFailures) out << "failure: " << f << "\n";
}

// The comparison is exact, including letter case. As the caption counts too, a form that changes
// its caption can begin or cease to match a waiting step.
bool ScriptedDesktop::Matches(const TForm& form, const std::string& window) {
  return window == form.Name() || window == form.ClassName() || window == form.Caption();
}

bool ScriptedDesktop::HasStepFor(const TForm& form) const {
  for (const auto& s : FSteps)
    if (Matches(form, s.Window)) return true;
  return false;
}

std::string ScriptedDesktop::FormLabel(const TForm& form) const {
  return form.ClassName() + " " + (form.Name().empty() ? std::string() : form.Name() + " ") + Quote(form.Caption());
}

void ScriptedDesktop::FormShown(TForm& form, THandle owner) {
  TDesktopRecord r;
  r.Kind = TDesktopRecord::Form;
  r.Owner = owner;
  r.App = &form.App();
  r.Name = form.Name().empty() ? form.ClassName() : form.Name();
  r.Caption = form.Caption();
  // The index stays right when FRecords grows, where a pointer or reference to the record could be
  // left dangling.
  FOpenForms[&form] = FRecords.size();
  FRecords.push_back(r);
  // Judged once, when the form appears: a step added later can still run for it, but the failure
  // has been reported by then.
  FUnexpected[&form] = !HasStepFor(form);
  if (FUnexpected[&form]) {
    FRecords.back().Answered = false;
    Fail("unexpected window " + FormLabel(form));
  }
}

// Runs at most one step per call. True means that a step ran to its end; false means that no step
// matched or that the step failed with EUserAction.
bool ScriptedDesktop::NextAction(TForm& form) {
  if (OnWait) OnWait(form);
  for (auto it = FSteps.begin(); it != FSteps.end(); ++it) {
    if (!Matches(form, it->Window)) continue;
    // The step is taken out of the list before it runs, because a step that adds or uses up other
    // steps would invalidate the iterator. A step that fails is therefore gone and not tried
    // again.
    TStep step = std::move(it->Step);
    FSteps.erase(it);
    try {
      TUser user(form);
      // Only EUserAction is turned into a script failure; other exceptions pass on to the caller.
      step(user);
    } catch (const EUserAction& e) {
      Fail("window " + FormLabel(form) + ": " + e.what());
      return false;
    }
    return true;
  }
  // The flag also holds for a window that FormShown has already reported, so one unexpected window
  // does not give two failures.
  if (!FUnexpected[&form]) Fail("window " + FormLabel(form) + " left open by the script");
  FUnexpected[&form] = true;  // report it once
  return false;
}

void ScriptedDesktop::FormClosed(TForm& form, int modalResult) {
  auto it = FOpenForms.find(&form);
  if (it != FOpenForms.end()) {
    // The caption is read again because it may have changed while the form was open; the record
    // ends up with the last one.
    FRecords[it->second].Caption = form.Caption();
    FRecords[it->second].Result = modalResult;
    FOpenForms.erase(it);
  }
  // Both maps are keyed by the form's address, which a later form may reuse, so the entries must
  // go when the form closes.
  FUnexpected.erase(&form);
}

int ScriptedDesktop::MessageBox(const TBoxRequest& request) {
  TDesktopRecord r;
  r.Kind = TDesktopRecord::Box;
  r.Owner = request.Owner;
  r.App = request.App;
  r.Caption = request.Caption;
  r.Text = request.Text;
  r.Flags = request.Flags;
  // The fallback for an unscripted box is the answer that closing it would give.
  r.Result = BoxCloseAnswer(request.Flags);
  // An answer must name a button the box really has: a queued IDYES does not fit a box with only
  // OK, so it stays at the front and appears in the failure text. A queued Cancel answer does not
  // serve a box; that takes Box(IDCANCEL).
  if (!FAnswers.empty() && FAnswers.front().Kind == TAnswer::Box && BoxHasButton(request.Flags, FAnswers.front().Value)) {
    r.Result = FAnswers.front().Value;
    FAnswers.pop_front();
  } else {
    r.Answered = false;
    Fail("unexpected box " + std::string(IconName(request.Flags)) + " " + ButtonsName(request.Flags) + " " +
         Quote(request.Caption) + " " + Quote(request.Text) +
         (FAnswers.empty() ? std::string() : " (next answer: " + FAnswers.front().Describe() + ")"));
  }
  FRecords.push_back(r);
  return r.Result;
}

int ScriptedDesktop::Choice(const TChoiceRequest& request) {
  TDesktopRecord r;
  r.Kind = TDesktopRecord::Choice;
  r.Owner = request.Owner;
  r.App = request.App;
  r.Caption = request.Caption;
  r.Text = request.Text;
  r.Items = request.Buttons;
  // The upper bound is inclusive: with three buttons the values 0 to 3 are accepted, and 4 is
  // reported and left in the queue.
  if (!FAnswers.empty() && FAnswers.front().Kind == TAnswer::Choice && FAnswers.front().Value >= 0 &&
      FAnswers.front().Value <= static_cast<int>(request.Buttons.size())) {
    r.Result = FAnswers.front().Value;
    FAnswers.pop_front();
  } else {
    r.Answered = false;
    Fail("unexpected choice " + Quote(request.Caption) + " " + Quote(request.Text));
  }
  FRecords.push_back(r);
  return r.Result;
}

// Gives the files back through the request and returns whether any were chosen. On a cancel or an
// unfit answer the request is left as it came.
bool ScriptedDesktop::FileDialog(TFileDialogRequest& request) {
  TDesktopRecord r;
  r.Kind = request.Save ? TDesktopRecord::SaveDialog : TDesktopRecord::OpenDialog;
  r.Owner = request.Owner;
  r.App = request.App;
  r.Caption = request.Title;
  r.Name = request.Filter;
  r.Text = request.FileName;
  bool ok = false;
  const TAnswer::TKind wanted = request.Save ? TAnswer::Save : TAnswer::Open;
  // A Cancel answer serves open and save dialogs alike and counts as scripted, so no failure is
  // reported.
  if (!FAnswers.empty() && FAnswers.front().Kind == TAnswer::Cancel) {
    FAnswers.pop_front();
  } else if (!FAnswers.empty() && FAnswers.front().Kind == wanted &&
             (request.MultiSelect || FAnswers.front().Files.size() == 1)) {
    request.Files = FAnswers.front().Files;
    request.FileName = request.Files.empty() ? std::string() : request.Files.front();
    r.Items = request.Files;
    // Read before pop_front, which destroys the answer.
    const bool replace = request.Save && FAnswers.front().Value;
    FAnswers.pop_front();
    ok = !request.Files.empty();
    if (ok && replace && request.OverwritePrompt) {
      // The dialog asks before it takes a file that exists; the script said Yes.
      std::string name = request.FileName;
      // DefaultExt is taken without its dot: "report" with "txt" is looked up as "report.txt",
      // while "report.doc" stays as it is. Only this local name is completed, not the one in the
      // request.
      if (!request.DefaultExt.empty() && ExtractFileExt(name).empty()) name += "." + request.DefaultExt;
      // The Yes goes to the front, so that the overwrite box finds it before the answers already
      // queued. It is added only if the file exists; otherwise no box would use it up and it would
      // block the next answer.
      if (FileExists(name)) FAnswers.push_front({TAnswer::Box, IDYES, {}});
    }
  } else {
    r.Answered = false;
    Fail(std::string("unexpected ") + (request.Save ? "save" : "open") + " dialog " + Quote(request.Title) +
         (FAnswers.empty() ? std::string() : " (next answer: " + FAnswers.front().Describe() + ")"));
  }
  FRecords.push_back(r);
  return ok;
}

bool ScriptedDesktop::SelectDirectory(TDirectoryRequest& request) {
  TDesktopRecord r;
  r.Kind = TDesktopRecord::Directory;
  r.Owner = request.Owner;
  r.App = request.App;
  r.Caption = request.Caption;
  r.Text = request.Directory;
  bool ok = false;
  // Cancelling leaves request.Directory as the caller set it, and the record keeps that starting
  // folder in Text.
  if (!FAnswers.empty() && FAnswers.front().Kind == TAnswer::Cancel) {
    FAnswers.pop_front();
  } else if (!FAnswers.empty() && FAnswers.front().Kind == TAnswer::Directory) {
    request.Directory = FAnswers.front().Files.at(0);
    r.Items = {request.Directory};
    FAnswers.pop_front();
    ok = true;
  } else {
    r.Answered = false;
    Fail("unexpected directory dialog " + Quote(request.Caption));
  }
  FRecords.push_back(r);
  return ok;
}

// Needs no answer from the script: the request is only recorded, nothing is opened and the result
// is true.
bool ScriptedDesktop::ShellOpen(THandle owner, const std::string& path) {
  TDesktopRecord r;
  r.Kind = TDesktopRecord::ShellOpen;
  r.Owner = owner;
  r.Text = path;
  FRecords.push_back(r);
  return true;
}

int ScriptedDesktop::ProgressOpen(const TProgressState& state) {
  TDesktopRecord r;
  r.Kind = TDesktopRecord::Progress;
  r.Owner = state.Owner;
  r.App = state.App;
  r.Caption = state.Caption;
  r.Max = state.Max;
  r.Position = state.Position;
  if (!state.Prompt.empty()) r.Items.push_back(state.Prompt);
  // Each window gets a new number, so the id of a closed window does not come to mean a later one.
  const int id = ++FNextProgress;
  FProgress[id] = FRecords.size();
  FRecords.push_back(r);
  return id;
}

void ScriptedDesktop::ProgressUpdate(int id, const TProgressState& state) {
  auto it = FProgress.find(id);
  // An id is known from ProgressOpen until ProgressClose; an update outside that span is a failure
  // and changes no record.
  if (it == FProgress.end()) return Fail("update of a progress window that is not open");
  TDesktopRecord& r = FRecords[it->second];
  r.Caption = state.Caption;
  r.Max = state.Max;
  r.Position = state.Position;
  // A prompt is added only when it differs from the last one, so updates that merely move the
  // position do not repeat it: A, A, B, A is kept as A, B, A.
  if (!state.Prompt.empty() && (r.Items.empty() || r.Items.back() != state.Prompt)) r.Items.push_back(state.Prompt);
}

void ScriptedDesktop::ProgressClose(int id) {
  auto it = FProgress.find(id);
  if (it == FProgress.end()) return Fail("close of a progress window that is not open");
  // The record stays and is only marked closed; a window the program never closes is therefore
  // printed as "open".
  FRecords[it->second].Closed = true;
  FProgress.erase(it);
}

void ScriptedDesktop::CursorChanged(int cursor) {
  TDesktopRecord r;
  r.Kind = TDesktopRecord::Cursor;
  r.Result = cursor;
  FRecords.push_back(r);
}
