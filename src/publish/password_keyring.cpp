/*
 * Runs keyring jobs and turns the end of each into a KeyringAnswer. Reading, writing and
 * forgetting differ only in the job they build; one shared function sets the entry's key, so all
 * three reach the same entry. The waiting read wraps the asynchronous one in a local event loop
 * with a time limit.
 */
#include "publish/password_keyring.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QEventLoop>
#include <QTimer>
#include <optional>

#include "publish/keyring_reasons.h"

namespace album {

namespace {

const QString kService = QStringLiteral("fernlightpage");

// Starts job and hands its answer to done on context's thread; the job deletes itself.
void run(QKeychain::Job* job, const Destination& destination, QObject* context, KeyringDone done) {
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  job->setKey(keyringAccount(destination));
  // With context as the receiver, Qt drops the connection when context is destroyed, so done does
  // not run on objects that went with it.
  QObject::connect(job, &QKeychain::Job::finished, context, [done](QKeychain::Job* finished) {
    KeyringAnswer answer;
    switch (finished->error()) {
      case QKeychain::NoError:
        answer.available = true;
        // The cast gives null for a write or delete job, whose answer then keeps an empty
        // password.
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
          answer.password = read->textData();
        break;
      case QKeychain::EntryNotFound:
        answer.available = true;
        break;
      default:
        // The bus the job went through is this process's session bus: connected once, kept.
        answer.reason = keyringReason(finished->error(), finished->errorString(),
                                      QDBusConnection::sessionBus().isConnected());
        break;
    }
    done(answer);
  });
  job->start();
}

}  // namespace

QString keyringAccount(const Destination& destination) {
  // The folder is cleared in a copy, so destinations that differ only in it share one entry.
  // Forming this text differently would leave passwords kept earlier out of reach.
  Destination host = destination;
  host.folder.clear();
  host.port = host.effectivePort();
  return host.address();
}

void readPassword(const Destination& destination, QObject* context, KeyringDone done) {
  run(new QKeychain::ReadPasswordJob(kService), destination, context, std::move(done));
}

KeyringAnswer readPasswordAndWait(const Destination& destination, int timeoutMs) {
  QEventLoop loop;
  std::optional<KeyringAnswer> answer;
  // The loop is also the context: after a timeout it is destroyed on return, so a late answer
  // cannot reach the lambda and its references to locals.
  readPassword(destination, &loop, [&](const KeyringAnswer& a) {
    answer = a;
    loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  // A quit before exec has no effect, so an answer already here must skip the wait.
  if (!answer) loop.exec();
  if (answer) return *answer;
  return {false, {},
          QStringLiteral("キーリングが %1 秒以内に応答しませんでした").arg(timeoutMs / 1000)};
}

void writePassword(const Destination& destination, const QString& password, QObject* context,
                   KeyringDone done) {
  auto* job = new QKeychain::WritePasswordJob(kService);
  job->setTextData(password);
  run(job, destination, context, std::move(done));
}

void forgetPassword(const Destination& destination, QObject* context, KeyringDone done) {
  run(new QKeychain::DeletePasswordJob(kService), destination, context, std::move(done));
}

}  // namespace album
