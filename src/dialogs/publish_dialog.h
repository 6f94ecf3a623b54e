// 「公開…」: the destination of this album (protocol, host, port, user, remote folder, a key file
// or a password, how the originals go, the album's public address), 「接続テスト」 and 「公開」 with progress and 「キャンセル」. The work runs on a
// thread of its own; the questions it asks (an unknown host key or certificate, removing unused
// files) come to the dialog's thread and go to the prompt the window gave. The destination is
// saved per project where `--publish` finds it; the password only ever goes to the keyring.
#pragma once

#include <QDialog>
#include <QThread>
#include <atomic>
#include <optional>

#include "platform/prompt.h"
#include "publish/destination.h"
#include "settings/project_answers.h"
#include "publish/publisher.h"
#include "publish/remote_host.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

class PublishDialog : public QDialog {
  Q_OBJECT

 public:
  // outputFolder: the album's output folder; projectPath: the file the destination is saved for
  // (the project or settings file of the window). trust: where host keys and certificates are
  // checked (empty members: the user's own files).
  PublishDialog(QWidget* parent, QString outputFolder, QString projectPath, album::Prompt& prompt,
                album::HostTrustFiles trust = {});
  ~PublishDialog() override;

  // The header of the album on screen: only its pages are published (publish_set.h). Unset,
  // every page of the output folder is.
  void setAlbumHeader(const QString& header) { m_header = header; }
  // The project's answer about originals that carry a place, once it has one, chooses how the
  // originals go, over what was saved with the destination.
  void followPlaceAnswer(album::PlaceAnswer places);

  // The public address saved for a project's album, in the form the pages take it
  // (generate/share_previews.h); "" when none was saved or what was saved is no address.
  static QString publicAddressOf(const QString& projectPath);

  bool running() const { return m_worker != nullptr; }
  // The last run's report lines, for the window and the tests.
  QStringList lastReport() const { return m_lastReport; }
  // Whether the keyring answered the last time it was asked; nothing before it answered.
  std::optional<bool> keyringAvailable() const { return m_keyringAvailable; }

 signals:
  void runFinished();
  // The keyring answered a read or a write.
  void keyringAnswered();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // What a run tells: the report's lines (none for a test) and its outcome in a sentence.
  struct Outcome {
    QStringList lines;
    QString summary;
    bool loggedIn = false;
  };
  using Work = std::function<Outcome(album::RemoteHost&, album::Prompt&)>;

  void createControls();
  void loadSaved();
  // Keeps a changed public address with the saved destination at once: it is what the next
  // 「実行」 writes the share previews with, published or not.
  void keepPublicAddress();
  void testConnection();
  void publish();
  void cancel();
  // The destination as typed, or nothing after telling the user what is missing.
  std::optional<album::Destination> destination();
  bool confirmUnencrypted(const album::Destination& destination);
  void start(const album::Destination& destination, Work work);
  void showProgress(const album::PublishProgress& progress);
  void done(const album::Destination& destination, const Outcome& outcome);
  void keepPassword(const album::Destination& destination);
  void keyringUnavailable(const QString& reason);
  void setBusy(bool busy);

  QString m_outputFolder;
  QString m_projectPath;
  QString m_header;
  album::Prompt& m_prompt;
  album::HostTrustFiles m_trust;
  std::atomic<bool> m_cancel{false};
  QThread* m_worker = nullptr;
  QStringList m_lastReport;
  std::optional<bool> m_keyringAvailable;
  QString m_keptPassword;  // what the keyring holds for the destination, as far as we know

  QComboBox* m_protocol = nullptr;
  QLineEdit* m_host = nullptr;
  QSpinBox* m_port = nullptr;
  QLineEdit* m_user = nullptr;
  QLineEdit* m_folder = nullptr;
  QLineEdit* m_keyFile = nullptr;
  QLineEdit* m_password = nullptr;
  QLabel* m_keyringNote = nullptr;
  QCheckBox* m_removeUnused = nullptr;
  QComboBox* m_originals = nullptr;  // how the originals go (OriginalsSent)
  QLineEdit* m_publicAddress = nullptr;  // 「公開アドレス」: the album folder's web address
  QProgressBar* m_progress = nullptr;
  QLabel* m_status = nullptr;            // the progress, then the outcome of the run
  QPlainTextEdit* m_messages = nullptr;  // every line of the last report, scrolling
  QPushButton* m_testButton = nullptr;
  QPushButton* m_publishButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
};
