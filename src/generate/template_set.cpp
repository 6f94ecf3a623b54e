/*
 * Each lookup goes through text, which fills the entry on a name's first use, failure included;
 * compiled builds on that entry, so the file is read at most once per name.
 */
#include "generate/template_set.h"

#include "platform/cp932.h"
#include "platform/path_names.h"
#include "platform/text_file.h"

namespace album {

TemplateSet::TemplateSet(QString folder) : m_folder(std::move(folder)) {}

QString TemplateSet::pathOf(const QString& fileName) const {
  return m_folder.isEmpty() ? fileName : joinPath(m_folder, fileName);
}

const CompiledTemplate* TemplateSet::compiled(const QString& fileName, Status* error) {
  if (!text(fileName, error)) return nullptr;
  // text has just succeeded, so the entry exists and this lookup inserts nothing.
  Entry& entry = m_entries[fileName];
  if (!entry.compiled) entry.compiled = std::make_shared<CompiledTemplate>(entry.text);
  return entry.compiled.get();
}

const QString* TemplateSet::text(const QString& fileName, Status* error) {
  auto it = m_entries.find(fileName);
  if (it == m_entries.end()) {
    Entry entry;
    if (m_folder.isEmpty()) {
      entry.error = Status::Error(StatusKind::NotFound, fileName,
                                  QStringLiteral("テンプレートフォルダがありません"));
    } else if (std::optional<QByteArray> bytes = readFileBytes(pathOf(fileName), &entry.error)) {
      entry.ok = true;
      entry.text = decodeCp932(*bytes);
    }
    it = m_entries.insert(fileName, std::move(entry));
  }
  // The pointer leads into m_entries, so a later call with a new name may move the text it points
  // to; the compiled template sits behind its own shared_ptr and stays put.
  if (it->ok) return &it->text;
  if (error) *error = it->error;
  return nullptr;
}

}  // namespace album
