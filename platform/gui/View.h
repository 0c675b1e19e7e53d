#pragma once

#include "platform/gui/Window.h"

namespace platform::gui {

class Document;

// A view of a document. Commands reach the view first, then its document.
class View : public Window {
    Q_OBJECT

public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;

    Document* GetDocument() const { return m_document; }
    // Attaches to the document (detaching from the previous one); the document does not
    // own the view.
    void SetDocument(Document* document);

    virtual void OnUpdate(View* sender, std::intptr_t hint) { update(); }
    bool OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui) override;

private:
    friend class Document;
    Document* m_document = nullptr;
};

} // namespace platform::gui
