// The main frame's software update: command ID_NEW_SW, the packages in the versions folder and
// the dialog that shows their download and asks to install.
#include <QMetaObject>

#include <cstdio>
#include <filesystem>

#include "installer/core/Package.h"
#include "installer/core/Session.h"
#include "platform/core/PathMap.h"
#include "platform/gui/Messages.h"
#include "recordsets/records/WRset.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/shell/InstallSW.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"

namespace fs = std::filesystem;

namespace olbem {

namespace pg = platform::gui;

namespace {
constexpr int kVersionTable = 15;
constexpr const char* kVersionKey = "5000=1;";
constexpr int kVersionColumn = 5001;
constexpr const char* kServerFolder = "c:\\Qeb\\WS Versions\\";
} // namespace

// Carries a download's progress to the dialog attached to it, for the download's whole life;
// a dialog closed with Escape only lets go of it.
class FrameUpdate::DownloadRelay : public platform::MessageTarget {
public:
    DownloadRelay(FrameUpdate& update, FileData* request)
        : m_update(update), m_request(request), m_id(request->GetId()) {}
    long RequestId() const { return m_id; }
    void OnMessage(std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override {
        if (msg != WmFileReceived)
            return;
        if (w == 0 && l == 0) {
            m_finished = true;
            // The request deletes itself right after this.
            m_update.m_downloads.Forget(m_request);
        }
        if (dialog)
            dialog->OnFileReceived(w, l);
        if (m_finished) {
            // Later, and only this relay: a new request may already have the same address.
            FrameUpdate& update = m_update;
            FileData* request = m_request;
            const DownloadRelay* self = this;
            if (platform::EventLoop* loop = platform::EventLoop::Current())
                loop->Post([&update, request, self] {
                    const auto it = update.m_downloadRelays.find(request);
                    if (it != update.m_downloadRelays.end() && it->second.get() == self)
                        update.m_downloadRelays.erase(it);
                });
        }
    }
    bool Finished() const { return m_finished; }
    InstallSW* dialog = nullptr;

private:
    FrameUpdate& m_update;
    FileData* m_request;
    long m_id;
    bool m_finished = false;
};

FrameUpdate::FrameUpdate(CMainFrame& frame) : m_frame(frame) {}

FrameUpdate::~FrameUpdate() = default;

void FrameUpdate::HoldRunLock() {
    if (m_runLock)
        return;
    m_runLock =
        std::make_shared<ondra::RunLock>((platform::PathMap::Root() / "olbem.lock").string());
    // After the lock: an installer that starts now waits for us, one at work is left alone.
    if (!RecoverInstalledCopy(m_frame.App().GetProgramFolder()))
        std::fprintf(stderr, "olbem: an interrupted update could not be mended\n");
}

bool FrameUpdate::HasVersionTable() {
    return m_frame.Session().Tables().All().count(kVersionTable) != 0;
}

std::string FrameUpdate::AnnouncedVersion() {
    std::string text = m_frame.App().GetCommandLine().version;
    if (text.empty()) {
        const auto it = m_frame.Session().Tables().All().find(kVersionTable);
        if (it == m_frame.Session().Tables().All().end() || !it->second)
            return {};
        kelmora::WRset& set = it->second->Set();
        const int ordinal = set.GetColOrd(kVersionColumn);
        if (ordinal < 0 || !set.GetData(kVersionKey, ordinal, text))
            return {};
    }
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

void FrameUpdate::OnUpdateSoftware() {
    if (!HasVersionTable())
        return;
    FetchVersion(m_frame.App().GetVersionNumber(), 0);
    FetchVersion(AnnouncedVersionNumber(AnnouncedVersion()), 1);
}

int FrameUpdate::FetchVersion(int version, int install) {
    const fs::path folder = platform::PathMap::Resolve("c:\\Qeb\\Versions\\")
                                .value_or(platform::PathMap::Root() / "Versions");
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path package = PackagePath(folder, version);
    const std::string name = package.filename().string();

    FileData* running = m_downloads.Find(package.string());
    // A request the session dropped unfinished (it deletes them at its end) is no download.
    if (running) {
        const auto it = m_downloadRelays.find(running);
        if (it == m_downloadRelays.end() || FindSink(it->second->RequestId()) != running) {
            m_downloads.Forget(running);
            m_downloadRelays.erase(running);
            running = nullptr;
        }
    }
    if (!running) {
        if (fs::exists(package, ec) && PackageComplete(package)) {
            if (install == 0)
                return 1;
        } else {
            auto request = std::make_unique<FileData>();
            if (!request->Open(package.string())) {
                m_frame.ShowMessage("Cannot write " + package.string(), "Update Software",
                                    MessageIcon::Error);
                return 1;
            }
            auto relay = std::make_shared<DownloadRelay>(*this, request.get());
            request->SetProgressWindow(relay.get());
            std::string line;
            request->BuildRequest(std::string(kServerFolder) + name, line);
            running = request.release(); // deletes itself with the last chunk
            m_downloads.Add(package.string(), running);
            m_downloadRelays[running] = std::move(relay);
            m_frame.Session().SendToServer(line);
        }
    }
    // Held here: a download that ends while the dialog shows drops the frame's share.
    std::shared_ptr<DownloadRelay> relay;
    if (running)
        if (auto it = m_downloadRelays.find(running); it != m_downloadRelays.end())
            relay = it->second;

    InstallSW dialog(running != nullptr, install, version / 100.0, &m_frame);
    dialog.SetCheck([this, package, version]() -> std::optional<std::string> {
        const auto keyFile = TrustedKeyOf(m_frame.App().GetProgramFolder());
        const auto pem = keyFile ? ondra::ReadSmallFile(*keyFile) : std::nullopt;
        if (!pem) {
            // Without a trusted key nothing can be checked: nothing is installed either.
            std::error_code ec2;
            fs::remove(package, ec2);
            fs::remove(SizeFileOf(package), ec2);
            return std::string("no trusted key");
        }
        return RefuseUnverifiedPackage(package, *pem, version, m_frame.App().GetVersionNumber());
    });
    if (relay)
        relay->dialog = &dialog;
    m_installDialog = &dialog;
    const int result = CMainFrame::RunModalDialog(dialog);
    m_installDialog = nullptr;
    // The download may go on without the dialog (Escape).
    const bool finished = !relay || relay->Finished();
    if (relay && !relay->Finished())
        relay->dialog = nullptr;
    if (running && finished && !dialog.Refused() && fs::exists(package, ec))
        WriteSizeFile(package);

    if (result == pg::IDOK && install == 1 && finished && !dialog.Refused() &&
        !dialog.Downloading()) {
        if (!IsInstalledCopy(m_frame.App().GetProgramFolder())) {
            m_frame.ShowMessage(
                "Only an installed copy can be updated. The new version is kept in " +
                    folder.string(),
                "Update Software", MessageIcon::Information);
            return 1;
        }
        m_frame.App().SetInstallerCommand(package.string(), version);
        CMainFrame& frame = m_frame;
        QMetaObject::invokeMethod(
            &frame, [&frame] { frame.close(); }, Qt::QueuedConnection);
    }
    return 1;
}

} // namespace olbem
