// A template prepared once for the many pages of a run: the occurrences of each token in its
// text and its code-page-932 bytes are found once, so that a page costs work in proportion to
// its replacements rather than to the length of the template, and only the inserted values are
// encoded anew. The result is exactly that of replaceToken applied step after step (a value
// that holds a later token gets it replaced; an empty value can join two halves of a token),
// which tests check against that plain form.
#pragma once

#include <QByteArray>
#include <QString>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "generate/substitution.h"

namespace album {

// A stretch of a page that is the template's own text, not a value put in.
struct TemplateRun {
  qsizetype at;      // where it begins in the page
  qsizetype from;    // where it begins in the template
  qsizetype length;
};

class CompiledTemplate {
 public:
  explicit CompiledTemplate(QString text);

  const QString& text() const { return m_text; }
  // Never the same for two templates of a process, so that a thread may remember what it
  // learnt about one.
  quint64 serial() const { return m_serial; }
  // The page text after the steps; with runs, the stretches of it that are the template's own
  // text, in their order (none when a step's token is half of a pair of surrogates: a value
  // could make a pair with the half a stretch ends in, and its bytes would not be the page's).
  QString renderText(const std::vector<Replacement>& steps,
                     std::vector<TemplateRun>* runs = nullptr) const;
  // The code page 932 bytes of the template's characters [from, from + length).
  QByteArrayView bytesOf(qsizetype from, qsizetype length) const {
    return QByteArrayView(m_bytes.constData() + m_byteAt[size_t(from)],
                          m_byteAt[size_t(from + length)] - m_byteAt[size_t(from)]);
  }
  // The page in code page 932; characters it cannot hold become character references.
  // Both may be called from several threads at once.
  QByteArray renderBytes(const std::vector<Replacement>& steps) const;

 private:
  // A piece of the page: [begin, end) of the template (value < 0) or of steps[value].value.
  struct Piece {
    qsizetype begin;
    qsizetype end;
    int value;
  };
  std::vector<Piece> pieces(const std::vector<Replacement>& steps) const;
  // Every start of token in the template, overlapping ones included, ascending.
  const std::vector<qsizetype>& occurrences(const QString& token) const;

  const quint64 m_serial;  // never shared by two templates, so a thread may remember its tokens
  QString m_text;
  QByteArray m_bytes;               // the template in code page 932
  std::vector<qsizetype> m_byteAt;  // byte offset of each character, and of the end
  // Filled as tokens are first asked for, by whichever thread renders a page: the map keeps
  // its elements in place when it grows, so a reference handed out stays good.
  mutable std::mutex m_occurrencesLock;
  mutable std::unordered_map<QString, std::vector<qsizetype>> m_occurrences;
};

}  // namespace album
