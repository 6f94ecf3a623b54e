/*
 * Wraps one OpenSSL context that the constructor creates and the destructor frees. The constructor
 * and hex() both end with it initialised, so add() can follow either. sha256OfFile() feeds it 64
 * KiB at a time, so memory use does not grow with the file.
 */
#include "publish/content_digest.h"

#include <openssl/evp.h>

#include <QFile>

namespace album {

ContentDigest::ContentDigest() : m_context(EVP_MD_CTX_new()) { restart(); }

ContentDigest::~ContentDigest() { EVP_MD_CTX_free(m_context); }

void ContentDigest::restart() { EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr); }

void ContentDigest::add(const char* data, qsizetype size) {
  EVP_DigestUpdate(m_context, data, size_t(size));
}

QByteArray ContentDigest::hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(m_context, digest, &length);
  restart();
  return QByteArray(reinterpret_cast<const char*>(digest), qsizetype(length)).toHex();
}

QByteArray sha256OfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  ContentDigest digest;
  char buffer[64 * 1024];
  for (;;) {
    const qint64 n = file.read(buffer, sizeof buffer);
    // A read error discards the partial digest; an empty file still gets a full 64-digit one.
    if (n < 0) return {};
    if (n == 0) break;
    digest.add(buffer, qsizetype(n));
  }
  return digest.hex();
}

}  // namespace album
