#pragma once
// For tests whose handlers should hear their source for as long as it exists: the handle is kept
// until the test program ends, which is harmless once the source (and with it the handler) is gone.

#include <utility>
#include <vector>

#include "engine/util/Subscription.h"

inline void KeepSubscription(engine::Subscription subscription) {
    static std::vector<engine::Subscription> kept;
    kept.push_back(std::move(subscription));
}
