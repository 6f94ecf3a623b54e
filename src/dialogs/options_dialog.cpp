#include "dialogs/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "imagelist/list_procedures.h"
#include "platform/cp932.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "platform/text_file.h"
#include "settings/template_folder.h"
#include "widgets/designed_controls.h"

using namespace album;

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const without one would be private to this file.
const QString kRowWidthMessage =
    QStringLiteral("サムネイルの列数には1から9までの整数を指定してください。");

namespace {

const QString kTemplateListFile = QStringLiteral("temp-folder.txt");
// The pixel size of the dialog's face (see createControls).
constexpr int kFacePixels = 10;

// The row width as typed: a whole number from 1 to 9 (the list and the list page step by it,
// and the drop-down offers no more). Blanks around it are passed over.
bool rowWidthFromText(const QString& text, int* width) {
  const QString t = text.trimmed();
  // Two characters are let through, so "07" gives 7, while "10" passes the digit test and fails
  // the range at the end.
  if (t.isEmpty() || t.size() > 2) return false;
  // toInt alone would also take a sign; this test refuses "+5".
  for (QChar c : t)
    if (c < u'0' || c > u'9') return false;
  *width = t.toInt();
  // The value is already written when the range test fails (0 or 10, say), so a caller must look
  // at the result first.
  return *width >= 1 && *width <= 9;
}

// A label whose letters begin at its top edge. The face keeps room above its letters (for
// accents) that the design's face did not have, and the field designed below each label
// overlaps its last 4 pixels: drawn from the top of its line, the letters would run into it.
class TopLetterLabel : public QLabel {
 public:
  TopLetterLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int room = std::max(0, metrics.ascent() + metrics.tightBoundingRect(text()).top());
    style()->drawItemText(&painter, contentsRect().translated(0, -room), alignment(), palette(),
                          isEnabled(), text(), foregroundRole());
  }
};

bool isOn(const QString& flag) { return numericValue(flag) == 1; }

