// Why the keyring could not be used, in the user's language: QtKeychain's error code says what
// kind of failure it was, the D-Bus error name in its English text (when there is one) says
// more; the English text itself only follows in brackets.
#pragma once

#include <QString>

namespace album {

// keychainError: a QKeychain::Error; errorString: the job's own text; sessionBus: whether this
// process is connected to the session's D-Bus, which the keyring is reached through.
QString keyringReason(int keychainError, const QString& errorString, bool sessionBus = true);

}  // namespace album
