#pragma once
// Qt's own texts (the file dialogs, standard buttons, the edit boxes' menu) in the language
// of the translation table the user chose, from the translations Qt ships; English where
// Qt ships none.
#include "Kalbos.h"

#include <QLocale>
#include <QString>

// The language of Qt's locale data that a table language stands for: its name, read in its
// own letters, is that language's English or native name (letter case and accents aside).
// AnyLanguage when it names none.
QLocale::Language QtLanguageOf(const tkalba& Language);

// Qt's translations folder of this installation.
QString QtTranslationsFolder();

// Puts Qt's translation for Language (nullptr: none) in place of the one put before, from
// Folder; true when one is in place. Without one Qt shows its English texts.
bool UseQtTranslationFor(const tkalba* Language, const QString& Folder = QtTranslationsFolder());
