#pragma once
// Rows of the two language trees: one row per text of a language, and what a row's cell shows
// and stores in any language. Every access is bounds-checked: a row whose entry a language
// lacks shows and compares as the empty text.
#include "LeTable.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

enum TNodeKind : int { nkCaption = 0, nkPhrase = 1, nkComponent = 2, nkComboItem = 3 };

struct tnodeinfo {
  int Kind = nkCaption;
  int FormIndex = 0;   // kinds 0, 2, 3
  int EntryIndex = 0;  // component (kinds 2, 3) or 0-based phrase (kind 1)
  int ItemNumber = 0;  // field of a combo box's item list (kind 3)
  bool HasHint = false;
  bool operator==(const tnodeinfo&) const = default;
};

// Phrase positions whose rows may carry a hint after a backslash.
constexpr int FirstHintPhrase = 109;
constexpr int LastHintPhrase = 138;

std::vector<tnodeinfo> BuildLanguageTree(const TLanguageTable& Table, int LanguageIndex);

// Fields of a TAB-separated text; empty fields between TABs count, a TAB at the very end opens none.
std::vector<std::string> SplitTabFields(const std::string& Text);
void ReplaceTabField(std::string& Text, int N, const std::string& NewText);

// The stored single-byte entry of a row in language L; nullopt when the language lacks it.
std::optional<std::string> NodeEntryText(const TLanguageTable& Table, const tnodeinfo& Node, int L);
// The entry as Unicode through the language's code-page row; empty when missing.
QString GetNodeDisplayText(const TLanguageTable& Table, const tnodeinfo* Node, int L);
// Stores Text as the row's entry in language L; false when the language lacks the entry.
bool StoreNodeText(TLanguageTable& Table, const tnodeinfo& Node, int L, const std::string& Text);

// Column 1: "?" where the row can take a hint (phrases only in mode RUX3).
QString HintPlaceText(const tnodeinfo& Node, TCompsMode Mode);
// The bold red marker: the row holds a hint in language L.
bool RowHasHintText(const TLanguageTable& Table, const tnodeinfo& Node, int L);

// A phrase splits at its first backslash into its visible text and its hint.
std::string PhraseVisiblePart(const std::string& Phrase);
std::string PhraseHintPart(const std::string& Phrase);
std::string JoinPhraseHint(const std::string& Phrase, const std::string& Hint);

// The hint of a phrase (kind 1) or component (kind 2) entry; nullopt for other kinds or a missing entry.
std::optional<std::string> NodeHint(const TLanguageTable& Table, int Kind, int FormIndex, int EntryIndex, int L);
// Stores a hint and sets Modified; false when there is nothing to store it in.
bool SetNodeHint(TLanguageTable& Table, int Kind, int FormIndex, int EntryIndex, int L, const std::string& Hint);
// Whether the hint of an entry is a TAB-separated item list (a radio group's).
bool HintIsItemList(const TLanguageTable& Table, int Kind, int FormIndex, int EntryIndex, int L);

// A line break (and, where the field cannot hold one, a TAB) in a typed text would split the
// stored line or shift its fields, so each becomes a blank.
std::string FlattenTypedText(const std::string& Text, bool KeepTabs);
