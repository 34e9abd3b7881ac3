#pragma once
// Small makers for the controls of the settings pages: each control gets its name and
// its translation-table class.
#include "TranslatableWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QString>

namespace page_controls {

// A control without a table class (nullptr) is not translated.
template <typename T>
T* Named(T* Widget, const QString& Name, const char* TableClass) {
  Widget->setObjectName(Name);
  if (TableClass) SetTableClass(Widget, TableClass);
  return Widget;
}

template <typename T>
T* Named(T* Widget, const char* Name, const char* TableClass) {
  return Named(Widget, QString::fromLatin1(Name), TableClass);
}

inline QLabel* MakeLabel(QWidget* Parent, const char* Name, const char* Caption) {
  return Named(new QLabel(QString::fromLatin1(Caption), Parent), Name, "TTntLabel");
}

inline QCheckBox* MakeCheckBox(QWidget* Parent, const char* Name, const char* TableClass, const char* Caption) {
  return Named(new QCheckBox(QString::fromLatin1(Caption), Parent), Name, TableClass);
}

// The first item, or no selection in an empty list.
inline void SelectFirstItem(QComboBox* List) { List->setCurrentIndex(List->count() > 0 ? 0 : -1); }

inline QGroupBox* MakeGroupBox(QWidget* Parent, const char* Name, const char* Caption) {
  return Named(new QGroupBox(QString::fromLatin1(Caption), Parent), Name, "TTntGroupBox");
}

}  // namespace page_controls
