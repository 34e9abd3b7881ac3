#pragma once
// Small services of the GPRS Reporting page's controls that other pages may share:
// the two edit colours, the support mark, typed-key filters and key-up handlers.
#include <QColor>
#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// The system window colour of an enabled edit, or the menu colour of a disabled one.
enum class ControlColour { Window, Menu };
QColor ColourOf(ControlColour Colour);
void PaintControl(QWidget* Control, ControlColour Colour);
// Enables or disables Control and paints it to match.
void SetUsable(QWidget* Control, bool Usable);

// Support mark ("Tag"): 1 while the attached module lacks the option; page handlers
// then never enable or show the control.
inline constexpr const char* kTagProperty = "Tag";
bool Marked(const QObject* Control);

// A key press that types a character. Shortcuts (Ctrl+A, Ctrl+Z, ...) and keys that edit
// or move (Backspace, Delete, Tab, arrows) type none: they reach the edit unfiltered.
bool TypesCharacter(const QKeyEvent& Event);

// Handler gets the typed character (through the current code page) and sets it to 0
// to refuse it, or to another character to type that instead. Keys that type no
// character pass.
using KeyPressHandler = std::function<void(char& Key)>;
void InstallKeyPress(QWidget* Edit, KeyPressHandler Handler);
// Runs after every key released in the control.
void InstallKeyUp(QWidget* Control, std::function<void()> Handler);
