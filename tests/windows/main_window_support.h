// Support for the tests that drive MainWindow: fakes of the window's services, an application folder
// of its own (the current directory while a test runs), settings files written to order, and
// waits for the browser pane.
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "generate/generation_run.h"
#include "imagelist/list_procedures.h"
#include "widgets/colour_button.h"
#include "mainwindow/image_list_view.h"
#include "widgets/line_widget.h"
#include "mainwindow/main_window.h"
#include "widgets/window_services.h"
#include "platform/cp932.h"
#include "preview/browser_pane.h"
#include "support/fake_prompt.h"
#include "support/settings_text.h"
#include "windows/find_control.h"

class FakeColourPicker : public ColourPicker {
 public:
  std::optional<album::ColourNumber> pickColour(QWidget*, album::ColourNumber initial) override {
    ++calls;
    initials.push_back(initial);
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<std::optional<album::ColourNumber>> answers;  // nullopt: the user cancels
  int calls = 0;
  std::vector<album::ColourNumber> initials;  // the colour each dialog opened at
};

class FakeFileDialogs : public FileDialogs {
 public:
  struct Call {
    bool save = false;
    QStringList filters;
    int filterIndex = 0;
    QString startName;
  };
  std::optional<QString> openFileName(QWidget*, const QStringList& filters, int filterIndex,
                                      const QString& startName) override {
    return record(false, filters, filterIndex, startName);
  }
  std::optional<QString> saveFileName(QWidget*, const QStringList& filters, int filterIndex,
                                      const QString& startName) override {
    return record(true, filters, filterIndex, startName);
  }
  QStringList answers;  // a null QString(): the user cancels
  QList<Call> calls;

 private:
  std::optional<QString> record(bool save, const QStringList& filters, int index,
                                const QString& start) {
    calls.append({save, filters, index, start});
    const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
    if (answer.isNull()) return std::nullopt;
    return answer;
  }
};

// The folder dialog: answers from a queue (a null QString() or an empty queue: the user
// cancels), and records what each opening showed.
class FakeFolderChooser : public FolderChooser {
 public:
  struct Call {
    QString title;
    QString startFolder;
  };
  std::optional<QString> chooseFolder(QWidget*, const QString& title,
                                      const QString& startFolder) override {
    calls.append({title, startFolder});
    const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
    if (answer.isNull()) return std::nullopt;
    return answer;
  }
  QStringList answers;
  QList<Call> calls;
};

class FixedClock : public album::Clock {
 public:
  QString timeOfDay() override {
    return times.isEmpty() ? QStringLiteral("12:00:00") : times.takeFirst();
  }
  QStringList times;
};

// A fresh application folder that is the current directory for the life of the object.
class AppFolder {
 public:
  AppFolder() : m_previous(QDir::currentPath()) {
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
  }
  ~AppFolder() { QDir::setCurrent(m_previous); }
  // The application folder as the window holds it, ending in "/".
  QString path() const { return QDir::currentPath() + u'/'; }
  QString file(const QString& name) const { return path() + name; }
  void mkdir(const QString& name) const { QDir(m_dir.path()).mkpath(name); }
  void write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    QDir().mkpath(QFileInfo(f).absolutePath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QByteArray read(const QString& name) const {
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A picture of w x h pixels in one colour, as a JPEG (or by the name's extension).
  void picture(const QString& name, int w, int h, QColor colour = Qt::red) const {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(file(name)).absolutePath());
    QVERIFY(image.save(file(name)));
  }
  // The shipped template folder, copied in.
  void copyTemplates() const {
    const QString from = QStringLiteral(FERN_SOURCE_DATA_DIR "/tt1-デフォルト");
    mkdir(QStringLiteral("tt1-デフォルト"));
    for (const QString& name : QDir(from).entryList(QDir::Files))
      QFile::copy(from + u'/' + name, file(QStringLiteral("tt1-デフォルト/") + name));
  }

 private:
  QString m_previous;
  QTemporaryDir m_dir;
};

// The lines of a code page 932 file with CR LF line ends.
inline QStringList cp932Lines(const QByteArray& bytes) {
  QStringList lines = album::decodeCp932(bytes).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The window with fakes for every service.
struct WindowHarness {
  FakePrompt prompt;
  FakeColourPicker picker;
  FakeFileDialogs dialogs;
  FixedClock clock;
  FakeFolderChooser folders;
  std::unique_ptr<MainWindow> window;

  MainWindow& open() {
    WindowServices services;
    services.prompt = &prompt;
    services.colourPicker = &picker;
    services.fileDialogs = &dialogs;
    services.clock = &clock;
    services.folderChooser = &folders;
    window = std::make_unique<MainWindow>(services);
    return *window;
  }
  MainWindow* operator->() { return window.get(); }
  MainWindow& operator*() { return *window; }
  // Closes the window (the shut-down) and drops it.
  void close() {
    if (window) window->close();
    window.reset();
  }
};

// What another program offers when the user drags from it. A file manager offers its files as
// a file list and the same addresses as plain text.
inline QMimeData* fileDrop(const QStringList& paths) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  QStringList text;
  for (const QString& p : paths) {
    urls << QUrl::fromLocalFile(p);
    text << urls.last().toString();
  }
  data->setUrls(urls);
  data->setText(text.join(u'\n'));
  return data;
}

// A browser dragging a picture or a link out of a web page: web addresses only.
inline QMimeData* browserDrop(const QStringList& addresses) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& a : addresses) urls << QUrl(a);
  data->setUrls(urls);
  return data;
}

// An editor dragging a selected text.
inline QMimeData* textDrop(const QString& text) {
  auto* data = new QMimeData;
  data->setText(text);
  return data;
}

// Drags data from another program over the window to the centre of target and lets go, the way
// the toolkit delivers such a drag: to the window, which finds the control under the cursor
// that takes drops. The drop follows only when the drag was taken there (the cursor said so);
// returns whether it was. Takes the data; shows the window when it is hidden.
inline bool dropOn(QWidget* target, QMimeData* data) {
  const std::unique_ptr<QMimeData> owned(data);
  QWidget* window = target->window();
  if (!window->isVisible()) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return false;
  }
  QWindow* handle = window->windowHandle();
  const QPoint at = target->mapTo(window, target->rect().center());
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &enter);
  QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
  if (enter.isAccepted() && enter.dropAction() != Qt::IgnoreAction) {
    move.setDropAction(enter.dropAction());
    move.accept();
  }
  QCoreApplication::sendEvent(handle, &move);
  if (!move.isAccepted() || move.dropAction() == Qt::IgnoreAction) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(handle, &leave);
    return false;
  }
  QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &drop);
  // What the window does after the drop has been answered (the list copies its pictures then).
  QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
  return drop.isAccepted();
}

