// Filters and marks: which rows stay visible (always in pairs) and how rows are coloured.
#include "LeFixtures.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

std::vector<int> AllRows(const TEditorState& State) {
  // Indices 0..Rows.size()−1, which is what VisibleRows holds once every filter is off.
  std::vector<int> rows(State.Rows.size());
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
  return rows;
}

std::vector<QString> VisibleTexts(const TEditorState& State, int L) {
  std::vector<QString> texts;
  // Each visible row's cell text in language L, in visible order.
  for (int r : State.VisibleRows) texts.push_back(RowCellText(State, r, L));
  return texts;
}

TEST(Filters, UntranslatedComparesWithTheReferenceLanguage) {
  TEditorState state = LoadedState(ThreeLanguageLines());
  state.SourceLanguage = 1;  // the source shown does not matter
  // The destination is Russian, the last language. Every visible row must be untranslated there:
  // the Save button row is translated and hidden, while the form caption, equal to English, stays.
  ApplyUntranslatedFilter(state, true);
  ASSERT_FALSE(state.VisibleRows.empty());
  for (int r : state.VisibleRows) EXPECT_TRUE(IsUntranslated(state, r)) << r;
  const int save = FindRow(state, {nkComponent, 0, 0, 0, true});
  const int caption = FindRow(state, {nkCaption, 0, 0, 0, false});
  EXPECT_EQ(state.VisiblePosition(save), -1);
  EXPECT_GE(state.VisiblePosition(caption), 0);

  state.DestLanguage = 1;  // another destination: its own untranslated rows
  ApplyUntranslatedFilter(state, true);
  EXPECT_EQ(state.VisiblePosition(save), -1);
  // Lithuanian translates phrase 4 but not phrase 2, so only phrase 2 stays.
  EXPECT_EQ(state.VisiblePosition(FindRow(state, {nkPhrase, 0, 4, 0, false})), -1);
  EXPECT_GE(state.VisiblePosition(FindRow(state, {nkPhrase, 0, 2, 0, false})), 0);

  // Turning the filter off brings back every row.
  ApplyUntranslatedFilter(state, false);
  EXPECT_EQ(state.VisibleRows, AllRows(state));
}

TEST(Filters, TextFilterIgnoresCaseAndUsesItsTreesLanguage) {
  TEditorState state = LoadedState(ThreeLanguageLines());
  // Matching ignores case, so "save" finds both Save texts and Settings saved in English.
  FilterTreePair(state, 0, "save");
  EXPECT_EQ(VisibleTexts(state, 0), (std::vector<QString>{"Save", "Settings saved", "Save\\Stores the table"}));

  // Upper-case Cyrillic matches the lower-case Russian text, so case folding covers more than
  // ASCII.
  FilterTreePair(state, 2, QString::fromUtf8("СОХРАН"));
  ASSERT_EQ(state.VisibleRows.size(), 1u);
  EXPECT_EQ(RowCellText(state, state.VisibleRows[0], 0), "Save");  // its twin goes with it

  // An empty filter shows every row, and a filter matching nothing leaves no visible rows.
  FilterTreePair(state, 2, "");
  EXPECT_EQ(state.VisibleRows, AllRows(state));
  FilterTreePair(state, 0, "no such text");
  EXPECT_TRUE(state.VisibleRows.empty());
}

