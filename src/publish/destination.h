// Where an album is published: the protocol, the host, the user and the remote folder, written
// as one address ("sftp://user@host:port/folder", "ftps://…", "ftp://…"). The password never
// belongs to a destination: it travels apart (credentials.h) and is never written to a file.
#pragma once

#include <QString>
#include <optional>

namespace album {

// How the camera's originals (the files of the images folder) go to a destination.
enum class OriginalsSent {
  // As a copy without the place, serial numbers, owner, artist, maker notes and embedded
  // previews, its pixels and colour profile untouched (platform/clean_copy.h). A new
  // destination's choice.
  Cleaned,
  // As the camera wrote them; the publish asks before sending one that tells where it was taken.
  // What a destination saved before there was a choice keeps doing.
  AsTaken,
  // Never: a page that links one stops the publish before anything goes (a template folder's
  // originals.txt "none" makes pages that link only the screen-size copies).
  None,
};
// The choice's word where it is saved and on the command line: "clean", "as-taken", "none".
QString originalsSentWord(OriginalsSent how);
std::optional<OriginalsSent> originalsSentOfWord(QStringView word);

struct Destination {
  enum class Protocol { Sftp, Ftps, Ftp };
  Protocol protocol = Protocol::Sftp;
  QString host;
  int port = 0;  // 0: the protocol's own port
  QString user;
  // The remote folder the album folder is mirrored into, "/" separated, without a trailing
  // separator. Over SFTP it is a path from the root ("/~/…" from the user's home), over FTP
  // from the folder the server logs in to.
  QString folder;

  // Parses an address; on failure returns nothing and sets error to a Japanese text.
  static std::optional<Destination> parse(const QString& address, QString* error);
  QString address() const;  // the form parse() reads, without a password
  int effectivePort() const;
  bool encrypted() const { return protocol != Protocol::Ftp; }
  // The address of a path below the folder for the protocol library, every name percent-encoded.
  // relative is "/" separated; a trailing "/" names a folder.
  QByteArray urlOf(const QString& relative) const;
  // The full remote path of a relative one, as commands sent to the host name it.
  QString remotePath(const QString& relative) const;
  bool operator==(const Destination&) const = default;
};

}  // namespace album
