/*
 * Builds buttons through a chain of factories, each reducing its arguments to those of a simpler
 * one. A dictionary becomes a face list and a title, a face list becomes separate nodes, and these
 * end in the plain create(), which makes the ButtonControl_impl. Call-back, faces and title are
 * then applied in that order on the way back out, and a null from any step is passed on to the
 * caller.
 */
#include "game/ui/ButtonControl.h"

#include "engine/actions/ActionInterval.h"
#include "game/services/LocalizeManager.h"
#include "game/ui/ButtonControl_impl.h"
#include "game/ui/ButtonNodes.h"

namespace {

constexpr std::size_t kNormalFace = 0;
constexpr std::size_t kSelectedFace = 1;
constexpr std::size_t kDisabledFace = 2;

} // namespace

// Defined here, where ActionInterval is a complete type: the header only forward-declares it, and
// the RefPtr members may need the full type to release what they hold.
ButtonControl::ButtonControl() = default;
ButtonControl::~ButtonControl() = default;

ButtonControl* ButtonControl::create()
{
    return ButtonControl_impl::create();
}

ButtonControl* ButtonControl::create(SenderCallback callback)
{
    ButtonControl* button = create();
    if (button)
        button->setCallback(std::move(callback));
    return button;
}

ButtonControl* ButtonControl::create(pe::Node* normal, pe::Node* selected, pe::Node* disabled, SenderCallback callback)
{
    ButtonControl* button = create(std::move(callback));
    if (!button)
        return nullptr;
    // The setters are virtual, so these calls reach the overrides of ButtonControl_impl and not
    // the store-only versions in the header.
    button->setNormalNode(normal);
    button->setSelectedNode(selected);
    button->setDisabledNode(disabled);
    return button;
}

ButtonControl* ButtonControl::create(pe::Node* normal, pe::Node* selected, pe::Node* disabled, const std::string& title,
                                     SenderCallback callback)
{
    ButtonControl* button = create(normal, selected, disabled, std::move(callback));
    if (button)
        button->setTitle(title);
    return button;
}

ButtonControl* ButtonControl::create(pe::Node* normal, pe::Node* selected, const std::string& title,
                                     SenderCallback callback)
{
    return create(normal, selected, nullptr, title, std::move(callback));
}

ButtonControl* ButtonControl::create(const std::vector<pe::Node*>& faces, const std::string& title,
                                     SenderCallback callback)
{
    if (faces.size() < 2)
        return nullptr;
    // With two faces 2 > 2 is false and the button gets no disabled face; with three, faces[2] is
    // used, and further faces are ignored.
    pe::Node* disabled = faces.size() > kDisabledFace ? faces[kDisabledFace] : nullptr;
    return create(faces[kNormalFace], faces[kSelectedFace], disabled, title, std::move(callback));
}

ButtonControl* ButtonControl::create(const pe::Value& dictionary, SenderCallback callback)
{
    if (!dictionary.isDictionary())
        return nullptr;
    const std::string& titleKey = dictionary["Title"].asText();
    // An empty key skips the lookup and gives an empty title.
    const std::string title =
        titleKey.empty() ? std::string() : LocalizeManager::getInstance()->getLocalizedString(titleKey, titleKey);
    return create(createNodes(dictionary), title, std::move(callback));
}

std::vector<pe::Node*> ButtonControl::createNodes(const pe::Value& dictionary)
{
    // The ButtonNodes temporary ends with this statement, so the list is returned by value.
    return ButtonNodes(dictionary).getNodes();
}

std::vector<pe::Node*> ButtonControl::createFlatNodes(const std::string& spriteFrameName, const pe::Size& addSize)
{
    return ButtonNodes::createFlatNodes(spriteFrameName, addSize).getNodes();
}

pe::ActionInterval* ButtonControl::getActiveAction() const
{
    return m_activeAction.get();
}

void ButtonControl::setActiveAction(pe::ActionInterval* action)
{
    m_activeAction = action;
}

pe::ActionInterval* ButtonControl::getIdleAction() const
{
    return m_idleAction.get();
}

void ButtonControl::setIdleAction(pe::ActionInterval* action)
{
    m_idleAction = action;
}
