#include "publish/remote_host.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>

#include "publish/certificate_probe.h"
#include "publish/content_digest.h"
#include "publish/known_hosts.h"
#include "publish/publish_log.h"
#include "publish/silence_watch.h"
#include "publish/transfer_reasons.h"
#include "publish/trusted_certificates.h"

namespace album {

namespace {

// libcurl wants its global set-up once, before any handle, from one thread.
void initCurlOnce() {
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

// The SSH key blob's own type name: a 32-bit length and the name come first.
QString keyTypeOf(const QByteArray& blob) {
  if (blob.size() < 4) return {};
  const quint32 length = qFromBigEndian<quint32>(blob.constData());
  if (length > quint32(blob.size() - 4)) return {};
  return QString::fromLatin1(blob.mid(4, length));
}

// A path as a command to the SFTP host names it: quoted, with quotes and backslashes escaped.
QByteArray quotedPath(const QString& path) {
  QByteArray bytes = path.toUtf8();
  bytes.replace("\\", "\\\\");
  bytes.replace("\"", "\\\"");
  return '"' + bytes + '"';
}

QByteArray renameCommand(const Destination& d, const QString& from, const QString& to) {
  return "rename " + quotedPath(d.remotePath(from)) + ' ' + quotedPath(d.remotePath(to));
}

class SList {
 public:
  ~SList() { curl_slist_free_all(m_list); }
  void add(const QByteArray& line) { m_list = curl_slist_append(m_list, line.constData()); }
  curl_slist* get() const { return m_list; }

 private:
  curl_slist* m_list = nullptr;
};

}  // namespace

struct RemoteHost::Impl {
  Destination destination;
  Credentials credentials;
  HostTrustFiles trust;
  Prompt& prompt;
  const std::atomic<bool>& cancel;
  CURL* curl = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  RemoteResult trustFailure;  // what the host key or certificate check found wrong
  QByteArray requestUrl;      // of the request under way, for the log
  bool reconnect = false;     // the last request lost its connection
  bool everConnected = false; // some request reached the host (this one or the one it came from)
  CURLcode lastCode = CURLE_OK;
  QByteArray headers;         // what quote commands answered (statvfs)
  std::function<void(qint64)> progress;
  QByteArray received;
  QFile* upload = nullptr;
  ContentDigest* uploadDigest = nullptr;  // takes the bytes of upload as they are read
  int silenceMs = kHostSilenceMs;
  SilenceWatch watch;  // outlives the handle: libcurl closes its sockets through it

  Impl(Destination d, Credentials c, HostTrustFiles t, Prompt& p, const std::atomic<bool>& x)
      : destination(std::move(d)), credentials(std::move(c)), trust(std::move(t)), prompt(p),
        cancel(x) {
    if (trust.knownHosts.isEmpty()) trust.knownHosts = defaultKnownHostsPath();
    if (trust.trustedCertificates.isEmpty()) trust.trustedCertificates = defaultTrustedCertificatesPath();
  }

  static size_t onWrite(char* data, size_t size, size_t count, void* self) {
    static_cast<Impl*>(self)->received.append(data, qsizetype(size * count));
    return size * count;
  }
  static size_t onRead(char* data, size_t size, size_t count, void* self) {
    Impl* impl = static_cast<Impl*>(self);
    const qint64 n = impl->upload->read(data, qint64(size * count));
    if (n < 0) return CURL_READFUNC_ABORT;
    if (impl->uploadDigest) impl->uploadDigest->add(data, qsizetype(n));
    return size_t(n);
  }
  static size_t onHeader(char* data, size_t size, size_t count, void* self) {
    static_cast<Impl*>(self)->headers.append(data, qsizetype(size * count));
    return size * count;
  }
  static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
    Impl* impl = static_cast<Impl*>(self);
    if (impl->cancel.load()) return 1;
    if (impl->progress) impl->progress(qint64(sent));
    return 0;
  }
  static int onHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match,
                       void* self) {
    return static_cast<Impl*>(self)->checkHostKey(found, match);
  }

