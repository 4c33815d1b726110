/*
 * Takes downloaded content bundles through catalogue, download, proof, cache and mount, and on
 * into the next start. The Content fixture offers a bundle that replaces the packaged
 * harbor/Sign.txt, so the text of that file tells which version is in play. Start begins another
 * game on the same data folder, and so whatever one game caches or refuses reaches the next. The
 * tests spoil the server's answers or plug in a proof that throws, then look at the sign, the
 * cache folder, the bundle requests and the log. The last tests take the record of refusals, the
 * rewriting of addresses and the rounding of sizes by themselves.
 */
#include <gmock/gmock.h>

#include "core/logging/Logs.h"
#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "net/content/BundlesManager.h"
#include "net/content/CDN.h"
#include "net/content/Catalogs.h"
#include "net/content/RemoteContentService.h"
#include "net/content/StackProof.h"
#include "standins/server/StandInServices.h"
#include "support/TestFolders.h"
#include "support/services/TestServices.h"

#include <atomic>
#include <fmt/format.h>
#include <set>

namespace kestrel::net {
namespace {

using namespace testing;

class Content : public Test {
protected:
    // The bundle is on offer before the first Start, so the first catalogue lists it. Its second
    // file has a name that climbs out of its folder, which lets a test check that nothing is
    // written outside the data folder.
    Content() {
        services.Change([this](auto& server) {
            bundle =
                server.Content.OfferBundle("harbor", "Harbor", {{"harbor/Sign.txt", "new"}, {"../../Evil.txt", ""}});
        });
    }

    /// As start-up does it, going on when the update fails.
    void Start(bool online = true) {
        // Files, address rewriting, package identity and proof are all in place before Initialize,
        // because a start may already prove and mount what lies in the cache.
        services.StartGame(online);
        PerGame<Assets>().Files.Add("harbor/Sign.txt", "packaged");
        PerGame<ContentBundles>().InternalIdTransformFunc = CDN::InternalIdTransformFunc;
        PerGame<ContentBundles>().PackageIdentity = package;
        PerGame<ContentBundles>().Proof = nullptr;
        // A stackProof takes the place of proof: it is given the whole BundleProof, while proof is
        // called once for each bundle in it.
        if (stackProof) {
            PerGame<ContentBundles>().Proof = stackProof;
        } else if (proof) {
            // Holds a copy, so a test that assigns the member afterwards changes the next game and
            // not the one being played.
            PerGame<ContentBundles>().Proof = [proof = proof](const BundleProof& stack) {
                for (const BundleProof::Laid& laid : stack.Bundles) {
                    proof(*laid.Unpacked);
                }
            };
        }
        PerGame<ContentBundles>().Initialize();
        const Task<> update = Catalogs::Update("local", "1.0.0", {}, Logs::Addressables());
        services.StepUntil([&] { return update.IsDone(); });
        // The error is noted instead of thrown, so that offline starts can go through the same
        // steps.
        updateFailed = update.Error() != nullptr;
        services.Await(content.UpdateDownloadSizeForAllContent());
    }

    static std::string Sign() { return PerGame<Assets>().Files.Bytes("harbor/Sign.txt"); }

    /// What a download of which `refused` of `of` bundles were refused fails with.
    static std::string RefusedOf(int refused, int of) {
        return fmt::format("{} of {} content bundles of the download were refused, each as its own line says", refused,
                           of);
    }

    /// Downloads the districts' bundles: nothing when the download succeeds, and why where a bundle of it was refused.
    std::string Downloaded(const std::vector<DataTag>& tags) {
        const Task<> download = content.DownloadContent(tags).Completion;
        services.StepUntil([&] { return download.IsDone(); });
        // Only a refusal is turned into text. Any other exception passes through and fails the
        // test.
        try {
            download.Result();
        } catch (const RefusedDownloadException& refused) {
            return refused.what();
        }
        return {};
    }

    /// How many of the requests since the last call were for a bundle.
    int BundleRequests() {
        // TakeRequests empties the record, so a call whose result is ignored serves to start the
        // count afresh.
        return static_cast<int>(std::ranges::count_if(
            services.TakeRequests(), [](const auto& request) { return request.Path.ends_with(".bundle"); }));
    }

