#include "startup/ContentProof.h"

#include "core/audio/AudioDataAsset.h"
#include "engine/assets/ContentCheck.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/base/ScopeExit.h"
#include "engine/base/TypeName.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/text/Font.h"
#include "startup/ContentTypes.h"
#include "ui/library/UIView.h"
#include "ui/localization/LocalizationLoader.h"

namespace kestrel::startup {
namespace {

/// A game of its own on this thread, with the package's content.
class ProofGame {
public:
    explicit ProofGame(const std::filesystem::path& package) : _runtime(Runtime::ThisThreadOnly{}) {
        RegisterContentTypes();
        PerGame<Application>().PackageFolder = package;
        PerGame<Scene>();
        PerGame<Assets>().Files.Mount(package / "content");
    }

private:
    const Runtime _runtime;
};

/// What the game takes one of the package's files for: the class of its asset, or none for a document that is read
/// through the files that use it; for a template the classes of the components on its root, and the class of the
/// screen there, if it holds one. A file whose kind the proof cannot tell has `Unknown`, which says why.
struct PackagedClass {
    const std::type_info* Asset = nullptr;
    std::vector<const std::type_info*> RootComponents;
    const std::type_info* Screen = nullptr;
    std::string Unknown;
};

/// The classes of the package's files that the bundle's replace.
std::map<std::string, PackagedClass> PackagedClasses(const std::filesystem::path& package,
                                                     const net::UnpackedBundle& bundle) {
    std::map<std::string, PackagedClass> classes;
    const ProofGame game(package);
    Assets& assets = PerGame<Assets>();
    for (const net::UnpackedBundle::Entry& entry : bundle.Entries()) {
        if (!assets.Files.Contains(entry.Name)) {
            continue;
        }
        PackagedClass& known = classes[entry.Name];
        try {
            if (const std::shared_ptr<Asset> loaded = ContentCheck::Load(assets, entry.Name)) {
                const Asset& asset = *loaded;
                known.Asset = &typeid(asset);
                if (const auto screenTemplate = std::dynamic_pointer_cast<Template>(loaded)) {
                    for (const std::shared_ptr<Component>& component : screenTemplate->Root->Components()) {
                        const Component& held = *component;
                        known.RootComponents.push_back(&typeid(held));
                    }
                    if (const Ref<ui::UIScreen> screen = screenTemplate->Root->GetComponent<ui::UIScreen>()) {
                        const ui::UIScreen& found = *screen;
                        known.Screen = &typeid(found);
                    }
                }
            }
        } catch (const std::exception& error) {
            // The package's own content is the cook's to prove; a file that it cannot read here is one that the proof
            // cannot tell the kind of.
            known.Unknown = error.what();
        }
    }
    return classes;
}

/// Reads a file that the cook's check has passed as the game reads it.
class Use {
public:
    Use(const std::filesystem::path& package, std::map<std::string, PackagedClass> packaged)
        : _package(package), _packaged(std::move(packaged)) {}

    void operator()(const std::string& name) {
        const std::string address(ContentFiles::AddressOf(name));
        if (address.starts_with(ui::LanguageManifest::TablePrefix) && name.ends_with(".txt")) {
            Strings(address);
            return;
        }
        const std::shared_ptr<Asset> asset = ContentCheck::Load(PerGame<Assets>(), name);
        if (const auto packaged = _packaged.find(name); packaged != _packaged.end()) {
            SameKind(asset, packaged->second);
        }
        if (const auto font = std::dynamic_pointer_cast<Font>(asset)) {
            (void)font->Face();
        } else if (const auto texture = std::dynamic_pointer_cast<Texture>(asset)) {
            (void)texture->Pixels();
        } else if (const auto sound = std::dynamic_pointer_cast<core::AudioDataAsset>(asset)) {
            Sound(*sound);
        } else if (const auto loaded = std::dynamic_pointer_cast<Template>(asset)) {
            Screen(name, *loaded);
            RootComponents(name, *loaded);
        }
    }

private:
    /// The game reads a file that replaces one of the package's as what the package's is, so it must be one.
    static void SameKind(const std::shared_ptr<Asset>& asset, const PackagedClass& packaged) {
        if (!packaged.Unknown.empty()) {
            throw ContentException(
                fmt::format("the proof cannot tell what the package's file of this name is: {}", packaged.Unknown));
        }
        const std::type_info* served = nullptr;
        if (asset) {
            const Asset& loaded = *asset;
            served = &typeid(loaded);
        }
        if (served ? !packaged.Asset || *served != *packaged.Asset : packaged.Asset != nullptr) {
            const auto kind = [](const std::type_info* type) {
                return type ? TypeName(*type) : std::string(DocumentKind);
            };
            throw ContentException(
                fmt::format("it is a {}, where the package's is a {}", kind(served), kind(packaged.Asset)));
        }
    }

    /// A template that replaces one of the package's holds on its root every class of component that the package's
    /// holds there, which the game's code looks for.
    void RootComponents(const std::string& name, const Template& loaded) const {
        const auto packaged = _packaged.find(name);
        if (packaged == _packaged.end()) {
            return;
        }
        const auto& held = loaded.Root->Components();
        for (const std::type_info* wanted : packaged->second.RootComponents) {
            if (std::ranges::none_of(held, [&](const std::shared_ptr<Component>& component) {
                    const Component& found = *component;
                    return typeid(found) == *wanted;
                })) {
                throw ContentException(
                    fmt::format("its root holds no {}, which the package's holds", TypeName(*wanted)));
            }
        }
    }

