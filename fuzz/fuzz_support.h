// What the fuzz targets share: a scratch folder for the files a target writes, the input cut
// into parts, a prompt with fixed answers, a walk of a folder tree, and the check that turns a
// broken promise into a crash libFuzzer keeps the input of.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QMap>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "platform/prompt.h"
#include "support/folder_tree.h"

// Aborts with the failed condition, so libFuzzer saves the input as a crash.
[[noreturn]] void fuzzFail(const char* condition, const char* file, int line, const QString& note);
#define FUZZ_CHECK(cond, note)                              \
  do {                                                      \
    if (!(cond)) fuzzFail(#cond, __FILE__, __LINE__, note); \
  } while (0)

// A folder of the process's own, removed when the process ends. Without a trailing "/".
const QString& scratchFolder();

// The input cut at every byte 0x1E (the record separator), into at least `count` parts (the
// missing ones empty). The seeds use the same byte, so a seed shows where each part begins.
QByteArrayList splitParts(const uint8_t* data, size_t size, int count);

// Writes bytes as the whole file, creating it (the fixture, not the code under test).
void writeFixture(const QString& path, const QByteArray& bytes);
QByteArray readWhole(const QString& path);

// Whether the decoder kept a byte that is no code page 932 in text (as U+DC80 + byte). Such a
// byte goes back out as itself, but read again it may pair with the byte after it: a stray
// 0xEE before a character that is written in its other code (0xEEFB read, 0xFA56 written)
// reads back as 0xEEFA and a "V". Exact round trips hold for text without them.
bool holdsStrayBytes(const QString& text);
bool holdsStrayBytes(const QStringList& texts);

class AnsweringPrompt : public album::Prompt {
 public:
  explicit AnsweringPrompt(bool yes) : m_yes(yes) {}
  void showMessage(const QString& text) override { messages << text; }
  bool askYesNo(const QString&) override {
    ++questions;
    return m_yes;
  }
  QStringList messages;
  int questions = 0;

 private:
  bool m_yes;
};
