#include "dialogs/frm_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include "dialogs/dialog_frame.h"
#include "settings/template_folder.h"
#include "imagelist/list_procedures.h"
#include "platform/cp932.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "platform/text_file.h"

using dialog_frame::pxRect;

const QString kRowWidthMessage =
    QStringLiteral("サムネイルの列数には1から9までの整数を指定してください。");

namespace {

const QString kTemplateListFile = QStringLiteral("temp-folder.txt");

// The row width as typed: a whole number from 1 to 9 (the list and the list page step by it,
// and the drop-down offers no more). Blanks around it are passed over.
bool rowWidthFromText(const QString& text, int* width) {
  const QString t = text.trimmed();
  if (t.isEmpty() || t.size() > 2) return false;
  for (QChar c : t)
    if (c < u'0' || c > u'9') return false;
  *width = t.toInt();
  return *width >= 1 && *width <= 9;
}

bool isOn(const QString& flag) { return numericValue(flag) == 1; }

QString flagText(const QCheckBox* box) {
  return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

frmOptions::frmOptions(Settings& settings, ImageList& list, const QString& appFolder,
                       QPoint mainTopLeftTwips, Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_list(list), m_appFolder(appFolder), m_prompt(prompt) {
  dialog_frame::setUpDialog(this, QStringLiteral("FRN設定"), 5670, 3795);
  createControls();
  Load(mainTopLeftTwips);
}

void frmOptions::createControls() {
  const auto label = [this](const QString& text, const QRect& place) {
    auto* l = new QLabel(text, this);
    l->setGeometry(place);
    return l;
  };
  lblTempPath = label(QStringLiteral("テンプレートファイルフォルダ"), pxRect(600, 50, 2295, 255));
  cmbTempPath = new QComboBox(this);
  cmbTempPath->setEditable(true);
  cmbTempPath->setInsertPolicy(QComboBox::NoInsert);
  cmbTempPath->setGeometry(pxRect(600, 240, 4695, 300));
  // The combo box takes dropped folders itself; its edit field would insert the text instead.
  cmbTempPath->setAcceptDrops(true);
  cmbTempPath->lineEdit()->setAcceptDrops(false);
  cmbTempPath->installEventFilter(this);

  lblThumbCount = label(QStringLiteral("サムネイルの列数"), pxRect(600, 720, 1455, 255));
  cmbThumbCount = new QComboBox(this);
  cmbThumbCount->setEditable(true);
  cmbThumbCount->setInsertPolicy(QComboBox::NoInsert);
  cmbThumbCount->setGeometry(pxRect(2040, 600, 615, 300));

  lblPartsLoc = label(QStringLiteral("partsフォルダの場所 (PARTSPARTSを置換)"),
                      pxRect(600, 1130, 3615, 255));
  txtPartsLoc = new QLineEdit(this);
  txtPartsLoc->setGeometry(pxRect(600, 1320, 3375, 270));
  lblReturn = label(QStringLiteral("Return URL (RETURNRETURNを置換）"), pxRect(600, 1730, 3855, 255));
  txtReturn = new QLineEdit(this);
  txtReturn->setGeometry(pxRect(600, 1920, 3375, 270));

  const auto check = [this](const QString& text, const QRect& place) {
    auto* c = new QCheckBox(text, this);
    c->setGeometry(place);
    return c;
  };
  chkSave = check(QStringLiteral("実行時に設定も保存する"), pxRect(600, 2280, 3375, 255));
  chkHVCheck = check(QStringLiteral("画像の縦横をファイル名で判断する"), pxRect(600, 2640, 3495, 255));
  chkRefresh = check(QStringLiteral("サムネイルウィンドウの更新を常に行う"), pxRect(600, 3000, 3735, 255));

  cmdOK = dialog_frame::makeButton(this, QStringLiteral("OK"), pxRect(3000, 3360, 735, 375));
  cmdCancel = dialog_frame::makeButton(this, QStringLiteral("Cancel"), pxRect(3840, 3360, 735, 375));
  cmdApply = dialog_frame::makeButton(this, QStringLiteral("適用"), pxRect(4680, 3360, 735, 375));
  connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdApply, &QPushButton::clicked, this, &frmOptions::storeSettings);

  // After every control is made, so that the texts are drawn above the fields below them.
  for (QWidget* w : std::initializer_list<QWidget*>{lblTempPath, lblThumbCount, lblPartsLoc,
                                                   lblReturn, chkSave, chkHVCheck, chkRefresh})
    dialog_frame::keepTextWhole(w);

  const char* names[] = {"lblTempPath", "cmbTempPath", "lblThumbCount", "cmbThumbCount",
                         "lblPartsLoc", "txtPartsLoc", "lblReturn", "txtReturn",
                         "chkSave", "chkHVCheck", "chkRefresh", "cmdOK", "cmdCancel", "cmdApply"};
  QWidget* widgets[] = {lblTempPath, cmbTempPath, lblThumbCount, cmbThumbCount, lblPartsLoc,
                        txtPartsLoc, lblReturn, txtReturn, chkSave, chkHVCheck, chkRefresh,
                        cmdOK, cmdCancel, cmdApply};
  for (int i = 0; i < int(std::size(names)); ++i) widgets[i]->setObjectName(QLatin1String(names[i]));
}

void frmOptions::Load(QPoint mainTopLeftTwips) {
  // An editable combo box shows its first item once it has one, so the items come first and
  // the field's text after them.
  AddList(m_appFolder + kTemplateListFile);
  cmbTempPath->setCurrentIndex(-1);
  cmbTempPath->setEditText(m_settings.TemplatePath);

  move(dialog_frame::px(mainTopLeftTwips.x() + 2000), dialog_frame::px(mainTopLeftTwips.y() + 2000));

  for (int n = 1; n <= 9; ++n) cmbThumbCount->addItem(QString::number(n));
  cmbThumbCount->setCurrentIndex(-1);
  cmbThumbCount->setEditText(m_settings.ThumbnailCount >= 1 ? QString::number(m_settings.ThumbnailCount)
                                                            : QString());
  txtPartsLoc->setText(m_settings.PartsLocation);
  txtReturn->setText(m_settings.ReturnURL);
  // A value from a damaged file that is neither 0 nor 1 opens the box unticked.
  chkSave->setChecked(isOn(m_settings.SaveFlag));
  chkHVCheck->setChecked(m_settings.HVCheck == LandscapeTest::ByName);
  chkRefresh->setChecked(isOn(m_settings.RefreshFlag));
}

void frmOptions::AddList(const QString& strfile) {
  if (!FileExists(strfile) || GetFileName(strfile) != kTemplateListFile) return;
  const std::optional<QByteArray> bytes = readFileBytes(strfile);
  if (!bytes) return;
  // Every line to the end of the file, whether it ends in CR LF or in LF alone.
  for (const QByteArray& line : splitLines(*bytes)) cmbTempPath->addItem(decodeCp932(line));
}

void frmOptions::FolderError() { m_prompt.showMessage(kFolderErrorMessage); }

bool frmOptions::storeSettings() {
  const QString templatePath = cmbTempPath->currentText();
  if (FolderCheck(m_appFolder, templatePath).isEmpty()) {
    FolderError();
    return false;
  }
  int width = 0;
  if (!rowWidthFromText(cmbThumbCount->currentText(), &width)) {
    m_prompt.showMessage(kRowWidthMessage);
    return false;
  }
  m_settings.TemplatePath = templatePath;  // as typed, not the name the check returned
  m_settings.ThumbnailCount = width;
  m_settings.PartsLocation = txtPartsLoc->text();
  m_settings.ReturnURL = txtReturn->text();
  m_settings.SaveFlag = flagText(chkSave);
  m_settings.HVCheck = chkHVCheck->isChecked() ? LandscapeTest::ByName : LandscapeTest::BySize;
  m_settings.RefreshFlag = flagText(chkRefresh);
  return true;
}

void frmOptions::cmdOK_Click() {
  if (!storeSettings()) return;
  // Every OK lays the list out again, whether or not the width changed.
  ReForm(m_list, m_settings.rowWidth(), 0);
  accept();
}

void frmOptions::cmbTempPath_OLEDragDrop(const QString& path) {
  const QString name = FolderCheck(m_appFolder, path);
  if (name.isEmpty())
    FolderError();
  else
    cmbTempPath->setEditText(name);
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
  if (watched != cmbTempPath) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    // Only the first path counts; a drop that carries no file path changes nothing.
    const QList<QUrl> urls = drop->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
      drop->acceptProposedAction();
      cmbTempPath_OLEDragDrop(urls.first().toLocalFile());
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmOptions::keyPressEvent(QKeyEvent* event) {
  // No button answers Escape (or Enter) by itself.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
