/*
 * Turns phrase numbers into the texts of message and input boxes. Phrases are read without letting
 * a failure escape, and an empty phrase stands for no table. Captions and button texts are picked
 * from small tables before the call goes to AppDialogs().
 */
#include "MessageBox.h"

#include "Kalbos.h"

#include <array>
#include <utility>

namespace {
struct KindCaption {
  dlg::Kind Kind;
  int Phrase;
};
constexpr std::array<KindCaption, 4> KindCaptions{{
    {dlg::Kind::Information, 35},
    {dlg::Kind::Warning, 37},
    {dlg::Kind::Error, 34},
    {dlg::Kind::Confirmation, 36},
}};

struct ButtonPhrase {
  dlg::Button Button;
  int Phrase;
};
constexpr std::array<ButtonPhrase, 3> ButtonPhrases{{
    {dlg::Yes, 38},
    {dlg::No, 39},
    {dlg::Cancel, 40},
}};

// A plain box keeps the program's own title.
QString CaptionOf(dlg::Kind Kind) {
  for (const KindCaption& c : KindCaptions)
    if (c.Kind == Kind) return PhraseText(c.Phrase);
  return ProgramTitle();
}
}  // namespace

// Any exception from GetPhrase yields an empty string, which every caller here treats as no
// translation.
std::string GetPhraseSafe(int N) {
  try {
    return GetPhrase(N);
  } catch (...) {
    return {};
  }
}

QString PhraseText(int N) { return ToWide(GetPhraseSafe(N)); }

QString PhraseOr(int N, const QString& DesignText) {
  QString text = PhraseText(N);
  // An empty translation is handled as a missing one.
  return text.isEmpty() ? DesignText : text;
}

namespace {
struct SaveStepPhrase {
  TSaveStep Step;
  int Phrase;
  const char* DesignText;
};
constexpr std::array<SaveStepPhrase, 2> SaveStepPhrases{{
    {TSaveStep::CreateFolder, 306, "Could not create the folder"},
    {TSaveStep::Write, 353, "Could not write the file"},
}};
}  // namespace

QString SaveFailureText(const TSaveFailure& Failure) {
  QString step;
  for (const SaveStepPhrase& s : SaveStepPhrases)
    if (s.Step == Failure.Step) step = PhraseOr(s.Phrase, QString::fromLatin1(s.DesignText));
  return step + u' ' + UnbrokenPath(Failure.Path) + u'\n' + Failure.Reason;
}

namespace {
// Without a table a button keeps the platform's caption rather than showing none.
dlg::ButtonTexts ButtonTextsOf(unsigned Buttons) {
  dlg::ButtonTexts texts;
  for (const ButtonPhrase& b : ButtonPhrases) {
    // Buttons is a bit mask; only the buttons asked for that also have a non-empty phrase get a
    // text.
    if (!(Buttons & b.Button)) continue;
    const QString text = PhraseText(b.Phrase);
    if (!text.isEmpty()) texts.insert(b.Button, text);
  }
  return texts;
}
}  // namespace

dlg::Button ShowMessageBox(const QString& Text, dlg::Kind Kind, unsigned Buttons) {
  return AppDialogs().message(Kind, CaptionOf(Kind), Text, Buttons, ButtonTextsOf(Buttons));
}

std::optional<QString> ShowInputBox(const QString& Caption, const QString& Prompt, const QString& Initial,
                                    bool Masked) {
  // Of OK and Cancel only Cancel has a phrase, so OK keeps the platform's caption.
  return AppDialogs().input(Caption, Prompt, Initial, Masked, ButtonTextsOf(dlg::Ok | dlg::Cancel));
}
