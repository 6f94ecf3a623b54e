// What has been sent to one destination for one project: for each file, the local size, time
// and SHA-256 it had when it arrived, and the size and time the host listed for it afterwards.
// Kept apart from the settings and project files (which keep their formats), in the user's data
// folder: $XDG_DATA_HOME/fernlightpage/publish/. The record is written after files arrived, never
// before, so it never claims a file that did not.
#pragma once

#include <QHash>
#include <QString>

#include "platform/status.h"
#include "publish/destination.h"
#include "publish/remote_listing.h"

namespace album {

struct SentFile {
  qint64 size = -1;
  qint64 modified = 0;  // local modification time, ms since the epoch
  QByteArray sha256;    // hex
  RemoteEntry remote;   // as the host listed it after the file arrived
  bool operator==(const SentFile&) const = default;
};

class PublishRecord {
 public:
  // The record of a destination address and a project file (its absolute path).
  PublishRecord(const QString& destinationAddress, const QString& projectPath);

  QString path() const { return m_path; }
  // Reads the record; a missing or unreadable one is an empty record (everything is sent).
  void load();
  Status save() const;

  const SentFile* find(const QString& relative) const;
  void set(const QString& relative, const SentFile& sent) { m_files.insert(relative, sent); }
  void remove(const QString& relative) { m_files.remove(relative); }
  QStringList relatives() const { return m_files.keys(); }

  // The folder of records and saved destinations.
  static QString folder();

 private:
  QString m_destination;
  QString m_project;
  QString m_path;
  QHash<QString, SentFile> m_files;
};

// The destination the window saved for a project, and the key file chosen with it; empty when
// none was saved. Passwords are never among them.
struct SavedDestination {
  QString address;
  QString identityFile;
  // A new destination sends clean copies; one saved before there was a choice keeps sending the
  // originals as they are.
  OriginalsSent originals = OriginalsSent::Cleaned;
  // The album's address on the web (「公開アドレス」), as the user typed it; empty when not given.
  // The pages' share previews are written with it (generate/share_previews.h).
  QString publicAddress = {};
};
SavedDestination savedDestination(const QString& projectPath);
Status saveDestination(const QString& projectPath, const SavedDestination& destination);

}  // namespace album
