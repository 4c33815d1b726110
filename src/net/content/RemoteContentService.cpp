#include "net/content/RemoteContentService.h"

#include "engine/base/Runtime.h"

namespace kestrel::net {

Task<> RemoteContentService::UpdateDownloadSizeForAllContent() {
    for (const RemoteContentModel& model : _content) {
        _measured.insert(model.DataTag);
    }
    co_return;
}

std::optional<std::int64_t> RemoteContentService::BytesToFetch(DataTag tag) const {
    const auto model = std::ranges::find(_content, tag, &RemoteContentModel::DataTag);
    if (model == _content.end() || !_measured.contains(tag)) {
        return std::nullopt;
    }
    ContentBundles& bundles = PerGame<ContentBundles>();
    return bundles.DownloadSize(bundles.Locations({model->BundleLabel}));
}

bool RemoteContentService::IsContentAvailable(const std::vector<DataTag>& tags) const {
    return std::ranges::all_of(
        tags, [this](DataTag tag) { return std::ranges::count(_content, tag, &RemoteContentModel::DataTag) > 0; });
}

bool RemoteContentService::IsDownloadPending(const std::vector<DataTag>& tags) const {
    return std::ranges::any_of(tags, [this](DataTag tag) { return BytesToFetch(tag).value_or(1) > 0; });
}

std::int64_t RemoteContentService::EstimateDownloadSize(const std::vector<DataTag>& tags) const {
    std::int64_t total = 0;
    for (const DataTag tag : tags) {
        total += BytesToFetch(tag).value_or(0);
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
    // What does not arrive (a download that failed, was cut off by a deadline or was left behind by a start that went
    // on without it) still counts in the district's size, so it is offered again in this game and fetched by a later
    // start; the district plays on the package and on what did arrive meanwhile.
    ContentBundles& bundles = PerGame<ContentBundles>();
    return bundles.Download(bundles.Locations(labels));
}

int DownloadContentHelper::ConvertBytesToMegaBytes(std::int64_t bytes) {
    return static_cast<int>(std::nearbyint(static_cast<float>(bytes) / 1024 / 1024));
}

} // namespace kestrel::net
