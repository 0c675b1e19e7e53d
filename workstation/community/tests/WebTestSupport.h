#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "platform/gui/TestSupport.h"
#include "workstation/community/HView.h"
#include "workstation/community/THtml.h"

// What the browser-view tests share: waiting for script answers and painted frames, and a
// small web server on 127.0.0.1.
namespace olbem::test {

constexpr int kWebWaitMs = 30000;

// The value of a script in the pane's world (after the page has loaded), or in the page's
// own world.
inline QVariant Eval(HView& pane, const QString& js, bool pageWorld = false) {
    auto state = std::make_shared<std::pair<bool, QVariant>>();
    auto done = [state](const QVariant& v) {
        state->first = true;
        state->second = v;
    };
    if (pageWorld)
        pane.Page()->runJavaScript(js, QWebEngineScript::MainWorld, done);
    else
        pane.RunScript(js, done);
    EXPECT_TRUE(platform::gui::PumpUntil([state] { return state->first; }, kWebWaitMs))
        << js.toStdString();
    return state->second;
}

inline QVariant EvalPage(QWebEnginePage* page, const QString& js) {
    auto state = std::make_shared<std::pair<bool, QVariant>>();
    page->runJavaScript(js, QWebEngineScript::MainWorld, [state](const QVariant& v) {
        state->first = true;
        state->second = v;
    });
    EXPECT_TRUE(platform::gui::PumpUntil([state] { return state->first; }, kWebWaitMs))
        << js.toStdString();
    return state->second;
}

inline std::optional<std::string> GetValueOf(THtml& html, const std::string& path) {
    auto state = std::make_shared<std::pair<bool, std::optional<std::string>>>();
    html.GetValue(path, [state](bool found, const std::string& v) {
        state->first = true;
        if (found)
            state->second = v;
    });
    EXPECT_TRUE(platform::gui::PumpUntil([state] { return state->first; }, kWebWaitMs)) << path;
    return state->second;
}

inline std::vector<std::string> CollectOf(THtml& html, const std::string& path) {
    auto state = std::make_shared<std::pair<bool, std::vector<std::string>>>();
    html.CollectFormValues(path, [state](std::vector<std::string> lines) {
        state->first = true;
        state->second = std::move(lines);
    });
    EXPECT_TRUE(platform::gui::PumpUntil([state] { return state->first; }, kWebWaitMs)) << path;
    return state->second;
}

// Until the page has drawn a frame after the changes made so far.
inline void WaitFrame(HView& pane) {
    Eval(pane, "window.qebFrame = false; requestAnimationFrame(function () {"
               " requestAnimationFrame(function () { window.qebFrame = true; }); }); 1");
    EXPECT_TRUE(platform::gui::PumpUntil(
        [&] { return Eval(pane, "window.qebFrame === true").toBool(); }, kWebWaitMs));
}

// The widget once the browser has painted more than a flat background into it.
inline QImage GrabPainted(QWidget* w) {
    QImage shot;
    platform::gui::PumpUntil(
        [&] {
            shot = platform::gui::GrabWindow(w);
            std::map<QRgb, int> colours;
            for (int y = 0; y < shot.height(); y += 3)
                for (int x = 0; x < shot.width(); x += 3)
                    if (++colours[shot.pixel(x, y)] == 1 && colours.size() > 3)
                        return true;
            return false;
        },
        kWebWaitMs);
    return shot;
}

// The widget once the browser has painted the colour into it: the page's own content, which
// may come a frame after its title and its background.
inline QImage GrabShowing(QWidget* w, QRgb colour) {
    QImage shot;
    platform::gui::PumpUntil(
        [&] {
            shot = platform::gui::GrabWindow(w);
            for (int y = 0; y < shot.height(); y += 3)
                for (int x = 0; x < shot.width(); x += 3)
                    if (shot.pixel(x, y) == colour)
                        return true;
            return false;
        },
        kWebWaitMs);
    return shot;
}

// Serves fixed pages by path; counts the requests of each.
class PageServer {
public:
    explicit PageServer(std::map<std::string, std::string> pages) : m_pages(std::move(pages)) {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { Answer(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                if (s->bytesAvailable() > 0) // arrived before the connection above
                    Answer(s);
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + path;
    }
    int Hits(const std::string& path) const {
        auto it = m_hits.find(path);
        return it == m_hits.end() ? 0 : it->second;
    }
    int AllHits() const {
        int n = 0;
        for (const auto& [p, h] : m_hits)
            n += h;
        return n;
    }

private:
    void Answer(QTcpSocket* s) {
        m_buffers[s] += s->readAll().toStdString();
        std::string& got = m_buffers[s];
        if (got.find("\r\n\r\n") == std::string::npos)
            return;
        const std::size_t sp = got.find(' ');
        const std::string path = got.substr(sp + 1, got.find(' ', sp + 1) - sp - 1);
        got.clear();
        ++m_hits[path];
        auto it = m_pages.find(path);
        const std::string body = it == m_pages.end() ? "missing" : it->second;
        const std::string status = it == m_pages.end() ? "404 Not Found" : "200 OK";
        const std::string reply = "HTTP/1.1 " + status +
                                  "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                                  body;
        s->write(reply.data(), qint64(reply.size()));
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<std::string, std::string> m_pages;
    std::map<std::string, int> m_hits;
    std::map<QTcpSocket*, std::string> m_buffers;
};

} // namespace olbem::test
