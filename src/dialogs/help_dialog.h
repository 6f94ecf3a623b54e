// The menu 「ヘルプ」: 「使い方」, the way from an empty folder to a published album and the keys,
// in a dialog of its own; and the text of 「バージョン情報」.
#pragma once

#include <QDialog>

class HelpDialog : public QDialog {
  Q_OBJECT

 public:
  explicit HelpDialog(QWidget* parent = nullptr);

  // The steps and the keys, as the dialog shows them (HTML).
  static QString helpText();
};

// The program's name and version, the toolkit it runs on, and where its settings are kept.
QString versionText(const QString& appFolder);