    const DataTag City = 1;
    const DataTag Harbor = 2;
    TestServices services;
    BundleLocation bundle;
    // The last value of each entry is the label under which the server offers bundles for that
    // district, as in OfferBundle("harbor", "Harbor", ...).
    RemoteContentService content{{}, {{"city", City, "City"}, {"harbor", Harbor, "Harbor"}}};
    bool updateFailed = false;
    // Throwing from it keeps the bundle from being laid, and the type of the exception decides
    // whether that is for good.
    std::function<void(const UnpackedBundle&)> proof;
    /// The identity of the package and program that the game plays.
    std::string package = "package 1";
    std::function<void(const BundleProof&)> stackProof;
};

TEST_F(Content, ABundleIsDownloadedCachedAndThenThereWithoutANetwork) {
    const auto before = services.FilesOutsideDataFolder();
    Start();
    // No bundle on offer has the label City, so this district alone has nothing to fetch, while
    // the pair below is pending because of Harbor.
    EXPECT_FALSE(content.IsDownloadPending({City}));
    EXPECT_TRUE(content.IsDownloadPending({City, Harbor}));
    EXPECT_TRUE(content.IsContentAvailable({City, Harbor})) << "the package holds every district, downloaded or not";
    EXPECT_FALSE(content.IsContentAvailable({DataTag(99)})) << "no district of the game";
    EXPECT_EQ(content.EstimateDownloadSize({City, Harbor}), bundle.Size);

    const DownloadHandle download = content.DownloadContent({Harbor});
    services.Await(download.Completion);
    EXPECT_EQ(download.Progress(), 1);
    EXPECT_FALSE(content.IsDownloadPending({Harbor}));
    EXPECT_EQ(Sign(), "new");
    // The bundle's "../../Evil.txt" must not have created a file anywhere beside the data folder.
    EXPECT_EQ(services.FilesOutsideDataFolder(), before);
    EXPECT_EQ(ReadFile(services.DataFolder() / "AddressablesContentVersions.json"), R"({"local":"1.0.0"})");

    // With no network, the new sign can come only from the cache, and the failed catalogue update
    // must not be logged as an error.
    Start(false);
    EXPECT_EQ(Sign(), "new");
    EXPECT_TRUE(BundlesManager({}).IsCached("harbor"));
    EXPECT_THAT(services.Game().Errors(), IsEmpty());
}

TEST_F(Content, ABundleOverAFileThatTheGameKeepsIsCachedAndLaidOnlyAtTheNextStart) {
    Start();
    // The asset is loaded and kept before the download, so the game already plays with the
    // packaged text. Laying the bundle now would put a second version of the same file beside it.
    const auto kept = PerGame<Assets>().Load<TextAsset>("harbor/Sign");
    PerGame<Assets>().Keep(*kept);
    const DownloadHandle download = content.DownloadContent({Harbor});
    services.Await(download.Completion);
    EXPECT_EQ(Sign(), "packaged") << "laid beside what the game keeps";
    EXPECT_FALSE(PerGame<ContentBundles>().IsMounted(bundle.Hash));
    EXPECT_TRUE(BundlesManager({}).IsCached("harbor"));
    // Nothing is pending although the bundle is not mounted: being cached is enough.
    EXPECT_FALSE(content.IsDownloadPending({Harbor}));
    EXPECT_THAT(services.Game().Lines(),
                ElementsAre(AllOf(HasSubstr("Left the content bundles " + bundle.Name() + " to the next start"),
                                  HasSubstr("read harbor/Sign.txt already"))));
    EXPECT_THAT(services.Game().Errors(), IsEmpty());
    services.Await(content.DownloadContent({Harbor}).Completion);
    // Two downloads were asked for and one request was sent, as the second found the bundle in the
    // cache.
    EXPECT_EQ(BundleRequests(), 1) << "fetched again in the same game";

    Start(false);
    EXPECT_EQ(Sign(), "new");
    EXPECT_EQ(PerGame<Assets>().Load<TextAsset>("harbor/Sign")->Text, "new");
}

// A stall says nothing about the bundle itself. The task therefore ends without an exception, one
// error line is written and the bundle stays pending, whereas a refused one is not offered again
// in the same game.
TEST_F(Content, ADownloadThatNeverArrivesEndsInOneLineAndIsOfferedAgainUntilItArrives) {
    services.Spoil(".bundle", TestServices::Stall());
    Start();
    const DownloadHandle download = content.DownloadContent({Harbor});
    EXPECT_EQ(content.EstimateDownloadSize({Harbor}), bundle.Size) << "nothing has arrived yet";
    EXPECT_NO_THROW(services.Await(download.Completion)) << "a server answered: the district plays on the package";
    EXPECT_EQ(Sign(), "packaged");
    EXPECT_THAT(services.Game().Errors(),
                ElementsAre(StartsWith("1 of 1 content bundles were not downloaded, and are fetched again by a later "
                                       "start; the first, harbor: TimeoutException")));
    EXPECT_TRUE(content.IsDownloadPending({Harbor})) << "offered again in this game";
    EXPECT_EQ(content.EstimateDownloadSize({Harbor}), bundle.Size);

    services.Mend();
    services.Await(content.DownloadContent({Harbor}).Completion);
    EXPECT_EQ(Sign(), "new") << "fetched again in the same game";
    EXPECT_FALSE(content.IsDownloadPending({Harbor}));
    Start(false);
    EXPECT_EQ(Sign(), "new");
}

TEST_F(Content, ADownloadGivenUpOnEndsAtOnceNamingWhatDidNotArrive) {
    services.Spoil(".bundle", TestServices::Stall());
    Start();
    const DownloadHandle download = content.DownloadContent({Harbor});
    // Ends the wait before the request's own time is up, which is why the line below gives the
    // download's deadline as the reason and not a TimeoutException.
    download.Stop();
    EXPECT_NO_THROW(services.Await(download.Completion));
    EXPECT_THAT(services.Game().Errors(),
                ElementsAre(StartsWith("1 of 1 content bundles were not downloaded, and are fetched again by a later "
                                       "start; the first, harbor: the download's deadline")));
    EXPECT_TRUE(content.IsDownloadPending({Harbor})) << "offered again: the district plays on the package meanwhile";
}

// Each case runs through three games: an online one in which the bundle is refused, an offline
// one, and an online one that shows whether the refusal lasted. The forged body is a well-formed
// archive, so it is the hash that gives it away and not the unpacking.
TEST_F(Content, ABundleThatArrivesWrongIsRefusedInOneLineAndThePackagePlaysOnlineAndOffline) {
    const struct {
        TestServices::Fault Fault;
        std::string Line;
        bool ForGood; ///< Not fetched again until the package changes.
    } cases[] = {
        {TestServices::Status(404), "Refused the content bundle harbor: Failed downloading: harbor, status: NotFound",
         false},
        {TestServices::Body(BundleArchive::Pack({{"harbor/Sign.txt", "forged"}})),
         "Refused the content bundle harbor: Bundle harbor had invalid hash", true},
        // Cut off halfway: the answer came, and not whole.
        {TestServices::CutOff(), "Refused the content bundle harbor: ", false},
    };
    for (const auto& [fault, line, forGood] : cases) {
        // Wipes the refusals along with the bundles. Otherwise the forged case, refused for good,
        // would keep the case after it from sending its request.
        std::filesystem::remove_all(services.DataFolder() / "cache");
        services.Spoil(".bundle", fault);
        Start();
        BundleRequests();
        EXPECT_EQ(Downloaded({Harbor}), RefusedOf(1, 1)) << "a refused bundle is a failed download";
        EXPECT_EQ(BundleRequests(), 1) << line;
        EXPECT_FALSE(content.IsDownloadPending({Harbor})) << line;
        EXPECT_EQ(content.EstimateDownloadSize({Harbor}), 0) << "nothing more to fetch in this game";
        EXPECT_EQ(Sign(), "packaged");
        EXPECT_THAT(services.Game().Errors(), ElementsAre(StartsWith(line)));
        // Nothing of a refused bundle may stay under its hash, or the next start could mount it.
        EXPECT_FALSE(std::filesystem::exists(services.DataFolder() / "cache/bundles" / bundle.Hash));

        Start(false);
        EXPECT_FALSE(content.IsDownloadPending({Harbor}));
        EXPECT_EQ(Sign(), "packaged");

        // A bundle whose bytes are not those listed is not fetched again; one that went wrong on the way is.
        Start();
        BundleRequests();
        // Downloaded returns an empty text for the forged bundle, as there is nothing left to
        // fetch. For the 404 and the cut it returns the same refusal as before, after one more
        // request.
        EXPECT_EQ(Downloaded({Harbor}).empty(), forGood) << line;
        EXPECT_EQ(BundleRequests(), forGood ? 0 : 1) << line;
        EXPECT_EQ(services.Game().Errors().size(), forGood ? 0u : 1u) << line;
        EXPECT_EQ(Sign(), "packaged");
        // Asked for by its key, the bundle is reported as not there in all three cases, even in
        // the one that sent no request this time.
        EXPECT_FALSE(services.Await(std::make_shared<BundlesManager>(Log())->TryDownloadBundleAsync("harbor")))
            << "what was not laid is a failed download: " << line;
    }
}

// Follows one verdict through five games. The bundle is refused on download, left alone by the
// next start, accepted under "package 2" with no proof set, refused in the cache once the proof is
// back, and not fetched again afterwards. The verdict is tied to the package's identity and not to
// the game that reached it.
TEST_F(Content, ABundleThatFailsItsProofIsRefusedForGoodWhenDownloadedAndWhenFoundInTheCache) {
    int proofs = 0;
    const auto refuseTheSign = [&proofs](const UnpackedBundle& files) {
        ++proofs;
        // Bundles without the sign would pass, so the verdict depends on content and not on the
        // mere fact of a proof.
        if (files.Contains("harbor/Sign.txt")) {
            throw ContentVerdictException("harbor/Sign.txt: not a sign");
        }
    };
    const std::string line = "Refused the content bundle harbor: harbor/Sign.txt: not a sign";
    const auto cached = services.DataFolder() / "cache/bundles" / bundle.Hash;

    proof = refuseTheSign;
    Start();
    EXPECT_FALSE(services.Await(std::make_shared<BundlesManager>(Log())->TryDownloadBundleAsync("harbor")))
        << "a bundle refused by its proof is a failed download to whoever asked for it";
    // An empty text means that the download did not fail: the refusal has been reported once and
    // is not raised a second time.
    EXPECT_EQ(Downloaded({Harbor}), "") << "refused already";
    EXPECT_FALSE(content.IsDownloadPending({Harbor}));
    EXPECT_EQ(Sign(), "packaged");
    EXPECT_THAT(services.Game().Errors(), ElementsAre(line));
    EXPECT_FALSE(std::filesystem::exists(cached));

    // Offered again by the next start, it is neither downloaded nor proven, and asks for nothing.
    proofs = 0;
    Start();
    BundleRequests();
    EXPECT_EQ(content.EstimateDownloadSize({Harbor}), 0);
    services.Await(content.DownloadContent({Harbor}).Completion);
    EXPECT_EQ(BundleRequests(), 0);
    EXPECT_EQ(proofs, 0);
    EXPECT_THAT(services.Game().Errors(), IsEmpty());
    EXPECT_EQ(Sign(), "packaged");

    // Another package judges it afresh.
    package = "package 2";
    proof = nullptr;
    Start();
    services.Await(content.DownloadContent({Harbor}).Completion);
    // The offline start below proves something only if the bundle is really in the cache by now.
    ASSERT_TRUE(std::filesystem::exists(cached));
    EXPECT_EQ(Sign(), "new");

    // A bundle cached before the proof refused it is dropped, and an offline start plays the package.
    proof = refuseTheSign;
    Start(false);
    EXPECT_FALSE(content.IsDownloadPending({Harbor}));
    EXPECT_EQ(Sign(), "packaged");
    EXPECT_THAT(services.Game().Errors(), ElementsAre(line));
    EXPECT_FALSE(std::filesystem::exists(cached));
    proofs = 0;
    Start();
    BundleRequests();
    services.Await(content.DownloadContent({Harbor}).Completion);
    EXPECT_EQ(BundleRequests(), 0) << "refused in the cache is refused for good";
    EXPECT_EQ(proofs, 0);
}

TEST_F(Content, ABundleDistrustedForAFaultInPlayIsNeitherMountedNorFetchedAgain) {
    Start();
    services.Await(content.DownloadContent({Harbor}).Completion);
    ASSERT_EQ(Sign(), "new");
    // Works by hash, on a bundle that passed before and is in play at this moment.
    PerGame<ContentBundles>().Distrust(bundle.Hash);
    // The offline start shows that the cached copy is no longer mounted, and the online one that
    // the server's copy is not fetched in its place.
    for (const bool online : {false, true}) {
        Start(online);
        BundleRequests();
        EXPECT_EQ(Sign(), "packaged") << online;
        services.Await(content.DownloadContent({Harbor}).Completion);
        EXPECT_EQ(BundleRequests(), 0) << online;
        EXPECT_EQ(Sign(), "packaged") << online;
    }
}

TEST_F(Content, TheBundlesOfADownloadAreProvenTogetherAndWhatIsLaidIsAStackThatPassedWhole) {
    services.Change([](auto& server) {
        for (int pier = 0; pier < 8; ++pier) {
            server.Content.OfferBundle(fmt::format("pier{}", pier), "Harbor",
                                       {{fmt::format("harbor/Pier{}.txt", pier), "a pier"}});
        }
    });
    std::vector<std::set<std::string>> passed;
    int proofs = 0;
    bool cached = false;
    // Beneath holds what already lies and Bundles what is to be laid on it, so the hashes of both
    // make up the stack being judged. The set is stored only at the end, after the last possible
    // throw, so passed holds just the stacks that passed.
    stackProof = [&](const BundleProof& stack) {
        ++proofs;
        cached = stack.Cached;
        std::set<std::string> hashes;
        for (const auto& [hash, file] : stack.Beneath) {
            hashes.insert(hash);
        }
        for (const BundleProof::Laid& laid : stack.Bundles) {
            if (laid.Unpacked->Contains("harbor/Pier5.txt")) {
                throw ContentVerdictException("harbor/Pier5.txt: not a pier");
            }
            hashes.insert(laid.Bundle.Hash);
        }
        passed.push_back(hashes);
    };
    const auto mounted = [] {
        std::set<std::string> hashes;
        for (const BundleLocation& laid : PerGame<ContentBundles>().Mounted()) {
            hashes.insert(laid.Hash);
        }
        return hashes;
    };

    // Nine bundles, one of which fails: it alone is refused, found by halves, and what lies is what last passed.
    Start();
    EXPECT_EQ(Downloaded({Harbor}), RefusedOf(1, 9));
    EXPECT_THAT(services.Game().Errors(),
                ElementsAre("Refused the content bundle pier5: harbor/Pier5.txt: not a pier"));
    EXPECT_EQ(mounted().size(), 8);
    ASSERT_FALSE(passed.empty());
    // Comparing with the last stack alone, and not with the sum of all that passed, shows that
    // bundles cleared in separate halves were also proven on top of one another.
    EXPECT_EQ(passed.back(), mounted());
    EXPECT_EQ(PerGame<Assets>().Files.Bytes("harbor/Pier7.txt"), "a pier");
    EXPECT_FALSE(PerGame<Assets>().Files.Contains("harbor/Pier5.txt"));
    // Proving each bundle by itself would have taken nine.
    EXPECT_LT(proofs, 9) << "fewer proofs than bundles";

    // The eight cached bundles are proven again together, in one proof, as they are mounted.
    proofs = 0;
    passed.clear();
    Start(false);
    EXPECT_EQ(proofs, 1);
    // A proof can tell by this flag that the stack comes from the cache and not from a download.
    EXPECT_TRUE(cached);
    EXPECT_EQ(mounted().size(), 8);
    EXPECT_THAT(services.Game().Errors(), IsEmpty());
}

// Each case offers its bundle under the same key, so that it replaces the fixture's. All three are
// refused by size or number of files, before any question of what the files contain.
TEST_F(Content, ABundleIsHeldToTheSizeThatTheCatalogueListsAndLeavesNothingInTheCache) {
    const struct {
        std::string_view Kind;
        std::string Line;
        std::function<BundleLocation(standins::StandInServices&)> Offer;
    } cases[] = {
        {"unpacks to more than 32 times its size",
         "Refused the content bundle harbor: The bundle unpacks to more than ",
         [](auto& server) {
             // 8 << 20 is 8 MiB of a single character, which packs very small. At 32 times the
             // packed size, any archive below 256 KiB is over the bound.
             return server.Content.OfferBundle("harbor", "Harbor", {{"harbor/Sign.txt", std::string(8 << 20, ' ')}});
         }},
        {"of more files than its size may hold", "Refused the content bundle harbor: The bundle unpacks to more than ",
         [](auto& server) {
             // A few KiB of a thousand empty files, which would cost more than a thousand times their bytes.
             BundleArchive::Files files{{"harbor/Sign.txt", "new"}};
             // The contents add up to almost nothing, so a bound on bytes alone would let these
             // through; the number of files has to count as well.
             for (int file = 0; file < 1000; ++file) {
                 files[fmt::format("harbor/{}.txt", file)] = "";
             }
             return server.Content.OfferBundle("harbor", "Harbor", files);
         }},
        {"larger than listed", "Refused the content bundle harbor: The bundle is larger than the 5 bytes",
         [](auto& server) {
             // The listing says 5 bytes and the archive is longer. The client holds the answer to
             // the listed size and not to whatever the server sends.
             return server.Content.OfferRawBundle("harbor", "Harbor", BundleArchive::Pack({{"harbor/Sign.txt", "new"}}),
                                                  5);
         }},
    };
    for (const auto& [kind, line, offer] : cases) {
        SCOPED_TRACE(kind);
        services.Change([&](auto& server) { bundle = offer(server); });
        Start();
        EXPECT_EQ(Downloaded({Harbor}), RefusedOf(1, 1));
        EXPECT_FALSE(content.IsDownloadPending({Harbor}));
        EXPECT_EQ(Sign(), "packaged");
        EXPECT_THAT(services.Game().Errors(), ElementsAre(StartsWith(line)));
        const auto cache = services.DataFolder() / "cache/bundles";
        // The folder may be missing or empty. What must not be found is a bundle unpacked halfway.
        EXPECT_TRUE(!std::filesystem::exists(cache) || std::filesystem::is_empty(cache));
    }
}

TEST_F(Content, ABundleCachedAsItCameByAnEarlierBuildIsUnpackedInItsPlace) {
    const auto cached = services.DataFolder() / "cache/bundles" / bundle.Hash;
    // Stores the catalogue without downloading the bundle. The offline start needs it to know
    // which bundle the file in the cache is.
    Start();
    std::filesystem::create_directories(cached.parent_path());
    // Holds the same files as the bundle on offer, since an archive with other contents would not
    // match the listed hash.
    WriteFile(cached, BundleArchive::Pack({{"harbor/Sign.txt", "new"}, {"../../Evil.txt", ""}}));
    Start(false);
    EXPECT_EQ(Sign(), "new");
    // The first line is that of the unpacked form, so the archive was replaced and not merely
    // read.
    EXPECT_TRUE(ReadFile(cached).starts_with("kestrel-bundle 1\n"));
    // One entry means that neither the packed archive nor a temporary file is left beside it.
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(cached.parent_path())), 1);
    EXPECT_THAT(services.Game().Errors(), IsEmpty());
}

