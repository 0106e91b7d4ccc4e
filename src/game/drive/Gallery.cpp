/*
 * Shows a theme's interface components one page at a time, with the page descriptions read from
 * the theme's "Gallery" section. Setup loads that section, adds the page buttons and number, and
 * then shows the first requested page. Each page turn drops the old component tree, builds a new
 * one from its description, and then adds what the description alone cannot give: fixed states,
 * animations and callbacks. Those later steps find their nodes by name inside the tree tagged
 * kPageTag, so they must run after it is added. The current page index is shared state: the
 * question and the corner menu use it to look up their own descriptions when they open.
 */
#include "game/drive/Gallery.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/StageUtils.h"
#include "game/menus/MainMenu.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/Asking.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/FoldingMenu.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/Letters.h"
#include "game/ui/NodeDescriptions.h"
#include "game/ui/NodePlacement.h"
#include "game/ui/QuaterDialog.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/VisibleRect.h"

#include <vector>

namespace {

constexpr const char* kSection = "Gallery";
constexpr const char* kLettersKey = "GalleryLetters";
// Index of the dialog item that counts as yes; showAnswer treats every other index as no.
constexpr int kAnswerYes = 0;
constexpr float kTabBlinkPeriod = 1.2f; // seconds
constexpr float kGlitterTime = 0.5f;    // seconds
constexpr float kFlightTime = 0.6f;     // seconds
constexpr float kLetterStep = 0.03f;    // seconds between letters
const pe::Vec2 kFlightOffset(0.0f, 60.0f);
const pe::Color3B kGlitterTint(255, 255, 255);
const pe::Color4B kOpaqueWhite(255, 255, 255, 255);
const pe::Color4B kOpaqueBlack(0, 0, 0, 255);

// Searches depth first: a child is tested before its descendants, and its whole subtree before the
// next sibling, so the first match in that order wins when names repeat. The root's own name is
// not tested. A null root gives null, which lets pageNode pass on a page that does not exist.
pe::Node* findByName(pe::Node* root, const std::string& name)
{
    if (!root)
        return nullptr;
    for (pe::Node* child : root->getChildren()) {
        if (child->getName() == name)
            return child;
        if (pe::Node* found = findByName(child, name))
            return found;
    }
    return nullptr;
}

// The look of a profile as the game uses it, at the entry's anchor position.
StageUtils::LabelAttribute profileAttribute(const std::string& profile)
{
    using StageUtils::LabelAttribute;
    // An unknown profile keeps this default-built attribute, so its label is still made and the
    // log line tells the theme author why it looks plain.
    LabelAttribute attribute;
    if (profile == "Title")
        attribute.setTitleProfile(LabelAttribute::kTitleFontSize, kOpaqueWhite, LabelAttribute::kTitleStorkeWidth,
                                  kOpaqueBlack);
    else if (profile == "Message")
        attribute.setMessageProfile(LabelAttribute::kMessageFontSize, kOpaqueWhite, LabelAttribute::kMessageStorkeWidth,
                                    kOpaqueBlack);
    else if (profile == "TabContinue")
        attribute.setTabContinueProfile(LabelAttribute::kMessageFontSize, kOpaqueWhite, 0.0f, kOpaqueBlack);
    else if (profile == "ButtonLabel")
        attribute.setButtonLabelProfile(LabelAttribute::kMessageFontSize, kOpaqueWhite,
                                        LabelAttribute::kMessageStorkeWidth, kOpaqueBlack);
    else
        pe::log("Error: \"Gallery\" \"Profiles\": unknown profile \"%s\"; the defaults are shown", profile.c_str());
    return attribute;
}

} // namespace

Gallery* Gallery::create(int page)
{
    // The && makes setup run only after init has succeeded.
    return pe::makeAutoreleased(new Gallery(),
                                [page](Gallery& gallery) { return gallery.init() && gallery.setup(page); });
}

pe::Scene* Gallery::createScene(int page)
{
    Gallery* gallery = create(page);
    if (!gallery)
        return nullptr;
    pe::Scene* scene = pe::Scene::create();
    scene->setName("gallery");
    scene->addChild(gallery);
    return scene;
}

// The order matters: the section must be loaded before the pages can be counted, and the page
// number label must exist before showPage writes into it.
bool Gallery::setup(int page)
{
    m_section = ThemeManager::getInstance()->getDict("", kSection);
    if (getPageCount() == 0) {
        pe::log("Error: the theme has no \"%s\" \"Pages\" to show", kSection);
        return false;
    }
    addPageButtons();
    showPage(page);
    return true;
}

int Gallery::getPageCount() const
{
    return static_cast<int>(m_section["Pages"].asArray().size());
}

