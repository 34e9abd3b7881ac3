// The rows of the language trees: which rows a table gives, what each cell shows in any
// language, how an edit and a hint are stored.
#include "LeFixtures.h"
#include "LeRows.h"
#include "asciiTOunicode.h"

#include <gtest/gtest.h>

namespace {

// One language with two forms. Each trailing note says which tree rows the line yields, as
// RowsByKind then checks.
const std::vector<std::string> kKinds = {
    "%E\t0\t0",
    "=Form1\tMain",                        // caption row
    "&Button1\tTButton\tSave\tStores",     // component with hint place
    "&ComboBox1\tTComboBox\tA\t\tC\t",     // items 0 and 2; the empty one gets no row
    "&TabSheet1\tTTabSheet\tLog\t",        // no hint place
    "&Label1\tTLabel\t\t",                 // no text: no row
    "&Edit1\tTEdit\t\tOnly a hint",        // hint only: a row of its own
    "=Form5\t",                            // empty caption: no row
    "&Label2\tTTntLabel\tWait\t",
};

TEST(LanguageRows, RowsByKind) {
  std::vector<std::string> lines = kKinds;
  // 111 phrases, with phrase 5 left empty so that it gets no row.
  for (int p = 0; p < 111; ++p) lines.push_back(p == 5 ? "$" : "$P" + std::to_string(p));
  TEditorState state = LoadedState(lines);
  // Rows in table order, as {kind, form, index, item, hint place}. Label1 (component 3) and
  // Form5's empty caption are missing. Label2 is form 1, component 0.
  std::vector<tnodeinfo> expected = {
      {nkCaption, 0, 0, 0, false},   {nkComponent, 0, 0, 0, true}, {nkComboItem, 0, 1, 0, false},
      {nkComboItem, 0, 1, 2, false}, {nkComponent, 0, 2, 0, false}, {nkComponent, 0, 4, 0, true},
      {nkComponent, 1, 0, 0, true},
  };
  // Only phrases 109 and 110 fall in the 109..138 range here, so only they get the hint-place
  // flag.
  for (int p = 0; p < 111; ++p)
    if (p != 5) expected.push_back({nkPhrase, 0, p, 0, p >= 109 && p <= 138});
  EXPECT_EQ(state.Rows, expected);
  // With no filter set, every row is visible.
  EXPECT_EQ(state.VisibleRows.size(), expected.size());
}

// One row reads its cell in any language: the third argument picks the language. Row 0 is form 0's
// caption.
TEST(LanguageRows, CellTextsPerLanguageThroughItsRow) {
  TEditorState state = LoadedState(ThreeLanguageLines());
  const int save = FindRow(state, {nkComponent, 0, 0, 0, true});
  // Item 1 of the combo box (component 1), "Manual" in English.
  const int manual = FindRow(state, {nkComboItem, 0, 1, 1, false});
  ASSERT_GE(save, 0);
  ASSERT_GE(manual, 0);
  EXPECT_EQ(RowCellText(state, save, 0), "Save");
  EXPECT_EQ(RowCellText(state, save, 1), QString::fromUtf8("Išsaugoti"));
  EXPECT_EQ(RowCellText(state, save, 2), QString::fromUtf8("Сохранить"));
  EXPECT_EQ(RowCellText(state, manual, 2), QString::fromUtf8("Вручную"));
  EXPECT_EQ(RowCellText(state, 0, 0), "RUX6 Loader");
}

// Language B has no forms and no phrases. LoadCompsBytes alone does not pad it. Each node is out
// of range in some way: combo item 5 or -1, form 3, unknown kind 7. So every lookup in B, in the
// missing language 2 or in language -1 gives an empty text rather than failing.
TEST(LanguageRows, MissingEntriesShowEmpty) {
  TLanguageTable table;
  QString error;
  ASSERT_TRUE(LoadCompsBytes(table, CrLfLines({"%A\t0\t0", "=F\tCap", "&C\tTComboBox\tA", "$1", "%B\t0\t0"}),
                             "comps.txt", error));
  const tnodeinfo cases[] = {
      {nkCaption, 0, 0, 0, false}, {nkPhrase, 0, 0, 0, false},   {nkComboItem, 0, 0, 5, false},
      {nkComponent, 3, 0, 0, true}, {nkComboItem, 0, 0, -1, false}, {7, 0, 0, 0, false},
  };
  for (const auto& node : cases) {
    EXPECT_TRUE(GetNodeDisplayText(table, &node, 1).isEmpty());
    EXPECT_TRUE(GetNodeDisplayText(table, &node, 2).isEmpty());
    EXPECT_TRUE(GetNodeDisplayText(table, &node, -1).isEmpty());
  }
  EXPECT_TRUE(GetNodeDisplayText(table, nullptr, 0).isEmpty());
  // Storing fails too, both in B, which has no phrase 0, and in a language that does not exist.
  EXPECT_FALSE(StoreNodeText(table, {nkPhrase, 0, 0, 0, false}, 1, "x"));
  EXPECT_FALSE(StoreNodeText(table, {nkPhrase, 0, 0, 0, false}, 5, "x"));
}

// The cases show how the field is placed. Missing fields are padded with empty ones ("A", field 2
// gives "A\t\tX"). A trailing empty field after the replaced one is dropped ("A\tB\t", field 0
// gives "X\tB"). A field emptied by the edit keeps its TAB ("A\tB", field 1 gives "A\t").
TEST(LanguageRows, ReplaceTabField) {
  struct Case {
    const char* text;
    int n;
    const char* newText;
    const char* result;
  } cases[] = {
      {"A", 2, "X", "A\t\tX"},      {"A\tB\tC", 1, "X", "A\tX\tC"}, {"A\tB\t", 0, "X", "X\tB"},
      {"", 0, "X", "X"},            {"A\t\tC", 1, "B", "A\tB\tC"},  {"A\tB", 1, "", "A\t"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    ReplaceTabField(text, c.n, c.newText);
    EXPECT_EQ(text, c.result) << c.text << " field " << c.n;
  }
}

// The edit goes into the destination language 2 of the row's component, encoded in code-page row
// 2. The hint in Extra keeps its old text, and the row is recorded as edited.
TEST(LanguageRows, CommitStoresThroughTheDestinationRow) {
  TEditorState state = LoadedState(ThreeLanguageLines());
  const int save = FindRow(state, {nkComponent, 0, 0, 0, true});
  EXPECT_EQ(CommitEdit(state, save, QString::fromUtf8("Записать")), TCommitResult::Stored);
  EXPECT_EQ(state.Table.Languages[2].Forms[0].Components[0].Text, Bytes("Записать", 2));
  EXPECT_EQ(state.Table.Languages[2].Forms[0].Components[0].Extra, Bytes("Записать настройки", 2));
  EXPECT_TRUE(state.Modified());
  EXPECT_EQ(state.EditedRows, std::set<int>{save});

  // A character the row lacks becomes '?'; line breaks and TABs become blanks.
  EXPECT_EQ(CommitEdit(state, save, QString::fromUtf8("Ω a\tb\r\nc")), TCommitResult::Stored);
  // "\r\n" becomes two blanks, which is why "b" and "c" are two spaces apart.
  EXPECT_EQ(state.Table.Languages[2].Forms[0].Components[0].Text, "? a b  c");
  // Committing the text already stored reports Unchanged. A row index past the rows reports
  // Failed.
  EXPECT_EQ(CommitEdit(state, save, QString::fromUtf8("? a b  c")), TCommitResult::Unchanged);
  EXPECT_EQ(CommitEdit(state, 100000, "x"), TCommitResult::Failed);
}

// Language B's combo box holds only "A", so its row for item 2 shows empty until edited.
TEST(LanguageRows, EditingAMissingComboItemPadsTheList) {
  TEditorState state = LoadedState({"%A\t0\t0", "=F\t", "&C\tTComboBox\tA\tB\tC", "%B\t0\t0", "=F\t",
                                    "&C\tTComboBox\tA"});
  const int third = FindRow(state, {nkComboItem, 0, 0, 2, false});
  EXPECT_TRUE(RowCellText(state, third, 1).isEmpty());
  EXPECT_EQ(CommitEdit(state, third, "Z"), TCommitResult::Stored);
  // Storing item 2 pads the missing item 1 with an empty field.
  EXPECT_EQ(state.Table.Languages[1].Forms[0].Components[0].Text, "A\t\tZ");
}

// Phrase 109's hint place appears only in version 3.00 files. A button always has one and a tab
// sheet never does. RowHasHintText reports whether the row in that language actually holds hint
// text.
TEST(LanguageRows, HintPlaceAndMarker) {
  for (const std::string version : {"2.00", "3.00"}) {
    TEditorState state = LoadedState(ThreeLanguageLines(version));
    const bool rux3 = version == "3.00";
    const tnodeinfo phrase{nkPhrase, 0, 109, 0, true}, plainPhrase{nkPhrase, 0, 110, 0, true},
        button{nkComponent, 0, 0, 0, true}, tab{nkComponent, 0, 3, 0, false};
    EXPECT_EQ(HintPlaceText(phrase, state.Table.FileMode), rux3 ? "?" : "");
    EXPECT_EQ(HintPlaceText(button, state.Table.FileMode), "?");
    EXPECT_EQ(HintPlaceText(tab, state.Table.FileMode), "");
    EXPECT_EQ(RowHasHintText(state.Table, phrase, 0), rux3);
    EXPECT_FALSE(RowHasHintText(state.Table, plainPhrase, 0));
    EXPECT_TRUE(RowHasHintText(state.Table, button, 2));
    EXPECT_FALSE(RowHasHintText(state.Table, tab, 0));
  }
}

// A phrase splits at its first backslash: the rest, further backslashes included, is the hint.
// Joining replaces all of that rest and keeps the backslash even for an empty hint.
TEST(LanguageRows, PhraseHintSplitAndJoin) {
  struct Case {
    const char* phrase;
    const char* visible;
    const char* hint;
    const char* newHint;
    const char* joined;
  } cases[] = {
      {"Save\\Stores the table", "Save", "Stores the table", "Writes it", "Save\\Writes it"},
      {"Save", "Save", "", "", "Save\\"},
      {"A\\B\\C", "A", "B\\C", "D", "A\\D"},
      {"\\only hint", "", "only hint", "x", "\\x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PhraseVisiblePart(c.phrase), c.visible);
    EXPECT_EQ(PhraseHintPart(c.phrase), c.hint);
    EXPECT_EQ(JoinPhraseHint(c.phrase, c.newHint), c.joined);
  }
}

// The hints found are language 0's English texts, and a caption or phrase 500 gives none. A radio
// group's hint is its item list with the TAB between items.
TEST(LanguageRows, HintsOfPhrasesAndComponents) {
  TEditorState state = LoadedState(ThreeLanguageLines("3.00"));
  EXPECT_EQ(NodeHint(state.Table, nkPhrase, 0, 109, 0), "Stores the table");
  EXPECT_EQ(NodeHint(state.Table, nkComponent, 0, 2, 0), "GPRS\tSMS");
  EXPECT_FALSE(NodeHint(state.Table, nkCaption, 0, 0, 0));
  EXPECT_FALSE(NodeHint(state.Table, nkPhrase, 0, 500, 0));

  // Accepting the hint as shown changes nothing, not even the backslash a hint would need.
  EXPECT_EQ(CommitHint(state, nkPhrase, 0, 110, ""), TCommitResult::Unchanged);
  EXPECT_EQ(state.Table.Languages[2].Phrases[110].Text, "Phrase 111");
  EXPECT_FALSE(state.Modified());

  // The line break becomes a blank. The hint is encoded in code-page row 2 behind the kept
  // "Save\\".
  EXPECT_EQ(CommitHint(state, nkPhrase, 0, 109, QString::fromUtf8("Пишет\nеё")), TCommitResult::Stored);
  EXPECT_EQ(state.Table.Languages[2].Phrases[109].Text, "Save\\" + Bytes("Пишет её", 2));
  EXPECT_TRUE(state.Modified());
  // A hint commit sets Modified but does not mark the row as edited.
  EXPECT_TRUE(state.EditedRows.empty());

  // A radio group's hint is its item list: TABs stay; a plain hint's TAB would shift fields.
  EXPECT_EQ(CommitHint(state, nkComponent, 0, 2, "A\tB\nC"), TCommitResult::Stored);
  EXPECT_EQ(state.Table.Languages[2].Forms[0].Components[2].Extra, "A\tB C");
  EXPECT_EQ(CommitHint(state, nkComponent, 0, 0, "x\ty"), TCommitResult::Stored);
  EXPECT_EQ(state.Table.Languages[2].Forms[0].Components[0].Extra, "x y");
  // A combo item has no hint, so the commit fails.
  EXPECT_EQ(CommitHint(state, nkComboItem, 0, 1, "x"), TCommitResult::Failed);
}

// Row heights come in steps: 18 for no text, 36 up to 20, 54 from 21 to 35, and 90 at 49 and 63,
// as the cases list.
TEST(LanguageRows, EditedRowGrowsInSteps) {
  struct Case {
    int textHeight, rowHeight;
  } cases[] = {{0, 18}, {14, 36}, {20, 36}, {21, 54}, {35, 54}, {49, 90}, {63, 90}};
  for (const auto& c : cases) EXPECT_EQ(EditedRowHeight(c.textHeight), c.rowHeight) << c.textHeight;
}

}  // namespace
