// Menu captions with their access keys (Alt+letter), written as Japanese menus write them: the
// caption as designed, then the letter in brackets, before a closing "…" ("ファイル(&F)",
// "公開(&P)…"). The designed caption itself stays as it was, for whatever names the command
// elsewhere (a progress dialog's title).
#pragma once

#include <QChar>
#include <QString>

QString withAccessKey(const QString& caption, QChar key);
// The caption without its access key: withoutAccessKey(withAccessKey(c, k)) == c.
QString withoutAccessKey(const QString& text);