void Gallery::addPageButtons()
{
    const std::pair<const char*, int> buttons[] = {{"PrevButton", -1}, {"NextButton", +1}};
    for (const auto& [key, direction] : buttons) {
        // Placed on the visible area (the gallery lies at the design origin,
        // which is not the visible one on a window of another shape).
        ButtonControl* button = StageUtils::createButtonFromDict(m_section[key], nullptr);
        // A button that could not be built is left out, and the other one still works.
        if (!button)
            continue;
        // A plain local copy, because C++17 does not let a lambda capture a structured binding.
        const int step = direction;
        // The button lives inside the gallery, so it may point back to it.
        button->setCallback([this, step](pe::Node*) { showPage(m_pageIndex + step); });
        addChild(button, kPageButtonsZOrder);
    }
    // May be null, so showPage tests the label again before setting its text.
    m_pageNumber = StageUtils::createLabelFromDict(m_section["PageNumber"], nullptr);
    if (m_pageNumber)
        addChild(m_pageNumber, kPageButtonsZOrder);
}

void Gallery::showPage(int index)
{
    const int count = getPageCount();
    if (count == 0)
        return;
    // C++ remainders keep the sign of the dividend, hence the second step. With 5 pages, index -1
    // gives -1, then 4, and stays 4; index 5 gives 0, then 5, and ends at 0.
    m_pageIndex = ((index % count) + count) % count;
    // The old page goes before the new one is added, so that the tag names a single child and
    // pageNode cannot find nodes of the previous page.
    removeChildByTag(kPageTag);
    // A reference into m_section, which only setup assigns, so it stays valid for the rest of this
    // method.
    const pe::Value& description = m_section["Pages"][static_cast<std::size_t>(m_pageIndex)];
    ComponnetsNode* page = ComponnetsNode::create(description);
    if (!page)
        return;
    addChild(page, 0, kPageTag);
    if (m_pageNumber)
        m_pageNumber->setString(std::to_string(m_pageIndex + 1) + " / " + std::to_string(count));

    // What a component tree cannot say: states and behaviour to show off.
    pe::Node* background = page->getChildrenCount() > 0 ? page->getChildren().front() : page;
    // Labels and the toggle go onto the page's first child when it has one, and their positions
    // are worked out from that node's size; a page without children takes them itself.
    addProfileLabels(background, description["Profiles"]);
    if (description["Toggle"].isDictionary())
        if (ToggleButton* toggle = StageUtils::createToggleButtonFromDict(description["Toggle"], background))
            background->addChild(toggle, ComponnetsNode::kComponentZOrder);
    // These lookups run on every page. A name the page lacks gives null, the cast of null is null,
    // and the step is skipped.
    if (auto* disabled = dynamic_cast<ButtonControl*>(pageNode("Disabled")))
        disabled->setDisabled(true);
    if (auto* folding = dynamic_cast<FoldingMenu*>(pageNode("Folding")))
        folding->setFolded(false);
    animateLetters(page);
    if (auto* again = dynamic_cast<ButtonControl*>(pageNode("AskAgain")))
        again->setCallback([this](pe::Node*) { ask(); });
    if (auto* open = dynamic_cast<ButtonControl*>(pageNode("OpenCorner")))
        open->setCallback([this](pe::Node*) { openCorner(); });
    // The question opens as soon as its page is shown; the "AskAgain" button only repeats it.
    if (description["Question"].isDictionary())
        ask();
    if (description["Corner"].isArray())
        openCorner();
}

void Gallery::addProfileLabels(pe::Node* page, const pe::Value& profiles)
{
    const pe::Size area = page->getContentSize();
    for (const pe::Value& entry : profiles.asArray()) {
        if (!entry.isDictionary())
            continue;
        StageUtils::LabelAttribute attribute = profileAttribute(entry["Profile"].asText());
        // Centred on its place, so that every profile's look lines up.
        attribute.setAnchor(pe::Vec2(0.5f, 0.5f));
        // The entry gives its place as an anchor name, resolved within the area of the node that
        // takes the label.
        attribute.setAnchorPos(StageUtils::anchorFromString(entry["AnchorPos"].asText()));
        pe::Label* label = StageUtils::createLabel(LocalizeManager::text(entry["Text"].asText()), attribute, area);
        if (!label)
            continue;
        page->addChild(label, ComponnetsNode::kComponentZOrder);
        if (entry["Profile"].asText() == "TabContinue")
            StageUtils::blinkAnimate(label, kTabBlinkPeriod);
    }
}

