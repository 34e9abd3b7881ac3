#pragma once
// Translated message boxes and phrases of the main window, used by every window of
// the tool.
#include "Dialogs.h"

#include <QString>

#include <string>

// Phrase N of the current language; empty when no table is loaded.
std::string GetPhraseSafe(int N);
// Phrase N as Unicode, through the current language's code-page row.
QString PhraseText(int N);

// Shows Text with the caption of its kind (phrases 37 warning, 34 error, 35 information,
// 36 confirmation) and translated Yes, No and Cancel buttons; returns the button pressed.
dlg::Button ShowMessageBox(const QString& Text, dlg::Kind Kind, unsigned Buttons);