TEST_F(Content, AStoredCatalogueLargerThanAnyThatTheGameWritesIsNotReadAndIsNamed) {
    Start();
    services.Await(content.DownloadContent({Harbor}).Completion);
    const auto folder = services.DataFolder() / "cache/catalog";
    // The first entry of the folder is taken below as the stored catalogue, which is right only
    // while it is the sole one.
    ASSERT_EQ(std::ranges::distance(std::filesystem::directory_iterator(folder)), 1);
    const auto stored = std::filesystem::directory_iterator(folder)->path();
    // Still the catalogue, with more than 8 MiB besides.
    Json catalog = Json::Parse(ReadFile(stored));
    // The padding alone is as long as the bound, so the file as a whole exceeds it while it
    // remains valid JSON. Its size is thus the only reason not to read it.
    catalog["padding"] = std::string(ContentBundles::CatalogBound, 'x');
    WriteFile(stored, catalog.Text());

    Start(false);
    // The bundle is still cached, but without a catalogue nothing says that it belongs to the
    // game, so the packaged file is played.
    EXPECT_EQ(Sign(), "packaged");
    EXPECT_THAT(services.Game().Lines(),
                ElementsAre(AllOf(HasSubstr("The stored catalog (cache/catalog/" + stored.filename().string() + ")"),
                                  HasSubstr(fmt::format("more than the {} bytes", ContentBundles::CatalogBound)))));
}

