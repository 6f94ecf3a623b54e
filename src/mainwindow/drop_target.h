// Drops onto the window and its controls. File managers hand over file lists as text/uri-list;
// the handlers of the window take the dropped paths (files and folders) in the order of the
// source, or the dropped text.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

// The dropped paths: local files as native paths, other addresses as their text.
QStringList droppedPaths(const QMimeData* data);

// Makes a widget a drop target of its own: a drop whose data `accepts` takes is handed to
// `onDrop`, and no drop reaches the widget's own drop handling or its parent. Owned by the widget.
class DropTarget : public QObject {
 public:
  using Accepts = std::function<bool(const QMimeData*)>;
  using OnDrop = std::function<void(const QMimeData*)>;
  // widget receives the drop events (for a scroll area, its viewport).
  static DropTarget* install(QWidget* widget, Accepts accepts, OnDrop onDrop);

  static bool hasUrls(const QMimeData* data);
  static bool hasText(const QMimeData* data);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DropTarget(QWidget* widget, Accepts accepts, OnDrop onDrop);
  Accepts m_accepts;
  OnDrop m_onDrop;
};
