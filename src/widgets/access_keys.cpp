/*
 * Adds an access key to a caption and takes it out again; both functions must agree on the
 * bracketed form.
 */
#include "widgets/access_keys.h"

#include <QRegularExpression>

namespace {

const QString kEllipsis = QStringLiteral("…");

}  // namespace

QString withAccessKey(const QString& caption, QChar key) {
  const bool ellipsis = caption.endsWith(kEllipsis);
  const QString bare = ellipsis ? caption.chopped(kEllipsis.size()) : caption;
  return bare + QStringLiteral("(&") + key + u')' + (ellipsis ? kEllipsis : QString());
}

QString withoutAccessKey(const QString& text) {
  // The lookahead ties the match to the end or a closing "…", so brackets earlier in the caption
  // stay.
  static const QRegularExpression key(QStringLiteral("\\(&.\\)(?=…?$)"));
  return QString(text).remove(key);
}
