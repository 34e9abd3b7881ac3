#pragma once
// The text of a memo with every character kept. QPlainTextEdit::toPlainText() turns a no-break
// space into a blank, so a text holding byte A0 would change by merely being shown in a memo
// and taken back.
#include <QString>

class QPlainTextEdit;

// The document's own text, its paragraph and line separators given as line feeds.
QString MemoText(const QPlainTextEdit* Memo);
