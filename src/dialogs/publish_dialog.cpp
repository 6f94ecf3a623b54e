#include "dialogs/publish_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "generate/share_previews.h"
#include "publish/other_pages.h"
#include "publish/original_copies.h"
#include "publish/password_keyring.h"
#include "publish/publish_outcome.h"
#include "publish/publish_record.h"
#include "publish/publish_set.h"
#include "widgets/progress_run.h"

using namespace album;

namespace {

// The lines of a report the message list shows at once; more scroll inside it, so that the
// dialog keeps its size however long the report is.
constexpr int kMessageLines = 5;

// A label whose text wraps onto as many lines as it needs at the width the dialog gives it:
// its text never decides the dialog's width, and the dialog grows to its height.
void wrapToWidth(QLabel* label) {
  label->setWordWrap(true);
  QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Minimum);
  policy.setHeightForWidth(true);
  label->setSizePolicy(policy);
}

// The remote folder as the user types it: from the folder the login starts in ("public_html"),
// or from the root with a leading "/". The destination keeps SFTP's home as "/~" and FTP's root
// as "//" (destination.h).
QString folderOfTyped(Destination::Protocol protocol, QString typed) {
  // The loop below stops at one character, so "www//" becomes "www" but "/" remains the root.
  typed = typed.trimmed();
  while (typed.size() > 1 && typed.endsWith(u'/')) typed.chop(1);
  // For SFTP "public_html" becomes "/~/public_html" and "/var/www" stays as it is. For FTP the
  // same two become "/public_html" and "//var/www".
  if (protocol == Destination::Protocol::Sftp)
    return typed.startsWith(u'/') ? typed : QStringLiteral("/~/") + typed;
  return u'/' + typed;
}

// The inverse of folderOfTyped, for filling the field: FTP's "//var/www" loses one slash and
// SFTP's "/~/public_html" its first three characters. "/~" has a case of its own because it lacks
// the slash the prefix test looks for and would otherwise be shown as a folder under the root.
QString typedOfFolder(Destination::Protocol protocol, const QString& folder) {
  if (protocol == Destination::Protocol::Sftp) {
    if (folder == u"/~") return {};
    return folder.startsWith(u"/~/") ? folder.mid(3) : folder;
  }
  return folder.startsWith(u'/') ? folder.mid(1) : folder;
}

// Rounds up to whole seconds, so 1 ms still reads "0:01" and 61500 ms reads "1:02". There is no
// hours part: one hour reads "60:00".
QString duration(qint64 ms) {
  const qint64 s = (ms + 999) / 1000;
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Kilobytes are rounded up, so a single byte shows as 1 KB. From 1048576 bytes on the unit is MB
// with one decimal: 1572864 gives "1.5 MB".
QString sizeText(qint64 bytes) {
  if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
  return QStringLiteral("%1 MB").arg(QString::number(bytes / 1048576.0, 'f', 1));
}

}  // namespace

PublishDialog::PublishDialog(QWidget* parent, QString outputFolder, QString projectPath,
                             Prompt& prompt, HostTrustFiles trust)
    : QDialog(parent),
      m_outputFolder(std::move(outputFolder)),
      m_projectPath(std::move(projectPath)),
      m_prompt(prompt),
      m_trust(std::move(trust)) {
  setWindowTitle(QStringLiteral("公開"));
  setObjectName(QStringLiteral("frmPublish"));
  createControls();
  loadSaved();
}

// The worker's function uses this object and its members, so it must have returned before they are
// destroyed. The flag asks it to stop and wait blocks until it has. Calls still queued for this
// object are discarded by Qt along with it.
PublishDialog::~PublishDialog() {
  m_cancel = true;
  if (m_worker) {
    m_worker->wait();
    delete m_worker;
  }
}