  int checkHostKey(const curl_khkey* found, curl_khmatch match) {
    const QByteArray blob = found->len ? QByteArray(found->key, qsizetype(found->len))
                                       : QByteArray::fromBase64(QByteArray(found->key));
    const QString host = knownHostsName(destination.host, destination.effectivePort());
    const QString fingerprint = sshFingerprint(blob);
    if (match == CURLKHMATCH_OK) return CURLKHSTAT_FINE;
    if (match == CURLKHMATCH_MISMATCH) {
      qCWarning(lcPublish) << "host key refused:" << host << "offers" << fingerprint
                           << "which differs from the key in" << trust.knownHosts;
      trustFailure = RemoteResult::Error(
          RemoteResult::Failure::HostKeyChanged,
          QStringLiteral("警告: %1 のホスト鍵が、%2 に登録されている鍵と違います。"
                         "相手が本物のサーバーでない（なりすまし）おそれがあるため、接続を中止しました。"
                         "\r受け取った鍵: %3")
              .arg(host, trust.knownHosts, fingerprint));
      return CURLKHSTAT_REJECT;
    }
    const QString type = keyTypeOf(blob);
    watch.hold(true);
    const bool yes = prompt.askYesNo(
        QStringLiteral("%1 のホスト鍵はまだ登録されていません。\r鍵の種類: %2\r指紋: %3\r"
                       "このサーバーで間違いなければ「はい」を押してください。鍵を %4 に登録して接続します。")
            .arg(host, type, fingerprint, trust.knownHosts));
    watch.hold(false);
    if (!yes) {
      qCWarning(lcPublish) << "host key not accepted by the user:" << host << fingerprint;
      trustFailure = RemoteResult::Error(
          RemoteResult::Failure::HostNotTrusted,
          QStringLiteral("%1 のホスト鍵が承認されなかったため、接続しませんでした").arg(host));
      return CURLKHSTAT_REJECT;
    }
    const Status added = addKnownHost(trust.knownHosts, destination.host,
                                      destination.effectivePort(), type, blob);
    if (!added.ok) {
      qCWarning(lcPublish) << "host key not recorded:" << added.message();
      prompt.showMessage(QStringLiteral("ホスト鍵を登録できませんでした: ") + added.message());
    }
    qCDebug(lcPublish) << "host key recorded for" << host << fingerprint;
    return CURLKHSTAT_FINE;
  }

