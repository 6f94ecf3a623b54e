// The settings and project file reader on any bytes. Beyond surviving them, what the reader
// took must write out and read back to the same file: read, save, read, save gives the same
// bytes both times, and the list comes back laid out in rows.
#include <QDir>

#include "fuzz_support.h"
#include "imagelist/entry_names.h"
#include "imagelist/image_list.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"

using namespace album;

namespace {

// The window's store after a first start: what a project file is read into.
struct Store {
  Settings settings = Settings::defaults();
  FormFields fields;
  ImageList list;
};

void checkRowForm(const ImageList& list, int T) {
  // After ReForm: a separator line after every T entries, and nowhere else.
  for (int i = 0; i < list.count(); ++i) {
    const bool separatorPlace = (i + 1) % (T + 1) == 0;
    FUZZ_CHECK((list.entry(i) == ImageList::kSeparator) == separatorPlace,
               QStringLiteral("row %1 of %2, T %3").arg(i).arg(list.count()).arg(T));
  }
  if (list.count() > 0)
    FUZZ_CHECK(list.entry(list.count() - 1) != ImageList::kSeparator, QStringLiteral("last"));
}

// The list as the file carries it back: a name it cannot keep (a line break or NUL in it, the
// list's end line, the separator line) in the form the writer gives it instead, and a line break
// inside a comment kept as LF, whichever break the file held.
QStringList asCarried(QStringList entries) {
  for (QString& e : entries) {
    if (e == ImageList::kSeparator) continue;
    e = carriedEntry(e);
    e.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    e.replace(u'\r', u'\n');
  }
  return entries;
}

bool holdsStrayBytes(const Store& store) {
  const FormFields& f = store.fields;
  const Settings& s = store.settings;
  for (const QString* t :
       {&f.freeSearch, &f.freeReplacement, &f.header, &f.outputFolder, &f.backgroundColour, &f.textColour, &s.TemplatePath,
        &s.PartsLocation, &s.ReturnURL, &s.SaveFlag, &s.RefreshFlag})
    if (holdsStrayBytes(*t)) return true;
  return holdsStrayBytes(store.list.entries());
}

QByteArray saveAndRead(Store& store, const QString& path) {
  AnsweringPrompt yes(true);
  const SaveResult saved = SaveFile(path, store.settings, store.fields, store.list, yes);
  FUZZ_CHECK(saved.outcome == SaveResult::Written, saved.error.message());
  return readWhole(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString dir = scratchFolder();
  const QString input = dir + QStringLiteral("/input.frn");
  writeFixture(input, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

  Store first;
  const ReadResult read = ReadFile(input, first.settings, first.fields, first.list);
  FUZZ_CHECK(read.accepted, read.error.message());
  // Bytes that are no text of the format (UTF-16, lines ended by CR alone, a NUL in a project's
  // header) are refused with a reason, and nothing else of them is read.
  if (!read.opened) {
    FUZZ_CHECK(!read.error.ok && !read.error.message().isEmpty(), {});
    return 0;
  }
  checkRowForm(first.list, first.settings.rowWidth());
  FUZZ_CHECK(!first.settings.RefreshFlag.isEmpty(), {});
  const int T = first.settings.ThumbnailCount;
  FUZZ_CHECK(T >= 0 && T <= 100, QString::number(T));

  const QByteArray once = saveAndRead(first, dir + QStringLiteral("/once.frn"));
  Store second;
  const ReadResult again =
      ReadFile(dir + QStringLiteral("/once.frn"), second.settings, second.fields, second.list);
  // A file without any key was read whole, NUL bytes in its first lines included; saved, those
  // lines are a project's header, where a NUL is refused with its reason.
  if (!again.opened) {
    FUZZ_CHECK(once.contains('\0'), again.error.message());
    return 0;
  }
  const QByteArray twice = saveAndRead(second, dir + QStringLiteral("/twice.frn"));
  FUZZ_CHECK(
      second.list.count() == first.list.count(),
      QStringLiteral("%1 entries, then %2").arg(first.list.count()).arg(second.list.count()));
  // A stray byte (no code page 932) next to a character that code page 932 writes in another of
  // its two codes pairs up differently when read again; the lines stay as they were. Without
  // stray bytes, what was read once is a fixed point.
  if (!holdsStrayBytes(first)) {
    FUZZ_CHECK(second.list.entries() == asCarried(first.list.entries()), QStringLiteral("list"));
    FUZZ_CHECK(once == twice, QString::fromLatin1(once.toHex() + " / " + twice.toHex()));
  } else {
    FUZZ_CHECK(once.size() == twice.size(),
               QStringLiteral("%1 / %2").arg(once.size()).arg(twice.size()));
  }
  return 0;
}
