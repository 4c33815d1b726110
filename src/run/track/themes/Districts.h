/*
 * Presents the configured districts as plain models, so that callers need not handle the config
 * objects. The provider keeps only the shared config and builds its models anew on each call, and
 * the lookup by tag searches such a fresh list.
 */
#pragma once

#include "run/track/themes/ThemeStack.h"

#include <optional>

namespace kestrel::run {

KESTREL_EXCEPTION(DistrictNotAvailableException, Exception);
KESTREL_EXCEPTION(DefaultDistrictNotDownloadedException, Exception);

using economy::DistrictConfig;
using economy::DistrictSetConfig;

struct DistrictModel {
    std::string NameKey;
    gamedata::DataTag DataTag;
    std::string BundleLabel;
    AssetRef Preview;
};

class IDistrictDataProvider {
public:
    virtual ~IDistrictDataProvider() = default;

    [[nodiscard]] virtual std::vector<DistrictModel> GetDistricts() const = 0;
    /// The first district with that tag.
    [[nodiscard]] virtual std::optional<DistrictModel> TryGetDistrict(DataTag dataTag) const = 0;
};

class DistrictDataProvider final : public IDistrictDataProvider {
public:
    // The config must not be null, as GetDistricts reads through it unchecked.
    explicit DistrictDataProvider(std::shared_ptr<DistrictSetConfig> districtSetConfig)
        : _districtSetConfig(std::move(districtSetConfig)) {}

    // Keeps the order of the config, which decides who wins in TryGetDistrict when two districts
    // share a tag.
    [[nodiscard]] std::vector<DistrictModel> GetDistricts() const override {
        std::vector<DistrictModel> models;
        for (const auto& district : _districtSetConfig->Districts) {
            models.push_back({district->NameKey, district->DistrictTag, district->BundleLabel, district->Preview});
        }
        return models;
    }

    [[nodiscard]] std::optional<DistrictModel> TryGetDistrict(DataTag dataTag) const override {
        const std::vector<DistrictModel> models = GetDistricts();
        const auto found = std::ranges::find(models, dataTag, &DistrictModel::DataTag);
        // The model is copied out, because the list it was found in ends with this call.
        return found == models.end() ? std::nullopt : std::optional(*found);
    }

private:
    std::shared_ptr<DistrictSetConfig> _districtSetConfig;
};

} // namespace kestrel::run
