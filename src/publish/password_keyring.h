// Passwords of destinations in the system's keyring (the Secret Service, through QtKeychain),
// never in a file of ours: QtKeychain's file fallback stays off, so a machine without a keyring
// keeps nothing and the user types the password each time. Each call answers later, through the
// event loop of the thread it was made on, so that a slow keyring never stops a window.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "publish/destination.h"

namespace album {

struct KeyringAnswer {
  bool available = false;  // the keyring answered (a read that found nothing is available too)
  QString password;        // what a read found; empty when nothing is kept
  QString reason;          // Japanese: why the keyring could not be used
};
using KeyringDone = std::function<void(const KeyringAnswer&)>;

// The entry a destination's password is kept under: protocol, user, host and port (the folder
// does not change the password).
QString keyringAccount(const Destination& destination);

// done is called once, on context's thread, unless context is gone by then.
void readPassword(const Destination& destination, QObject* context, KeyringDone done);
void writePassword(const Destination& destination, const QString& password, QObject* context,
                   KeyringDone done);
// For a command with nothing else to do meanwhile: reads on this thread, running its event loop
// until the keyring answers or timeoutMs passed (then not available, with the reason).
KeyringAnswer readPasswordAndWait(const Destination& destination, int timeoutMs);
// Removes the kept password (one the host refused); nothing kept is no error.
void forgetPassword(const Destination& destination, QObject* context, KeyringDone done);

}  // namespace album
