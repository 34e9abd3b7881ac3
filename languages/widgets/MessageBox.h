#pragma once
// Translated message boxes and phrases of the main window, used by every window of
// the tool.
#include "Dialogs.h"
#include "SafeSave.h"

#include <QString>

#include <optional>
#include <string>

// Phrase N of the current language; empty when no table is loaded.
std::string GetPhraseSafe(int N);
// Phrase N as Unicode, through the current language's code-page row.
QString PhraseText(int N);
// Phrase N, or DesignText while no translation table is loaded.
QString PhraseOr(int N, const QString& DesignText);
// A file or folder that could not be written, in the user's language: the step (phrase
// 306 or 353), the path kept whole on one line, and on the next line the platform's reason.
QString SaveFailureText(const TSaveFailure& Failure);

// Shows Text with the caption of its kind (phrases 37 warning, 34 error, 35 information,
// 36 confirmation; a plain box has the program's title) and Yes, No and Cancel buttons
// captioned by phrases 38, 39 and 40; OK and the rest keep the platform's captions, as
// does every button while no table is loaded. Returns the button pressed.
dlg::Button ShowMessageBox(const QString& Text, dlg::Kind Kind, unsigned Buttons);
// Asks for one line of text under Caption, its Cancel button captioned as a message box's;
// nullopt when cancelled.
std::optional<QString> ShowInputBox(const QString& Caption, const QString& Prompt, const QString& Initial, bool Masked);