void PublishDialog::createControls() {
  const auto named = [](auto* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
  };
  m_protocol = named(new QComboBox(this), "cmbProtocol");
  m_protocol->addItems({QStringLiteral("SFTP"), QStringLiteral("FTP over TLS (FTPS)"),
                        QStringLiteral("FTP（暗号化なし）")});
  m_host = named(new QLineEdit(this), "txtHost");
  m_port = named(new QSpinBox(this), "txtPort");
  m_port->setRange(0, 65535);
  m_port->setSpecialValueText(QStringLiteral("標準"));
  m_user = named(new QLineEdit(this), "txtUser");
  m_folder = named(new QLineEdit(this), "txtFolder");
  m_folder->setPlaceholderText(
      QStringLiteral("public_html（ログイン先から）、/var/www（ルートから）"));
  m_keyFile = named(new QLineEdit(this), "txtKeyFile");
  auto* browse = named(new QPushButton(QStringLiteral("参照…"), this), "cmdKeyFile");
  m_password = named(new QLineEdit(this), "txtPassword");
  m_password->setEchoMode(QLineEdit::Password);
  m_password->setPlaceholderText(QStringLiteral("パスワード、または鍵ファイルのパスフレーズ"));
  m_keyringNote = named(new QLabel(this), "lblKeyring");
  wrapToWidth(m_keyringNote);
  m_removeUnused =
      named(new QCheckBox(QStringLiteral("サーバーから不要なファイルを削除する"), this),
            "chkRemoveUnused");
  // In the order of OriginalsSent.
  m_originals = named(new QComboBox(this), "cmbOriginals");
  m_originals->addItems({QStringLiteral("位置情報・シリアル番号・所有者・作者などを除いて送る"),
                         QStringLiteral("撮影したまま送る（位置情報があれば尋ねます）"),
                         QStringLiteral("送らない")});
  m_originals->setToolTip(QStringLiteral(
      "除いて送ると、画素と色のプロファイルはそのままで、撮影場所、カメラやレンズのシリアル番号、"
      "所有者と作者の名前、メーカーノート、埋め込みのプレビュー、IPTC と XMP を除いたコピーを"
      "送ります。パソコンの写真は変わりません"));
  m_publicAddress = named(new QLineEdit(this), "txtPublicAddress");
  m_publicAddress->setPlaceholderText(QStringLiteral("https://example.jp/album/"));
  m_publicAddress->setToolTip(QStringLiteral(
      "画像・サムネイルとページのフォルダを置いたフォルダの、Web でのアドレスです。入れておくと、"
      "次の「実行」からページに共有プレビュー (OGP) を書き込み、チャットや SNS に貼ったリンクに"
      "写真とコメントが出ます"));
  m_progress = named(new QProgressBar(this), "prgPublish");
  m_status = named(new QLabel(this), "lblStatus");
  wrapToWidth(m_status);
  m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_messages = named(new QPlainTextEdit(this), "txtMessages");
  m_messages->setReadOnly(true);
  m_messages->setFixedHeight(m_messages->fontMetrics().lineSpacing() * kMessageLines +
                             2 * (m_messages->frameWidth() +
                                  int(m_messages->document()->documentMargin())));
  m_messages->hide();  // until a report has lines to show
  m_testButton = named(new QPushButton(QStringLiteral("接続テスト"), this), "cmdTest");
  m_publishButton = named(new QPushButton(QStringLiteral("公開"), this), "cmdPublish");
  m_cancelButton = named(new QPushButton(QStringLiteral("キャンセル"), this), "cmdCancel");
  for (QPushButton* b : {m_testButton, m_publishButton, m_cancelButton, browse})
    b->setAutoDefault(false);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("プロトコル"), m_protocol);
  // The port beside the host, as in an address: a row less keeps the dialog within a screen
  // at twice the size.
  auto* hostRow = new QHBoxLayout;
  hostRow->addWidget(m_host, 1);
  hostRow->addWidget(new QLabel(QStringLiteral("ポート"), this));
  hostRow->addWidget(m_port);
  form->addRow(QStringLiteral("ホスト"), hostRow);
  // The public address beside the user, whose name is short: a row less once more.
  auto* userRow = new QHBoxLayout;
  userRow->addWidget(m_user, 2);
  auto* publicLabel = new QLabel(QStringLiteral("公開アドレス"), this);
  publicLabel->setBuddy(m_publicAddress);
  userRow->addWidget(publicLabel);
  userRow->addWidget(m_publicAddress, 3);
  form->addRow(QStringLiteral("ユーザー"), userRow);
  form->addRow(QStringLiteral("サーバーのフォルダ"), m_folder);
  auto* keyRow = new QHBoxLayout;
  keyRow->addWidget(m_keyFile);
  keyRow->addWidget(browse);
  form->addRow(QStringLiteral("鍵ファイル"), keyRow);
  form->addRow(QStringLiteral("パスワード"), m_password);
  form->addRow(QString(), m_keyringNote);
  form->addRow(QStringLiteral("元の写真"), m_originals);
  // The choice that goes with 「公開」 stands in the buttons' row: a row less again.
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_testButton);
  buttons->addSpacing(12);
  buttons->addWidget(m_removeUnused);
  buttons->addStretch();
  buttons->addWidget(m_publishButton);
  buttons->addWidget(m_cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_progress);
  layout->addWidget(m_status);
  layout->addWidget(m_messages);
  layout->addLayout(buttons);
  // The dialog takes the size its contents need, the wrapped lines included, whenever a text
  // changes; only the message list's text is unbounded, and it scrolls.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  m_folder->setMinimumWidth(480);  // the width the wrapped texts have; their height follows

  connect(browse, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("鍵ファイル"),
                                                      QDir::homePath() + QStringLiteral("/.ssh"));
    if (!file.isEmpty()) m_keyFile->setText(file);
  });
  connect(m_publicAddress, &QLineEdit::editingFinished, this, &PublishDialog::keepPublicAddress);
  connect(m_testButton, &QPushButton::clicked, this, &PublishDialog::testConnection);
  connect(m_publishButton, &QPushButton::clicked, this, &PublishDialog::publish);
  connect(m_cancelButton, &QPushButton::clicked, this, &PublishDialog::cancel);
}

