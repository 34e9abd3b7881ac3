#pragma once
// The lines a shown message box lays its text out in, read back as the user reads them.
#include "Dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

struct MessageBoxLayout {
  bool found = false;       // the box has its text label
  QString plainText;        // the box's text with its paths plain, lines not joined
  QList<qsizetype> wraps;   // where in plainText a line wraps (line ends that are no '\n')
  qreal widestLine = 0;     // the natural width of the widest line
  int room = 0;             // the width the label gives its lines
  int linesHeight = 0;      // of all lines, and the label's own height for its width:
  int labelHeight = 0;      // the same when the label lays out the same lines
  QRect label;              // in the box
  QRect placed;             // the box on the screen (its frame is the platform's)
};

// The box's label text laid out as the label does: its font, its width, wrapped at words.
inline MessageBoxLayout LayoutOf(const QMessageBox& Box) {
  MessageBoxLayout laidOut;
  const auto* label = Box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!label) return laidOut;
  laidOut.found = true;
  laidOut.room = label->contentsRect().width();
  laidOut.labelHeight = label->heightForWidth(label->width());
  laidOut.label = QRect(label->mapTo(&Box, QPoint()), label->size());
  laidOut.placed = QRect(Box.pos(), Box.size());
  QTextOption option;
  option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
  const QStringList paragraphs = label->text().split(u'\n');
  qreal height = 0;
  for (qsizetype p = 0; p < paragraphs.size(); ++p) {
    if (p > 0) laidOut.plainText += u'\n';
    QTextLayout layout(paragraphs[p], label->font());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(laidOut.room);
      if (line.textStart() > 0) laidOut.wraps << laidOut.plainText.size();
      laidOut.plainText += WithPlainPaths(paragraphs[p].mid(line.textStart(), line.textLength()));
      laidOut.widestLine = std::max(laidOut.widestLine, line.naturalTextWidth());
      height += line.height();
    }
    layout.endLayout();
  }
  laidOut.linesHeight = qCeil(height);
  return laidOut;
}

// Where lines wrap inside PlainPath, counted from the path's start; the path as the box's
// plain text holds it (none when it does not).
inline QList<qsizetype> WrapsIn(const MessageBoxLayout& LaidOut, const QString& PlainPath) {
  QList<qsizetype> inside;
  const qsizetype from = LaidOut.plainText.indexOf(PlainPath);
  if (from < 0) return inside;
  for (const qsizetype at : LaidOut.wraps)
    if (at > from && at < from + PlainPath.size()) inside << at - from;
  return inside;
}

// Those of them that are not right after a separator.
inline QList<qsizetype> WrapsInsideNames(const MessageBoxLayout& LaidOut, const QString& PlainPath) {
  QList<qsizetype> inside;
  for (const qsizetype at : WrapsIn(LaidOut, PlainPath))
    if (PlainPath[at - 1] != QDir::separator()) inside << at;
  return inside;
}

// The box shows Path whole, on its screen: on lines that fit the box, wrapped only right
// after a separator or, when LongName is given, inside that one name (wider than the box,
// broken as a last resort).
inline void ExpectPathShownWhole(const MessageBoxLayout& LaidOut, const QString& Path, const QString& LongName = {}) {
  ASSERT_TRUE(LaidOut.found);
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(LaidOut.placed));
  EXPECT_TRUE(QRect(QPoint(), LaidOut.placed.size()).contains(LaidOut.label));
  EXPECT_EQ(LaidOut.linesHeight, LaidOut.labelHeight) << "the label lays out other lines";
  EXPECT_LE(LaidOut.widestLine, LaidOut.room) << "a line runs past the box's edge";
  const QString plainPath = QDir::toNativeSeparators(Path);
  EXPECT_TRUE(LaidOut.plainText.contains(plainPath)) << LaidOut.plainText.toStdString();
  const qsizetype nameFrom = plainPath.indexOf(LongName), nameTo = nameFrom + LongName.size();
  const QList<qsizetype> insideNames = WrapsInsideNames(LaidOut, plainPath);
  for (const qsizetype at : insideNames)
    EXPECT_TRUE(!LongName.isEmpty() && at > nameFrom && at < nameTo)
        << "a line breaks inside a name: ..." << plainPath.left(at).right(24).toStdString();
  EXPECT_EQ(insideNames.isEmpty(), LongName.isEmpty()) << "only a name wider than the box is broken";
}