TEST_F(Content, ADroppedBundleStaysForTheGameAndIsGoneFromTheNextStart) {
    Start();
    services.Await(content.DownloadContent({Harbor}).Completion);
    // Takes the bundle out of the cache and leaves what is mounted alone, so the files do not
    // change under a running game.
    PerGame<ContentBundles>().DropCached(bundle.Hash);
    EXPECT_EQ(Sign(), "new");
    EXPECT_FALSE(BundlesManager({}).IsCached("harbor"));

    Start(false);
    EXPECT_EQ(Sign(), "packaged");
    EXPECT_THAT(services.Game().Errors(), IsEmpty());
}

// The old bundle gives way only to a replacement that has been downloaded, proven and cached. Each
// case breaks one of these steps, keeps the break through four starts and then lifts it.
TEST_F(Content, ACachedBundleIsPlayedOnUntilItsReplacementIsProven) {
    const struct {
        std::string Name;
        TestServices::Fault Fault; ///< Of the replacement's answer.
        std::function<void(const UnpackedBundle&)> Proof;
    } cases[] = {
        {"refused for its hash", TestServices::Body(BundleArchive::Pack({{"harbor/Sign.txt", "forged"}})), nullptr},
        {"refused by its proof", nullptr,
         [](const UnpackedBundle& files) {
             // Only the replacement contains Newer.txt, so the same proof lets the old bundle pass
             // at every start.
             if (files.Contains("harbor/Newer.txt")) {
                 throw ContentVerdictException("harbor/Newer.txt: not a sign");
             }
         }},
        // What a full disk does where the replacement is unpacked or moved into the cache.
        {"not cached", nullptr,
         [](const UnpackedBundle& files) {
             if (files.Contains("harbor/Newer.txt")) {
                 throw IOException("No space left on device");
             }
         }},
        {"not downloaded", TestServices::Stall(), nullptr},
        {"not served", TestServices::Status(404), nullptr},
    };
    for (const auto& [name, fault, refuse] : cases) {
        std::filesystem::remove_all(services.DataFolder() / "cache");
        services.Change([this](auto& server) {
            bundle = server.Content.OfferBundle("harbor", "Harbor", {{"harbor/Sign.txt", "new"}});
        });
        proof = nullptr;
        Start();
        services.Await(content.DownloadContent({Harbor}).Completion);
        // Each case needs the old bundle in play before the replacement is offered.
        ASSERT_EQ(Sign(), "new") << name;

        BundleLocation replacement;
        services.Change([&](auto& server) {
            replacement = server.Content.OfferBundle("harbor", "Harbor",
                                                     {{"harbor/Sign.txt", "newer"}, {"harbor/Newer.txt", ""}});
        });
        // Spoiled by the replacement's own key, so that requests for the catalogue are answered as
        // usual. A null fault leaves the answer as it is.
        services.Spoil(replacement.Key, fault);
        proof = refuse;
        // The second online start meets what the first one left behind, the offline one has only
        // the cache to go by, and the last shows that going offline changed nothing.
        for (const bool online : {true, true, false, true}) {
            Start(online);
            EXPECT_EQ(Sign(), "new") << name << ", online " << online;
            if (online) {
                // The text is ignored because it differs between the cases: some end in a refusal
                // and others do not. The sign has to be the old one in either event.
                Downloaded({Harbor});
                EXPECT_EQ(Sign(), "new") << name;
            }
        }
        EXPECT_TRUE(std::filesystem::exists(services.DataFolder() / "cache/bundles" / bundle.Hash)) << name;

        // Once the replacement is proven it takes over, and the old bundle goes. One refused for good is tried again
        // only under another package.
        services.Mend();
        package += "+";
        proof = nullptr;
        Start();
        services.Await(content.DownloadContent({Harbor}).Completion);
        EXPECT_EQ(Sign(), "newer") << name;
        // Offline, so that the newer sign must come from the cache and not from another download.
        Start(false);
        EXPECT_EQ(Sign(), "newer") << name;
        EXPECT_FALSE(std::filesystem::exists(services.DataFolder() / "cache/bundles" / bundle.Hash)) << name;
    }
}