void PublishDialog::followPlaceAnswer(PlaceAnswer places) {
  if (const std::optional<OriginalsSent> how = originalsSentFor(places))
    m_originals->setCurrentIndex(int(*how));
}

void PublishDialog::loadSaved() {
  const SavedDestination saved = savedDestination(m_projectPath);
  m_keyFile->setText(saved.identityFile);
  m_originals->setCurrentIndex(int(saved.originals));
  m_publicAddress->setText(saved.publicAddress);
  const auto d = Destination::parse(saved.address, nullptr);
  if (!d) return;
  m_protocol->setCurrentIndex(int(d->protocol));
  m_host->setText(d->host);
  m_port->setValue(d->port);
  m_user->setText(d->user);
  m_folder->setText(typedOfFolder(d->protocol, d->folder));
  readPassword(*d, this, [this](const KeyringAnswer& answer) {
    if (!answer.available) {
      keyringUnavailable(answer.reason);
    } else {
      m_keyringAvailable = true;
      m_keptPassword = answer.password;
      if (!answer.password.isEmpty() && m_password->text().isEmpty()) {
        m_password->setText(answer.password);
        m_keyringNote->setText(QStringLiteral("キーリングに保存されたパスワードを使います"));
      }
    }
    emit keyringAnswered();
  });
}

QString PublishDialog::publicAddressOf(const QString& projectPath) {
  return publicAlbumAddress(savedDestination(projectPath).publicAddress).value_or(QString());
}

void PublishDialog::keepPublicAddress() {
  const QString typed = m_publicAddress->text().trimmed();
  SavedDestination saved = savedDestination(m_projectPath);
  if (typed == saved.publicAddress) return;
  QString error;
  if (!publicAlbumAddress(typed, &error)) {
    m_prompt.showMessage(error);
    return;
  }
  saved.publicAddress = typed;
  saveDestination(m_projectPath, saved);
}

void PublishDialog::keyringUnavailable(const QString& reason) {
  m_keyringAvailable = false;
  m_keyringNote->setText(
      QStringLiteral("パスワードは保存されません。公開のたびに入力してください。理由: %1").arg(reason));
}

