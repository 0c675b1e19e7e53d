/*
 * Gives tests an application object, a bounded way to run the event loop, and windows as images.
 * The application must exist before any widget is made. A grab pumps events between showing the
 * widget and rendering it, so that queued layout work reaches the picture.
 */
#include "platform/gui/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <utility>

namespace platform::gui {

namespace {
QApplication* g_application = nullptr;
}

void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    // QApplication keeps references to argc and argv for its whole life, so they are static, not
    // locals.
    static int argc = 1;
    static char name[] = "qeb";
    static char* argv[] = {name, nullptr};
    g_application = new QApplication(argc, argv); // until EndApplication
}

void EndApplication() {
    delete std::exchange(g_application, nullptr);
}

bool PumpUntil(const std::function<bool()>& done, int maxMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The condition is asked once more after the time is up, so a late success still counts.
        if (clock.elapsed() > maxMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void PumpPending() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QImage GrabWindow(QWidget* widget) {
    if (!widget)
        return {};
    if (!widget->isVisible())
        widget->show();
    PumpPending();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool GrabToPng(QWidget* widget, const std::string& path) {
    QImage image = GrabWindow(widget);
    return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

COLORREF PixelAt(const QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return 0xFFFFFFFFu;
    QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

} // namespace platform::gui
