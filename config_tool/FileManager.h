#pragma once
// Showing a saved file in the desktop's file manager: selected in its folder where a file
// manager answers the freedesktop FileManager1 interface on the bus, otherwise by opening
// the folder.
#include <QDBusConnection>
#include <QString>

#include <functional>

inline constexpr const char* FileManagerService = "org.freedesktop.FileManager1";
inline constexpr const char* FileManagerPath = "/org/freedesktop/FileManager1";
inline constexpr const char* FileManagerInterface = "org.freedesktop.FileManager1";

class SavedFileShower {
 public:
  using FolderOpener = std::function<void(const QString& Folder)>;
  SavedFileShower(QDBusConnection Bus, FolderOpener OpenFolder);

  // A file is shown selected; a folder, or a file no file manager takes, opens the folder.
  // The call does not wait for the file manager: the answer comes back through the event loop.
  void Show(const QString& Path) const;

 private:
  QDBusConnection bus_;
  FolderOpener openFolder_;
};
