/*
 * Walks a node tree, gathers the texts and buttons it shows as boxes in world points, and reports
 * those that leave the visible area, collide or hold words missing from the string tables.
 * Collector does the gathering and cuts boxes to the clips around them; findProblems() then
 * compares the boxes and words without touching any stored state. checkLayer() feeds it the
 * director's visible area and the current tables, and passes the problems to add(), which stamps
 * them with the context from setContext(). That context must therefore be set before a check whose
 * findings should carry it.
 */
#include "game/drive/LayoutAudit.h"

#include "engine/base/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/drive/InkBox.h"
#include "game/services/LocalizeManager.h"
#include "game/services/LocalizeManager_impl.h"
#include "game/ui/KeyFocus.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/Letters.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/UIControl.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// A text unit or a button as the check sees it.
struct Shown {
    // Borrowed from the tree under check, so a Shown must not outlive it; used for the name and
    // for ancestry.
    const pe::Node* node = nullptr;
    // Empty for a button.
    std::string text;
    pe::Rect box;
};

// Also takes rectangles of no size, which lets the callers grow a box point by point.
pe::Rect unite(const pe::Rect& a, const pe::Rect& b)
{
    const float left = std::min(a.getMinX(), b.getMinX());
    const float bottom = std::min(a.getMinY(), b.getMinY());
    return {left, bottom, std::max(a.getMaxX(), b.getMaxX()) - left, std::max(a.getMaxY(), b.getMaxY()) - bottom};
}

// The part of `a` inside `b`; nullopt when they share no area.
std::optional<pe::Rect> intersect(const pe::Rect& a, const pe::Rect& b)
{
    const float left = std::max(a.getMinX(), b.getMinX());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    // Boxes that merely touch share nothing: 0 to 10 and 10 to 20 give left 10 and right 10.
    if (right <= left || top <= bottom)
        return std::nullopt;
    return pe::Rect(left, bottom, right - left, top - bottom);
}

// All four corners are needed because a turned node moves each one differently. A 10 x 10 square
// turned by 45 degrees gets an upright box about 14.1 wide and high.
pe::Rect worldRectOf(const pe::Node& node, const pe::Rect& local)
{
    const pe::Vec2 corners[] = {node.convertToWorldSpace({local.getMinX(), local.getMinY()}),
                                node.convertToWorldSpace({local.getMaxX(), local.getMinY()}),
                                node.convertToWorldSpace({local.getMinX(), local.getMaxY()}),
                                node.convertToWorldSpace({local.getMaxX(), local.getMaxY()})};
    // Begins at a real corner rather than at a default rectangle, which would pull its own
    // position into the union.
    pe::Rect box(corners[0], pe::Size());
    for (const pe::Vec2& corner : corners)
        box = unite(box, pe::Rect(corner, pe::Size()));
    return box;
}

// Where a label paints, in world points.
std::optional<pe::Rect> textBox(const pe::Label& label)
{
    const std::optional<pe::Rect> ink = InkBox::ofLabel(label);
    if (!ink)
        return std::nullopt;
    return worldRectOf(label, *ink);
}

// Looks at this node's own visible flag, so a hidden parent has to be caught by the walk, which
// does not go below a node that fails here.
bool isShown(const pe::Node& node)
{
    return node.isVisible() && node.getDisplayedOpacity() > 0;
}

bool hasInk(const std::string& text)
{
    return text.find_first_not_of(" \t\n") != std::string::npos;
}

// The clip a clipping node puts on what lies inside it, in world points;
// nullopt when it cuts nothing.
std::optional<pe::Rect> clipOf(const pe::ClippingNode& node)
{
    const std::vector<pe::Vec2> outline = node.getClipOutline();
    if (outline.empty()) {
        if (node.getStencil() || node.hasClippingRect())
            return pe::Rect(); // a stencil that covers nothing hides everything
        return std::nullopt;
    }
    // The upright box around the outline, so a round or slanted stencil lets through somewhat more
    // than it does on screen.
    pe::Rect box(node.convertToWorldSpace(outline.front()), pe::Size());
    for (const pe::Vec2& point : outline)
        box = unite(box, pe::Rect(node.convertToWorldSpace(point), pe::Size()));
    return box;
}