  // Starts a request on the kept handle: the connection stays, the options are set anew.
  void begin(const QByteArray& url) {
    initCurlOnce();
    if (!curl)
      curl = curl_easy_init();
    else
      curl_easy_reset(curl);
    errorBuffer[0] = 0;
    received.clear();
    headers.clear();
    trustFailure = {};
    requestUrl = url;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    watch.attach(curl);
    // The login included: libcurl counts the SSH handshake and the FTP greeting to the connect.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(silenceMs));
    // With no limit for the whole request libcurl waits for the SFTP host's answers after the
    // bytes (close, rename) with a zero timeout, spinning on the socket and taking the processor
    // from the host at the other end; a week bounds no real transfer, a stalled one is caught below.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 7L * 24 * 3600);
    // A connection that carries nothing for the limit is lost, whatever the socket says; an FTP
    // host's answer to a command is awaited as long. What libcurl leaves unbounded (an SSH
    // connection's goodbye) the watch ends.
    const long silenceSeconds = std::max(1L, long((silenceMs + 999) / 1000));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, silenceSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, silenceSeconds);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Impl::onWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    if (reconnect) curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    const QByteArray user = destination.user.toUtf8();
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    const QByteArray password = credentials.password.toUtf8();
    if (destination.protocol == Destination::Protocol::Sftp) {
      curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES,
                       long(CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_PASSWORD |
                            CURLSSH_AUTH_KEYBOARD | CURLSSH_AUTH_AGENT));
      const QByteArray knownHosts = QFile::encodeName(trust.knownHosts);
      curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts.constData());
      curl_easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, &Impl::onHostKey);
      curl_easy_setopt(curl, CURLOPT_SSH_KEYDATA, this);
      if (!credentials.identityFile.isEmpty()) {
        const QByteArray key = QFile::encodeName(credentials.identityFile);
        curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, key.constData());
        if (!password.isEmpty()) curl_easy_setopt(curl, CURLOPT_KEYPASSWD, password.constData());
      } else if (!password.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
      }
    } else {
      if (!password.isEmpty()) curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
      if (destination.protocol == Destination::Protocol::Ftps) {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        const QByteArray pin = trustedCertificatePin(trust.trustedCertificates, destination.host,
                                                     destination.effectivePort());
        if (!pin.isEmpty()) {
          // A certificate the user accepted by its fingerprint: its key must be this one.
          curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
          curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
          curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, pin.constData());
        }
      }
    }
  }

  // An FTP-over-TLS host whose certificate no authority vouches for: shown to the user by its
  // fingerprint; accepted, its key is pinned for this host from now on and the request goes on.
  bool acceptCertificate() {
    const int port = destination.effectivePort();
    if (!trustedCertificatePin(trust.trustedCertificates, destination.host, port).isEmpty())
      return false;  // pinned already: a different key is no question to ask
    const ProbedCertificate probed = probeCertificate(destination.host, port);
    if (probed.pin.isEmpty()) return false;
    QString warnings = certificateWarnings(probed, destination.host, QDateTime::currentDateTimeUtc());
    if (!warnings.isEmpty()) warnings += u'\r';
    const bool yes = prompt.askYesNo(
        QStringLiteral("%1:%2 の証明書は信頼できる認証局のものではありません（自己署名など）。\r"
                       "発行先: %3\r指紋 (SHA-256): %4\r"
                       "%5このサーバーの証明書に間違いなければ「はい」を押してください。以後この証明書を信頼します。")
            .arg(destination.host)
            .arg(port)
            .arg(probed.subject, probed.fingerprint, warnings));
    if (!yes) {
      qCWarning(lcPublish) << "certificate not accepted by the user:" << destination.host
                           << probed.fingerprint;
      trustFailure = RemoteResult::Error(
          RemoteResult::Failure::HostNotTrusted,
          QStringLiteral("%1 の証明書が承認されなかったため、接続しませんでした").arg(destination.host));
      return false;
    }
    const Status saved =
        rememberCertificatePin(trust.trustedCertificates, destination.host, port, probed.pin);
    if (!saved.ok) prompt.showMessage(QStringLiteral("証明書を記録できませんでした: ") + saved.message());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, probed.pin.constData());
    return true;
  }

  CURLcode watchedPerform() {
    watch.begin(silenceMs);
    const CURLcode code = curl_easy_perform(curl);
    watch.end();
    return code;
  }

  // One request; a failure is logged with the library's own words, as debug: some are expected
  // (a rename that finds the place taken), and the publisher warns of those that cost a file.
  RemoteResult perform() {
    const RemoteResult result = performOnce();
    if (!result.ok())
      qCDebug(lcPublish).nospace() << "request failed: " << requestUrl.constData() << ": "
                                   << result.message << " (curl " << int(lastCode) << ')';
    return result;
  }

  RemoteResult performOnce() {
    CURLcode code = watchedPerform();
    if (code == CURLE_PEER_FAILED_VERIFICATION &&
        destination.protocol == Destination::Protocol::Ftps && acceptCertificate()) {
      if (upload) upload->seek(0);
      if (uploadDigest) uploadDigest->restart();
      received.clear();
      code = watchedPerform();
    }
    reconnect = false;
    lastCode = code;
    // A request reached the host when its connect completed or it went over the kept connection:
    // a refused, unresolved or unanswered connect did not, and the user is told that the host
    // cannot be reached, not that it went away.
    curl_off_t connectTime = 0;
    long connects = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
    curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects);
    const bool reached =
        code == CURLE_OK ||
        ((connectTime > 0 || (connects == 0 && everConnected)) && code != CURLE_COULDNT_CONNECT &&
         code != CURLE_COULDNT_RESOLVE_HOST && code != CURLE_COULDNT_RESOLVE_PROXY);
    const bool hadConnection = everConnected;
    everConnected = everConnected || reached;
    if (code == CURLE_OK) return RemoteResult::Ok();
    using F = RemoteResult::Failure;
    if (watch.silenced() || code == CURLE_OPERATION_TIMEDOUT) {
      reconnect = true;
      const int seconds = (silenceMs + 999) / 1000;
      return RemoteResult::Error(
          F::HostSilent,
          everConnected
              ? QStringLiteral("サーバーが %1 秒間応答しないため、接続を切りました").arg(seconds)
              : QStringLiteral("サーバーに接続できません: %1 秒待っても応答がありません").arg(seconds));
    }
    long response = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    const QString detail = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    const auto error = [&](F failure, const QString& text) {
      return RemoteResult::Error(failure, withDetail(text, detail));
    };
    if (!trustFailure.ok()) return trustFailure;
    if (destination.protocol != Destination::Protocol::Sftp) {
      // The FTP host's own word, whatever the library made of it: 452 and 552 say the space ran
      // out, 451 that the host failed on its side (its disk, often): neither is worth a retry.
      if (response == 452 || response == 552)
        return error(F::DiskFull, QStringLiteral("サーバーのディスクがいっぱいです"));
      if (response == 451)
        return error(F::Other, QStringLiteral("サーバー側の問題で書き込めませんでした（サーバーの応答 451）"));
    }
    // The connection's failures are retried as a lost connection is; what the user reads tells
    // a host never reached from one that was reached and went away.
    const auto connection = [&](const QString& reason) {
      reconnect = true;
      QString headline;
      if (reached)
        headline = QStringLiteral("サーバーとの接続が切れました");
      else if (hadConnection)
        headline = QStringLiteral("サーバーとの接続が切れ、接続し直せません");
      else
        headline = QStringLiteral("サーバーに接続できません");
      return error(F::ConnectionLost, headline + QStringLiteral(": ") + reason);
    };
    switch (code) {
      case CURLE_LOGIN_DENIED:
        return error(F::LoginFailed, transferReason(code));
      case CURLE_PEER_FAILED_VERIFICATION:
        return error(F::HostNotTrusted, transferReason(code));
      case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return error(F::HostKeyChanged,
                     QStringLiteral("警告: %1 の証明書が、以前に承認したものと違います。"
                                    "相手が本物のサーバーでない（なりすまし）おそれがあるため、接続を中止しました")
                         .arg(destination.host));
      case CURLE_REMOTE_ACCESS_DENIED:
      case CURLE_UPLOAD_FAILED:
        // FTP: 553 and 550 say that writing is not allowed.
        return error(F::PermissionDenied, QStringLiteral("サーバー上で書き込みが許可されていません"));
      case CURLE_REMOTE_DISK_FULL:
        return error(F::DiskFull, transferReason(code));
      case CURLE_REMOTE_FILE_NOT_FOUND:
        return error(F::NotFound, transferReason(code));
      case CURLE_ABORTED_BY_CALLBACK:
        return RemoteResult::Error(F::Cancelled, transferReason(code));
      case CURLE_COULDNT_RESOLVE_HOST:
        // Not worth a retry: the name will not come to mean a host within seconds.
        return error(F::Other, QStringLiteral("サーバーに接続できません: ") + transferReason(code));
      case CURLE_COULDNT_CONNECT:
      case CURLE_SEND_ERROR:
      case CURLE_RECV_ERROR:
      case CURLE_GOT_NOTHING:
      case CURLE_PARTIAL_FILE:
      case CURLE_SSH:
      case CURLE_SSL_CONNECT_ERROR:
        return connection(transferReason(code));
      case CURLE_FAILED_INIT:
        // An SSH host that drops the connection before its greeting (too many logins under way
        // at once: OpenSSH's MaxStartups) is worth another try, as a lost connection is.
        if (destination.protocol != Destination::Protocol::Sftp)
          return error(F::Other, transferReason(code));
        return connection(QStringLiteral("SSH の接続を確立できません"));
      default:
        return error(F::Other, transferReason(code));
    }
  }
};

