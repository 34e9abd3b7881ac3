#include "MemoText.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>
#include <array>

namespace {
// What a document holds between lines and around frames; a pasted text may bring any of them.
constexpr std::array<char16_t, 4> kLineBreaks = {u'\u2029', u'\u2028', u'\uFDD0', u'\uFDD1'};

bool IsLineBreak(QChar C) { return std::find(kLineBreaks.begin(), kLineBreaks.end(), C.unicode()) != kLineBreaks.end(); }
}  // namespace

QString MemoText(const QPlainTextEdit* Memo) {
  QString text = Memo->document()->toRawText();
  for (QChar& c : text)
    if (IsLineBreak(c)) c = u'\n';
  return text;
}
