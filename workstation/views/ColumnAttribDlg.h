#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QColor>

#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/toolkit/TD1.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridDialogTexts.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace olbem {

class TablePickerSource;

// LoadColumnLibrary for the windows that use the library: a damaged file is told to the user
// (its file and what is wrong) and leaves `library` as it was. The count of entries.
int LoadColumnLibraryOrTell(const std::filesystem::path& file, ColumnLibrary& library);
using ColumnLibraryReporter = std::function<void(const std::string& error)>;
// A themed message box unless set; returns the previous one.
ColumnLibraryReporter SetColumnLibraryReporter(ColumnLibraryReporter reporter);

// The column library's editor (dialog 272, modeless): the browsable tables with their fields,
// and the chosen field's label, type, alignment, format, flags, width and colours. Save As
// writes the whole library, Load replaces it; Cancel only hides.
class ColumnAttribDlg : public TD1 {
    Q_OBJECT

public:
    static constexpr int kContextPopup = 1;

    explicit ColumnAttribDlg(const TablePickerSource& source, QWidget* parent = nullptr);
    ~ColumnAttribDlg() override;

    bool OnInitDialog() override;
    void OnCancel() override;
    void AddTableFields(const std::string& table, QTreeWidgetItem* item);
    std::unique_ptr<ColumnDef> MakeDefaultColumn(const std::string& table,
                                                 const std::string& field);
    void ShowItem(QTreeWidgetItem* item);
    void ApplyToItem();
    // Type choice 0 text, 1 number, 2 date.
    void FillFormats(int typeChoice, const std::string& format);
    void OnSelectionChanged();
    void OnTypeClicked();
    void OnCopyAttributes();
    void OnPaste(int part);
    // Colour drops: wParam 0 asks whether the point is over a swatch, 1 drops lParam there.
    int OnColorDropped(int phase, std::uint32_t color, QPoint dialogPoint);
    bool SaveLibraryTo(const std::filesystem::path& file);
    bool LoadLibraryFrom(const std::filesystem::path& file);

    QTreeWidget* Tree() const;
    ColumnDef* DefinitionOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* Current() const { return m_current; }
    const ColumnLibrary& Library() const { return m_library; }
    std::uint32_t TextColor() const { return m_textColor; }
    std::uint32_t BackColor() const { return m_backColor; }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    int TypeChoice() const;
    void PaintSwatches();
    void OnSaveAs();
    void OnLoad();

    const TablePickerSource& m_source;
    ColumnLibrary m_library;
    QTreeWidgetItem* m_current = nullptr;
    std::uint32_t m_textColor = 0, m_backColor = 0xFFFFFF;
    std::string m_format;
    bool m_loading = false;
    std::vector<const FormatEntry*> m_entries;
    GOleDropTarget m_drop;
};

} // namespace olbem
