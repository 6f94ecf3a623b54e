// The settings and project file: one key=value text format read by position. "frn.ini" in the
// application folder holds the state between runs; any *.frn file is a project file.
//
// Line layout: freeB=, freeA=, FileHeader=, FilePath=, Top=, Left=, Width=, Height=, BGC=,
// TxtC=, TemplatePath=, ThumbnailCount=, PartsLocation=, ReturnURL=, SaveFlag=, "--filelist",
// one line per entry (separator lines left out), "--filelistend", HVCheck=, Refresh=, then the
// project's remembered answers that are not the default (project_answers.h). Code page
// 932, CR LF after every line. A line break inside an entry (a comment of several lines) or a
// value is written as the byte 0x0B, so it stays one line and comes back whole, with LF for
// each break. A file some text of which would not come back from code page 932 unchanged (an
// emoji, "ü", the wave dash 〜 U+301C that code page 932 reads back as ～ U+FF5E) is written
// whole as UTF-8 after a byte-order mark instead, and read back by that mark: nothing typed is
// lost, and every other file keeps the code page 932 bytes it always had.
#pragma once

#include <QString>
#include <QStringList>

#include "imagelist/image_list.h"
#include "platform/prompt.h"
#include "platform/status.h"
#include "settings/settings_store.h"

namespace album {

struct ReadResult {
  bool accepted = false;  // the name was "frn.ini" or ended in the extension "frn"
  // The file could be opened and read, and its bytes are text of the format: not UTF-16, lines
  // not ended by CR alone, no NUL byte in a project's header. A file that is not is read no
  // further than that.
  bool opened = false;
  Status error;  // why it could not be opened, read or taken as text
  // The file holds at least one line that starts with the key a project file has at that place
  // (or with the list's start): a file without any, a picture for one, is no project file,
  // although the reader, which compares no key, fills what it can from it all the same.
  bool recognised = false;
};

// Reads a settings or project file into the store, by position: a line that is missing, too
// short or does not convert leaves its field as it was. A refused name or a file that cannot
// be opened changes nothing. Whatever happened, the pages are renumbered at the end; the
// caller recolours the colour buttons and clears the thumbnail box and page cursor.
// A row width that is not a whole number from 1 to 100 is not taken (2 where there was none).
// The reader stops at the end of the file wherever it stands: a file cut short fills what it
// holds and leaves the rest as it was (Refresh still falls back to "1"). The remembered answers
// are the exception: they are the file's own, and an opened file without them leaves every
// question open again.
ReadResult ReadFile(const QString& path, Settings& settings, FormFields& fields, ImageList& list);

struct SaveResult {
  enum Outcome { Written, Declined, Failed };
  Outcome outcome = Written;
  Status error;  // for Failed: what could not be written and why
  // Fields and entries that would not have come back from code page 932 unchanged, as
  // "key=value" for a field and as the entry text for an entry. When there is any, the file
  // was written as UTF-8 with a byte-order mark; code page 932 otherwise.
  QStringList unicodeTexts;
  bool unicode() const { return !unicodeTexts.isEmpty(); }
  // Entries that would have read back as something else (a file name with a line break in it,
  // an entry that is the list's end line) and were written as carriedEntry (entry_names.h)
  // makes them, as "old → new" with the old name's control characters shown. Pictures come
  // into the list under names the file carries, so this stays empty but for a list made by
  // hand.
  QStringList carriedEntries;
};

// Writes the whole store. An existing file is replaced only after the Yes of the overwrite
// question, and only once the new file is whole: a failure leaves the old file byte for byte.
// Every entry line written reads back as what was written (carriedEntries).
SaveResult SaveFile(const QString& path, const Settings& settings, const FormFields& fields,
                    const ImageList& list, Prompt& prompt);

// The overwrite question, two lines joined by a carriage return.
extern const QString kOverwriteQuestion;

// HVCheck as the file keeps it: "name" or "size".
QString HVCheckText(LandscapeTest test);
// HVCheck from the file's text: "name", or an empty value, tests by name; any other text by size.
LandscapeTest HVCheckFromText(QStringView text);

// A window number as the file keeps it: integral values without a decimal part.
QString twipsText(float value);

}  // namespace album
