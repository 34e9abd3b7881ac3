#pragma once
#include <QString>

// Puts Unicode text on the system clipboard.
void SetClipboardText(const QString& Text);
