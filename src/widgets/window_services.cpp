/*
 * Shows the toolkit's modal message, colour, file and folder dialogs and turns what the user did
 * into plain values. The calls block until the dialog closes, and a cancelled colour, file or
 * folder choice comes back as an empty optional. File and folder dialogs are set up by
 * useToolkitDialog, and opening and saving share runFileDialog. DefaultedServices fills the empty
 * slots of a WindowServices with real implementations and keeps those it made alive.
 */
#include "widgets/window_services.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QPushButton>
#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>
#include <QMessageBox>
#include <algorithm>

#include "widgets/colour_button.h"
#include "widgets/file_list_texts.h"

using namespace album;

namespace {

QString boxText(QString text) {
  // The pair goes first: replacing a lone "\r" earlier would turn one "\r\n" into two breaks.
  // "a\r\nb\rc" becomes "a\nb\nc".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

// The name takes the room left over; the date column is as wide as a date and a time, which is
// measured once rather than over every row (a camera folder holds thousands).
void showWholeDates(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  // The view is found by the toolkit's internal object name; without it the dialog keeps its own
  // column widths.
  if (!view) return;
  QHeaderView* header = view->header();
  constexpr int kDateColumn = 3;
  if (header->count() <= kDateColumn) return;
  // Two-digit month, day and hour make this sample as long as the locale's short format gets in
  // digits.
  const QString widest = QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)),
                                            QLocale::ShortFormat);
  // A stretched last section would ignore the width set for the date below.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  header->resizeSection(kDateColumn, view->fontMetrics().horizontalAdvance(widest + QStringLiteral("0000")));
}

// The toolkit's dialog, in the window's language and wide enough for its columns.
void useToolkitDialog(QFileDialog& dialog) {
  // The desktop's own dialog speaks the desktop's language; the toolkit's speaks the window's.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Needs the option above: only the toolkit's own dialog has the widgets a proxy model and
  // showWholeDates work on. Being the dialog's child, the proxy is deleted with it.
  auto* texts = new FileListTexts(&dialog);
  dialog.setProxyModel(texts);
  // Wide enough for the name, size, type and date columns side by side.
  dialog.resize(std::max(dialog.width(), 820), std::max(dialog.height(), 480));
  showWholeDates(dialog);
}

std::optional<QString> runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                     const QStringList& filters, int filterIndex,
                                     const QString& startName) {
  QFileDialog dialog(parent);
  useToolkitDialog(dialog);
  dialog.setAcceptMode(mode);
  // The reader itself refuses what it cannot read; the dialog tests nothing.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(filters);
  // Counts from 1: with three filters, 2 selects filters[1], while 0 or 4 leaves the dialog's own
  // preselection.
  if (filterIndex >= 1 && filterIndex <= filters.size())
    dialog.selectNameFilter(filters[filterIndex - 1]);
  if (!startName.isEmpty()) dialog.selectFile(startName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

}  // namespace

void MessageBoxPrompt::showMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString(), boxText(text), QMessageBox::Ok, m_parent);
  box.exec();
}

bool MessageBoxPrompt::askYesNo(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString(), boxText(text), QMessageBox::Yes | QMessageBox::No,
                  m_parent);
  // Escape or closing the window counts as No.
  return box.exec() == QMessageBox::Yes;
}

album::Prompt::Answer MessageBoxPrompt::ask(const Question& question) {
  QMessageBox box(QMessageBox::NoIcon, QString(), boxText(question.text), QMessageBox::NoButton,
                  m_parent);
  QList<QAbstractButton*> buttons;
  // The size is read before the button is appended, so of three captions the last meets 2 + 1 == 3
  // and gets the reject role.
  for (const QString& caption : question.buttons)
    buttons << box.addButton(caption, buttons.size() + 1 == question.buttons.size()
                                          ? QMessageBox::RejectRole
                                          : QMessageBox::AcceptRole);
  // Without captions no box is shown and the default Answer is returned.
  if (buttons.isEmpty()) return {};
  box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
  box.setEscapeButton(buttons.last());
  if (!question.checkText.isEmpty()) box.setCheckBox(new QCheckBox(question.checkText, &box));
  box.exec();
  Answer answer;
  answer.button = int(buttons.indexOf(box.clickedButton()));
  // The index follows the caption order, wherever the box places its buttons. A clicked button not
  // in the list gives -1, which becomes the last caption, the same as Escape.
  if (answer.button < 0) answer.button = int(buttons.size()) - 1;
  answer.checked = box.checkBox() && box.checkBox()->isChecked();
  return answer;
}

std::optional<ColourNumber> ColourDialogPicker::pickColour(QWidget* parent,
                                                         ColourNumber initial) {
  // The toolkit's dialog, in the window's language (see runFileDialog).
  const QColor chosen = QColorDialog::getColor(toQColor(initial), parent, QString(),
                                               QColorDialog::DontUseNativeDialog);
  // A cancelled colour dialog returns an invalid QColor.
  if (!chosen.isValid()) return std::nullopt;
  return toColourNumber(chosen);
}

std::optional<QString> QtFileDialogs::openFileName(QWidget* parent, const QStringList& filters,
                                                   int filterIndex, const QString& startName) {
  return runFileDialog(parent, QFileDialog::AcceptOpen, filters, filterIndex, startName);
}

std::optional<QString> QtFileDialogs::saveFileName(QWidget* parent, const QStringList& filters,
                                                   int filterIndex, const QString& startName) {
  return runFileDialog(parent, QFileDialog::AcceptSave, filters, filterIndex, startName);
}

std::optional<QString> QtFolderChooser::chooseFolder(QWidget* parent, const QString& title,
                                                     const QString& startFolder) {
  QFileDialog dialog(parent, title, startFolder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  useToolkitDialog(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

// Pointers given stay the caller's and must outlive their use here; those made live as long as
// m_owned holds them, so a plain WindowServices copied from this object must not outlast it. With
// only a fake prompt given, that slot is kept and the other six get real services.
DefaultedServices::DefaultedServices(WindowServices given, QWidget* messageParent)
    : WindowServices(given) {
  useOrMake<Prompt, MessageBoxPrompt>(prompt, messageParent);
  useOrMake<ColourPicker, ColourDialogPicker>(colourPicker);
  useOrMake<FileDialogs, QtFileDialogs>(fileDialogs);
  useOrMake<Clock, SystemClock>(clock);
  useOrMake<PictureProbe, HeaderPictureProbe>(probe);
  useOrMake<SystemBrowser, DesktopBrowser>(browser);
  useOrMake<FolderChooser, QtFolderChooser>(folderChooser);
}
