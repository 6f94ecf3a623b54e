#include "generate/attribute_text.h"

#include <QRegularExpression>

namespace album {

namespace {

// Tags whose edge a reader sees as a break between words.
bool breaksWords(QStringView tag) {
  static const QRegularExpression kBlock(
      QStringLiteral("^/?(br|p|div|li|ul|ol|dl|dt|dd|tr|td|th|h[1-6]|hr|figure|figcaption|"
                     "blockquote|section|article|header|footer|table|caption|pre)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  return kBlock.match(tag).hasMatch();
}

// Where a tag opened at `at` ends (past its ">"), with quoted attribute values passed over; the
// end of the text when it never closes, as a browser would swallow it.
qsizetype tagEnd(const QString& text, qsizetype at) {
  QChar quote;
  for (qsizetype i = at + 1; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      return i + 1;
    }
  }
  return text.size();
}

bool opensTag(const QString& text, qsizetype at) {
  if (at + 1 >= text.size()) return false;
  const QChar next = text[at + 1];
  return next.isLetter() || next == u'/' || next == u'!' || next == u'?';
}

// The length of the character reference starting at `at`, or 0 when the "&" begins none.
qsizetype referenceLength(const QString& text, qsizetype at) {
  static const QRegularExpression kReference(
      QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
  const QRegularExpressionMatch m =
      kReference.match(QStringView(text).sliced(at), 0, QRegularExpression::NormalMatch,
                           QRegularExpression::AnchorAtOffsetMatchOption);
  return m.hasMatch() ? m.capturedLength() : 0;
}

}  // namespace

QString attributeText(const QString& markup) {
  QString out;
  out.reserve(markup.size());
  bool blank = false;  // a blank is owed before the next visible character
  const auto put = [&](QStringView piece) {
    if (blank && !out.isEmpty()) out += u' ';
    blank = false;
    out += piece;
  };
  for (qsizetype i = 0; i < markup.size();) {
    const QChar c = markup[i];
    if (c == u'<' && markup.mid(i, 4) == u"<!--") {
      const qsizetype close = markup.indexOf(QStringLiteral("-->"), i + 4);
      i = close < 0 ? markup.size() : close + 3;
    } else if (c == u'<' && opensTag(markup, i)) {
      const qsizetype end = tagEnd(markup, i);
      if (breaksWords(QStringView(markup).sliced(i + 1, end - i - 1))) blank = true;
      i = end;
    } else if (c.isSpace()) {
      blank = true;
      ++i;
    } else if (c == u'&') {
      const qsizetype length = referenceLength(markup, i);
      put(length ? QStringView(markup).sliced(i, length) : QStringView(u"&amp;"));
      i += length ? length : 1;
    } else {
      if (c == u'"')
        put(u"&quot;");
      else if (c == u'\'')
        put(u"&#39;");
      else if (c == u'<')
        put(u"&lt;");
      else if (c == u'>')
        put(u"&gt;");
      else
        put(QStringView(markup).sliced(i, 1));
      ++i;
    }
  }
  return out;
}

}  // namespace album
