#pragma once
// What the main window does to its controls after a language switch: translated
// captions change length, so the controls beside a check box, radio button or label
// are fitted and moved again, step by step in a fixed order.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

enum class LayoutRule {
  Fit,         // width := caption width + CaptionFitMargin
  RightOf,     // Left := Reference.Left + Reference.Width + RightOfGap
  RightAfter,  // Left := Reference.Left + Reference.Width
  SameLeft,    // Left := Reference.Left
};

struct LayoutStep {
  const char* Control;
  LayoutRule Rule;
  const char* Reference;  // nullptr for Fit
};

inline constexpr int CaptionFitMargin = 19;
inline constexpr int RightOfGap = 5;

// In this order; a later step may rest on what an earlier one moved.
inline constexpr std::array<LayoutStep, 34> TranslatedLayoutSteps = {{
    {"TntCheckBox12", LayoutRule::Fit, nullptr},
    {"TntEdit8", LayoutRule::RightOf, "TntCheckBox12"},
    {"TntLabel21", LayoutRule::SameLeft, "TntEdit8"},
    {"TntCheckBox13", LayoutRule::Fit, nullptr},
    {"TntEdit9", LayoutRule::RightOf, "TntCheckBox13"},
    {"TntLabel22", LayoutRule::SameLeft, "TntEdit9"},
    {"TntRadioButton1", LayoutRule::Fit, nullptr},
    {"TntRadioButton2", LayoutRule::Fit, nullptr},
    {"Edit6", LayoutRule::RightOf, "TntRadioButton2"},
    {"CheckBox13", LayoutRule::Fit, nullptr},
    {"SpinEdit3", LayoutRule::RightOf, "CheckBox13"},
    {"Label46", LayoutRule::RightOf, "SpinEdit3"},
    {"TntCheckBox8", LayoutRule::Fit, nullptr},
    {"TntEdit3", LayoutRule::RightOf, "TntCheckBox8"},
    {"TntComboBox5", LayoutRule::RightOf, "TntLabel34"},
    // It sits beside the list, so a longer "Smartphone:" pushes it along too.
    {"TntCheckBox19", LayoutRule::RightOf, "TntComboBox5"},
    {"CheckBox9", LayoutRule::Fit, nullptr},
    {"SpinEdit1", LayoutRule::RightOf, "CheckBox9"},
    {"Label53", LayoutRule::RightOf, "SpinEdit1"},
    {"SpinEdit4", LayoutRule::RightOf, "Label49"},
    {"Label54", LayoutRule::RightOf, "SpinEdit4"},
    {"TntCheckBox1", LayoutRule::Fit, nullptr},
    {"TntEdit1", LayoutRule::RightOf, "TntCheckBox1"},
    {"CheckBox17", LayoutRule::Fit, nullptr},
    {"TntCheckBox2", LayoutRule::Fit, nullptr},
    {"TntCheckBox2", LayoutRule::RightOf, "CheckBox17"},
    {"TntCheckBox10", LayoutRule::Fit, nullptr},
    {"TntLabel25", LayoutRule::RightOf, "TntCheckBox10"},
    {"TntCheckBox9", LayoutRule::Fit, nullptr},
    {"TntLabel24", LayoutRule::RightAfter, "TntLabel23"},
    {"TntEdit10", LayoutRule::RightOf, "TntLabel28"},
    {"TntCheckBox15", LayoutRule::Fit, nullptr},
    {"TntEdit11", LayoutRule::RightOf, "TntLabel31"},
    {"TntComboBox4", LayoutRule::RightOf, "TntLabel32"},
}};

// The width a captioned control is fitted to.
int FittedWidth(int CaptionWidth);
// The Left a placing rule gives a control beside a reference at Left with Width.
int PlacedLeft(LayoutRule Rule, int ReferenceLeft, int ReferenceWidth);

// Height of a channel group box holding panels of these heights (the visible ones, top to
// bottom): its caption and frame around them. None when no panel is visible.
std::optional<int> ChannelGroupHeight(const std::vector<int>& VisiblePanelHeights);

// A plain hint wraps at this width; a narrower one is as wide as its text.
inline constexpr int HintMaxWidth = 500;
// The tooltip text of a plain hint whose widest line is TextWidth pixels (in the tooltip's
// font): every blank and line break kept, and wrapped at HintMaxWidth only when wider.
QString HintHtml(const QString& Hint, int TextWidth);

// The first three items of a list, empty where it has fewer.
std::array<QString, 3> FirstThreeItems(const QStringList& Items);
