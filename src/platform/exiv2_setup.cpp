/*
 * Connects exiv2 to the program through a lock and a log handler installed once per process, a
 * list of admitted image types, and paths converted to native bytes.
 */
#include "platform/exiv2_setup.h"

#include <QFile>
#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>
#include <mutex>

#include "platform/platform_log.h"

namespace album {

namespace {

// exiv2's XMP toolkit is not thread-safe by itself; it takes this lock around its own work.
void lockXmp(void* data, bool lock) {
  auto* mutex = static_cast<std::recursive_mutex*>(data);
  if (lock)
    mutex->lock();
  else
    mutex->unlock();
}

void logExiv2(int level, const char* text) {
  qCDebug(lcPlatform) << "exiv2" << level << QByteArray(text).trimmed();
}

}  // namespace

void setUpExiv2() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Static because exiv2 keeps this pointer and locks through it long after the call returns.
    static std::recursive_mutex xmpLock;
    Exiv2::XmpParser::initialize(lockXmp, &xmpLock);
    Exiv2::LogMsg::setHandler(logExiv2);
    // Info and debug messages are dropped inside exiv2 and don't reach logExiv2.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
  });
}

// A type not named here, ImageType::none included, is refused.
bool exiv2ReadsSafely(int imageType) {
  switch (imageType) {
    case Exiv2::ImageType::jpeg:
    case Exiv2::ImageType::exv:
    case Exiv2::ImageType::png:
    case Exiv2::ImageType::webp:
    case Exiv2::ImageType::tiff:
      return true;
    default:
      return false;
  }
}

std::string exiv2Path(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace album
