/*
 * Declares shared property groups and the record types of the library's events, all as thin layers
 * over the dictionary in EventParameters. The types add no fields, only typed setters and getters,
 * so a record can be handled as a plain EventParameters without losing a key. AnalyticsManager's
 * Post methods take the event records and supply the event names. The key strings are what ends up
 * in the event and can differ from the C++ names, as resp does from Response.
 */
#pragma once

// The property groups that every event carries, and the records of the events that are not about the game itself.

#include "analytics/events/EventParameters.h"

namespace kestrel::analytics {

// The ID accessors do not mirror their keys: ApplicationID() reads "app_id", so a lookup through
// GetParameter needs the key's spelling.
struct CoreParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Platform, "platform", EventText)
    KESTREL_EVENT_PROPERTY(ApplicationID, "app_id", EventText)
    KESTREL_EVENT_PROPERTY(ApplicationVersion, "app_version", EventText)
    KESTREL_EVENT_PROPERTY(UserID, "user_id", EventText)
    KESTREL_EVENT_PROPERTY(VendorID, "vendor_id", EventText)
    KESTREL_EVENT_PROPERTY(SampleValue, "sample_val", int)
    KESTREL_EVENT_PROPERTY(InstallSource, "install_source", EventText)
};

// Serves as a base for a project's own group, as ProjectCommonGroupParameters shows; properties
// added there share this dictionary.
struct CommonParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(GameDataVersion, "game_data_version", EventText)
};

// The key of DeviceGMTOffset names the unit, seconds, which the accessor does not: two hours are
// 7200.
struct DeviceParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Category, "category", EventText)
    KESTREL_EVENT_PROPERTY(ModelName, "model", EventText)
    KESTREL_EVENT_PROPERTY(OSName, "os", EventText)
    KESTREL_EVENT_PROPERTY(Locale, "locale", EventText)
    KESTREL_EVENT_PROPERTY(DeviceGMTOffset, "tz_offset_sec", int)
};

// The revenue figures are floats with about seven significant digits, so 1234567.89 is stored as
// 1234567.875.
struct AdImpressionParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Ab, "ab", EventText)
    KESTREL_EVENT_PROPERTY(AdUnit, "ad_unit", EventText)
    KESTREL_EVENT_PROPERTY(AuctionId, "auction_id", EventText)
    KESTREL_EVENT_PROPERTY(ConversionValue, "conversion_value", int)
    KESTREL_EVENT_PROPERTY(Country, "country", EventText)
    KESTREL_EVENT_PROPERTY(LifetimeRevenue, "lifetime_revenue", float)
    KESTREL_EVENT_PROPERTY(LoadingMS, "loading_ms", int)
    KESTREL_EVENT_PROPERTY(Revenue, "revenue", float)
    KESTREL_EVENT_PROPERTY(Placement, "placement", EventText)
    KESTREL_EVENT_PROPERTY(AdNetwork, "ad_network", EventText)
    KESTREL_EVENT_PROPERTY(InstanceName, "instance_name", EventText)
    KESTREL_EVENT_PROPERTY(Precision, "precision", EventText)
    KESTREL_EVENT_PROPERTY(InstanceID, "instance_id", EventText)
    KESTREL_EVENT_PROPERTY(SegmentName, "segment_name", EventText)
    KESTREL_EVENT_PROPERTY(EncryptedCPM, "encrypted_cpm", EventText)
};

struct AdRequestedParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(AdUnit, "ad_unit", EventText)
};

// Revenue is a double here but a float in AdImpressionParameters, so one amount can show different
// digits in the two events. The accessor InstanceId also differs in case from InstanceID there,
// though both use the key instance_id.
struct AdLoadedParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(AdUnit, "ad_unit", EventText)
    KESTREL_EVENT_PROPERTY(TimeMS, "time_ms", int)
    KESTREL_EVENT_PROPERTY(AuctionId, "auction_id", EventText)
    KESTREL_EVENT_PROPERTY(SegmentName, "segment_name", EventText)
    KESTREL_EVENT_PROPERTY(AdNetwork, "ad_network", EventText)
    KESTREL_EVENT_PROPERTY(InstanceName, "instance_name", EventText)
    KESTREL_EVENT_PROPERTY(InstanceId, "instance_id", EventText)
    KESTREL_EVENT_PROPERTY(Revenue, "revenue", double)
    KESTREL_EVENT_PROPERTY(Precision, "precision", EventText)
};

// error_type is text and error_code a number. A code of 0 is sent if it was set, which differs
// from leaving the key out.
struct AdErrorParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(AdUnit, "ad_unit", EventText)
    KESTREL_EVENT_PROPERTY(ErrorType, "error_type", EventText)
    KESTREL_EVENT_PROPERTY(ErrorCode, "error_code", int)
};

struct AdClickedParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(AdUnit, "ad_unit", EventText)
    KESTREL_EVENT_PROPERTY(Placement, "placement", EventText)
    KESTREL_EVENT_PROPERTY(Screen, "screen", EventText)
    KESTREL_EVENT_PROPERTY(Available, "available", bool)
};

// The properties of AdClickedParameters, with completed added.
struct AdServedParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(AdUnit, "ad_unit", EventText)
    KESTREL_EVENT_PROPERTY(Placement, "placement", EventText)
    KESTREL_EVENT_PROPERTY(Screen, "screen", EventText)
    KESTREL_EVENT_PROPERTY(Available, "available", bool)
    KESTREL_EVENT_PROPERTY(Completed, "completed", bool)
};

struct AdWillPlayParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(AdUnit, "ad_unit", EventText)
    KESTREL_EVENT_PROPERTY(AuctionId, "auction_id", EventText)
    KESTREL_EVENT_PROPERTY(Placement, "placement", EventText)
    KESTREL_EVENT_PROPERTY(AdNetwork, "ad_network", EventText)
};