TEST_F(Content, ProgressFollowsTheBytesReceived) {
    services.Spoil(".bundle", TestServices::CutOff());
    Start();
    const DownloadHandle download = content.DownloadContent({Harbor});
    services.StepUntil([&] { return download.Completion.IsDone(); });
    // Checked on the finished task, so that the progress can still be read after the failure.
    EXPECT_THROW(download.Completion.Result(), RefusedDownloadException);
    // Progress stays where the bytes stopped and does not jump to 1 because the task is done.
    EXPECT_NEAR(download.Progress(), 0.5, 0.02) << "half of it came before the cut";
}

TEST_F(Content, ABadCatalogueLeavesTheLastGoodOneAndADamagedBundleIsFetchedAgain) {
    Start();
    services.Await(content.DownloadContent({Harbor}).Completion);
    // The last body, "{}", is valid JSON but no catalogue, and has to fail the update just as the
    // status and the stall do.
    for (const auto& fault : {TestServices::Status(500), TestServices::Stall(), TestServices::Body("{}")}) {
        services.Spoil("catalog", fault);
        Start();
        EXPECT_TRUE(updateFailed);
        EXPECT_EQ(Sign(), "new");
    }
    // One bad entry drops only itself, in one line.
    services.Spoil("catalog", TestServices::Body(R"({"id":"main","bundles":[{"key":"x","hash":"../x","size":1}]})"));
    Start();
    // A catalogue whose one entry is dropped is still a good catalogue, so the update itself
    // succeeds.
    EXPECT_FALSE(updateFailed);
    EXPECT_EQ(Sign(), "new") << "the bundle in use stays until a replacement is proven";
    EXPECT_THAT(services.Game().Lines(), Contains("Dropped the catalog's entry for x: it has no usable hash"));

    services.Mend();
    // The file keeps its name, which is the hash, while its contents no longer belong to it. The
    // start has to notice this, play the package and leave the bundle to be fetched again.
    WriteFile(services.DataFolder() / "cache/bundles" / bundle.Hash, "damaged");
    Start();
    EXPECT_EQ(Sign(), "packaged");
    EXPECT_TRUE(services.Await(std::make_shared<BundlesManager>(Log())->TryDownloadBundleAsync("harbor")));
    EXPECT_EQ(Sign(), "new");
}

