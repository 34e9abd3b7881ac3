/*
 * Implements the Dialogs interface with Qt's own boxes: each call builds a modal dialog centred on
 * the window it is raised for, runs it, and turns the outcome into a dlg::Button, an optional
 * text, or the chosen paths, empty when cancelled.
 */
#pragma once
// The dialogs of both programs as real Qt dialogs.
#include "Dialogs.h"

class QWidget;

class QtDialogs : public Dialogs {
 public:
  dlg::Button message(dlg::Kind kind, const QString& caption, const QString& text, unsigned buttons,
                      const dlg::ButtonTexts& buttonTexts = {}) override;
  std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial, bool masked,
                               const dlg::ButtonTexts& buttonTexts = {}) override;
  QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QStringList openFileNames(const QString& caption, const QString& folder, const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& folder, const QString& filter,
                       const QString& suggestedName) override;
};