RemoteHost::RemoteHost(Destination destination, Credentials credentials, HostTrustFiles trust,
                       Prompt& prompt, const std::atomic<bool>& cancel)
    : m(std::make_unique<Impl>(std::move(destination), std::move(credentials), std::move(trust),
                               prompt, cancel)) {}

// The goodbye a connection takes on closing is given a short while: it is owed to a host that
// answers, and a silent one is not waited for.
constexpr int kGoodbyeMs = 2000;

RemoteHost::~RemoteHost() {
  if (!m->curl) return;
  m->watch.begin(std::min(m->silenceMs, kGoodbyeMs));
  curl_easy_cleanup(m->curl);
  m->watch.end();
}

std::unique_ptr<RemoteHost> RemoteHost::sibling() const {
  auto other = std::make_unique<RemoteHost>(m->destination, m->credentials, m->trust, m->prompt,
                                            m->cancel);
  other->setSilenceLimit(m->silenceMs);
  other->m->everConnected = m->everConnected;
  return other;
}

void RemoteHost::setSilenceLimit(int ms) { m->silenceMs = std::max(1, ms); }

void RemoteHost::abandon() {
  m->watch.abandon();
  m->reconnect = true;
}

QString RemoteHost::temporaryName(const QString& relative) {
  const qsizetype slash = relative.lastIndexOf(u'/');
  const quint64 tag = QRandomGenerator::system()->generate64();
  return relative.left(slash + 1) + u'.' + relative.mid(slash + 1) + u'.' +
         QStringLiteral("%1").arg(tag, 16, 16, QChar(u'0')) + QStringLiteral(".fernpart");
}

