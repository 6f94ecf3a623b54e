// The texts of the file dialog's list in Japanese whatever the system's locale: the toolkit's
// catalogue has no Japanese for its file types ("Folder", "jpg File"), and it writes the dates in
// the system's locale, English under LANG=C.
#pragma once

#include <QIdentityProxyModel>

class FileListTexts : public QIdentityProxyModel {
  Q_OBJECT

 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  // The type column and the date column of a file system model, in Japanese; everything else as
  // the model has it.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
