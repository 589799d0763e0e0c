#pragma once
// For tests whose handlers should hear their source for the whole test: the test or its fixture
// keeps the handles here, and they go with it (a handle that outlives its source only forgets).

#include <utility>
#include <vector>

#include "engine/util/Subscription.h"

namespace testing_support {

class KeptSubscriptions {
public:
    void Keep(engine::Subscription subscription) { _kept.push_back(std::move(subscription)); }

private:
    std::vector<engine::Subscription> _kept;
};

} // namespace testing_support
