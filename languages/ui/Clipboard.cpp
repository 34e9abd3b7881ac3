/*
 * Puts text on the clipboard, doing nothing when no clipboard exists.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void SetClipboardText(const QString& Text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(Text);
}
