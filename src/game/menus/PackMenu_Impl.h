#pragma once

#include "engine/base/Geometry.h"
#include "game/menus/CarouselDelegate.h"
#include "game/menus/PackInfo.h"
#include "game/menus/PackMenu.h"
#include "game/ui/ModalLayerDelegate.h"

#include <vector>

class Carousel;

// The pack menu's behaviour. The banner slides away while the carousel turns
// and comes back with the front pack's name, level range and lock state;
// tapping an open front pack opens the level select on its first page.
class PackMenu_Impl : public PackMenu, public CarouselDelegate, public ModalLayerDelegate {
public:
    static PackMenu_Impl* create();

    bool init() override;
    void onKeyBackClicked() override;
    void beginning() override;

    virtual void onButtonDidPressed(pe::Node* sender);

    void carouselMoveBegan(Carousel* carousel) override;
    void carouselSelected(Carousel* carousel, unsigned index) override;
    void carouselIndexChanged(Carousel* carousel, unsigned index) override;

    void onModalEntering(ModalLayer* sender) override;
    void onModalDidClosed(ModalLayer* sender) override;

    bool getBackToMainMenu() const { return m_backToMainMenu; }
    void setBackToMainMenu(bool back) { m_backToMainMenu = back; }
    const std::vector<_Pack_Info_>& getPacks() const { return m_packs; }
    Carousel* getCarousel() const { return m_carousel; }

    void initBg();
    void initMenu();
    void initPackInfo();
    void initCarousel();
    std::vector<pe::Node*> createPackItems();
    pe::Node* createPackItem(const _Pack_Info_& pack);
    // Rebuilds the banner for the pack at index and slides it home.
    void setPackInfo(unsigned index);
    void setPackBanerInfo(pe::Node* banner, const _Pack_Info_& pack);
    void swithToMain();

    static constexpr int kBackItemTag = 256;
    static constexpr int kBannerTag = 257;
    static constexpr int kBackMenuTag = 258;
    static constexpr int kBackLabelTag = 79462;
    static constexpr int kLevelSelectTag = 4099;
    static constexpr float kBannerSlide = 0.1f; // seconds
    static constexpr float kBannerInset = 6.0f; // points between the banner and the screen's top
    static constexpr int kBackdropZOrder = -1;
    // The padlock on a locked pack: its tag, scale and height (share of the item).
    static constexpr int kLockTag = 1;
    static constexpr float kLockScale = 1.5f;
    static constexpr float kLockHeight = 0.35f;
    static constexpr float kTransitionTime = 0.5f; // seconds
    static constexpr float kCarouselLift = 50.0f;  // points above the middle

private:
    PackMenu_Impl() = default;

    bool m_backToMainMenu = false;
    pe::Vec2 m_bannerHome;
    std::vector<_Pack_Info_> m_packs;
    // A child of the menu, or null.
    Carousel* m_carousel = nullptr;
};
