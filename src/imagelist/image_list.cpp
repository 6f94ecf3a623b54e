/*
 * Keeps the texts and their marks in two parallel arrays of equal length, with the current row as
 * an index into both, or -1. Single insertions and removals change both arrays between the model's
 * begin and end calls, so attached views follow. Bulk changes go through assign and then
 * assignMarks, in that order, because assign wipes every mark. Selecting a row and setting the
 * current index meet in makeCurrent, which raises the click.
 */
#include "imagelist/image_list.h"

namespace album {

const QString ImageList::kSeparator = QString(50, u'-');
const QString ImageList::kDummy = QStringLiteral("dummy---dummy");
const QString ImageList::kSpacer = QStringLiteral("spacer.gif");

ImageList::ImageList(QObject* parent) : QAbstractListModel(parent) {}

void ImageList::setEntry(int i, const QString& text) {
  if (!isRow(i) || m_entries[i] == text) return;
  m_entries[i] = text;
  const QModelIndex at = index(i);
  emit dataChanged(at, at, {Qt::DisplayRole});
}

void ImageList::addItem(const QString& text) { insertItem(count(), text); }

void ImageList::insertItem(int position, const QString& text) {
  if (position < 0 || position > count()) return;
  beginInsertRows(QModelIndex(), position, position);
  m_entries.insert(position, text);
  m_selected.insert(m_selected.begin() + position, 0);
  // The current entry keeps its status when pushed down: with row 2 current, inserting at 2 makes
  // it 3, inserting at 3 leaves it.
  if (m_current >= position) ++m_current;
  endInsertRows();
}

void ImageList::removeItem(int position) {
  if (!isRow(position)) return;
  beginRemoveRows(QModelIndex(), position, position);
  m_entries.removeAt(position);
  m_selected.erase(m_selected.begin() + position);
  // The entry moving up becomes current, or the new last one: removing current row 2 of three
  // gives 1, removing the sole row gives -1.
  if (m_current == position)
    m_current = position < count() ? position : count() - 1;
  else if (m_current > position)
    --m_current;
  endRemoveRows();
}

void ImageList::clear() { assign({}); }

void ImageList::assign(QStringList entries) {
  beginResetModel();
  m_entries = std::move(entries);
  m_selected.assign(m_entries.size(), 0);
  m_current = -1;
  endResetModel();
  emit currentRowChanged(-1);
}

void ImageList::setSelected(int i, bool selected) {
  if (!isRow(i)) return;
  if (selected) {
    if (!m_selected[i]) {
      m_selected[i] = 1;
      emit marksChanged(i, i);
    }
    // Runs for a row already marked too, so selecting it again still clicks.
    makeCurrent(i);
  } else if (m_selected[i]) {
    m_selected[i] = 0;
    emit marksChanged(i, i);
  }
}

QList<int> ImageList::selectedRows() const {
  QList<int> rows;
  for (int i = 0; i < count(); ++i)
    if (m_selected[i]) rows << i;
  return rows;
}

void ImageList::assignMarks(std::vector<char> marks, int current) {
  // Missing marks count as unset and surplus ones are dropped, keeping both arrays equally long.
  marks.resize(m_entries.size(), 0);
  m_selected = std::move(marks);
  if (!m_entries.isEmpty()) emit marksChanged(0, count() - 1);
  m_current = isRow(current) ? current : -1;
  emit currentRowChanged(current);
}

void ImageList::setCurrentIndex(int i) {
  if (isRow(i)) {
    makeCurrent(i);
  } else if (i == -1 && m_current != -1) {
    m_current = -1;
    emit currentRowChanged(-1);
  }
}

void ImageList::makeCurrent(int i) {
  // Set before the signals, so that a slot called directly reads the new row.
  m_current = i;
  emit currentRowChanged(i);
  if (m_enabled) emit clicked();
}

Qt::ItemFlags ImageList::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractListModel::flags(index);
  if (index.isValid() && index.row() < count() && m_entries.at(index.row()) == kSeparator)
    flags &= ~Qt::ItemIsSelectable;
  return flags;
}

// A flat list: rows have no children.
int ImageList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ImageList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return m_entries.at(index.row());
  if (role == SelectedRole) return isSelected(index.row());
  return {};
}

}  // namespace album
