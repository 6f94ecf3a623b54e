// The switches the web engine is started with, beside those the user gives it in
// QTWEBENGINE_CHROMIUM_FLAGS.
#pragma once

#include <QByteArray>

// The engine's switches given, with the program's added. The list page of a large album holds
// hundreds of thousands of elements, and each jump within it lays parts of it out anew: the
// engine's collector sets its next collection at a multiple of what lives, so at 100,000
// entries the layouts left behind piled up by megabytes a jump and were never collected below
// a gigabyte. Collected once the heap has grown by a twentieth, the renderer stays near what
// the page holds. Switches of the user's own for the script engine are left as they are.
QByteArray withPreviewEngineFlags(const QByteArray& given);

// Sets the program's switches into the environment; before the application object is made.
void addPreviewEngineFlags();