QString flagText(const QCheckBox* box) {
  return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

OptionsDialog::OptionsDialog(Settings& settings, ImageList& list, const QString& appFolder,
                             QPoint mainTopLeftTwips, Prompt& prompt, QWidget* parent)
    : FramedDialog(parent),
      m_settings(settings),
      m_list(list),
      m_appFolder(appFolder),
      m_prompt(prompt) {
  setObjectName(QStringLiteral("frmOptions"));
  dialog_frame::setUpDialog(this, QStringLiteral("FRN設定"), 5670, 3795);
  // The widget pointers have no value until createControls has run, and Load writes through them,
  // so the order is fixed.
  createControls();
  Load(mainTopLeftTwips);
}

void OptionsDialog::createControls() {
  // The places were drawn for a face whose lines are about 12 pixels high; this face's line is
  // 1.45 of its size (17 pixels at 12). At 10 pixels every text fits its designed field (the
  // drop-down's edit field is 16 pixels high), the longest label fits its designed width, and a
  // label's letters fit the 13 pixels above the field that overlaps it.
  QFont face = font();
  face.setPixelSize(kFacePixels);
  setFont(face);

  const auto label = [this](const char* name, const QString& text, double left, double top,
                            double width, double height) {
    auto* l = designed::place(new TopLetterLabel(text, this), left, top, width, height);
    l->setObjectName(QLatin1String(name));
  };
  label("lblTempPath", QStringLiteral("テンプレートファイルフォルダ"), 600, 50, 2295, 255);
  m_templateFolderCombo = designed::editableCombo(this, "cmbTempPath", 600, 240, 4695, 300);
  // The combo box takes dropped folders itself; its edit field would insert the text instead.
  m_templateFolderCombo->setAcceptDrops(true);
  m_templateFolderCombo->lineEdit()->setAcceptDrops(false);
  m_templateFolderCombo->installEventFilter(this);

  label("lblThumbCount", QStringLiteral("サムネイルの列数"), 600, 720, 1455, 255);
  m_rowWidthCombo = designed::editableCombo(this, "cmbThumbCount", 2040, 600, 615, 300);

  label("lblPartsLoc", QStringLiteral("partsフォルダの場所 (PARTSPARTSを置換)"), 600, 1130, 3615,
        255);
  m_partsLocationEdit = designed::lineEdit(this, "txtPartsLoc", 600, 1320, 3375, 270);
  label("lblReturn", QStringLiteral("Return URL (RETURNRETURNを置換）"), 600, 1730, 3855, 255);
  m_returnAddressEdit = designed::lineEdit(this, "txtReturn", 600, 1920, 3375, 270);

  const auto check = [this](const char* name, const QString& text, double left, double top,
                            double width, double height) {
    auto* c = designed::place(new QCheckBox(text, this), left, top, width, height);
    c->setObjectName(QLatin1String(name));
    return c;
  };
  m_saveOnExecuteCheck =
      check("chkSave", QStringLiteral("実行時に設定も保存する"), 600, 2280, 3375, 255);
  m_hvByNameCheck =
      check("chkHVCheck", QStringLiteral("画像の縦横をファイル名で判断する"), 600, 2640, 3495, 255);
  m_alwaysRefreshCheck = check("chkRefresh", QStringLiteral("サムネイルウィンドウの更新を常に行う"),
                               600, 3000, 3735, 255);

  QPushButton* okButton =
      designed::button(this, "cmdOK", QStringLiteral("OK"), {}, 3000, 3360, 735, 375);
  QPushButton* cancelButton =
      designed::button(this, "cmdCancel", QStringLiteral("Cancel"), {}, 3840, 3360, 735, 375);
  QPushButton* applyButton =
      designed::button(this, "cmdApply", QStringLiteral("適用"), {}, 4680, 3360, 735, 375);
  connect(okButton, &QPushButton::clicked, this, &OptionsDialog::okClicked);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(applyButton, &QPushButton::clicked, this, &OptionsDialog::storeSettings);
}

void OptionsDialog::Load(QPoint mainTopLeftTwips) {
  // An editable combo box shows its first item once it has one, so the items come first and
  // the field's text after them.
  AddList(m_appFolder + kTemplateListFile);
  // The stored path need not be among the file's lines. With no current item, the text set next
  // stands by itself and not as an edit of the first line.
  m_templateFolderCombo->setCurrentIndex(-1);
  m_templateFolderCombo->setEditText(m_settings.TemplatePath);

  // The offset is added before the conversion, so 2000 is in twips (1440 to the inch), not in
  // pixels.
  move(px(mainTopLeftTwips.x() + 2000), px(mainTopLeftTwips.y() + 2000));

  for (int n = 1; n <= 9; ++n) m_rowWidthCombo->addItem(QString::number(n));
  m_rowWidthCombo->setCurrentIndex(-1);
  // A stored count below 1 leaves the field empty, and a count such as 12 is shown as it is.
  // storeSettings refuses both until a width from 1 to 9 is entered.
  m_rowWidthCombo->setEditText(
      m_settings.ThumbnailCount >= 1 ? QString::number(m_settings.ThumbnailCount) : QString());
  m_partsLocationEdit->setText(m_settings.PartsLocation);
  m_returnAddressEdit->setText(m_settings.ReturnURL);
  // A value from a damaged file that is neither 0 nor 1 opens the box unticked.
  m_saveOnExecuteCheck->setChecked(isOn(m_settings.SaveFlag));
  // Any value other than ByName opens unticked and becomes BySize at the next store.
  m_hvByNameCheck->setChecked(m_settings.HVCheck == LandscapeTest::ByName);
  m_alwaysRefreshCheck->setChecked(isOn(m_settings.RefreshFlag));
}

void OptionsDialog::AddList(const QString& path) {
  if (!FileExists(path) || GetFileName(path) != kTemplateListFile) return;
  const std::optional<QByteArray> bytes = readFileBytes(path);
  if (!bytes) return;
  // Every line to the end of the file, whether it ends in CR LF or in LF alone.
  for (const QByteArray& line : splitLines(*bytes))
    m_templateFolderCombo->addItem(decodeCp932(line));
}

void OptionsDialog::FolderError() { m_prompt.showMessage(kFolderErrorMessage); }

bool OptionsDialog::storeSettings() {
  const QString templatePath = m_templateFolderCombo->currentText();
  // Tested first, so with both fields wrong only the folder's message appears, and the one for the
  // width follows at the next try.
  if (FolderCheck(m_appFolder, templatePath).isEmpty()) {
    FolderError();
    return false;
  }
  int width = 0;
  if (!rowWidthFromText(m_rowWidthCombo->currentText(), &width)) {
    m_prompt.showMessage(kRowWidthMessage);
    return false;
  }
  m_settings.TemplatePath = templatePath;  // as typed, not the name the check returned
  m_settings.ThumbnailCount = width;
  m_settings.PartsLocation = m_partsLocationEdit->text();
  m_settings.ReturnURL = m_returnAddressEdit->text();
  // Stored as the texts "1" and "0", which isOn turns back into a tick when the dialog is next
  // opened.
  m_settings.SaveFlag = flagText(m_saveOnExecuteCheck);
  m_settings.HVCheck = m_hvByNameCheck->isChecked() ? LandscapeTest::ByName : LandscapeTest::BySize;
  m_settings.RefreshFlag = flagText(m_alwaysRefreshCheck);
  return true;
}

// ReForm takes its width from m_settings, so the store has to come first. It also runs before
// accept, so code waiting for the dialog to close finds the list already laid out.
void OptionsDialog::okClicked() {
  if (!storeSettings()) return;
  // Every OK lays the list out again, whether or not the width changed.
  ReForm(m_list, m_settings.rowWidth(), 0);
  accept();
}

// Shows the name FolderCheck returned, which may differ from the dropped path, whereas
// storeSettings keeps the text as it stands. A refused folder leaves the field unchanged.
void OptionsDialog::templateFolderDropped(const QString& path) {
  const QString name = FolderCheck(m_appFolder, path);
  if (name.isEmpty())
    FolderError();
  else
    m_templateFolderCombo->setEditText(name);
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_templateFolderCombo) return FramedDialog::eventFilter(watched, event);
  // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. hasUrls is also true for
  // web links; those are accepted here and sorted out at the drop.
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    // Only the first path counts; a drop that carries no file path changes nothing.
    const QList<QUrl> urls = drop->mimeData()->urls();
    // The emptiness test must come first, since first() may not be called on an empty list.
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
      drop->acceptProposedAction();
      templateFolderDropped(urls.first().toLocalFile());
    }
    // True keeps the event from the combo box, so its own drop handling does not run, even for a
    // drop that was passed over.
    return true;
  }
  return FramedDialog::eventFilter(watched, event);
}
