/*
 * Supplies the build's identity: the short Read opens the package's "build" folder and passes on
 * to the one that takes a reader.
 */
#include "core/build/BuildDetails.h"

#include "core/json/KestrelJson.h"
#include "core/storage/AssetReader.h"
#include "engine/base/Application.h"
#include "engine/base/TypeName.h"

namespace kestrel::core {

BuildDetails BuildDetails::Default() {
    return {PerGame<Application>().Version, "-", "-", "-", "-", "-"};
}

BuildDetails BuildDetailsReader::Read(const Log& logger, const BuildDetails& fallback) {
    return Read(logger, AssetReader("build"), fallback);
}

BuildDetails BuildDetailsReader::Read(const Log& logger, const IAssetReader& reader, const BuildDetails& fallback) {
    // A missing file or folder is passed over in silence. Any other standard exception is logged,
    // its type first and then its message.
    try {
        return KestrelJson::Deserialize<BuildDetails>(reader.ReadStream("details.json"));
    } catch (const FileNotFoundException&) {
    } catch (const DirectoryNotFoundException&) {
    } catch (const std::exception& error) {
        logger.WarningFormat("Error while reading build details: {0}", TypeName(typeid(error)));
        logger.Warning(error.what());
    }
    return fallback;
}

} // namespace kestrel::core
