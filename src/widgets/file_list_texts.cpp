/*
 * Sits between the file system model and its view and replaces the display text of two columns.
 * Other roles and columns, and source models of another kind, fall through to the base class.
 */
#include "widgets/file_list_texts.h"

#include <QFileSystemModel>
#include <QLocale>

namespace {

// The columns of QFileSystemModel.
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

}  // namespace

QVariant FileListTexts::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (!files || role != Qt::DisplayRole ||
      (index.column() != kTypeColumn && index.column() != kDateColumn))
    return QIdentityProxyModel::data(index, role);
  // The index belongs to this proxy; the file system model understands only its own.
  const QFileInfo info = files->fileInfo(mapToSource(index));
  if (index.column() == kDateColumn)
    return QLocale(QLocale::Japanese, QLocale::Japan)
        .toString(info.lastModified(), QLocale::ShortFormat);
  if (info.isDir()) return QStringLiteral("フォルダ");
  // Only the part after the last dot counts: "a.tar.gz" gives "GZ ファイル".
  const QString suffix = info.suffix();
  return suffix.isEmpty() ? QStringLiteral("ファイル")
                          : suffix.toUpper() + QStringLiteral(" ファイル");
}
