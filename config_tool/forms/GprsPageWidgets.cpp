/*
 * Helpers for the page's controls: a test for keys that type a character, palette painting by
 * usability, a tag check, and event filters that pass typed characters and key releases to
 * callbacks. The key-press filter converts the character to the system code page and lets the
 * handler replace or zero it.
 */
#include "GprsPageWidgets.h"

#include "SystemCodePage.h"
#include "asciiTOunicode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {
class KeyPressFilter : public QObject {
 public:
  KeyPressFilter(QObject* Parent, KeyPressHandler Handler) : QObject(Parent), handler_(std::move(Handler)) {}

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*Event);
    if (!TypesCharacter(key)) return false;
    const char typed = WideToCharByRow(key.text().at(0), SystemCodePageRow());
    char accepted = typed;
    handler_(accepted);
    // An unchanged character lets the key reach the control as usual. Otherwise the key is
    // swallowed, and a non-zero replacement is inserted by hand only into a line edit, so a zero
    // from the handler rejects the key.
    if (accepted == typed) return false;
    if (accepted != 0)
      if (auto* edit = qobject_cast<QLineEdit*>(Watched))
        edit->insert(QString(CharToWideByRow(static_cast<uint8_t>(accepted), SystemCodePageRow())));
    return true;
  }

 private:
  KeyPressHandler handler_;
};

class KeyUpFilter : public QObject {
 public:
  KeyUpFilter(QObject* Parent, std::function<void()> Handler) : QObject(Parent), handler_(std::move(Handler)) {}

  bool eventFilter(QObject*, QEvent* Event) override {
    // Auto-repeat releases are skipped, so holding a key calls the handler once, on the final
    // release; the event is never consumed.
    if (Event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(Event)->isAutoRepeat()) handler_();
    return false;
  }

 private:
  std::function<void()> handler_;
};
}  // namespace

bool TypesCharacter(const QKeyEvent& Event) {
  if (Event.text().size() != 1) return false;
  const char16_t typed = Event.text().at(0).unicode();
  if (typed < 0x20 || typed == 0x7F) return false;  // Tab, Return, Escape, Backspace, Delete, Ctrl+letter
  const Qt::KeyboardModifiers held = Event.modifiers();
  // Ctrl and Alt together are AltGr on some keyboards, which types characters.
  const bool altGr = held.testFlag(Qt::ControlModifier) && held.testFlag(Qt::AltModifier);
  // Meta held without both Ctrl and Alt refuses the key, while Shift alone keeps it.
  return altGr || !(held & (Qt::ControlModifier | Qt::MetaModifier));
}

QColor ColourOf(ControlColour Colour) {
  // Window picks the palette's Base colour and Menu picks its Window colour, so SetUsable paints
  // an unusable control's field like the form around it.
  return QApplication::palette().color(Colour == ControlColour::Window ? QPalette::Base : QPalette::Window);
}

void PaintControl(QWidget* Control, ControlColour Colour) {
  QPalette palette = Control->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, ColourOf(Colour));
  Control->setPalette(palette);
}

void SetUsable(QWidget* Control, bool Usable) {
  Control->setEnabled(Usable);
  PaintControl(Control, Usable ? ControlColour::Window : ControlColour::Menu);
}

bool Marked(const QObject* Control) { return Control && Control->property(kTagProperty).toInt() == 1; }

void InstallKeyPress(QWidget* Edit, KeyPressHandler Handler) {
  // The filter is parented to the control, so it is deleted together with it.
  Edit->installEventFilter(new KeyPressFilter(Edit, std::move(Handler)));
}

void InstallKeyUp(QWidget* Control, std::function<void()> Handler) {
  Control->installEventFilter(new KeyUpFilter(Control, std::move(Handler)));
}
