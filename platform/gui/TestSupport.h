#pragma once

#include <functional>
#include <string>

#include <QImage>

#include "platform/gui/Color.h"

class QWidget;

// Helpers for tests that look at windows the way a user would: a QApplication on demand,
// event pumping until a condition holds, and window grabs to images and PNG files.
namespace platform::gui {

// Creates the process's QApplication when there is none (tests run on the offscreen
// platform, QT_QPA_PLATFORM=offscreen).
void EnsureApplication();
// Deletes the application EnsureApplication made, once the windows are gone: its end stops
// the browser engine's threads, which the process's exit would leave running while the
// statics go. The test programs' main calls it after the tests.
void EndApplication();

// Processes events until `done` is true or `maxMs` of loop time have passed; returns `done`.
bool PumpUntil(const std::function<bool()>& done, int maxMs = 5000);
// Processes the events already queued (and those they queue), a bounded number of rounds.
void PumpPending();

// The widget as painted now (it is shown and laid out first when needed).
QImage GrabWindow(QWidget* widget);
// Grabs the widget and writes a PNG; false when the file cannot be written.
bool GrabToPng(QWidget* widget, const std::string& path);
// The colour of one pixel of an image as a COLORREF.
COLORREF PixelAt(const QImage& image, int x, int y);

} // namespace platform::gui
