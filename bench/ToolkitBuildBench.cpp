// What building a screen from its theme description costs: the main menu's
// component tree (the heaviest of the shipped themes), built alone and built
// with its first frame, against the raw font library rasterising the same
// texts at the same sizes; and each kind of component of the gallery alone.
// "rasterisations/build" against "labels/build" shows that no label is
// rasterised twice in a frame.

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontResolver.h"
#include "engine/render/LabelRasterizer.h"
#include "engine/scene/Director.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/FoldingMenu.h"
#include "game/ui/GroupNode.h"
#include "game/ui/Letters.h"
#include "game/ui/NodeDescriptions.h"
#include "game/ui/ToggleButton.h"

#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The shipped classic theme in English, at the 2x art density of a 640-pixel frame.
void useShippedTheme()
{
    static const bool ready = [] {
        pe::FileUtils::getInstance().setSearchPaths({"hd", "sd"});
        pe::Director* director = pe::Director::getInstance();
        director->setFrameSize({640.0f, 960.0f});
        director->setDesignResolutionSize(320.0f, 480.0f, pe::ResolutionPolicy::FixedWidth);
        director->setContentScaleFactor(2.0f);
        ThemeManager::getInstance();
        LocalizeManager::getInstance();
        return true;
    }();
    (void)ready;
}

pe::Value mainMenu()
{
    useShippedTheme();
    return ThemeManager::getInstance()->getDict("", "MainMenu");
}

void collectLabels(pe::Node* node, std::vector<pe::Label*>& out)
{
    if (auto* label = dynamic_cast<pe::Label*>(node))
        out.push_back(label);
    for (pe::Node* child : node->getChildren())
        collectLabels(child, out);
}

