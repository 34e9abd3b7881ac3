/*
 * Turns raw modem traffic into log text and facts, and names the period-log files. CleanUsartText
 * first cleans the output, and MarkUsartText then marks its direction, optionally prefixing the
 * register values. ParseModemLine reads a marked line for firmware-update, operator-reset and
 * +COPS: operator facts. PeriodLogFolder, PeriodLogName and FreePeriodLogName build the folder and
 * a stem that neither of the two log files uses yet.
 */
#include "CommunicationLog.h"

#include "CommonRoutines.h"
#include "DateTimeText.h"
#include "UnitEil.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {
struct AccessTechnology {
  int Code;
  std::string_view Name;
};
// Kept sorted by Code, which the static_assert checks, because AccessTechnologyName
// binary-searches it.
constexpr std::array<AccessTechnology, 8> AccessTechnologies = {{
    {0, "2G"}, {1, "2G"}, {2, "3G"}, {3, "2G"}, {4, "3G"}, {5, "3G"}, {6, "3G"}, {7, "LTE"},
}};
static_assert(std::is_sorted(AccessTechnologies.begin(), AccessTechnologies.end(),
                             [](const AccessTechnology& a, const AccessTechnology& b) { return a.Code < b.Code; }));

bool Contains(const std::string& Line, std::string_view Text) { return Line.find(Text) != std::string::npos; }

// The digits of a field as a number; -1 when there are none or too many.
int FieldNumber(const std::string& Field) {
  const std::string digits = DigitsOnly(Field);
  // Capped at nine digits, so std::stoi stays within int range; a longer field counts as having no
  // number.
  if (digits.empty() || digits.size() > 9) return -1;
  return std::stoi(digits);
}

std::string WithoutQuotes(std::string Text) {
  std::erase(Text, '"');
  return Text;
}

// "+COPS: mode,format,"operator",technology": each field only while text remains.
void ParseCopsAnswer(std::string Line, TModemLineFacts& Facts) {
  std::string head;
  SplitHead(Line, " ", head);
  std::string answer;
  SplitHead(Line, "\r", answer);
  std::string field;
  if (answer.empty()) return;
  SplitHead(answer, ",", field);  // mode
  if (answer.empty()) return;
  SplitHead(answer, ",", field);
  const std::string format = DigitsOnly(field);
  if (answer.empty()) return;
  SplitHead(answer, ",", field);
  const std::string name = WithoutQuotes(field);
  // Format "2" fills the operator code and any other format fills the name. An empty name leaves
  // both as they were.
  if (!name.empty()) {
    (format == "2" ? Facts.OperatorCode : Facts.OperatorName) = name;
    Facts.OperatorChanged = true;
  }
  if (answer.empty()) return;
  SplitHead(answer, ",", field);
  // An unknown technology number leaves AccessTech unset, but the answer still counts as an
  // operator change.
  if (auto tech = AccessTechnologyName(FieldNumber(field))) Facts.AccessTech = std::string(*tech);
  Facts.OperatorChanged = true;
}
}  // namespace

std::string CleanUsartText(std::string_view Output) {
  std::string text;
  text.reserve(Output.size());
  for (char c : Output) {
    if (c == '\r') continue;
    // Works byte by byte, so "OK\r\n" becomes "OK " and a NUL byte shows as '.'.
    text.push_back(c == '\n' ? ' ' : c == '\0' ? '.' : c);
  }
  return text;
}

std::string RegisterPrefix(const TLastStatus& Status) {
  char text[64];
  std::snprintf(text, sizeof text, "MC55iCR:%02X MC55iSR%02X MC55iFlags%02X TCPSR%04X", Status.MC55iCR,
                Status.MC55iSR, Status.MC55iFlags, Status.TCPSR);
  return text;
}

std::string MarkUsartText(const std::string& Cleaned, bool OutGoing, const TLastStatus* Registers) {
  if (!OutGoing) return "<<" + Cleaned;
  if (Registers) return RegisterPrefix(*Registers) + "\r\n>>" + Cleaned;
  return ">>" + Cleaned;
}

std::string UsartDateTimeText(const QDateTime& Moment) { return DateTimeFileText(Moment); }

std::optional<std::string_view> AccessTechnologyName(int Code) {
  auto it = std::lower_bound(AccessTechnologies.begin(), AccessTechnologies.end(), Code,
                             [](const AccessTechnology& t, int code) { return t.Code < code; });
  // lower_bound finds the first entry not below Code. A miss, such as the -1 FieldNumber returns
  // for no digits, gives nullopt.
  if (it == AccessTechnologies.end() || it->Code != Code) return std::nullopt;
  return it->Name;
}

TModemLineFacts ParseModemLine(const std::string& Line) {
  TModemLineFacts facts;
  facts.FirmwareUpdate = Contains(Line, "FOTA");
  // A reset line may also carry a +COPS: answer. That answer is parsed afterwards, so it fills the
  // fields the reset empties.
  if (Contains(Line, "ATE0") || Contains(Line, "+COPS=1")) {
    facts.OperatorReset = true;
    facts.OperatorChanged = true;
  }
  if (Contains(Line, "+COPS:")) ParseCopsAnswer(Line, facts);
  return facts;
}

QString PeriodLogName(const QDateTime& Start, const QDateTime& End) {
  // There is no zero padding, so hour 9 and minute 5 give "9_5".
  auto part = [](const QDateTime& t) {
    return QStringLiteral("%1_%2_%3 %4_%5")
        .arg(t.date().year())
        .arg(t.date().month())
        .arg(t.date().day())
        .arg(t.time().hour())
        .arg(t.time().minute());
  };
  return part(Start) + QStringLiteral(" - ") + part(End);
}

QString FreePeriodLogName(const QString& Folder, const QString& Name) {
  auto taken = [&](const QString& Stem) {
    return QFileInfo::exists(Folder + Stem + QString::fromLatin1(UsartLogSuffix)) ||
           QFileInfo::exists(Folder + Stem + QString::fromLatin1(CommLogSuffix));
  };
  QString stem = Name;
  // The check and the later write are separate steps, so the stem is free only at the moment of
  // this call.
  for (int counter = 2; taken(stem); ++counter) stem = QStringLiteral("%1 (%2)").arg(Name).arg(counter);
  return stem;
}

QString PeriodLogFolder(const QString& DataFolder) {
  if (DataFolder.isEmpty()) return QStringLiteral("Logs/");
  // A slash is added only when missing, so "/data" and "/data/" both give "/data/Logs/".
  return DataFolder.endsWith(u'/') ? DataFolder + QStringLiteral("Logs/") : DataFolder + QStringLiteral("/Logs/");
}
