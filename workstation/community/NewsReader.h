#pragma once

#include <string>
#include <vector>

#include "platform/gui/Window.h"

class QSplitter;

// The news window's client: the article or company details on the left, the tree on the
// right, one row of two panes.
namespace olbem {

class NRichView;
class NTreeView;

class NewsReader : public platform::gui::Window {
    Q_OBJECT

public:
    explicit NewsReader(QWidget* parent = nullptr);
    ~NewsReader() override;

    NRichView* TextView() const { return m_text; }
    NTreeView* TreeView() const { return m_tree; }
    void ShowText(const std::string& text);
    // 0 when the headline request has just been sent; else up to `count` headlines of the
    // first root, the latest first.
    int GetRecentHeadlines(int count, std::vector<std::string>& out);
    // The user's close only minimises; the program's shutdown closes it.
    void AllowClose() { m_closing = true; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QSplitter* m_splitter = nullptr;
    NRichView* m_text = nullptr;
    NTreeView* m_tree = nullptr;
    bool m_closing = false;
};

} // namespace olbem
