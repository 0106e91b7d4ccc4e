#pragma once

#include "engine/base/Geometry.h"
#include "game/ui/ModalLayer.h"

#include <cstdint>
#include <functional>
#include <vector>

class ButtonControl;
class ModalLayerDelegate;

// The play scene's option fan: the back item on the option button and the
// further items on a quarter circle inside a curved plate that grows out of
// it. Choosing an item (or the back key) folds the plate away, then runs the
// call-back, which reads the chosen item's tag, and closes the dialog.
class OptionDialog : public ModalLayer {
public:
    using Callback = std::function<void(OptionDialog* dialog)>;

    static constexpr int kCurveTag = 256;
    static constexpr int kBackItemTag = 0;

    // A new dialog; a tag of -1 leaves the tag unset. Null on failure.
    static OptionDialog* create();
    static OptionDialog* create(int tag, ModalLayerDelegate* delegate);

    // Lays the items out around `centre` (item 0 is the back item); nothing
    // without items.
    void setupOptionItems(const std::vector<ButtonControl*>& items, const pe::Vec2& centre, Callback callback);
    // The tag of the item last chosen; 0 (the back item) by default.
    virtual std::int32_t getSelectedItemIndex() const { return m_selectedItemIndex; }

    // Folds the curve away, then the call-back runs and the dialog closes.
    void onKeyBackClicked() override;
    // The curve grows in.
    void beginning() override;

    // The angle of item i >= 1 among n items, in whole degrees.
    static int itemAngle(std::size_t n, std::size_t i);
    // Where an item of size `item` lies in the curve's space at `degrees`,
    // for a curve `curveWidth` wide.
    static pe::Vec2 itemPosition(float curveWidth, const pe::Size& item, int degrees);

protected:
    OptionDialog() = default;

private:
    // The call-back with the dialog, then the modal layer's closing.
    void finishClosing();

    std::int32_t m_selectedItemIndex = kBackItemTag;
    Callback m_callback;
    // Once closing has begun, further choices and back keys are ignored.
    bool m_closing = false;
};
