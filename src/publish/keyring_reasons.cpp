/*
 * Turns the outcome of a keyring request into a Japanese text for the user. keyringReason tries
 * its sources from the most precise to the vaguest: the D-Bus error name that byDBusName finds in
 * the message, then the lack of a session bus, then the QKeychain code. The first to give a text
 * wins, and it goes to withDetail along with the raw message.
 */
#include "publish/keyring_reasons.h"

#include <qt6keychain/keychain.h>

#include <QRegularExpression>
#include <iterator>

#include "publish/transfer_reasons.h"

namespace album {

namespace {

struct DBusReason {
  const char* name;  // the last part of the error's name: org.freedesktop.DBus.Error.<name>
  const char* reason;
};

// The D-Bus errors a keyring request meets on a desktop without a keyring, a locked one or a
// bus that is not there; the Secret Service's own errors by the same last part.
constexpr DBusReason kDBusReasons[] = {
    {"ServiceUnknown", "キーリングのサービス（Secret Service）が動いていません"},
    {"NameHasNoOwner", "キーリングのサービス（Secret Service）が動いていません"},
    {"NoReply", "キーリングが時間内に応答しませんでした"},
    {"Timeout", "キーリングが時間内に応答しませんでした"},
    {"TimedOut", "キーリングが時間内に応答しませんでした"},
    {"Disconnected", "セッションの D-Bus に接続できません"},
    {"NoServer", "セッションの D-Bus に接続できません"},
    {"NoNetwork", "セッションの D-Bus に接続できません"},
    {"FileNotFound", "セッションの D-Bus に接続できません"},
    {"AccessDenied", "キーリングへのアクセスが拒否されました"},
    {"AuthFailed", "キーリングへのアクセスが拒否されました"},
    {"UnknownMethod", "キーリングがこの操作に対応していません"},
    {"UnknownObject", "キーリングがこの操作に対応していません"},
    {"UnknownInterface", "キーリングがこの操作に対応していません"},
    {"NotSupported", "キーリングがこの操作に対応していません"},
    {"IsLocked", "キーリングがロックされています"},
    {"NoSession", "キーリングとのセッションを開けません"},
    {"NoSuchObject", "キーリングに保存先が見つかりません"},
};

// Looks only at the first error name in the text. "org.freedesktop.Secret.Error.IsLocked: …"
// captures "IsLocked", since the capture stops at the first character that is no letter. An empty
// result means no name was found or the table lacks it, and the caller then falls back to its
// other sources.
QString byDBusName(const QString& text) {
  // org.freedesktop.DBus.Error.ServiceUnknown, org.freedesktop.Secret.Error.IsLocked …
  static const QRegularExpression name(QStringLiteral("\\borg\\.freedesktop\\.[A-Za-z.]*Error\\.([A-Za-z]+)"));
  const QRegularExpressionMatch match = name.match(text);
  if (!match.hasMatch()) return {};
  // Names must match whole and in the same letter case. They are ASCII, but the reasons are UTF-8
  // and would be garbled if read as Latin-1.
  for (const DBusReason& r : kDBusReasons)
    if (match.captured(1) == QLatin1String(r.name)) return QString::fromUtf8(r.reason);
  return {};
}

}  // namespace

QString keyringReason(int keychainError, const QString& errorString, bool sessionBus) {
  QString reason = byDBusName(errorString);
  // Without a bus, AccessDenied, say, gives the bus text and not its own from the switch. NoError
  // and EntryNotFound are left out because they are answers, not failures, and keep their own
  // texts.
  if (reason.isEmpty() && !sessionBus && keychainError != QKeychain::NoError &&
      keychainError != QKeychain::EntryNotFound)
    reason = QStringLiteral("セッションの D-Bus に接続できません");
  if (reason.isEmpty()) {
    // The default branch takes OtherError and any number without a case here, so reason is never
    // empty after the switch.
    switch (QKeychain::Error(keychainError)) {
      case QKeychain::NoError:
        reason = QStringLiteral("キーリングは使えます");
        break;
      case QKeychain::EntryNotFound:
        reason = QStringLiteral("キーリングにパスワードが保存されていません");
        break;
      case QKeychain::CouldNotDeleteEntry:
        reason = QStringLiteral("キーリングからパスワードを削除できません");
        break;
      case QKeychain::AccessDeniedByUser:
      case QKeychain::AccessDenied:
        reason = QStringLiteral("キーリングへのアクセスが拒否されました");
        break;
      case QKeychain::NoBackendAvailable:
        reason = QStringLiteral("使えるキーリング（Secret Service）がありません");
        break;
      case QKeychain::NotImplemented:
        reason = QStringLiteral("この環境ではキーリングを使えません");
        break;
      default:
        reason = QStringLiteral("キーリング（Secret Service）を使えません");
        break;
    }
  }
  // The message goes along even when the reason was read from it, so an error name the table lacks
  // is still passed on.
  return withDetail(reason, errorString);
}

}  // namespace album
