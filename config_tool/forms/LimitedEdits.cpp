/*
 * Edits that refuse growth past a typing limit but keep longer text put in by code. On each text
 * change Enforce compares the length with the larger of the limit and last_, the text it last saw.
 * Only when the modified flag marks the change as the user's does it cut the excess just before
 * the cursor. last_ is then updated, so a long text set by code stays whole and can only shrink.
 */
#include "LimitedEdits.h"

#include "MemoText.h"

#include <QTextCursor>

#include <algorithm>

namespace {
// Removes what was typed beyond the limit: the characters just before the cursor.
QString WithoutExcess(const QString& Now, int Cursor, int Excess) {
  // Typing "ef" at the end of "abcd" with a limit of 4 gives Cursor 6 and Excess 2, so from is 4
  // and the result is "abcd".
  const int from = std::max(0, Cursor - Excess);
  QString kept = Now;
  kept.remove(from, std::min(Excess, static_cast<int>(Now.size()) - from));
  return kept;
}
}  // namespace

TLimitedEdit::TLimitedEdit(int MaxLength, QWidget* parent) : QLineEdit(parent), limit_(MaxLength) {
  connect(this, &QLineEdit::textChanged, this, &TLimitedEdit::Enforce);
}

void TLimitedEdit::Enforce(const QString& Now) {
  // Text set by code clears the modified flag; only the user's input is limited.
  const int allowed = std::max(limit_, static_cast<int>(last_.size()));
  if (isModified() && Now.size() > allowed) {
    const int excess = static_cast<int>(Now.size()) - allowed;
    const int cursor = cursorPosition();
    setText(WithoutExcess(Now, cursor, excess));
    setCursorPosition(std::max(0, cursor - excess));
    // setText clears the modified flag; it is set again so later typing still counts as the
    // user's.
    setModified(true);
  }
  last_ = text();
}

TLimitedMemo::TLimitedMemo(int MaxLength, QWidget* parent) : QPlainTextEdit(parent), limit_(MaxLength) {
  connect(this, &QPlainTextEdit::textChanged, this, &TLimitedMemo::Enforce);
}

void TLimitedMemo::Enforce() {
  // setPlainText below emits textChanged again; this guard makes that nested call return at once,
  // and last_ is set afterwards by the outer call.
  if (enforcing_) return;
  const QString now = MemoText(this);
  const int allowed = std::max(limit_, static_cast<int>(last_.size()));
  if (document()->isModified() && now.size() > allowed) {
    enforcing_ = true;
    const int excess = static_cast<int>(now.size()) - allowed;
    const int cursor = textCursor().position();
    setPlainText(WithoutExcess(now, cursor, excess));
    QTextCursor at = textCursor();
    at.setPosition(std::max(0, cursor - excess));
    setTextCursor(at);
    document()->setModified(true);
    enforcing_ = false;
  }
  last_ = MemoText(this);
}
