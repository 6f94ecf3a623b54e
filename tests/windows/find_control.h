// Tests reach a window's controls the way a reader of the window finds them: by the designed
// control name each keeps as its objectName.
#pragma once

#include <QObject>
#include <QtGlobal>

// The child of window named name, of type T. A missing control ends the test run at once with
// its name: every test after it would only fail on a null pointer.
template <typename T>
T* control(const QObject& window, const char* name) {
  T* found = window.findChild<T*>(QLatin1String(name));
  if (!found) qFatal("no control named %s of the type asked for", name);
  return found;
}