// Gathers in one depth-first walk. visit() decides what a node counts as, the private helpers work
// out its box, and keep() is the one way into the two lists.
class Collector {
public:
    std::vector<Shown> texts;
    std::vector<Shown> buttons;

    // The clip is passed by value, so a clipping node narrows it for its own subtree and leaves
    // its siblings alone.
    void visit(const pe::Node& node, const pe::Node& root, std::optional<pe::Rect> clip)
    {
        if (!isShown(node))
            return;
        // The comparison with the root lets a modal dialog be checked when it is itself the layer
        // passed in.
        if (&node != &root)
            if (const auto* modal = dynamic_cast<const ModalLayer*>(&node); modal && modal->getIsModel())
                return;
        // Nested clips narrow one another. Two that share no area become an empty rectangle, not
        // nullopt, because nullopt would mean no clip and show everything inside.
        if (const auto* clipping = dynamic_cast<const pe::ClippingNode*>(&node))
            if (const std::optional<pe::Rect> own = clipOf(*clipping))
                clip = clip ? intersect(*clip, *own).value_or(pe::Rect()) : *own;
        // Returns without visiting the children, or the group's labels would be collected a second
        // time as texts of their own.
        if (const auto* letters = dynamic_cast<const Letters*>(&node)) {
            std::optional<pe::Rect> box;
            collectLetters(node, box);
            if (box && hasInk(letters->getText()))
                keep(texts, {&node, letters->getText(), *box}, clip);
            return;
        }
        // Neither branch ends the walk: a title inside a button is still collected as a text, and
        // a control inside a control as a button.
        if (const auto* label = dynamic_cast<const pe::Label*>(&node); label && hasInk(label->getString())) {
            if (const std::optional<pe::Rect> box = textBox(*label))
                keep(texts, {&node, label->getString(), *box}, clip);
        } else if (dynamic_cast<const UIControl*>(&node))
            if (const std::optional<pe::Rect> face = faceBox(node))
                keep(buttons, {&node, std::string(), *face}, clip);
        for (const pe::Node* child : node.getChildren())
            visit(*child, root, clip);
    }

private:
    // What a control draws, without the controls inside it (a folding menu's
    // items are buttons of their own): the painted part of its pictures,
    // its stretched frames and the colour layers of its shapes.
    // A control that only holds other controls has no face of its own;
    // one that draws nothing found here is its content box.
    static std::optional<pe::Rect> faceBox(const pe::Node& control)
    {
        // Stays nullopt until something painted is found, which tells a control without pictures
        // from one with a face.
        std::optional<pe::Rect> face;
        bool holdsControls = false;
        collectFace(control, face, holdsControls);
        if (face)
            return face;
        if (holdsControls)
            return std::nullopt;
        return KeyFocus::worldBox(&control);
    }

    // Adds to the same face through all levels below the control. A nested control is noted in
    // holdsControls and not entered, so its pictures do not widen the outer face.
    static void collectFace(const pe::Node& node, std::optional<pe::Rect>& face, bool& holdsControls)
    {
        for (const pe::Node* child : node.getChildren()) {
            if (!isShown(*child))
                continue;
            if (dynamic_cast<const UIControl*>(child)) {
                holdsControls = true;
                continue;
            }
            std::optional<pe::Rect> own;
            if (const auto* sprite = dynamic_cast<const pe::Sprite*>(child)) {
                if (const std::optional<pe::Rect> ink = InkBox::ofSprite(*sprite))
                    own = worldRectOf(*sprite, *ink);
            } else if (dynamic_cast<const pe::Scale9Sprite*>(child) || dynamic_cast<const pe::LayerColor*>(child))
                own = KeyFocus::worldBox(child);
            // A part without area is passed over, since uniting it would still stretch the face to
            // its position.
            if (own && own->size.width > 0.0f && own->size.height > 0.0f)
                face = face ? unite(*face, *own) : *own;
            // The search does not go below a label, so whatever hangs there adds nothing to the
            // face.
            if (!dynamic_cast<const pe::Label*>(child))
                collectFace(*child, face, holdsControls);
        }
    }

