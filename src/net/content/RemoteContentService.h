#pragma once

#include <optional>
#include <unordered_set>

#include "core/logging/Log.h"
#include "gamedata/DataTag.h"
#include "net/content/ContentBundles.h"

namespace kestrel::net {

/// A district's content, and the label under which the catalogue lists it.
struct RemoteContentModel {
    std::string Name;
    gamedata::DataTag DataTag;
    std::string BundleLabel;
};

struct RemoveContentModelsProvider {
    /// One model for each of the set's `Districts`, in order.
    template <class DistrictSet>
    [[nodiscard]] static std::vector<RemoteContentModel> CreateModels(const DistrictSet& districtSetConfig) {
        std::vector<RemoteContentModel> models;
        for (const auto& district : districtSetConfig.Districts) {
            models.push_back({district->NameKey, district->DistrictTag, district->BundleLabel});
        }
        return models;
    }
};

/// Knows which districts' downloads are on the device, and fetches those that are not.
class IRemoteContentService {
public:
    virtual ~IRemoteContentService() = default;

    virtual Task<> UpdateDownloadSizeForAllContent() = 0;
    /// Whether the districts can be played: each that is a district of the game can, since the package holds every
    /// district's content and a download only lays newer files over it. This is the one answer to the question, for
    /// the track's schedulers, the trials and the screens alike, so that no download that was never asked for, failed
    /// or was given up on can leave a district unplayable.
    [[nodiscard]] virtual bool IsContentAvailable(const std::vector<DataTag>& tags) const = 0;
    /// Whether any of them has bytes still to fetch, or a size not measured yet: what the player is asked to download.
    /// A district's bytes go only as they arrive and are laid, so one whose download failed is asked for again.
    [[nodiscard]] virtual bool IsDownloadPending(const std::vector<DataTag>& tags) const = 0;
    /// Bytes still to fetch.
    [[nodiscard]] virtual std::int64_t EstimateDownloadSize(const std::vector<DataTag>& tags) const = 0;
    [[nodiscard]] virtual DownloadHandle DownloadContent(const std::vector<DataTag>& tags) = 0;
};

class RemoteContentService : public IRemoteContentService, public std::enable_shared_from_this<RemoteContentService> {
public:
    RemoteContentService(Log logger, std::vector<RemoteContentModel> remoteContentModels)
        : _logger(std::move(logger)), _content(std::move(remoteContentModels)) {}

    [[nodiscard]] const std::vector<RemoteContentModel>& RemoteContent() const { return _content; }

    Task<> UpdateDownloadSizeForAllContent() override;
    [[nodiscard]] bool IsContentAvailable(const std::vector<DataTag>& tags) const override;
    [[nodiscard]] bool IsDownloadPending(const std::vector<DataTag>& tags) const override;
    [[nodiscard]] std::int64_t EstimateDownloadSize(const std::vector<DataTag>& tags) const override;
    [[nodiscard]] DownloadHandle DownloadContent(const std::vector<DataTag>& tags) override;

private:
    /// What is still to fetch for the district, asked of the bundles each time, so that no size can go before its bytes
    /// have arrived; nothing before the sizes are measured, or for a tag of no district.
    [[nodiscard]] std::optional<std::int64_t> BytesToFetch(DataTag tag) const;

    Log _logger;
    std::vector<RemoteContentModel> _content;
    /// The districts whose sizes count: until the start has updated the catalogues, a size would be the old one's.
    std::unordered_set<DataTag> _measured;
};

struct DownloadContentHelper {
    /// To the nearest whole megabyte, a half to the even one.
    [[nodiscard]] static int ConvertBytesToMegaBytes(std::int64_t bytes);
};

} // namespace kestrel::net
