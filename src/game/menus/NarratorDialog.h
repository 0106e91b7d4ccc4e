#pragma once

#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/LabelAttribute.h"

#include <functional>
#include <string>
#include <vector>

namespace pe {
class Label;
class Node;
} // namespace pe

namespace DialogBox {

// A dialog that shows a title in its top-left corner and one page of text in
// its middle, optionally over a picture per page. With a tap-to-continue
// line, a tap shows the next page and closes the dialog after the last one.
class NarratorDialog : public BasicDialogBox {
public:
    static NarratorDialog* create();
    // The tag is set unless it is -1.
    static NarratorDialog* create(int tag, ModalLayerDelegate* delegate);

    virtual StageUtils::LabelAttribute getTitleAttribute() const { return m_titleAttribute; }
    virtual void setTitleAttribute(const StageUtils::LabelAttribute& attribute) { m_titleAttribute = attribute; }
    virtual StageUtils::LabelAttribute getMessageAttribute() const { return m_messageAttribute; }
    virtual void setMessageAttribute(const StageUtils::LabelAttribute& attribute) { m_messageAttribute = attribute; }

    // Makes the picture shown above a page's text when the page comes up
    // (null for none); a picture lives only while its page is shown.
    using PictureMaker = std::function<pe::Node*()>;

    void initDefault() override;
    // Builds the content: the title, the first page, at least minimumSize.
    // pictures[i] makes the picture shown above page i's text.
    void setNarratorBox(const std::string& title, const std::vector<std::string>& pages, const pe::Size& minimumSize,
                        const std::vector<PictureMaker>& pictures = {});

    // A tap once the dialog has opened: the next page while there is one,
    // else the dialog closes.
    void onTab() override;
    void actived() override;
    void deactived() override;

    int getPageIndex() const { return m_pageIndex; }
    const std::vector<std::string>& getPages() const { return m_pages; }
    pe::Label* getMessageLabel() const { return m_messageLabel; }
    // "n / N" in the content's lower left, with more than one page; or null.
    pe::Label* getPageLabel() const { return m_pageLabel; }
    // The shown page's picture, a child of the content; or null.
    pe::Node* getPicture() const { return m_picture; }

    static constexpr float kPageFade = 0.15f; // seconds, out and again in

private:
    // "n / N" for the page at `page` (from 0).
    std::string pageLine(std::size_t page) const;
    NarratorDialog() = default;

    void showPicture(std::size_t page);

    StageUtils::LabelAttribute m_titleAttribute;
    StageUtils::LabelAttribute m_messageAttribute;
    std::vector<std::string> m_pages;
    int m_pageIndex = 0;
    // Children of the content, or null.
    pe::Label* m_messageLabel = nullptr;
    pe::Label* m_pageLabel = nullptr;
    pe::Node* m_picture = nullptr;
    float m_titleHeight = 0.0f; // points, of the title label at the content's top
    std::vector<PictureMaker> m_pictures;
    // Between the end of the opening and the start of the closing.
    bool m_open = false;
};

} // namespace DialogBox
