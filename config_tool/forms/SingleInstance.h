#pragma once
// Lets one copy of the program run per program file: a second start asks the running
// copy to come to the front and then ends. Copies of different program files run side
// by side.
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // Key: what identifies the program, normally the full path of its file.
  explicit SingleInstance(const QString& Key, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True for the first copy; it then listens for later starts.
  bool IsPrimary() const { return primary_; }
  // From a later copy: asks the running copy to show itself; false when it did not answer.
  bool ActivateRunning(int TimeoutMs = 2000);

  // The key of this program file for the current user.
  static QString KeyOfProgram();

 signals:
  // A later copy started.
  void Activated();

 private:
  QString ServerName() const;
  QString name_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
  bool primary_ = false;
};

class QWidget;
// Brings Window to the front, restoring it when minimised.
void RaiseWindow(QWidget* Window);
