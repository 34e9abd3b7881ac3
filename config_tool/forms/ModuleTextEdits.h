#pragma once
// A control that shows a text read from the module remembers the bytes it came from:
// while the user has not changed what it shows, Save writes those bytes back exactly,
// whatever the code page could show of them.
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

class QLineEdit;
class QObject;

void RememberModuleBytes(QObject* Control, const QString& Shown, const std::string& Bytes);
// The remembered bytes while the control still shows Current; nothing once it changed.
std::optional<std::string> UneditedModuleBytes(const QObject* Control, const QString& Current);

// Shows Bytes through the system code page, up to a first zero byte, and remembers them.
// The edit's length limit is for typing: a longer text from the module is shown whole,
// and the limit holds again once the text is back within it.
void ShowModuleBytes(QLineEdit* Edit, const std::string& Bytes);
// The bytes shown while the text is unchanged, else the text in the system code page.
std::string ModuleBytesOf(const QLineEdit* Edit);

// A single-byte edit takes only what its code page can hold: a character that the row
// Row() names cannot encode is refused as it is typed or pasted, and a tip at the edit
// names it. Text set by code is shown as it is.
void RefuseCharactersOutsideRow(QLineEdit* Edit, std::function<int()> Row);
// What the user is told of letters refused: the phrase that says so, then Refused.
QString RefusedLettersText(const QString& Refused);
// The same for edits whose text goes to the module through the system code page.
void RefuseCharactersOutsideSystemCodePage(std::initializer_list<QLineEdit*> Edits);
