// The built program run as a user's script runs it: in a folder, with arguments, and what it
// gives back (exit status, standard output, standard error).
#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ProgramOutcome {
  int exitCode = -1;  // -2 when it crashed, -1 when it did not start or end in time
  QString out, err;
};

// FERN_BINARY with folder as its current directory (the application folder).
inline ProgramOutcome runProgram(const QString& folder, const QStringList& arguments) {
  QProcess p;
  p.setWorkingDirectory(folder);
  p.start(QStringLiteral(FERN_BINARY), arguments);
  ProgramOutcome o;
  if (!p.waitForStarted(30000) || !p.waitForFinished(120000)) return o;
  o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  o.out = QString::fromUtf8(p.readAllStandardOutput());
  o.err = QString::fromUtf8(p.readAllStandardError());
  return o;
}

inline bool haveProgram() { return QFileInfo(QStringLiteral(FERN_BINARY)).isExecutable(); }