    // Unites the labels at any depth below the group. Two letters at 0 to 8 and 10 to 18 become
    // one box from 0 to 18, gap included.
    static void collectLetters(const pe::Node& node, std::optional<pe::Rect>& box)
    {
        for (const pe::Node* child : node.getChildren()) {
            if (!isShown(*child))
                continue;
            if (const auto* label = dynamic_cast<const pe::Label*>(child); label && hasInk(label->getString()))
                if (const std::optional<pe::Rect> own = textBox(*label))
                    box = box ? unite(*box, *own) : *own;
            collectLetters(*child, box);
        }
    }

    // Stores the part left after clipping, so later checks judge what is seen. A text from 40 to
    // 60 under a clip ending at 50 is kept as 40 to 50, and one wholly outside is dropped.
    static void keep(std::vector<Shown>& into, Shown shown, const std::optional<pe::Rect>& clip)
    {
        if (clip) {
            const std::optional<pe::Rect> inside = intersect(shown.box, *clip);
            if (!inside)
                return;
            shown.box = *inside;
        }
        if (shown.box.size.width <= 0.0f || shown.box.size.height <= 0.0f)
            return;
        into.push_back(std::move(shown));
    }
};

std::string describeBox(const pe::Rect& box)
{
    // Rounding to whole points also matters for the findings, as this text is part of what tells
    // two of them apart. An overlong result is cut to the buffer and still ends properly.
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f) %.0f x %.0f", box.origin.x, box.origin.y, box.size.width,
                  box.size.height);
    return text;
}

std::string describe(const Shown& shown)
{
    if (!shown.text.empty())
        return "label \"" + shown.text + "\" at " + describeBox(shown.box);
    // Falls back from the node's name to the control's title, and then to a fixed word, so a
    // button without either can still be reported with its place.
    std::string name = shown.node->getName();
    if (const auto* control = dynamic_cast<const UIControl*>(shown.node); name.empty() && control)
        name = control->getTitle();
    return "button " + (name.empty() ? std::string("(unnamed)") : "\"" + name + "\"") + " at " + describeBox(shown.box);
}

// Starts at the parent, so a node is not its own ancestor.
bool isAncestor(const pe::Node* ancestor, const pe::Node* node)
{
    for (const pe::Node* up = node->getParent(); up; up = up->getParent())
        if (up == ancestor)
            return true;
    return false;
}

// Both sides of the shared part must exceed the tolerance: 20 x 0.8 points is no overlap, 2 x 2
// is.
bool overlaps(const pe::Rect& a, const pe::Rect& b)
{
    const std::optional<pe::Rect> shared = intersect(a, b);
    return shared && shared->size.width > LayoutAudit::kOverlapTolerance
           && shared->size.height > LayoutAudit::kOverlapTolerance;
}

// A title lies on its button's face (wholly, but for the tolerance); a
// caption beside a button that reaches onto the face does not.
bool liesOn(const pe::Rect& text, const pe::Rect& face)
{
    // With a face from 0 to 100, a text from -1 to 101 still lies on it, and one starting at -2
    // does not.
    const float slack = LayoutAudit::kOverlapTolerance;
    return text.getMinX() >= face.getMinX() - slack && text.getMaxX() <= face.getMaxX() + slack
           && text.getMinY() >= face.getMinY() - slack && text.getMaxY() <= face.getMaxY() + slack;
}

