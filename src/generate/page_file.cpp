/*
 * Turns page text or ready bytes into a PreparedPage, then writes it or returns its refusal.
 * Preparing checks folder and name before building the path; the disk comparison happens there, in
 * comparePrepared for a whole batch, or at the write. The one-page calls prepare, compare and
 * write in one go.
 */
#include "generate/page_file.h"

#include <vector>

#include "platform/cp932.h"
#include "platform/path_names.h"

namespace album {

Status writePage(const QString& outputFolder, const QString& fileName, const QString& text) {
  return writePageBytes(outputFolder, fileName, encodeCp932(text).bytes);
}

Status writePageBytes(const QString& outputFolder, const QString& fileName, QByteArray bytes) {
  return writePrepared(preparePageBytes(outputFolder, fileName, std::move(bytes)));
}

PreparedPage preparePageBytes(const QString& outputFolder, const QString& fileName,
                              QByteArray bytes, Comparison comparison) {
  const bool compare = comparison == Comparison::WhenMade;
  PreparedPage page;
  // An empty folder would join to "/name": the root, not the folder the user meant.
  if (outputFolder.isEmpty()) {
    page.refusal = Status::Error(StatusKind::NotFound, fileName,
                                 QStringLiteral("出力先のフォルダが指定されていません"));
    return page;
  }
  if (!isPlainFileName(fileName)) {
    page.refusal = Status::Error(
        StatusKind::BadData, fileName,
        QStringLiteral("ファイル名にフォルダの区切りが含まれているため書き込みません"));
    return page;
  }
  page.path = outputFilePath(outputFolder, fileName);
  page.compared = compare;
  if (compare) page.found = compareWithDisk(page.path, bytes);
  // A page not compared yet still has the default Absent, so it keeps its bytes for later.
  if (page.found != OnDisk::Same) page.bytes = std::move(bytes);
  return page;
}

void comparePrepared(std::span<PreparedPage> pages, Batching batching) {
  std::vector<DiskComparison> files;
  files.reserve(pages.size());
  for (const PreparedPage& page : pages)
    if (page.refusal.ok && !page.compared) files.push_back({page.path, page.bytes});
  compareAllWithDisk(files, batching == Batching::ManyAtOnce);
  // Results are matched by position, so this loop must skip exactly the pages skipped above. With
  // pages refused, new, compared, new, files[0] belongs to the second and files[1] to the fourth.
  auto file = files.begin();
  for (PreparedPage& page : pages) {
    if (!page.refusal.ok || page.compared) continue;
    page.compared = true;
    page.found = (file++)->found;
    if (page.found == OnDisk::Same) page.bytes.clear();
  }
}

Status writePrepared(const PreparedPage& page) {
  if (!page.refusal.ok) return page.refusal;
  if (!page.compared) return writeFileAtomic(page.path, page.bytes, WriteMode::SkipIfUnchanged);
  // After Same the bytes are empty, so found must go along with them.
  return writeComparedFile(page.path, page.bytes, page.found);
}

}  // namespace album