TEST_F(Content, ABundleIsFetchedOnlyFromAServerThatTheSettingsAllow) {
    // Also the path to which the vorn address is rewritten: kestrel/local/1.0.0/ plus the key
    // becomes /v1.0/kestrel/local/bundle/1.0.0/ plus the key. The first two cases therefore expect
    // the same request.
    const std::string path = "/v1.0/kestrel/local/bundle/1.0.0/" + bundle.Key;
    const struct {
        std::string address;
        std::string refused; ///< The server that the line names, or none where the bundle is taken.
    } cases[] = {
        {"vorn://kestrel/local/1.0.0/" + bundle.Key, ""},
        {"https://cdn.kestrel.invalid" + path, ""},
        {"http://127.0.0.2:9/elsewhere/" + bundle.Key, "http://127.0.0.2:9/"},
        {"http://cdn.kestrel.invalid" + path, "http://cdn.kestrel.invalid/"},
        {"https://cdn.example.invalid" + path, "https://cdn.example.invalid/"},
        {"https://kestrel.invalid.example.invalid" + path, "https://kestrel.invalid.example.invalid/"},
    };
    for (const auto& [address, refused] : cases) {
        std::filesystem::remove_all(services.DataFolder() / "cache");
        ContentCatalog served{.Id = "main", .Bundles = {bundle}};
        // Key, hash and size remain those of the good bundle, so nothing but the address can
        // decide the outcome.
        served.Bundles[0].Address = address;
        services.Spoil("catalog", TestServices::Body(ToJson(served).Text()));
        Start();
        // Drops the paths asked for during the start, so that those checked below belong to the
        // download alone.
        services.TakePaths();
        services.Await(content.DownloadContent({Harbor}).Completion);
        // Holds for both kinds of case: a bundle that was taken has been fetched, and one whose
        // entry was dropped is no longer on offer.
        EXPECT_FALSE(content.IsDownloadPending({Harbor})) << address;
        if (refused.empty()) {
            EXPECT_EQ(Sign(), "new") << address;
            EXPECT_THAT(services.TakePaths(), ElementsAre(path)) << address;
            EXPECT_THAT(services.Game().Lines(), IsEmpty()) << address;
            continue;
        }
        EXPECT_EQ(Sign(), "packaged") << address;
        // The entry is dropped when the catalogue is read, so the server that is not allowed
        // receives no request at all.
        EXPECT_THAT(services.TakePaths(), IsEmpty()) << address;
        EXPECT_THAT(services.Game().Lines(),
                    ElementsAre("Dropped the catalog's entry for " + bundle.Key + ": its address leads to " + refused +
                                ", which the settings do not allow (https to kestrel.invalid)"))
            << address;
    }
}

