#include "platform/gui/Document.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/FileReplace.h"
#include "platform/core/PathMap.h"
#include "platform/gui/View.h"

namespace platform::gui {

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
    std::filesystem::path file =
        platform::PathMap::ResolveOrHost(path).value_or(std::filesystem::path());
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
    std::filesystem::path file =
        platform::PathMap::ResolveOrHost(path).value_or(std::filesystem::path());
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
    if (!platform::ReplaceFile(file, ar.Buffer())) {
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