// The entries of the window's list, with "|" for a separator line and "D" for a dummy entry.
inline QString entriesOf(MainWindow& w) {
  QStringList out;
  for (const QString& e : w.imageList().entries())
    out << (e == album::ImageList::kSeparator ? QStringLiteral("|")
            : e == album::ImageList::kDummy   ? QStringLiteral("D")
                                       : e);
  return out.join(u' ');
}

inline QString selectedOf(MainWindow& w) {
  QStringList out;
  for (int row : w.imageList().selectedRows()) out << QString::number(row);
  return out.join(u' ');
}

// Waits until the list page the window writes off its own thread is written and the preview
// has been pointed at it (or at most 20 s); false when it is still being written.
inline bool listPageSettled(MainWindow& w) {
  QElapsedTimer waited;
  waited.start();
  while (w.listPageRefreshing() && waited.elapsed() < 20000) QTest::qWait(5);
  return !w.listPageRefreshing();
}

// A control's place on the window's client area, in twips (the colour rows hold their controls
// in a row widget of their own).
inline QRectF twipsOf(QWidget* w) {
  auto* main = qobject_cast<QMainWindow*>(w->window());
  QWidget* client = main ? main->centralWidget() : w->parentWidget();
  const QPoint at = w->parentWidget() == client ? w->pos() : w->mapTo(client, QPoint(0, 0));
  return QRectF(at.x() * 15.0, at.y() * 15.0, w->width() * 15.0, w->height() * 15.0);
}

// One pixel is 15 twips: designed values that are no whole number of pixels are rounded.
inline bool near(double actual, double expected) { return std::abs(actual - expected) <= 15; }

// An album of the window tests: an application folder with the output folder html/, a picture
// in images/ for each entry named *.jpg, frn.ini written from settings (the output folder filled
// in, header "t" unless it names one), and the window opened on it, shown and active.
struct WindowAlbum {
  AppFolder app;
  WindowHarness h;
  MainWindow* w = nullptr;

  explicit WindowAlbum(SettingsText settings) {
    app.mkdir("html");
    for (const QString& e : settings.entries) {
      const QString name = e.section(u'/', 0, 0);
      if (name.endsWith(QStringLiteral(".jpg"))) app.picture("images/" + name, 30, 20);
    }
    settings.filePath = app.file("html");
    if (settings.header.isEmpty()) settings.header = QStringLiteral("t");
    app.write("frn.ini", settings.bytes());
    w = &h.open();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
  }
  // Marks exactly rows, with current as the current entry.
  void select(const QList<int>& rows, int current) {
    album::ImageList& list = w->imageList();
    list.setEnabled(false);
    album::UnSelect(list);
    for (int r : rows) list.setSelected(r, true);
    list.setCurrentIndex(current);
    list.setEnabled(true);
  }
};

// The settings of an album of these entries, the rest as a new album has them.
inline SettingsText albumSettings(const QStringList& entries) {
  SettingsText settings;
  settings.entries = entries;
  return settings;
}