std::optional<Destination> PublishDialog::destination() {
  Destination d;
  d.protocol = Destination::Protocol(m_protocol->currentIndex());
  d.host = m_host->text().trimmed();
  d.port = m_port->value();
  d.user = m_user->text().trimmed();
  d.folder = folderOfTyped(d.protocol, m_folder->text());
  // Parsed back from its address, so that the dialog accepts exactly what `--publish` does.
  QString error;
  auto parsed = Destination::parse(d.address(), &error);
  // Replaces whatever parse reported, because a missing host or user deserves a direct message.
  // With both missing, the host is named first.
  if (d.host.isEmpty())
    error = QStringLiteral("ホストを入力してください");
  else if (d.user.isEmpty())
    error = QStringLiteral("ユーザーを入力してください");
  // The emptiness tests are repeated so that the refusal does not depend on parse rejecting such
  // an address.
  if (!parsed || d.host.isEmpty() || d.user.isEmpty()) {
    m_prompt.showMessage(error);
    return std::nullopt;
  }
  return parsed;
}

bool PublishDialog::confirmUnencrypted(const Destination& d) {
  // Only plain FTP brings up the question. The answer is not remembered, so it is asked again at
  // each test and each publish.
  if (d.encrypted()) return true;
  return m_prompt.askYesNo(QStringLiteral(
      "FTP（暗号化なし）では、パスワードもファイルも暗号化されずにネットワークを流れ、"
      "途中で盗み見られたり書き換えられたりするおそれがあります。\r"
      "サーバーが対応していれば FTP over TLS (FTPS) か SFTP を選んでください。\r"
      "それでも暗号化なしで接続しますか？"));
}

void PublishDialog::testConnection() {
  const auto d = destination();
  if (!d || !confirmUnencrypted(*d)) return;
  start(*d, [](RemoteHost&, Prompt&) { return Outcome(); });
}

void PublishDialog::publish() {
  const auto d = destination();
  if (!d || !confirmUnencrypted(*d)) return;
  const QString output = m_outputFolder;
  const QString header = m_header;
  const QString project = m_projectPath;
  const QString address = d->address();
  PublishOptions options;
  options.removeUnused = m_removeUnused->isChecked();
  options.originals = OriginalsSent(m_originals->currentIndex());
  start(*d, [=, this](RemoteHost& host, Prompt& prompt) {
    const PublishSet set = collectPublishSet(output, false, header);
    if (!set.error.isEmpty()) return Outcome{{}, set.error};
    const QStringList otherPages = offerToSetAsideOtherPages(set, prompt, false);
    PublishRecord record(address, project);
    // A progress line a tenth of a second is enough to watch and spares the window a queue.
    QElapsedTimer sinceShown;
    const PublishReport report = publishAlbum(
        set, host, record, prompt, options,
        [&](const PublishProgress& p) {
          if (sinceShown.isValid() && sinceShown.elapsed() < 100 && p.filesDone != p.filesTotal)
            return;
          sinceShown.start();
          QMetaObject::invokeMethod(
              this, [this, p] { showProgress(p); }, Qt::QueuedConnection);
        },
        m_cancel);
    return Outcome{report.lines(false) + otherPages, publishOutcome(report)};
  });
}

void PublishDialog::start(const Destination& d, Work work) {
  if (m_worker) return;
  saveDestination(m_projectPath,
                  {d.address(), m_keyFile->text().trimmed(),
                   OriginalsSent(m_originals->currentIndex()),
                   publicAlbumAddress(m_publicAddress->text())
                       ? m_publicAddress->text().trimmed()
                       : savedDestination(m_projectPath).publicAddress});
  m_cancel = false;
  setBusy(true);
  m_progress->setValue(0);
  m_status->setText(QStringLiteral("接続しています…"));
  m_messages->clear();
  m_messages->hide();
  const Credentials credentials{m_keyFile->text().trimmed(), m_password->text()};
  m_worker = QThread::create([this, work, credentials, d] {
    UiThreadPrompt prompt(m_prompt, &m_cancel);
    RemoteHost host(d, credentials, m_trust, prompt, m_cancel);
    Outcome outcome;
    // The login first: it tells whether the password is worth keeping, and a test needs no more.
    const RemoteHost::Listing root = host.list(QString());
    outcome.loggedIn = root.result.ok();
    if (!root.result.ok()) {
      outcome.summary = root.result.message;
    } else {
      outcome = work(host, prompt);
      outcome.loggedIn = true;
    }
    if (outcome.loggedIn && outcome.summary.isEmpty())
      outcome.summary = root.exists ? QStringLiteral("接続できました")
                                   : QStringLiteral("接続できました（サーバーのフォルダはまだあり"
                                                    "ません。公開するときに作成します）");
    QMetaObject::invokeMethod(
        this, [this, d, outcome] { done(d, outcome); }, Qt::QueuedConnection);
  });
  m_worker->start();
}

