// The main() of a window test: a display-less platform unless one is named, the web engine's
// sandbox off (it refuses to start as root otherwise), and runtime and cache folders of its own
// so that tests neither need nor touch a user's.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#define FERN_OFFSCREEN_TEST_MAIN(TestClass)                                           \
  int main(int argc, char** argv) {                                                   \
    QTemporaryDir home;                                                               \
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("run")).toUtf8());        \
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());       \
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());         \
    QDir().mkpath(home.filePath(QStringLiteral("run")));                              \
    QFile::setPermissions(home.filePath(QStringLiteral("run")),                       \
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);    \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                               \
      qputenv("QT_QPA_PLATFORM", "offscreen");                                        \
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))                   \
      qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                                    \
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                       \
    QApplication app(argc, argv);                                                     \
    TestClass test;                                                                   \
    return QTest::qExec(&test, argc, argv);                                           \
  }
