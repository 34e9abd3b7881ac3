// The module's text fields limit typing only, and keep every character they hold.
#include "LimitedEdits.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

TEST(LimitedMemo, TypingPastTheLimitIsRefusedAndANoBreakSpaceStays) {
  TLimitedMemo memo(5);
  memo.setPlainText(QStringLiteral("a\u00A0b"));
  memo.moveCursor(QTextCursor::End);
  QTest::keyClicks(&memo, QStringLiteral("cdef"));
  EXPECT_EQ(memo.toPlainText().size(), 5);
  EXPECT_EQ(memo.document()->toRawText(), QStringLiteral("a\u00A0bcd"));
}

}  // namespace
