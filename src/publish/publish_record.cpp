/*
 * Keeps two kinds of JSON file in one folder: a record for each pair of destination and project,
 * and a single file of saved destinations with an entry for each project. Both kinds share the
 * same reading and writing helpers. A new PublishRecord is empty until load fills it; set and
 * remove then change only memory, and save must follow for the changes to last.
 */
#include "publish/publish_record.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "platform/text_file.h"

namespace album {

namespace {

QString destinationsPath() { return PublishRecord::folder() + QStringLiteral("/destinations.json"); }

// A missing file, broken JSON and a top-level array all end as an empty object, so callers cannot
// tell them apart.
QJsonObject readJson(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

Status writeJson(const QString& path, const QJsonObject& object) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    return Status::Error(StatusKind::Other, QFileInfo(path).absolutePath(),
                         QStringLiteral("フォルダを作成できません"));
  return writeFileAtomic(path, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A relative and an absolute spelling of one file give the same key. Symbolic links are not
// resolved, so a project opened through a link has a key of its own.
QString projectKey(const QString& projectPath) { return QFileInfo(projectPath).absoluteFilePath(); }

}  // namespace

QString PublishRecord::folder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/fernlightpage/publish");
}

PublishRecord::PublishRecord(const QString& destinationAddress, const QString& projectPath)
    : m_destination(destinationAddress), m_project(projectKey(projectPath)) {
  // The newline keeps the two parts apart: without it "ab" with "c" and "a" with "bc" would give
  // the same hash.
  const QByteArray key = QCryptographicHash::hash(
      (m_destination + u'\n' + m_project).toUtf8(), QCryptographicHash::Sha256);
  // Half of the 64 hex digits make the file name; load compares the full destination and project
  // stored inside.
  m_path = folder() + u'/' + QString::fromLatin1(key.toHex().left(32)) + QStringLiteral(".json");
}

void PublishRecord::load() {
  // Cleared before reading, so a load that finds nothing usable leaves an empty record and not the
  // earlier entries.
  m_files.clear();
  const QJsonObject root = readJson(m_path);
  // A record of another destination or project under the same name is no record of ours.
  if (root.value(u"destination").toString() != m_destination ||
      root.value(u"project").toString() != m_project)
    return;
  const QJsonObject files = root.value(u"files").toObject();
  for (auto it = files.begin(); it != files.end(); ++it) {
    const QJsonObject o = it.value().toObject();
    SentFile sent;
    // A missing or non-integer size becomes -1, which no real file has, so such an entry cannot
    // pass for a match by size.
    sent.size = o.value(u"size").toInteger(-1);
    sent.modified = o.value(u"modified").toInteger();
    sent.sha256 = o.value(u"sha256").toString().toLatin1();
    sent.remote.kind = RemoteEntry::Kind::File;
    sent.remote.size = o.value(u"remoteSize").toInteger(-1);
    sent.remote.time = o.value(u"remoteTime").toString();
    m_files.insert(it.key(), sent);
  }
}

Status PublishRecord::save() const {
  // In the order of the names: each one then goes at the object's end, where the hash's own
  // order would shift the entries after it for every insertion (a record of thousands of files
  // is written every hundred files while sending).
  QStringList names = m_files.keys();
  names.sort();
  QJsonObject files;
  for (const QString& name : names) {
    // The names were just taken from m_files, so the lookup cannot miss.
    const SentFile& s = *m_files.constFind(name);
    files.insert(name, QJsonObject{{u"size"_qs, s.size},
                                   {u"modified"_qs, s.modified},
                                   {u"sha256"_qs, QString::fromLatin1(s.sha256)},
                                   {u"remoteSize"_qs, s.remote.size},
                                   {u"remoteTime"_qs, s.remote.time}});
  }
  return writeJson(m_path, QJsonObject{{u"destination"_qs, m_destination},
                                       {u"project"_qs, m_project},
                                       {u"files"_qs, files}});
}

// The pointer leads into the hash: use it before the next set, remove or load, which may move or
// delete the entry.
const SentFile* PublishRecord::find(const QString& relative) const {
  const auto it = m_files.constFind(relative);
  return it == m_files.constEnd() ? nullptr : &it.value();
}

SavedDestination savedDestination(const QString& projectPath) {
  const QJsonObject entry = readJson(destinationsPath()).value(projectKey(projectPath)).toObject();
  SavedDestination saved;
  saved.address = entry.value(u"address").toString();
  saved.identityFile = entry.value(u"identity").toString();
  // Without an entry the struct's default, Cleaned, stands; an entry whose word gives no value
  // becomes AsTaken.
  if (!entry.isEmpty())
    saved.originals = originalsSentOfWord(entry.value(u"originals").toString())
                          .value_or(OriginalsSent::AsTaken);
  saved.publicAddress = entry.value(u"publicAddress").toString();
  return saved;
}

Status saveDestination(const QString& projectPath, const SavedDestination& destination) {
  // The whole file is read and written back to carry the other projects' entries along; insert
  // replaces this project's earlier one.
  QJsonObject all = readJson(destinationsPath());
  all.insert(projectKey(projectPath),
             QJsonObject{{u"address"_qs, destination.address},
                         {u"identity"_qs, destination.identityFile},
                         {u"originals"_qs, originalsSentWord(destination.originals)},
                         {u"publicAddress"_qs, destination.publicAddress}});
  return writeJson(destinationsPath(), all);
}

}  // namespace album
