// Runs the built program headless, as a user's script would: `fernlightpage --generate PROJECT
// --yes` with the application folder as the current directory. A run that does not end within
// the guard time is killed and counts as a hang.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <ostream>

struct ProcessResult {
  bool started = false;
  bool finished = false;  // ended by itself within the guard time
  bool crashed = false;   // ended by a signal (a sanitizer report aborts)
  int exitCode = -1;
  QString out;  // standard output and error as UTF-8 text
  QString err;
};

inline ProcessResult runAlbumProgram(const QString& appFolder, const QStringList& arguments,
                                     int guardSeconds = 300) {
  ProcessResult r;
  QProcess p;
  p.setWorkingDirectory(appFolder);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(FERN_BINARY), arguments);
  r.started = p.waitForStarted(30000);
  if (!r.started) return r;
  r.finished = p.waitForFinished(guardSeconds * 1000);
  if (!r.finished) {
    p.kill();
    p.waitForFinished(30000);
  }
  r.crashed = p.exitStatus() == QProcess::CrashExit;
  r.exitCode = p.exitCode();
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

inline void PrintTo(const ProcessResult& r, std::ostream* os) {
  *os << "exit " << r.exitCode << (r.crashed ? " (crashed)" : "") << (r.finished ? "" : " (hung)")
      << "\nstderr: " << r.err.left(2000).toStdString();
}
