// Row texts that join texts of ours and record bytes.
#include "MixedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The parts as they are widened: o(...) for ours, r(...) for the record's bytes.
std::string Parts(const TMixedText& Text) {
  const QString parts = Text.Widened([](const std::string& Ours) { return "o(" + QString::fromStdString(Ours) + ")"; },
                                     [](const std::string& Bytes) { return "r(" + QString::fromStdString(Bytes) + ")"; });
  return parts.toStdString();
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

}  // namespace
