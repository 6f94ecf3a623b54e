// What the user reads when a transfer or the keyring fails: a Japanese reason for every libcurl
// error code and keyring failure, the library's English only in brackets after it, and a host
// that was never reached told apart from one that was reached and went away.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <qt6keychain/keychain.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QRegularExpression>
#include <atomic>
#include <thread>

#include "publish/keyring_reasons.h"
#include "publish/remote_host.h"
#include "publish/transfer_reasons.h"
#include "support/fake_prompt.h"
#include "support/qt_printers.h"
#include "support/ssh_server.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

// Whether text holds Japanese, and no English word other than the protocols' names.
bool japaneseOnly(const QString& text) {
  static const QRegularExpression kana(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  static const QStringList names{QStringLiteral("SSH"), QStringLiteral("TLS"),
                                 QStringLiteral("Secret"), QStringLiteral("Service"),
                                 QStringLiteral("Bus")};
  for (auto m = word.globalMatch(text); m.hasNext();)
    if (!names.contains(m.next().captured())) return false;
  return text.contains(kana);
}

TEST(TransferReasons, EveryCodeHasAJapaneseReason) {
  for (int code = 1; code <= int(CURL_LAST) + 1; ++code) {
    const QString reason = transferReason(code);
    EXPECT_TRUE(japaneseOnly(reason)) << code << ": " << reason.toStdString();
    EXPECT_NE(reason, QString::fromUtf8(curl_easy_strerror(CURLcode(code)))) << code;
  }
  // A code a newer library may add is no less a failure, and is named by its number.
  EXPECT_TRUE(transferReason(int(CURL_LAST) + 7).contains(QString::number(int(CURL_LAST) + 7)));
}

TEST(TransferReasons, TheCommonFailuresSayWhatToCheck) {
  const struct {
    CURLcode code;
    const char* says;
  } cases[] = {
      {CURLE_COULDNT_CONNECT, "ポート"},
      {CURLE_COULDNT_RESOLVE_HOST, "ホスト名が見つかりません"},
      {CURLE_LOGIN_DENIED, "パスワード"},
      {CURLE_REMOTE_DISK_FULL, "ディスクがいっぱい"},
      {CURLE_USE_SSL_FAILED, "TLS"},
      {CURLE_PEER_FAILED_VERIFICATION, "証明書"},
      {CURLE_SSH, "SSH"},
      {CURLE_ABORTED_BY_CALLBACK, "キャンセル"},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(transferReason(c.code).contains(QString::fromUtf8(c.says)))
        << c.code << ": " << transferReason(c.code).toStdString();
}

TEST(TransferReasons, TheLibrarysWordsFollowInBrackets) {
  EXPECT_EQ(withDetail(u"接続できません"_qs, u" Connection refused "_qs),
            u"接続できません (Connection refused)"_qs);
  EXPECT_EQ(withDetail(u"接続できません"_qs, QString()), u"接続できません"_qs);
}

TEST(KeyringReasons, ByTheDBusNameFirst_ThenByTheKeychainsCode) {
  const struct {
    QKeychain::Error code;
    const char* text;
    const char* says;
  } cases[] = {
      {QKeychain::OtherError,
       "org.freedesktop.DBus.Error.ServiceUnknown: The name org.freedesktop.secrets was not "
       "provided by any .service files",
       "動いていません"},
      {QKeychain::NoBackendAvailable, "org.freedesktop.DBus.Error.NoReply: Did not receive a reply",
       "応答しませんでした"},
      {QKeychain::OtherError, "org.freedesktop.Secret.Error.IsLocked: Cannot unlock", "ロック"},
      {QKeychain::OtherError, "Not connected to D-Bus server", "キーリング（Secret Service）を使えません"},
      {QKeychain::NoBackendAvailable, "No keychain service available", "使えるキーリング"},
      {QKeychain::AccessDeniedByUser, "", "拒否されました"},
      // A D-Bus name the table does not know leaves the keychain's code to speak.
      {QKeychain::AccessDenied, "org.freedesktop.DBus.Error.Spawn.Failed: x", "拒否されました"},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    const QString reason = keyringReason(c.code, text);
    EXPECT_TRUE(reason.contains(QString::fromUtf8(c.says))) << c.text << ": " << reason.toStdString();
    // The Japanese comes first; the English, when there is any, after it in brackets.
    EXPECT_TRUE(japaneseOnly(reason.section(QStringLiteral(" ("), 0, 0))) << reason.toStdString();
    if (!text.isEmpty()) {
      EXPECT_TRUE(reason.endsWith(QStringLiteral(" (") + text + u')')) << reason.toStdString();
    }
  }
  // Without a session bus no keyring can answer, whatever the keychain made of it.
  EXPECT_TRUE(keyringReason(QKeychain::OtherError, u"Could not connect: No such file or directory"_qs,
                            /*sessionBus=*/false)
                  .startsWith(u"セッションの D-Bus に接続できません (Could not connect"_qs));
}

// A port on the loopback address that takes each connection and closes it at once: the host
// is reached, and goes away before it says anything.
class ClosingListener {
 public:
  ClosingListener() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(m_socket, 8);
    getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &length);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] {
      for (int c; (c = accept(m_socket, nullptr, nullptr)) >= 0;) close(c);
    });
  }
  ~ClosingListener() {
    shutdown(m_socket, SHUT_RDWR);  // ends the accept
    m_thread.join();
    close(m_socket);
  }
  int port() const { return m_port; }

 private:
  int m_socket = socket(AF_INET, SOCK_STREAM, 0);
  int m_port = 0;
  std::thread m_thread;
};

// A host nobody listens at cannot be connected to; a host that took the connection and closed
// it lost it. Either is retried, as a lost connection is.
TEST(RemoteHostConnect, NeverReachedIsNotALostConnection) {
  ClosingListener closing;
  const struct {
    const char* scheme;
    bool listening;
    const char* says;
  } cases[] = {
      {"sftp", false, "サーバーに接続できません"},
      {"ftp", false, "サーバーに接続できません"},
      {"ftps", false, "サーバーに接続できません"},
      {"sftp", true, "サーバーとの接続が切れました"},
      {"ftp", true, "サーバーとの接続が切れました"},
      {"ftps", true, "サーバーとの接続が切れました"},
  };
  TempFolder home;
  for (const auto& c : cases) {
    const int port = c.listening ? closing.port() : SshServer::freePort();
    const auto d = Destination::parse(
        QStringLiteral("%1://me@127.0.0.1:%2/srv").arg(QLatin1String(c.scheme)).arg(port), nullptr);
    ASSERT_TRUE(d) << c.scheme;
    FakePrompt prompt;
    std::atomic<bool> cancel{false};
    RemoteHost host(*d, {}, {home.file(u"known_hosts"_qs), home.file(u"certificates.json"_qs)},
                    prompt, cancel);
    const RemoteResult result = host.list(QString()).result;
    const QString row = QStringLiteral("%1, %2: ").arg(QLatin1String(c.scheme)).arg(c.listening) +
                        result.message;
    EXPECT_EQ(result.failure, RemoteResult::Failure::ConnectionLost) << row.toStdString();
    EXPECT_TRUE(result.message.startsWith(QString::fromUtf8(c.says))) << row.toStdString();
    EXPECT_TRUE(japaneseOnly(result.message.section(QStringLiteral(" ("), 0, 0))) << row.toStdString();
    EXPECT_TRUE(prompt.questions.isEmpty()) << row.toStdString();
  }
}

}  // namespace
