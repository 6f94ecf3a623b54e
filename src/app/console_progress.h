// The headless commands' line of progress on the terminal, rewritten in place, and the log
// beside it: a message of the log never lands in the middle of the progress line, it ends the
// line first, and the next update starts a fresh one.
#pragma once

#include <QByteArray>

// Rewrites the progress line with text (which starts with "\r"); safe from any thread.
void showProgress(const QByteArray& text);
// Ends the progress line with a line feed, when one is shown.
void endProgress();
// Routes the toolkit's messages (the fern.* logs among them) through the progress line's
// lock; installed once, at the start of the headless program.
void installConsoleLog();
