#pragma once

#include <memory>

#include "engine/services/gameservices/AdsBackend.hpp"

namespace facility {

// The platform's ad service as the engine offers it to the game's ad handler, which builds its Ads over it.
class AdsService {
public:
    explicit AdsService(std::shared_ptr<AdsBackend> adsBackend) : platform(std::move(adsBackend)) {}

    [[nodiscard]] const std::shared_ptr<AdsBackend>& backend() const { return platform; }

private:
    std::shared_ptr<AdsBackend> platform;
};

} // namespace facility
