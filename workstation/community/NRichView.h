#pragma once

#include <string>
#include <vector>

#include "platform/gui/View.h"
#include "workstation/community/core/LineCompare.h"
#include "workstation/community/core/RichText.h"
#include "workstation/resources/ResourceIds.h"

class QTextDocument;
class QTextEdit;

// The view the workstation shows texts in (news articles, company details, club messages).
// A text beginning "{\rtf" is read as RTF, any other as plain text; the view can compare a
// new text with an old one line by line and colour the lines that differ.
namespace olbem {

// The rich-text model to and from a Qt document.
void FillQtDocument(const community::RichDocument& doc, QTextDocument& out);
community::RichDocument FromQtDocument(const QTextDocument& doc);

class NRichView : public platform::gui::View {
    Q_OBJECT

public:
    static constexpr std::uint32_t kDisplayTimer = 1000;
    static constexpr std::uint32_t kDisplayDelayMs = 100;
    static constexpr int kFormatInset = 4;

    explicit NRichView(QWidget* parent = nullptr);
    ~NRichView() override;

    // Set before Create.
    bool embedded = false; // in a dialog, not a document window
    bool rightToLeft = true;
    bool readOnly = true;
    community::LineCompareOptions compare;

    // Makes the view a child of `parent` over `rect` with control id `id`.
    void Create(QWidget* parent, const QRect& rect, int id);

    // The display is rebuilt 100 ms after the last call: several calls show only the last.
    void SetTexts(const std::string& newText, const std::string& oldText);
    // The content as RTF; as plain text (false when empty).
    void GetRtf(std::string& out) const;
    bool GetPlainText(std::string& out) const;

    QTextEdit* Edit() const { return m_edit; }
    const std::vector<community::ColorRun>& Runs() const { return m_runs; }

    void OnTimer(std::uint32_t id) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Rebuild();
    void ApplyDirection();

    QTextEdit* m_edit = nullptr;
    std::vector<community::ColorRun> m_runs;
    std::string m_newText, m_oldText;
};

} // namespace olbem
