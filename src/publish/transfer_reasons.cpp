/*
 * Turns a libcurl result code into a Japanese sentence for the user, and joins such a sentence
 * with a technical detail into one message. Both functions depend on their arguments alone and
 * keep no state, so the order of calls is free; what transferReason returns fits as the reason
 * that withDetail takes. Codes that leave the user with the same thing to know share one text, so
 * the code cannot be recovered from the sentence.
 */
#include "publish/transfer_reasons.h"

#include <curl/curl.h>

namespace album {

QString transferReason(int curlCode) {
  // The parameter is a plain int, so the header needs no curl.h; the cast back lets the labels be
  // libcurl's own names.
  switch (CURLcode(curlCode)) {
    case CURLE_OK:
      // Success has a text too: an empty result never stands for it, so a caller has to test the
      // code itself.
      return QStringLiteral("成功しました");
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_NOT_BUILT_IN:
      return QStringLiteral("このプロトコルには対応していません");
    case CURLE_FAILED_INIT:
      return QStringLiteral("通信の準備ができませんでした");
    case CURLE_URL_MALFORMAT:
      return QStringLiteral("サーバーのアドレスの書き方が正しくありません");
    case CURLE_COULDNT_RESOLVE_PROXY:
      return QStringLiteral("プロキシのホスト名が見つかりません");
    case CURLE_COULDNT_RESOLVE_HOST:
      return QStringLiteral("ホスト名が見つかりません。ホストの綴りとネットワークを確かめてください");
    case CURLE_COULDNT_CONNECT:
      // libcurl gives this one code for a refused connection and for an unreachable host, so the
      // text names both. The two literals join into one string with nothing between them.
      return QStringLiteral("接続を拒否されたか、サーバーに届きません。ホスト、ポートと、サーバーが"
                            "動いているかを確かめてください");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
      return QStringLiteral("サーバーの応答を理解できません");
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_TFTP_PERM:
      return QStringLiteral("サーバー上でアクセスが許可されていません");
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PRET_FAILED:
      return QStringLiteral("データ用の接続を開けません");
    case CURLE_FTP_COULDNT_SET_TYPE:
      return QStringLiteral("転送モードを設定できません");
    case CURLE_PARTIAL_FILE:
      return QStringLiteral("ファイルが途中までしか届きませんでした");
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FILE_COULDNT_READ_FILE:
      return QStringLiteral("ファイルを読み出せません");
    case CURLE_QUOTE_ERROR:
      // The code says only that a command sent beside the transfer failed, not which one. The text
      // fits as long as those commands are renames and removals; another kind would need other
      // words.
      return QStringLiteral("サーバー上で名前の変更または削除ができません");
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_HTTP_POST_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_QUIC_CONNECT_ERROR:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_RTSP_CSEQ_ERROR:
    case CURLE_RTSP_SESSION_ERROR:
    case CURLE_LDAP_CANNOT_BIND:
    case CURLE_LDAP_SEARCH_FAILED:
    case CURLE_TFTP_ILLEGAL:
    case CURLE_TFTP_UNKNOWNID:
    case CURLE_TFTP_NOSUCHUSER:
      // Codes of HTTP, RTSP, LDAP and TFTP, which SFTP and FTP transfers have no use for, share
      // one general text.
      return QStringLiteral("このプロトコルの通信でエラーが起きました");
    case CURLE_WRITE_ERROR:
      // This and the read error below concern our own end, the data handed over by libcurl or
      // fetched for it; the refused upload between them is the host's.
      return QStringLiteral("受け取ったデータを書き込めません");
    case CURLE_UPLOAD_FAILED:
      return QStringLiteral("サーバーがファイルの書き込みを拒否しました");
    case CURLE_READ_ERROR:
      return QStringLiteral("送るファイルを読み込めません");
    case CURLE_OUT_OF_MEMORY:
      return QStringLiteral("メモリが足りません");
    case CURLE_OPERATION_TIMEDOUT:
      return QStringLiteral("時間内に応答がありませんでした");
    case CURLE_FTP_COULDNT_USE_REST:
    case CURLE_RANGE_ERROR:
    case CURLE_BAD_DOWNLOAD_RESUME:
      return QStringLiteral("途中からの転送ができません");
    case CURLE_SSL_CONNECT_ERROR:
      return QStringLiteral("暗号化（TLS）の接続を確立できません");
    case CURLE_FUNCTION_NOT_FOUND:
    case CURLE_BAD_FUNCTION_ARGUMENT:
    case CURLE_UNKNOWN_OPTION:
    case CURLE_SETOPT_OPTION_SYNTAX:
    case CURLE_RECURSIVE_API_CALL:
      return QStringLiteral("通信ライブラリの使い方に誤りがあります");
    case CURLE_ABORTED_BY_CALLBACK:
      // Every abort by a callback reads as a cancel, so a callback that stops a transfer for
      // another reason needs its own message.
      return QStringLiteral("キャンセルしました");
    case CURLE_INTERFACE_FAILED:
      return QStringLiteral("ネットワークインターフェースを使えません");
    case CURLE_GOT_NOTHING:
      return QStringLiteral("サーバーが何も返さずに接続を閉じました");
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
      return QStringLiteral("暗号化の機能を使えません");
    case CURLE_SEND_ERROR:
      return QStringLiteral("データを送れません");
    case CURLE_RECV_ERROR:
      return QStringLiteral("データを受け取れません");
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CLIENTCERT:
      return QStringLiteral("こちらの証明書に問題があります");
    case CURLE_SSL_CIPHER:
      return QStringLiteral("サーバーと共通の暗号方式がありません");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return QStringLiteral("サーバーの証明書を確認できません");
    case CURLE_FILESIZE_EXCEEDED:
      return QStringLiteral("ファイルが大きすぎます");
    case CURLE_USE_SSL_FAILED:
      return QStringLiteral("サーバーが暗号化（TLS）に応じません");
    case CURLE_SEND_FAIL_REWIND:
      return QStringLiteral("送り直すためにファイルを先頭に戻せません");
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
      return QStringLiteral("認証に失敗しました。ユーザー名、パスワードまたは鍵を確かめてください");
    case CURLE_TFTP_NOTFOUND:
    case CURLE_REMOTE_FILE_NOT_FOUND:
      return QStringLiteral("サーバーにありません");
    case CURLE_REMOTE_DISK_FULL:
      return QStringLiteral("サーバーのディスクがいっぱいです");
    case CURLE_REMOTE_FILE_EXISTS:
      return QStringLiteral("サーバーに同じ名前のファイルがすでにあります");
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
      return QStringLiteral("証明書の確認に使うファイルを読めません");
    case CURLE_SSH:
      return QStringLiteral("SSH の通信でエラーが起きました");
    case CURLE_SSL_SHUTDOWN_FAILED:
      return QStringLiteral("暗号化した接続をきちんと閉じられませんでした");
    case CURLE_AGAIN:
    case CURLE_UNRECOVERABLE_POLL:
      return QStringLiteral("ネットワークの読み書きを待てません");
    case CURLE_FTP_BAD_FILE_LIST:
      return QStringLiteral("サーバーのファイル一覧を読み取れません");
    case CURLE_CHUNK_FAILED:
      return QStringLiteral("ファイルを分けて受け取れません");
    case CURLE_NO_CONNECTION_AVAILABLE:
      return QStringLiteral("使える接続がありません");
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return QStringLiteral("サーバーの証明書が、以前に承認したものと違います");
    case CURLE_PROXY:
      return QStringLiteral("プロキシとの接続でエラーが起きました");
    default:
      // Leads to the general text below, which also serves codes libcurl knows but no label lists.
      break;
  }
  // The number comes from the int as passed in: 999 ends the text with （エラー番号 999）.
  return QStringLiteral("通信でエラーが起きました（エラー番号 %1）").arg(curlCode);
}

QString withDetail(const QString& reason, const QString& detail) {
  // Trimming drops a line break at the end of the detail and makes one of blanks alone count as
  // empty.
  const QString trimmed = detail.trimmed();
  // A detail equal to the reason would only say the same thing twice.
  if (trimmed.isEmpty() || trimmed == reason) return reason;
  // Reason "A" with detail " b\n" gives "A (b)".
  return reason + QStringLiteral(" (") + trimmed + u')';
}

}  // namespace album
