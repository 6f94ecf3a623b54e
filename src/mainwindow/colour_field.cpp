#include "mainwindow/colour_field.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "widgets/colour_button.h"
#include "widgets/designed_controls.h"

using namespace album;

namespace {

// The caption and the field stand at fixed offsets from the button, in twips.
constexpr double kCaptionLeft = 50, kFieldLeft = 290;
constexpr double kButtonTop = 210, kFieldTop = 190;
constexpr double kFieldWidth = 1095, kFieldHeight = 300, kButtonSide = 255;
constexpr int kCaptionGap = 2;  // pixels between a caption's baseline and its field

// The caption of a row at its designed place, its text drawn a little higher: the Japanese
// face's line is tall for its letters, whose baseline would fall on the top edge of the field
// below. Raised by no more than the room above its capitals, a line of pixels stays between.
class CaptionLabel : public QLabel {
 public:
  CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}
  // How far the text is drawn above the label's top, for a field whose top edge is at fieldTop
  // in the label's parent.
  void keepClearOf(int fieldTop) {
    const QFontMetrics metrics = fontMetrics();
    const int baseline = y() + metrics.ascent();
    const int room = std::max(0, metrics.ascent() - metrics.capHeight() - 1);
    m_raise = std::clamp(baseline - (fieldTop - kCaptionGap), 0, room);
    update();
  }
  int raised() const { return m_raise; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    style()->drawItemText(&painter, rect().translated(0, -m_raise), int(alignment()), palette(),
                          isEnabled(), text(), foregroundRole());
  }

 private:
  int m_raise = 0;
};

}  // namespace

ColourField::ColourField(const Design& design, QWidget* parent) : QWidget(parent) {
  setObjectName(QLatin1String(design.fieldName) + QStringLiteral("Row"));
  setGeometry(pxRect(design.left, design.top, kFieldLeft + kFieldWidth, kFieldTop + kFieldHeight));
  m_label = designed::place(new CaptionLabel(design.caption, this), kCaptionLeft, 0,
                            design.captionWidth, 255);
  m_label->setObjectName(QLatin1String(design.labelName));
  m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_button = designed::place(new ColourButton(this), 0, kButtonTop, kButtonSide, kButtonSide);
  m_button->setObjectName(QLatin1String(design.buttonName));
  m_field =
      designed::combo(this, design.fieldName, kFieldLeft, kFieldTop, kFieldWidth, kFieldHeight);
  m_field->setEditText(design.text);
  m_field->setAcceptDrops(false);
  m_field->lineEdit()->setAcceptDrops(false);
  // The caption reaches into the field below it: its text is drawn over the field.
  m_label->raise();

  static_cast<CaptionLabel*>(m_label)->keepClearOf(m_field->y());
  m_field->installEventFilter(this);
  connect(m_field->lineEdit(), &QLineEdit::textEdited, this, &ColourField::textChanged);
  connect(m_button, &QPushButton::clicked, this, &ColourField::buttonClicked);
}

QString ColourField::text() const { return m_field->currentText(); }

void ColourField::setText(const QString& text) { m_field->setEditText(text); }

void ColourField::setTextChanging(const QString& text) {
  if (m_field->currentText() == text) return;
  QLineEdit* edit = m_field->lineEdit();
  const int cursor = edit->cursorPosition();
  m_field->setEditText(text);
  edit->setCursorPosition(std::min<int>(cursor, int(text.size())));
  emit textChanged();
}

void ColourField::setLeftTwips(double left) { move(px(left), y()); }

ColourNumber ColourField::buttonColour() const { return m_button->colour(); }

void ColourField::showOnButton(std::optional<ColourNumber> colour) {
  if (colour) m_button->setColour(*colour);
}

void ColourField::addItems(const QStringList& items) { designed::addItems(m_field, items); }

void ColourField::keyTyped(QChar character) {
  if (character == u'\r') showOnButton(colourByShortTextRule(text()));
  emit refreshWanted();
}

bool ColourField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_field) {
    if (event->type() == QEvent::KeyPress) {
      // A key that types a character (Enter, Backspace and control characters included), before
      // the character reaches the text.
      const QString typed = static_cast<QKeyEvent*>(event)->text();
      if (!typed.isEmpty()) keyTyped(typed.at(0));
    } else if (event->type() == QEvent::FocusOut) {
      // Opening the field's own drop-down list, or switching to another program, is no leaving.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        showOnButton(colourByShortTextRule(text()));
        emit refreshWanted();
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
