#pragma once
// The shop's tabs: each a page of product cards made from one shop list, shown by its header
// button. A tab keeps nothing but its cards (and the common tab the card tapped last); every
// decision is the shop controller's. The three tabs are small variants of one page, so they
// live together here.
//
// Cards are made from the tab's card template under contentParent, in list order, laid out in
// rows of `columns` from the top centre; every listing destroys the cards of the one before.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "game/economy/shop/FallObjectShopData.h"

namespace engine {
class Button;
class SceneObject;
class Text;
class Transform;
struct ObjectTemplate;
} // namespace engine

namespace game {

class CommonProductCard;
class LegendaryProductCard;
class ProductCard;
class ShopController;
class UniqueProductCard;

class Tab : public engine::Component {
public:
    // -- scene data
    ShopController* shopController = nullptr;
    engine::SceneObject* showcase = nullptr;       // the tab's page
    engine::Transform* contentParent = nullptr;    // parent of the cards
    engine::SceneObject* headerSelected = nullptr; // the header's look while the page shows
    int columns = 3;
    glm::vec2 cardSize{150.0f, 150.0f}; // the card template's own size
    glm::vec2 cardGap{14.0f, 14.0f};
    float cardScale = 1.0f; // a page of many cards shows them smaller, so that all fit

    // The cards now shown, in creation order.
    std::vector<ProductCard*> Cards;

    // Asks the shop to hide every tab, then shows this page (the header button's action).
    void EnableShowcase();
    // Hides this page, then OnDisableShowCase.
    void DisableShowcase();
    void DestroyAllCards();
    // The frame of the first card with the id; none when no card has it.
    void EnableSelectedProductFrame(std::int32_t productId);
    void DisableSelectedProductFrame();
    [[nodiscard]] bool IsShowcaseShown() const;

    virtual void OnDisableShowCase() {}
    virtual void OnClickTheButton(std::int32_t productId) = 0;

protected:
    // A copy of `cardTemplate` under contentParent at the next place of the grid.
    engine::SceneObject& MakeCard(const engine::ObjectTemplate& cardTemplate);
};

class CommonTab : public Tab {
public:
    static constexpr const char* NO_PRICE = "-";

    const engine::ObjectTemplate* commonProductCard = nullptr;
    engine::Button* button = nullptr; // unlock
    engine::Text* priceText = nullptr;
    engine::SceneObject* offer = nullptr; // the button's "UNLOCK", coin and price
    engine::SceneObject* inUse = nullptr; // the button's "IN USE", shown instead of the offer

    void ListProducts(const std::vector<CommonFallObjectShopData>& list);
    // Remembers the card, then the shop's common-card tap.
    void OnClickTheButton(std::int32_t productId) override;
    // The unlock button goes non-interactive and the price reads "-": a purchase needs a fresh tap.
    void OnDisableShowCase() override;
    void EnableButtonUnlockButton();
    void DisableButtonUnlockButton();
    // The button offers the ball: "UNLOCK", the coin and the price.
    void SetPriceToUnlockButton(std::int32_t price);
    // The button says the ball tapped is the one in use (bought, or owned and chosen) and does
    // nothing.
    void ShowInUse();
    // The unlock button's action: buy the card tapped last.
    void OnClickToUnlockButton();
    [[nodiscard]] std::int32_t GetSelectedProductId() const { return _selectedProductId; }

private:
    void ShowOffer(bool shown);

    std::int32_t _selectedProductId = 0;
};

class UniqueTab : public Tab {
public:
    const engine::ObjectTemplate* uniqueProductCard = nullptr;

    void ListProducts(const std::vector<UniqueFallObjectShopData>& list);
    void OnClickTheButton(std::int32_t productId) override;
    void OnClickTheWatchAdButton(std::int32_t productId);
};

class LegendaryTab : public Tab {
public:
    const engine::ObjectTemplate* legendaryProductCard = nullptr;

    void ListProducts(const std::vector<LegendaryFallObjectShopData>& list);
    void OnClickTheButton(std::int32_t productId) override;
    void OnClickTheWatchAdButton(std::int32_t productId);
};

} // namespace game
