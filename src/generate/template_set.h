// The template files of one template folder, read whole and decoded from code page 932 at
// their first use and kept for the rest of a run, so that a run of ten thousand pages reads
// each template once. A file that cannot be read is remembered as such and fails every use
// the same way.
#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "generate/compiled_template.h"
#include "platform/status.h"

namespace album {

inline const QString kImageTemplate = QStringLiteral("temp-image.html");
inline const QString kIndexTemplate = QStringLiteral("temp-index.html");
inline const QString kListHeaderTemplate = QStringLiteral("temp-listheader.html");
inline const QString kListParts1Template = QStringLiteral("temp-listparts1.html");
inline const QString kListParts2Template = QStringLiteral("temp-listparts2.html");
inline const QString kListParts3Template = QStringLiteral("temp-listparts3.html");
inline const QString kListSpacerTemplate = QStringLiteral("temp-listspacer.html");
inline const QString kListFooterTemplate = QStringLiteral("temp-listfooter.html");

class TemplateSet {
 public:
  // folder: the template folder, without a trailing "/"; "" when the check found none, and
  // then every template fails.
  explicit TemplateSet(QString folder);

  // The decoded text of the file of that name, or nullptr with *error naming the file and why
  // it cannot be read.
  const QString* text(const QString& fileName, Status* error);
  // The same template prepared for many pages (compiled_template.h).
  const CompiledTemplate* compiled(const QString& fileName, Status* error);
  QString pathOf(const QString& fileName) const;

 private:
  struct Entry {
    bool ok = false;
    QString text;
    Status error;
    std::shared_ptr<CompiledTemplate> compiled;
  };
  QString m_folder;
  QHash<QString, Entry> m_entries;
};

}  // namespace album
