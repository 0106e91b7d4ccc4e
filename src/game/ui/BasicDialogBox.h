#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/SenderCallback.h"

#include <string>
#include <vector>

namespace pe {
class ActionInterval;
class Label;
} // namespace pe
class ButtonControl;

namespace DialogBox {

// The game's dialog: a frame (a nine-slice sprite frame, or a gradient
// rectangle) around a content node, with an opening and a closing
// animation, an optional blinking tap-to-continue text, an optional close
// button, a row of menu buttons, a selected item index and a call-back run
// after closing.
class BasicDialogBox : public ModalLayer {
public:
    // The content inside the frame: tag 1, z-order 1. Menu buttons inside
    // the content: tags 256, 257, ..., z-order 1.
    static constexpr int kContentTag = 1;
    static constexpr int kContentZOrder = 1;
    static constexpr int kMenuItemTagBase = 256;
    static constexpr int kMenuItemZOrder = 1;
    // Seconds of the default opening and closing.
    static constexpr float kSlideTime = 0.5f;

    static BasicDialogBox* create();
    // A tag of -1 leaves the tag unset.
    static BasicDialogBox* create(int tag, ModalLayerDelegate* delegate);
    static BasicDialogBox* create(int tag, ModalLayerDelegate* delegate, const std::string& spriteFrameName);

    // Opening: menu buttons disabled, the active (or default) action on the
    // frame, then actived.
    void beginning() override;
    // Pitch (20, 20), gradient (0, 0, 0, 200) to (95, 95, 95, 200) along
    // (0, -1), centred, no dim.
    void initDefault() override;
    // With a tap-to-continue text: closes once it blinks. Otherwise ignored
    // while the frame animates; else the default item is chosen and the
    // dialog closes.
    void onKeyBackClicked() override;
    // With a tap-to-continue text: closes once it blinks.
    void onTab() override;
    // With a tap-to-continue line, Enter / Space / pad A is the tap.
    bool handleKeyPressed(pe::KeyCode code) override;

    // The margin added around the content (width, height).
    virtual pe::Size getPitchSize() const { return m_pitchSize; }
    virtual void setPitchSize(const pe::Size& size) { m_pitchSize = size; }
    virtual pe::Node* getDialogContent() const { return m_dialogContent.get(); }
    // The frame; null until content is set.
    virtual pe::Node* getDialog() const { return m_dialog; }
    virtual std::string getDialogSpriteFrameName() const { return m_dialogSpriteFrameName; }
    virtual void setDialogSpriteFrameName(const std::string& name) { m_dialogSpriteFrameName = name; }
    virtual pe::Rect getSpriteCapInsets() const { return m_spriteCapInsets; }
    virtual void setSpriteCapInsets(const pe::Rect& insets) { m_spriteCapInsets = insets; }
    virtual pe::Color4B getDialogBackgroundColorStart() const { return m_backgroundColorStart; }
    virtual void setDialogBackgroundColorStart(const pe::Color4B& color) { m_backgroundColorStart = color; }
    virtual pe::Color4B getDialogBackgroundColorEnd() const { return m_backgroundColorEnd; }
    virtual void setDialogBackgroundColorEnd(const pe::Color4B& color) { m_backgroundColorEnd = color; }
    virtual pe::Vec2 getGradientDirection() const { return m_gradientDirection; }
    virtual void setGradientDirection(const pe::Vec2& direction) { m_gradientDirection = direction; }
    virtual pe::Vec2 getDialogAnchor() const { return m_dialogAnchor; }
    // Where the frame rests.
    virtual pe::Vec2 getDialogPosition() const { return m_dialogPosition; }
    // Where the default opening starts.
    virtual pe::Vec2 getDialogBeginPosition() const { return m_dialogBeginPosition; }
    virtual void setDialogBeginPosition(const pe::Vec2& position) { m_dialogBeginPosition = position; }
    virtual pe::ActionInterval* getActiveAction() const;
    virtual void setActiveAction(pe::ActionInterval* action);
    virtual pe::ActionInterval* getDeactiveAction() const;
    virtual void setDeactiveAction(pe::ActionInterval* action);
    // The menu button chosen (0 = the first), read by the call-back.
    virtual int getSelectedItemIndex() const { return m_selectedItemIndex; }
    // What the back key chooses.
    virtual int getDefaultSelectedItemIndex() const { return m_defaultSelectedItemIndex; }
    virtual void setDefaultSelectedItemIndex(int index) { m_defaultSelectedItemIndex = index; }
    virtual SenderCallback getCallback() const { return m_callback; }
    // Runs after the closing animation, with the dialog box.
    virtual void setCallback(SenderCallback callback) { m_callback = std::move(callback); }
    // The frame turned edge-on at the begin position slides to rest while
    // turning back (0.5 s).
    virtual pe::ActionInterval* defaultActiveAction();
    // The frame slides to the begin position while turning edge-on (0.5 s).
    virtual pe::ActionInterval* defaultDeactiveAction();
    // The dialog has opened: the tap-to-continue text blinks, the menu
    // buttons are enabled.
    virtual void actived();
    // Closes: menu buttons disabled, the deactive (or default) action, then
    // the call-back and menuCloseCallback.
    virtual void deactived();