struct DataRequestParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Type, "type", EventText)
};

struct DataResponseParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Type, "type", EventText)
    KESTREL_EVENT_PROPERTY(Response, "resp", EventText)
    KESTREL_EVENT_PROPERTY(TimeMS, "time_ms", int)
};

// Base of BootstrapEndParameters, so a property added here also appears in the end record.
struct BootstrapParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Id, "id", EventText)
    KESTREL_EVENT_PROPERTY(TotalTimeMS, "total_time_ms", int)
};

// SetId and SetTotalTimeMS return a BootstrapParameters&, which neither has SetError nor converts
// to the type that PostBootStrapEnd takes. Build this record in a named variable and pass that,
// rather than a chain ending in an inherited setter.
struct BootstrapEndParameters : BootstrapParameters {
    KESTREL_EVENT_PROPERTY(Error, "error", EventText)
};

// seq is text while oid is an int, so a numeric sequence has to be turned into a string before
// SetSequence accepts it. Id and total_time_ms are declared anew, as this type does not derive
// from BootstrapParameters.
struct BootstrapStepParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Id, "id", EventText)
    KESTREL_EVENT_PROPERTY(Sequence, "seq", EventText)
    KESTREL_EVENT_PROPERTY(Stage, "stage", EventText)
    KESTREL_EVENT_PROPERTY(Item, "item", EventText)
    KESTREL_EVENT_PROPERTY(Status, "status", EventText)
    KESTREL_EVENT_PROPERTY(TimeMS, "time_ms", int)
    KESTREL_EVENT_PROPERTY(TotalTimeMS, "total_time_ms", int)
    KESTREL_EVENT_PROPERTY(OrderId, "oid", int)
    /// Why a step failed, or was set aside.
    KESTREL_EVENT_PROPERTY(Error, "error", EventText)
};

// iap_status and internal_error_code are plain ints, so a scoped enum needs a cast.
struct IAPTransactionParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(IAPStatus, "iap_status", int)
    KESTREL_EVENT_PROPERTY(ProductID, "product_id", EventText)
    KESTREL_EVENT_PROPERTY(ProductType, "product_type", EventText)
    KESTREL_EVENT_PROPERTY(SalesID, "sales_id", EventText)
    KESTREL_EVENT_PROPERTY(SalesType, "sales_type", EventText)
    KESTREL_EVENT_PROPERTY(InternalErrorCode, "internal_error_code", int)
    KESTREL_EVENT_PROPERTY(LocalCurrencyValue, "value_local", float)
    KESTREL_EVENT_PROPERTY(CurrencyCode, "currency", EventText)
    KESTREL_EVENT_PROPERTY(TransactionID, "transaction_id", EventText)
};

// All of these keys occur in IAPTransactionParameters too, which adds iap_status,
// internal_error_code and transaction_id.
struct IAPTransactionClickParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(ProductID, "product_id", EventText)
    KESTREL_EVENT_PROPERTY(ProductType, "product_type", EventText)
    KESTREL_EVENT_PROPERTY(SalesID, "sales_id", EventText)
    KESTREL_EVENT_PROPERTY(SalesType, "sales_type", EventText)
    KESTREL_EVENT_PROPERTY(LocalCurrencyValue, "value_local", float)
    KESTREL_EVENT_PROPERTY(CurrencyCode, "currency", EventText)
};

struct GameDataParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(FileName, "file_name", EventText)
    KESTREL_EVENT_PROPERTY(SHA1, "sha1", EventText)
};

// consent is text, not a flag, and age is left out of the event unless it is set, so 0 and unknown
// stay distinct.
struct SessionParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(Age, "age", int)
    KESTREL_EVENT_PROPERTY(Consent, "consent", EventText)
    KESTREL_EVENT_PROPERTY(GameLanguage, "lang", EventText)
    KESTREL_EVENT_PROPERTY(RegionCode, "region_code", EventText)
    KESTREL_EVENT_PROPERTY(Cmp, "cmp", EventText)
};

// DeviceInfoFactory::NewDeviceInfoParameters sets every property listed here. A new one needs a
// setter call there too, or its key is missing and its getter throws. The factory fills
// cpu_frequency in megahertz, and gpu_ram and system_memory in megabytes.
struct DeviceInfoParameters : EventParameters {
    KESTREL_EVENT_PROPERTY(CPU, "cpu", EventText)
    KESTREL_EVENT_PROPERTY(CpuThreads, "cpu_threads", int)
    KESTREL_EVENT_PROPERTY(CpuFrequency, "cpu_frequency", int)
    KESTREL_EVENT_PROPERTY(Gpu, "gpu", EventText)
    KESTREL_EVENT_PROPERTY(GpuRam, "gpu_ram", int)
    KESTREL_EVENT_PROPERTY(GpuShaderLevel, "gpu_shader_level", int)
    KESTREL_EVENT_PROPERTY(GpuAPI, "gpu_api", EventText)
    KESTREL_EVENT_PROPERTY(GpuMaxTextureSize, "gpu_max_texture_size", int)
    KESTREL_EVENT_PROPERTY(ScreenHeight, "screen_height", int)
    KESTREL_EVENT_PROPERTY(ScreenWidth, "screen_width", int)
    KESTREL_EVENT_PROPERTY(ScreenPpi, "screen_ppi", int)
    KESTREL_EVENT_PROPERTY(SystemMemory, "system_memory", int)
    KESTREL_EVENT_PROPERTY(Chipset, "chipset", EventText)
};

} // namespace kestrel::analytics
