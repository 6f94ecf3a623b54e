// Line1: a horizontal line along the top edge of the client area, 2 pixels wide, that separates
// the menu bar from the fields. It is drawn white, the screen combined with the inverse of a
// black pen, from x = 0 to X2 (in twips).
#pragma once

#include <QWidget>

class LineWidget : public QWidget {
  Q_OBJECT

 public:
  explicit LineWidget(QWidget* parent = nullptr);
  double X2() const { return m_x2; }
  // Moves the end of the line; the widget spans from the left edge to it.
  void setX2(double twips);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double m_x2 = 0;
};