// Builds with `make`, then (when asked) draws the first frame into a draw list.
void buildLoop(benchmark::State& state, const std::function<pe::Node*()>& make, bool firstFrame)
{
    pe::DrawList list;
    std::uint64_t rasterisations = 0;
    std::size_t labels = 0;
    for (auto _ : state) {
        const std::uint64_t before = pe::LabelRasterizer::rasterizationCount();
        pe::Node* node = make();
        if (firstFrame && node) {
            list.clear();
            node->visit(list, pe::Mat4::identity(), true);
            benchmark::DoNotOptimize(list.getTriangleCount());
        }
        rasterisations += pe::LabelRasterizer::rasterizationCount() - before;
        state.PauseTiming();
        std::vector<pe::Label*> found;
        if (node)
            collectLabels(node, found);
        labels += found.size();
        pe::AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    state.counters["rasterisations/build"] =
        benchmark::Counter(double(rasterisations), benchmark::Counter::kAvgIterations);
    state.counters["labels/build"] = benchmark::Counter(double(labels), benchmark::Counter::kAvgIterations);
}

void BM_MainMenuBuild(benchmark::State& state)
{
    const pe::Value description = mainMenu();
    buildLoop(
        state, [&] { return ComponnetsNode::create(description); }, false);
}
BENCHMARK(BM_MainMenuBuild)->Unit(benchmark::kMicrosecond);

void BM_MainMenuBuildAndFirstFrame(benchmark::State& state)
{
    const pe::Value description = mainMenu();
    buildLoop(
        state, [&] { return ComponnetsNode::create(description); }, true);
}
BENCHMARK(BM_MainMenuBuildAndFirstFrame)->Unit(benchmark::kMicrosecond);

// The raw font library doing the rasterising the first frame needs: each of
// the main menu's label texts in its font at its pixel size and outline, with
// the fonts opened beforehand (as the engine's font cache keeps them).
void BM_MainMenuTextsRawTtf(benchmark::State& state)
{
    const pe::Value description = mainMenu();
    std::vector<pe::Label*> labels;
    ComponnetsNode* tree = ComponnetsNode::create(description);
    tree->retain();
    collectLabels(tree, labels);
    // The outline in a font of its own, so that neither font's glyph cache
    // is flushed by switching the outline on and off.
    struct Text {
        std::string text;
        TTF_Font* font;
        TTF_Font* outlineFont;
    };
    std::vector<Text> texts;
    const float scale = pe::Director::getInstance()->getContentScaleFactor();
    if (!TTF_WasInit())
        TTF_Init();
    for (pe::Label* label : labels) {
        const pe::LabelStyle& style = label->getStyle();
        const pe::FontResolver::Resolution font =
            pe::FontResolver::getInstance().resolve(style.fontName, label->getString());
        const int pixels = int(style.fontSize * scale + 0.5f);
        TTF_Font* opened = TTF_OpenFontIndex(font.file.c_str(), pixels, font.faceIndex);
        if (!opened)
            continue;
        TTF_Font* outline = nullptr;
        if (style.outlineWidth > 0) {
            outline = TTF_OpenFontIndex(font.file.c_str(), pixels, font.faceIndex);
            if (outline)
                TTF_SetFontOutline(outline, int(float(style.outlineWidth) * scale));
        }
        texts.push_back({label->getString(), opened, outline});
    }
    for (auto _ : state) {
        for (const Text& text : texts) {
            SDL_Surface* fill = TTF_RenderUTF8_Blended(text.font, text.text.c_str(), SDL_Color{255, 255, 255, 255});
            SDL_FreeSurface(fill);
            if (text.outlineFont)
                SDL_FreeSurface(TTF_RenderUTF8_Blended(text.outlineFont, text.text.c_str(), SDL_Color{0, 0, 0, 255}));
        }
    }
    state.counters["texts"] = double(texts.size());
    for (const Text& text : texts) {
        TTF_CloseFont(text.font);
        if (text.outlineFont)
            TTF_CloseFont(text.outlineFont);
    }
    tree->release();
}
BENCHMARK(BM_MainMenuTextsRawTtf)->Unit(benchmark::kMicrosecond);

// One component of the gallery's buttons page, built and drawn once.
void BM_Component(benchmark::State& state, const char* name)
{
    useShippedTheme();
    const pe::Value page = ThemeManager::getInstance()->getDict("", "Gallery")["Pages"][std::size_t(1)];
    pe::Value component;
    for (const pe::Value& entry : page["Components"].asArray())
        if (entry["Name"].asText() == name)
            component = entry;
    if (std::string(name) == "Toggle")
        component = page["Toggle"];
    const std::string type = component["Type"].asText();
    buildLoop(
        state,
        [&]() -> pe::Node* {
            if (std::string(name) == "Toggle")
                return StageUtils::createToggleButtonFromDict(component);
            if (type == "Button")
                return StageUtils::createButtonFromDict(component);
            if (type == "FoldingMenu")
                return StageUtils::createFoldingMenu(component);
            if (type == "Label")
                return StageUtils::createLabelFromDict(component);
            if (type == "GroupNode")
                return GroupNode::create(component);
            return ComponnetsNode::create(component);
        },
        true);
}
BENCHMARK_CAPTURE(BM_Component, label, "Heading")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Component, sprite_button, "SpriteButton")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Component, flat_button, "FlatButton")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Component, bubble_button, "BubbleButton")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Component, folding_menu, "Folding")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Component, line_layout, "Lines")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Component, toggle, "Toggle")->Unit(benchmark::kMicrosecond);

// A per-letter title: one label per letter.
void BM_LettersTitle(benchmark::State& state)
{
    useShippedTheme();
    const pe::Value page = ThemeManager::getInstance()->getDict("", "Gallery")["Pages"][std::size_t(0)];
    pe::Value component;
    for (const pe::Value& entry : page["Components"].asArray())
        if (entry["Name"].asText() == (state.range(0) ? "LettersTh" : "LettersEn"))
            component = entry;
    buildLoop(
        state, [&] { return Letters::create(component, nullptr); }, true);
}
BENCHMARK(BM_LettersTitle)->ArgName("thai")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
