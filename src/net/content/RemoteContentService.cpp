#include "net/content/RemoteContentService.h"

#include "engine/base/Runtime.h"

namespace kestrel::net {

Task<> RemoteContentService::UpdateDownloadSizeForAllContent() {
    ContentBundles& bundles = PerGame<ContentBundles>();
    for (const RemoteContentModel& model : _content) {
        _downloadSizeForDataTags[model.DataTag] = bundles.DownloadSize(bundles.Locations({model.BundleLabel}));
    }
    co_return;
}

bool RemoteContentService::IsContentAvailable(const std::vector<DataTag>& tags) const {
    return std::ranges::all_of(
        tags, [this](DataTag tag) { return std::ranges::count(_content, tag, &RemoteContentModel::DataTag) > 0; });
}

bool RemoteContentService::IsDownloadPending(const std::vector<DataTag>& tags) const {
    return std::ranges::any_of(tags, [this](DataTag tag) {
        const auto size = _downloadSizeForDataTags.find(tag);
        return size == _downloadSizeForDataTags.end() || size->second > 0;
    });
}

std::int64_t RemoteContentService::EstimateDownloadSize(const std::vector<DataTag>& tags) const {
    std::int64_t total = 0;
    for (const DataTag tag : tags) {
        const auto size = _downloadSizeForDataTags.find(tag);
        total += size == _downloadSizeForDataTags.end() ? 0 : size->second;
    }
    return total;
}

DownloadHandle RemoteContentService::DownloadContent(const std::vector<DataTag>& tags) {
    std::vector<std::string> labels;
    for (const DataTag tag : tags) {
        if (const auto model = std::ranges::find(_content, tag, &RemoteContentModel::DataTag);
            model != _content.end()) {
            labels.push_back(model->BundleLabel);
        } else {
            _logger.Error(fmt::format("No Remote Content for the following DataTag {}", tag));
        }
    }
    ContentBundles& bundles = PerGame<ContentBundles>();
    DownloadHandle handle = bundles.Download(bundles.Locations(labels));
    // Asked for once in a game: however the download ends (done, failed, cut off by a deadline or left behind by a
    // start that went on without it), what did not arrive is fetched again by a later start, and the district plays on
    // the package and on what did.
    for (const DataTag tag : tags) {
        _downloadSizeForDataTags[tag] = 0;
    }
    return handle;
}

int DownloadContentHelper::ConvertBytesToMegaBytes(std::int64_t bytes) {
    return static_cast<int>(std::nearbyint(static_cast<float>(bytes) / 1024 / 1024));
}

} // namespace kestrel::net
