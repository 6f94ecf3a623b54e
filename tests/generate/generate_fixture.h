// An application folder for page-generation tests: a temporary folder holding the template
// folder "tt" and the output folder "html", with a store whose every value is distinct, so a
// page shows which value went where.
#pragma once

#include <QString>
#include <QStringList>

#include "generate/generation_run.h"
#include "imagelist/image_list.h"
#include "imagelist/list_procedures.h"
#include "platform/cp932.h"
#include "settings/settings_store.h"
#include "support/temp_folder.h"

struct GenerateFixture {
  TempFolder temp;
  album::Settings settings;
  album::FormFields fields;
  album::ImageList list;

  GenerateFixture() {
    temp.makeFolder(QStringLiteral("html"));
    settings.TemplatePath = QStringLiteral("tt");
    settings.ThumbnailCount = 2;
    settings.PartsLocation = QStringLiteral("parts/");
    settings.ReturnURL = QStringLiteral("back.html");
    settings.SaveFlag = QStringLiteral("0");
    settings.HVCheck = album::LandscapeTest::ByName;
    settings.RefreshFlag = QStringLiteral("1");
    fields.header = QStringLiteral("hd");
    fields.outputFolder = output();
    fields.backgroundColour = QStringLiteral("#bbbbbb");
    fields.textColour = QStringLiteral("#cccccc");
  }

  QString appFolder() const { return temp.path() + u'/'; }
  QString output() const { return temp.file(QStringLiteral("html")); }

  // A template of the folder "tt", written in code page 932 exactly as given.
  void templ(const QString& name, const QString& text) const {
    temp.write(QStringLiteral("tt/") + name, album::encodeCp932(text).bytes);
  }
  // The six list pieces in one go: head, row opening, image cell, row closing, spacer, foot.
  void listPieces(const QString& head, const QString& open, const QString& cell,
                  const QString& close, const QString& spacer, const QString& foot) const {
    templ(QStringLiteral("temp-listheader.html"), head);
    templ(QStringLiteral("temp-listparts1.html"), open);
    templ(QStringLiteral("temp-listparts2.html"), cell);
    templ(QStringLiteral("temp-listparts3.html"), close);
    templ(QStringLiteral("temp-listspacer.html"), spacer);
    templ(QStringLiteral("temp-listfooter.html"), foot);
  }

  // The entries exactly as given (separator lines included), numbered.
  void entries(const QStringList& texts) {
    list.assign(texts);
    GetFilelist(list);
  }

  QByteArray pageBytes(const QString& name) const { return temp.read(QStringLiteral("html/") + name); }
  QString page(const QString& name) const { return album::decodeCp932(pageBytes(name)); }
  bool exists(const QString& name) const {
    return temp.names(QStringLiteral("html")).contains(name);
  }
  QStringList outputNames() const { return temp.names(QStringLiteral("html")); }
};

// A clock that tells the times it was given, one per call.
class ScriptedClock : public album::Clock {
 public:
  explicit ScriptedClock(QStringList times) : m_times(std::move(times)) {}
  QString timeOfDay() override { return m_times.value(m_calls++, QStringLiteral("99:99:99")); }
  int calls() const { return m_calls; }

 private:
  QStringList m_times;
  int m_calls = 0;
};

// Spelled out rather than copied from ImageList's constants, whose initialisation in another
// file may come after these.
inline const QString kSep = QString(50, u'-');
inline const QString kDummy = QStringLiteral("dummy---dummy");
inline const QString kSpacer = QStringLiteral("spacer.gif");