void Gallery::animateLetters(pe::Node* page)
{
    // The groups are looked up through pageNode, so the page must already be a child of the
    // gallery under kPageTag.
    std::vector<Letters*> letters;
    for (const char* name : {"LettersEn", "LettersTh"})
        if (auto* group = dynamic_cast<Letters*>(pageNode(name)))
            letters.push_back(group);
    if (letters.empty())
        return;
    // Letters are the page's children: the page's own timer may point at them.
    auto fly = [letters] {
        for (Letters* group : letters)
            group->moveBackOut(kFlightTime, kFlightOffset, kLetterStep);
    };
    auto glitter = [letters] {
        for (Letters* group : letters)
            group->glitter(kGlitterTime, kGlitterTint, 0.0f);
    };
    // A round: the letters fly in, and half a period later they glitter.
    page->schedule(
        [page, fly, glitter](float) {
            // With a period of 4 seconds and a first delay of 1, the letters fly at 1, 5 and 9
            // seconds and glitter at 3, 7 and 11.
            fly();
            page->runAction(
                pe::Sequence::create({pe::DelayTime::create(kLettersPeriod * 0.5f), pe::CallFunc::create(glitter)}));
        },
        kLettersPeriod, pe::Scheduler::kRepeatForever, kLettersFirstDelay, kLettersKey);
}

void Gallery::ask()
{
    const pe::Value& question = m_section["Pages"][static_cast<std::size_t>(m_pageIndex)]["Question"];
    // Checked here too, since the "AskAgain" button calls this without looking at the description.
    if (!question.isDictionary())
        return;
    DialogBox::Asking(
        kQuestionTag, nullptr, this,
        [this](pe::Node* sender) {
            // The cast is unchecked, so it relies on the dialog passing itself as the sender.
            showAnswer(static_cast<DialogBox::BasicDialogBox*>(sender)->getSelectedItemIndex());
        },
        LocalizeManager::text(question["Title"].asText()), LocalizeManager::text(question["Message"].asText()),
        pe::Vec2(0.5f, 0.5f), pe::Vec2(0.0f, 0.0f), StageUtils::Color4BFromHexString(question["TitleColor"].asText()),
        StageUtils::Color4BFromHexString(question["TitleStrokeColor"].asText()));
}

void Gallery::openCorner()
{
    // One corner menu at a time: the dialog gets this tag below, and while the gallery still has a
    // child with it, another call does nothing.
    if (getChildByTag(kCornerTag))
        return;
    const pe::Value& corner = m_section["Pages"][static_cast<std::size_t>(m_pageIndex)]["Corner"];
    std::vector<ButtonControl*> buttons;
    for (const pe::Value& description : corner.asArray()) {
        ButtonControl* button = StageUtils::createButtonFromDict(description);
        if (!button)
            continue;
        // Numbered by the buttons built so far, not by the place in the array. The first button is
        // the corner itself and gets no callback here, so choices start at 1; an entry that gives
        // no button uses up no number. A corner, a bad entry and two good ones give choices 1 and
        // 2.
        const int choice = static_cast<int>(buttons.size());
        if (!buttons.empty())
            button->setCallback([this, choice](pe::Node*) { showChoice(choice); });
        buttons.push_back(button);
    }
    if (buttons.size() < 2) {
        pe::log("Error: \"Gallery\" \"Corner\" needs a corner button and at least one choice");
        return;
    }
    QuaterDialog* dialog = QuaterDialog::create();
    if (!dialog)
        return;
    dialog->setTag(kCornerTag);
    dialog->addButtons(buttons);
    dialog->doModal(this);
    dialog->setReady(true);
}

pe::Node* Gallery::pageNode(const std::string& name) const
{
    return findByName(getChildByTag(kPageTag), name);
}

// Takes a localization key, not the text itself. A page without that label is left as it is, so
// the call is harmless on other pages.
void Gallery::setPageText(const std::string& labelName, const std::string& key)
{
    if (auto* label = dynamic_cast<pe::Label*>(pageNode(labelName)))
        label->setString(LocalizeManager::text(key));
}

void Gallery::showAnswer(int index)
{
    setPageText("Answer", index == kAnswerYes ? "GALLERY_ANSWER_YES" : "GALLERY_ANSWER_NO");
}

void Gallery::showChoice(int choice)
{
    // Choice 2 looks up "GALLERY_CHOSEN_2", so each choice a theme adds needs a text under its
    // number.
    setPageText("Chosen", "GALLERY_CHOSEN_" + std::to_string(choice));
}

void Gallery::onKeyBackClicked()
{
    if (m_leaving)
        return;
    // Set before the scene is replaced and not cleared afterwards, so a second back key during the
    // turn does not start another.
    m_leaving = true;
    if (pe::Scene* menu = MainMenu::createScene(false))
        pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kLeaveSeconds, menu));
}
