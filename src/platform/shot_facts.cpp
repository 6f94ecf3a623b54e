#include "platform/shot_facts.h"

#include <QStringList>
#include <cmath>

namespace album {

namespace {

// num/den when it is a value above zero and at most limit; else nothing (NaN).
double valueOf(qint64 num, qint64 den, double limit) {
  if (den == 0) return NAN;
  const double v = double(num) / double(den);
  return v > 0 && v <= limit ? v : NAN;
}

// One decimal below ten, unless it is a whole number; whole numbers from ten on.
QString shortNumber(double v) {
  const double tenths = std::round(v * 10) / 10;
  if (v >= 10 || tenths == std::round(tenths)) return QString::number(qint64(std::round(v)));
  return QString::number(tenths, 'f', 1);
}

}  // namespace

QString focalLengthText(qint64 num, qint64 den) {
  const double mm = valueOf(num, den, 10000);
  return std::isnan(mm) ? QString() : shortNumber(mm) + QStringLiteral(" mm");
}

QString apertureText(qint64 num, qint64 den) {
  const double f = valueOf(num, den, 1000);
  return std::isnan(f) ? QString() : QStringLiteral("f/") + shortNumber(f);
}

QString exposureText(qint64 num, qint64 den) {
  const double t = valueOf(num, den, 100000);
  if (std::isnan(t)) return {};
  if (t < 1) {
    // Cameras step in fractions of a second (1/3, 1/250, 1/8000); a time that is none (0.4,
    // 1/1.3) is said in tenths.
    const double n = 1 / t;
    const double whole = std::round(n);
    if (whole >= 2 && std::abs(n - whole) <= 0.05 * n)
      return QStringLiteral("1/") + QString::number(qint64(whole)) + QStringLiteral(" s");
  }
  return shortNumber(t) + QStringLiteral(" s");
}

QString isoText(qint64 speed) {
  if (speed <= 0 || speed > 10'000'000) return {};
  return QStringLiteral("ISO ") + QString::number(speed);
}

QString cameraName(const QString& make, const QString& model) {
  if (model.isEmpty()) return {};
  const QString maker = make.section(u' ', 0, 0, QString::SectionSkipEmpty);
  if (maker.isEmpty() || model.contains(maker, Qt::CaseInsensitive)) return model;
  return maker + u' ' + model;
}

QString shotLine(const QString& camera, const ShotFacts& shot) {
  QStringList parts;
  for (const QString* part :
       {&camera, &shot.lens, &shot.focalLength, &shot.aperture, &shot.exposure, &shot.iso})
    if (!part->isEmpty()) parts << *part;
  return parts.join(QStringLiteral("・"));
}

}  // namespace album
