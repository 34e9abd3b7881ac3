/*
 * Builds file dialog captions and filter entries from table phrases, each falling back to its
 * English design text while PhraseOr finds the phrase empty.
 */
#include "FileDialogTexts.h"

#include "MessageBox.h"

namespace {
constexpr int OpenCaptionPhrase = 368;
constexpr int SaveAsCaptionPhrase = 369;
}  // namespace

QString OpenDialogCaption() { return PhraseOr(OpenCaptionPhrase, QStringLiteral("Open")); }

QString SaveAsDialogCaption() { return PhraseOr(SaveAsCaptionPhrase, QStringLiteral("Save As")); }

QString FilterEntry(int N, const QString& DesignName, const QString& Patterns) {
  return PhraseOr(N, DesignName) + QStringLiteral(" (") + Patterns + u')';
}
