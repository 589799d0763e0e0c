#pragma once
// The shop's product cards, one per ball of a tab: the ball's picture, its lock, the selection
// frame and, for unique and legendary balls, the video button and count. A card only shows its
// entry and passes taps to its tab; every decision is the shop controller's. The three kinds are
// small variants of one card, so they live together here.
//
// Card templates build the card's objects, add the card component and bind the card's button to
// OnClickTheButton (and the video button to OnClickTheWatchAdButton); the tab sets the card's
// tab after making it.

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class DebugLog;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class CommonTab;
class LegendaryTab;
class UniqueTab;
struct CommonFallObjectShopData;
struct LegendaryFallObjectShopData;
struct UniqueFallObjectShopData;

class ProductCard : public engine::Component {
public:
    std::int32_t ProductId = 0;
    engine::Image* productImage = nullptr;
    engine::SceneObject* lockImage = nullptr;
    engine::SceneObject* selectedProductFrame = nullptr;

    // Bound to the card's button.
    virtual void OnClickTheButton() = 0;

    void DestroyCard();
    [[nodiscard]] std::int32_t GetProductId() const { return ProductId; }
    void EnableSelectedProductFrame();
    void DisableSelectedProductFrame();

protected:
    // The picture shows `sprite` drawn in `tint`.
    void ShowPicture(const engine::SpriteRef& sprite, const glm::vec4& tint);
};

class CommonProductCard : public ProductCard {
public:
    engine::Text* priceText = nullptr; // optional: the price on the card

    void SetTab(CommonTab& tab) { _commonTab = &tab; }
    // An owned ball shows without its lock; the price label reads the price.
    void SetData(const CommonFallObjectShopData& entry);
    void OnClickTheButton() override;

private:
    CommonTab* _commonTab = nullptr;
};

class UniqueProductCard : public ProductCard {
public:
    engine::SceneObject* adButton = nullptr;

    void Inject(engine::Injector& in) override;
    void SetTab(UniqueTab& tab) { _uniqueTab = &tab; }
    // A ball not owned is a black silhouette behind its lock (and the template's video button); an
    // owned one shows in colour without the lock, with its video button only while no video is
    // counted for it.
    void SetData(const UniqueFallObjectShopData& entry);
    void OnClickTheButton() override;
    void OnClickTheWatchAdButton();

private:
    UniqueTab* _uniqueTab = nullptr;
    const engine::DebugLog* _log = nullptr;
};

class LegendaryProductCard : public ProductCard {
public:
    engine::Text* adValues = nullptr; // "watched/to watch"
    engine::SceneObject* adButtonGO = nullptr;

    void SetTab(LegendaryTab& tab) { _legendaryTab = &tab; }
    // The count of videos watched out of those to watch; an owned ball shows without its lock and
    // video button.
    void SetData(const LegendaryFallObjectShopData& entry);
    void OnClickTheButton() override;
    void OnClickTheWatchAdButton();

private:
    LegendaryTab* _legendaryTab = nullptr;
};

} // namespace game
