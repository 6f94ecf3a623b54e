// What the main window asks of the user through the toolkit's standard dialogs: messages and the
// overwrite question (Prompt), a file to open or save, a colour. Each is a small interface so that
// a test hands the window a fake; the Qt implementations below show the real dialogs.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "colours/colour_conversion.h"
#include "generate/generation_run.h"
#include "imagelist/picture_probe.h"
#include "platform/prompt.h"
#include "widgets/system_browser.h"

class QWidget;

class ColourPicker {
 public:
  virtual ~ColourPicker() = default;
  // The colour the user chose, or nothing when the dialog was cancelled; the dialog opens at
  // initial, the colour the field holds.
  virtual std::optional<album::ColourNumber> pickColour(QWidget* parent,
                                                        album::ColourNumber initial) = 0;
};

// The file dialog of the two file commands. filters are "description (pattern)" texts;
// filterIndex counts from 1 and preselects that filter; startName is the name chosen last.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual std::optional<QString> openFileName(QWidget* parent, const QStringList& filters,
                                              int filterIndex, const QString& startName) = 0;
  virtual std::optional<QString> saveFileName(QWidget* parent, const QStringList& filters,
                                              int filterIndex, const QString& startName) = 0;
};

// The folder dialog of the output folder's command: the folder the user chose (an existing one,
// as a full path), or nothing when the dialog was cancelled. title names what the folder is for;
// startFolder is where the dialog opens (the current output folder, or the application folder).
class FolderChooser {
 public:
  virtual ~FolderChooser() = default;
  virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& title,
                                              const QString& startFolder) = 0;
};

// Modal QMessageBox with an OK button, or Yes and No, or the buttons and check box of a
// question; "\r" breaks a line.
class MessageBoxPrompt : public album::Prompt {
 public:
  explicit MessageBoxPrompt(QWidget* parent) : m_parent(parent) {}
  void showMessage(const QString& text) override;
  bool askYesNo(const QString& text) override;
  Answer ask(const Question& question) override;

 private:
  QWidget* m_parent;
};

// QColorDialog.
class ColourDialogPicker : public ColourPicker {
 public:
  std::optional<album::ColourNumber> pickColour(QWidget* parent,
                                                album::ColourNumber initial) override;
};

// QFileDialog. The save dialog asks no question of its own: the settings writer asks before it
// replaces a file.
class QtFileDialogs : public FileDialogs {
 public:
  std::optional<QString> openFileName(QWidget* parent, const QStringList& filters, int filterIndex,
                                      const QString& startName) override;
  std::optional<QString> saveFileName(QWidget* parent, const QStringList& filters, int filterIndex,
                                      const QString& startName) override;
};

// QFileDialog showing folders only, with its button for a new folder.
class QtFolderChooser : public FolderChooser {
 public:
  std::optional<QString> chooseFolder(QWidget* parent, const QString& title,
                                      const QString& startFolder) override;
};

// How the main window reaches the user. Each service left empty is the real one (message boxes,
// file dialogs, the colour dialog, the system clock, the picture-header probe, the folder
// dialog); tests hand in
// fakes. The window does not own them.
struct WindowServices {
  album::Prompt* prompt = nullptr;
  ColourPicker* colourPicker = nullptr;
  FileDialogs* fileDialogs = nullptr;
  album::Clock* clock = nullptr;         // the time of day for the run's captions
  album::PictureProbe* probe = nullptr;  // picture sizes for "A.D.I." by size
  SystemBrowser* browser = nullptr;      // the desktop's browser, for 「ブラウザで開く」
  FolderChooser* folderChooser = nullptr;  // the output folder chosen by dialog
};

// The services given, with the real one standing in for each left empty; owns those it made.
// messageParent is the window the real message boxes belong to.
class DefaultedServices : public WindowServices {
 public:
  DefaultedServices(WindowServices given, QWidget* messageParent);

 private:
  template <typename Service, typename Real, typename... Args>
  void useOrMake(Service*& slot, Args&&... args) {
    if (slot) return;
    auto made = std::make_shared<Real>(std::forward<Args>(args)...);
    slot = made.get();
    m_owned.push_back(std::move(made));
  }

  std::vector<std::shared_ptr<void>> m_owned;
};
