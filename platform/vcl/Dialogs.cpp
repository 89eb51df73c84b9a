/*
 * Runs a file dialog as a loop: the settings go into a request, the desktop fills in the choice,
 * and the choice is checked, then stored or asked for again. Run serves both opening and saving;
 * its flag decides which options are passed on and which checks apply. The dialog's own fields
 * change only once a choice has passed, so cancelling leaves the earlier file name, list and
 * filter index as they were.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/Desktop.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Paths.h"

const TApplication& TOpenDialog::App() const {
  for (TComponent* c = Owner(); c; c = c->Owner())
    if (auto* form = dynamic_cast<TForm*>(c)) return form->App();
    else if (auto* app = dynamic_cast<TApplication*>(c)) return *app;
  return PlatformApplication();
}

bool TOpenDialog::Execute() { return Run(false); }

bool TOpenDialog::Run(bool save) {
  const TApplication& app = App();
  auto warn = [&](const std::string& text, unsigned flags) {
    TBoxRequest box;
    box.Owner = app.Handle();
    box.App = &app;
    box.Text = text;
    box.Caption = FTitle.empty() ? (save ? "Save As" : "Open") : FTitle;
    box.Flags = flags;
    return Desktop().MessageBox(box);
  };
  for (;;) {
    // Rebuilt from the stored fields on each pass, so after a refusal the desktop is offered the
    // original name again, not the refused one.
    TFileDialogRequest request;
    request.Owner = app.Handle();
    request.App = &app;
    request.Save = save;
    request.Title = FTitle;
    request.Filter = FFilter;
    request.FilterIndex = FFilterIndex;
    request.InitialDir = FInitialDir;
    request.DefaultExt = FDefaultExt;
    request.FileName = FFileName;
    request.MultiSelect = !save && (FOptions & ofAllowMultiSelect);
    request.MustExist = !save && (FOptions & ofFileMustExist);
    request.OverwritePrompt = save && (FOptions & ofOverwritePrompt);
    if (!Desktop().FileDialog(request)) return false;
    std::vector<std::string> files = request.Files;
    // The proposed name is still in the request, so a desktop that returns true without changing
    // anything accepts that name.
    if (files.empty() && !request.FileName.empty()) files.push_back(request.FileName);
    if (files.empty()) return false;
    if (!request.MultiSelect && files.size() > 1) files.resize(1);

    bool refused = false;
    if (save) {
      std::string& name = files.front();
      // Has to come before the checks below, which must test the final name: with DefaultExt
      // "txt", "report" is checked as "report.txt".
      if (!FDefaultExt.empty() && ExtractFileExt(name).empty()) name += "." + FDefaultExt;
      if ((FOptions & ofNoReadOnlyReturn) && FileExists(name) && IsReadOnlyFile(name)) {
        warn(name + "\nThis file is set to read-only.\nTry again with a different file name.", MB_OK | MB_ICONWARNING);
        refused = true;
      } else if ((FOptions & ofOverwritePrompt) && FileExists(name) &&
                 warn(name + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONWARNING) != IDYES) {
        refused = true;
      }
    } else {
      // One bad file refuses the whole choice, and only the first one found is reported.
      for (const std::string& f : files) {
        const std::string folder = ExtractFilePath(f);
        if ((FOptions & ofPathMustExist) && !folder.empty() && !DirectoryExists(folder)) {
          warn(f + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONWARNING);
          refused = true;
          break;
        }
        if ((FOptions & ofFileMustExist) && !FileExists(f)) {
          warn(f + "\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONWARNING);
          refused = true;
          break;
        }
      }
    }
    if (refused) continue;
    FFiles.Clear();
    for (const std::string& f : files) FFiles.Add(f);
    FFileName = files.front();
    FFilterIndex = request.FilterIndex;
    return true;
  }
}