void PublishDialog::showProgress(const PublishProgress& p) {
  if (!m_worker) return;  // a late line of a run that has ended
  // Counted in KB because the bar takes int, which bytes would overflow from 2 GB on. The maximum
  // is at least 1, since a range of 0 to 0 turns the bar into a busy indicator.
  m_progress->setMaximum(int(std::max<qint64>(1, p.bytesTotal / 1024)));
  m_progress->setValue(int(p.bytesDone / 1024));
  QString text = QStringLiteral("%1 / %2 ファイル、%3 / %4")
                     .arg(p.filesDone)
                     .arg(p.filesTotal)
                     .arg(sizeText(p.bytesDone), sizeText(p.bytesTotal));
  if (p.rate() > 0) text += QStringLiteral("、%1/秒").arg(sizeText(qint64(p.rate())));
  // A negative remaining time leaves this part out, while 0 is still shown as "0:00".
  if (p.remainingMs() >= 0) text += QStringLiteral("、残り %1").arg(duration(p.remainingMs()));
  m_status->setText(text);
}

void PublishDialog::done(const Destination& d, const Outcome& outcome) {
  if (m_worker) {
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
  }
  setBusy(false);
  // The report as the user reads it: its outcome on the status line, every line of it in the
  // list below (for a test or a failed login, the outcome is all there is).
  m_lastReport = outcome.lines.isEmpty() ? QStringList{outcome.summary} : outcome.lines;
  m_status->setText(outcome.summary);
  m_messages->setPlainText(outcome.lines.join(u'\n'));
  m_messages->setVisible(!outcome.lines.isEmpty());
  if (outcome.loggedIn) keepPassword(d);
  emit runFinished();
}

// A password the host accepted goes to the keyring, never to a file; without a keyring the user
// is told why it will be asked for again.
void PublishDialog::keepPassword(const Destination& d) {
  // The field was disabled during the run, so the user has not edited it since start copied it for
  // the login.
  const QString password = m_password->text();
  if (password.isEmpty() || password == m_keptPassword || m_keyringAvailable == false) return;
  // The password is captured by value because the field may have changed by the time the keyring
  // answers.
  writePassword(d, password, this, [this, password](const KeyringAnswer& answer) {
    if (answer.available) {
      m_keyringAvailable = true;
      // Noted only after a successful write, so a password that could not be saved is not taken
      // for a kept one.
      m_keptPassword = password;
      m_keyringNote->setText(QStringLiteral("パスワードをキーリングに保存しました"));
    } else {
      keyringUnavailable(answer.reason);
    }
    emit keyringAnswered();
  });
}

void PublishDialog::setBusy(bool busy) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{m_protocol, m_host, m_port, m_user, m_folder, m_keyFile,
                                       m_password, m_removeUnused, m_testButton, m_publishButton})
    w->setEnabled(!busy);
}

void PublishDialog::cancel() {
  if (m_worker) {
    // Only a request: the dialog stays open until done has shown the outcome, and a further press
    // then closes it.
    m_cancel = true;
    m_status->setText(QStringLiteral("キャンセルしています…"));
    return;
  }
  QDialog::reject();
}

void PublishDialog::reject() {
  // Escape and the close box stop a run first; the dialog stays until the run has ended.
  if (m_worker) {
    cancel();
    return;
  }
  QDialog::reject();
}

void PublishDialog::closeEvent(QCloseEvent* event) {
  if (m_worker) {
    cancel();
    // Without this the window would close while the worker is still using the dialog.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}
