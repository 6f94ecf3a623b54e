// The options dialog "FRN設定": the seven settings that have no field on the main window (the
// template folder, the row width, the parts location, the return address and three switches).
// "適用" and "OK" store them only after the template folder has passed its check; "OK" then
// lays the image list out again in rows of the stored width. Loaded afresh at each opening.
#pragma once

#include <QPoint>

#include "dialogs/dialog_frame.h"
#include "imagelist/image_list.h"
#include "platform/prompt.h"
#include "settings/settings_store.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The message of a row width that is not a whole number from 1 to 9.
extern const QString kRowWidthMessage;

class OptionsDialog : public FramedDialog {
  Q_OBJECT

 public:
  // settings and list outlive the dialog; appFolder ends in "/" and holds the template folders
  // and "temp-folder.txt"; mainTopLeftTwips is the main window's top-left corner (left, top) in
  // twips; messages go through prompt. The controls are filled at once (the Load of the dialog).
  OptionsDialog(album::Settings& settings, album::ImageList& list, const QString& appFolder,
                QPoint mainTopLeftTwips, album::Prompt& prompt, QWidget* parent = nullptr);

  // Appends the lines of path to the template folder's drop-down list when its name is
  // "temp-folder.txt" (lines ended by CR LF or LF alone, read to the end); no file, nothing.
  void AddList(const QString& path);
  // The message of a failed template-folder check.
  void FolderError();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  void Load(QPoint mainTopLeftTwips);
  // The check and the store of "適用" and "OK"; false (and a message) when nothing was stored.
  bool storeSettings();
  void okClicked();
  void templateFolderDropped(const QString& path);

  QComboBox* m_templateFolderCombo;
  QComboBox* m_rowWidthCombo;
  QLineEdit* m_partsLocationEdit;
  QLineEdit* m_returnAddressEdit;
  QCheckBox* m_saveOnExecuteCheck;
  QCheckBox* m_hvByNameCheck;
  QCheckBox* m_alwaysRefreshCheck;

  album::Settings& m_settings;
  album::ImageList& m_list;
  QString m_appFolder;
  album::Prompt& m_prompt;
};
