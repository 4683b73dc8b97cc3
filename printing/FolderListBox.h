#pragma once

#include <QListWidget>
#include <QString>
#include <string>

#include "platform/Env.h"

namespace cw {

// A path as the screen shows it. Paths are the bytes the file system knows them
// by (Env passes them on unchanged), not record text.
QString PathOnScreen(const std::string& path);

// A folder chooser in the manner of a directory list: the chosen folder's
// ancestors from the root down, the folder itself, then its subfolders, each
// level indented one step further. Double-clicking an entry, or Enter on it,
// makes it the chosen folder. Hidden folders (".name") are not offered.
//
// Requires: `env` outlives the list. Thread safety: user-interface thread only.
class FolderListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit FolderListBox(Env& env, QWidget* parent = nullptr);

  // Makes `folder` the chosen one, written without "." and ".." steps and
  // without a trailing separator. False, with the list unchanged, when it is not
  // an existing folder.
  bool SetFolder(const std::string& folder);
  // The chosen folder; empty until one is set.
  const std::string& Folder() const { return folder_; }

 signals:
  // The user chose another folder.
  void FolderChosen();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Choose(QListWidgetItem* item);
  void Fill();

  Env& env_;
  std::string folder_;
};

}  // namespace cw
