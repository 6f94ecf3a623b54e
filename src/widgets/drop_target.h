// Drops onto the window and its controls. File managers hand over file lists as text/uri-list
// and the same addresses as plain text; browsers hand over web addresses. The handlers of the
// window take the dropped local paths (files and folders) in the order of the source, or the
// dropped text.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

// The dropped local files and folders as native paths. Web addresses name no file here and are
// left out: a drop of addresses only gives none.
QStringList droppedPaths(const QMimeData* data);

// Makes a widget a drop target of its own: a drop whose data `accepts` takes is handed to
// `onDrop`, and no drop reaches the widget's own drop handling or its parent. Owned by the widget.
class DropTarget : public QObject {
 public:
  using Accepts = std::function<bool(const QMimeData*)>;
  using OnDrop = std::function<void(const QMimeData*)>;
  // widget receives the drop events (for a scroll area, its viewport).
  static DropTarget* install(QWidget* widget, Accepts accepts, OnDrop onDrop);

  // A file list with at least one local file or folder.
  static bool hasLocalFiles(const QMimeData* data);
  // Text that is no file list: a file manager offers its files as text as well.
  static bool hasTextOnly(const QMimeData* data);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DropTarget(QWidget* widget, Accepts accepts, OnDrop onDrop);
  Accepts m_accepts;
  OnDrop m_onDrop;
};
