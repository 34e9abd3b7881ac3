#pragma once
// The captions and filter entries of our file dialogs, in the user's language.
#include <QString>

// "Open" and "Save As" in the current language; English while no table is loaded.
QString OpenDialogCaption();
QString SaveAsDialogCaption();
// One entry of a file dialog's filter: the name, phrase N (DesignName while no table is
// loaded), and its patterns in brackets ("Period logs (*.rxl)").
QString FilterEntry(int N, const QString& DesignName, const QString& Patterns);
