// The SHA-256 that tells whether a file's content changed since it was sent. OpenSSL's, which
// uses the processor's own instructions: the toolkit's portable one reads under a tenth of the
// speed, and a first publish of thousands of pictures spent most of its set-up in it.
#pragma once

#include <QByteArray>
#include <QString>

struct evp_md_ctx_st;

namespace album {

class ContentDigest {
 public:
  ContentDigest();
  ~ContentDigest();
  ContentDigest(const ContentDigest&) = delete;
  ContentDigest& operator=(const ContentDigest&) = delete;

  void add(const char* data, qsizetype size);
  // Starts over, for bytes read again from the start.
  void restart();
  // Lower-case hex of what was added; the digest then starts over.
  QByteArray hex();

 private:
  evp_md_ctx_st* m_context;
};

// The hex SHA-256 of a file's content; empty when it cannot be read.
QByteArray sha256OfFile(const QString& path);

}  // namespace album
