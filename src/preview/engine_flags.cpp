#include "preview/engine_flags.h"

#include <QtGlobal>

namespace {

const QByteArray kFlagsVariable = QByteArrayLiteral("QTWEBENGINE_CHROMIUM_FLAGS");
const QByteArray kScriptEngineSwitch = QByteArrayLiteral("--js-flags=");

}  // namespace

QByteArray withPreviewEngineFlags(const QByteArray& given) {
  // The engine takes the last of two such switches whole: one of the user's is kept instead.
  if (given.contains(kScriptEngineSwitch)) return given;
  const QByteArray ours = kScriptEngineSwitch + "--heap-growing-percent=5";
  return given.trimmed().isEmpty() ? ours : given + ' ' + ours;
}

void addPreviewEngineFlags() {
  qputenv(kFlagsVariable.constData(), withPreviewEngineFlags(qgetenv(kFlagsVariable.constData())));
}
