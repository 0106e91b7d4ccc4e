#include "game/ui/UIControl.h"

#include "engine/base/Ref.h"

bool UIControl::init()
{
    if (!ExtensionNode::init())
        return false;
    setAnchorPoint(pe::Vec2(0.5f, 0.5f));
    return true;
}

void UIControl::callBack()
{
    // A call-back may remove the control from its parent (a dialog closing).
    pe::RefPtr<UIControl> keepAlive(this);
    if (SenderCallback callback = getCallback())
        callback(this);
}
