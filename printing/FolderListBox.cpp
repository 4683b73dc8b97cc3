/*
 * Shows a folder chooser built from the chosen folder's path. SetFolder trims and normalizes a
 * path, checks that it exists through env_, stores it in folder_ and calls Fill, which rebuilds
 * every entry. Each entry keeps its full path under kPathRole. A double click, or Enter handled in
 * keyPressEvent, reaches Choose, which reads that path back and runs it through SetFolder again.
 * FolderChosen is emitted only when the folder changed and exists.
 */
#include "printing/FolderListBox.h"

#include <QKeyEvent>
#include <QStyle>
#include <algorithm>
#include <filesystem>

#include "platform/FileNames.h"
#include "platform/TextUtil.h"

namespace cw {
namespace {

// Item data role that holds the entry's full path as raw bytes, so Choose gets back the exact path
// and not the indented label.
constexpr int kPathRole = Qt::UserRole;
constexpr int kIndentPerLevel = 2;

// `folder` made absolute, without "." and ".." steps and a trailing separator.
std::string PlainFolder(const std::string& folder) {
  // lexically_normal drops "." and ".." steps as text; a relative path is made absolute against
  // the process's current folder and normalized again.
  std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
  if (path.is_relative()) path = std::filesystem::absolute(path).lexically_normal();
  std::string text = path.string();
  // Trailing slashes are removed, but a lone "/" stays: "/home/a/" gives "/home/a".
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  return text;
}

// The folders from the root down to `folder`, `folder` included.
std::vector<std::string> FolderChain(const std::string& folder) {
  std::vector<std::string> chain = {"/"};
  for (size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    chain.push_back(folder.substr(0, slash));
  }
  if (folder != "/") chain.push_back(folder);
  return chain;
}

std::string LastStep(const std::string& folder) {
  if (folder == "/") return folder;
  // The text after the last slash; the root would give an empty name, so "/" itself is shown.
  return folder.substr(folder.rfind('/') + 1);
}

}  // namespace

QString PathOnScreen(const std::string& path) {
  return QString::fromLocal8Bit(path);
}

FolderListBox::FolderListBox(Env& env, QWidget* parent) : QListWidget(parent), env_(env) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemDoubleClicked, this, &FolderListBox::Choose);
}

bool FolderListBox::SetFolder(const std::string& folder) {
  // A blank path is refused before normalization, leaving folder_ and the list unchanged.
  if (TrimAscii(folder).empty()) return false;
  const std::string plain = PlainFolder(std::string(TrimAscii(folder)));
  if (!env_.DirectoryExists(plain)) return false;
  folder_ = plain;
  Fill();
  return true;
}

void FolderListBox::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
    Choose(currentItem());
    return;
  }
  QListWidget::keyPressEvent(event);
}

void FolderListBox::Choose(QListWidgetItem* item) {
  const std::string chosen = item->data(kPathRole).toByteArray().toStdString();
  // Choosing the current folder neither rebuilds the list nor emits FolderChosen.
  if (chosen == folder_) return;
  if (SetFolder(chosen)) emit FolderChosen();
}

void FolderListBox::Fill() {
  clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  auto add = [this](const std::string& path, int level, const QIcon& icon) {
    auto* item = new QListWidgetItem(
        icon, QString(level * kIndentPerLevel, ' ') + PathOnScreen(LastStep(path)), this);
    item->setData(kPathRole, QByteArray::fromStdString(path));
    return item;
  };
  // Ancestors and the folder get open icons at levels 0 to chain.size() - 1; current ends on the
  // last one, the chosen folder itself.
  const std::vector<std::string> chain = FolderChain(folder_);
  QListWidgetItem* current = nullptr;
  for (size_t level = 0; level < chain.size(); ++level)
    current = add(chain[level], static_cast<int>(level), open);

  std::vector<std::string> names;
  // A failed listing leaves names empty, so only the chain is shown.
  if (env_.ListDirectory(folder_, &names).ok()) {
    std::erase_if(names, [this](const std::string& name) {
      // Hidden names and entries that are not folders are dropped.
      return name.empty() || name.front() == '.' || !env_.DirectoryExists(JoinPath(folder_, name));
    });
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      // Sorting is case-insensitive over ASCII letters.
      return ToUpperAscii(a) < ToUpperAscii(b);
    });
  }
  for (const std::string& name : names)
    add(JoinPath(folder_, name), static_cast<int>(chain.size()), closed);
  // The chosen folder, not a subfolder, becomes current and is scrolled into view.
  setCurrentItem(current);
  scrollToItem(current);
}

}  // namespace cw