TEST(Filters, MarksFileRules) {
  // Only the first set counts in these cases: # lines before any $ are dropped and reading stops
  // at a second $. A non-numeric or empty number reads as 0, while −2 is kept. Other lines, blank
  // ones included, are ignored, and bare LF line ends work too.
  struct Case {
    const char* what;
    QByteArray bytes;
    size_t sets;
    std::string caption;
    std::vector<int> numbers;
  } cases[] = {
      {"a set", "$Review\r\n#3\r\n#17\r\n", 1, "Review", {3, 17}},
      {"bad number is 0", "$R\n#abc\n#\n#-2", 1, "R", {0, 0, -2}},
      {"# before $ ignored, after a second $ not read", "#1\r\n$First\r\n#2\r\n$Second\r\n#3", 1, "First", {2}},
      {"other lines ignored", "\r\nnote\r\n$S\r\n\r\nx\r\n#4", 1, "S", {4}},
      {"no set", "#1\r\n#2", 0, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto marks = ParseMarks(c.bytes);
    ASSERT_EQ(marks.size(), c.sets);
    // With no set there is no element to check.
    if (c.sets == 0) continue;
    EXPECT_EQ(marks[0].Caption, c.caption);
    EXPECT_EQ(marks[0].Numbers, c.numbers);
  }
}

TEST(Filters, MarksFileIsOptional) {
  QTemporaryDir dir;
  // A folder without LEMarks.txt yields no sets rather than an error.
  EXPECT_TRUE(LoadMarksFile(dir.path()).empty());
  WriteFileBytes(QDir(dir.path()).filePath("LEMarks.txt"), "$Review\r\n#3");
  ASSERT_EQ(LoadMarksFile(dir.path()).size(), 1u);
}

TEST(Filters, MarkFilterKeepsOnlyThePhrasesOfTheSet) {
  TEditorState state = LoadedState(ThreeLanguageLines());
  state.Marks = ParseMarks("$Review\r\n#3\r\n#17");
  // Set 0 lists phrases 3 and 17, so only those two phrase rows stay, in row order.
  ApplyMarkFilter(state, 0, true);
  ASSERT_EQ(state.VisibleRows.size(), 2u);
  EXPECT_EQ(state.Rows[static_cast<size_t>(state.VisibleRows[0])], (tnodeinfo{nkPhrase, 0, 3, 0, false}));
  EXPECT_EQ(state.Rows[static_cast<size_t>(state.VisibleRows[1])], (tnodeinfo{nkPhrase, 0, 17, 0, false}));

  ApplyMarkFilter(state, 1, false);  // no such set: nothing happens
  EXPECT_EQ(state.VisibleRows.size(), 2u);
  // Clearing set 0 brings back every row.
  ApplyMarkFilter(state, 0, false);
  EXPECT_EQ(state.VisibleRows, AllRows(state));

  const tnodeinfo caption{nkCaption, 0, 3, 0, false};
  // Marks apply only to phrase rows: a caption row with the same number is not in the set, and a
  // null node is never in it.
  EXPECT_FALSE(NodeInMark(state.Marks, 0, &caption));
  EXPECT_FALSE(NodeInMark(state.Marks, 0, nullptr));
}

TEST(Filters, RowColours) {
  TEditorState state = LoadedState(ThreeLanguageLines());
  // Phrases 3 and 0 are marked; Russian translates phrase 0 but not phrase 3.
  state.Marks = ParseMarks("$Review\r\n#3\r\n#0");
  const int translated = FindRow(state, {nkComponent, 0, 0, 0, true});
  const int untranslated = FindRow(state, {nkPhrase, 0, 1, 0, false});
  const int markedUntranslated = FindRow(state, {nkPhrase, 0, 3, 0, false});
  const int markedTranslated = FindRow(state, {nkPhrase, 0, 0, 0, false});
  EXPECT_EQ(RowColour(state, translated, true), TRowColour::None);
  EXPECT_EQ(RowColour(state, untranslated, true), TRowColour::Untranslated);
  // While marks are shown (third argument true), Marked outranks Untranslated. When they are off,
  // a marked untranslated row shows as Untranslated.
  EXPECT_EQ(RowColour(state, markedUntranslated, true), TRowColour::Marked);
  EXPECT_EQ(RowColour(state, markedUntranslated, false), TRowColour::Untranslated);
  EXPECT_EQ(RowColour(state, markedTranslated, true), TRowColour::Marked);

  // Edited rows stand out while the table is unsaved, above every other colour.
  CommitEdit(state, untranslated, "Otkliucheno");
  EXPECT_EQ(RowColour(state, untranslated, true), TRowColour::Edited);
  CommitEdit(state, translated, "Save");  // back to the English text: still edited
  EXPECT_EQ(RowColour(state, translated, true), TRowColour::Edited);
  // Clearing Modified ends the edited colour, and the Save row, now equal to English, counts as
  // untranslated.
  state.Table.Prognust.Modified = false;
  EXPECT_EQ(RowColour(state, translated, true), TRowColour::Untranslated);
}

}  // namespace
