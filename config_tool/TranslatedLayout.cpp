/*
 * Computes the numbers of the layout pass after a language switch and the tooltip markup of a
 * plain hint; the caller measures captions and controls and applies the results.
 */
#include "TranslatedLayout.h"

#include <numeric>

namespace {
constexpr int GroupCaptionHeight = 16;
constexpr int GroupBottomFrame = 2;
}  // namespace

int FittedWidth(int CaptionWidth) { return CaptionWidth + CaptionFitMargin; }

// A reference at Left 10 with Width 100 gives 115 for RightOf and 110 for RightAfter; SameLeft and
// Fit keep 10.
int PlacedLeft(LayoutRule Rule, int ReferenceLeft, int ReferenceWidth) {
  switch (Rule) {
    case LayoutRule::RightOf: return ReferenceLeft + ReferenceWidth + RightOfGap;
    case LayoutRule::RightAfter: return ReferenceLeft + ReferenceWidth;
    case LayoutRule::SameLeft:
    case LayoutRule::Fit: break;
  }
  return ReferenceLeft;
}

// Panels of 40 and 30 pixels give 16 + 70 + 2 = 88.
std::optional<int> ChannelGroupHeight(const std::vector<int>& VisiblePanelHeights) {
  if (VisiblePanelHeights.empty()) return std::nullopt;
  return GroupCaptionHeight + std::accumulate(VisiblePanelHeights.begin(), VisiblePanelHeights.end(), 0) +
         GroupBottomFrame;
}

std::array<QString, 3> FirstThreeItems(const QStringList& Items) {
  std::array<QString, 3> first;
  for (size_t i = 0; i < first.size() && i < static_cast<size_t>(Items.size()); ++i)
    first[i] = Items[static_cast<qsizetype>(i)];
  return first;
}

// Escaping comes before the line breaks become <br>, so the hint's own < and & stay text; a widest
// line of 600 pixels gives a table cell 500 wide that wraps.
QString HintHtml(const QString& Hint, int TextWidth) {
  // Rich text would collapse runs of blanks; "pre" keeps them and never wraps.
  const QString text = Hint.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
  if (TextWidth <= HintMaxWidth) return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text);
  return QStringLiteral("<table width=%1><tr><td style=\"white-space:pre-wrap\">%2</td></tr></table>")
      .arg(HintMaxWidth)
      .arg(text);
}
