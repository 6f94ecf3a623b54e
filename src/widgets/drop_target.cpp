#include "widgets/drop_target.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

QStringList droppedPaths(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  return paths;
}

DropTarget::DropTarget(QWidget* widget, Accepts accepts, OnDrop onDrop)
    : QObject(widget), m_accepts(std::move(accepts)), m_onDrop(std::move(onDrop)) {
  widget->setAcceptDrops(true);
  widget->installEventFilter(this);
}

DropTarget* DropTarget::install(QWidget* widget, Accepts accepts, OnDrop onDrop) {
  return new DropTarget(widget, std::move(accepts), std::move(onDrop));
}

bool DropTarget::hasLocalFiles(const QMimeData* data) { return !droppedPaths(data).isEmpty(); }

// Explicit text only: Qt also offers a file list as text, and a file list is no page address.
bool DropTarget::hasTextOnly(const QMimeData* data) {
  return data && data->hasFormat(QStringLiteral("text/plain")) && !hasLocalFiles(data);
}

bool DropTarget::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (m_accepts(drag->mimeData())) {
        drag->acceptProposedAction();
      } else if (event->type() == QEvent::DragEnter) {
        // A drag enter that is ignored goes on to the parents, and the window would take what
        // this control refuses: it is kept here, with no action, which the cursor shows as
        // refused.
        drag->setDropAction(Qt::IgnoreAction);
        drag->accept();
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::DragLeave:
      return true;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!m_accepts(drop->mimeData())) {
        drop->ignore();
        return true;
      }
      drop->acceptProposedAction();
      m_onDrop(drop->mimeData());
      return true;
    }
    default:
      return false;
  }
}
