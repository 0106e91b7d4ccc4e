#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace pe {
class Node;
}

// The layout half of `pelmora --audit`: what a player would see as broken on
// a screen or dialog at rest. A text unit is a label, or a per-letter group
// (Letters) taken as one; a button is any control (UIControl), its box its
// face. A layer is checked for
//   off-screen:    a text unit or a button whose box leaves the visible area;
//   overlaps:      two text units, or a text unit and a button face, that
//                  overlap by more than kOverlapTolerance on both axes (a
//                  text lying wholly on a button's face is its title, not an
//                  overlap; a caption beside a button that reaches onto the
//                  face is one);
//   untranslated:  a shown text with a word no string table of the current
//                  language holds (language names, shown in their own
//                  language, count as the tables' own; a label named as
//                  data, StageUtils::kVerbatimLabelName, is not read);
// and the walk (LayoutWalk) adds dead ends: a screen or dialog that a back
// key press neither leaves nor closes. Findings are kept once each with the
// screen, theme, language and frame they were seen in.
class LayoutAudit {
public:
    enum class Kind {
        OffScreen,
        Overlap,
        Untranslated,
        DeadEnd
    };

    // What one check of one layer found; `nodes` names the nodes and their
    // boxes in design points.
    struct Problem {
        Kind kind;
        std::string nodes;
    };

    struct Finding {
        Kind kind;
        // The screen's `--scene` name, then "/" and the dialog's trace name when one is checked.
        std::string where;
        std::string theme;
        std::string language;
        std::string frame;
        std::string nodes;

        bool operator<(const Finding& other) const
        {
            return std::tie(kind, where, theme, language, frame, nodes)
                   < std::tie(other.kind, other.where, other.theme, other.language, other.frame, other.nodes);
        }
    };

    // Design points two boxes may share on both axes before they overlap:
    // outlines and line spacing make neighbouring boxes touch.
    static constexpr float kOverlapTolerance = 1.0f;
    // Design points a box may reach past the visible area (rounding).
    static constexpr float kOffScreenSlack = 1.0f;

    static LayoutAudit& getInstance();

    // The theme, language and frame names that label the findings from now on.
    void setContext(std::string theme, std::string language, std::string frame);

    // Checks what `root` shows (without the modal layers inside it, which
    // are checked on their own) against the director's visible area and the
    // current language's string tables, and keeps what it finds under `where`.
    void checkLayer(const pe::Node& root, const std::string& where);
    void addDeadEnd(const std::string& where, const std::string& what);

    // The check itself: `visible` in design points, `tableTexts` every text
    // the string tables may have given.
    static std::vector<Problem> findProblems(const pe::Node& root, const pe::Rect& visible,
                                             const std::vector<std::string>& tableTexts);
    // Every text of the current language's string tables, and the languages' names.
    static std::vector<std::string> currentTableTexts();

    std::size_t count(Kind kind) const;
    std::size_t total() const { return m_findings.size(); }
    std::vector<Finding> findings() const { return {m_findings.begin(), m_findings.end()}; }
    // One line a finding ("layout: overlap on game/options (theme ...): ...").
    std::string findingLines() const;
    // "layout: N off-screen, M overlaps, K untranslated, J dead ends".
    std::string summaryLine() const;
    void reset();

    static const char* kindName(Kind kind);

private:
    LayoutAudit() = default;
    void add(Kind kind, const std::string& where, const std::string& nodes);

    std::string m_theme;
    std::string m_language;
    std::string m_frame;
    std::set<Finding> m_findings;
};
