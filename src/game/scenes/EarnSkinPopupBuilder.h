#pragma once
// The claim offer of a completed skin, built into the end-of-level popup's template (540 x 960
// portrait): a dark backdrop ("EarnSkinBackdrop") and over it the offer ("EarnSkinPopup"): the
// title, the skin's picture ("EarnSkinImage") inside the countdown ring ("EarnSkinTimer"), the
// claim button with a video sign ("EarnSkinClaimButton") and "EarnSkinNoThanksButton". Both
// objects are hidden until EarnSkinPopup::Show. Texts are the terms "earn_skin_title",
// "earn_skin_claim" and "earn_skin_no_thanks".

#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

namespace game {

class EarnSkinPopup;

// Builds the backdrop and the offer as the last children of `parent` (a stretched object of the
// popup), so that they cover the rest of it; `translate` gives a term's text.
EarnSkinPopup& BuildEarnSkinPopup(engine::SceneObject& parent,
                                  const std::function<std::string(const char*)>& translate);

} // namespace game
