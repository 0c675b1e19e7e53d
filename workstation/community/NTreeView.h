#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/View.h"
#include "workstation/feed/requests/NewsSinks.h"

namespace platform::gui {
class TreeCtrl;
}

// The news window's tree: headlines, exchange messages and companies, each item that loads
// something carrying the query that fetches it.
namespace olbem {

struct NewsNode {
    long id = 0;
    std::string text;  // content loaded already: shown again without a request
    std::string query; // a leading '*' makes the request a standing one
    std::string key = "Watch?";
    std::unique_ptr<Sink> request; // pending; kinds 1 and 6 end (and delete) themselves
    int reserved = 0;
    int kind = 0;
    ~NewsNode();
};

class NTreeView : public platform::gui::View, public NewsTree {
    Q_OBJECT

public:
    explicit NTreeView(QWidget* parent = nullptr);
    ~NTreeView() override;

    // Sends a request line (0 when it did not go out); where texts are shown; the ticker.
    std::function<int(const std::string& line)> send;
    std::function<void(const std::string& text)> showText;
    std::function<void(const std::string& headline)> showNewsLine;

    // The three roots with their nodes.
    void OnInitialUpdate();

    // A new request of the kind, or null.
    static std::unique_ptr<Sink> CreateRequest(int kind);
    // The item request of the first root: 1 when a request was sent.
    int RefreshFirstRoot();
    // The first root's children, each put at the head of the list; the number added.
    int GetRootChildTexts(int count, std::vector<std::string>& out);
    // Double click: the item request; true when the default expansion is not to run.
    bool OnItemActivated(long item);

    long CategoriesRoot() const { return m_categoriesRoot; }
    NewsNode* Node(long item);
    platform::gui::TreeCtrl* Ctrl() const { return m_tree; }

    // NewsTree.
    long FirstChild(long item) override;
    long GetParent(long item) override;
    long InsertFirst(long parent, const std::string& text, int image) override;
    long InsertLast(long parent, const std::string& text, int image) override;
    std::string GetText(long item) override;
    void SetText(long item, const std::string& text) override;
    long GetItemData(long item) override;
    void SetItemData(long item, long data) override;
    void Expand(long item) override;
    void NewNode(long item, long id, const std::string& query, int type) override;
    void ShowText(long item, const std::string& text) override;
    void ShowNewsLine(const std::string& headline) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ShowImage(long item, int image);
    // 0: nothing asked; 1: a request went out.
    int ItemRequest(long item, bool* shown = nullptr);
    NewsNode* MakeNode();

    platform::gui::TreeCtrl* m_tree = nullptr;
    std::map<long, int> m_images; // item -> image index (-1: none)
    // Item data is a node's number (index + 1).
    std::vector<std::unique_ptr<NewsNode>> m_nodes;
    long m_categoriesRoot = 0;
};

} // namespace olbem