QString RemoteHost::partOf(const QString& listedName) {
  static const QRegularExpression part(QStringLiteral("^\\.(.+?)(?:\\.[0-9a-f]{16})?\\.fernpart$"));
  const QRegularExpressionMatch match = part.match(listedName);
  return match.hasMatch() ? match.captured(1) : QString();
}

bool RemoteHost::staysInside(const QString& relative) {
  if (relative.isEmpty() || relative.startsWith(u'/')) return false;
  for (const QChar c : relative)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  const QStringList parts = relative.split(u'/');
  return std::none_of(parts.begin(), parts.end(), [](const QString& part) {
    return part.isEmpty() || part == u"." || part == u"..";
  });
}

namespace {
RemoteResult outside(const QString& relative) {
  return RemoteResult::Error(RemoteResult::Failure::Other,
                             QStringLiteral("公開先のフォルダの外を指す名前です: %1").arg(relative));
}
}  // namespace

RemoteHost::Listing RemoteHost::list(const QString& relativeFolder) {
  Listing listing;
  QString folder = relativeFolder;
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  m->begin(m->destination.urlOf(folder));
  listing.result = m->perform();
  if (listing.result.failure == RemoteResult::Failure::NotFound ||
      (listing.result.failure == RemoteResult::Failure::PermissionDenied &&
       m->destination.protocol != Destination::Protocol::Sftp)) {
    // FTP refuses to change into a folder that is not there as into one it may not enter; a
    // folder truly closed to us shows when the files to go there are refused.
    listing.result = RemoteResult::Ok();
    return listing;
  }
  if (listing.result.ok()) {
    listing.exists = true;
    listing.entries = parseRemoteListing(m->received);
  }
  return listing;
}

