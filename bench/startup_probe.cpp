// A probe preloaded into the workstation by bench/startup-xvfb.sh: it writes time stamps of the
// start-up to QEB_PROBE_OUT, relative to QEB_PROBE_T0 (the wrapper's clock just before exec,
// seconds since the epoch): the end of each top-level window's first painted frame, each key it
// sends, a grid list's first paint and the end of the first frame painted after it (the initial
// load's rows), and the process's CPU time then. QEB_PROBE_KEYS answers the first windows painted,
// one plan each, separated by
// ';': keys separated by ',' ("Return", "Tab", or "t=TEXT" typed); QEB_PROBE_QUIT ends the
// program once the rows are painted. Not part of the program.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace {

double g_t0 = 0;
FILE* g_out = stderr;
std::vector<std::string> g_plans; // by top-level window, in the order of their first paint
int g_windows = 0;
bool g_listPainted = false;
bool g_rowsShown = false;
std::set<QObject*> g_painted;

void Log(const char* what, const QString& detail) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double ms = (static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - g_t0) * 1000.0;
    std::fprintf(g_out, "PROBE %.3f %s %s\n", ms, what, detail.toUtf8().constData());
    std::fflush(g_out);
}

void Send(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void RunPlan(QWidget* window, const std::string& plan) {
    std::size_t at = 0;
    while (at <= plan.size()) {
        std::size_t end = plan.find(',', at);
        if (end == std::string::npos)
            end = plan.size();
        const std::string key = plan.substr(at, end - at);
        at = end + 1;
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        if (key == "Return") {
            Log("key", "Return");
            Send(target, Qt::Key_Return, "\r");
        } else if (key == "Tab") {
            Send(target, Qt::Key_Tab, "\t");
        } else if (key.rfind("t=", 0) == 0) {
            for (char c : key.substr(2))
                Send(target, 0, QString(QChar(c)));
        }
    }
}

class Probe : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type == QEvent::Paint && !g_listPainted && o->isWidgetType() &&
            std::string(o->metaObject()->className()) == "olbem::TList") {
            g_listPainted = true;
            Log("listpaint", "");
        }
        if ((type != QEvent::Expose && type != QEvent::UpdateRequest) || !o->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(o);
        const bool first = !g_painted.count(o);
        const bool rows = g_listPainted && !g_rowsShown;
        if ((!first && !rows) || (type == QEvent::Expose && !window->isExposed()))
            return false;
        // Delivered here, so that the time stamp is the end of the paint.
        o->event(e);
        if (first) {
            g_painted.insert(o);
            QWidget* widget = QWidget::find(window->winId());
            Log("painted", (widget ? widget->metaObject()->className() : "?") + QString(" | ") +
                               window->title());
            const std::size_t index = static_cast<std::size_t>(g_windows++);
            if (widget && index < g_plans.size() && !g_plans[index].empty()) {
                const std::string plan = g_plans[index];
                QTimer::singleShot(0, widget, [widget, plan] { RunPlan(widget, plan); });
            }
        }
        if (rows) {
            g_rowsShown = true;
            Log("rows", window->title());
            // The process's CPU time by then, all threads: steadier than the clock on a busy host.
            timespec cpu{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            Log("cpu", QString::number(cpu.tv_sec * 1000.0 + cpu.tv_nsec * 1e-6, 'f', 1));
            if (std::getenv("QEB_PROBE_QUIT"))
                QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return true;
    }
};

void Install() {
    if (const char* t0 = std::getenv("QEB_PROBE_T0"))
        g_t0 = std::atof(t0);
    if (const char* file = std::getenv("QEB_PROBE_OUT"))
        if (FILE* f = std::fopen(file, "a"))
            g_out = f;
    if (const char* keys = std::getenv("QEB_PROBE_KEYS")) {
        const std::string all = keys;
        for (std::size_t at = 0;;) {
            const std::size_t end = all.find(';', at);
            g_plans.push_back(all.substr(at, end == std::string::npos ? end : end - at));
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
    }
    Log("application", "");
    qApp->installEventFilter(new Probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
