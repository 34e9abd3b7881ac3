#pragma once
// Every file the programs write replaces the old one whole or not at all.
#include <QByteArray>
#include <QString>

// Writes Bytes to Path through a temporary file that replaces Path only when every byte
// was written. On failure the old file stays whole, ErrorText (when given) says which file
// and why, and Reason (when given) holds the platform's reason alone.
bool SaveBytesAtomically(const QString& Path, const QByteArray& Bytes, QString* ErrorText = nullptr,
                         QString* Reason = nullptr);
