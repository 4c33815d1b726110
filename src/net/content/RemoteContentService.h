#pragma once

#include <unordered_map>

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
    [[nodiscard]] virtual bool IsDownloadPending(const std::vector<DataTag>& tags) const = 0;
    /// Bytes.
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
    Log _logger;
    std::vector<RemoteContentModel> _content;
    std::unordered_map<DataTag, std::int64_t> _downloadSizeForDataTags;
};

struct DownloadContentHelper {
    /// To the nearest whole megabyte, a half to the even one.
    [[nodiscard]] static int ConvertBytesToMegaBytes(std::int64_t bytes);
};

} // namespace kestrel::net
