/*
 * Builds the page by appending to one string: the head and heading, a paragraph for each detail,
 * then the closing tags; an empty list leaves the heading alone.
 */
#include "preview/problem_page.h"

#include <QStringList>

QString problemPage(const QString& title, const QStringList& details) {
  QString html =
      QStringLiteral(
          "<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>%1</title>"
          "<style>body{font-family:sans-serif;margin:2em;color:#222;background:#fff}"
          "h1{font-size:1.2em}p{overflow-wrap:anywhere;line-height:1.5}</style></head>"
          "<body><h1>%1</h1>")
          .arg(title.toHtmlEscaped());
  // Appended rather than filled in with arg(), so a path containing "%1" stays intact.
  for (const QString& detail : details)
    html += QStringLiteral("<p>") + detail.toHtmlEscaped() + QStringLiteral("</p>");
  return html + QStringLiteral("</body></html>");
}
