#pragma once

#include "engine/base/Geometry.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"
#include "game/services/LocalizeManager.h"
#include "game/ui/ExtensionNode.h"

#include <string>

namespace pe {
class Label;
class TableView;
} // namespace pe

// The language list of the language dialog: a title, the current language's
// name and a horizontal strip of language icons (at most three in view),
// each labelled with its name, with a check mark under the current one.
// Touching another language switches to it at once.
class LocaleNode : public ExtensionNode, public pe::TableViewDataSource, public pe::TableViewDelegate {
public:
    // The sprite frame of a language's badge: the theme's own
    // ("MainMenu:LanguageButton" "IconPrefix" and the suffix) when the loaded
    // sheets hold it, else the language's "IconFileName".
    static std::string iconFor(const _Lang_Info_& language);
    static LocaleNode* create();
    // Laid out to at least minimumSize.
    static LocaleNode* create(const pe::Size& minimumSize);

    virtual pe::Size getCellSize() const { return m_cellSize; }
    virtual void setCellSize(const pe::Size& size) { m_cellSize = size; }
    virtual pe::Size getTableSize() const { return m_tableSize; }
    virtual void setTableSize(const pe::Size& size) { m_tableSize = size; }
    // Sprite frame under the current language; empty or unknown shows none.
    virtual std::string getCheckmark() const { return m_checkmark; }
    virtual void setCheckmark(const std::string& frame) { m_checkmark = frame; }

    void tableCellTouched(pe::TableView* table, pe::TableViewCell* cell) override;
    pe::Size tableCellSizeForIndex(pe::TableView* table, std::size_t index) override;
    pe::TableViewCell* tableCellAtIndex(pe::TableView* table, std::size_t index) override;
    std::size_t numberOfCellsInTableView(pe::TableView* table) override;

    void beginning() override;
    bool onInit() override;

    void setupLayout(const pe::Size& minimumSize);
    void initDefault();
    void setupLabels();
    void setupTableView();

    pe::TableView* getTableView() const { return m_tableView; }
    pe::Label* getTitleLabel() const { return m_titleLabel; }
    pe::Label* getNameLabel() const { return m_nameLabel; }

    // A cell's check mark.
    static constexpr int kCheckmarkTag = 2;
    static constexpr float kTextFade = 0.3f; // seconds, out and again in

protected:
    LocaleNode() = default;

private:
    // Reloads the strip and scrolls it so that the current language's cell
    // is in view (the strip shows three at a time; reloading starts over at
    // the first).
    void reloadShowingCurrent();

    pe::Size m_cellSize;
    pe::Size m_tableSize;
    std::string m_checkmark;
    // Children of this node.
    pe::TableView* m_tableView = nullptr;
    pe::Label* m_titleLabel = nullptr;
    pe::Label* m_nameLabel = nullptr;
};
