// What the program logs while a LogCapture lives: the toolkit's message handler is replaced by
// one that keeps every message (from any thread) with its category, and the one before comes
// back at the end. For tests that a fault is logged, at what level and with what it names.
#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QtGlobal>

class LogCapture {
 public:
  struct Message {
    QtMsgType type;
    QString category;
    QString text;
  };

  LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::keep)) {
    QMutexLocker lock(&mutex());
    messages().clear();
  }
  ~LogCapture() { qInstallMessageHandler(m_previous); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Whether a message of this type in this category holds every one of parts.
  bool has(QtMsgType type, const QString& category, const QStringList& parts) const {
    QMutexLocker lock(&mutex());
    for (const Message& m : messages()) {
      if (m.type != type || m.category != category) continue;
      bool all = true;
      for (const QString& part : parts) all = all && m.text.contains(part);
      if (all) return true;
    }
    return false;
  }

  // Every message, one a line, for a failure's explanation.
  std::string all() const {
    QMutexLocker lock(&mutex());
    QString out;
    for (const Message& m : messages()) out += m.category + QStringLiteral(": ") + m.text + u'\n';
    return out.toStdString();
  }

 private:
  static QMutex& mutex() {
    static QMutex m;
    return m;
  }
  static QList<Message>& messages() {
    static QList<Message> kept;
    return kept;
  }
  static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    QMutexLocker lock(&mutex());
    messages().append({type, QString::fromLatin1(context.category), text});
  }

  QtMessageHandler m_previous;
};
