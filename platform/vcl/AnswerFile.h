// Answer files: a scripted desktop's script as a small text, for the host's
// non-interactive runs. One step per line; '#' starts a comment; words are
// separated by blanks, and a word with blanks is written in double quotes
// ("a b", with \" and \\ inside).
//
//   form WINDOW: ACTION [; ACTION ...]   one step for a window (its Name, class
//                                        name or caption), acting in order
//   box ok|cancel|yes|no                 the next message box's answer
//   choice N                             the next choice's button (1-based, 0 closes)
//   files PATH [PATH ...]                the next open dialog's files, in order
//   save PATH [replace]                  the next save dialog's file; with
//                                        replace, Yes when it asks to replace it
//   dir PATH                             the next directory dialog's choice
//   cancel                               the next file or directory dialog is cancelled
//
// Actions of a step:
//   click NAME | dblclick NAME | tick NAME | untick NAME | focus NAME
//   type NAME TEXT                    the edit's whole text replaced by TEXT
//   caret NAME N [shift]              a click in an edit before character N
//   keys TEXT                         typed at the focused control, key by key
//   select NAME INDEX | pick NAME TEXT | rows NAME INDEX...
//   row NAME INDEX [shift|ctrl] | dblrow NAME INDEX | tab NAME INDEX
//   node NAME PATH | cell NAME COL ROW | menu NAME | button NAME
//   key KEY [shift] [ctrl] [alt]      KEY: enter esc tab space up down left
//                                     right home end pgup pgdn del ins f1 back,
//                                     a letter or digit, or a number
//   close
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/ScriptedDesktop.h"

// Queues the steps and answers of `text` on `desktop`; raises Exception
// naming the line on a syntax fault or bytes that are not UTF-8 (nothing is
// queued then). A leading byte-order mark is dropped. Relative paths of files, save and dir
// lines are made absolute against the current folder now, as a real dialog
// would return them.
void LoadAnswerFile(ScriptedDesktop& desktop, const std::string& text);

// The pieces a desktop with a person at it shares with answer files, so a
// typed line means exactly what it means in a file. Each raises Exception
// with the fault (no line number) on a syntax fault.
// The actions of one step, as after "form WINDOW:" ("tick cbAll; click btnOK").
ScriptedDesktop::TStep ParseFormActions(const std::string& text);
// Blank-separated words, "quoted" where they hold blanks.
std::vector<std::string> SplitAnswerWords(const std::string& text);
// The word in double quotes, with \" and \\ inside, so that it reads back
// as itself (a Windows path keeps its backslashes).
std::string QuoteAnswerWord(const std::string& word);
// IDOK, IDCANCEL, IDYES or IDNO for "ok", "cancel", "yes", "no"; 0 otherwise.
int BoxAnswer(const std::string& word);
