// libFuzzer target for the toolkit's builders: any property-list dictionary
// given to them as a description (node, label, gradient, button, folding
// menu, toggle button, letter group, line layout, component tree, dialog)
// must build a whole control or nothing, never crash or hang. The shipped
// theme and language are current, so their sprite frames and texts exist.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/FoldingMenu.h"
#include "game/ui/GroupNode.h"
#include "game/ui/KeyboardLayer.h"
#include "game/ui/Letters.h"
#include "game/ui/NodeDescriptions.h"
#include "game/ui/ToggleButton.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A running scene to put what was built on, so entering the stage and one
// drawn frame are exercised too.
KeyboardLayer* stage()
{
    static KeyboardLayer* layer = [] {
        pe::setLogSink([](const std::string&) {});
        pe::Director* director = pe::Director::getInstance();
        director->setDesignResolutionSize(320.0f, 480.0f, pe::ResolutionPolicy::FixedWidth);
        ThemeManager::getInstance();
        LocalizeManager::getInstance();
        pe::Scene* scene = pe::Scene::create();
        KeyboardLayer* root = KeyboardLayer::create();
        scene->addChild(root);
        director->runWithScene(scene);
        director->mainLoop(kFrame);
        return root;
    }();
    return layer;
}

// A control that was built must be whole.
void checkButton(const ButtonControl* button)
{
    if (button && (!button->getNormalNode() || !button->getSelectedNode()))
        std::abort();
}

void build(const pe::Value& description, KeyboardLayer* layer)
{
    std::vector<pe::Node*> built;
    built.push_back(StageUtils::createNodeFromDict(description, layer));
    built.push_back(StageUtils::createLabelFromDict(description, layer));
    built.push_back(StageUtils::createGradientFromDict(description));
    ButtonControl* button = StageUtils::createButtonFromDict(description, layer);
    checkButton(button);
    built.push_back(button);
    FoldingMenu* menu = StageUtils::createFoldingMenu(description, layer);
    if (menu && !menu->getFoldingButton())
        std::abort();
    if (menu)
        checkButton(menu->getFoldingButton());
    built.push_back(menu);
    ToggleButton* toggle = StageUtils::createToggleButtonFromDict(description, layer);
    if (toggle && toggle->getItems().empty())
        std::abort();
    built.push_back(toggle);
    built.push_back(Letters::create(description, layer));
    built.push_back(GroupNode::create(description));
    built.push_back(ComponnetsNode::create(description));

    // The dialog builders: a question-like menu box of the description's button.
    DialogBox::BasicDialogBox* dialog = DialogBox::BasicDialogBox::create(-1, nullptr);
    std::vector<ButtonControl*> buttons;
    if (ButtonControl* item = StageUtils::createButtonFromDict(description))
        buttons.push_back(item);
    dialog->setMenuBoxContent(buttons, pe::Size(30.0f, 0.0f), description["Title"].asText(),
                              description["Text"].asText(), pe::Size(280.0f, 0.0f));
    dialog->doModal(layer);

    for (pe::Node* node : built)
        if (node)
            layer->addChild(node);
    pe::Director::getInstance()->mainLoop(kFrame);
    layer->removeAllChildren();
    pe::AutoreleasePool::instance().drain();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    KeyboardLayer* layer = stage();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const pe::Value value = pe::PlistReader::readBuffer(input, "fuzz input");
    if (!value.isDictionary())
        return 0;
    build(value, layer);
    // The dictionaries inside are descriptions too (the items of a tree).
    for (const auto& entry : value.asDictionary())
        if (entry.second.isDictionary())
            build(entry.second, layer);
    return 0;
}
