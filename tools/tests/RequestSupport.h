// What the request tests against the loopback market server share: the series a minute chart
// fills, the served test file and its download, the upload's bytes, a request dropped
// unfinished. `T` is the test's fixture, with its Send(request, query) and PumpUntil(done).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/EventLoop.h"
#include "series/PGraph.h"
#include "tools/market/MarketServer.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/requests/SinkKinds.h"

namespace loopbacktest {

// An empty series of one-minute bars, closing on the last price.
inline plintar::PGraph* MinuteSeries() {
    auto* g = new plintar::PGraph;
    g->SetType(7);
    g->SetCloseType(1);
    g->SetTimeUnit(3, 1);
    return g;
}

// Downloads the server's test file ("Versions\Zorvan101.msi") into a temporary file named
// from `prefix`, reporting to `progress`, and waits until the request is gone; the file's
// path, or empty when it could not be opened or the request was not sent.
template <class T>
std::filesystem::path DownloadTestFile(T& test, const std::string& prefix,
                                       platform::MessageTarget& progress) {
    auto path =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + ".msi");
    auto* download = new olbem::FileData;
    if (!download->Open(path.string())) {
        delete download;
        ADD_FAILURE() << "cannot open " << path;
        return {};
    }
    download->SetProgressWindow(&progress);
    const long id = download->GetId();
    if (test.Send(*download, "Versions\\Zorvan101.msi") != 1) {
        ADD_FAILURE() << "the download was not sent";
        return {};
    }
    if (!test.PumpUntil([&] { return olbem::FindSink(id) == nullptr; })) {
        ADD_FAILURE() << "the download did not end";
        return {};
    }
    return path;
}

// The downloaded test file, removed after reading: 1234 bytes covering the whole code page.
inline void ExpectTestFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::filesystem::remove(path);
    ASSERT_EQ(bytes.size(), 1234u);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(bytes[i]), (i * 31 + 7) & 0xFF) << i;
}

// 1200 bytes to upload, most of them above 127.
inline std::vector<unsigned char> UploadBytes() {
    std::vector<unsigned char> data(1200);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(255 - i % 256);
    return data;
}

inline bool FirstUploadComplete(loopback::MarketServer& server) {
    auto u = server.Desk().Uploads();
    return !u.empty() && u[0].complete;
}

// The logo asked for as an object with no window of its own, which tells the main window
// by WmFileReceived with 5 when it has come; its id.
template <class T> long SendLogoRequest(T& test) {
    auto* object = new olbem::FileImg;
    object->SetKey("DataImg?");
    object->SetNotice(olbem::WmFileReceived, 5);
    const long id = object->GetId();
    test.Send(*object, "logo.png");
    return id;
}

// A chart request sent and closed before its owner marked it done; its id.
template <class T> long SendAndDropChart(T& test) {
    olbem::GraphData chart;
    chart.SetKey("Graph?");
    test.Send(chart, "EGS70431C019|51");
    return chart.GetId();
}

} // namespace loopbacktest
