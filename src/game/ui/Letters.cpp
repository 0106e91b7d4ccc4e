/*
 * Factories for the letter group, which return a Letters_impl through its base type. Both filled
 * variants keep one order: first the settings the layout reads, then the text, and the anchor
 * after that.
 */
#include "game/ui/Letters.h"

#include "game/data/StageUtils.h"
#include "game/services/LocalizeManager.h"
#include "game/ui/Letters_impl.h"
#include "game/ui/NodeDescriptions.h"

#include <cstdlib>

Letters* Letters::create()
{
    return Letters_impl::create();
}

Letters* Letters::create(const std::string& text, const StageUtils::LabelAttribute& attribute, float widthRatio,
                         float letterSpace)
{
    Letters* letters = create();
    if (!letters)
        return nullptr;
    // setText lays the letters out from the ratio and attribute in force, so these must be set
    // before it; a later change of either leaves existing letters as they are.
    letters->setLetterWidthRatio(widthRatio);
    letters->setLetterSpace(letterSpace);
    letters->setTextAttribute(attribute);
    letters->setText(text);
    letters->setAnchorPoint(pe::Vec2(0.5f, 0.5f));
    return letters;
}

Letters* Letters::create(const pe::Value& dictionary, pe::Node* reference)
{
    if (!dictionary.isDictionary())
        return nullptr;
    Letters* letters = create();
    if (!letters)
        return nullptr;
    // An empty ratio keeps the 1 set at creation; text that is no number gives 0 through strtod.
    if (const std::string& ratio = dictionary["WidthRaio"].asText(); !ratio.empty())
        letters->setLetterWidthRatio(static_cast<float>(std::strtod(ratio.c_str(), nullptr)));
    letters->setLetterSpace(StageUtils::floatFromString(dictionary["Space"].asText()));
    letters->setTextAttribute(StageUtils::LabelAttribute(dictionary));
    const std::string& key = dictionary["Text"].asText();
    letters->setText(key.empty() ? key : LocalizeManager::getInstance()->getLocalizedString(key, key));
    letters->setAnchorPoint(StageUtils::anchorFromString(dictionary["Anchor"].asText()));
    StageUtils::setNodeFromDict(letters, dictionary, reference);
    return letters;
}