// Decodes one UTF-8 code point at `at`, moving past it; a broken byte reads as itself.
char32_t nextCodePoint(const std::string& text, std::size_t& at)
{
    // Needs `at` inside the text and moves it by at least one byte, which is what ends the loop in
    // wordsOf(). The lead byte tells how many bytes follow, and each adds six bits: C3 A9 starts
    // as 3 and becomes (3 << 6) | 0x29 = 0xE9. A text that ends in mid-character stops the loop
    // early.
    const auto lead = static_cast<unsigned char>(text[at++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t point = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : extra == 1 ? lead & 0x1F : lead;
    while (extra-- > 0 && at < text.size())
        point = (point << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return point;
}

// Letters of any script: not digits, spaces, punctuation or the symbol
// blocks (stars, arrows, ticks) a screen draws beside its texts.
bool isWordLetter(char32_t point)
{
    if (point < 0x80)
        return (point >= 'A' && point <= 'Z') || (point >= 'a' && point <= 'z');
    // Below 0xC0 lie control codes and Latin-1 signs; 0xD7 and 0xF7 are the multiplication and
    // division signs among the accented letters.
    if (point < 0xC0 || point == 0xD7 || point == 0xF7)
        return false;
    if (point >= 0x2000 && point <= 0x2BFF) // punctuation, arrows, shapes, dingbats
        return false;
    if (point >= 0x3000 && point <= 0x303F) // CJK punctuation
        return false;
    if (point >= 0xFF00 && point <= 0xFF20) // full-width punctuation and digits
        return false;
    return true;
}

// Cuts at whatever is not a letter, so "Level 12: Go!" gives "Level" and "Go", and "Don't" gives
// "Don" and "t". The bytes are copied unchanged, as the words are later sought in the tables byte
// by byte.
std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t begin = at;
        if (isWordLetter(nextCodePoint(text, at))) {
            word += text.substr(begin, at - begin);
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    // A word that runs to the end of the text has no separator after it to store it.
    if (!word.empty())
        words.push_back(word);
    return words;
}

} // namespace

LayoutAudit& LayoutAudit::getInstance()
{
    static LayoutAudit audit;
    return audit;
}

void LayoutAudit::setContext(std::string theme, std::string language, std::string frame)
{
    // Has to come before m_theme is overwritten. The kept boxes are keyed by sheet path, so a new
    // theme's picture under the same path would otherwise get the old one's box.
    if (theme != m_theme)
        InkBox::forget();
    m_theme = std::move(theme);
    m_language = std::move(language);
    m_frame = std::move(frame);
}

// Collects once and then runs the checks in turn, so the problems come out as off-screen,
// overlaps, untranslated.
std::vector<LayoutAudit::Problem> LayoutAudit::findProblems(const pe::Node& root, const pe::Rect& visible,
                                                            const std::vector<std::string>& tableTexts)
{
    Collector shown;
    shown.visit(root, root, std::nullopt);
    std::vector<Problem> problems;

    // A visible area of 480 x 320 at the origin allows boxes from -1 to 481 across and from -1 to
    // 321 up.
    const pe::Rect allowed(visible.getMinX() - kOffScreenSlack, visible.getMinY() - kOffScreenSlack,
                           visible.size.width + 2.0f * kOffScreenSlack, visible.size.height + 2.0f * kOffScreenSlack);
    for (const std::vector<Shown>* list : {&shown.texts, &shown.buttons})
        for (const Shown& item : *list)
            if (item.box.getMinX() < allowed.getMinX() || item.box.getMaxX() > allowed.getMaxX()
                || item.box.getMinY() < allowed.getMinY() || item.box.getMaxY() > allowed.getMaxY())
                problems.push_back({Kind::OffScreen, describe(item)});

    for (std::size_t i = 0; i < shown.texts.size(); ++i) {
        const Shown& text = shown.texts[i];
        // Starts after i, so a pair is compared once and no text with itself.
        for (std::size_t j = i + 1; j < shown.texts.size(); ++j) {
            const Shown& other = shown.texts[j];
            // A text nested in another text's node is taken as belonging to it and may cover it.
            if (!isAncestor(text.node, other.node) && !isAncestor(other.node, text.node)
                && overlaps(text.box, other.box))
                problems.push_back({Kind::Overlap, describe(text) + " and " + describe(other)});
        }
        // Buttons are not compared with one another, only with texts.
        for (const Shown& button : shown.buttons)
            if (overlaps(text.box, button.box) && !liesOn(text.box, button.box))
                problems.push_back({Kind::Overlap, describe(text) + " and " + describe(button)});
    }

    // The line breaks keep a word from matching across the end of one entry and the start of the
    // next, since no word contains one.
    std::string tables;
    for (const std::string& text : tableTexts)
        tables += text + "\n";
    for (const Shown& text : shown.texts) {
        // Data shown as it stands (a level code) holds no words.
        if (text.node->getName() == StageUtils::kVerbatimLabelName)
            continue;
        // The search is for a part of the joined tables with case respected: "Gold" is found in
        // "Gold: %d", while "gold" is not.
        for (const std::string& word : wordsOf(text.text))
            if (tables.find(word) == std::string::npos) {
                problems.push_back(
                    {Kind::Untranslated, describe(text) + " (\"" + word + "\" is in no string table of the language)"});
                // One missing word is enough, so a text gives at most one problem of this kind.
                break;
            }
    }
    return problems;
}

// Returns an empty list without a manager, and findProblems() then takes any word as untranslated.
// Entries of the two dictionaries that are not strings are passed over, nested ones included.
std::vector<std::string> LayoutAudit::currentTableTexts()
{
    std::vector<std::string> texts;
    LocalizeManager* localize = LocalizeManager::getInstance();
    if (!localize)
        return texts;
    for (const _Lang_Info_& language : localize->getLangInfos())
        texts.push_back(language.name);
    if (const auto* tables = dynamic_cast<const LocalizeManager_impl*>(localize)) {
        for (const pe::Value* table : {&tables->getPlatformDict(), &tables->getCommonDict()})
            if (table->isDictionary())
                for (const auto& [key, value] : table->asDictionary())
                    if (value.isString())
                        texts.push_back(value.asText());
    }
    return texts;
}

// Reads the tables anew at each call, so a change of language counts from the next layer on.
void LayoutAudit::checkLayer(const pe::Node& root, const std::string& where)
{
    const pe::Director* director = pe::Director::getInstance();
    const pe::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    for (const Problem& problem : findProblems(root, visible, currentTableTexts()))
        add(problem.kind, where, problem.nodes);
}

void LayoutAudit::addDeadEnd(const std::string& where, const std::string& what)
{
    add(Kind::DeadEnd, where, what);
}

// The set drops a finding equal in all its fields, and the log line is written on the first
// insertion alone, so checking a layer twice does not repeat it. The same problem under another
// theme, language or frame is a new finding.
void LayoutAudit::add(Kind kind, const std::string& where, const std::string& nodes)
{
    const Finding finding{kind, where, m_theme, m_language, m_frame, nodes};
    if (m_findings.insert(finding).second)
        pe::log("layout: %s on %s (theme \"%s\", language \"%s\", frame %s): %s", kindName(kind), where.c_str(),
                m_theme.c_str(), m_language.c_str(), m_frame.c_str(), nodes.c_str());
}

std::size_t LayoutAudit::count(Kind kind) const
{
    return static_cast<std::size_t>(
        std::count_if(m_findings.begin(), m_findings.end(), [kind](const Finding& f) { return f.kind == kind; }));
}

const char* LayoutAudit::kindName(Kind kind)
{
    switch (kind) {
    case Kind::OffScreen:
        return "off-screen";
    case Kind::Overlap:
        return "overlap";
    case Kind::Untranslated:
        return "untranslated";
    case Kind::DeadEnd:
        return "dead end";
    }
    return "";
}

// Lines follow the order of the set: by kind as the enum lists them, then by screen, not by the
// time they were found.
std::string LayoutAudit::findingLines() const
{
    std::string text;
    for (const Finding& finding : m_findings)
        text += std::string("layout: ") + kindName(finding.kind) + " on " + finding.where + " (theme \"" + finding.theme
                + "\", language \"" + finding.language + "\", frame " + finding.frame + "): " + finding.nodes + "\n";
    return text;
}

std::string LayoutAudit::summaryLine() const
{
    return "layout: " + std::to_string(count(Kind::OffScreen)) + " off-screen, " + std::to_string(count(Kind::Overlap))
           + " overlaps, " + std::to_string(count(Kind::Untranslated)) + " untranslated, "
           + std::to_string(count(Kind::DeadEnd)) + " dead ends\n";
}

// The context names and InkBox's kept boxes stay as they are.
void LayoutAudit::reset()
{
    m_findings.clear();
}