    /// What a file is that does not stand alone and is read through the files that use it.
    static constexpr std::string_view DocumentKind = "document that does not stand alone";

    void Strings(const std::string& address) {
        // What the reader would warn of in the game, the proof refuses: the game reads on past it with less.
        const auto warned = std::make_shared<WarningsKept>();
        ui::BundleAssetsLocalizationLoader loader{Log(warned)};
        if (address == ui::LanguageManifest::Address) {
            (void)loader.LoadCultures();
        } else {
            (void)loader.LoadTranslation(Culture(address.substr(ui::LanguageManifest::TablePrefix.size())));
        }
        if (!warned->First.empty()) {
            throw ContentException(warned->First);
        }
    }

    /// Keeps the first warning or error of a reader.
    class WarningsKept final : public core::ILogChannel {
    public:
        [[nodiscard]] std::string_view Name() const override { return "proof"; }
        [[nodiscard]] core::LogLevel Level() const override { return core::LogLevel::Error | core::LogLevel::Warning; }
        void SetLevel(core::LogLevel) override {}
        void Info(std::string_view) override {}
        void Warning(std::string_view message) override { Keep(message); }
        void Error(std::string_view message) override { Keep(message); }
        void Exception(const std::exception& exception) override { Keep(exception.what()); }

        std::string First;

    private:
        void Keep(std::string_view message) {
            if (First.empty()) {
                First = message;
            }
        }
    };

    void Sound(const core::AudioDataAsset& sound) {
        const AudioEventId& event = sound.AudioData.Reference;
        AudioEngine& audio = PerGame<AudioEngine>();
        if (!std::exchange(_banksLoaded, true)) {
            for (const auto& file : std::filesystem::directory_iterator(_package / "sound")) {
                if (file.path().extension() == ".json") {
                    audio.LoadBank(file.path().stem().string());
                }
            }
        }
        if (!event.empty() && !audio.FindEvent(event)) {
            throw ContentException(
                fmt::format("audioData.Reference: no bank of the package has the sound \"{}\"", event));
        }
    }

    void Screen(const std::string& name, const Template& loaded) const {
        const auto packaged = _packaged.find(name);
        if (packaged != _packaged.end() && packaged->second.Screen) {
            (void)ui::UIView::ScreenOf(loaded, std::string(ContentFiles::AddressOf(name)), [&](ui::UIScreen& screen) {
                return typeid(screen) == *packaged->second.Screen;
            });
        }
    }

    std::filesystem::path _package;
    std::map<std::string, PackagedClass> _packaged;
    bool _banksLoaded = false;
};

/// A file of the bundle that takes the place of one of the package's is read as the package's is, on its own and
/// through every file of the package that extends it or takes constants from it: each of those is proven over the
/// bundle as the game reads it.
void ProveReaders(Assets& assets, const net::UnpackedBundle& bundle, const std::set<std::string, std::less<>>& replaced,
                  Use& use) {
    std::string read; // The first file in the package's place that the package's file in hand reads.
    const ScopeExit unhook([&] { assets.Files.Reading = nullptr; });
    for (const std::string& name : assets.Files.Names()) {
        if (!name.ends_with(".json") || bundle.Contains(name)) {
            continue;
        }
        read.clear();
        assets.Files.Reading = [&](std::string_view document) {
            if (read.empty() && replaced.contains(document)) {
                read = document;
            }
        };
        try {
            if (!ContentCheck::StandsAlone(assets.Files, name)) {
                continue;
            }
            (void)assets.Files.Document(name);
            assets.Files.Reading = nullptr;
            if (!read.empty()) {
                ContentCheck::Prove(assets, name);
                use(name);
            }
        } catch (const std::exception& error) {
            if (read.empty()) {
                // Nothing of the bundle's is at fault: the package's own content is the cook's to prove.
                continue;
            }
            const std::string_view what = error.what();
            throw ContentException(what.starts_with(name) ? fmt::format("{}: the package's {}", read, what)
                                                          : fmt::format("{}: the package's {}: {}", read, name, what));
        }
    }
}

} // namespace

void ProveBundle(const std::filesystem::path& package, const net::UnpackedBundle& bundle) {
    std::map<std::string, PackagedClass> packaged = PackagedClasses(package, bundle);
    std::set<std::string, std::less<>> replaced;
    for (const auto& [name, kind] : packaged) {
        replaced.insert(name);
    }
    Use use(package, std::move(packaged));
    const ProofGame game(package);
    Assets& assets = PerGame<Assets>();
    bundle.MountInto(assets.Files);
    assets.Checking = true;
    for (const net::UnpackedBundle::Entry& entry : bundle.Entries()) {
        ContentCheck::Prove(assets, entry.Name);
        try {
            use(entry.Name);
        } catch (const std::exception& error) {
            if (std::string_view(error.what()).starts_with(entry.Name)) {
                throw;
            }
            throw ContentException(fmt::format("{}: {}", entry.Name, error.what()));
        }
    }
    if (std::ranges::any_of(replaced, [](const std::string& name) { return name.ends_with(".json"); })) {
        ProveReaders(assets, bundle, replaced, use);
    }
}

void RequireProof(net::ContentBundles& bundles) {
    bundles.Proof = [package = PerGame<Application>().PackageFolder](const net::UnpackedBundle& bundle) {
        ProveBundle(package, bundle);
    };
}

} // namespace kestrel::startup
