#include "generate/page_file.h"

#include "platform/cp932.h"
#include "platform/path_names.h"
#include "platform/text_file.h"

namespace album {

Status writePage(const QString& outputFolder, const QString& fileName, const QString& text) {
  return writePageBytes(outputFolder, fileName, encodeCp932(text).bytes);
}

Status writePageBytes(const QString& outputFolder, const QString& fileName, QByteArrayView bytes) {
  // An empty folder would join to "/name": the root, not the folder the user meant.
  if (outputFolder.isEmpty())
    return Status::Error(fileName, QStringLiteral("出力先のフォルダが指定されていません"));
  if (!isPlainFileName(fileName))
    return Status::Error(fileName,
                         QStringLiteral("ファイル名にフォルダの区切りが含まれているため書き込みません"));
  return writeFileAtomic(outputFilePath(outputFolder, fileName), bytes, WriteMode::SkipIfUnchanged);
}

}  // namespace album
