#pragma once
// The event-log window with a fixed clock, scripted dialogs, saved files held in memory
// and a program folder of its own.
#include "Indicators.h"
#include "LogForm.h"
#include "LogRowModel.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>
#include <vector>

class LogWindowTest : public ::testing::Test {
 protected:
  QTemporaryDir home;
  ScriptedDialogs dialogs;
  TFlags flags;
  QDateTime now{QDate(2024, 3, 12), QTime(9, 5, 7)};
  QStringList chosenFiles;
  std::map<QString, std::vector<std::string>> savedFiles;
  std::vector<bool> saves;
  int loadEventsEveryMs = 20;
  bool readRealFiles = false;  // saved logs through the program's own reader
  bool chooseThroughDialogs = false;  // files to reopen chosen by the program's own dialog
  std::unique_ptr<TLogF> window;

  void SetUp() override { qputenv("RUX6_HOME", home.path().toUtf8()); }
  void TearDown() override {
    window.reset();
    qunsetenv("RUX6_HOME");
  }

  void WriteHomeFile(const char* Name, const QByteArray& Text) {
    QFile file(home.filePath(QString::fromLatin1(Name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Text);
  }

  TLogF& Open(bool full = false) {
    flags.LogFull = full;
    TLogFOptions options;
    options.GetPhraseSafe = [](int n) { return "P" + std::to_string(n); };
    options.Flags = &flags;
    options.Now = [this] { return now; };
    if (!chooseThroughDialogs) options.ChooseLogFiles = [this] { return chosenFiles; };
    if (!readRealFiles) options.ReadSavedLog = [this](const QString& name) { return ReadHeldFile(name); };
    options.SaveSessionLogs = [this](bool showFile) { saves.push_back(showFile); };
    options.LoadEventsEveryMs = loadEventsEveryMs;
    window = std::make_unique<TLogF>(nullptr, options);
    return *window;
  }

  TLoadedStrings ReadHeldFile(const QString& name) const {
    auto it = savedFiles.find(name);
    if (it == savedFiles.end()) return {{}, TLoadStatus::CannotOpen, QStringLiteral("No such file")};
    return {it->second, TLoadStatus::Ok, {}};
  }

  std::string Stamp() const { return LogDateTimeText(now); }

  // Texts of one column of the rows the table shows, top to bottom, once the rows added
  // so far have reached the table.
  std::vector<std::string> Shown(int column = TLogRowModel::ShortColumn) const {
    window->ShowPendingRows();
    std::vector<std::string> texts;
    QAbstractItemModel* model = window->VSTLOG->model();
    for (int r = 0; r < model->rowCount(); ++r) texts.push_back(model->index(r, column).data().toString().toStdString());
    return texts;
  }

  // Short texts of every stored row, hidden ones included.
  std::vector<std::string> Stored() const {
    std::vector<std::string> texts;
    for (size_t i = 0; i < window->Rows().Count(); ++i) texts.push_back(window->Rows().Row(i).Short.toStdString());
    return texts;
  }

  void Add(const std::string& shortText, uint16_t category, TColor color = 0x008000) {
    window->AddLogRow(QString::fromStdString(shortText), QString::fromStdString("data " + shortText), color, category,
                      "");
  }
};