RemoteResult RemoteHost::upload(const QString& localPath, const QString& relative,
                                const std::function<void(qint64)>& sent, bool occupied,
                                QByteArray* sha256) {
  if (!staysInside(relative)) return outside(relative);
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly))
    return RemoteResult::Error(RemoteResult::Failure::Other,
                               QStringLiteral("読み込めません: %1").arg(localPath));
  const QString temporary = temporaryName(relative);
  m->begin(m->destination.urlOf(temporary));
  ContentDigest digest;
  m->upload = &file;
  m->uploadDigest = sha256 ? &digest : nullptr;
  m->progress = sent;
  curl_easy_setopt(m->curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(m->curl, CURLOPT_READFUNCTION, &Impl::onRead);
  curl_easy_setopt(m->curl, CURLOPT_READDATA, m.get());
  curl_easy_setopt(m->curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
  curl_easy_setopt(m->curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
  SList after;
  const Destination& d = m->destination;
  if (d.protocol == Destination::Protocol::Sftp) {
    // SFTP's rename refuses to replace a file: the old one goes first ("*": its absence is fine).
    if (occupied) after.add("*rm " + quotedPath(d.remotePath(relative)));
    after.add(renameCommand(d, temporary, relative));
  } else {
    after.add("RNFR " + d.remotePath(temporary).toUtf8());
    after.add("RNTO " + d.remotePath(relative).toUtf8());
  }
  curl_easy_setopt(m->curl, CURLOPT_POSTQUOTE, after.get());
  RemoteResult result = m->perform();
  m->upload = nullptr;
  m->uploadDigest = nullptr;
  m->progress = {};
  if (d.protocol == Destination::Protocol::Sftp && !occupied && m->lastCode == CURLE_QUOTE_ERROR) {
    // Something came to the place after the host was listed: it goes, and the file arrived whole.
    m->begin(d.urlOf(relative.left(relative.lastIndexOf(u'/') + 1)));
    curl_easy_setopt(m->curl, CURLOPT_NOBODY, 1L);
    SList replace;
    replace.add("*rm " + quotedPath(d.remotePath(relative)));
    replace.add(renameCommand(d, temporary, relative));
    curl_easy_setopt(m->curl, CURLOPT_QUOTE, replace.get());
    result = m->perform();
  }
  if (d.protocol == Destination::Protocol::Sftp && m->lastCode == CURLE_SSH) {
    // OpenSSH's server reports a full disk as a plain failure: the free space it reports tells
    // it apart from a lost connection, and the part that did arrive is given back.
    const qint64 free = freeSpace(relative.section(u'/', 0, -2));
    if (free >= 0 && free < file.size()) {
      remove(temporary);
      return RemoteResult::Error(
          RemoteResult::Failure::DiskFull,
          QStringLiteral("サーバーのディスクがいっぱいです（空き %1 バイト、必要 %2 バイト）")
              .arg(free)
              .arg(file.size()));
    }
  }
  if (sha256 && result.ok()) *sha256 = digest.hex();
  return result;
}

qint64 RemoteHost::freeSpace(const QString& relativeFolder) {
  const Destination& d = m->destination;
  if (d.protocol != Destination::Protocol::Sftp) return -1;
  QString folder = relativeFolder;
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  m->begin(d.urlOf(folder));
  curl_easy_setopt(m->curl, CURLOPT_NOBODY, 1L);
  SList commands;
  commands.add("statvfs " + quotedPath(d.remotePath(relativeFolder)));
  curl_easy_setopt(m->curl, CURLOPT_QUOTE, commands.get());
  if (!m->perform().ok()) return -1;
  qint64 fragment = -1, available = -1;
  for (const QByteArray& line : m->headers.split('\n')) {
    if (line.startsWith("f_frsize: ")) fragment = line.mid(10).trimmed().toLongLong();
    if (line.startsWith("f_bavail: ")) available = line.mid(10).trimmed().toLongLong();
  }
  return fragment >= 0 && available >= 0 ? fragment * available : -1;
}

RemoteResult RemoteHost::remove(const QString& relative) {
  if (!staysInside(relative)) return outside(relative);
  const Destination& d = m->destination;
  const qsizetype slash = relative.lastIndexOf(u'/');
  m->begin(d.urlOf(relative.left(slash + 1)));
  curl_easy_setopt(m->curl, CURLOPT_NOBODY, 1L);
  SList commands;
  if (d.protocol == Destination::Protocol::Sftp)
    commands.add("rm " + quotedPath(d.remotePath(relative)));
  else
    commands.add("DELE " + d.remotePath(relative).toUtf8());
  curl_easy_setopt(m->curl, CURLOPT_POSTQUOTE, commands.get());
  return m->perform();
}

}  // namespace album
