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
//   save PATH                            the next save dialog's file
//   dir PATH                             the next directory dialog's choice
//   cancel                               the next file or directory dialog is cancelled
//
// Actions of a step:
//   click NAME | dblclick NAME | tick NAME | untick NAME | focus NAME
//   type NAME TEXT | select NAME INDEX | pick NAME TEXT | rows NAME INDEX...
//   row NAME INDEX [shift|ctrl] | dblrow NAME INDEX | tab NAME INDEX
//   node NAME PATH | cell NAME COL ROW | menu NAME | button NAME
//   key KEY [shift] [ctrl] [alt]      KEY: enter esc tab space up down left
//                                     right home end pgup pgdn del ins f1 back,
//                                     a letter or digit, or a number
//   close
#pragma once

#include <string>

#include "platform/vcl/ScriptedDesktop.h"

// Queues the steps and answers of `text` on `desktop`; raises Exception
// naming the line on a syntax fault.
void LoadAnswerFile(ScriptedDesktop& desktop, const std::string& text);
