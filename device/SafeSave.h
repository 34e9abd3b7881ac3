#pragma once
// Every file the programs write replaces the old one whole or not at all.
#include <QByteArray>
#include <QString>

#include <cstdint>

// Why a file was not written: the step that failed, the folder or file it failed on, and
// the platform's reason. The windows turn it into a message in the user's language.
enum class TSaveStep : uint8_t { CreateFolder, Write };
struct TSaveFailure {
  TSaveStep Step = TSaveStep::Write;
  QString Path;
  QString Reason;
};

// Writes Bytes to Path through a temporary file that replaces Path only when every byte
// was written. On failure the old file stays whole and Failure (when given) says why.
bool SaveBytesAtomically(const QString& Path, const QByteArray& Bytes, TSaveFailure* Failure = nullptr);

// Creates Folder and its missing parents. On failure Failure (when given) says why.
bool CreateFolderPath(const QString& Folder, TSaveFailure* Failure = nullptr);

// The failure in English for a developer's log (stderr); never shown in a window.
QString SaveFailureLogText(const TSaveFailure& Failure);
