// The project file a headless command works on, read as the window reads it at start-up.
#pragma once

#include <QString>

#include "imagelist/image_list.h"
#include "settings/settings_store.h"

// The state the window has before it reads a settings file, with the project file at path read
// into it. A file the reader refuses (not frn.ini or *.frn), cannot open or finds no project
// file in (a picture named *.frn) is said on standard error; loaded is false then, and the
// command exits with status 2.
struct ProjectInput {
  album::Settings settings;
  album::FormFields fields;
  album::ImageList list;
  bool loaded = false;

  explicit ProjectInput(const QString& path);
};
