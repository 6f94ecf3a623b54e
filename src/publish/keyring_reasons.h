// Why the keyring could not be used, in the user's language: QtKeychain's error code says what
// kind of failure it was, the D-Bus error name in its English text (when there is one) says
// more; the English text itself only follows in brackets.
#pragma once

#include <QString>

namespace album {

// keychainError: a QKeychain::Error; errorString: the job's own text.
QString keyringReason(int keychainError, const QString& errorString);

}  // namespace album
