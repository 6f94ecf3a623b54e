// What the settings-file tests share: a store to read into and write from, a readable
// description of it for comparisons, and settings files made from lines.
#pragma once

#include <QString>
#include <QStringList>

#include "imagelist/image_list.h"
#include "imagelist/list_notation.h"
#include "platform/cp932.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"

namespace settings_fixture {

// The whole store the format keeps: the settings, the main window's fields and the list.
struct Store {
  album::Settings settings;
  album::FormFields fields;
  album::ImageList list;

  album::ReadResult read(const QString& path) { return ReadFile(path, settings, fields, list); }
};

// Every value of the store, one "name=value" per line, the list in list notation and the
// numbering last: a failing comparison names exactly what differs.
inline QStringList describe(const Store& s) {
  const album::FormFields& f = s.fields;
  const album::Settings& v = s.settings;
  return {u"freeSearch="_qs + f.freeSearch,
          u"freeReplacement="_qs + f.freeReplacement,
          u"header="_qs + f.header,
          u"outputFolder="_qs + f.outputFolder,
          u"Top="_qs + album::twipsText(f.Top),
          u"Left="_qs + album::twipsText(f.Left),
          u"Width="_qs + album::twipsText(f.Width),
          u"Height="_qs + album::twipsText(f.Height),
          u"backgroundColour="_qs + f.backgroundColour,
          u"textColour="_qs + f.textColour,
          u"TemplatePath="_qs + v.TemplatePath,
          u"ThumbnailCount="_qs + QString::number(v.ThumbnailCount),
          u"PartsLocation="_qs + v.PartsLocation,
          u"ReturnURL="_qs + v.ReturnURL,
          u"SaveFlag="_qs + v.SaveFlag,
          u"HVCheck="_qs + HVCheckText(v.HVCheck),
          u"RefreshFlag="_qs + v.RefreshFlag,
          u"list="_qs + list_notation::show(s.list),
          u"PageCount="_qs + QString::number(s.list.pageCount())};
}

// A store that differs from every file of the tests in every value, so that a value a read
// leaves alone shows.
inline void fillBefore(Store& s) {
  s.fields.freeSearch = u"before-free1"_qs;
  s.fields.freeReplacement = u"before-free2"_qs;
  s.fields.header = u"before-header"_qs;
  s.fields.outputFolder = u"/before/html"_qs;
  s.fields.Top = 11;
  s.fields.Left = 22;
  s.fields.Width = 3333;
  s.fields.Height = 4444;
  s.fields.backgroundColour = u"#111111"_qs;
  s.fields.textColour = u"#222222"_qs;
  s.settings.TemplatePath = u"before-template"_qs;
  s.settings.ThumbnailCount = 5;
  s.settings.PartsLocation = u"before-parts/"_qs;
  s.settings.ReturnURL = u"before-return"_qs;
  s.settings.SaveFlag = u"0"_qs;
  s.settings.HVCheck = album::LandscapeTest::BySize;
  s.settings.RefreshFlag = u"2"_qs;
  list_notation::numberAsPages(s.list, 77);
  list_notation::fill(s.list, u"x y z"_qs);
}

// The lines of a complete, ordinary settings file (24 lines, rows of three).
inline QStringList sampleLines() {
  return {u"freeB=<!--FREE-->"_qs,
          u"freeA=夕焼けの海"_qs,
          u"FileHeader=trip2024"_qs,
          u"FilePath=/home/user/album/html"_qs,
          u"Top=1200"_qs,
          u"Left=900"_qs,
          u"Width=12180"_qs,
          u"Height=8145"_qs,
          u"BGC=#0f00bf"_qs,
          u"TxtC=#ffffff"_qs,
          u"TemplatePath=tt1-デフォルト"_qs,
          u"ThumbnailCount=3"_qs,
          u"PartsLocation=../../parts/"_qs,
          u"ReturnURL=../index.html"_qs,
          u"SaveFlag=1"_qs,
          u"--filelist"_qs,
          u"IMG_0001.jpg/港の朝"_qs,
          u"IMG_0002.jpg"_qs,
          u"dummy---dummy"_qs,
          u"spacer.gif"_qs,
          u"IMG_0003.jpg/表示～a=b/c"_qs,
          u"--filelistend"_qs,
          u"HVCheck=name"_qs,
          u"Refresh=1"_qs};
}

// What reading sampleLines() gives, in describe()'s form.
inline QStringList sampleStore() {
  return {u"freeSearch=<!--FREE-->"_qs,
          u"freeReplacement=夕焼けの海"_qs,
          u"header=trip2024"_qs,
          u"outputFolder=/home/user/album/html"_qs,
          u"Top=1200"_qs,
          u"Left=900"_qs,
          u"Width=12180"_qs,
          u"Height=8145"_qs,
          u"backgroundColour=#0f00bf"_qs,
          u"textColour=#ffffff"_qs,
          u"TemplatePath=tt1-デフォルト"_qs,
          u"ThumbnailCount=3"_qs,
          u"PartsLocation=../../parts/"_qs,
          u"ReturnURL=../index.html"_qs,
          u"SaveFlag=1"_qs,
          u"HVCheck=name"_qs,
          u"RefreshFlag=1"_qs,
          u"list=IMG_0001.jpg/港の朝 IMG_0002.jpg D | S IMG_0003.jpg/表示～a=b/c"_qs,
          u"PageCount=3"_qs};
}

// The lines in code page 932, each followed by `eol`.
inline QByteArray fileBytes(const QStringList& lines, const char* eol = "\r\n") {
  QByteArray out;
  for (const QString& line : lines) out += album::encodeCp932(line).bytes + eol;
  return out;
}

// describe() with the named values replaced: {"Top=5", "list=a b"} sets those two lines.
inline QStringList with(QStringList described, const QStringList& replacements) {
  for (const QString& r : replacements) {
    const QString name = r.left(r.indexOf(u'=') + 1);
    for (QString& line : described)
      if (line.startsWith(name)) line = r;
  }
  return described;
}

}  // namespace settings_fixture