TEST_F(Content, ACatalogueEntryThatFailsItsCheckIsDroppedInOneLineAndTheOthersAreServed) {
    const struct {
        std::function<void(BundleLocation&)> Spoil;
        std::string Why;
    } cases[] = {
        {[](BundleLocation& entry) { entry.Address = "../../profile"; }, "its address climbs with \"..\""},
        {[](BundleLocation& entry) { entry.Address = "not a url at all"; }, "its address is unusable: "},
        {[](BundleLocation& entry) { entry.Address = "https://cdn.kestrel.invalid/v1.0/%2e%2E/profile"; },
         "its address climbs with \"..\""},
        {[](BundleLocation& entry) { entry.Key = "..%2fprofile"; }, "its key is no name of a bundle"},
        {[](BundleLocation& entry) { entry.Size = -1; }, "its size -1 is not from 1 to"},
        {[](BundleLocation& entry) { entry.Hash = "../x"; }, "it has no usable hash"},
    };
    ContentCatalog served{.Id = "main", .Bundles = {bundle}};
    for (const auto& [spoil, why] : cases) {
        // The reference is good for this pass only, as the next emplace_back may move the vector's
        // elements.
        BundleLocation& bad = served.Bundles.emplace_back(bundle);
        // The size already counts the new entry, so the first bad key begins with bad2 and no two
        // share a key. It is set before spoil runs, which may overwrite it.
        bad.Key = "bad" + std::to_string(served.Bundles.size()) + "_" + bundle.Hash + ".bundle";
        bad.Labels = {"City"};
        spoil(bad);
    }
    // Entries of the wrong shape, which no typed entry can hold, drop only themselves too.
    Json document = ToJson(served);
    Json wrongSize = ToJson(bundle);
    wrongSize["key"] = "many";
    wrongSize["size"] = "many";
    document["bundles"].AsArray().push_back(wrongSize);
    document["bundles"].AsArray().push_back(Json(7));
    // An entry without a key is named by its position, counted from 1. One good entry, the six
    // cases and the one with the wrong size come before it, so it is number 9, which is 6 + 3.
    const std::string shapes[] = {"for many: it is no entry of a bundle: size",
                                  fmt::format("for number {}: it is no entry of a bundle", std::size(cases) + 3)};
    services.Spoil("catalog", TestServices::Body(document.Text()));
    Start();
    EXPECT_FALSE(updateFailed);
    std::vector<std::string> lines = services.Game().Lines();
    // One line for each bad entry, in the order of the catalogue, which the loops below rely on.
    ASSERT_EQ(lines.size(), std::size(cases) + std::size(shapes));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_THAT(lines[index], AllOf(StartsWith("Dropped the catalog's entry for "), HasSubstr(cases[index].Why)));
    }
    for (std::size_t index = 0; index < std::size(shapes); ++index) {
        EXPECT_THAT(lines[std::size(cases) + index], StartsWith("Dropped the catalog's entry " + shapes[index]));
    }
    services.Await(content.DownloadContent({Harbor}).Completion);
    EXPECT_EQ(Sign(), "new") << "the good entry is served";
}

// A proof that was cut short has judged nothing, so the bundle is neither refused nor laid. It
// stays in the cache marked as unproven until a proof reaches its end. The test plays three games:
// both proofs cut short, then only the one at the start, and at last a start that passes.
TEST_F(Content, AProofCutShortRefusesNothingAndTheBundleIsProvenBesidePlayAndLaidByTheNextStart) {
    // A device too slow for the start's wait, or a proving start ended from outside: each proof at a start is cut
    // short, and only the one beside play, with its own patience, gets to the end.
    std::set<std::string> provenBesidePlay;
    std::atomic<int> proofs = 0;
    bool besidePlayCutShort = true;
    stackProof = [&](const BundleProof& stack) {
        ++proofs;
        if (stack.BesidePlay) {
            EXPECT_GT(stack.Patience, ContentBundles::ProofPatience) << "a patience of its own";
            // First switch of the test: while it is set, even the proof beside play fails to
            // finish.
            if (besidePlayCutShort) {
                throw ProofCutShortException("the proving start was ended by signal 9");
            }
            for (const BundleProof::Laid& laid : stack.Bundles) {
                // Kept by hash, so that the proofs at later starts let this bundle through.
                provenBesidePlay.insert(laid.Bundle.Hash);
            }
            return;
        }
        // A single bundle not yet proven beside play is enough to cut short the proof of the whole
        // stack.
        if (std::ranges::any_of(stack.Bundles, [&](const BundleProof::Laid& laid) {
                return !provenBesidePlay.contains(laid.Bundle.Hash);
            })) {
            throw ProofCutShortException("the start that proves it did not end within the 10.0 s that it was given");
        }
    };
    const auto cached = services.DataFolder() / "cache/bundles" / bundle.Hash;
    const auto provenBesidePlayOnce = [&] {
        const int before = proofs;
        // Decides what to wait for: the unproven mark going away when the proof is to pass, or the
        // line that it was cut short when it is not.
        const bool passes = !besidePlayCutShort;
        PerGame<ContentBundles>().ProveBesidePlay();
        services.StepUntil([&] {
            return passes ? !PerGame<ContentBundles>().IsUnproven(bundle.Hash)
                          : std::ranges::any_of(services.Game().Lines(), [](const std::string& line) {
                                return line.find("beside play was cut short") != std::string::npos;
                            });
        });
        // A second call in the same game must not start another proof. The half second of frames
        // gives one that was started by mistake time to raise the count.
        PerGame<ContentBundles>().ProveBesidePlay();
        services.StepFor(0.5);
        EXPECT_EQ(proofs, before + 1) << "proven beside play once a game";
    };

    Start();
    EXPECT_EQ(Downloaded({Harbor}), "") << "nothing was refused";
    EXPECT_EQ(Sign(), "packaged") << "nothing unproven is laid";
    EXPECT_TRUE(std::filesystem::exists(cached)) << "kept in the cache, unproven";
    EXPECT_THAT(services.Game().Errors(), IsEmpty());
    EXPECT_THAT(services.Game().Lines(), ElementsAre(HasSubstr("Left out the content bundle harbor in this start, "
                                                               "unproven, to be proven beside play: the start that")));
    // Not pending, although the sign is still the packaged one: the bytes have arrived and only
    // the proof is outstanding.
    EXPECT_FALSE(content.IsDownloadPending({Harbor}));
    BundleRequests();
    EXPECT_EQ(Downloaded({Harbor}), "");
    EXPECT_EQ(BundleRequests(), 0) << "not fetched again";
    provenBesidePlayOnce();
    EXPECT_TRUE(std::filesystem::exists(cached)) << "a proof beside play cut short leaves it unproven";
    EXPECT_THAT(
        services.Game().Lines(),
        Contains(HasSubstr("The proof of the content bundle harbor beside play was cut short, and a later start "
                           "proves it again")));

    // The next start proves it again at its mount, is cut short again, and beside play the proof ends.
    proofs = 0;
    Start();
    // The one proof is that of the cached bundle at its mount, and the downloads asked for
    // afterwards must not add another.
    EXPECT_EQ(proofs, 1);
    EXPECT_EQ(Sign(), "packaged");
    BundleRequests();
    EXPECT_EQ(Downloaded({Harbor}), "");
    EXPECT_EQ(BundleRequests(), 0) << "cached, unproven, it is not fetched again";
    besidePlayCutShort = false;
    provenBesidePlayOnce();
    // This is the line from the start. The proof that passed beside play adds none of its own.
    EXPECT_THAT(services.Game().Lines(), ElementsAre(HasSubstr("Left out the content bundle harbor")))
        << "the proof beside play passed";
    EXPECT_EQ(Sign(), "packaged") << "laid only by the next start";
    EXPECT_EQ(Downloaded({Harbor}), "");
    EXPECT_EQ(BundleRequests(), 0);

    // Offline, so the bundle laid here is the cached one whose proof ended in the game before.
    Start(false);
    EXPECT_EQ(Sign(), "new");
    EXPECT_THAT(services.Game().Lines(), IsEmpty());
}

