#include "generate/page_file.h"

#include "platform/cp932.h"
#include "platform/path_names.h"
#include "platform/text_file.h"

QString outputFolderPath(const QString& appFolder, const QString& txtFilePath) {
  if (txtFilePath.isEmpty() || txtFilePath.startsWith(u'/') || appFolder.isEmpty())
    return txtFilePath;
  QStringView relative(txtFilePath);
  while (relative.startsWith(u"./")) relative = relative.mid(2);
  if (relative == u".") relative = {};
  const QString base = appFolder.endsWith(u'/') ? appFolder : appFolder + u'/';
  return base + relative.toString();
}

QString outputFilePath(const QString& outputFolder, const QString& fileName) {
  // "html/" and "html" name the same folder; keep the path the user reads in a message tidy.
  if (outputFolder.endsWith(u'/')) return outputFolder + fileName;
  return joinPath(outputFolder, fileName);
}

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
