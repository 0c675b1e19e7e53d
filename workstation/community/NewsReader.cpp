/*
 * Puts the text view and the news tree side by side and joins them: a text the tree delivers is
 * handed to the text view. Closing minimises the window until AllowClose has been called.
 */
#include "workstation/community/NewsReader.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTextEdit>
#include <QTreeWidget>

#include "platform/gui/TreeCtrl.h"

#include "workstation/community/NRichView.h"
#include "workstation/community/NTreeView.h"

namespace olbem {

NewsReader::NewsReader(QWidget* parent) : Window(parent) {
    m_splitter = new QSplitter(Qt::Horizontal, this);
    // Column 0 is the text and column 1 the tree, whatever the interface's direction.
    m_splitter->setLayoutDirection(Qt::LeftToRight);
    m_text = new NRichView;
    m_tree = new NTreeView;
    m_splitter->addWidget(m_text);
    m_splitter->addWidget(m_tree);
    m_splitter->setSizes({500, 300});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    m_tree->showText = [this](const std::string& text) { ShowText(text); };
    // The tree reads in the text view's face and size.
    m_tree->Ctrl()->Widget()->setFont(m_text->Edit()->font());
    // Called after the callback and the font are set, so both are in place when the roots appear.
    m_tree->OnInitialUpdate();
    resize(800, 400);
}

NewsReader::~NewsReader() = default;

void NewsReader::ShowText(const std::string& text) {
    m_text->SetTexts(text, std::string());
}

// The first call normally sends the request and returns 0. While that request is pending no other
// is sent, so a later call reads the headlines that have arrived.
int NewsReader::GetRecentHeadlines(int count, std::vector<std::string>& out) {
    if (m_tree->RefreshFirstRoot() != 0)
        return 0;
    return m_tree->GetRootChildTexts(count, out);
}

void NewsReader::closeEvent(QCloseEvent* e) {
    if (m_closing) {
        Window::closeEvent(e);
        return;
    }
    e->ignore();
    showMinimized();
}

} // namespace olbem