// Tells apart three outcomes by the type of the exception. A ContentVerdictException refuses the
// bundle for good, a cut short or cancelled proof leaves it cached and unproven, and any other
// ContentException refuses it for this game alone.
TEST_F(Content, OnlyAVerdictOnItsContentRefusesABundleForGood) {
    const struct {
        std::string_view Kind;
        // Makes a new exception for each proof and hands it over as an exception_ptr, which keeps
        // its exact type when it is rethrown.
        std::function<std::exception_ptr()> Fault;
        bool ForGood;
        bool StaysCached; ///< Unproven, rather than refused.
    } cases[] = {
        {"a verdict", [] { return std::make_exception_ptr(ContentVerdictException("harbor/Sign.txt: bad")); }, true,
         false},
        {"a proof cut short", [] { return std::make_exception_ptr(ProofCutShortException("signal 15")); }, false, true},
        {"a proof that could not be run",
         [] { return std::make_exception_ptr(ContentException("the game that proves content cannot be started")); },
         false, false},
        {"a proof given up on", [] { return std::make_exception_ptr(OperationCanceledException()); }, false, true},
    };
    for (const auto& [kind, fault, forGood, staysCached] : cases) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(services.DataFolder() / "cache");
        stackProof = [fault = fault](const BundleProof&) { std::rethrow_exception(fault()); };
        Start();
        // An empty text goes together with a cached file: a bundle left unproven is no failed
        // download, while both kinds of refusal are.
        EXPECT_EQ(Downloaded({Harbor}).empty(), staysCached);
        EXPECT_EQ(std::filesystem::exists(services.DataFolder() / "cache/bundles" / bundle.Hash), staysCached);
        // A later game with a proof that passes: only a verdict keeps the bundle out.
        stackProof = nullptr;
        Start();
        // Fetches the bundle whose proof could not be run once more. The two left unproven are in
        // the cache already, and the one with a verdict against it is not asked for.
        Downloaded({Harbor});
        EXPECT_EQ(Sign(), forGood ? "packaged" : "new");
    }
}

TEST(RefusedBundles, ARefusalHeardBeforeTheRecordIsOpenedIsKeptInIt) {
    const TempFolder folder;
    {
        // Lives in a block of its own, so that next can read only what this record has written to
        // the folder.
        RefusedBundles refusals(folder.Path());
        // No package is known yet, so the refusal is held until Open, which has to add it to the
        // record and not read over it.
        refusals.Remember("early", "city", ContentVerdictException("distrusted for a fault in play"));
        EXPECT_TRUE(refusals.Contains("early"));
        refusals.Open("package 1");
        EXPECT_TRUE(refusals.Contains("early"));
        refusals.Remember("later", "harbor", ContentVerdictException("harbor/Sign.txt: bad"));
    }
    RefusedBundles next(folder.Path());
    next.Open("package 1");
    EXPECT_TRUE(next.Contains("early")) << "kept for later starts";
    EXPECT_TRUE(next.Contains("later"));
    next.Open("package 2");
    EXPECT_FALSE(next.Contains("early")) << "another package judges afresh";
}

TEST(CDN, RewritesOnlyItsOwnAddresses) {
    TestRuntime game;
    const std::string base = "https://content.kestrel.invalid/v1.0";
    // A location marked as Text gets "catalog" put before its version, and one without a type gets
    // "bundle". An address that ends at the version, or that has another scheme, comes back
    // unchanged.
    const std::pair<ResourceLocation, std::string> cases[] = {
        {{"vorn://proj/abc/2.1.0/c.hash", ResourceType::Text}, base + "/proj/abc/catalog/2.1.0/c.hash"},
        {{"vorn://proj/abc/2.1.0/groups/m.bundle"}, base + "/proj/abc/bundle/2.1.0/groups/m.bundle"},
        {{"vorn://proj/abc/2.1.0"}, "vorn://proj/abc/2.1.0"},
        {{"https://proj/a/b/c"}, "https://proj/a/b/c"},
    };
    for (const auto& [location, expected] : cases) {
        EXPECT_EQ(CDN::InternalIdTransformFunc(location), expected);
    }
    // Comes after the loop because it changes how the first case is rewritten: the tag 9 takes the
    // place of the version 2.1.0.
    CDN::SetForceCatalogTag("9");
    EXPECT_EQ(CDN::InternalIdTransformFunc(cases[0].first), base + "/proj/abc/catalog/9/c.hash");
}

// 300 KiB is about 0.29 MiB and gives 0, 1536 KiB is 1.5 and gives 2, and 2560 KiB is 2.5 and
// gives 2 as well. Rounding halves up would turn the last into 3.
TEST(DownloadContentHelper, HalfAMegabyteGoesToTheEvenNeighbour) {
    for (const auto& [kilobytes, megabytes] : {std::pair{300, 0}, {1536, 2}, {2560, 2}}) {
        EXPECT_EQ(DownloadContentHelper::ConvertBytesToMegaBytes(kilobytes * 1024), megabytes);
    }
}

} // namespace
} // namespace kestrel::net
