// Row texts that join texts of ours and record bytes.
#include "MixedText.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace {

// The parts as they are widened: o(...) for ours, r(...) for the record's bytes.
std::string Parts(const TMixedText& Text) {
  const QString parts = Text.Widened([](const std::string& Ours) { return "o(" + QString::fromLatin1(Ours) + ")"; },
                                     [](const std::string& Bytes) { return "r(" + QString::fromLatin1(Bytes) + ")"; });
  return parts.toLatin1().toStdString();
}

TMixedText ManyRuns() {
  TMixedText text;
  for (int n = 0; n < 5; ++n) text.Ours("a").Record("b");
  return text;
}

// Appended to itself, a text doubles with each part keeping its rule, and the appending ends.
TEST(MixedText, AppendedToItselfDoublesEveryPart) {
  const std::string fiveRuns = "o(a)r(b)o(a)r(b)o(a)r(b)o(a)r(b)o(a)r(b)";
  const struct {
    const char* name;
    TMixedText text;
    std::string doubled;
  } cases[] = {
      {"ours only", TMixedText("ab"), "o(abab)"},
      {"record only: the two runs meet", FromRecord("xy"), "r(xyxy)"},
      {"phrase and record", TMixedText("P: ").Record("xy"), "o(P: )r(xy)o(P: )r(xy)"},
      {"record and phrase", FromRecord("xy").Ours(" P"), "r(xy)o( P)r(xy)o( P)"},
      {"more runs than are held in place", ManyRuns(), fiveRuns + fiveRuns},
  };
  for (const auto& c : cases) {
    TMixedText text = c.text;
    text += text;
    EXPECT_EQ(Parts(text), c.doubled) << c.name;
    EXPECT_EQ(text.Joined(), c.text.Joined() + c.text.Joined()) << c.name;
  }
}

// A text laid out by a pattern, Times over: each 'r' adds record bytes, each 'o' a text of
// ours. The bytes differ from part to part, so a run that ends or begins in the wrong place
// shows.
TMixedText Laid(const std::string& Pattern, int Times = 1) {
  TMixedText text;
  for (int n = 0; n < Times; ++n) {
    char next = 'A';
    for (const char part : Pattern) {
      const std::string bytes{next++, '\xC0'};
      if (part == 'r')
        text.Record(bytes);
      else
        text.Ours(bytes);
    }
  }
  return text;
}

// Two tables that widen the same byte apart, as the row's and the system's code page may.
QString WidenedByTables(const TMixedText& Text) {
  TByteWidening ours{}, record{};
  std::iota(ours.begin(), ours.end(), char16_t{0});
  std::iota(record.begin(), record.end(), char16_t{0x100});
  return Text.Widened(ours, record);
}

// Appended to itself, a text is what laying it out twice makes and what appending a copy
// of it makes, whichever kind of part begins and ends it, and whether or not its runs (four are held in place) spill over.
TEST(MixedText, AppendedToItselfIsAppendedACopy) {
  const struct {
    const char* name;
    std::string pattern;
  } cases[] = {
      {"empty", ""},
      {"ours only", "oo"},
      {"one run: it meets itself", "r"},
      {"two runs meeting", "ror"},
      {"record first, ours last", "ro"},
      {"ours first, record last", "or"},
      {"ours first and last", "oro"},
      {"three runs, not meeting: the copy spills beyond those in place", "rororo"},
      {"four runs meeting: the joined run is the last in place", "rororor"},
      {"four runs, not meeting", "orororor"},
      {"five runs meeting: the joined run is beyond those in place", "rorororor"},
      {"seven runs meeting", "rororororororor"},
  };
  for (const auto& c : cases) {
    const TMixedText original = Laid(c.pattern);
    TMixedText self = original;
    self += self;
    TMixedText copy = original;
    copy += TMixedText(original);
    const TMixedText laidTwice = Laid(c.pattern, 2);
    EXPECT_EQ(Parts(self), Parts(laidTwice)) << c.name;
    EXPECT_EQ(Parts(self), Parts(copy)) << c.name;
    EXPECT_EQ(WidenedByTables(self), WidenedByTables(laidTwice)) << c.name;
    EXPECT_EQ(self.Joined(), original.Joined() + original.Joined()) << c.name;
  }
}

TEST(MixedText, AppendedToItselfJoinsItsLastRunToItsFirst) {
  TMixedText text = TMixedText().Record("A\xC0").Ours("x").Record("C\xC0");
  text += text;
  EXPECT_EQ(Parts(text), "r(A\xC0)o(x)r(C\xC0"
                         "A\xC0)o(x)r(C\xC0)");
  // The record's bytes are widened 0x100 higher, ours as they are.
  const char16_t widened[] = u"\u0141\u01C0x\u0143\u01C0\u0141\u01C0x\u0143\u01C0";
  EXPECT_EQ(WidenedByTables(text), QString::fromUtf16(widened));
}

}  // namespace