    // Sets the content (once, before the dialog is shown) and builds the frame.
    void setDialogContent(pe::Node* content);
    // Content size + pitch (at most the visible size): a nine-slice frame of
    // the sprite frame (middle-third insets when none are set) or a gradient
    // shape; the content is centred in it. Nothing without content.
    void createDialogFrame();
    // Resting position at `anchor` of the visible rectangle plus offset; the
    // begin position just outside the edge the anchor points at.
    void setDialogPositionWithAnchor(const pe::Vec2& anchor, const pe::Vec2& offset);
    // A blinking text in the content's bottom-right corner; closes on a tap.
    void setTabContinue(const std::string& text);
    // A button in the frame's top-right corner that closes the dialog.
    void setCloseButton(ButtonControl* button);
    // A text box of title and message above one row of buttons.
    void setMenuBoxContent(const std::vector<ButtonControl*>& buttons, const pe::Size& spacing,
                           const std::string& title, const std::string& message, const pe::Size& minimumSize);
    // The text node above one row of buttons: button i gets tag 256 + i and
    // a call-back that chooses item i and closes the dialog.
    void setMenuBoxContent(const std::vector<ButtonControl*>& buttons, const pe::Size& spacing, pe::Node* textNode);
    // Menu buttons (tags 256, 257, ... of the content) enabled or disabled.
    void enableItems(bool enable);

    // The title (20 pt, title font) and message (12 pt, centred) profiles.
    static pe::Node* nodeTextBox(const std::string& title, const std::string& message, const pe::Size& minimumSize);
    // Up to two labels, the title above the message, top-centred, with a
    // margin of (10, 24); at least minimumSize.
    static pe::Node* nodeTextBox(const std::string& title, const std::string& message,
                                 const StageUtils::LabelAttribute& titleAttribute,
                                 const StageUtils::LabelAttribute& messageAttribute, const pe::Size& minimumSize);

protected:
    BasicDialogBox() = default;
    ~BasicDialogBox() override;

private:
    bool isFrameAnimating() const;
    void chooseItem(int index);
    void placeCloseButton();
    // The frame's follow-up: reaches the dialog box as the frame's parent,
    // so a running action never holds the dialog that owns it.
    static BasicDialogBox* dialogOf(pe::Node* frame);

    pe::Size m_pitchSize;
    // Held also while there is no frame to hold it.
    pe::RefPtr<pe::Node> m_dialogContent;
    // A child of the dialog box, or null.
    pe::Node* m_dialog = nullptr;
    std::string m_dialogSpriteFrameName;
    pe::Rect m_spriteCapInsets;
    pe::Color4B m_backgroundColorStart;
    pe::Color4B m_backgroundColorEnd;
    pe::Vec2 m_gradientDirection;
    pe::Vec2 m_dialogAnchor;
    pe::Vec2 m_dialogPosition;
    pe::Vec2 m_dialogBeginPosition;
    pe::RefPtr<pe::ActionInterval> m_activeAction;
    pe::RefPtr<pe::ActionInterval> m_deactiveAction;
    int m_selectedItemIndex = 0;
    int m_defaultSelectedItemIndex = 0;
    SenderCallback m_callback;
    // Inside the content, or null.
    pe::Label* m_tabContinueLabel = nullptr;
    pe::RefPtr<ButtonControl> m_closeButton;
    bool m_opened = false;
    bool m_closing = false;
};

} // namespace DialogBox
