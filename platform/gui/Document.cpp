#include "platform/gui/Document.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/PathMap.h"
#include "platform/gui/View.h"

namespace platform::gui {

namespace {
std::filesystem::path Resolve(const std::string& path) {
    // Names of the system ("c:\qeb\x.sav") go through the data-root resolver; plain
    // absolute paths of the host are taken as they are.
    if (!path.empty() && path[0] == '/')
        return path;
    auto p = platform::PathMap::Resolve(path);
    return p ? *p : std::filesystem::path();
}
} // namespace

Document::Document() = default;

Document::~Document() {
    for (View* v : m_views)
        v->m_document = nullptr;
}

bool Document::OnNewDocument() {
    DeleteContents();
    m_modified = false;
    m_path.clear();
    return true;
}

bool Document::OnOpenDocument(const std::string& path) {
    m_error.clear();
    std::filesystem::path file = Resolve(path);
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
        m_error = "cannot open " + path;
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    DeleteContents();
    try {
        platform::Archive ar(std::move(bytes));
        Serialize(ar);
    } catch (const platform::ArchiveError& e) {
        m_error = path + ": " + e.what();
        DeleteContents();
        return false;
    }
    m_path = path;
    m_modified = false;
    return true;
}

bool Document::OnSaveDocument(const std::string& path) {
    m_error.clear();
    std::filesystem::path file = Resolve(path);
    if (file.empty()) {
        m_error = "cannot write " + path;
        return false;
    }
    platform::Archive ar;
    try {
        Serialize(ar);
    } catch (const platform::ArchiveError& e) {
        m_error = e.what();
        return false;
    }
    std::filesystem::path temp = file;
    temp += ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(ar.Buffer().data()),
                  std::streamsize(ar.Buffer().size()));
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            m_error = "cannot write " + path;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        m_error = "cannot write " + path;
        return false;
    }
    m_path = path;
    m_modified = false;
    return true;
}

void Document::OnCloseDocument() {
    DeleteContents();
}

void Document::AddView(View* view) {
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void Document::RemoveView(View* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void Document::UpdateAllViews(View* sender, std::intptr_t hint) {
    for (View* v : std::vector<View*>(m_views))
        if (v != sender)
            v->OnUpdate(sender, hint);
}

} // namespace platform::gui
